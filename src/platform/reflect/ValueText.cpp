/*
 * Formats a Value by visiting its variant with one overload per alternative, calling itself again
 * for list elements. The text is meant for reading: references are reduced to a path or name.
 */
#include "platform/reflect/ValueText.h"

#include <fmt/format.h>

#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::platform {

std::string valueToString(const Value& value) {
  // An alternative that no overload accepts makes std::visit fail to compile, so a new kind of
  // Value needs its text here.
  struct V {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return fmt::format("{}", f); }
    // The quotes tell the string "5" from the number 5; quotes inside the string are not escaped.
    std::string operator()(const std::string& s) const { return fmt::format("\"{}\"", s); }
    std::string operator()(const Vec2& p) const { return fmt::format("({}, {})", p.x, p.y); }
    std::string operator()(const Vec3& p) const { return fmt::format("({}, {}, {})", p.x, p.y, p.z); }
    std::string operator()(const Vec4& p) const {
      return fmt::format("({}, {}, {}, {})", p.x, p.y, p.z, p.w);
    }
    std::string operator()(const Quat& q) const {
      return fmt::format("({}, {}, {}, {})", q.x, q.y, q.z, q.w);
    }
    std::string operator()(const Color& c) const {
      return fmt::format("rgba({}, {}, {}, {})", c.r, c.g, c.b, c.a);
    }
    std::string operator()(const ObjectLink& l) const {
      // A link holding only a component also prints as none.
      if (!l.object) return "none";
      return l.object->path();
    }
    std::string operator()(const TemplateLink& l) const { return l.tmpl ? l.tmpl->name() : "none"; }
    std::string operator()(const BindingValue& b) const {
      return fmt::format("{}.{}({})", b.target.object ? b.target.object->path() : "none", b.method,
                         argToString(b.arg));
    }
    std::string operator()(const ValueList& list) const {
      std::string out = "[";
      for (size_t i = 0; i < list.size(); ++i) {
        // The separator goes before every element but the first: three ints give [1, 2, 3], an
        // empty list [].
        if (i) out += ", ";
        out += valueToString(list[i]);
      }
      return out + "]";
    }
  };
  return std::visit(V{}, value.v);
}

}  // namespace shift::platform
