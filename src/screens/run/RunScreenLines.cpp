/*
 * Keeps one shared event, built on first use, and raises lines through it.
 */
#include "screens/run/RunScreenLines.h"

engine::Event<const std::string&>& RunScreenLine() {
    static engine::Event<const std::string&> event;
    return event;
}

void WriteRunScreenLine(const std::string& line) { RunScreenLine().Invoke(line); }
