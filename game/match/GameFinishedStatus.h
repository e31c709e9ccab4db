#pragma once

/// The result of a match; a draw counts as a win of the round.
enum class GameFinishedStatus { InProgress = 0, Won = 1, Lost = 2, Draw = 3 };
