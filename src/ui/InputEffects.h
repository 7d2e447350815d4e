#pragma once
// Touch effects of the targeting skills: a ground-area effect (a radius around a position) and a list of
// marked targets. While the radius is above 0 the two particle effects of the area object (its first
// child and that child's first child) get the start size 2 × radius and the area object stands at the
// target's x and z, 0.1 above the ground. Placed and driven from scenes; nothing in the game calls it.
// Main thread only.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

class InputEffects : public engine::Behaviour {
public:
    enum class INPUTEFFECTICONTYPE : int32_t { NONE = 0 };

    // One marked target and its icon object (none: no icon is ever made for an entry).
    struct InputEffectIcon {
        engine::Ptr<engine::Transform> target;
        engine::Ptr<engine::Transform> instance_inputeffectIcon;

        // Moves the entry's icon object (nothing without one).
        void setPosition(const engine::Vector3& pos) {
            if (instance_inputeffectIcon) instance_inputeffectIcon->position(pos);
        }
    };

    // 0: the area effect is hidden.
    float skillTargetingEffectAreaRadius = 0.0f;
    std::vector<InputEffectIcon> instakillsList;
    // The area effect's object.
    engine::Ptr<engine::GameObject> InputEffectAreaRadiusComp;
    engine::Vector3 targetPosition;

    // Shows the area effect around the position.
    void updateRadiousEffect(const engine::Vector3& position, float radius);
    // Radius 0 and the area effect hidden.
    void resetValues();
    // Marks the target (once).
    void showInputEffectIcon(engine::Transform* targetTransform, INPUTEFFECTICONTYPE iconType);
    // Empties the list from its last entry to its first, destroying each entry's icon object.
    void destroyInstakillsInfo();

    void Update() override;

    template <class F>
    static void Fields(F& f) {
        f("skillTargetingEffectAreaRadius", &InputEffects::skillTargetingEffectAreaRadius)(
            "InputEffectAreaRadiusComp", &InputEffects::InputEffectAreaRadiusComp);
    }
};
