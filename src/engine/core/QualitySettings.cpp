/*
 * Keeps the list of level names and the chosen index in one shared state. Both setters end with a
 * level that is a valid index into the list: an empty list gets an entry, and a level past the end
 * is pulled back.
 */
#include "engine/core/QualitySettings.h"

#include <utility>

#include "engine/log/Log.h"

namespace engine {

namespace {

struct QualityState {
    std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    int32_t level = 2;
};

QualityState& state() {
    // Allocated once and not deleted, so the reference stays usable while other statics are
    // destroyed at exit.
    static auto* s = new QualityState();
    return *s;
}

}  // namespace

int32_t QualitySettings::GetQualityLevel() { return state().level; }

void QualitySettings::SetQualityLevel(int32_t index, bool /*applyExpensiveChanges*/) {
    QualityState& s = state();
    auto last = static_cast<int32_t>(s.names.size()) - 1;
    // With the six default names last is 5: index 9 is stored as 5 and -3 as 0.
    if (index < 0 || index > last) {
        Debug::LogWarning("Quality level " + std::to_string(index) + " is out of range [0, " + std::to_string(last) + "]");
        index = index < 0 ? 0 : last;
    }
    s.level = index < 0 ? 0 : index;
}

const std::vector<std::string>& QualitySettings::names() { return state().names; }

void QualitySettings::names(std::vector<std::string> levelNames) {
    QualityState& s = state();
    if (levelNames.empty()) levelNames.push_back("Default");
    s.names = std::move(levelNames);
    auto last = static_cast<int32_t>(s.names.size()) - 1;
    // The level is kept by index, not by name: level 5 becomes 2 when the new list has three
    // names.
    if (s.level > last) s.level = last;
}

void QualitySettings::Reset() { state() = QualityState{}; }

}  // namespace engine
