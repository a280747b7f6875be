#pragma once
// Field values as text, for messages and automation output: references by the path of the
// object they point at, templates by name.
#include <string>

#include "platform/typeinfo/Value.h"

namespace shift::platform {

// Value as text for messages and automation output.
std::string valueToString(const Value& value);

}  // namespace shift::platform
