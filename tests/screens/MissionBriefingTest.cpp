// The mission briefing panel on a hierarchy built here (no panel type opens it): its texts and the
// per-type target widget, the game states it sets itself up in, and the start button's energy spend.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/ResLoad.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Missions.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/run/UiCanvas_Missions.h"
#include "ui/HandlerFixture.h"

namespace {

using Brisko::Base::GAMESTATE;
using Brisko::UserDataHandling::IntValues;
using Brisko::UserDataHandling::LongValues;
using Goal = Enums::MissionGoal;
using Type = Enums::MissionType;

// Fixture that installs a loader with five missions, one for each kind of target widget the panel
// can show. A mission's position in the list matters, since the tests pass it to SetupPanel as an
// index and compare against tables in the same order.
class MissionBriefingTest : public handler_test::HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        // The loader is switched off and serves here as a holder for the assets assigned by hand
        // below.
        loader->enabled(false);
        tuning = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
        tuning->MissionEnergyMax = 5;
        // A raw pointer is handed over, so the shared_ptr members of the fixture have to hold the
        // assets for as long as a panel may read them.
        loader->GeneralConfigs = tuning.get();
        missions = engine::ScriptableObject::CreateInstance<MissionsAsset>();
        // This order is shared with the types array below and with the case table of the first
        // test, so a change here has to be made in all three.
        const Goal goals[] = {Goal::Run_Distance, Goal::Refill_PowerBar, Goal::Collect_Sledgehammer, Goal::Collect_Letters,
                              Goal::Grind_Banknotes};
        for (Goal goal : goals) {
            Mission m;
            m.MissionGoal = goal;
            // With no progress the next target is the first entry, 4, which is where the expected
            // texts 4m, 4s and x4 come from.
            m.targetMax = {4, 8, 12};
            m.TargetString1 = "RUN";
            missions->Missions.push_back(m);
        }
        // The other four missions keep an empty description and so exercise the panel's fallback
        // text.
        missions->Missions[0].MissionDesc = "Run far";
        missions->Missions[4].progress = 2;
        loader->missionsAsset = missions.get();
        info = engine::ScriptableObject::CreateInstance<MissionsInfoAsset>();
        // Rows are addressed by the numeric value of the goal, so the table must be longer than
        // the largest value used here. Rows of goals not listed stay at their defaults.
        info->infos.resize(130);
        const Type types[] = {Type::Run, Type::Refill_Timed, Type::Collect, Type::Collect_Letters, Type::Grind};
        for (size_t i = 0; i < 5; ++i) {
            // The index is the goal's enum value, while i merely pairs a goal with its type.
            auto& row = info->infos[static_cast<size_t>(goals[i])];
            row.MissionGoal = goals[i];
            row.MissionType = types[i];
        }
        loader->missionsInfoAsset = info.get();
    }

    engine::RectTransform* Node(const char* name, engine::Transform* parent) {
        // The object is made with a RectTransform from the start, which is what makes the
        // static_cast below valid.
        engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>(name);
        go->transform()->SetParent(parent, false);
        return static_cast<engine::RectTransform*>(go->transform());
    }
    engine::Text* TextIn(const char* name, engine::Transform* parent) { return Node(name, parent)->gameObject()->AddComponent<engine::Text>(); }

    // The panel with every text and widget group, each group hidden.
    UiCanvas_Missions* Briefing() {
        // Every call builds a separate panel with no parent, so a test can compare a fresh one
        // with one already set up.
        engine::GameObject* root = engine::GameObject::CreateWithTransform<engine::RectTransform>("Briefing");
        auto* b = root->AddComponent<UiCanvas_Missions>();
        engine::Transform* t = root->transform();
        b->missionText = TextIn("Mission", t);
        b->missionDescriptionText = TextIn("Desc", t);
        b->missionObjectiveText = TextIn("Objective", t);
        b->missionObjectiveDescText = TextIn("ObjectiveDesc", t);
        auto group = [this, t](const char* name) {
            engine::RectTransform* g = Node(name, t);
            // Starting hidden means that a group found active later was switched on by the panel.
            // The node's name is what the first test matches against its case.
            g->gameObject()->SetActive(false);
            return engine::Ptr<engine::RectTransform>(g);
        };
        b->missionTypeDistance = group("Distance");
        b->distanceTargetText = TextIn("DistanceTarget", b->missionTypeDistance.get());
        b->missionTypeTimed = group("Timed");
        b->targetTimeText = TextIn("Time", b->missionTypeTimed.get());
        b->missionTypeCollectItem = group("Collect");
        b->collectTargetText = TextIn("Count", b->missionTypeCollectItem.get());
        b->missionTypeCollectLetter = group("Letters");
        b->LettersLayout = Node("LettersLayout", b->missionTypeCollectLetter.get());
        // The letter box template stays outside LettersLayout, so the child count of the layout
        // covers just the boxes made from it.
        engine::RectTransform* box = Node("Box", t);
        TextIn("Letter", box);
        box->gameObject()->SetActive(false);
        b->LetterBoxTemplate = box->gameObject();
        b->missionTypeGrind = group("Grind");
        b->grindTargetText = TextIn("GrindTarget", b->missionTypeGrind.get());
        b->grindProgressText = TextIn("GrindProgress", b->missionTypeGrind.get());
        return b;
    }

    ResLoad* loader = nullptr;
    std::shared_ptr<GeneralConfigsAsset> tuning;
    std::shared_ptr<MissionsAsset> missions;
    std::shared_ptr<MissionsInfoAsset> info;
};

TEST_F(MissionBriefingTest, EachMissionTypeShowsItsOwnTargetWidget) {
    struct Case {
        int32_t index;
        const char* group;
        std::string shown;
    };
    // The shown text combines the next target 4 with the unit of the type. Letters have no single
    // target text, so their entry stays empty and is checked by box count further down.
    const Case cases[] = {{0, "Distance", "4m"}, {1, "Timed", "4s"}, {2, "Collect", "x4"}, {3, "Letters", ""}, {4, "Grind", "x4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // A new panel for each case keeps a group opened by the previous case from satisfying or
        // spoiling the check.
        UiCanvas_Missions* b = Briefing();
        b->SetupPanel(c.index);
        EXPECT_EQ(b->missionText->text(), "Mission " + std::to_string(c.index + 1));
        EXPECT_EQ(b->missionDescriptionText->text(), c.index == 0 ? "Run far" : "Missing description");
        EXPECT_EQ(b->missionObjectiveText->text(), info->GetMissionTypeDescription(missions->Missions[static_cast<size_t>(c.index)].MissionGoal));
        const engine::RectTransform* groups[] = {b->missionTypeDistance.get(), b->missionTypeTimed.get(), b->missionTypeCollectItem.get(),
                                                 b->missionTypeCollectLetter.get(), b->missionTypeGrind.get()};
        // Comparing the active flag with the name match checks both directions at once: the
        // expected group is on and the other four are off.
        for (const engine::RectTransform* g : groups) EXPECT_EQ(g->gameObject()->activeSelf(), g->gameObject()->name() == c.group) << g->gameObject()->name();
        // Same order as the missions, so c.index selects the text; the null stands for the letters
        // and is skipped below.
        const engine::Text* target[] = {b->distanceTargetText.get(), b->targetTimeText.get(), b->collectTargetText.get(), nullptr,
                                        b->grindTargetText.get()};
        if (target[c.index] != nullptr) {
            EXPECT_EQ(target[c.index]->text(), c.shown);
        }
    }
    // The letters: one box per letter of the next target, rebuilt on each setup; the grind's progress.
    UiCanvas_Missions* b = Briefing();
    // Two setups in a row on the same panel: RUN gives three boxes, and keeping those of the first
    // setup would leave six. The count is read a frame later.
    b->SetupPanel(3);
    b->SetupPanel(3);
    Frames(1);
    EXPECT_EQ(b->LettersLayout->childCount(), 3);
    b->SetupPanel(4);
    // Progress 2, set in SetUp for this mission, over its first target 4.
    EXPECT_EQ(b->grindProgressText->text(), "2/4");
}

TEST_F(MissionBriefingTest, ItSetsItselfUpInTheMenusOnly) {
    // The selected index counts from zero, so 2 appears as Mission 3.
    data->SelectedMissionIndex(2);
    UiCanvas_Missions* b = Briefing();
    b->init({}, {});
    EXPECT_EQ(b->missionText->text(), "Mission 3");
    main->SetGameState(GAMESTATE::Game);
    // A fresh panel is needed here, because the empty text proves that init wrote nothing during a
    // run.
    UiCanvas_Missions* inRun = Briefing();
    inRun->init({}, {});
    EXPECT_EQ(inRun->missionText->text(), "");
    EXPECT_TRUE(Logged("Panel action not implemented"));
    main->SetGameState(GAMESTATE::MainMenu);
    // Back in a menu state first, since the run state takes the other branch and logs a different
    // line.
    data->SelectedMissionIndex(-1);
    Briefing()->init({}, {});
    EXPECT_TRUE(Logged("Invalid mission index"));
}

TEST_F(MissionBriefingTest, TheStartButtonSpendsEnergyFirstAndStartsTheMissionFromTheMainMenu) {
    UserData& store = *data->userData();
    // Two units are below the maximum of 5 set in the fixture, and the zero timer lets the later
    // check see that the press started it.
    store.setInt(IntValues::Mission_Energy, 2);
    store.setLong(LongValues::Mission_Timer, 0);
    // Outside the two menus the energy goes all the same and nothing starts.
    main->SetGameState(GAMESTATE::LoadingScreen);
    // The state is not a menu, yet the energy drops from 2 to 1: the spend comes before the state
    // is looked at.
    Briefing()->ButtonStartMissionClicked();
    EXPECT_EQ(store.getInt(IntValues::Mission_Energy), 1);
    EXPECT_NE(store.getLong(LongValues::Mission_Timer), 0) << "the refill timer starts";
    EXPECT_EQ(main->gameState(), GAMESTATE::LoadingScreen);
    // Without energy nothing happens.
    store.setInt(IntValues::Mission_Energy, 0);
    // The state is a menu this time, so it is the empty energy store that holds the press back.
    main->SetGameState(GAMESTATE::MainMenu);
    Briefing()->ButtonStartMissionClicked();
    EXPECT_EQ(main->gameState(), GAMESTATE::MainMenu);
}

}  // namespace
