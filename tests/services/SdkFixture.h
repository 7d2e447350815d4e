#pragma once
// Fixture of the SDK facade: the core fixture with a main object (its frame step runs the main-thread
// queue the toast goes through), a toast on its own object, and the scripted Android side installed
// behind a fresh Android transport. Frames are 1/60 s; the preferences' SDK keys and the receiver's
// login flags start cleared.
#include <string>
#include <vector>

#include "core/Main.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "platform/PlayerPrefs.h"
#include "services/GameTool.h"
#include "services/QuoReceive.h"
#include "services/SDKManager.h"
#include "services/ToastMgr.h"
#include "support/ScriptedAndroidBridge.h"
#include "ui/UiTest.h"

namespace sdk_test {

using Bridge = tibbo::test::ScriptedAndroidBridge;

inline void ClearSdkPreferences() {
    for (const char* key : {GameTool::kClickAdCountKey, GameTool::kClickIntersCountKey, GameTool::kGameCountKey, GameTool::kFirstMulityGameKey})
        platform::PlayerPrefs::DeleteKey(key);
}

class SdkTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        clock_->SetStep(1.0 / 60.0);
        main = CreateMain<Main>();
        toast = engine::GameObject::Create("Toast")->AddComponent<ToastMgr>();
        ClearSdkPreferences();
        QuoReceive::IsLogin = false;
        QuoReceive::IsShowLogin = false;
        lineToken = SDKManager::lines().Add([this](const std::string& line) { lines.push_back(line); });
        engine::Time::timeScale(1.0f);
    }
    void TearDown() override {
        SDKManager::lines().Remove(lineToken);
        ClearSdkPreferences();
        QuoReceive::IsLogin = false;
        QuoReceive::IsShowLogin = false;
        engine::Time::timeScale(1.0f);
        UiTest::TearDown();
    }

    // The facade's lines that equal `line`.
    int Said(const std::string& line) const {
        int n = 0;
        for (const std::string& l : lines) n += l == line ? 1 : 0;
        return n;
    }

    Main* main = nullptr;
    ToastMgr* toast = nullptr;
    std::vector<std::string> lines;
    engine::ListenerId lineToken = 0;
};

}  // namespace sdk_test
