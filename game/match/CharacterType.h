#pragma once

/// Which side a character plays for.
enum class CharacterType { Player = 0, AI = 1 };
