#pragma once
// Glyph atlas of DejaVu Sans (regular and bold) baked with stb_truetype at a few pixel
// sizes into one single-channel image, and the text layout on it: line breaks at '\n'
// and (when asked) at the box width, nine alignments, UTF-8 input (Latin-1 glyphs;
// other characters show as '?'). Layout and measurement need no GL and allocate nothing.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/render/RenderList.h"

namespace shift::app {

// One glyph placed on screen: pixel corners and atlas coordinates (0..1).
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

class FontAtlas {
 public:
  static constexpr std::array<float, 5> kBakedSizes{14, 20, 28, 40, 64};
  static constexpr int kFirstChar = 32;
  static constexpr int kCharCount = 224;  // 32..255

  // Bakes the atlas from the two TrueType files; returns false with error naming the file.
  bool load(const std::string& regularPath, const std::string& boldPath, std::string& error);
  bool loaded() const { return !pixels_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  // The atlas coverage, width() * height() bytes, top row first.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Atlas coordinates (0..1) of a fully covered spot, safe to sample with linear filtering: plain
  // quads drawn through it share the glyphs' texture and so their draw call.
  Vec2 solidUv() const { return solidUv_; }

  // Height of a line of text at this pixel size.
  float lineHeight(float size, bool bold = false) const;
  // Width of the widest line and the total height of text laid out without wrapping.
  Vec2 measure(std::string_view text, float size, bool bold = false) const;
  // Lays text out in box (wrapping at its width when wrap) with the alignment, calling
  // emit(const GlyphQuad&) for every visible glyph. Sizes below 1 draw nothing.
  template <typename Emit>
  void layout(std::string_view text, const Rect& box, float size, bool bold, bool wrap, TextAlign align,
              Emit&& emit) const;

 private:
  struct Baked {
    float size = 0;
    float ascent = 0, descent = 0, lineGap = 0;  // pixels at the baked size
    struct Char {
      float x0, y0, x1, y1;     // atlas pixels
      float xoff, yoff, xoff2, yoff2, advance;
    };
    std::array<Char, kCharCount> chars{};
  };
  const Baked& pick(float size, bool bold) const;
  static uint32_t nextCodepoint(std::string_view text, size_t& i);
  int charIndex(uint32_t cp) const;
  float advance(const Baked& b, uint32_t cp, float scale) const;
  // Finds the end of the line starting at begin: lineEnd excludes the break, next is where the
  // following line starts; returns the line's width.
  float breakLine(std::string_view text, size_t begin, const Baked& b, float scale, float maxWidth, bool wrap,
                  size_t& lineEnd, size_t& next) const;

  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  Vec2 solidUv_{0, 0};
  std::array<Baked, kBakedSizes.size()> regular_{}, bold_{};
};

template <typename Emit>
void FontAtlas::layout(std::string_view text, const Rect& box, float size, bool bold, bool wrap, TextAlign align,
                       Emit&& emit) const {
  if (!loaded() || size < 1 || text.empty()) return;
  const Baked& b = pick(size, bold);
  const float scale = size / b.size;
  const float line = (b.ascent - b.descent + b.lineGap) * scale;
  const int a = static_cast<int>(align);
  const int column = a % 3, row = a / 3;

  int lines = 0;
  if (row != 0) {
    for (size_t pos = 0, end = 0, next = 0; pos < text.size(); pos = next) {
      breakLine(text, pos, b, scale, box.w, wrap, end, next);
      ++lines;
    }
  }
  const float textHeight = lines * line - b.lineGap * scale;
  float y = box.y;
  if (row == 1) y = box.y + (box.h - textHeight) * 0.5f;
  if (row == 2) y = box.y + box.h - textHeight;

  const float texW = 1.0f / static_cast<float>(width_), texH = 1.0f / static_cast<float>(height_);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = 0, next = 0;
    const float w = breakLine(text, pos, b, scale, box.w, wrap, end, next);
    float x = box.x;
    if (column == 1) x = box.x + (box.w - w) * 0.5f;
    if (column == 2) x = box.x + box.w - w;
    // Whole pixels keep small text crisp.
    x = static_cast<float>(static_cast<int>(x + 0.5f));
    const float baseline = static_cast<float>(static_cast<int>(y + b.ascent * scale + 0.5f));
    for (size_t i = pos; i < end;) {
      const uint32_t cp = nextCodepoint(text, i);
      const Baked::Char& c = b.chars[static_cast<size_t>(charIndex(cp))];
      if (c.x1 > c.x0) {
        GlyphQuad q{x + c.xoff * scale, baseline + c.yoff * scale, x + c.xoff2 * scale, baseline + c.yoff2 * scale,
                    c.x0 * texW, c.y0 * texH, c.x1 * texW, c.y1 * texH};
        emit(q);
      }
      x += c.advance * scale;
    }
    y += line;
    pos = next;
  }
}

}  // namespace shift::app
