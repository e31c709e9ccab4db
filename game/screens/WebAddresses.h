#pragma once

#include "engine/platform/WebLinks.h"

#include <string>

/// The pages the screens link to. Each address is a stored setting, so it can change without a new build;
/// the defaults are the maker's own pages.
namespace WebAddresses {

inline std::string PrivacyPolicy() {
    return engine::WebLinks::Address("PrivacyPolicyLink", "https://www.floppyhoops.example/privacy");
}
inline std::string TermsOfService() {
    return engine::WebLinks::Address("TermsOfServiceLink", "https://www.floppyhoops.example/terms");
}
inline std::string AdsPrivacyPolicy() {
    return engine::WebLinks::Address("AdsPrivacyPolicyLink", "https://ads.floppyhoops.example/privacy");
}
inline std::string StorePage() {
    return engine::WebLinks::Address("StorePageLink",
                                     "https://store.floppyhoops.example/apps/com.floppyhoops.game");
}

} // namespace WebAddresses
