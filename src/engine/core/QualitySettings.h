#pragma once
// The quality level the game picks. Levels are indices into names(); a level outside the list is clamped
// with a warning. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class QualitySettings {
public:
    static int32_t GetQualityLevel();
    static void SetQualityLevel(int32_t index, bool applyExpensiveChanges = true);
    // "Very Low", "Low", "Medium", "High", "Very High", "Ultra" unless the host sets the project's list;
    // the default level is 2 ("Medium").
    static const std::vector<std::string>& names();
    static void names(std::vector<std::string> levelNames);
    static void Reset();
};

}  // namespace engine
