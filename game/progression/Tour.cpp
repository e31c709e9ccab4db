/*
 * Tracks progress through a row of cities and turns it into a stored string and back. The current
 * index runs from 0 to the number of cities, and reaching that number means the tour is complete.
 * Gold trophies go to the current city; when it reports completion, its item is unlocked through
 * the game state, the index advances and an analytics event is sent. City lookups clamp their
 * index, so they still answer on a complete or empty tour.
 */
#include "game/progression/Tour.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/StoredText.h"
#include "game/services/AnalyticsManager.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int TOUR_FIELD_COUNT = 5;

// Static, because the lookups return references and an empty tour has no city of its own to refer
// to.
const City& NoCity() {
    static const City city;
    return city;
}

void Report(std::string* problem, std::string text) {
    if (problem) {
        *problem = std::move(text);
    }
}

} // namespace

// numCities is declared before cities in the class and so is initialised first, while the
// parameter still holds its elements; swapping the two members would count a moved-from vector.
// Without a GameData instance at this moment the flag texture stays null.
Tour::Tour(std::string name, int flagIndex, std::vector<City> cities, int currentCityIndex)
    : name(std::move(name)), flagIndex(flagIndex), numCities(static_cast<int>(cities.size())),
      cities(std::move(cities)), currentCityIndex(currentCityIndex) {
    if (GameData::instance) {
        flagTexture = GameData::instance->GetFlag(flagIndex);
    }
}

const City& Tour::GetCurrentCity() const {
    return GetCityAtIndex(currentCityIndex);
}

const City& Tour::GetCityAtIndex(int inputIndex) const {
    if (cities.empty()) {
        return NoCity();
    }
    int last = static_cast<int>(cities.size()) - 1;
    return cities[static_cast<std::size_t>(std::clamp(inputIndex, 0, last))];
}

const City& Tour::GetNextCity() const {
    // In a tour of four, index 2 leads to city 3, while index 3 and the completed index 4 both
    // lead back to city 0.
    if (currentCityIndex < numCities - 1) {
        return GetCityAtIndex(currentCityIndex + 1);
    }
    return GetCityAtIndex(0);
}

const City& Tour::GetPreviousCity() const {
    if (currentCityIndex >= 1) {
        return GetCityAtIndex(currentCityIndex - 1);
    }
    return GetCityAtIndex(numCities - 1);
}

bool Tour::AddGoldTrophy(int value) {
    // A complete tour has an index equal to numCities, one past the last city, so this test also
    // keeps the vector access below in range.
    if (currentCityIndex < 0 || currentCityIndex >= numCities ||
        currentCityIndex >= static_cast<int>(cities.size())) {
        return false;
    }
    if (!cities[static_cast<std::size_t>(currentCityIndex)].AddGoldTrophies(value)) {
        return false;
    }
    CurrentCityCompleted();
    return true;
}

void Tour::CurrentCityCompleted() {
    // The city must be read before the index moves, or the next city's item would be unlocked. No
    // bound is checked here; AddGoldTrophy does that before calling.
    const City& city = GetCurrentCity();
    if (GameStateManager::instance) {
        GameStateManager::instance->UnlockTourHoopOrChar(city.GetCityUnlockType(), city.GetUnlockIndex());
    }
    ++currentCityIndex;
    // The index has already advanced, so finishing the first city reports 1.
    AnalyticsManager::LogCustomEvent("CityCompleted", {{"CityNumberReached", currentCityIndex}});
}

std::string Tour::GetNextUnlockValueCityName(CityUnlockType cityUnlockType) const {
    // The current city itself counts as a match. The search doesn't wrap round: unlocks before the
    // current city are ignored, and a complete tour skips the loop and gets the first city's name.
    for (int i = std::max(currentCityIndex, 0); i < static_cast<int>(cities.size()); ++i) {
        if (cities[static_cast<std::size_t>(i)].GetCityUnlockType() == cityUnlockType) {
            return cities[static_cast<std::size_t>(i)].GetName();
        }
    }
    return GetCityAtIndex(0).GetName();
}

// A three-city tour on its second city reads name:flag:3:c0$c1$c2:1. Reading it back needs exactly
// five fields, so the name must not contain a colon.
std::string Tour::GetStoredTourString() const {
    std::string text = name;
    text += ':';
    text += std::to_string(flagIndex);
    text += ':';
    text += std::to_string(numCities);
    text += ':';
    for (std::size_t i = 0; i < cities.size(); ++i) {
        if (i > 0) {
            text += '$';
        }
        text += cities[i].GetStoredCityString();
    }
    text += ':';
    text += std::to_string(currentCityIndex);
    return text;
}

bool Tour::SetValuesFromStoredString(std::string_view stored, std::string* problem) {
    std::vector<std::string_view> parts = StoredText::Split(stored, ':');
    if (parts.size() != TOUR_FIELD_COUNT) {
        Report(problem, "the tour has " + std::to_string(parts.size()) + " fields instead of 5");
        return false;
    }
    std::optional<int> storedFlag = StoredText::ParseInt(parts[1]);
    std::optional<int> storedNumCities = StoredText::ParseInt(parts[2]);
    std::optional<int> storedCurrent = StoredText::ParseInt(parts[4]);
    if (!storedFlag || !storedNumCities || !storedCurrent) {
        Report(problem, "the tour has text where a number belongs");
        return false;
    }
    if (*storedFlag < 0 || *storedNumCities < 1) {
        Report(problem, "the tour holds a negative flag or no cities");
        return false;
    }
    std::vector<std::string_view> pieces = StoredText::Split(parts[3], '$');
    if (static_cast<int>(pieces.size()) != *storedNumCities) {
        Report(problem, "the tour counts " + std::to_string(*storedNumCities) + " cities but holds " +
                            std::to_string(pieces.size()));
        return false;
    }
    // An index equal to the count is accepted, since that is how a complete tour is stored: 4 of 4
    // passes, 5 of 4 doesn't.
    if (*storedCurrent < 0 || *storedCurrent > *storedNumCities) {
        Report(problem,
               "the tour's current city " + std::to_string(*storedCurrent) + " lies outside the tour");
        return false;
    }
    // Cities are read into a separate vector, and the members are assigned only after the last one
    // succeeds, so a bad city can't leave the tour half replaced.
    std::vector<City> storedCities(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!storedCities[i].SetValuesFromStoredString(pieces[i], problem)) {
            return false;
        }
    }
    name = std::string(parts[0]);
    flagIndex = *storedFlag;
    numCities = *storedNumCities;
    cities = std::move(storedCities);
    currentCityIndex = *storedCurrent;
    return true;
}
