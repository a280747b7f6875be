#pragma once
// Keys by code and by name. Codes follow the classic table the game's key
// checks were written against: letters are their lower-case character codes
// (H is 104), digits their characters, arrows 273..276, modifiers 303..308.
#include <string_view>

namespace shift::platform {

enum class KeyCode : int {
  None = 0,
  Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  KeypadEnter = 271,
  UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
  Insert = 277, Home = 278, End = 279, PageUp = 280, PageDown = 281,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RightShift = 303, LeftShift = 304, RightControl = 305, LeftControl = 306, RightAlt = 307, LeftAlt = 308,
};

// One past the largest key code; key tables are this long.
inline constexpr int kKeyCodeCount = 320;

// The key of a name ("h", "space", "left shift", "up", "f1"; case-insensitive), or KeyCode::None.
KeyCode keyCodeFromName(std::string_view name);
// The name of a key ("h", "space", "up"...), or "" for codes that have none.
std::string_view keyName(KeyCode key);

}  // namespace shift::platform
