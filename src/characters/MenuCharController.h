#pragma once
// The main menu's character line-up: the selected character and the others on their teleport slots.
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "engine/anim/Animator.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/routine/RoutineHandle.h"

// Menu effects the line-up plays.
enum class MenuEffectType : int32_t { None = 0, Effect_Teleport_Out = 1 };

// TODO(stub): the character swap, the entrance animations, the line-up's template load and the pooled menu
// effects; the slots and the handles the scene changes read are here.
class MenuCharController : public engine::Behaviour {
public:
    // One animator per line-up place; slot 0 holds the selected character.
    std::vector<engine::Ptr<engine::Animator>> characterTeleportSlots;
    // Valid while the line-up's template loads.
    engine::RoutineHandle menuPrefabLoadHandle;

    template <class F>
    static void Fields(F& f) {
        f("characterTeleportSlots", &MenuCharController::characterTeleportSlots);
    }

    // True when a background character of the line-up shows the character.
    bool CharacterInBackground(Enums::Character character) const {
        (void)character;
        return false;
    }
    // Rebuilds the line-up.
    void ResetCharacters(bool recreateSameBGChars) {
        (void)recreateSameBGChars;
        ++resetCount;
    }
    // How often the line-up was rebuilt.
    int32_t resetCount = 0;

    // The line-up's first step: the player's character with the selected character's rig.
    void Start() override { LoadMenuCharacter(); }
    // Shows the player's character at the world origin: the persistent player when there is one, otherwise
    // the one the player factory makes (the selected character with its saved accessory); its shadow sits
    // at the menu offset.
    void LoadMenuCharacter();
    // False while an entrance animation or a position swap runs: taps on the characters wait.
    // TODO(stub): the swap and the entrance animations; until they exist nothing runs and input is allowed.
    bool AllowInput() const { return true; }

    void CancelSwap() {}
    void CancelEntranceAnims() {}
    void PlayMenuEffect(MenuEffectType effectType, const engine::Vector3& position) {
        (void)effectType;
        (void)position;
    }
};
