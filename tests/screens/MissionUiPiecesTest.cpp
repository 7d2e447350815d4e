// The mission UI pieces on hierarchies built here: the stamp card's block of ten missions, a stamp's
// setup and its late claim, and the chapter element's heights.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/ResLoad.h"
#include "core/RuntimeStatistics.h"
#include "data/Missions.h"
#include "engine/scene/Instantiate.h"
#include "screens/meta/MissionUiPieces.h"
#include "ui/HandlerFixture.h"

namespace {

using Brisko::UserDataHandling::IntValues;

// Fixture with a list of twelve missions, so the second block of ten is cut short after two, and
// with hierarchies that the tests wire by hand in place of prefabs.
class MissionUiPiecesTest : public handler_test::HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader->enabled(false);
        missions = engine::ScriptableObject::CreateInstance<MissionsAsset>();
        missions->Missions.resize(12);
        // The last mission alone carries the flag that makes its stamp use the repair background.
        missions->Missions[11].HelpsWithFixes = true;
        loader->missionsAsset = missions.get();
    }

    static engine::GameObject* Node(const char* name, engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>(name);
        // A null parent makes a root object, as used for the card, the chapter and the target box.
        if (parent != nullptr) go->transform()->SetParent(parent, false);
        return go;
    }

    // A card with a stamp template (number text, both backgrounds, holder and image).
    StampCard* Card() {
        engine::GameObject* card = Node("StampCard", nullptr);
        auto* stampCard = card->AddComponent<StampCard>();
        engine::GameObject* stamp = Node("Stamp", card->transform());
        auto* stampTemplate = stamp->AddComponent<StampTemplate>();
        stampTemplate->numberText = Node("Number", stamp->transform())->AddComponent<engine::Text>();
        stampTemplate->normalBackground = Node("Normal", stamp->transform());
        stampTemplate->repairBackground = Node("Repair", stamp->transform());
        stampTemplate->stampHolder = Node("Holder", stamp->transform())->transform();
        stampTemplate->stampImage = Node("Image", stamp->transform())->AddComponent<engine::Image>();
        // The template is hidden and sits beside the stamps holder, not in it, so the holder's
        // child count covers just the stamps that were made.
        stamp->SetActive(false);
        stampCard->stampTemplate = stampTemplate;
        stampCard->stampsHolder = Node("Stamps", card->transform())->transform();
        stampCard->newStampPositioner = Node("NewStamp", card->transform())->transform();
        return stampCard;
    }

    ResLoad* loader = nullptr;
    std::shared_ptr<MissionsAsset> missions;
};

TEST_F(MissionUiPiecesTest, TheCardShowsTheBlockOfTenThatHoldsThePlayer) {
    struct Case {
        int32_t completed, count, first;
    };
    // The result is the zero-based index of the block's first mission. 13 completed falls in the
    // block from 10, and 20 opens the block from 20. With 10 of 10 there is no next block, so the
    // card stays at 0.
    for (const Case& c : {Case{50, 50, 39}, Case{0, 10, 0}, Case{13, 50, 10}, Case{20, 50, 20}, Case{10, 10, 0}, Case{49, 50, 40}})
        EXPECT_EQ(StampCard::FirstStampIndex(c.completed, c.count), c.first) << c.completed << " of " << c.count;
}

TEST_F(MissionUiPiecesTest, FillingTheCardSetsUpEachStampOnce) {
    // Eleven completed missions select the block starting at index 10, which holds the missions
    // numbered 11 and 12.
    data->userData()->setInt(IntValues::MissionsCompletedCount, 11);
    StampCard* card = Card();
    card->FillCard(true);
    // The repeated call must add nothing; the child count below would reveal a second set of
    // stamps.
    card->FillCard(true);  // once per card
    engine::Transform* stamps = card->stampsHolder.get();
    // An assertion and not an expectation, because the lines below use both children without
    // checking them.
    ASSERT_EQ(stamps->childCount(), 2);  // missions 11 and 12; the list ends there
    auto* first = stamps->GetChild(0)->GetComponent<StampTemplate>();
    auto* second = stamps->GetChild(1)->GetComponent<StampTemplate>();
    EXPECT_EQ(first->numberText->text(), "11");
    EXPECT_EQ(second->numberText->text(), "12");
    // Mission 12 sits at index 11, the flagged one, so the two backgrounds swap their visibility.
    EXPECT_TRUE(second->repairBackground->activeSelf());
    EXPECT_FALSE(second->normalBackground->activeSelf());
    EXPECT_FALSE(second->stampImage->gameObject()->activeSelf());  // not claimed
    EXPECT_EQ(first->newStampIndex, 0);                             // mission 11 is the new claim
    // The value -1 marks a stamp that is not a new claim.
    EXPECT_EQ(second->newStampIndex, -1);
}

TEST_F(MissionUiPiecesTest, AClaimOutsideTheMissionAreaIsOnlyLogged) {
    StampCard* card = Card();
    // The template is used directly without filling the card, so the positioner has to be passed
    // on by hand.
    StampTemplate* stamp = card->stampTemplate.get();
    stamp->newStampPositioner = card->newStampPositioner;
    stamp->ClaimStamp();
    EXPECT_EQ(Lines("Inactive panel"), 1);
    // A claim that went through would have moved the image under the positioner; here it has to
    // stay where it was.
    EXPECT_NE(stamp->stampImage->transform()->parent(), card->newStampPositioner.get());
}

TEST_F(MissionUiPiecesTest, TheChapterTakesItsOwnHeight) {
    engine::GameObject* chapter = Node("Chapter", nullptr);
    auto* rect = static_cast<engine::RectTransform*>(chapter->transform());
    // The height of 200 is the one that the layout element must report as preferred.
    rect->sizeDelta({300.0f, 200.0f});
    auto* layout = chapter->AddComponent<engine::LayoutElement>();
    auto* element = chapter->AddComponent<ChapterTemplate>();
    auto* strike = static_cast<engine::RectTransform*>(Node("Strike", chapter->transform())->transform());
    strike->localPosition({0.0f, 30.0f, 0.0f});
    // The height of 5 is a placeholder that the recalculation replaces with 185, while the width
    // of 10 must survive.
    strike->sizeDelta({10.0f, 5.0f});
    element->strikeImage = strike;
    element->ReCalcYourself();
    EXPECT_FLOAT_EQ(layout->preferredHeight(), 200.0f);
    EXPECT_FLOAT_EQ(strike->sizeDelta().y, 185.0f);
    EXPECT_FLOAT_EQ(strike->sizeDelta().x, 10.0f);
}

TEST_F(MissionUiPiecesTest, TheTargetBoxShowsTheCurrentMissionsNextTarget) {
    engine::GameObject* box = Node("TargetInfo", nullptr);
    auto* info = box->AddComponent<MissionTargetInfo>();
    info->headerText = Node("Header", box->transform())->AddComponent<engine::Text>();
    info->targetText = Node("Target", box->transform())->AddComponent<engine::Text>();
    info->progressText = Node("Progress", box->transform())->AddComponent<engine::Text>();
    info->letterBoxLayout = Node("Letters", box->transform())->transform();
    engine::GameObject* letter = Node("Letter", box->transform());
    // The text sits in a child of the letter box, which is why the check below searches the
    // children of the box.
    Node("Char", letter->transform())->AddComponent<engine::Text>();
    letter->SetActive(false);
    info->letterBoxTemplate = letter;
    Mission& mission = missions->Missions[0];
    // With progress at 3 the next target is 5, the first one not yet reached, and the 7 must not
    // appear.
    mission.targetMax = {5, 7};
    // Two letters, so the letter mission is expected to fill the layout with two boxes.
    mission.TargetString1 = "AB";
    mission.progress = 3;
    RuntimeStatistics& stats = *main->RuntimeStatisticsValues;
    stats.CurrentMissionIndex(0);

    struct Case {
        Enums::MissionType type;
        const char* target;
    };
    // One box goes through all types, so each call has to overwrite the text of the one before.
    // Collect pads its number with two spaces, whereas Grind has none.
    for (const Case& c : {Case{Enums::MissionType::Run, "5m"}, Case{Enums::MissionType::Refill_Timed, "5s"},
                          Case{Enums::MissionType::Collect, "x  5"}, Case{Enums::MissionType::Grind, "x5"},
                          Case{Enums::MissionType::Get_StuntPoints, "5"}}) {
        // The type is read from the run statistics, so the same mission can be shown in every
        // format without changing its data.
        stats.MissionType(c.type);
        info->SetTarget(false, false);
        EXPECT_EQ(info->targetText->text(), c.target);
    }
    EXPECT_EQ(info->progressText->text(), "3/5");
    stats.MissionType(Enums::MissionType::Collect_Letters);
    // The first flag selects the header for an upcoming target; the second, used further down,
    // announces completion and clears the target text.
    info->SetTarget(true, false);
    EXPECT_EQ(info->headerText->text(), "Next target");
    // Asserted first, since the next line reaches for the second box; its B shows that the boxes
    // follow the order of the string.
    ASSERT_EQ(info->letterBoxLayout->childCount(), 2);
    EXPECT_EQ(info->letterBoxLayout->GetChild(1)->gameObject()->GetComponentInChildren<engine::Text>()->text(), "B");
    info->SetTarget(false, true);
    EXPECT_EQ(info->headerText->text(), "MISSION COMPLETE");
    EXPECT_EQ(info->targetText->text(), "");
}

}  // namespace
