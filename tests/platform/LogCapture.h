#pragma once
// The shared log capture under the platform tests' name.
#include "support/LogCapture.h"

namespace platform_test {

using LogCapture = tibbo::test::LogCapture;

}  // namespace platform_test
