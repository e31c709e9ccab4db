#pragma once

/// Registers the game's scenes: "Boot", which holds what survives scene loads and loads "Main", and "Main".
void RegisterScenes();
