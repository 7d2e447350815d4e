#pragma once
// The game's scene-lighting blender, the one the menu and level scenes carry (see LightValueLerpBase).
#include "core/LightValueLerpBase.h"

class LightValueLerp final : public LightValueLerpBase {};
