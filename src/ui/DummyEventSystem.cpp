#include "ui/DummyEventSystem.h"

bool DummyInputModuleBase::IsModuleSupported() { return true; }

// Active whatever the component's state, so the event system always has it to run.
bool DummyInputModuleBase::ShouldActivateModule() { return true; }
