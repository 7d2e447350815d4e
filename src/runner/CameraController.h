#pragma once
// The camera director lives with the other run cameras.
#include "runner/cameras/CameraController.h"
