// Feeds any text to the parsers of the stored tour and city strings. They must never crash, and what they
// accept they must store again as a string they accept once more, unchanged.
#include "game/progression/City.h"
#include "game/progression/Tour.h"

#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    Tour tour;
    std::string problem;
    if (tour.SetValuesFromStoredString(text, &problem)) {
        std::string stored = tour.GetStoredTourString();
        Tour again;
        if (!again.SetValuesFromStoredString(stored, &problem) || again.GetStoredTourString() != stored) {
            std::abort();
        }
    }

    City city;
    if (city.SetValuesFromStoredString(text, &problem)) {
        std::string stored = city.GetStoredCityString();
        City again;
        if (!again.SetValuesFromStoredString(stored, &problem) || again.GetStoredCityString() != stored) {
            std::abort();
        }
    }
    return 0;
}
