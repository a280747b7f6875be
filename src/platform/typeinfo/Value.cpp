/*
 * Names the kinds of method argument and turns an argument into text. argTypeOf() and
 * argToString() switch on the variant's index, so their case numbers depend on the order of the
 * alternatives in Arg and must change with it; index 0, the empty argument, falls to the default.
 */
#include "platform/typeinfo/Value.h"

#include <fmt/format.h>

namespace shift::platform {

const char* argTypeName(ArgType t) {
  switch (t) {
    case ArgType::None: return "none";
    case ArgType::Int: return "int";
    case ArgType::Float: return "float";
    case ArgType::Bool: return "bool";
    case ArgType::String: return "string";
    case ArgType::BoolString: return "bool and string";
  }
  return "?";
}

ArgType argTypeOf(const Arg& a) {
  switch (a.index()) {
    case 1: return ArgType::Int;
    case 2: return ArgType::Float;
    case 3: return ArgType::Bool;
    case 4: return ArgType::String;
    case 5: return ArgType::BoolString;
    default: return ArgType::None;
  }
}

std::string argToString(const Arg& a) {
  switch (a.index()) {
    case 1: return std::to_string(std::get<int>(a));
    case 2: return fmt::format("{}", std::get<float>(a));
    case 3: return std::get<bool>(a) ? "true" : "false";
    case 4: return fmt::format("\"{}\"", std::get<std::string>(a));
    // A true flag with the text "x" gives: true, "x".
    case 5: return fmt::format("{}, \"{}\"", std::get<BoolString>(a).flag, std::get<BoolString>(a).text);
    default: return "";
  }
}

}  // namespace shift::platform
