#pragma once
#include "characters/skills/PowerUps.h"
