#pragma once
// Small components that sit beside lane objects in a block: decoration (Prop), a ramp surface (Ramp), an
// object that goes once the runner has passed it (TempObject), and the shader values of an animated
// material (ShaderValuesSetter).
#include "engine/math/Vector4.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "level/BlockInfo.h"

class LaneObject;

// Decoration with an optional blob shadow and an optional randomly coloured part.
class Prop : public engine::Behaviour {
public:
    engine::Ptr<engine::Transform> Shadow;
    engine::Ptr<engine::Renderer> RandomizeColorRenderer;
    // The prop is always instantiated, never merged into the block's combined mesh.
    bool CannotOptimizeInstantiate = false;

    template <class F>
    static void Fields(F& f) {
        f("Shadow", &Prop::Shadow)("RandomizeColorRenderer", &Prop::RandomizeColorRenderer)(
            "CannotOptimizeInstantiate", &Prop::CannotOptimizeInstantiate);
    }

    // Applies the block record: no shadow when it asks for none, a random colour where the prop has one.
    void Init(const BlockInfo::Prop& propData);
    // The props job may merge the prop's mesh instead of instantiating it: no colour to randomize, and the
    // prop does not forbid it.
    bool CanSkipInstantiate() const { return !RandomizeColorRenderer && !CannotOptimizeInstantiate; }
};

// A ramp surface; ramps are recognised by their physics layer, the component only names its parts.
class Ramp : public engine::Behaviour {
public:
    engine::Ptr<engine::Collider> MyCollider;
    engine::Ptr<LaneObject> MyLaneObject;

    void Awake() override;
};

// Destroys its object once the runner's active controller is past it.
class TempObject : public engine::Behaviour {
public:
    bool destroyAfterPlayerPasses = true;

    template <class F>
    static void Fields(F& f) {
        f("destroyAfterPlayerPasses", &TempObject::destroyAfterPlayerPasses);
    }

    void Update() override;
};

// Three shader vectors of an animated material, set on the object's renderer when its lane object is set up.
class ShaderValuesSetter : public engine::Behaviour {
public:
    engine::Vector4 ShakeStrength;
    engine::Vector4 ShakeFrequency;
    engine::Vector4 AnimatedLights;

    template <class F>
    static void Fields(F& f) {
        f("ShakeStrength", &ShaderValuesSetter::ShakeStrength)("ShakeFrequency", &ShaderValuesSetter::ShakeFrequency)(
            "AnimatedLights", &ShaderValuesSetter::AnimatedLights);
    }
};
