/*
 * Finds an object's TextMesh and sets its text through a plain Component pointer; null or another
 * component type is ignored.
 */
#include "game/screens/WorldText.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"

engine::Component* WorldText::On(engine::GameObject* object) {
    return object ? object->GetComponent<engine::TextMesh>() : nullptr;
}

void WorldText::Set(engine::Component* textMesh, const std::string& text) {
    if (auto* mesh = dynamic_cast<engine::TextMesh*>(textMesh)) {
        mesh->SetText(text);
    }
}
