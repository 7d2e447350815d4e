// The mission journal, the target banner and the star popup on the shipped content (forty missions, the
// shipped templates), in process at the main menu: the first fill around the current mission, the lazy
// fills at both ends, the cell looks, the claims with their popups and payments, the taps, and a mission
// won through the facade that the journal alone claims after the menu comes back, kept over a second boot.
// As its own process: a lost mission (tests/fixtures/input/journal.txt) goes back to the journal.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "assets/AsyncLoad.h"
#include "assets/ResLoad.h"
#include "core/AudioSystem.h"
#include "core/Main.h"
#include "core/MainBase.h"
#include "core/RuntimeStatistics.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/assets/TempBundles.h"
#include "engine/log/Log.h"
#include "engine/serialize/EnumNames.h"
#include "screens/run/RunScreenLines.h"
#include "screens/run/UiCanvas_MissionCompleted.h"
#include "screens/run/UiCanvas_MissionJournal.h"
#include "screens/run/UiCanvas_MissionTargetInfo.h"
#include "screens/run/UiCanvas_MissionTargetReched.h"
#include "services/PlayerTools.h"
#include "support/GameWindow.h"
#include "support/ShippedGameTest.h"
#include "ui/EventHandler.h"
#include "ui/EventHandlers.h"
#include "ui/GUIPanels.h"
#include "ui/Loc.h"
#include "ui/UiCanvas_Popup.h"

namespace {

using Brisko::Base::GAMESTATE;
using Brisko::Base::GLOBALTYPE;
using Brisko::Base::GUIPANEL;
using Brisko::Base::MainBase;
using Brisko::UserDataHandling::IntValues;
using Journal = UiCanvas_MissionJournal;
using Status = UiCanvas_MissionJournal::MissionElementStatus;
using FLAGS = GeneralConfigsAsset::BOOLEANFLAGS;

// Boots the game in this process for each test and stops at the main menu. Two records are kept:
// lines_ holds the run screens' own lines, which Said() counts by prefix, and log_ holds the
// engine log texts, which Logged() searches. The tests also change state shared by the whole
// process (tuning flags, pending coins, claim rewards), so SetUp() and TearDown() put it back.
class MissionJournalGameTest : public testing_support::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        // A skip or a fatal failure in the base SetUp() returns from that function alone, so it
        // has to be asked for here before anything touches a game that may not be running.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(StepUntil([] { return MainBase::MainMenuReady(); })) << "the menu never came up";
        // Both listeners are added after the menu is up, so nothing reported during the first boot
        // is counted. They capture this, so TearDown() has to remove them before the fixture goes
        // away.
        lineToken_ = RunScreenLine().Add([this](const std::string& line) { lines_.push_back(line); });
        logToken_ = engine::LogChannel::AddWatcher([this](const std::string& text, const std::string&, engine::LogType) {
            // Logged() takes the same mutex, so a message logged on another thread cannot change
            // log_ in the middle of a search.
            std::lock_guard<std::mutex> lock(logMutex_);
            log_.push_back(text);
        });
        // These two are statics and outlive a stopped game. Coins left pending by an earlier test
        // would be added to the first popup's amount and shift every sum checked here.
        PlayerTools::SuccessRewardCoin = 0;
        Journal::previousClaimRewards.clear();
    }
    // googletest calls this even when SetUp() skipped or failed early, so a token of 0 means the
    // listener was not added. The flags go back before the base TearDown(), while the loader that
    // leads to the asset is still there.
    void TearDown() override {
        if (lineToken_ != 0) RunScreenLine().Remove(lineToken_);
        if (logToken_ != 0) engine::LogChannel::RemoveWatcher(logToken_);
        // If the test did not touch the flags, this is the first call of tuning(): it saves the
        // current value and the assignment writes the same value back.
        if (tuning() != nullptr) tuning()->BooleanFlags = flagsBefore_;
        PlayerTools::SuccessRewardCoin = 0;
        ShippedGameTest::TearDown();
    }

    // The accessors look the instance up on each call and keep no pointer, because some tests stop
    // and start the game and a menu load replaces the panel manager.
    static DataHandler* Data() { return DataHandler::instance(); }
    static UserData& Save() { return *DataHandler::instance()->userData(); }
    static GUIPanels* Panels() { return GUIPanels::instance(); }
    // Null when no journal is open, which the tests use as the sign that it has closed.
    static Journal* OpenJournalScreen() { return input_handlers::OpenScreen<Journal>(GUIPANEL::UiCanvas_MissionJournal); }
    // The first call that finds the asset saves its BooleanFlags before handing it out, and later
    // calls leave that copy alone. A test that changes flags has to go through here, or TearDown()
    // would restore a value that was already changed. Returns null without a loader or a config.
    GeneralConfigsAsset* tuning() {
        ResLoad* loader = ResLoad::instance();
        GeneralConfigsAsset* t = loader != nullptr ? loader->GeneralConfigs.get() : nullptr;
        if (t != nullptr && !flagsSaved_) {
            flagsBefore_ = t->BooleanFlags;
            flagsSaved_ = true;
        }
        return t;
    }
    // A live reference into the loaded asset: a new completion value or a new list length is what
    // the journal works from the next time it fills or styles a cell. Growing the list can move
    // its elements, so hold no reference to one across a push_back.
    static std::vector<Mission>& Missions() { return ResLoad::instance()->missionsAsset->Missions; }

    // `completed` missions won (one star each) and the first `claimed` of them claimed, nothing pending paid.
    void Progress(int32_t completed, int32_t claimed) {
        // Wins come first and claims follow, both from index 0 up. On a fresh save Progress(4, 2)
        // leaves indices 2 and 3 won but unclaimed, and those are what the journal claims when it
        // opens.
        for (int32_t i = 0; i < completed; ++i) Data()->TryCompleteMission(i);
        for (int32_t i = 0; i < claimed; ++i) Data()->TryClaimMission(i, true);
        // Claiming through the data layer can leave coins and chest contents pending. They are
        // dropped so that an amount seen later comes from the journal's own claims.
        PlayerTools::SuccessRewardCoin = 0;
        Journal::previousClaimRewards.clear();
        // The counts are totals for the save, so this helper holds only where nothing was won or
        // claimed before the call.
        ASSERT_EQ(Data()->GetCompletedMissionsCount(), completed);
        ASSERT_EQ(Data()->GetClaimedMissionsCount(), claimed);
    }
    // Opens the journal and waits for its first fill.
    Journal* Open() {
        // Said() then counts from this opening on, whatever was printed before it.
        lines_.clear();
        Panels()->ShowGuiPanelAsync(GUIPANEL::UiCanvas_MissionJournal);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a timeout is recorded
        // and the result may be null: callers check it. Claims may already be under way when this
        // returns, since the wait is for the cells alone.
        EXPECT_TRUE(StepUntil([] { return OpenJournalScreen() != nullptr && !OpenJournalScreen()->populatingJournal; }, 600));
        return OpenJournalScreen();
    }
    static UiCanvas_Popup* Popup() { return input_handlers::TopPopup(); }
    // A popup that is still closing does not count, otherwise the one just answered could be taken
    // for the next one.
    bool WaitForPopup() {
        return StepUntil([] { return Popup() != nullptr && !Popup()->isClosing(); }, 600);
    }
    int32_t Coins() { return Save().getInt(IntValues::Coins); }
    // rfind with position 0 matches at the start of the line only. "journal claimed " therefore
    // counts all claims, while "journal claimed 2 reward coins 50" picks out one. A prefix that
    // ends in a number also matches a longer number: "+100" would count "+1000" too.
    int Said(const std::string& prefix) const {
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    // Matches anywhere in the text and looks at everything logged since SetUp(). Open() does not
    // clear log_, so an earlier message still satisfies a later check.
    bool Logged(const std::string& part) {
        std::lock_guard<std::mutex> lock(logMutex_);
        return std::any_of(log_.begin(), log_.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    std::string Lines() const {
        std::string text;
        for (const std::string& line : lines_) text += line + "\n";
        return text;
    }
    // The place within the parent, 0 being the topmost. A chapter holds ten cells, so its first
    // mission sits at 9.
    static int32_t Sibling(const MissionElementTemplate* cell) { return cell->transform()->GetSiblingIndex(); }
    static int32_t ChapterSibling(const MissionElementTemplate* cell) { return cell->parentChapter->transform()->GetSiblingIndex(); }

    std::vector<std::string> lines_;
    engine::ListenerId lineToken_ = 0;
    int32_t logToken_ = 0;
    std::mutex logMutex_;
    std::vector<std::string> log_;
    // Meaningful only once flagsSaved_ is true; tuning() sets both together.
    int32_t flagsBefore_ = 0;
    bool flagsSaved_ = false;
};

// ---- filling ----

TEST_F(MissionJournalGameTest, TheFirstFillBuildsTheChaptersAroundTheSelectedMission) {
    // The first three values are the set-up, the rest the expected result. A stored selection of
    // 25 lies in chapter 2, so chapters 1 to 3 are built. With claims pending the stored value
    // gives way to the first unclaimed mission: 40 won and 5 claimed select index 5 although 0 is
    // stored, and 35 / 10 + 1 gives 4 chapters.
    struct Case {
        int32_t completed, claimed, stored;
        int32_t selected, firstChapter, chapters;
        bool claiming;
    };
    // 35 pending claims build N / 10 + 1 chapters (as many as there are); otherwise three from the chapter
    // before the selection's.
    const Case cases[] = {{0, 0, 0, 0, 0, 3, false}, {0, 0, 25, 25, 1, 3, false}, {40, 5, 0, 5, 0, 4, true}, {12, 12, 3, 3, 0, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("completed " + std::to_string(c.completed) + " claimed " + std::to_string(c.claimed));
        // Each case needs an empty save, because the progress of the case before would add to the
        // totals that Progress() asserts: the third leaves 40 missions won and the fourth wants
        // 12. The game is stopped before its folder is removed and started on the new one.
        StopGame();
        std::filesystem::remove_all(folder_ + "/data");
        std::filesystem::create_directories(folder_ + "/data");
        StartGame();
        ASSERT_TRUE(StepUntil([] { return MainBase::MainMenuReady(); }));
        Progress(c.completed, c.claimed);
        Data()->SelectedMissionIndex(c.stored);
        Journal* journal = Open();
        ASSERT_NE(journal, nullptr);
        EXPECT_EQ(journal->chaptersPopulatedCount, c.chapters);
        EXPECT_EQ(journal->populatedCount, 10 * c.chapters);
        EXPECT_EQ(journal->claimingRewards, c.claiming);
        for (int32_t i = 0; i < 40; ++i) {
            // Integer division gives the chapter of a cell. With first chapter 1 and three
            // chapters, cells 10 to 39 must exist and 0 to 9 must be null.
            const bool built = i / 10 >= c.firstChapter && i / 10 < c.firstChapter + c.chapters;
            EXPECT_EQ(journal->missionElements[static_cast<size_t>(i)].get() != nullptr, built) << "cell " << i;
        }
        // Later chapters lie above earlier ones; a chapter's first mission lies at its bottom.
        const MissionElementTemplate* low = journal->missionElements[static_cast<size_t>(10 * c.firstChapter)].get();
        // Offset 19 is the last cell of the second chapter built, so a new case in the table has
        // to build at least two chapters.
        const MissionElementTemplate* high = journal->missionElements[static_cast<size_t>(10 * c.firstChapter + 19)].get();
        ASSERT_TRUE(low != nullptr && high != nullptr);
        EXPECT_LT(ChapterSibling(high), ChapterSibling(low));
        EXPECT_EQ(Sibling(low), 9);
        EXPECT_EQ(Sibling(journal->missionElements[static_cast<size_t>(10 * c.firstChapter + 9)].get()), 0);
        // The printed line counts missions from 1 while the fields count from 0, hence the + 1:
        // index 25 reads "selected 26". The 4 after the slash is forty missions in tens.
        EXPECT_EQ(Said("journal missions 40 chapters " + std::to_string(c.chapters) + "/4 selected " + std::to_string(c.selected + 1) +
                       " completed " + std::to_string(c.completed) + " claimed " + std::to_string(c.claimed)),
                  1)
            << Lines();
    }
}

// With index 25 selected the first fill makes cells 10 to 39, so the one chapter still to come is
// cells 0 to 9 at the bottom. That is why a single scroll there completes the journal.
TEST_F(MissionJournalGameTest, ScrollingToAnEndBuildsOneChapterThereAndKeepsTheView) {
    Data()->SelectedMissionIndex(25);
    Journal* journal = Open();
    ASSERT_NE(journal, nullptr);
    ASSERT_EQ(journal->missionElements[0].get(), nullptr);
    MissionElementTemplate* selected = journal->missionElements[25].get();
    ASSERT_NE(selected, nullptr);
    // The bottom: chapter 1 comes in below, the selected cell stays where it was on screen.
    Frames(2);
    // Taken after two frames, so that the layout has placed the new cells. Read earlier, the
    // position could change without the lazy fill having moved anything.
    const float before = selected->transform()->position().y;
    // A speed is set by hand before the handler runs, so that the check after the fill has a
    // distinct value to find again.
    journal->ScrollRect->velocity({0, -400});
    // The handler is called directly with the scroll position as a fraction, low values being the
    // bottom and high values the top: 0.05 asks for earlier missions, 0.95 for later ones.
    journal->ScrollViewOnValueChange({0, 0.05f});
    ASSERT_TRUE(StepUntil([journal] { return !journal->populatingJournal; }, 300));
    EXPECT_NE(journal->missionElements[0].get(), nullptr);
    EXPECT_EQ(journal->chaptersPopulatedCount, 4);
    EXPECT_NEAR(selected->transform()->position().y, before, 1.0f);
    EXPECT_EQ(journal->ScrollRect->velocity().y, -400.0f) << "the lazy fill gives the scroll its speed back";
    EXPECT_EQ(journal->ScrollRect->movementType(), engine::ScrollRect::MovementType::Elastic);
    // Every chapter is there: neither end builds anything more.
    journal->ScrollViewOnValueChange({0, 0.05f});
    journal->ScrollViewOnValueChange({0, 0.95f});
    Frames(2);
    EXPECT_EQ(journal->chaptersPopulatedCount, 4);
    EXPECT_EQ(journal->populatedCount, 40);
}

TEST_F(MissionJournalGameTest, TheTopBuildsOnlyWholeChapters) {
    // 45 missions: the trailing five never make a chapter, so a scroll to the top builds nothing.
    std::vector<Mission>& missions = Missions();
    // Five copies bring the list to 45. The copy is taken by value so that changing it leaves the
    // original alone, and its save key is cleared so that it does not share a stored value with
    // the mission it was made from.
    for (int32_t i = 0; i < 5; ++i) {
        Mission extra = missions[static_cast<size_t>(i)];
        extra.SaveValueInt = IntValues::None;
        missions.push_back(extra);
    }
    Data()->SelectedMissionIndex(25);
    Journal* journal = Open();
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->chaptersPopulatedCount, 3);
    // The scroll is repeated because a chapter object made and then left empty would add up with
    // each try. The child count of the layout shows that none stays behind.
    for (int n = 0; n < 3; ++n) {
        journal->ScrollViewOnValueChange({0, 0.95f});
        Frames(2);
    }
    EXPECT_EQ(journal->chaptersPopulatedCount, 3);
    EXPECT_EQ(journal->missionElements[44].get(), nullptr);
    EXPECT_EQ(journal->MissionsLayout->childCount(), 3) << "no hidden chapter per scroll";
    // Takes the five copies off again, so that whatever reads the asset from here on, teardown
    // included, finds forty missions.
    missions.resize(40);
}

TEST_F(MissionJournalGameTest, ALazyFillPastTheMissionCountStops) {
    Journal* journal = Open();
    ASSERT_NE(journal, nullptr);
    // The first fill really made 30 cells. Counting on from 35, the fill reaches the list's end at
    // 40, five cells into a chapter of ten, and has to report that and stop there.
    journal->populatedCount = 35;  // as if more cells were there than the list holds
    journal->ScrollViewOnValueChange({0, 0.95f});
    ASSERT_TRUE(StepUntil([journal] { return !journal->populatingJournal; }, 300));
    EXPECT_TRUE(Logged("Tried to populate too many missions! MissionPopulated: 40"));
    EXPECT_TRUE(journal->ScrollRect->enabled()) << "the scroll view is released";
}

// ---- cell looks ----

TEST_F(MissionJournalGameTest, EachStatusStylesTheCellBySizeAndReward) {
    // Set before the journal opens. Two stars on index 1 give the star count that its Claimed and
    // Reached cases expect below.
    Missions()[1].completion = 2;
    Journal* journal = Open();
    ASSERT_NE(journal, nullptr);
    auto cell = [journal](int32_t i) { return journal->missionElements[static_cast<size_t>(i)].get(); };
    auto bg = [](MissionElementTemplate* c) { return c->BGImage.get(); };
    // Counts earned stars by comparing sprite pointers: a child of the stars layout counts when it
    // shows the journal's own StarImage.
    auto earned = [journal](MissionElementTemplate* c) {
        int n = 0;
        for (int32_t k = 0; k < 3; ++k)
            if (c->StarsLayout->GetChild(k)->gameObject()->GetComponent<engine::Image>()->sprite() == journal->StarImage.get()) ++n;
        return n;
    };
    // Rewards: 1 coins (mission 2), 3 a chest (mission 4), 4 a character (mission 5), 19 the rooftops (mission 20).
    ASSERT_EQ(cell(1)->rewardType, GLOBALTYPE::Currency_Coins);
    ASSERT_EQ(cell(3)->rewardType, GLOBALTYPE::Chest_Good);
    ASSERT_EQ(cell(4)->rewardType, GLOBALTYPE::Reward_UnlockCharacter);
    ASSERT_TRUE(cell(19)->largeElement);
    ASSERT_FALSE(cell(18)->largeElement);
    ASSERT_EQ(cell(19)->rewardType, GLOBALTYPE::Reward_UnlockSite);

    // Locked cells show their reward on the reward backgrounds.
    EXPECT_EQ(bg(cell(1))->sprite(), journal->GreenRewardImage.get());
    EXPECT_TRUE(cell(1)->RewardImage->gameObject()->activeSelf());
    EXPECT_EQ(bg(cell(3))->sprite(), journal->GreenRewardImage.get());
    EXPECT_EQ(bg(cell(4))->sprite(), journal->PurpleRewardImage.get());
    EXPECT_TRUE(cell(4)->RewardGlow->gameObject()->activeSelf());
    EXPECT_FALSE(cell(4)->skipReward);
    // A character that is already unlocked shows no reward.
    Save().setIntFlag(Brisko::UserDataHandling::IntValueFlag::SubEnabled_UnlockAllCharacters, true);
    // The cell has to be styled again, because skipReward is worked out during styling and not
    // when the flag in the save changes.
    journal->SetMissionElementStatus(cell(4), Status::Default, false);
    EXPECT_TRUE(cell(4)->skipReward);

    // One styling step and the look expected after it. A null material means that the background's
    // material is not checked, which suits the small cells; each large cell names the one it must
    // have.
    struct Case {
        int32_t index;
        Status status;
        engine::Material* material;
        bool claimedMark, glow;
        int stars;
    };
    const Case cases[] = {
        {1, Status::Claimed, nullptr, true, false, 2},
        {19, Status::Claimed, journal->RoundAndGrayscaleMat.get(), true, false, 0},
        {1, Status::Reached, nullptr, false, false, 2},
        {19, Status::Reached, journal->JournalLargeItemRounder.get(), false, false, 0},
        {2, Status::Selected, nullptr, false, true, 0},
        {19, Status::ReachedAndSelected, journal->JournalLargeItemRounderNoOutline.get(), false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + engine::EnumToString(c.status));
        MissionElementTemplate* e = cell(c.index);
        // Cells 1 and 19 pass through several cases, and the mark from their Claimed case would
        // still be showing in the next. Hiding it first makes claimedMark say whether this status
        // raises the mark.
        e->MissionClaimedImage->gameObject()->SetActive(false);
        journal->SetMissionElementStatus(e, c.status, false);
        EXPECT_EQ(bg(e)->material() == c.material || (c.material == nullptr && !e->largeElement), true);
        EXPECT_EQ(e->MissionClaimedImage->gameObject()->activeSelf(), c.claimedMark);
        EXPECT_EQ(e->SelectedGlow->gameObject()->activeSelf(), c.glow);
        EXPECT_EQ(earned(e), c.stars);
        if (c.status == Status::Claimed) {
            EXPECT_EQ(e->MissionNumberText->text(), "");
            EXPECT_EQ(e->MissionNumberBGImage->material(), journal->GrayscaleMat.get());
            if (!e->largeElement) {
                EXPECT_EQ(bg(e)->color(), journal->ClaimedElementColor);
            }
        } else {
            EXPECT_EQ(e->MissionNumberBGImage->color(), (engine::Color{0, 1, 0, 1}));
            if (!e->largeElement) {
                EXPECT_EQ(bg(e)->color(), c.status == Status::Selected ? journal->CurrentElementColor : journal->ReachedColor);
            }
        }
        // Styling a cell as selected is more than a look: it moves the journal's selection and
        // writes it to the save, so both are checked.
        if (c.status == Status::Selected || c.status == Status::ReachedAndSelected) {
            EXPECT_EQ(journal->selectedMissionIndex, c.index);
            EXPECT_EQ(Data()->SelectedMissionIndex(), c.index);
        }
    }
    // One-star missions fill all three stars once a star is earned.
    tuning()->BooleanFlags |= static_cast<int32_t>(FLAGS::UseOneStarMissions);
    // Lowered from two stars to one: without the flag set above, one star would be filled, so
    // three can come only from the one-star rule.
    Missions()[1].completion = 1;
    journal->SetMissionElementStatus(cell(1), Status::Claimed, false);
    EXPECT_EQ(earned(cell(1)), 3);
    // A large cell without a site and an unknown status are reported.
    cell(19)->rewardType = GLOBALTYPE::Currency_Coins;
    journal->SetMissionElementStatus(cell(19), Status::Default, false);
    EXPECT_TRUE(Logged("Larger element in use without need."));
    journal->SetMissionElementStatus(cell(1), static_cast<Status>(7), false);
    EXPECT_TRUE(Logged("Unknown mission element status"));
}

// ---- claims ----

TEST_F(MissionJournalGameTest, ThreePendingClaimsShowThreePopupsAndEachAnswerPaysItsCoins) {
    // Claiming a won mission announces the reward of the one after it. Indices 0, 1 and 2
    // therefore bring up the rewards of missions 2, 3 and 4: 50 coins, 75 coins and a chest.
    Progress(3, 0);
    Journal* journal = Open();
    ASSERT_NE(journal, nullptr);
    ASSERT_TRUE(journal->claimingRewards);
    // Mission 2's coins: OK pays twice; a second answer pays nothing more. (The claims' own rewards are
    // paid as each claim is made.)
    ASSERT_TRUE(WaitForPopup()) << Lines();
    EXPECT_EQ(Panels()->lastPopup->lowestText, "x50");
    EXPECT_EQ(PlayerTools::SuccessRewardCoin, 50);
    // Read just before the answer, since making the claim changes the balance too. Only the
    // difference across the answer belongs to the popup: 50 pending coins, doubled by OK, are 100.
    int32_t coins = Coins();
    Popup()->PopupOkClicked(true);
    EXPECT_EQ(Coins(), coins + 100);
    journal->ClaimRewardPopupClosed();
    EXPECT_EQ(Coins(), coins + 100);
    // Mission 3's coins: Normal pays once.
    ASSERT_TRUE(StepUntil([] { return Popup() == nullptr; }, 120));
    // Two waits are needed between answers, first for the old popup to go and then for the next to
    // open. With the second alone, lastPopup could still describe the popup just answered.
    ASSERT_TRUE(WaitForPopup()) << Lines();
    EXPECT_EQ(Panels()->lastPopup->lowestText, "x75");
    coins = Coins();
    Popup()->PopupNormalClicked(true);
    EXPECT_EQ(Coins(), coins + 75);
    // Mission 4's chest: the reveal does not open here, so the claims do not wait for it.
    ASSERT_TRUE(StepUntil([] { return Popup() == nullptr; }, 120));
    ASSERT_TRUE(WaitForPopup()) << Lines();
    EXPECT_EQ(Panels()->lastPopup->type, Enums::PopupType::ClaimReward);
    EXPECT_EQ(Panels()->lastPopup->lowestText, "x1");
    EXPECT_FALSE(Journal::previousClaimRewards.empty()) << "the facade handed the chest's contents over";
    coins = Coins();
    Popup()->PopupNormalClicked(true);
    EXPECT_EQ(Coins(), coins);
    // While this is true the claims wait for the reveal to close. It has to be false again when no
    // reveal opened, or the claims would stand still.
    EXPECT_FALSE(journal->rewardsWindowOpen);
    EXPECT_TRUE(Logged("Journal chest reveal did not open"));
    ASSERT_TRUE(StepUntil([journal] { return !journal->claimingRewards; }, 300));
    EXPECT_EQ(Data()->GetClaimedMissionsCount(), 3);
    EXPECT_EQ(Said("journal claimed "), 3) << Lines();
    EXPECT_EQ(Said("journal claimed 2 reward coins 50"), 1);
    EXPECT_EQ(Said("journal claimed 3 reward coins 75"), 1);
    EXPECT_EQ(Said("journal claimed 4 reward chest 1"), 1);
    EXPECT_EQ(Said("journal reward paid +100"), 1);
    // One of the two is the repeated answer to the first popup, the other the chest, which has no
    // coins pending.
    EXPECT_EQ(Said("journal reward paid +0"), 2);
    // After three claims the selection has moved on to index 3, the first mission not yet won.
    EXPECT_EQ(journal->missionElements[3].get(), journal->missionElements[static_cast<size_t>(journal->selectedMissionIndex)].get());
}

TEST_F(MissionJournalGameTest, AChestWithoutContentsDoesNotHoldTheClaims) {
    Progress(4, 2);  // mission 4's chest is claimed next, then mission 5's character
    Journal* journal = Open();
    ASSERT_NE(journal, nullptr);
    ASSERT_TRUE(WaitForPopup()) << Lines();
    ASSERT_EQ(Panels()->lastPopup->lowestText, "x1");
    // Emptied while the popup is still up, so that the answer finds a chest with nothing to
    // reveal.
    Journal::previousClaimRewards.clear();
    Popup()->PopupOkClicked(true);
    EXPECT_FALSE(journal->rewardsWindowOpen);
    ASSERT_TRUE(StepUntil([] { return Popup() == nullptr; }, 120));
    ASSERT_TRUE(WaitForPopup()) << "the next claim came";
    EXPECT_EQ(Panels()->lastPopup->type, Enums::PopupType::ClaimReward);
    EXPECT_EQ(Panels()->lastPopup->headerText, Loc::getString(Loc::ID::txt_character_unlocked));
}

TEST_F(MissionJournalGameTest, ATapDuringTheClaimsFinishesThemAndShowsTheLastRewardOnly) {
    Progress(3, 0);
    Journal* journal = Open();
    ASSERT_NE(journal, nullptr);
    ASSERT_TRUE(journal->claimingRewards);
    // The tapped cell plays no part: while claims are running, a tap is used up by finishing them,
    // whichever cell it lands on.
    journal->MissionClicked("10");
    EXPECT_FALSE(journal->claimingRewards);
    EXPECT_EQ(Data()->GetClaimedMissionsCount(), 3);
    EXPECT_EQ(journal->missionsClaimedCount, 3);
    EXPECT_EQ(Said("journal claimed "), 1) << Lines();
    EXPECT_EQ(Said("journal claimed 4 reward chest 1"), 1);
    // 50 from mission 2 and 75 from mission 3. Their popups are skipped, so the sum is paid with
    // the chest's popup, once for a Normal answer.
    EXPECT_EQ(PlayerTools::SuccessRewardCoin, 125) << "the skipped coins wait for the last popup";
    ASSERT_TRUE(WaitForPopup());
    const int32_t coins = Coins();
    Popup()->PopupNormalClicked(true);
    EXPECT_EQ(Coins(), coins + 125);
    EXPECT_EQ(MainBase::instance()->gameState(), GAMESTATE::MainMenu) << "the tap started nothing";
}

TEST_F(MissionJournalGameTest, ClosingDuringTheClaimsPaysThePendingCoinsOnce) {
    Progress(3, 0);
    Journal* journal = Open();
    ASSERT_NE(journal, nullptr);
    // Few enough frames that no claim has been announced yet, as the zero count below shows. The
    // close thus has all three claims to finish, and with no popup left to carry the 50 + 75 coins
    // it pays them itself.
    Frames(5);
    journal->PanelCloseButtonClicked();
    EXPECT_EQ(Data()->GetClaimedMissionsCount(), 3);
    EXPECT_EQ(PlayerTools::SuccessRewardCoin, 0) << "nothing is left for a later popup to drop";
    EXPECT_EQ(Said("journal reward paid "), 1) << Lines();
    EXPECT_EQ(Said("journal reward paid +125"), 1) << Lines();
    EXPECT_EQ(Said("journal claimed "), 0) << "no popup after a close";
    ASSERT_TRUE(StepUntil([] { return OpenJournalScreen() == nullptr && Panels()->isPanelActive(GUIPANEL::UiCanvas_Home); }, 300));
    EXPECT_EQ(Popup(), nullptr);
}

// ---- taps ----

TEST_F(MissionJournalGameTest, ALockedCellShowsItsRewardAndAPlayableOneStartsInTheMainMenuOnly) {
    Journal* journal = Open();
    ASSERT_NE(journal, nullptr);
    struct Case {
        const char* arg;
        Enums::PopupType type;
        std::string header, lowest;
    };
    const std::string mission = Loc::getString(Loc::ID::txt_mission_arg);
    const Case cases[] = {
        {"2", Enums::PopupType::RewardInfo, "", "x75"},
        {"3", Enums::PopupType::RewardInfo, "", "x1"},
        {"4", Enums::PopupType::CharacterUnlockInfo, "", ""},
        {"19", Enums::PopupType::SiteUnlockInfo, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        // Cleared before each tap, so that a value afterwards proves that this tap asked for a
        // popup. The argument is the cell index: "2" is mission 3 with its 75 coins.
        Panels()->lastPopup.reset();
        journal->MissionClicked(c.arg);
        ASSERT_TRUE(Panels()->lastPopup.has_value());
        EXPECT_EQ(Panels()->lastPopup->type, c.type);
        if (!c.lowest.empty()) {
            EXPECT_EQ(Panels()->lastPopup->lowestText, c.lowest);
        }
        ASSERT_TRUE(WaitForPopup());
        Popup()->PopupNormalClicked(true);
        ASSERT_TRUE(StepUntil([] { return Popup() == nullptr; }, 120));
    }
    EXPECT_EQ(MainBase::instance()->gameState(), GAMESTATE::MainMenu);
    // Not a number, outside the list: nothing.
    Panels()->lastPopup.reset();
    journal->MissionClicked("x");
    // Indices run from 0 to 39, so 40 is the first one past the end.
    journal->MissionClicked("40");
    EXPECT_FALSE(Panels()->lastPopup.has_value());
    EXPECT_NE(OpenJournalScreen(), nullptr);

    // Outside the main menu a playable cell is selected and the journal closes, but nothing starts.
    MainBase::instance()->SetGameState(GAMESTATE::MenuWithoutHome);
    journal->MissionClicked("0");
    // There is no event to wait for when nothing should happen, so a mission start is given thirty
    // frames to show itself.
    Frames(30);
    EXPECT_EQ(MainBase::instance()->gameState(), GAMESTATE::MenuWithoutHome);
    EXPECT_EQ(OpenJournalScreen(), nullptr);
    MainBase::instance()->SetGameState(GAMESTATE::MainMenu);

    // In the main menu the tap starts the mission.
    journal = Open();
    ASSERT_NE(journal, nullptr);
    journal->MissionClicked("0");
    ASSERT_TRUE(StepUntil([] { return MainBase::instance()->gameState() == GAMESTATE::Game; }, 900));
    EXPECT_EQ(Analytics::Instance().gameStartedFrom, "mission_journal");
}

TEST_F(MissionJournalGameTest, TheCloseAndCellInputsReachTheOpenJournal) {
    Journal* journal = Open();
    ASSERT_NE(journal, nullptr);
    Panels()->lastPopup.reset();
    // Goes through the input handler and not straight to the journal, so this also covers the way
    // from the input to the open screen. The argument reaches MissionClicked() as the cell index.
    EventHandlerBase::instance()->DefaultBehaviour(Brisko::Input::ID::Button_Joural_MissionClicked, "2", nullptr);
    ASSERT_TRUE(Panels()->lastPopup.has_value());
    EXPECT_EQ(Panels()->lastPopup->lowestText, "x75");
    ASSERT_TRUE(WaitForPopup());
    Popup()->PopupNormalClicked(true);
    ASSERT_TRUE(StepUntil([] { return Popup() == nullptr; }, 120));
    EventHandlerBase::instance()->DefaultBehaviour(Brisko::Input::ID::Button_CloseJournal, "", nullptr);
    ASSERT_TRUE(StepUntil([] { return OpenJournalScreen() == nullptr && Panels()->isPanelActive(GUIPANEL::UiCanvas_Home); }, 300));
}

// ---- a mission won in a run, claimed by the journal alone ----

TEST_F(MissionJournalGameTest, AMissionWonInARunIsClaimedByTheJournalAloneAndKeptOverABoot) {
    // The argument "2" starts a mission run, on a fresh save mission index 0. The run is not
    // played to its end: the win is entered through the data layer below, and the return to the
    // menu is asked for by hand.
    EventHandlerBase::instance()->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, "2", nullptr);
    ASSERT_TRUE(StepUntil([] { return MainBase::instance()->gameState() == GAMESTATE::Game; }, 900));
    Data()->TryCompleteMission(0);
    // Cleared by hand, since the journal opens by itself here and Open() is not used.
    lines_.clear();
    Main::instance()->loadMenuMissionCompleted();
    ASSERT_TRUE(StepUntil([] { return OpenJournalScreen() != nullptr && !OpenJournalScreen()->populatingJournal; }, 1200)) << Lines();
    EXPECT_FALSE(Panels()->isPanelActive(GUIPANEL::UiCanvas_Home)) << "the journal opens alone";
    EXPECT_EQ(Said("journal missions 40 chapters 3/4 selected 1 completed 1 claimed 0"), 1) << Lines();
    ASSERT_TRUE(WaitForPopup()) << Lines();
    EXPECT_EQ(Panels()->lastPopup->lowestText, "x50");
    const int32_t coins = Coins();
    Popup()->PopupOkClicked(true);
    EXPECT_EQ(Coins(), coins + 100);
    Journal* journal = OpenJournalScreen();
    ASSERT_NE(journal, nullptr);
    ASSERT_TRUE(StepUntil([journal] { return !journal->claimingRewards; }, 300));
    EXPECT_EQ(Data()->GetClaimedMissionsCount(), 1);
    EXPECT_EQ(journal->selectedMissionIndex, 1);

    const int32_t kept = Coins();
    // The data layer is told of the quit while the game still runs. The second boot uses the same
    // folder, so whatever it is to find must have been stored by then.
    Data()->OnApplicationQuit();
    StopGame();
    StartGame();
    ASSERT_TRUE(StepUntil([] { return MainBase::MainMenuReady(); })) << "the menu never came up again";
    EXPECT_EQ(Data()->GetClaimedMissionsCount(), 1);
    EXPECT_EQ(Data()->GetCompletedMissionsCount(), 1);
    EXPECT_EQ(Coins(), kept);
    // The earlier journal pointer belonged to the game that was stopped, so the journal is opened
    // and fetched again.
    journal = Open();
    ASSERT_NE(journal, nullptr);
    EXPECT_FALSE(journal->claimingRewards) << "nothing is claimed twice";
}

// ---- the run's banner and star popup ----

TEST_F(MissionJournalGameTest, TheBannerShowsTheFreeRunTargetForASecondAndClosesAtOnceWithoutATemplate) {
    struct Case {
        bool energyDisabled;
        bool collectEnergyHeader;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.energyDisabled ? "energy off" : "energy on");
        if (c.energyDisabled)
            tuning()->BooleanFlags |= static_cast<int32_t>(FLAGS::MissionEnergyDisabled);
        else
            tuning()->BooleanFlags &= ~static_cast<int32_t>(FLAGS::MissionEnergyDisabled);
        // The banner takes its target from the run statistics, so play mode and mission type are
        // set before it opens. The flag above is set or cleared in each round, because the asset
        // keeps its value from one round to the next.
        Main::instance()->RuntimeStatisticsValues->PlayMode = Enums::PLAYMODE::free_run;
        Main::instance()->RuntimeStatisticsValues->MissionType(Enums::MissionType::None);
        Panels()->ShowGuiPanelAsync(GUIPANEL::UiCanvas_MissionTargetInfo);
        MissionTargetInfo* target = nullptr;
        // The target's template can arrive after the banner itself has opened, so the wait is for
        // the component inside the holder. The argument true also finds it on an inactive object.
        ASSERT_TRUE(StepUntil([&target] {
            auto* banner = input_handlers::OpenScreen<UiCanvas_MissionTargetInfo>(GUIPANEL::UiCanvas_MissionTargetInfo);
            target = banner != nullptr ? banner->MissionInfoHolder->gameObject()->GetComponentInChildren<MissionTargetInfo>(true) : nullptr;
            return target != nullptr;
        }, 120));
        auto* banner = input_handlers::OpenScreen<UiCanvas_MissionTargetInfo>(GUIPANEL::UiCanvas_MissionTargetInfo);
        EXPECT_EQ(banner->MissionNumberText->text(), Loc::getString(Loc::ID::txt_free_run));
        EXPECT_EQ(target->headerText->text() == Loc::getString(Loc::ID::txt_collect_energy_in_free_run), c.collectEnergyHeader);
        Frames(50);
        EXPECT_TRUE(Panels()->isPanelActive(GUIPANEL::UiCanvas_MissionTargetInfo));
        ASSERT_TRUE(StepUntil([] { return !Panels()->isPanelActiveOrLoading(GUIPANEL::UiCanvas_MissionTargetInfo); }, 120));
    }
    // A type without a template closes the banner at once.
    Main::instance()->RuntimeStatisticsValues->MissionType(static_cast<Enums::MissionType>(42));
    Panels()->ShowGuiPanelAsync(GUIPANEL::UiCanvas_MissionTargetInfo);
    ASSERT_TRUE(StepUntil([] { return Panels()->isPanelActive(GUIPANEL::UiCanvas_MissionTargetInfo); }, 60));
    // The short limit is the point of this check: a banner that stayed for its usual second would
    // still be open when it runs out.
    ASSERT_TRUE(StepUntil([] { return !Panels()->isPanelActiveOrLoading(GUIPANEL::UiCanvas_MissionTargetInfo); }, 10));
}

TEST_F(MissionJournalGameTest, TheStarPopupShowsTheEarnedStarsAndStaysItsTime) {
    struct Case {
        int32_t completion;
        int fullStars;
        bool youWin;
        AudioEffectClips sound;
    };
    RuntimeStatistics* stats = Main::instance()->RuntimeStatisticsValues;
    stats->CurrentMissionIndex(0);
    stats->MissionType(Enums::MissionType::Run);
    for (const Case& c : {Case{1, 0, false, AudioEffectClips::SFX_Star_One}, Case{2, 2, false, AudioEffectClips::SFX_Star_Two},
                          Case{3, 3, true, AudioEffectClips::SFX_Star_Three}}) {
        SCOPED_TRACE(c.completion);
        Missions()[0].completion = c.completion;
        // Reset before each opening, so that the clip found afterwards was played by this popup
        // and not by the round before.
        AudioSystem::instance()->previousEffectClip = AudioEffectClips::None;
        // The template's load is started here and handed over with the panel request. The check on
        // MissionInfoHolder below shows that it ended up inside the popup.
        auto target = ResLoadBase::LoadBundleAssetAsync(UiCanvas_MissionTargetInfo::TemplatePath(Enums::MissionType::Run), ".prefab", 0, 1);
        Panels()->ShowGuiPanelAsync(GUIPANEL::UiCanvas_MissionTargetReched, {}, nullptr, {nullptr, target});
        ASSERT_TRUE(StepUntil([] { return Panels()->isPanelActive(GUIPANEL::UiCanvas_MissionTargetReched); }, 120));
        auto* popup = Panels()->GetInstance<UiCanvas_MissionTargetReched>();
        ASSERT_NE(popup, nullptr);
        int full = 0;
        for (const auto& star : popup->FullStars) full += star->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(full, c.fullStars);
        // Animations are indexed from 0, so two stars play entry 1.
        EXPECT_TRUE(popup->StarAnimations[static_cast<size_t>(c.completion - 1)]->isPlaying());
        EXPECT_EQ(popup->YouWinText->gameObject()->activeSelf(), c.youWin);
        EXPECT_EQ(AudioSystem::instance()->previousEffectClip, c.sound);
        EXPECT_NE(popup->MissionInfoHolder->gameObject()->GetComponentInChildren<MissionTargetInfo>(true), nullptr);
        // VisibleDuration (2 s) from the opening.
        Frames(100);
        EXPECT_TRUE(Panels()->isPanelActive(GUIPANEL::UiCanvas_MissionTargetReched));
        // The popup must still be open after the hundred frames above and be gone within this
        // wait, which brackets its two seconds from both sides.
        ASSERT_TRUE(StepUntil([] { return !Panels()->isPanelActiveOrLoading(GUIPANEL::UiCanvas_MissionTargetReched); }, 60));
    }
    // Completion while the first star shows: three full stars and the you-win text, its time from then on.
    Missions()[0].completion = 1;
    Panels()->ShowGuiPanelAsync(GUIPANEL::UiCanvas_MissionTargetReched);
    ASSERT_TRUE(StepUntil([] { return Panels()->isPanelActive(GUIPANEL::UiCanvas_MissionTargetReched); }, 120));
    auto* popup = Panels()->GetInstance<UiCanvas_MissionTargetReched>();
    Frames(90);
    engine::Animation* third = popup->StarAnimations[2].get();
    ASSERT_FALSE(third->isPlaying());
    popup->MissionCompleted();
    EXPECT_TRUE(third->isPlaying());
    int full = 0;
    for (const auto& star : popup->FullStars) full += star->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(full, 3);
    EXPECT_TRUE(popup->YouWinText->gameObject()->activeSelf());
    // With the 90 frames before the completion this makes 180, longer than the popup stayed in the
    // rounds above. Still being open shows that the time started anew.
    Frames(90);
    EXPECT_TRUE(Panels()->isPanelActive(GUIPANEL::UiCanvas_MissionTargetReched)) << "its time counts from the completion";
    // A template with two star animations plays none on completion.
    third->Stop();
    // With two entries there is no index 2 for the completion to play. The third animation was
    // stopped first, so if it were playing now, this call would have started it.
    popup->StarAnimations.resize(2);
    popup->MissionCompleted();
    EXPECT_FALSE(third->isPlaying());
    ASSERT_TRUE(StepUntil([] { return !Panels()->isPanelActiveOrLoading(GUIPANEL::UiCanvas_MissionTargetReched); }, 180));
    // Opened to be closed by hand it stays.
    Panels()->ShowGuiPanelAsync(GUIPANEL::UiCanvas_MissionTargetReched, UiCanvas_MissionTargetReched::GetArgs(true, true));
    // Waits for the new popup to have taken its arguments, not merely to be active, and allows for
    // a null instance while it loads.
    ASSERT_TRUE(StepUntil([] {
        auto* p = Panels()->GetInstance<UiCanvas_MissionTargetReched>();
        return p != nullptr && p->closedManually;
    }, 240));
    Frames(300);
    EXPECT_TRUE(Panels()->isPanelActive(GUIPANEL::UiCanvas_MissionTargetReched));
}

TEST(MissionJournalProcessTest, ALostMissionGoesBackToTheJournal) {
    if (!std::filesystem::exists(testing_support::BuildFolder() / "tibbo")) GTEST_SKIP() << "the game is not built";
    testing_support::TempBundles folders;
    const testing_support::GameShot run = testing_support::RunGameHeadless(
        "--fixed-dt 0.0166667 --seed 5 --level-seed 5 --start-run 2 --frames 6000 --input '" + std::string(TIBBO_FIXTURES_DIR) +
            "/input/journal.txt'",
        folders.path("save"));
    ASSERT_EQ(run.status, 0) << run.output;
    // Line starts that must turn up in this order. The trailing spaces close off the word or
    // number before them: "mission run 1 " does not match a line for run 10.
    const std::vector<std::string> expected = {"mission run 1 ", "panel open UiCanvas_MissionTargetInfo id ",
                                               "panel closed UiCanvas_MissionTargetInfo id ", "game over try_again coins +",
                                               "panel open UiCanvas_MissionJournal id ",
                                               "journal missions 40 chapters 3/4 selected 1 completed 0 claimed 0"};
    std::istringstream text(run.output);
    size_t next = 0;
    // Moves on by one whenever a line starts with the entry now due and passes over other lines.
    // An entry that comes too early is not counted, so reaching the end proves the order as well
    // as the presence.
    for (std::string line; std::getline(text, line) && next < expected.size();)
        if (line.rfind(expected[next], 0) == 0) ++next;
    EXPECT_EQ(next, expected.size()) << "missing: " << (next < expected.size() ? expected[next] : "") << "\n" << run.output;
}

TEST_F(MissionJournalGameTest, TheShippedMissionCompletedScreenFadesInListsACoinRewardAndContinuesToTheJournal) {
    RuntimeStatistics* stats = Main::instance()->RuntimeStatisticsValues;
    stats->CurrentMissionIndex(0);
    Missions()[0].completion = 1;
    stats->MissionRewards = {{Brisko::Base::GLOBALTYPE::Currency_Coins, 250}};
    Panels()->ShowGuiPanelAsync(GUIPANEL::UiCanvas_MissionCompleted);
    ASSERT_TRUE(StepUntil([] { return Panels()->isPanelActive(GUIPANEL::UiCanvas_MissionCompleted); }, 120));
    auto* screen = Panels()->GetInstance<UiCanvas_MissionCompleted>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->GraphicRaycaster && screen->BGImage && screen->GoodJobHolder && screen->RewardTemplateCell &&
                screen->RewardsLayout && screen->UnlocksRect && screen->StuntScoreAmountText);
    // Input stays off while the screen fades in, so a tap cannot continue before the rewards are
    // shown.
    EXPECT_FALSE(screen->GraphicRaycaster->enabled());
    EXPECT_FALSE(screen->GoodJobHolder->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([screen] { return screen->animationDone; }, 240));
    // One more step after animationDone, so that the frame which turns on the input and the "good
    // job" part has run before they are checked.
    Frames(1);
    EXPECT_TRUE(screen->GraphicRaycaster->enabled());
    EXPECT_TRUE(screen->GoodJobHolder->gameObject()->activeSelf());
    EXPECT_FALSE(screen->UnlocksRect->gameObject()->activeSelf());
    std::vector<std::string> cells;
    for (int32_t i = 0; i < screen->RewardsLayout->childCount(); ++i) {
        const auto* cell = screen->RewardsLayout->GetChild(i)->GetComponent<RewardTemplate>();
        // Children without a RewardTemplate and inactive ones are passed over, so just the rewards
        // the player sees are compared.
        if (cell != nullptr && cell->gameObject()->activeSelf()) cells.push_back(cell->RewardAmountText->text());
    }
    EXPECT_EQ(cells, std::vector<std::string>{"x250"});
    screen->ButtonMissionCompleted();
    // The menu load replaces the panel manager: ask whichever one is there.
    ASSERT_TRUE(StepUntil([] {
        const GUIPanels* panels = GUIPanels::instance();
        return panels != nullptr && panels->isPanelActive(GUIPANEL::UiCanvas_MissionJournal);
    }, 900));
    EXPECT_FALSE(GUIPanels::instance()->isPanelActiveOrLoading(GUIPANEL::UiCanvas_MissionCompleted));
}

}  // namespace
