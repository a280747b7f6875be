/*
 * Translates between key codes and readable key names in both directions. Letters and digits need
 * no table entries, because their codes equal their lower-case ASCII characters; the other named
 * keys sit in one table that both lookups scan from the start. Looking up a name ignores ASCII
 * case, while the reverse lookup yields the lower-case spelling.
 */
#include "platform/input/KeyCode.h"

#include <array>

namespace shift::platform {
namespace {

struct NamedKey {
  std::string_view name;
  KeyCode code;
};

constexpr NamedKey kSpecialKeys[] = {
    {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab}, {"return", KeyCode::Return},
    {"escape", KeyCode::Escape}, {"space", KeyCode::Space}, {"delete", KeyCode::Delete},
    {"enter", KeyCode::KeypadEnter}, {"up", KeyCode::UpArrow}, {"down", KeyCode::DownArrow},
    {"right", KeyCode::RightArrow}, {"left", KeyCode::LeftArrow}, {"insert", KeyCode::Insert},
    {"home", KeyCode::Home}, {"end", KeyCode::End}, {"page up", KeyCode::PageUp},
    {"page down", KeyCode::PageDown}, {"right shift", KeyCode::RightShift},
    {"left shift", KeyCode::LeftShift}, {"right ctrl", KeyCode::RightControl},
    {"left ctrl", KeyCode::LeftControl}, {"right alt", KeyCode::RightAlt}, {"left alt", KeyCode::LeftAlt},
    {"f1", KeyCode::F1}, {"f2", KeyCode::F2}, {"f3", KeyCode::F3}, {"f4", KeyCode::F4},
    {"f5", KeyCode::F5}, {"f6", KeyCode::F6}, {"f7", KeyCode::F7}, {"f8", KeyCode::F8},
    {"f9", KeyCode::F9}, {"f10", KeyCode::F10}, {"f11", KeyCode::F11}, {"f12", KeyCode::F12},
};

// Folds only A to Z, whatever the locale; other characters pass unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Names of the single-character keys point into this table so keyName needs no storage.
constexpr std::array<char, 128> kChars = [] {
  std::array<char, 128> t{};
  for (int i = 0; i < 128; ++i) t[static_cast<size_t>(i)] = static_cast<char>(i);
  return t;
}();

}  // namespace

// A one-character name takes the direct cast, so "H" becomes 'h', code 104. Other single
// characters match nothing in the table and, like an empty or unknown name, give None.
KeyCode keyCodeFromName(std::string_view name) {
  if (name.size() == 1) {
    char c = lower(name[0]);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<KeyCode>(c);
  }
  for (const NamedKey& k : kSpecialKeys)
    if (equalsIgnoreCase(k.name, name)) return k.code;
  return KeyCode::None;
}

// The view points at static data and so stays valid, but for a letter or digit it is one character
// with no terminating zero behind it. A key without a name gives an empty view.
std::string_view keyName(KeyCode key) {
  int code = static_cast<int>(key);
  if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9'))
    return std::string_view(&kChars[static_cast<size_t>(code)], 1);
  for (const NamedKey& k : kSpecialKeys)
    if (k.code == key) return k.name;
  return {};
}

}  // namespace shift::platform
