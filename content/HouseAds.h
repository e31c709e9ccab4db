#pragma once

#include "engine/platform/LocalAdProvider.h"

#include <memory>

/// The game's own ads for the local ad service, and how that service fills requests (the program's --ads).
namespace HouseAds {

/// Ready by default; set before the services object is built.
inline engine::AdFill fill = engine::AdFill::Ready;

/// The local ad service with the game's house ads.
std::unique_ptr<engine::AdProvider> MakeProvider();

} // namespace HouseAds
