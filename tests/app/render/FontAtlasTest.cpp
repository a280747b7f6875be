// Text layout on the baked DejaVu atlas: measuring, line breaks, wrapping and the nine
// alignments, with no GL needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/render/FontAtlas.h"

namespace shift::app {
namespace {

// The fonts are read from the system's folder, so both DejaVu files must be installed there for
// the suite to load its atlas.
const char* kFonts = "/usr/share/fonts/truetype/dejavu";

class FontAtlasTest : public ::testing::Test {
 protected:
  // One atlas is loaded for the whole suite and shared. The tests only measure, lay out and read
  // pixels with it; the one that needs a failing load makes an atlas of its own.
  static void SetUpTestSuite() {
    atlas_ = new FontAtlas();
    std::string error;
    ASSERT_TRUE(atlas_->load(std::string(kFonts) + "/DejaVuSans.ttf", std::string(kFonts) + "/DejaVuSans-Bold.ttf", error))
        << error;
  }
  static void TearDownTestSuite() { delete atlas_; }

  // Bounds of the glyphs laid out; also counts them and the distinct baselines (rows).
  struct Laid {
    // The bounds start inside out, so the first glyph replaces all four. With no glyphs they stay
    // that way and x1 - x0 is hugely negative, so a width means something only when glyphs is
    // above 0.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    int glyphs = 0;
  };
  static Laid lay(std::string_view text, const Rect& box, float size, bool wrap, TextAlign align) {
    Laid l;
    atlas_->layout(text, box, size, false, wrap, align, [&](const GlyphQuad& q) {
      l.x0 = std::min(l.x0, q.x0);
      l.y0 = std::min(l.y0, q.y0);
      l.x1 = std::max(l.x1, q.x1);
      l.y1 = std::max(l.y1, q.y1);
      ++l.glyphs;
    });
    return l;
  }
  static FontAtlas* atlas_;
};
FontAtlas* FontAtlasTest::atlas_ = nullptr;

// Only the regular font is missing while the bold one exists, so the error has to name the right
// file, and a failed load must leave the atlas reporting itself as not loaded.
TEST_F(FontAtlasTest, MissingFontFileIsNamedInTheError) {
  FontAtlas a;
  std::string error;
  EXPECT_FALSE(a.load("/nonexistent/Font.ttf", std::string(kFonts) + "/DejaVuSans-Bold.ttf", error));
  EXPECT_NE(error.find("/nonexistent/Font.ttf"), std::string::npos);
  EXPECT_FALSE(a.loaded());
}

TEST_F(FontAtlasTest, WiderTextAndLargerSizesMeasureLarger) {
  const Vec2 small = atlas_->measure("Shift", 20);
  EXPECT_GT(small.x, 20);
  EXPECT_GT(atlas_->measure("Shift City", 20).x, small.x);
  // Twice the size gives about twice the width, within 15% of the small width: if "Shift" measured
  // 45 at size 20, anything from 83.25 to 96.75 would pass at size 40.
  EXPECT_NEAR(atlas_->measure("Shift", 40).x, small.x * 2, small.x * 0.15f);
  const Vec2 two = atlas_->measure("Shift\nCity", 20);
  // A line break adds one line height to the height of a single line.
  EXPECT_NEAR(two.y, atlas_->lineHeight(20) + small.y, 1.0f);
  EXPECT_EQ(atlas_->measure("", 20).x, 0);
}

TEST_F(FontAtlasTest, WrappingKeepsLinesInsideTheBox) {
  const Rect box{0, 0, 120, 400};
  const std::string_view text = "the quick brown fox jumps over the lazy dog";
  const Laid one = lay(text, box, 20, false, TextAlign::UpperLeft);
  const Laid wrapped = lay(text, box, 20, true, TextAlign::UpperLeft);
  // Confirms that the text is too wide for the box when unwrapped; without this the wrapped check
  // below could pass with no wrapping done.
  EXPECT_GT(one.x1, box.w);
  EXPECT_LE(wrapped.x1, box.w + 1);
  // More than three line heights from top to bottom takes roughly four rows or more.
  EXPECT_GT(wrapped.y1 - wrapped.y0, 3 * atlas_->lineHeight(20));
  EXPECT_EQ(wrapped.glyphs, one.glyphs) << "breaking at spaces drops the spaces only";
  // A word longer than the box is cut between letters instead of looping forever.
  const Laid longWord = lay("Supercalifragilistic", {0, 0, 30, 400}, 20, true, TextAlign::UpperLeft);
  // The word has 20 letters, so none is lost or repeated at the cuts.
  EXPECT_EQ(longWord.glyphs, 20);
}

TEST_F(FontAtlasTest, AlignmentPlacesTextInsideTheBox) {
  const Rect box{100, 50, 400, 200};
  struct Case {
    TextAlign align;
    float wantX;  // 0 left, 0.5 centre, 1 right
    float wantY;
  };
  const Case cases[] = {{TextAlign::UpperLeft, 0, 0},     {TextAlign::UpperCenter, 0.5f, 0},
                        {TextAlign::UpperRight, 1, 0},    {TextAlign::MiddleLeft, 0, 0.5f},
                        {TextAlign::MiddleCenter, 0.5f, 0.5f}, {TextAlign::MiddleRight, 1, 0.5f},
                        {TextAlign::LowerLeft, 0, 1},     {TextAlign::LowerCenter, 0.5f, 1},
                        {TextAlign::LowerRight, 1, 1}};
  for (const Case& c : cases) {
    const Laid l = lay("Hello", box, 28, false, c.align);
    // The space left over in the box is shared out by the wanted fraction. If the word spans 70 of
    // the 400 units, freeX is 330, and the text should start 0, 165 or 330 from the box's left
    // edge. The spans come from the glyph quads and not from the full line height, so the match is
    // approximate.
    const float freeX = box.w - (l.x1 - l.x0), freeY = box.h - (l.y1 - l.y0);
    EXPECT_NEAR(l.x0 - box.x, freeX * c.wantX, 6) << static_cast<int>(c.align);
    EXPECT_NEAR(l.y0 - box.y, freeY * c.wantY, 12) << static_cast<int>(c.align);
  }
}

// The euro sign is valid UTF-8 of three bytes and must give one glyph as wide as "?". The lone
// byte C3 opens a two-byte character whose second byte is absent, and must still give one glyph.
TEST_F(FontAtlasTest, UnknownCharactersAndBrokenUtf8ShowAsQuestionMarks) {
  const Laid q = lay("?", {0, 0, 100, 100}, 20, false, TextAlign::UpperLeft);
  const Laid euro = lay("\xe2\x82\xac", {0, 0, 100, 100}, 20, false, TextAlign::UpperLeft);
  const Laid broken = lay("\xc3", {0, 0, 100, 100}, 20, false, TextAlign::UpperLeft);
  EXPECT_EQ(euro.glyphs, 1);
  EXPECT_FLOAT_EQ(euro.x1 - euro.x0, q.x1 - q.x0);
  EXPECT_EQ(broken.glyphs, 1);
  // Five bytes but three characters: each accented letter takes two bytes and must come out as one
  // glyph.
  EXPECT_EQ(lay("\xc3\xa9t\xc3\xa9", {0, 0, 100, 100}, 20, false, TextAlign::UpperLeft).glyphs, 3);
}

TEST_F(FontAtlasTest, SolidSpotIsFullyCoveredAndNoGlyphOverlapsIt) {
  const int w = atlas_->width(), h = atlas_->height();
  const Vec2 uv = atlas_->solidUv();
  // Turns the texture coordinate into a texel index: u = 0.25 in an atlas 512 wide gives cx = 128,
  // and the texels checked below are 127 and 128.
  const int cx = static_cast<int>(uv.x * static_cast<float>(w)), cy = static_cast<int>(uv.y * static_cast<float>(h));
  // Keeps the spot off the atlas's border, so that the reads at cx - 1 and cy - 1 stay inside the
  // image.
  ASSERT_GE(cx, 1);
  ASSERT_GE(cy, 1);
  ASSERT_LT(cx, w - 1);
  ASSERT_LT(cy, h - 1);
  // Linear filtering at the centre reads the 2 x 2 texels around it; one more ring for rounding.
  for (int y = cy - 1; y <= cy; ++y)
    for (int x = cx - 1; x <= cx; ++x) EXPECT_EQ(atlas_->pixels()[static_cast<size_t>(y * w + x)], 255) << x << "," << y;
  // The 94 printable ASCII characters from '!' to '~'; the space is left out.
  std::string all;
  for (int c = 33; c < 127; ++c) all += static_cast<char>(c);
  for (float size : FontAtlas::kBakedSizes)
    for (bool bold : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "size " << size << (bold ? " bold" : ""));
      atlas_->layout(all, {0, 0, 100000, 1000}, size, bold, false, TextAlign::UpperLeft, [&](const GlyphQuad& q) {
        // A glyph is clear of the spot when it lies wholly to one side of the 2 x 2 block, and
        // touching its edge is allowed. With cx = 128 the block runs from 127 to 129, so a glyph
        // ending at 127 passes, while one ending at 127.5 must be clear on another side.
        const bool apart = q.u1 * static_cast<float>(w) <= static_cast<float>(cx - 1) ||
                           q.u0 * static_cast<float>(w) >= static_cast<float>(cx + 1) ||
                           q.v1 * static_cast<float>(h) <= static_cast<float>(cy - 1) ||
                           q.v0 * static_cast<float>(h) >= static_cast<float>(cy + 1);
        EXPECT_TRUE(apart) << q.u0 << "," << q.v0 << " - " << q.u1 << "," << q.v1;
      });
    }
}

}  // namespace
}  // namespace shift::app
