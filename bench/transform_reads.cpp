// World-position reads of transforms six levels deep: with unchanged ancestors (cached), and after the
// root moved (the stale chain is recomputed once, then cached again).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

using namespace engine;

namespace {

// The root counts as one level, so each chain adds 5 transforms and the whole hierarchy has 5,001.
constexpr int kDepth = 6;
constexpr int kLeaves = 1000;

struct Hierarchy {
    Transform* root = nullptr;
    std::vector<Transform*> leaves;
};

// A root with kLeaves chains of kDepth - 1 transforms under it, each turned and offset a little.
Hierarchy Build() {
    Engine::Reset();
    Hierarchy h;
    h.root = GameObject::Create("root")->transform();
    for (int i = 0; i < kLeaves; ++i) {
        Transform* parent = h.root;
        // Level 0 is the root, so d runs from 1 to 5: the turns about y are 10, 20, 30, 40 and 50,
        // which add up to 150 at the leaf.
        for (int d = 1; d < kDepth; ++d) {
            Transform* t = GameObject::Create("node")->transform();
            t->SetParent(parent, false);
            t->localPosition({0.5f, 0.25f, 1.0f});
            t->localRotation(Quaternion::Euler(0.0f, 10.0f * static_cast<float>(d), 0.0f));
            t->localScale({1.01f, 1.01f, 1.01f});
            parent = t;
        }
        h.leaves.push_back(parent);
    }
    return h;
}

void BM_LeafPositionCached(benchmark::State& state) {
    Hierarchy h = Build();
    for (auto _ : state) {
        // The position is otherwise unused; DoNotOptimize keeps the compiler from dropping the
        // read.
        for (Transform* leaf : h.leaves) benchmark::DoNotOptimize(leaf->position());
    }
    // One item is one leaf, so the reported rate is per leaf and compares directly across the
    // three benchmarks.
    state.SetItemsProcessed(state.iterations() * kLeaves);
    Engine::Reset();
}

void BM_LeafPositionAfterRootMoves(benchmark::State& state) {
    Hierarchy h = Build();
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        // This single write makes the world position of all 5,000 descendants out of date, so the
        // reads below also pay for the levels between root and leaf.
        h.root->position({x, 0.0f, 0.0f});
        for (Transform* leaf : h.leaves) benchmark::DoNotOptimize(leaf->position());
    }
    state.SetItemsProcessed(state.iterations() * kLeaves);
    Engine::Reset();
}

void BM_LeafPositionAfterLeafMoves(benchmark::State& state) {
    Hierarchy h = Build();
    float z = 0.0f;
    for (auto _ : state) {
        z += 0.01f;
        for (Transform* leaf : h.leaves) {
            // Just the leaf's own local position changes and its ancestors stay put, so an item
            // here is one write plus one read.
            leaf->localPosition({0.0f, 0.0f, z});
            benchmark::DoNotOptimize(leaf->position());
        }
    }
    state.SetItemsProcessed(state.iterations() * kLeaves);
    Engine::Reset();
}

}  // namespace

BENCHMARK(BM_LeafPositionCached);
BENCHMARK(BM_LeafPositionAfterRootMoves);
BENCHMARK(BM_LeafPositionAfterLeafMoves);
