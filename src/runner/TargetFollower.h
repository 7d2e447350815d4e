#pragma once
// The camera dollies live with the other run cameras.
#include "runner/cameras/TargetFollower.h"
