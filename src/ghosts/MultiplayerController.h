#pragma once
// The race: its opponents, their placement and the race site's dressing.
#include <cstdint>

#include <vector>

#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"

#include "core/Enums.h"

class SiteTemplate;

// TODO(stub): the race itself. Here: the controller the level makes in a race, its per-frame call and the
// two start-up routines, which end at once.
class MultiplayerController {
public:
    MultiplayerController(int32_t qualifierId, int32_t arenaId) : qualifierId(qualifierId), arenaId(arenaId) {}

    void UpdateManual() { ++updates; }
    engine::Routine SpawnMultiplayerCharacters() { co_return; }
    engine::Routine CheckTerrainTexture(SiteTemplate* siteTemplate) {
        (void)siteTemplate;
        co_return;
    }

    // TODO(stub): whether the character may race (its unlock and the race asset's character rules); every
    // character may until the race is built.
    static bool CanUseCharacterForMultiplayer(Enums::Character character, bool checkUnlocked, bool checkRaceRules) {
        (void)character;
        (void)checkUnlocked;
        (void)checkRaceRules;
        return true;
    }

    // Books the player's placement once per race run.
    // TODO(stub): the placement and the qualifier's result; only the flag is set and the calls counted.
    void RunEnded() {
        runEnded = true;
        ++runEndedCalls;
    }

    // A bot or a mission runner of the race has fallen (true) or got up again.
    // TODO(stub): the race's count of fallen opponents and its placement; only the calls are counted.
    void OnMultiplayerOpponentFallen(bool fallen) {
        if (fallen) ++opponentsFallen;
    }

    int32_t qualifierId = 0;
    bool runEnded = false;
    int32_t runEndedCalls = 0;
    int32_t arenaId = 0;
    int32_t opponentsAheadPlayer = 0;
    // The character objects of the race's opponents (ghosts and bots).
    // TODO(stub): filled when the race spawns its opponents; empty until then.
    std::vector<engine::Ptr<engine::Transform>> multiplayerCharacters;
    int32_t updates = 0;
    int32_t opponentsFallen = 0;
    engine::Ptr<engine::Texture> defaultTerrainTexture;
    engine::Ptr<engine::Texture> defaultObstacleTexture;
};
