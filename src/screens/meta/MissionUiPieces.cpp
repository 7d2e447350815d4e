/*
 * Fills mission widgets from the save, the mission list and the current run's statistics.
 * StampCard copies its stamp template once and sets up each copy, which either shows its state at
 * once or, for a new claim, waits briefly before showing the stamp. The card must hand over its
 * positioner before that setup, since the delayed step uses it. MissionTargetInfo works on its own
 * and picks its texts and pictures by mission type. Widget references left empty are skipped.
 */
#include "screens/meta/MissionUiPieces.h"

#include <algorithm>
#include <string>

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "data/DataHandler.h"
#include "engine/log/Log.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/scene/Instantiate.h"
#include "ui/GUIPanels.h"

// ---- StampTemplate ----

void StampTemplate::SetupStamp(int32_t index, bool helpsWithFixes, bool claimed, bool newClaim) {
    if (numberText) numberText->text(std::to_string(index + 1));
    if (repairBackground) repairBackground->SetActive(helpsWithFixes);
    if (normalBackground) normalBackground->SetActive(!helpsWithFixes);
    // Returns before the stamp image is touched, so the image keeps the template's state until
    // ClaimStamp shows it.
    if (newClaim) {
        newStampIndex = transform()->GetSiblingIndex();
        // The routine is started only on an active object. A stamp set up under a hidden parent
        // gets no delayed claim.
        if (gameObject()->activeInHierarchy()) engine::StartCoroutine(*this, ClaimLater(engine::Ptr<StampTemplate>(this)));
        return;
    }
    if (stampImage) {
        // Sits in the holder here, whereas ClaimStamp puts the same image under the positioner.
        if (stampHolder) stampImage->transform()->SetParent(stampHolder.get(), false);
        stampImage->gameObject()->SetActive(claimed);
    }
    if (stampAnimation) stampAnimation->enabled(false);
}

// Static and given a Ptr instead of using this, because the stamp can be destroyed during the
// wait. The test after the wait then skips the call.
engine::Routine StampTemplate::ClaimLater(engine::Ptr<StampTemplate> self) {
    co_await engine::Seconds{0.1f};
    if (self) self->ClaimStamp();
}

void StampTemplate::ClaimStamp() {
    const GUIPanels* panels = GUIPanels::instance();
    // Checked at the time of the claim and not at setup, as the player may leave the mission area
    // in between.
    if (panels == nullptr || !panels->isPanelActive(Brisko::Base::GUIPANEL::UiCanvas_MissionArea)) {
        engine::Debug::Log("Inactive panel");
        return;
    }
    if (stampImage) {
        if (newStampPositioner) stampImage->transform()->SetParent(newStampPositioner.get(), false);
        stampImage->gameObject()->SetActive(true);
    }
    if (stampAnimation) stampAnimation->enabled(true);
}

// ---- StampCard ----

int32_t StampCard::FirstStampIndex(int32_t completed, int32_t count) {
    // With 23 of 40 missions completed, 23 - 3 gives 20, and the card covers indices 20 to 29.
    const int32_t first = completed >= count ? completed - 11 : completed - completed % kStampsPerCard;
    // Guards short lists: 5 of 5 completed gives 5 - 11 = -6, which becomes 0.
    return std::max(0, first);
}

void StampCard::FillCard(bool newStamp) {
    // A second call would add another set of copies under the holder, so it ends here.
    if (initDone) return;
    initDone = true;
    DataHandler* data = DataHandler::instance();
    const ResLoad* loader = ResLoad::instance();
    const MissionsAsset* missions = loader != nullptr ? loader->missionsAsset.get() : nullptr;
    if (data == nullptr || missions == nullptr || !stampTemplate || !stampsHolder) return;
    const int32_t completed = data->GetCompletedMissionsCount();
    const auto count = static_cast<int32_t>(missions->Missions.size());
    const int32_t first = FirstStampIndex(completed, count);
    // The second bound cuts the last card short: a list of 25 with first at 20 gives five stamps.
    for (int32_t index = first; index < first + kStampsPerCard && index < count; ++index) {
        engine::GameObject* copy = engine::Instantiate(stampTemplate->gameObject(), stampsHolder.get());
        auto* stamp = copy != nullptr ? copy->GetComponent<StampTemplate>() : nullptr;
        if (stamp == nullptr) continue;
        // Must come before SetupStamp, which starts the delayed claim only on an active object.
        copy->SetActive(true);
        stamp->newStampPositioner = newStampPositioner;
        // Mission indices start at 0, so with 23 completed the newest is index 22. It also counts
        // as claimed, but the new-claim path takes precedence in SetupStamp.
        const bool isNew = newStamp && index == completed - 1;
        stamp->SetupStamp(index, missions->Missions[static_cast<size_t>(index)].HelpsWithFixes, index < completed, isNew);
    }
}

// ---- ChapterTemplate ----

void ChapterTemplate::ReCalcYourself() {
    auto* own = dynamic_cast<engine::RectTransform*>(transform());
    if (own == nullptr) return;
    const float height = own->rect().height;
    if (auto* layout = gameObject()->GetComponent<engine::LayoutElement>()) layout->preferredHeight(height);
    if (strikeImage) {
        engine::Vector2 size = strikeImage->sizeDelta();
        // The local y is subtracted, so an image placed below the origin gets taller: height 120
        // and y -30 give 120 + 30 + 15 = 165. The width is kept.
        size.y = height - strikeImage->localPosition().y + 15.0f;
        strikeImage->sizeDelta(size);
    }
}

// ---- MissionTargetInfo ----

void MissionTargetInfo::SetTarget(bool targetReached, bool missionCompleted) {
    const Main* main = Main::instance();
    const RuntimeStatistics* stats = main != nullptr ? main->RuntimeStatisticsValues : nullptr;
    const ResLoad* loader = ResLoad::instance();
    const MissionsAsset* missions = loader != nullptr ? loader->missionsAsset.get() : nullptr;
    // The -1 for missing statistics fails the range check below, which is why stats can be used
    // without a further test after it.
    const int32_t index = stats != nullptr ? stats->CurrentMissionIndex() : -1;
    // The box keeps its present content when there is no valid mission.
    if (missions == nullptr || index < 0 || index >= static_cast<int32_t>(missions->Missions.size())) return;
    const Mission& mission = missions->Missions[static_cast<size_t>(index)];
    // Handled before any target is worked out, since a completed mission has none to show.
    if (missionCompleted) {
        if (headerText) {
            headerText->text("MISSION COMPLETE");
            headerText->color(engine::Color{251.0f / 255.0f, 232.0f / 255.0f, 60.0f / 255.0f, 1.0f});
        }
        if (targetText) targetText->text("");
        return;
    }
    if (targetReached && headerText) headerText->text("Next target");
    const int32_t next = mission.GetNextTarget();
    const std::string nextText = std::to_string(next);
    const Enums::MissionType type = stats->MissionType();
    // Also activates the text object, so a box whose text starts hidden still shows it.
    const auto showText = [this](const std::string& text) {
        if (!targetText) return;
        targetText->text(text);
        targetText->gameObject()->SetActive(true);
    };
    switch (type) {
        case Enums::MissionType::Run: showText(nextText + "m"); break;
        case Enums::MissionType::Refill_Timed: showText(nextText + "s"); break;
        case Enums::MissionType::Collect: showText("x  " + nextText); break;
        case Enums::MissionType::Collect_Letters: {
            // With no completion yet the background keeps the sprite it has.
            if (letterBoxBackground && mission.completion >= 1)
                letterBoxBackground->sprite(mission.completion == 1 ? silverLetterBox.get() : goldLetterBox.get());
            if (letterBoxTemplate && letterBoxLayout) {
                for (const char letter : mission.GetNextTargetString()) {
                    engine::GameObject* box = engine::Instantiate(letterBoxTemplate.get(), letterBoxLayout.get());
                    if (box == nullptr) continue;
                    box->SetActive(true);
                    if (auto* text = box->GetComponentInChildren<engine::Text>(true)) text->text(std::string(1, letter));
                }
            }
            break;
        }
        case Enums::MissionType::Grind: {
            showText("x" + nextText);
            if (progressText) progressText->text(std::to_string(mission.progress) + "/" + nextText);
            if (fillImage) {
                // The fill value is written to a copy, so other images that share the material
                // keep their own fill. Later calls reuse the copy.
                if (!fillMaterial_ && fillImage->material() != nullptr) {
                    fillMaterial_ = ResLoadBase::InstantiateMaterial(fillImage->material());
                    fillImage->material(fillMaterial_.get());
                }
                // A progress of 30 towards 120 fills 0.25. A target of 0 gives an empty fill
                // instead of a division by zero.
                if (fillMaterial_)
                    fillMaterial_->SetFloat("_fillAmount", next > 0 ? static_cast<float>(mission.progress) / static_cast<float>(next) : 0.0f);
            }
            break;
        }
        case Enums::MissionType::Get_StuntPoints: showText(nextText); break;
        // Returns instead of breaking, so the target image below is not shown for a mission
        // without a type; an unknown type ends the same way after its error.
        case Enums::MissionType::None: return;
        default: Log::WriteError("Unhandled mission type"); return;
    }
    // Runs and letter missions show their own widget, and the remaining types get the target image
    // beside their text.
    if (type == Enums::MissionType::Run) {
        if (targetText) targetText->gameObject()->SetActive(true);
    } else if (type == Enums::MissionType::Collect_Letters) {
        if (letterBoxLayout) letterBoxLayout->gameObject()->SetActive(true);
    } else if (targetImage) {
        targetImage->gameObject()->SetActive(true);
    }
}
