#pragma once
// Surface looks and the process-wide material library. A renderer names its
// materials; each renderer gets its own copies, so blackening one car leaves the
// others alone. A name may also be a colour written "#RRGGBB" or "#RRGGBBAA".
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {

struct Material {
  std::string name;
  Color color;                      // main colour (multiplies the texture)
  std::string texture;              // texture name in content/, "" for none
  Color emission{0, 0, 0, 1};       // light the surface gives off
  bool operator==(const Material&) const = default;
};

// "#RRGGBB" or "#RRGGBBAA" as a colour; nullopt for anything else.
std::optional<Color> parseHexColor(std::string_view text);

class MaterialLibrary {
 public:
  // The one library of the process; holds "Default" (white) from the start.
  static MaterialLibrary& global();
  // Adds or replaces a material by its name.
  void add(Material m);
  // A copy of the named material (hex colours make a plain one); nullopt for unknown names.
  std::optional<Material> make(std::string_view name) const;
  // Back to "Default" alone.
  void reset();

 private:
  std::unordered_map<std::string, Material, StringHash, std::equal_to<>> materials_;
};

}  // namespace shift::platform
