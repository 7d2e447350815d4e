// The error log: message prefixes, the hand-over from worker threads, the budget of reported errors,
// nested entries, the lock's time limit and the crash-report metadata.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/CoreTestFixture.h"
#include "core/Gval.h"
#include "core/RenderTimeCollector.h"
#include "data/Settings.h"
#include "engine/assets/ScriptableObject.h"
#include "level/LevelController.h"
#include "runner/EnergyController.h"
#include "engine/routine/BehaviourRoutines.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"

namespace core_test {
namespace {

using Brisko::Base::GAMESTATE;
using Brisko::Base::MainBase;
using engine::LogType;

// A main object that records what reaches the error-report hook.
class RecordingMain : public Main {
public:
    // One recorded call of the hook. The two lists run in parallel: names[i] labels values[i].
    struct Hook {
        std::string message;
        std::string stack;
        std::vector<std::string> names;
        std::vector<std::string> values;
    };
    std::vector<Hook> hooks;
    // When set, the hook logs an error of its own while the outer error is still being processed,
    // which is how the nested case is provoked.
    bool logFromHook = false;

    void SendErrorMessageToServerImpl(int32_t, std::string_view message, std::string_view stackTrace,
                                      const std::vector<std::string>& names,
                                      const std::vector<std::string>& values) override {
        // The message and stack arrive as string views, so they are copied into owned strings that
        // can be checked after the call has returned. The record is stored before the nested log
        // call.
        hooks.push_back({std::string(message), std::string(stackTrace), names, values});
        if (logFromHook) Log::WriteError("error inside the report");
    }
};

class ErrorLogTest : public CoreTest {
protected:
    // The fixed time and the UTC offset are static state of the clock, so they are reset after
    // each test, otherwise they would carry over into the next one.
    void TearDown() override {
        platform::Clock::Reset();
        CoreTest::TearDown();
    }

    // 12:03:04.005 local time.
    static void FixTheClock() {
        // With a zero offset local time equals UTC, so the expected prefix does not depend on the
        // time zone of the machine.
        platform::Clock::SetLocalUtcOffset(platform::TimeSpan::Zero);
        platform::Clock::SetFixedUtcNow(platform::DateTime(2024, 5, 1, 12, 3, 4, 5, platform::DateTimeKind::Utc).Ticks());
    }

    // A settings object holding a features asset (owned by the test).
    Settings* CreateSettings(bool timestamp, bool frameNumber) {
        // The fixture keeps the owning pointer and the settings object gets only a raw one. A
        // second call replaces the asset, so the settings object from the previous call must be
        // gone or unused by then.
        features_ = engine::ScriptableObject::CreateInstance<FeatureOnOff>();
        features_->debugMessageTimestamp = timestamp;
        features_->debugMessageFrameNumber = frameNumber;
        engine::GameObject* go = engine::GameObject::Create("Settings");
        // The object stays inactive until the asset is assigned, so that the component never
        // becomes active without its features.
        go->SetActive(false);
        auto* settings = go->AddComponent<Settings>();
        settings->featuresAssetBase = features_.get();
        go->SetActive(true);
        return settings;
    }

    std::shared_ptr<FeatureOnOff> features_;
};

TEST_F(ErrorLogTest, PrefixFollowsTheSwitchesAndIsFullBeforeTheSettingsExist) {
    FixTheClock();
    // No frame runs in this test, so the counter is set by hand; 17 is the number that shows up in
    // the prefixes.
    Log::FrameCount = 17;
    EXPECT_EQ(Log::ModifyMessage("no settings yet"), "12:03:04.005 f17       no settings yet");

    struct Case {
        bool timestamp;
        bool frameNumber;
        const char* expected;
    };
    // The letter f before the frame number appears only together with the timestamp: both switches
    // give "f17", the frame number alone gives "17". With both off the padding disappears too.
    const Case cases[] = {
        {true, true, "12:03:04.005 f17       boom"},
        {true, false, "12:03:04.005       boom"},
        {false, true, "17       boom"},
        {false, false, "boom"},
    };
    for (const Case& c : cases) {
        Settings* settings = CreateSettings(c.timestamp, c.frameNumber);
        EXPECT_EQ(Log::ModifyMessage("boom"), c.expected) << c.timestamp << c.frameNumber;
        // Destroyed at once, before the next round replaces the asset this settings object points
        // to.
        engine::Object::DestroyImmediate(settings->gameObject());
    }
}

TEST_F(ErrorLogTest, AnErrorFromAWorkerArrivesOnTheMainThreadWithItsThreadPrefix) {
    auto* main = CreateMain<RecordingMain>();
    Frames(1);
    std::thread worker([] { Log::WriteError("worker lost its socket"); });
    // Joining first guarantees that the worker's call has finished before the queue is inspected.
    worker.join();
    // Nothing is reported on the worker; the report waits in the main thread's queue.
    EXPECT_EQ(MainBase::PendingMainThreadCalls(), 1u);
    EXPECT_EQ(log.count(LogType::Exception), 0);
    EXPECT_TRUE(main->hooks.empty());

    Frames(1);
    ASSERT_EQ(main->hooks.size(), 1u);
    EXPECT_EQ(main->hooks[0].message, "Thread worker lost its socket");
    EXPECT_FALSE(main->hooks[0].stack.empty());  // the worker's call stack
    EXPECT_EQ(main->hooks[0].names.back(), "frame");
    // The frame is the one in which the queue is emptied: one frame ran before the worker and one
    // after it, hence 2.
    EXPECT_EQ(main->hooks[0].values.back(), "2");
    // With no settings object the error goes to the crash reporter, prefixed with time and frame.
    auto exceptions = log.of(LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    // The search begins at the frame part because the clock is not fixed here and the time in
    // front of it varies.
    EXPECT_NE(exceptions[0].text.find(" f2       Thread worker lost its socket"), std::string::npos) << exceptions[0].text;
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Thread worker lost its socket"), std::string::npos);
    EXPECT_NE(reports[0].find("\"loading\""), std::string::npos);  // the metadata travels along
    EXPECT_TRUE(log.contains(LogType::Log, "metadatas: "));
    // The budget starts at 10, and the hand-over between two threads costs a single unit.
    EXPECT_EQ(Log::ExceptionsToLog.load(), 9);
}

TEST_F(ErrorLogTest, AWorkerErrorWithoutAMainObjectOnlyReachesTheConsole) {
    std::thread worker([] { Log::WriteError("too early"); });
    worker.join();
    // Without a main object nothing is queued for later; the line is written straight away as a
    // console error, still with the thread prefix.
    EXPECT_EQ(MainBase::PendingMainThreadCalls(), 0u);
    EXPECT_EQ(log.count(LogType::Error, "Thread too early"), 1);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ErrorLogTest, TheEleventhErrorOfASessionIsNotReported) {
    auto* main = CreateMain<RecordingMain>();
    Frames(1);
    for (int i = 1; i <= 11; ++i) Log::WriteError("failure " + std::to_string(i));

    // The counter stops at 0 and does not go negative: errors 1 to 10 take it from 10 to 0, and
    // the eleventh leaves it there.
    EXPECT_EQ(Log::ExceptionsToLog.load(), 0);
    EXPECT_EQ(main->hooks.size(), 10u);
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), 10u);
    EXPECT_NE(reports[9].find("failure 10"), std::string::npos);
    EXPECT_EQ(log.count(LogType::Exception, "failure 11"), 0);
    // The eleventh is a console information line with the metadata after it.
    auto lines = log.of(LogType::Log);
    int eleventh = 0;
    for (const auto& e : lines) {
        // The line break in the search text shows that the metadata starts on the line after the
        // message.
        if (e.text.find("failure 11\n") != std::string::npos) {
            ++eleventh;
            EXPECT_NE(e.text.find("loading: "), std::string::npos);
        }
    }
    EXPECT_EQ(eleventh, 1);

    // A new session gives a new budget.
    Log::ExceptionsToLog = 10;
    Log::WriteError("failure 12");
    // Ten earlier reports plus failure 12 make 11; failure 11 is not sent late once the budget is
    // refilled.
    EXPECT_EQ(Reports().size(), 11u);
}

TEST_F(ErrorLogTest, AnErrorLoggedInsideTheErrorPathIsOneConsoleLine) {
    auto* main = CreateMain<RecordingMain>();
    Frames(1);
    main->logFromHook = true;
    Log::WriteError("outer failure");
    EXPECT_EQ(main->hooks.size(), 1u);  // the inner error did not reach the hook again
    EXPECT_EQ(log.count(LogType::Error, "error inside the report"), 1);
    EXPECT_EQ(log.count(LogType::Exception, "error inside the report"), 0);
    EXPECT_EQ(Reports().size(), 1u);
    // Only the outer error is charged, 10 to 9; the nested one costs nothing.
    EXPECT_EQ(Log::ExceptionsToLog.load(), 9);
    // The nested entry must be released as well as the outer one, since a leftover count would
    // keep other threads out of the log.
    EXPECT_FALSE(Log::IsLockHeld());
}

TEST_F(ErrorLogTest, AMessageThatCannotTakeTheLockIsDropped) {
    CreateMain<RecordingMain>();
    Frames(1);
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        int32_t count = 0;
        EXPECT_TRUE(Log::GetLockTimeout(count, -1));
        EXPECT_EQ(count, 1);
        // Set only after the lock has been taken, so once the main thread leaves its waiting loop,
        // its own attempts are certain to meet a held lock.
        holding = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Log::ReleaseLock();
    });
    while (!holding) std::this_thread::yield();
    // The query reports a lock held by another thread too, not just one held by the caller.
    EXPECT_TRUE(Log::IsLockHeld());
    int32_t count = 0;
    EXPECT_FALSE(Log::GetLock(count));
    Log::WriteError("never seen");  // waits 2000 ms for the lock, then gives up
    // The holder is let go only after WriteError has returned; releasing earlier could let the
    // message through. The join also has to come before the captured local flags go out of scope.
    release = true;
    holder.join();
    EXPECT_EQ(log.entries().size(), 0u);
    EXPECT_TRUE(Reports().empty());
    // A dropped message does not use up any of the budget.
    EXPECT_EQ(Log::ExceptionsToLog.load(), 10);

    // The lock is re-entrant on one thread and counts its entries.
    int32_t first = 0, second = 0;
    ASSERT_TRUE(Log::GetLock(first));
    ASSERT_TRUE(Log::GetLockTimeout(second, 0));
    // The output argument receives the depth after entry: 1 for the first, 2 for the nested one.
    // Each entry needs its own release, so a single call would leave the lock held.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    Log::ReleaseLock();
    Log::ReleaseLock();
    EXPECT_FALSE(Log::IsLockHeld());
}

TEST_F(ErrorLogTest, WithTheCrashReporterSwitchOffAnErrorIsAConsoleErrorAndKeepsItsMetadata) {
    CreateMain<RecordingMain>();
    Settings* settings = CreateSettings(false, true);
    // Changes the same asset the settings object points to, so the object does not have to be
    // rebuilt.
    features_->sendCustomErrorsToCrashReporter = false;
    (void)settings;
    Frames(1);
    // Set after the frame has run, because a frame advances the counter itself.
    Log::FrameCount = 17;
    Log::WriteError("disk full");
    EXPECT_EQ(log.count(LogType::Error, "17       disk full"), 1);
    EXPECT_EQ(log.count(LogType::Exception), 0);
    EXPECT_TRUE(Reports().empty());
    // The metadata is handed to the reporter even though no report is sent, and the error still
    // costs one unit of the budget.
    EXPECT_EQ(platform::CrashReporter::instance().GetUserMetadata("loading"), "ad0 mL0 gs1 q0 cu-en-US");
    EXPECT_EQ(Log::ExceptionsToLog.load(), 9);
}

TEST_F(ErrorLogTest, TheMetadataDescribesLoadingPositionsAndState) {
    RecordingMain* main = CreateMain<RecordingMain>();
    engine::GameObject* levelObject = engine::GameObject::Create("Level");
    auto* level = levelObject->AddComponent<LevelController>();
    // Only the values the metadata reads: the level's start-up stays where it is.
    ASSERT_TRUE(engine::StopCoroutine(*level, level->InitializeCoroutine));
    level->energyController = levelObject->AddComponent<EnergyController>();
    level->InitializeState = 3;
    level->zPosForNextBlock = 240.7f;
    auto* fps = levelObject->AddComponent<RenderTimeCollector>();
    fps->fps = 58.4f;
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->transform()->position(engine::Vector3(1.7f, 0.2f, 35.9f));
    Gval::PlayerTransform = player->transform();
    main->SetGameState(GAMESTATE::Game);
    Frames(1);

    Log::WriteError("lane object lost");
    // The pointer is static and would outlive this test's player. It is cleared only after the
    // error is written, since the positions are read from it at that time.
    Gval::PlayerTransform = nullptr;
    platform::CrashReporter& reporter = platform::CrashReporter::instance();
    // The first three fields are absent in the test without a level object. Here is3 comes from
    // InitializeState and fps58 from 58.4.
    EXPECT_EQ(reporter.GetUserMetadata("loading"), "re0 is3 fps58 ad0 mL0 gs4 q0 cu-en-US");
    // Fractions are cut off, not rounded: 1.7 becomes 1, 35.9 becomes 35 and 240.7 becomes 240.
    // The trailing space belongs to the value.
    EXPECT_EQ(reporter.GetUserMetadata("positions"), "p1,0,35 z240 ");
    EXPECT_EQ(reporter.GetUserMetadata("block"), LevelController::GetCurrentBlockString().value_or("null"));
    std::string misc = reporter.GetUserMetadata("misc").value_or("");
    EXPECT_EQ(misc.rfind("t", 0), 0u) << misc;
    EXPECT_NE(misc.find(" lm0"), std::string::npos) << misc;

    // The text still shows the player's position although the pointer is already cleared, so it is
    // built from the values gathered for the last error.
    std::string text = MainBase::GetErrorReportingMetaDatasString();
    EXPECT_EQ(text.rfind("block: ", 0), 0u) << text;
    EXPECT_NE(text.find("\npositions: p1,0,35 z240 \nmisc: t"), std::string::npos) << text;
    EXPECT_NE(text.find("\nloading: re0 is3 fps58 ad0 mL0 gs4 q0 cu-en-US"), std::string::npos) << text;
    ASSERT_EQ(main->hooks.size(), 1u);
    // The order is part of the check; the frame entry comes last, where the worker test reads it
    // with back().
    EXPECT_EQ(main->hooks[0].names, (std::vector<std::string>{"block", "positions", "misc", "loading", "frame"}));
}

TEST_F(ErrorLogTest, DetailedDebugChannelsFollowTheFeaturesMask) {
    EXPECT_TRUE(Log::ShowDebugDetailed(Log::DetailedDebugLevels::DNetwork));  // no settings yet
    CreateSettings(false, false);
    // A request without any bits passes even when the mask is empty.
    EXPECT_TRUE(Log::ShowDebugDetailed(0));
    EXPECT_FALSE(Log::ShowDebugDetailed(Log::DetailedDebugLevels::DNetwork));
    features_->detailedDebugLevels = 64 | 128;
    EXPECT_TRUE(Log::ShowDebugDetailed(Log::DetailedDebugLevels::DNetwork));
    // Every requested bit must be in the mask: 64 | 256 shares bit 64 with the mask 64 | 128, but
    // 256 is missing, so the answer is false.
    EXPECT_FALSE(Log::ShowDebugDetailed(64 | 256));
    Log::WriteDebugDetailed(typeid(LevelController), "packet", Log::DetailedDebugLevels::DNetwork);
    Log::WriteDebugDetailed(typeid(LevelController), "ai step", Log::DetailedDebugLevels::DAI);
    EXPECT_EQ(log.count(LogType::Log, "LevelController: packet"), 1);
    EXPECT_EQ(log.count(LogType::Log, "ai step"), 0);
}

}  // namespace
}  // namespace core_test
