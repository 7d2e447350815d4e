// TEMPORARY (H4, remove before hand-off): emits Object::isAlive out of line for a render file that
// calls it without its inline definition.
#include "engine/object/Ptr.h"
[[maybe_unused]] bool (engine::Object::*g_tmpIsAlive)() const = &engine::Object::isAlive;
