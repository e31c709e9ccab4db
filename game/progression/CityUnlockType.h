#pragma once

/// What completing a city unlocks: a tour character or a tour hoop, or nothing.
enum class CityUnlockType { None = 0, Character = 1, Hoop = 2 };
