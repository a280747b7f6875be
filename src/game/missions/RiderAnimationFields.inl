// Registration of the rider behaviours' shared fields (included by RiderAnimation.h).
#include "platform/reflect/Reflect.h"

namespace shift::game {

namespace rider_detail {
// One clip name of the nested clip set, as the field "animations.<clip>".
template <typename C, std::string RiderAnimation::Animations::*Clip>
void addClip(platform::ClassInfo& info, const char* name) {
  using Tr = platform::reflect_detail::Traits<std::string>;
  platform::FieldInfo f;
  f.name = name;
  f.type = Tr::type();
  f.get = [](const platform::Component& c) { return Tr::get(static_cast<const C&>(c).animations.*Clip); };
  f.set = [](platform::Component& c, const platform::Value& v) { Tr::set(static_cast<C&>(c).animations.*Clip, v); };
  info.addField(std::move(f));
}
}  // namespace rider_detail

template <typename C>
void RiderAnimation::registerShared(platform::ClassBuilder<C>& r) {
  using platform::Access;
  using rider_detail::addClip;
  r.template field<&RiderAnimation::player>("player");
  r.template field<&RiderAnimation::playerRoot>("playerRoot");
  r.template field<&RiderAnimation::eventPoint>("eventPoint");
  r.template field<&RiderAnimation::hardcrash>("hardcrash");
  platform::ClassInfo& info = C::staticClass();
  addClip<C, &Animations::stand>(info, "animations.stand");
  addClip<C, &Animations::ride>(info, "animations.ride");
  addClip<C, &Animations::right>(info, "animations.right");
  addClip<C, &Animations::left>(info, "animations.left");
  addClip<C, &Animations::back>(info, "animations.back");
  addClip<C, &Animations::jump>(info, "animations.jump");
}

template <typename C>
void RiderAnimation::registerSharedTail(platform::ClassBuilder<C>& r) {
  using platform::Access;
  r.template field<&RiderAnimation::myPosition>("myPosition", Access::ReadOnly);
  r.template field<&RiderAnimation::myRotation>("myRotation", Access::ReadOnly);
  r.template field<&RiderAnimation::timer>("timer", Access::ReadOnly);
  r.template field<&RiderAnimation::RestTime>("RestTime");
}

}  // namespace shift::game
