#pragma once
// A text label in the element's rectangle: font, size, colour, alignment and word
// wrapping. The renderer measures glyphs; wrap() breaks the text into lines for any
// measure, so the renderer and tests agree on where lines break.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace shift::platform {

class Text : public Graphic {
  SHIFT_CLASS(Text, Graphic)

 public:
  std::string text;
  // Font family name (a font in content/ or the system's DejaVu fonts).
  std::string font = "DejaVuSans";
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // True: lines break at spaces to fit the width; false: text runs past the edge.
  bool wrapping = true;
  // Distance between lines as a multiple of the font size.
  float lineSpacing = 1;

  // Sets the text.
  void setText(std::string value) { text = std::move(value); }

  // Breaks text into lines no wider than maxWidth by measure(line): at newlines, then between
  // words; a word wider than a line is broken between characters. outLines (cleared first) get
  // views into text without trailing spaces.
  static void wrap(std::string_view text, float maxWidth, const std::function<float(std::string_view)>& measure,
                   std::vector<std::string_view>& outLines);
};

}  // namespace shift::platform
