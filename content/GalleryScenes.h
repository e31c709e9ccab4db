#pragma once

/// Developer scenes that line up the catalogue for a look at the art: "CharacterGallery" (the 18
/// characters in their idle pose) and "HoopGallery" (the 14 hoops). Start them with --scene NAME.
void RegisterGalleryScenes();
