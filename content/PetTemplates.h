#pragma once

#include "game/progression/Picture.h"

#include "engine/core/Prefab.h"

#include <string>

/// The pets' models, made in code: small creatures facing along +z, each with its "Body", "Head" and
/// "Tail" for its animation controller.
namespace PetTemplates {

/// Pet 1, a floppy-eared puppy.
engine::Prefab Pembo(const std::string& name, PictureRef icon, PictureRef smallIcon);
/// Pet 2, a round little hedgehog with a crest of quills.
engine::Prefab Quillo(const std::string& name, PictureRef icon, PictureRef smallIcon);

} // namespace PetTemplates
