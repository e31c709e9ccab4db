#pragma once

struct ProgressionObjects;
class GameplayManager;

/// Adds the match to the "Main" scene being built: the court and its looks, the two characters, the hoop
/// mount with its zones, ring and net group, the shadows, pets and leader highlights, the managers the
/// match talks to, the camera, the lights and the temporary score overlay. The progression objects must
/// be in the scene already.
GameplayManager* AddMatchObjects(const ProgressionObjects& progression);
