#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"

#include <array>
#include <string>

namespace engine {
class Text;
}

/// The word that rises and fades over the court after a basket of the user.
class Encourage : public engine::Component {
public:
    /// 0 idle (word transparent), 1 rising and fading in, 2 fading out.
    int status = 0;
    std::array<std::string, 10> words;
    engine::Ref<engine::Text> word;
    /// Seconds spent in the current status.
    float delay = 0.0f;
    /// Where a word starts and where it rises to, in the HUD's units.
    engine::Vector3 startPosition{0.0f, -10.0f, 0.0f};
    engine::Vector3 risePosition{0.0f, 90.0f, 0.0f};

    void Start() override;
    void Update() override;

    /// Shows a new word unless one is still showing.
    void ShowWord();
    /// Back to idle at the start of every match; the value is not used.
    void Init(int value);

private:
    void Reset();
};
