#pragma once

/// The name of the developer scene that shows a sample of the interface toolkit.
inline constexpr const char* UI_SAMPLE_SCENE = "ui-sample";

/// Registers "ui-sample": a panel with a title, body text, a 3D preview, a bar filled to 0.6, a rich-text
/// line and a button, over a sky backdrop (floppy-hoops --scene ui-sample).
void RegisterUiSampleScene();
