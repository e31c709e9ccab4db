#pragma once

#include <string>
#include <vector>

/// The events of a JSON-lines analytics file without their time stamps, one `"event":…,"params":{…}` per
/// line, in order. Lines that are not of that shape come back whole, so a test sees them.
std::vector<std::string> ReadAnalyticsEvents(const std::string& path);
