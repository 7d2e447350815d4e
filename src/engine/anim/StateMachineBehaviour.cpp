/*
 * Keeps a program-wide list of factories by name, which Register fills through Add and Find
 * searches for an exact match.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
// Built on first use, so static initializers in other source files can register too.
std::vector<std::pair<std::string, StateMachineBehaviour::Factory>>& Factories() {
    static std::vector<std::pair<std::string, StateMachineBehaviour::Factory>> factories;
    return factories;
}
}  // namespace

void StateMachineBehaviour::Add(std::string_view name, Factory factory) {
    for (auto& entry : Factories()) {
        if (entry.first == name) {
            // Registering a name again replaces its factory.
            entry.second = factory;
            return;
        }
    }
    Factories().emplace_back(std::string(name), factory);
}

StateMachineBehaviour::Factory StateMachineBehaviour::Find(std::string_view name) {
    for (const auto& entry : Factories())
        if (entry.first == name) return entry.second;
    return nullptr;
}

}  // namespace engine
