#pragma once

/// The scene that shows what the renderer draws: a court with a hoop and its net, two figures, a ball,
/// a title in the world, confetti and a score bar over it all.
inline constexpr const char* RENDER_TEST_SCENE = "RenderTest";

void RegisterRenderTestScene();
