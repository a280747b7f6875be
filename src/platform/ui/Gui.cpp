/*
 * Collects the GUI calls of a frame into a list of draw commands held in one shared State.
 * beginFrame resets that state, drawing calls go through append, which stamps each command with
 * the group offset, clip, matrix, colour and skin in force at that moment, and endFrame closes
 * leftover groups while leaving the list readable. Later changes to colour, matrix or skin
 * therefore do not affect commands already added. Buttons are tested against the touch input in
 * the same call that adds them, so no control keeps state between frames.
 */
#include "platform/ui/Gui.h"

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/reflect/Reflect.h"

namespace shift::platform {

SHIFT_REGISTER(GuiSkin) {
  // Listed in the order TextAnchor declares its values, so the position of a name equals its enum
  // value; a change to one needs the same change to the other.
  const std::vector<std::string> anchors = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                            "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
  r.field<&GuiSkin::font>("font");
  r.field<&GuiSkin::fontSize>("fontSize");
  r.field<&GuiSkin::boxBackground>("boxBackground");
  r.field<&GuiSkin::boxText>("boxText");
  r.enumField<&GuiSkin::boxAlignment>("boxAlignment", anchors);
  r.field<&GuiSkin::labelText>("labelText");
  r.enumField<&GuiSkin::labelAlignment>("labelAlignment", anchors);
  r.field<&GuiSkin::labelWordWrap>("labelWordWrap");
  r.field<&GuiSkin::buttonBackground>("buttonBackground");
  r.field<&GuiSkin::buttonText>("buttonText");
  r.enumField<&GuiSkin::buttonAlignment>("buttonAlignment", anchors);
}

const GuiSkin& GuiSkin::defaultSkin() {
  static const GuiSkin skin;
  return skin;
}

namespace {

constexpr int kMaxGroups = 32;

struct Group {
  Vec2 offset{0};
  Rect clip;
};

struct State {
  std::vector<GuiCommand> commands;
  // Commands in use this frame. Entries of the vector past count are left from earlier frames and
  // wait to be overwritten.
  size_t count = 0;
  std::array<Group, kMaxGroups> groups{};
  int depth = 0;
  int overflow = 0;  // groups begun beyond kMaxGroups, so their ends still match
  Color color;
  glm::mat3 matrix{1};
  const GuiSkin* skin = nullptr;
  State() { commands.reserve(64); }
};

State& state() {
  static State s;
  return s;
}

Rect screenRect() { return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// Needs only the innermost group, because beginGroup stores offsets already summed over the outer
// groups.
Vec2 offset() {
  const State& s = state();
  return s.depth > 0 ? s.groups[static_cast<size_t>(s.depth - 1)].offset : Vec2{0};
}

Rect clip() {
  const State& s = state();
  return s.depth > 0 ? s.groups[static_cast<size_t>(s.depth - 1)].clip : screenRect();
}

// Multiplies channel by channel, alpha included: white text under a GUI colour of (1, 0, 0, 0.5)
// comes out as (1, 0, 0, 0.5).
Color tint(Color a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Takes the next slot and fills in every field, since a reused slot still holds an old command.
// The text style defaults to the label's; box and button overwrite it. The returned reference
// holds only until the next append, which may reallocate the vector.
GuiCommand& append(GuiCommand::Kind kind, const Rect& r) {
  State& s = state();
  if (s.count == s.commands.size()) s.commands.emplace_back();
  GuiCommand& c = s.commands[s.count++];
  Vec2 o = offset();
  c.kind = kind;
  c.rect = {r.x + o.x, r.y + o.y, r.width, r.height};
  c.clip = clip();
  c.matrix = s.matrix;
  c.color = s.color;
  // clear and assign keep the string's buffer, which is what lets a reused command avoid
  // allocating.
  c.text.clear();
  c.texture.clear();
  const GuiSkin& skin = Gui::skin();
  c.font.assign(skin.font);
  c.fontSize = skin.fontSize;
  c.textColor = tint(skin.labelText, s.color);
  c.backgroundColor = Color{0, 0, 0, 0};
  c.alignment = skin.labelAlignment;
  c.wordWrap = false;
  return c;
}

Vec2 apply(const glm::mat3& m, Vec2 p) {
  glm::vec3 q = m * glm::vec3(p, 1);
  return {q.x, q.y};
}

// True when a GUI-space point (after the matrix) lies in r and in the clip.
bool hits(const GuiCommand& c, Vec2 screenGui) {
  // The rectangle and clip are stored before the matrix, so the point is taken back through the
  // inverse instead of transforming both rectangles. This also works for turned buttons.
  Vec2 p = apply(glm::inverse(c.matrix), screenGui);
  return c.rect.contains(p) && c.clip.contains(p);
}

}  // namespace

std::array<Vec2, 4> GuiCommand::screenCorners() const {
  return {apply(matrix, {rect.xMin(), rect.yMin()}), apply(matrix, {rect.xMax(), rect.yMin()}),
          apply(matrix, {rect.xMax(), rect.yMax()}), apply(matrix, {rect.xMin(), rect.yMax()})};
}

void Gui::box(const Rect& r, std::string_view text) {
  GuiCommand& c = append(GuiCommand::Kind::Box, r);
  const GuiSkin& skin = Gui::skin();
  c.text.assign(text);
  c.textColor = tint(skin.boxText, c.color);
  c.backgroundColor = tint(skin.boxBackground, c.color);
  c.alignment = skin.boxAlignment;
}

void Gui::label(const Rect& r, std::string_view text) {
  GuiCommand& c = append(GuiCommand::Kind::Label, r);
  c.text.assign(text);
  c.wordWrap = skin().labelWordWrap;
}

void Gui::labelImage(const Rect& r, std::string_view texture) {
  GuiCommand& c = append(GuiCommand::Kind::ImageLabel, r);
  c.texture.assign(texture);
}

void Gui::drawTexture(const Rect& r, std::string_view texture) {
  GuiCommand& c = append(GuiCommand::Kind::Texture, r);
  c.texture.assign(texture);
}

// The command is added before the touch is looked at, so the button is drawn whatever the result.
bool Gui::button(const Rect& r, std::string_view text) {
  GuiCommand& c = append(GuiCommand::Kind::Button, r);
  const GuiSkin& skin = Gui::skin();
  c.text.assign(text);
  c.textColor = tint(skin.buttonText, c.color);
  c.backgroundColor = tint(skin.buttonBackground, c.color);
  c.alignment = skin.buttonAlignment;
  const Touch* t = Input::findTouch(0);
  if (!t || t->phase != TouchPhase::Ended) return false;
  // Both ends of the touch are tested against this frame's rectangle, clip and matrix, so a finger
  // that slid on from elsewhere, or off before lifting, does not click.
  return hits(c, screenToGuiPoint(t->position)) && hits(c, screenToGuiPoint(t->pressPosition));
}

void Gui::beginGroup(const Rect& r) {
  State& s = state();
  if (s.depth == kMaxGroups) {
    // Groups past the limit are only counted; what is drawn in them keeps the offset and clip of
    // the last stored group.
    ++s.overflow;
    return;
  }
  Vec2 o = offset();
  Rect abs{r.x + o.x, r.y + o.y, r.width, r.height};
  // Clipping to the parent's clip keeps a nested group from drawing outside its parents. A group
  // at (80, 80) sized 50 x 50 inside a 100 x 100 group at the origin gets the clip (80, 80, 20,
  // 20).
  Group g{abs.position(), Rect::intersect(clip(), abs)};
  s.groups[static_cast<size_t>(s.depth++)] = g;
}

void Gui::endGroup() {
  State& s = state();
  // Overflowed groups are the innermost ones, so their ends must be used up before a stored group
  // is closed.
  if (s.overflow > 0) {
    --s.overflow;
    return;
  }
  if (s.depth == 0) {
    Log::info("GUI: endGroup without a matching beginGroup");
    return;
  }
  --s.depth;
}

Color Gui::color() { return state().color; }
void Gui::setColor(const Color& c) { state().color = c; }

const GuiSkin& Gui::skin() {
  const GuiSkin* s = state().skin;
  return s ? *s : GuiSkin::defaultSkin();
}

// Keeps the pointer, not a copy, so the skin must outlive its use here; beginFrame drops it.
// Commands copy the style they need.
void Gui::setSkin(const GuiSkin* skin) { state().skin = skin; }

glm::mat3 Gui::matrix() { return state().matrix; }
void Gui::setMatrix(const glm::mat3& m) { state().matrix = m; }

void Gui::rotateAroundPivot(float angleDegrees, Vec2 pivot) {
  // The matrix works on GUI space with group offsets applied, so the pivot is moved there first.
  Vec2 p = pivot + offset();
  float a = angleDegrees * math::kDeg2Rad;
  float c = std::cos(a), s = std::sin(a);
  glm::mat3 to(1), back(1), turn(1);
  // glm matrices are indexed by column, so the translation goes in column 2.
  to[2] = glm::vec3(p, 1);
  back[2] = glm::vec3(-p, 1);
  // With y down, this standard rotation turns clockwise on screen.
  turn[0] = glm::vec3(c, s, 0);
  turn[1] = glm::vec3(-s, c, 0);
  State& st = state();
  // Read from right to left: the existing matrix, then the pivot to the origin, the turn, and the
  // pivot back. With 90 degrees, a point 1 to the right of the pivot ends 1 below it.
  st.matrix = to * turn * back * st.matrix;
}

// On a screen 600 high, y 100 from the bottom becomes y 500 from the top.
Vec2 Gui::screenToGuiPoint(Vec2 screen) { return {screen.x, static_cast<float>(Screen::height()) - screen.y}; }

std::span<const GuiCommand> Gui::commands() {
  const State& s = state();
  return {s.commands.data(), s.count};
}

void Gui::beginFrame() {
  State& s = state();
  // Only the count is reset; the commands stay in the vector so their strings can be reused.
  s.count = 0;
  s.depth = 0;
  s.overflow = 0;
  s.color = Color{};
  s.matrix = glm::mat3(1);
  s.skin = nullptr;
}

void Gui::endFrame() {
  State& s = state();
  if (s.depth > 0 || s.overflow > 0) {
    Log::info("GUI: {} group(s) left open at the end of the frame", s.depth + s.overflow);
    s.depth = 0;
    s.overflow = 0;
  }
}

}  // namespace shift::platform
