// Registration of a Damage record's fields inside another component (included by Damage.h).
#include "platform/reflect/Reflect.h"

namespace shift::platform {

namespace damage_detail {
template <typename C, Damage C::*Member, typename F, F Damage::*Field>
void add(ClassInfo& info, const std::string& name) {
  using Tr = reflect_detail::Traits<F>;
  FieldInfo f;
  f.name = name;
  f.type = Tr::type();
  f.get = [](const Component& c) { return Tr::get((static_cast<const C&>(c).*Member).*Field); };
  f.set = [](Component& c, const Value& v) { Tr::set((static_cast<C&>(c).*Member).*Field, v); };
  info.addField(std::move(f));
}
}  // namespace damage_detail

template <typename C, Damage C::*Member>
void registerDamageFields(ClassInfo& info, const std::string& prefix) {
  using namespace damage_detail;
  add<C, Member, int, &Damage::value>(info, prefix + ".value");
  add<C, Member, bool, &Damage::ignoreDefense>(info, prefix + ".ignoreDefense");
  add<C, Member, bool, &Damage::activeRagdoll>(info, prefix + ".activeRagdoll");
  add<C, Member, Ref<SceneObject>, &Damage::sender>(info, prefix + ".sender");
  add<C, Member, Vec3, &Damage::hitPosition>(info, prefix + ".hitPosition");
  add<C, Member, int, &Damage::recoil_id>(info, prefix + ".recoil_id");
  add<C, Member, std::string, &Damage::attackName>(info, prefix + ".attackName");
}

}  // namespace shift::platform
