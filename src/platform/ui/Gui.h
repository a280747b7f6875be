#pragma once
// The immediate-mode GUI that behaviours draw from OnGUI. Each call appends a command
// to this frame's draw list, which the renderer draws over everything and tests read.
// The list is cleared, and colour, matrix, skin and groups reset, when the frame's GUI
// pass begins (the scene's beginGui); it stays readable until the next pass.
//
// GUI space: pixels from the top-left corner of the screen, y down (Screen::width() x
// Screen::height()). Inside a group, positions are relative to the group's corner and
// what falls outside the group is clipped. The GUI matrix maps GUI space to the screen;
// rotateAroundPivot turns it about a point, positive angles clockwise on screen.
// Commands keep their rectangle and clip in GUI space plus the matrix in force; the
// renderer applies the matrix to the clipped quad.
//
// Steady-state frames allocate nothing: commands and their strings are reused.
#include <array>
#include <glm/mat3x3.hpp>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/Rect.h"

namespace shift::platform {

// Fonts, sizes and colours of the GUI's boxes, labels and buttons; a component so the
// scene data can set one up and behaviours reference it.
class GuiSkin : public Component {
  SHIFT_CLASS(GuiSkin, Component)

 public:
  std::string font = "DejaVuSans";
  int fontSize = 12;
  Color boxBackground{0, 0, 0, 0.5f};
  Color boxText{1, 1, 1, 1};
  TextAnchor boxAlignment = TextAnchor::UpperCenter;
  Color labelText{1, 1, 1, 1};
  TextAnchor labelAlignment = TextAnchor::UpperLeft;
  bool labelWordWrap = true;
  Color buttonBackground{0.3f, 0.3f, 0.3f, 1};
  Color buttonText{1, 1, 1, 1};
  TextAnchor buttonAlignment = TextAnchor::MiddleCenter;

  // The built-in skin used when none is set.
  static const GuiSkin& defaultSkin();
};

struct GuiCommand {
  enum class Kind { Box, Label, ImageLabel, Texture, Button };
  Kind kind = Kind::Box;
  // GUI space (group offsets applied, before the matrix).
  Rect rect;
  // Clip rectangle in GUI space (the screen when no group is open).
  Rect clip;
  // The GUI matrix in force (GUI space to screen, y down).
  glm::mat3 matrix{1};
  // The GUI colour in force.
  Color color;
  // Text of boxes, labels and buttons; texture name of textures and image labels.
  std::string text;
  std::string texture;
  // The skin's style, with the GUI colour multiplied in.
  std::string font;
  int fontSize = 12;
  Color textColor;
  Color backgroundColor{0, 0, 0, 0};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;

  // The rectangle's corners on screen (top-left, top-right, bottom-right, bottom-left; y down).
  std::array<Vec2, 4> screenCorners() const;
};

class Gui {
 public:
  // A box (background and centred text).
  static void box(const Rect& r, std::string_view text);
  // A text label.
  static void label(const Rect& r, std::string_view text);
  // A label showing a texture fitted into the rectangle.
  static void labelImage(const Rect& r, std::string_view texture);
  // A texture stretched over the rectangle.
  static void drawTexture(const Rect& r, std::string_view texture);
  // A button; returns true in the frame a click (finger 0 down and up inside it) ends on it.
  static bool button(const Rect& r, std::string_view text);
  // Opens a group: later positions are relative to r's corner and clipped to it.
  static void beginGroup(const Rect& r);
  // Closes the innermost group; an end without a begin is logged and ignored.
  static void endGroup();

  // The GUI colour, multiplied into everything drawn after it is set.
  static Color color();
  static void setColor(const Color& c);
  // The skin in force (never null; the default skin until one is set).
  static const GuiSkin& skin();
  // Uses skin from now on; nullptr goes back to the default skin.
  static void setSkin(const GuiSkin* skin);
  // The GUI matrix.
  static glm::mat3 matrix();
  static void setMatrix(const glm::mat3& m);
  // Turns the GUI matrix by angleDegrees (clockwise on screen) about pivot, given in the
  // current group's coordinates.
  static void rotateAroundPivot(float angleDegrees, Vec2 pivot);
  // A screen point (bottom-left origin, y up) in GUI space (top-left origin, y down), before the matrix.
  static Vec2 screenToGuiPoint(Vec2 screen);

  // This frame's commands, in call order.
  static std::span<const GuiCommand> commands();
  // Starts a frame's GUI pass: clears the list and resets colour, matrix, skin and groups.
  static void beginFrame();
  // Ends it: groups left open are logged and closed.
  static void endFrame();
};

}  // namespace shift::platform
