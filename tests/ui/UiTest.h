#pragma once
// The fixture of the UI tests: the core fixture with an error budget that a test cannot use up, and the
// game's error lines read back (they reach the engine log as exceptions for the crash reporter).
#include <string>

#include "core/CoreTestFixture.h"

namespace ui_test {

class UiTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Log::ExceptionsToLog = 1 << 30;
    }

    bool Logged(const std::string& part) const { return ErrorCount(part) > 0; }
    int ErrorCount(const std::string& part = {}) const {
        return log.count(engine::LogType::Exception, part) + log.count(engine::LogType::Error, part);
    }
};

}  // namespace ui_test
