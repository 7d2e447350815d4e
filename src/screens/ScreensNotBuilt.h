#pragma once
// The screens that are not built yet: their panel types have no template. The panel manager asks here
// before it loads a template; a request for one of them opens nothing and logs "<name> is not built yet"
// once per type. Each screen leaves this list when it is built.
#include "ui/GUIPanelEnums.h"

namespace Screens {

// True (logged once per type and process) for a panel type whose screen is not built yet.
bool NotBuiltYet(Brisko::Base::GUIPANEL panel);

}  // namespace Screens
