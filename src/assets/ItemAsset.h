#pragma once
// The item asset the loader keeps per global type; defined with the skill system.
#include "characters/skills/ItemAsset.h"
