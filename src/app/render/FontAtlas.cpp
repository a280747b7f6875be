/*
 * Bakes two TrueType faces at several sizes into one square coverage image, then works out where
 * lines of text break and how much room they take. load has to succeed first: it fills the
 * per-size tables before the pixel buffer, and loaded() looks at that buffer. After that the other
 * methods only read. pick chooses a baked table, breakLine walks one line through nextCodepoint
 * and advance, and measure repeats breakLine until the text is used up.
 */
#include "app/render/FontAtlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace shift::app {

namespace {

bool readFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file counts as unreadable, so stb_truetype is not handed a buffer without bytes.
  return !out.empty();
}

}  // namespace

bool FontAtlas::load(const std::string& regularPath, const std::string& boldPath, std::string& error) {
  // stbtt_fontinfo points into these bytes instead of copying them, so they must outlive every use
  // of info.
  std::vector<unsigned char> files[2];
  const std::string* paths[2] = {&regularPath, &boldPath};
  stbtt_fontinfo info[2];
  for (int f = 0; f < 2; ++f) {
    if (!readFile(*paths[f], files[f])) {
      error = *paths[f] + ": cannot read the font file";
      return false;
    }
    if (!stbtt_InitFont(&info[f], files[f].data(), stbtt_GetFontOffsetForIndex(files[f].data(), 0))) {
      error = *paths[f] + ": not a TrueType font";
      return false;
    }
  }

  // Grow the atlas until every size of both faces fits.
  for (int side = 1024; side <= 4096; side *= 2) {
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * static_cast<size_t>(side));
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, pixels.data(), side, side, 0, 1, nullptr)) continue;
    // A solid block first, kept apart from the glyphs by the packer: a sample at its centre reads
    // full coverage even through linear filtering.
    constexpr int kSolid = 4;
    stbrp_rect solid{};
    solid.w = solid.h = kSolid;
    stbrp_pack_rects(static_cast<stbrp_context*>(pack.pack_info), &solid, 1);
    bool ok = solid.was_packed != 0;
    // Painted only now because stbtt_PackBegin zeroes the whole image.
    if (ok)
      for (int y = 0; y < kSolid; ++y)
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>((solid.y + y) * side + solid.x), kSolid, uint8_t{255});
    std::array<stbtt_packedchar, kCharCount> packed{};
    for (int f = 0; f < 2 && ok; ++f) {
      auto& faces = f == 0 ? regular_ : bold_;
      for (size_t s = 0; s < kBakedSizes.size() && ok; ++s) {
        const float size = kBakedSizes[s];
        if (!stbtt_PackFontRange(&pack, files[f].data(), 0, size, kFirstChar, kCharCount, packed.data())) {
          ok = false;
          break;
        }
        Baked& b = faces[s];
        b.size = size;
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info[f], &ascent, &descent, &gap);
        // The same scale stbtt_PackFontRange uses for a positive size, so the line metrics match
        // the baked glyphs.
        const float scale = stbtt_ScaleForPixelHeight(&info[f], size);
        b.ascent = static_cast<float>(ascent) * scale;
        b.descent = static_cast<float>(descent) * scale;
        b.lineGap = static_cast<float>(gap) * scale;
        for (int c = 0; c < kCharCount; ++c) {
          const stbtt_packedchar& p = packed[static_cast<size_t>(c)];
          b.chars[static_cast<size_t>(c)] = {static_cast<float>(p.x0), static_cast<float>(p.y0),
                                             static_cast<float>(p.x1), static_cast<float>(p.y1),
                                             p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance};
        }
      }
    }
    stbtt_PackEnd(&pack);
    // One range that does not fit drops the whole attempt; the next side starts with a fresh image
    // and overwrites the tables.
    if (!ok) continue;
    width_ = height_ = side;
    pixels_ = std::move(pixels);
    // A block packed at x = 0 gets its centre at 2, where full texels meet on both sides.
    const float centre = static_cast<float>(kSolid) * 0.5f;
    solidUv_ = Vec2((static_cast<float>(solid.x) + centre) / static_cast<float>(side),
                    (static_cast<float>(solid.y) + centre) / static_cast<float>(side));
    return true;
  }
  error = regularPath + ": the glyphs do not fit a 4096 x 4096 atlas";
  return false;
}

// Relies on kBakedSizes ascending. The 5% slack allows a slight enlargement: 29 needs 27.55 and
// gets 28, while 30 needs 28.5 and gets 40. Sizes past the last entry use the last.
const FontAtlas::Baked& FontAtlas::pick(float size, bool bold) const {
  const auto& faces = bold ? bold_ : regular_;
  // The smallest baked size at least as large: shrinking blurs less than enlarging.
  for (const Baked& b : faces)
    if (b.size >= size * 0.95f) return b;
  return faces.back();
}

// Decodes one UTF-8 character and moves i past it; i must be below text.size(). The bytes C3 A9
// give 3, then 3 * 64 + 41 = 233.
uint32_t FontAtlas::nextCodepoint(std::string_view text, size_t& i) {
  const auto c0 = static_cast<unsigned char>(text[i++]);
  if (c0 < 0x80) return c0;
  int extra = 0;
  uint32_t cp = 0;
  if ((c0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = c0 & 0x1Fu;
  } else if ((c0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = c0 & 0x0Fu;
  } else if ((c0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = c0 & 0x07u;
  } else {
    return '?';
  }
  for (int k = 0; k < extra; ++k) {
    // A cut-off sequence yields '?' and leaves i on the byte that broke it, which is then decoded
    // afresh.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
  }
  return cp;
}

// Gives an index that is always inside chars: control codes and anything above 255 turn into '?',
// index 31.
int FontAtlas::charIndex(uint32_t cp) const {
  if (cp < static_cast<uint32_t>(kFirstChar) || cp >= static_cast<uint32_t>(kFirstChar + kCharCount) ||
      (cp >= 127 && cp < 160))
    cp = '?';
  return static_cast<int>(cp) - kFirstChar;
}

float FontAtlas::advance(const Baked& b, uint32_t cp, float scale) const {
  if (cp == '\t') return b.chars[0].advance * 4 * scale;
  return b.chars[static_cast<size_t>(charIndex(cp))].advance * scale;
}

// Takes characters greedily until a newline, the width limit or the end of the text. With
// characters 10 wide and a limit of 35, "ab cd" overflows at 'c', so lineEnd is 2, next is 3 and
// the width 20.
float FontAtlas::breakLine(std::string_view text, size_t begin, const Baked& b, float scale, float maxWidth,
                           bool wrap, size_t& lineEnd, size_t& next) const {
  float x = 0, widthAtSpace = 0;
  size_t lastSpace = std::string_view::npos;
  size_t i = begin;
  while (i < text.size()) {
    if (text[i] == '\n') {
      lineEnd = i;
      next = i + 1;
      return x;
    }
    const size_t start = i;
    const uint32_t cp = nextCodepoint(text, i);
    const float adv = advance(b, cp, scale);
    // Never break before the first character, so every line makes progress.
    if (wrap && maxWidth > 0 && x + adv > maxWidth && start > begin && cp != ' ') {
      if (lastSpace != std::string_view::npos) {
        lineEnd = lastSpace;
        next = lastSpace + 1;
        return widthAtSpace;
      }
      // A word wider than the line is cut before the character that overflows, and nothing is
      // skipped.
      lineEnd = next = start;
      return x;
    }
    // The width is noted before the space is added, so a line broken here does not count it.
    if (cp == ' ') {
      lastSpace = start;
      widthAtSpace = x;
    }
    x += adv;
  }
  lineEnd = next = text.size();
  return x;
}

float FontAtlas::lineHeight(float size, bool bold) const {
  if (!loaded()) return size;
  const Baked& b = pick(size, bold);
  // descent is negative for ordinary fonts, so subtracting it adds the part below the baseline.
  return (b.ascent - b.descent + b.lineGap) * size / b.size;
}

Vec2 FontAtlas::measure(std::string_view text, float size, bool bold) const {
  if (!loaded() || text.empty() || size <= 0) return {0, 0};
  const Baked& b = pick(size, bold);
  const float scale = size / b.size;
  float widest = 0;
  int lines = 0;
  // A newline at the very end sets next to the text's size, so it adds no empty line.
  for (size_t pos = 0, end = 0, next = 0; pos < text.size(); pos = next) {
    widest = std::max(widest, breakLine(text, pos, b, scale, 0, false, end, next));
    ++lines;
  }
  // The gap belongs between lines, so the one after the last line is taken off.
  return {widest, static_cast<float>(lines) * lineHeight(size, bold) - b.lineGap * scale};
}

}  // namespace shift::app
