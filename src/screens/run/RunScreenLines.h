#pragma once
// The progress lines of the run screens (pause, continue, game over) and the menu dialogs: "resume in 3",
// "continue offer 1", "continue video", "continue declined", "game over free_run coins +120 stunts +0
// energy +0", "coins doubled +240", "settings music on effects off notifications on", "comic picture 2/6".
// The desktop host prints them; tests listen. Main thread only.
#include <string>

#include "engine/core/Event.h"

engine::Event<const std::string&>& RunScreenLine();
// Raises one line.
void WriteRunScreenLine(const std::string& line);
