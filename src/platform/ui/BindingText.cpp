/*
 * Turns a pattern with action ids in braces into label text and keeps that text current. resolve()
 * copies the plain parts and replaces each brace group with the joined labels of its actions. The
 * component remembers the binding version, device and pattern it last used, and Update() rebuilds
 * the text only when one of them differs.
 */
#include "platform/ui/BindingText.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Actions.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Text.h"

namespace shift::platform {

SHIFT_REGISTER(BindingText) { r.field<&BindingText::pattern>("pattern"); }

namespace {

// The labels of one control named by several actions, said as briefly as they read.
std::string joined(const std::vector<std::string>& labels) {
  bool letters = true;
  for (const std::string& l : labels) letters = letters && l.size() == 1;
  std::string out;
  if (letters) {
    for (const std::string& l : labels) out += l;
    return out;
  }
  // "Left stick up", "Left stick left"...: the words they all begin with.
  std::string common = labels.front();
  // Shrinks the prefix label by label: "Left stick up" and "Left stick left" leave "Left stick ",
  // which is cut at its last space to "Left stick".
  for (const std::string& l : labels) {
    size_t n = 0;
    while (n < common.size() && n < l.size() && common[n] == l[n]) ++n;
    common.resize(n);
  }
  const size_t lastSpace = common.rfind(' ');
  // A lone label must skip this cut, or "Left stick up" would lose its last word.
  if (labels.size() > 1 && lastSpace != std::string::npos && lastSpace > 0) return common.substr(0, lastSpace);
  for (const std::string& l : labels) out += (out.empty() ? "" : " ") + l;
  return out;
}

bool knownIds(std::string_view ids) {
  size_t from = 0;
  while (true) {
    const size_t slash = ids.find('/', from);
    // For the last id slash is npos, and substr() clamps the oversized count to the end of the
    // string.
    if (!Actions::find(ids.substr(from, slash - from))) return false;
    if (slash == std::string_view::npos) return true;
    from = slash + 1;
  }
}

}  // namespace

std::string BindingText::resolve(std::string_view pattern, bool gamepad) {
  std::string out;
  size_t at = 0;
  while (at < pattern.size()) {
    const size_t open = pattern.find('{', at);
    // Without an opening brace close becomes npos too, so one test below copies the rest of the
    // pattern unchanged.
    const size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    if (close == std::string_view::npos) {
      out += pattern.substr(at);
      break;
    }
    out += pattern.substr(at, open - at);
    const std::string_view ids = pattern.substr(open + 1, close - open - 1);
    // One unknown id keeps the whole group as written, braces included, which is what apply()
    // looks for when it warns.
    if (ids.empty() || !knownIds(ids)) {
      out += pattern.substr(open, close - open + 1);
    } else {
      std::vector<std::string> labels;
      size_t from = 0;
      while (true) {
        const size_t slash = ids.find('/', from);
        labels.push_back(Actions::bindingLabel(ids.substr(from, slash - from), gamepad));
        if (slash == std::string_view::npos) break;
        from = slash + 1;
      }
      out += joined(labels);
    }
    at = close + 1;
  }
  return out;
}

void BindingText::OnEnable() { apply(); }

void BindingText::Update() {
  if (version_ != Actions::version() || device_ != Input::lastDevice() || shownPattern_ != pattern) apply();
}

void BindingText::apply() {
  // The state is recorded before the label is looked up, so an object without a Text doesn't come
  // back here every frame.
  version_ = Actions::version();
  device_ = Input::lastDevice();
  shownPattern_ = pattern;
  Text* text = getComponent<Text>();
  if (!text) return;
  text->setText(resolve(pattern, device_ == InputDevice::Gamepad));
  if (!warned_ && text->text.find('{') != std::string::npos) {
    warned_ = true;
    Log::info("BindingText on {}: \"{}\" names an action that does not exist", object().path(), pattern);
  }
}

}  // namespace shift::platform
