#pragma once

#include "engine/core/Component.h"

#include <string>

/// A debugging aid: when it starts, logs the grid of its text resource and then the cell at column 1, row 0.
class DemoCSVReader : public engine::Component {
public:
    /// Resource path of the text.
    std::string csv;

    void Start() override;
};
