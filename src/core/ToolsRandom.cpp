// Tools: weighted random choice, random booleans and names, random grid order.
#include <array>
#include <string>

#include "core/Tools.h"
#include "engine/random/MT19937.h"
#include "engine/random/Random.h"
#include "engine/ui/layout/GridLayoutGroup.h"

namespace {

// Random display names: a first and a second fragment.
constexpr std::array<const char*, 10> kNameFirst = {"Zip", "Rolo", "Kiki_", "Max", "Tofu",
                                                    "Neo", "_Bam", "Pip", "Loki", "Vex"};
constexpr std::array<const char*, 10> kNameSecond = {"_run", "star", "77", "dash", "_fox",
                                                     "X", "boo", "9000", "ray_", "zoom"};

}  // namespace

// Places a point at fraction u of the weight sum, then walks the list subtracting weights until
// the point falls inside one. With weights 1, 3, 6 and u = 0.35 the point is 3.5; it is not below
// 1, so 2.5 remains, which is below 3, and index 1 is chosen. An empty list gives -1.
int32_t Tools::DoRandomSelectAt(std::span<const float> weights, float u) {
    if (weights.empty()) return -1;
    float sum = 0.0f;
    for (float w : weights) sum += w;
    float r = sum * u;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (r < weights[i]) return static_cast<int32_t>(i);
        r -= weights[i];
    }
    // Reached when u is 1, when rounding leaves a remainder, or when the weights are all zero; the
    // last index is the answer then.
    return static_cast<int32_t>(weights.size()) - 1;
}

int32_t Tools::DoRandomSelect(std::span<const float> weights) {
    if (weights.empty()) return -1;
    return DoRandomSelectAt(weights, engine::Random::value());
}

int32_t Tools::DoRandomSelect(std::span<const float> weights, engine::MT19937& rng) {
    if (weights.empty()) return -1;
    // genrand_real1 covers the closed interval from 0 to 1, so the last-index fallback can really
    // be taken here.
    return DoRandomSelectAt(weights, static_cast<float>(rng.genrand_real1()));
}

bool Tools::RandomBoolean() { return engine::Random::Range(0, 2) == 0; }

std::string Tools::GetRandomName() {
    // The exclusive upper bound 10 must stay equal to the size of both fragment arrays.
    std::string name = kNameFirst[static_cast<size_t>(engine::Random::Range(0, 10))];
    name += kNameSecond[static_cast<size_t>(engine::Random::Range(0, 10))];
    return name;
}

void Tools::RandomizeGridLayoutOrder(engine::GridLayoutGroup* layout) {
    if (layout == nullptr) return;
    engine::Transform* t = layout->transform();
    for (int32_t i = 0; i < t->childCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        if (RandomBoolean())
            child->SetAsLastSibling();
        else
            child->SetAsFirstSibling();
    }
}
