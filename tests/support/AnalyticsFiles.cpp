/*
 * Strips the time stamp by matching each whole line against one pattern and keeping its captured
 * rest; a file that cannot be opened gives an empty list.
 */
#include "tests/support/AnalyticsFiles.h"

#include <fstream>
#include <regex>

std::vector<std::string> ReadAnalyticsEvents(const std::string& path) {
    static const std::regex shape(R"(^\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z",(.*)\}$)");
    std::vector<std::string> events;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::smatch match;
        events.push_back(std::regex_match(line, match, shape) ? match[1].str() : line);
    }
    return events;
}
