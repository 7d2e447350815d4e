// Drawing, sound and input of a steady frame allocate nothing once the first frames have sized the lists.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ShaderAsset.h"
#include "support/CountingAllocator.h"

using namespace engine;

namespace {

using SteadyFrameRenderTest = tibbo::test::EngineTest;

TEST_F(SteadyFrameRenderTest, DrawingMixingAndInputAllocateNothing) {
    // Without a backend the pipeline still builds its lists and frame statistics, which the draw
    // call check below relies on.
    RenderPipeline::SetBackend(nullptr);
    AudioEngine::Reset();
    Input::EnsureInstalled();
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    Material opaque(ShaderAsset::Find("Standard"));
    Material glass(ShaderAsset::Find("Unlit/Transparent"));
    for (int i = 0; i < 200; ++i) {
        GameObject* go = Primitives::CreatePrimitive(PrimitiveType::Cube);
        // Lays the cubes out in one plane, 20 columns by 10 rows: cube 0 sits at (-10, -5, 30) and
        // cube 199 at (9, 4, 30).
        go->transform()->position({static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 5.0f, 30.0f});
        // Every third cube, 67 of the 200, gets the transparent material, so both the opaque and
        // the transparent list have work to do.
        go->GetComponent<MeshRenderer>()->sharedMaterial(i % 3 ? &opaque : &glass);
    }
    GameObject::Create("fx")->AddComponent<ParticleSystem>();
    auto clip = AudioClip::Create("tone", 4800, 1, AudioEngine::outputSampleRate());
    auto* source = GameObject::Create("music")->AddComponent<AudioSource>();
    source->clip(clip.get());
    // Looping keeps the short clip playing through all eight frames. The isPlaying check at the
    // end confirms that the mixer still had a source while allocations were counted.
    source->loop(true);
    source->Play();
    Frames(3);
    // Guards against an empty success: if the cubes were culled, the count of zero below would say
    // nothing about drawing.
    ASSERT_GT(RenderPipeline::lastFrameStats().drawCalls, 150);

    tibbo::test::AllocationCounter counter;
    Frames(5);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
