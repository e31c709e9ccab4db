#pragma once

#include "game/progression/TournamentStatus.h"

#include <array>
#include <string>

/// One tournament of three rounds (quarter-final, semi-final, final) against three AI opponents. Every
/// round is played whatever the results; the rounds won decide the trophy.
class Tournament {
public:
    using Names = std::array<std::string, 3>;
    using Numbers = std::array<int, 3>;

    Tournament() = default;
    Tournament(std::string tournamentName, const Names& namesOfAI, const Numbers& indicesOfAI,
               const Numbers& winsStatus, int numberOfWins, TournamentStatus tournamentStatus);

    void SetName(std::string value) { name = std::move(value); }
    const std::string& GetName() const { return name; }
    void SetNamesOfAI(const Names& value) { aiNames = value; }
    const Names& GetNamesOfAI() const { return aiNames; }
    void SetAISkinIndices(const Numbers& value) { aiSkinIndices = value; }
    const Numbers& GetAISkinIndices() const { return aiSkinIndices; }
    /// Results by round: 0 not played yet, 1 won, -1 lost.
    void SetWinStatuses(const Numbers& value) { winStatuses = value; }
    const Numbers& GetWinStatuses() const { return winStatuses; }
    /// index 0 to 2.
    int GetAISkinIndex(int index) const;
    /// 0 for an index outside 0 to 2.
    int GetWinStatusByIndex(int index) const;
    /// "" for an index outside 0 to 2.
    std::string GetAINameByIndex(int index) const;
    void SetNumberOfWins(int value) { numWins = value; }
    int GetNumberOfWins() const { return numWins; }
    void SetStatus(TournamentStatus value) { status = value; }
    TournamentStatus GetStatus() const { return status; }

    /// The opponent of the round the status points at.
    const std::string& GetCurrentAIName() const;
    /// A match starts: a finished round moves on to the next one's start; an interrupted round is replayed.
    void GameStarted();
    /// Whether a match with this score counts as a won round: a draw does.
    static bool IsRoundWon(int playerScore, int aiScore) { return playerScore >= aiScore; }
    /// A match ended; `won` is true for a win or a draw (IsRoundWon). The end of a final also moves the two
    /// tutorial counters in the stored settings on.
    void CurrentGameFinished(bool won);

private:
    std::string name;
    Names aiNames;
    Numbers aiSkinIndices{};
    int numWins = 0;
    Numbers winStatuses{};
    TournamentStatus status = TournamentStatus::NotStarted;
};
