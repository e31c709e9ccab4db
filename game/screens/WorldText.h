#pragma once

#include <string>

namespace engine {
class Component;
class GameObject;
} // namespace engine

/// Reaches a 3D text from code that also uses interface texts (the two headers cannot meet in one file).
namespace WorldText {
/// The object's 3D text, or null.
engine::Component* On(engine::GameObject* object);
void Set(engine::Component* textMesh, const std::string& text);
} // namespace WorldText
