/*
 * Checks how a tour of cities is stored as text, read back, navigated and completed. Most tests
 * start from the default tour, moved to a chosen city by editing its stored string, so they also
 * depend on storing and reading being each other's inverse. Reading is all or nothing: a refused
 * string reports a problem and leaves the tour untouched. A current index equal to the number of
 * cities is valid and marks a complete tour.
 */
#include "game/progression/GameStateManager.h"
#include "game/progression/Tour.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Colons separate the tour's name, a flag, the city count, the cities and the current index.
// Cities are joined by $, and each has ten fields joined by #: name, description, trophies won,
// trophies needed, three modifiers, court look, unlock type and unlock index. Unlock type 0 is
// none, 1 a character and 2 a hoop.
const std::string DEFAULT_TOUR_STRING =
    "USA:0:10:NEW YORK CITY#Collect gold trophies to unlock New York City!#0#2#MovingHoop#None#None#1#0#-1$"
    "WASHINGTON DC#Collect gold trophies to unlock Washington DC!#0#2#MovingHoop#AntiGravity#None#2#0#-1$"
    "ATLANTA#Collect gold trophies to unlock Atlanta!#0#3#AntiGravity#Basketball#None#3#0#-1$"
    "CHICAGO#Collect gold trophies to unlock Chicago!#0#3#Basketball#Glove#None#4#2#0$"
    "NEW ORLEANS#Collect gold trophies to unlock New Orleans!#0#4#Glove#Basketball#Wind#5#0#-1$"
    "AUSTIN#Collect gold trophies to unlock Austin!#0#5#AntiGravity#Glove#MovingHoop#1#0#-1$"
    "LAS VEGAS#Collect gold trophies to unlock Las Vegas!#0#6#Wind#Basketball#AntiGravity#2#2#1$"
    "MIAMI#Collect gold trophies to unlock Miami!#0#7#AntiGravity#Basketball#MovingHoop#3#0#-1$"
    "BOSTON#Collect gold trophies to unlock Boston!#0#8#MovingHoop#Glove#Basketball#4#1#0$"
    "LOS ANGELES#Collect gold trophies to unlock Los Angeles!#0#10#AntiGravity#Basketball#Glove#5#1#1:0";

// The default tour with the user at `cityIndex`.
Tour TourAt(int cityIndex) {
    Tour tour = GameStateManager::MakeDefaultTour();
    std::string stored = tour.GetStoredTourString();
    // The current index follows the last colon, so everything after that colon is replaced: for
    // city 9 the ending "#1:0" becomes "#1:9".
    stored.replace(stored.rfind(':') + 1, std::string::npos, std::to_string(cityIndex));
    EXPECT_TRUE(tour.SetValuesFromStoredString(stored));
    return tour;
}

} // namespace

TEST(Tour, TheDefaultTourStoresAsItsKnownStringAndReadsBackToTheSameString) {
    // Guards the literal itself, so that an accidental edit to it is noticed before the
    // comparisons.
    ASSERT_EQ(DEFAULT_TOUR_STRING.size(), 912u);
    Tour tour = GameStateManager::MakeDefaultTour();
    EXPECT_EQ(tour.GetStoredTourString(), DEFAULT_TOUR_STRING);

    Tour read;
    ASSERT_TRUE(read.SetValuesFromStoredString(DEFAULT_TOUR_STRING));
    EXPECT_EQ(read.GetStoredTourString(), DEFAULT_TOUR_STRING);
    EXPECT_EQ(read.GetNumCities(), 10);
    // City 8 is Boston, whose unlock field is 1; city 4 is New Orleans, whose third modifier is
    // Wind.
    EXPECT_EQ(read.GetCityAtIndex(8).GetCityUnlockType(), CityUnlockType::Character);
    EXPECT_EQ(read.GetCityAtIndex(4).GetModifierTypeByIndex(2), ModifierType::Wind);
}

TEST(Tour, CitiesStoreAsTheirWorkedStrings) {
    Tour tour = GameStateManager::MakeDefaultTour();
    EXPECT_EQ(tour.GetCityAtIndex(0).GetStoredCityString(),
              "NEW YORK CITY#Collect gold trophies to unlock New York City!#0#2#MovingHoop#None#None#1#0#-1");
    EXPECT_EQ(tour.GetCityAtIndex(3).GetStoredCityString(),
              "CHICAGO#Collect gold trophies to unlock Chicago!#0#3#Basketball#Glove#None#4#2#0");
}

TEST(Tour, UnknownModifierAndUnlockTextsFallBack) {
    City city;
    // Modifier names are case-sensitive: "Glove" is recognised, while "glove" becomes None just
    // like the unknown "Sparkles". Unknown texts here do not make the read fail.
    ASSERT_TRUE(city.SetValuesFromStoredString("X#d#1#3#Glove#Sparkles#glove#2#7#4"));
    EXPECT_EQ(city.GetModifierTypes(),
              (City::ModifierTypes{ModifierType::Glove, ModifierType::None, ModifierType::None}));
    EXPECT_EQ(city.GetCityUnlockType(), CityUnlockType::Character) << "an unlock text 7 reads as a character";
    EXPECT_EQ(city.GetUnlockIndex(), 4);
}

TEST(Tour, DamagedTourStringsAreRefusedAndLeaveTheTourAsItWas) {
    std::string oneCityLess = DEFAULT_TOUR_STRING;
    // Cuts out Washington with its leading $, leaving nine cities under a count of 10.
    oneCityLess.erase(oneCityLess.find("$WASHINGTON"),
                      oneCityLess.find("$ATLANTA") - oneCityLess.find("$WASHINGTON"));
    std::string textForANumber = DEFAULT_TOUR_STRING;
    // The search matches Chicago, since Atlanta's 3 is followed by AntiGravity. Its needed
    // trophies change from 3 to x.
    textForANumber.replace(textForANumber.find("#0#3#Basketball#Glove"), 4, "#0#x");
    // The one-city strings are variations of a valid city, each spoiled in one respect. In the
    // flag case, substr(5) drops "USA:0" so that the rest continues with the colon before the
    // count.
    const struct {
        const char* label;
        std::string stored;
    } cases[] = {
        {"empty", ""},
        {"missing fields", "USA:0:10"},
        {"a field too many", DEFAULT_TOUR_STRING + ":1"},
        {"text for the flag", "USA:flag" + DEFAULT_TOUR_STRING.substr(5)},
        {"a city count that disagrees with its cities", oneCityLess},
        {"text for a trophy requirement", textForANumber},
        {"a city with a field missing", "T:0:1:A#d#0#2#Wind#None#None#1#0:0"},
        {"a court look that does not exist", "T:0:1:A#d#0#2#Wind#None#None#9#0#-1:0"},
        {"more trophies than the city needs", "T:0:1:A#d#5#2#Wind#None#None#1#0#-1:0"},
        {"a current city past the end", "T:0:1:A#d#0#2#Wind#None#None#1#0#-1:2"},
        {"a negative current city", "T:0:1:A#d#0#2#Wind#None#None#1#0#-1:-1"},
        {"no cities", "T:0:0::0"},
        {"a number with a sign in front", "T:0:+1:A#d#0#2#Wind#None#None#1#0#-1:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Starting at city 2 makes a reset to the default tour or a half-applied read visible.
        Tour tour = TourAt(2);
        std::string problem;
        EXPECT_FALSE(tour.SetValuesFromStoredString(c.stored, &problem));
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(tour.GetCurrentCityIndex(), 2);
        EXPECT_EQ(tour.GetStoredTourString(), TourAt(2).GetStoredTourString());
    }
}

TEST(Tour, GoldTrophiesAreClampedToTheRequirement) {
    // The last argument is the trophies already won: 2 + 5 = 7 is cut to the required 3, and
    // reaching the requirement returns true.
    City city("C", "d", 3, {ModifierType::Glove, ModifierType::None, ModifierType::None}, 1,
              CityUnlockType::None, -1, 2);
    EXPECT_TRUE(city.AddGoldTrophies(5));
    EXPECT_EQ(city.GetCurentGoldTrophiesCount(), 3);
    City another("C", "d", 3, {}, 1, CityUnlockType::None, -1, 1);
    // 1 - 4 would be -3, so the count stops at 0 and the city is not complete.
    EXPECT_FALSE(another.AddGoldTrophies(-4));
    EXPECT_EQ(another.GetCurentGoldTrophiesCount(), 0);
}

TEST(Tour, NavigationWrapsAtBothEnds) {
    Tour first = TourAt(0);
    EXPECT_EQ(first.GetNextCity().GetName(), "WASHINGTON DC");
    EXPECT_EQ(first.GetPreviousCity().GetName(), "LOS ANGELES");
    Tour last = TourAt(9);
    EXPECT_EQ(last.GetNextCity().GetName(), "NEW YORK CITY");
    EXPECT_EQ(last.GetPreviousCity().GetName(), "BOSTON");
    // Unlike next and previous, a direct index does not wrap: -3 gives the first city and 42 the
    // last.
    EXPECT_EQ(last.GetCityAtIndex(-3).GetName(), "NEW YORK CITY");
    EXPECT_EQ(last.GetCityAtIndex(42).GetName(), "LOS ANGELES");
}

TEST(Tour, NextUnlockCityIsTheFirstFromTheCurrentOneOnOrElseTheFirstCity) {
    // Hoops are at indices 3 and 6. From 4 the search finds 6; from 7 it finds none and answers
    // the first city, without wrapping round to Chicago. The current city itself counts, as the
    // start from 3 shows.
    EXPECT_EQ(TourAt(4).GetNextUnlockValueCityName(CityUnlockType::Hoop), "LAS VEGAS");
    EXPECT_EQ(TourAt(7).GetNextUnlockValueCityName(CityUnlockType::Hoop), "NEW YORK CITY");
    EXPECT_EQ(TourAt(3).GetNextUnlockValueCityName(CityUnlockType::Hoop), "CHICAGO");
    EXPECT_EQ(TourAt(0).GetNextUnlockValueCityName(CityUnlockType::Character), "BOSTON");
    EXPECT_EQ(TourAt(9).GetNextUnlockValueCityName(CityUnlockType::Character), "LOS ANGELES");
}

TEST(Tour, ACompleteTourStaysInItsLastCityAndTakesNoMoreTrophies) {
    TestWorld world;
    Tour tour = TourAt(9);
    // Los Angeles needs ten trophies, so nine leave it open and the tenth completes it.
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(tour.AddGoldTrophy(1));
    }
    EXPECT_TRUE(tour.AddGoldTrophy(1));
    EXPECT_TRUE(world.log().Contains("CityCompleted CityNumberReached=10"));
    EXPECT_TRUE(tour.IsTourCompleted());
    // The index moves to 10, one past the last city, while the current city is still answered as
    // Los Angeles.
    EXPECT_EQ(tour.GetCurrentCityIndex(), 10);
    EXPECT_EQ(tour.GetCurrentCity().GetName(), "LOS ANGELES");
    std::string before = tour.GetStoredTourString();
    EXPECT_FALSE(tour.AddGoldTrophy(1));
    EXPECT_EQ(tour.GetStoredTourString(), before);
    EXPECT_EQ(tour.GetNextCity().GetName(), "NEW YORK CITY");
    // Going back from index 10 lands on index 9, so the previous city is the same as the current
    // one.
    EXPECT_EQ(tour.GetPreviousCity().GetName(), "LOS ANGELES");

    Tour stored;
    ASSERT_TRUE(stored.SetValuesFromStoredString(before)) << "a complete tour reads back";
    EXPECT_TRUE(stored.IsTourCompleted());
}
