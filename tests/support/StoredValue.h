#pragma once

#include <string>

/// The text stored under this key in the settings store at path; empty when the store or the key is missing.
std::string StoredValue(const std::string& path, const std::string& key);
