/*
 * Runs a three-round knockout as a chain of statuses. GameStarted moves a waiting tournament into
 * its next round, and CurrentGameFinished closes that round and records the result, so the two
 * have to be called in turn. Quarter, semi and final use slots 0, 1 and 2 of the opponent and
 * result arrays. Finishing a final also writes two stored settings that drive the tutorial and the
 * tap hint. The step to Ended is not taken by either method.
 */
#include "game/progression/Tournament.h"
#include "game/util/MyMath.h"
#include "game/progression/StoredKeys.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"

using engine::StoredSettings;

const char* TournamentStatusName(TournamentStatus status) {
    switch (status) {
    case TournamentStatus::NotStarted:
        return "NotStarted";
    case TournamentStatus::QuarterStarted:
        return "QuarterStarted";
    case TournamentStatus::QuarterFinished:
        return "QuarterFinished";
    case TournamentStatus::SemiStarted:
        return "SemiStarted";
    case TournamentStatus::SemiFinished:
        return "SemiFinished";
    case TournamentStatus::FinalStarted:
        return "FinalStarted";
    case TournamentStatus::FinalFinished:
        return "FinalFinished";
    case TournamentStatus::Ended:
        return "Ended";
    }
    // Reached only by a value that matches none of the cases, such as an int cast to the enum.
    return "Unknown";
}

// Both ends are included. A plain range test is enough only while the enumerators between them
// have no gaps.
bool IsTournamentStatus(int value) {
    return value >= static_cast<int>(TournamentStatus::NotStarted) &&
           value <= static_cast<int>(TournamentStatus::Ended);
}

Tournament::Tournament(std::string tournamentName, const Names& namesOfAI, const Numbers& indicesOfAI,
                       const Numbers& winsStatus, int numberOfWins, TournamentStatus tournamentStatus)
    : name(std::move(tournamentName)), aiNames(namesOfAI), aiSkinIndices(indicesOfAI), numWins(numberOfWins),
      winStatuses(winsStatus), status(tournamentStatus) {}

int Tournament::GetAISkinIndex(int index) const {
    ENGINE_ASSERT(index >= 0 && index < 3, "a tournament has three opponents");
    // If the run continues past the assert, a wrong index gets the first opponent's skin instead
    // of reading outside the array.
    if (index < 0 || index >= 3) {
        return aiSkinIndices[0];
    }
    return aiSkinIndices[static_cast<std::size_t>(index)];
}

int Tournament::GetWinStatusByIndex(int index) const {
    if (index < 0 || index >= 3) {
        // 0 is neither of the results recorded by CurrentGameFinished, which are 1 and -1.
        return 0;
    }
    return winStatuses[static_cast<std::size_t>(index)];
}

std::string Tournament::GetAINameByIndex(int index) const {
    if (index < 0 || index >= 3) {
        return "";
    }
    return aiNames[static_cast<std::size_t>(index)];
}

// Before a round starts this can differ from the coming opponent: NotStarted already names the
// quarter opponent, but QuarterFinished still names the one just played, and the semi opponent
// appears once GameStarted has run. The final's opponent also answers for Ended.
const std::string& Tournament::GetCurrentAIName() const {
    switch (status) {
    case TournamentStatus::NotStarted:
    case TournamentStatus::QuarterStarted:
    case TournamentStatus::QuarterFinished:
        return aiNames[0];
    case TournamentStatus::SemiStarted:
    case TournamentStatus::SemiFinished:
        return aiNames[1];
    default:
        return aiNames[2];
    }
}

void Tournament::GameStarted() {
    // Logged before the switch, so the line shows the status being left, not the one entered.
    engine::Log::Message(std::string("<color=yellow>Tournament Status : </color>") +
                         TournamentStatusName(status));
    switch (status) {
    case TournamentStatus::NotStarted:
        status = TournamentStatus::QuarterStarted;
        break;
    case TournamentStatus::QuarterFinished:
        status = TournamentStatus::SemiStarted;
        break;
    case TournamentStatus::SemiFinished:
        status = TournamentStatus::FinalStarted;
        break;
    // A round already under way, or a finished final, keeps its status, so a repeated call doesn't
    // skip a round.
    default:
        break;
    }
}

void Tournament::CurrentGameFinished(bool won) {
    if (won) {
        ++numWins;
    }
    int result = won ? 1 : -1;
    // The status picks the slot, so GameStarted must have run for this round. A won quarter and a
    // lost semi leave 1 and -1 in the first two slots and add one win.
    switch (status) {
    case TournamentStatus::QuarterStarted:
        status = TournamentStatus::QuarterFinished;
        winStatuses[0] = result;
        break;
    case TournamentStatus::SemiStarted:
        status = TournamentStatus::SemiFinished;
        winStatuses[1] = result;
        break;
    case TournamentStatus::FinalStarted:
        status = TournamentStatus::FinalFinished;
        winStatuses[2] = result;
        // Written only while the key is missing, so a later final can't put an acknowledged
        // tutorial (100) back to 1.
        if (!StoredSettings::HasKey(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS)) {
            StoredSettings::SetInt(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS, 1);
        }
        // The finals counter only grows; it stops at the int limit rather than wrapping to below 3,
        // which would bring the tap hint back.
        StoredSettings::SetInt(
            StoredKeys::TAP_LEFT_RIGHT_NUMBER,
            StoredSettings::HasKey(StoredKeys::TAP_LEFT_RIGHT_NUMBER)
                ? MyMath::SaturatingAdd(StoredSettings::GetInt(StoredKeys::TAP_LEFT_RIGHT_NUMBER), 1)
                : 1);
        break;
    default:
        break;
    }
}
