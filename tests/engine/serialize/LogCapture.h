#pragma once
// The shared log capture under the serialization tests' name.
#include "support/LogCapture.h"

namespace testing_support {

using LogCapture = tibbo::test::LogCapture;

}  // namespace testing_support
