#pragma once

#include "game/progression/City.h"
#include "game/progression/CityUnlockType.h"
#include "game/progression/Picture.h"

#include <string>
#include <string_view>
#include <vector>

/// A tour of cities and the user's place in it: gold trophies complete the current city and move the
/// tour on; after the last city the tour is complete.
class Tour {
public:
    /// An empty tour; its city lookups answer a default city.
    Tour() = default;
    /// Looks the flag up in the catalogue.
    Tour(std::string name, int flagIndex, std::vector<City> cities, int currentCityIndex);

    const std::string& GetName() const { return name; }
    int GetFlagIndex() const { return flagIndex; }
    /// Null when the catalogue had no such flag when the tour was built.
    PictureRef GetFlagTexture() const { return flagTexture; }
    int GetNumCities() const { return numCities; }
    /// Equals the number of cities once the tour is complete.
    int GetCurrentCityIndex() const { return currentCityIndex; }

    /// The city at the current index, clamped to the cities there are: the last city once the tour is
    /// complete.
    const City& GetCurrentCity() const;
    const City& GetCityAtIndex(int inputIndex) const;
    /// The city after the current one, or the first city from the last one on.
    const City& GetNextCity() const;
    /// The city before the current one, or the last city from the first one.
    const City& GetPreviousCity() const;
    bool IsTourCompleted() const { return currentCityIndex >= numCities; }

    /// Adds gold trophies to the current city; true when that completed it. A complete tour changes nothing.
    bool AddGoldTrophy(int value);
    /// Unlocks the current city's tour item and moves on to the next city.
    void CurrentCityCompleted();
    /// The first city from the current one on that unlocks this kind of item, else the first city's name.
    std::string GetNextUnlockValueCityName(CityUnlockType cityUnlockType) const;

    /// name:flag:cities:city strings joined with "$":current city.
    std::string GetStoredTourString() const;
    /// Reads a tour string; the flag is not looked up again. A string that does not read as a whole tour
    /// (missing fields, text where a number belongs, a city count that disagrees with its cities, a
    /// current city outside the tour) is refused: the tour stays as it was, false is returned and
    /// `problem` says why.
    bool SetValuesFromStoredString(std::string_view stored, std::string* problem = nullptr);

private:
    std::string name;
    int flagIndex = 0;
    PictureRef flagTexture;
    int numCities = 0;
    std::vector<City> cities;
    int currentCityIndex = 0;
};
