/*
 * Hands the caller a new local ad provider holding three ads for the game itself, each with a
 * picture from UiArt, a headline and a line of text.
 */
#include "content/HouseAds.h"

#include "content/UiArt.h"

#include <vector>

namespace HouseAds {

std::unique_ptr<engine::AdProvider> MakeProvider() {
    std::vector<engine::HouseAd> ads = {
        {UiArt::Trophy(UiArt::TrophyKind::Gold), "GO FOR GOLD!", "Win all three rounds of a tournament"},
        {UiArt::Splash(), "FLOPPY HOOPS", "Flop, flip and dunk your way across ten cities"},
        {UiArt::Diamond(), "COLLECT DIAMONDS", "Unlock new players and hoops in the shop"},
    };
    return std::make_unique<engine::LocalAdProvider>(fill, std::move(ads));
}

} // namespace HouseAds
