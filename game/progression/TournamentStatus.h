#pragma once

/// Where a tournament stands. No transition produces Ended.
enum class TournamentStatus {
    NotStarted = 0,
    QuarterStarted = 1,
    QuarterFinished = 2,
    SemiStarted = 3,
    SemiFinished = 4,
    FinalStarted = 5,
    FinalFinished = 6,
    Ended = 7
};

/// The value's own name ("QuarterStarted"), or "Unknown" for a number outside the enumeration.
const char* TournamentStatusName(TournamentStatus status);
/// True for 0 to 7.
bool IsTournamentStatus(int value);
