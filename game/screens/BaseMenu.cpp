/*
 * Records where a screen's animated elements belong, pushes them out or shrinks them, and brings
 * them back when the screen is shown. Init takes the layout it finds as the final state, so
 * whatever moves elements for good has to run before it; Enable then starts the routine that
 * blends between the two stored states. Active screens poll the back key through MyUpdate, and one
 * static frame number shared by all of them lets a single screen act on a press.
 */
#include "game/screens/BaseMenu.h"

#include "game/match/GameController.h"
#include "game/match/GameplayManager.h"
#include "game/screens/MenuController.h"
#include "game/util/MyMath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

// A frame number no running game reaches, so the first back press is not mistaken for one already
// handled.
std::uint64_t BaseMenu::backHandledFrame = UINT64_MAX;

void BaseMenu::Init() {
    if (engine::GameObject* canvas = engine::GameObject::Find("Canvas")) {
        menuController = canvas->GetComponent<MenuController>();
    }
    numAnimatedElements = static_cast<int>(animatedElements.size());
    animatedElementsStartingPosition.assign(animatedElements.size(), engine::Vector3{});
    animatedElementsFinalPosition.assign(animatedElements.size(), engine::Vector3{});
    for (int i = 0; i < numAnimatedElements; ++i) {
        engine::Transform* element = animatedElements[i].get();
        if (!element) {
            continue;
        }
        engine::Vector3 final = element->localPosition();
        animatedElementsFinalPosition[i] = final;
        // The start lies on the line from the parent's origin through the element: a final place
        // of (0, 300, 0) starts at (0, 800, 0).
        animatedElementsStartingPosition[i] = final + final.normalized() * SLIDE_DISTANCE;
        element->SetLocalPosition(animatedElementsStartingPosition[i]);
    }
    numAnimatedScaledElements = static_cast<int>(animatedScaledElements.size());
    animatedScaledElementsStartingScale.assign(animatedScaledElements.size(),
                                               engine::Vector3{0.001f, 0.001f, 0.001f});
    // The ones merely fill entries whose element is missing; the others take the scale found in
    // the scene.
    animatedScaledElementsFinalScale.assign(animatedScaledElements.size(), engine::Vector3{1.0f, 1.0f, 1.0f});
    for (int i = 0; i < numAnimatedScaledElements; ++i) {
        if (engine::Transform* element = animatedScaledElements[i].get()) {
            animatedScaledElementsFinalScale[i] = element->localScale();
            element->SetLocalScale(animatedScaledElementsStartingScale[i]);
        }
    }
}

void BaseMenu::MyUpdate() {
    if (!engine::Input::backPressed()) {
        return;
    }
    std::uint64_t frame = engine::Time::frameCount();
    // Handling a press can change which screen is on top. A screen updated later in the same frame
    // could then pass the IsOnTop test and act on the same press again.
    if (backHandledFrame == frame) {
        return;
    }
    MenuController* controller = menuController.get();
    if (controller && !controller->IsOnTop(type)) {
        return;
    }
    backHandledFrame = frame;
    HandleBackButton();
}

engine::Transform* BaseMenu::Child(std::string_view path) const {
    engine::Transform* child = transform() ? transform()->Find(path) : nullptr;
    if (!child) {
        engine::Log::Error(name() + ": no child " + std::string(path));
    }
    return child;
}

void BaseMenu::Disable() {
    if (gameObject()) {
        gameObject()->SetActive(false);
    }
}

void BaseMenu::Enable(const std::string&) {
    if (!gameObject()) {
        return;
    }
    gameObject()->SetActive(true);
    animationDone = false;
    StartRoutine("AnimateElements", AnimateElements());
}

// The shift is added to the current position, so a second call would move the elements another 25
// units. It must run before Init records the final places, or the animation would undo it.
void BaseMenu::AdjustElementsAffectedByNotch() {
    GameplayManager* match = GameplayManager::instance;
    if (!match || !match->GetNotch()) {
        return;
    }
    for (const auto& ref : elementsAffectedByNotch) {
        if (engine::Transform* element = ref.get()) {
            element->SetLocalPosition(element->localPosition() + engine::Vector3{0.0f, NOTCH_SHIFT, 0.0f});
        }
    }
}

engine::Routine BaseMenu::AnimateElements() {
    GameplayManager* match = GameplayManager::instance;
    if (match && match->GetStartedFromInitial()) {
        float waited = 0.0f;
        // The time limit lets the screen appear even if the splash flag is not cleared.
        while (GameController::splashScreenInFront && waited < SPLASH_WAIT) {
            co_await engine::WaitForEndOfFrame{};
            waited += engine::Time::deltaTime();
        }
    }
    auto place = [this](float e) {
        for (int i = 0; i < numAnimatedElements; ++i) {
            if (engine::Transform* element = animatedElements[i].get()) {
                element->SetLocalPosition(engine::Vector3::Lerp(animatedElementsStartingPosition[i],
                                                                animatedElementsFinalPosition[i], e));
            }
        }
        for (int i = 0; i < numAnimatedScaledElements; ++i) {
            if (engine::Transform* element = animatedScaledElements[i].get()) {
                element->SetLocalScale(engine::Vector3::Lerp(animatedScaledElementsStartingScale[i],
                                                             animatedScaledElementsFinalScale[i], e));
            }
        }
    };
    // From the second showing on, the elements still stand at their final places, so they are put
    // back to the start.
    place(0.0f);
    float speed = menuController ? menuController->GetMenuAnimationSpeed() : 0.75f;
    float t = 0.0f;
    do {
        place(MyMath::EaseOutElastic(t));
        // At a speed of 0.75, t reaches 1 after about 1.33 seconds.
        t += engine::Time::deltaTime() * speed;
        co_await engine::WaitForEndOfFrame{};
    } while (t < 1.0f);
    // The loop last draws with t below 1, so the exact final state is set here.
    place(1.0f);
    animationDone = true;
}
