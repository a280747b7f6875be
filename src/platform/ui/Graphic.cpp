/*
 * Registers the serialized fields of the drawable elements, keeps an image's fill in range and
 * breaks text into lines. Text::wrap() cuts the text at newlines and hands each paragraph to
 * wrapParagraph(), which fills lines greedily using the caller's measure function. The lines are
 * views into the caller's text, so that text must outlive them.
 */
#include "platform/ui/Graphic.h"

#include "platform/reflect/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace shift::platform {

SHIFT_REGISTER(Graphic) {
  r.field<&Graphic::color>("color");
  r.field<&Graphic::raycastTarget>("raycastTarget");
}

SHIFT_REGISTER(Image) {
  r.field<&Image::sprite>("sprite");
  r.enumField<&Image::fillMethod>("fillMethod", {"None", "Horizontal", "Vertical"});
  r.field<&Image::fillAmount>("fillAmount");
  r.field<&Image::fillOrigin>("fillOrigin");
}

SHIFT_REGISTER(Text) {
  r.field<&Text::text>("text");
  r.field<&Text::font>("font");
  r.field<&Text::fontSize>("fontSize");
  r.enumField<&Text::alignment>("alignment", {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
  r.field<&Text::wrapping>("wrapping");
  r.field<&Text::lineSpacing>("lineSpacing");
}

RectTransform* Graphic::rectTransform() const { return object().getComponent<RectTransform>(); }

void Image::setFillAmount(float value) { fillAmount = math::clamp01(value); }

// The registered field can be set without going through setFillAmount(), so the value is clamped
// once more here.
void Image::Awake() { fillAmount = math::clamp01(fillAmount); }

namespace {

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

void wrapParagraph(std::string_view para, float maxWidth, const std::function<float(std::string_view)>& measure,
                   std::vector<std::string_view>& out) {
  size_t lineStart = 0;
  while (lineStart < para.size() && para[lineStart] == ' ') ++lineStart;
  // An empty or all-space paragraph still yields one empty line, which keeps blank lines: "a\n\nb"
  // gives three.
  if (lineStart >= para.size()) {
    out.push_back(para.substr(para.size()));
    return;
  }
  while (lineStart < para.size()) {
    size_t end = lineStart;    // end of the longest fitting run of whole words
    size_t cursor = lineStart;
    while (cursor < para.size()) {
      size_t wordEnd = para.find(' ', cursor);
      if (wordEnd == std::string_view::npos) wordEnd = para.size();
      // Measures the whole run from the line's start, inner spaces included. With one unit per
      // character and maxWidth 6, "aa bbb c" accepts "aa" (2) and "aa bbb" (6), rejects the full
      // 8, and leaves "c" for the next line.
      if (measure(para.substr(lineStart, wordEnd - lineStart)) > maxWidth) break;
      end = wordEnd;
      cursor = wordEnd;
      while (cursor < para.size() && para[cursor] == ' ') ++cursor;
    }
    if (end == lineStart) {
      // Not even one word fits: break it between characters (at least one per line).
      end = lineStart + 1;
      // With maxWidth 4, "abcdef" grows to "abcd" and the next line takes "ef". Starting from one
      // character guarantees progress even when maxWidth is smaller than any character.
      while (end < para.size() && para[end] != ' ' && measure(para.substr(lineStart, end + 1 - lineStart)) <= maxWidth)
        ++end;
    }
    out.push_back(trimRight(para.substr(lineStart, end - lineStart)));
    lineStart = end;
    while (lineStart < para.size() && para[lineStart] == ' ') ++lineStart;
  }
}

}  // namespace

void Text::wrap(std::string_view text, float maxWidth, const std::function<float(std::string_view)>& measure,
                std::vector<std::string_view>& outLines) {
  outLines.clear();
  size_t start = 0;
  // The last paragraph is handled before the exit test, so empty text gives one empty line and a
  // trailing newline adds one.
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    wrapParagraph(para, maxWidth, measure, outLines);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

}  // namespace shift::platform
