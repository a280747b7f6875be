/*
 * Binds a clip's curve paths to live objects, mixes several clips into one pose, and works out
 * root motion and events between two playback times. bindClip fills a ClipBinding whose target
 * lists run parallel to the clip's curve lists. PoseMixer then takes a pose in the order begin,
 * add for each clip, apply: add only samples and accumulates into channels, and nothing reaches
 * the objects until apply. The channels hold raw pointers taken from the binding's handles, so the
 * three steps belong together in one frame.
 */
#include "platform/anim/ClipPlayback.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/typeinfo/ClassInfo.h"

#include <cmath>

namespace shift::platform {
namespace {

// An empty path means the animated root itself; any other path is looked up from the root's
// transform.
SceneObject* findTarget(SceneObject& root, const std::string& path) {
  if (path.empty()) return &root;
  Transform* t = root.transform().find(path);
  return t ? &t->object() : nullptr;
}

float& part(Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

}  // namespace

void bindClip(ClipBinding& out, const AnimationClip& clip, SceneObject& root, const Component& owner) {
  out.clip = &clip;
  out.transforms.clear();
  out.components.clear();
  for (const TransformCurve& c : clip.transformCurves) {
    SceneObject* o = findTarget(root, c.path);
    if (!o) Log::info("{} on {}: clip \"{}\" animates \"{}\", which is not there", owner.className(), root.path(), clip.name, c.path);
    // Missing targets are stored too, as unset handles. PoseMixer::add uses one index for the
    // curves and the targets, so skipping an entry here would shift every later curve onto the
    // wrong object.
    out.transforms.emplace_back(o);
  }
  for (const PropertyCurve& c : clip.propertyCurves) {
    SceneObject* o = findTarget(root, c.path);
    Component* comp = o && c.cls ? o->getComponent(*c.cls) : nullptr;
    if (!comp)
      Log::info("{} on {}: clip \"{}\" animates {}.{} on \"{}\", which is not there", owner.className(), root.path(),
                clip.name, c.className, c.fieldName, c.path);
    out.components.emplace_back(comp);
  }
}

// A linear search finds the channel that several clips share. The returned reference points into
// channels_ and a later push_back may invalidate it, so finish with one channel before asking for
// the next. fresh tells the caller that no earlier sample exists to blend with.
PoseMixer::Channel& PoseMixer::channel(const void* target, Kind kind, const FieldInfo* field, int component, bool& fresh) {
  for (Channel& c : channels_)
    if (c.target == target && c.kind == kind && c.field == field && c.component == component) {
      fresh = false;
      return c;
    }
  fresh = true;
  channels_.push_back({target, kind, field, component, Vec3(0), Quat(1, 0, 0, 0), 0});
  return channels_.back();
}

void PoseMixer::add(const ClipBinding& b, float t, float weight, bool skipRoot) {
  // Weights must be positive: a zero weight on a fresh channel would make the share below 0 / 0.
  if (!b.clip || weight <= 0) return;
  const AnimationClip& clip = *b.clip;
  for (size_t i = 0; i < clip.transformCurves.size() && i < b.transforms.size(); ++i) {
    const TransformCurve& c = clip.transformCurves[i];
    // Root position and rotation are left to RootMotion::add; root scale is still posed, since
    // RootMotion ignores it.
    if (skipRoot && c.path.empty() && c.channel != TransformChannel::Scale) continue;
    SceneObject* o = b.transforms[i].getOrNull();
    if (!o) continue;
    Transform& tr = o->transform();
    const Kind kind = c.channel == TransformChannel::Position   ? Kind::Position
                      : c.channel == TransformChannel::Rotation ? Kind::Rotation
                                                                : Kind::Scale;
    // Sampling starts from the object's current local values, so an axis without keys keeps what
    // it has. Evaluating its empty curve would give 0 instead.
    Vec3 sample = kind == Kind::Position   ? tr.localPosition()
                  : kind == Kind::Rotation ? tr.localEulerAngles()
                                           : tr.localScale();
    const Curve* axes[3] = {&c.x, &c.y, &c.z};
    for (int a = 0; a < 3; ++a)
      if (!axes[a]->empty()) part(sample, a) = axes[a]->evaluate(t);
    bool fresh = false;
    Channel& ch = channel(&tr, kind, nullptr, -1, fresh);
    ch.weight += weight;
    // Keeps a running weighted average. With weights 0.25 for A and 0.75 for B, A is stored first,
    // then B's share is 0.75 / 1.0, giving 0.25 A + 0.75 B. Totals other than 1 are averaged the
    // same way.
    const float share = weight / ch.weight;
    if (kind == Kind::Rotation) {
      const Quat q = math::euler(sample);
      ch.rotation = fresh ? q : math::slerp(ch.rotation, q, share);
    } else {
      ch.value = fresh ? sample : math::lerp(ch.value, sample, share);
    }
  }
  for (size_t i = 0; i < clip.propertyCurves.size() && i < b.components.size(); ++i) {
    const PropertyCurve& c = clip.propertyCurves[i];
    Component* comp = b.components[i].getOrNull();
    if (!comp || !c.field) continue;
    bool fresh = false;
    Channel& ch = channel(comp, Kind::Property, c.field, c.component, fresh);
    ch.weight += weight;
    const float v = c.curve.evaluate(t);
    ch.value.x = fresh ? v : math::lerpUnclamped(ch.value.x, v, weight / ch.weight);
  }
}

void PoseMixer::apply() {
  for (Channel& ch : channels_) {
    // A channel only some of the blended clips drive keeps the rest of its current value.
    const float w = math::clamp01(ch.weight);
    // Property channels point at a Component and all other kinds at a Transform, so kind must be
    // checked before the cast.
    Transform* tr = ch.kind == Kind::Property ? nullptr : static_cast<Transform*>(const_cast<void*>(ch.target));
    switch (ch.kind) {
      case Kind::Position: tr->setLocalPosition(math::lerp(tr->localPosition(), ch.value, w)); break;
      case Kind::Scale: tr->setLocalScale(math::lerp(tr->localScale(), ch.value, w)); break;
      case Kind::Rotation: tr->setLocalRotation(math::slerp(tr->localRotation(), ch.rotation, w)); break;
      case Kind::Property: {
        Component& comp = *static_cast<Component*>(const_cast<void*>(ch.target));
        Value cur = ch.field->get(comp);
        auto mix = [&](float old) { return math::lerpUnclamped(old, ch.value.x, w); };
        // A negative component means the field is a single float. If the field doesn't read as a
        // float, mixing the sample with itself yields the sample whatever the weight.
        if (ch.component < 0) cur = Value(mix(cur.is<float>() ? cur.as<float>() : ch.value.x));
        else if (cur.is<Color>()) {
          Color col = cur.as<Color>();
          float* parts[4] = {&col.r, &col.g, &col.b, &col.a};
          *parts[ch.component] = mix(*parts[ch.component]);
          cur = Value(col);
        } else if (cur.is<Vec2>()) {
          Vec2 x = cur.as<Vec2>();
          x[ch.component] = mix(x[ch.component]);
          cur = Value(x);
        } else if (cur.is<Vec3>()) {
          Vec3 x = cur.as<Vec3>();
          x[ch.component] = mix(x[ch.component]);
          cur = Value(x);
        } else if (cur.is<Vec4>()) {
          Vec4 x = cur.as<Vec4>();
          x[ch.component] = mix(x[ch.component]);
          cur = Value(x);
        }
        // A vector or colour is read whole, changed in one component and written back, so channels
        // for its other components, applied in turn, each build on the previous write.
        Scene::guarded(comp, "animated field", [&] { ch.field->set(comp, cur); });
        break;
      }
    }
  }
}

// Both times are unwrapped playback times, which is what lets the loop count be recovered from
// them. Of a rotation curve only y is used, as yaw; its x and z are dropped. any is set once a
// root curve is found, even if its change is zero.
void RootMotion::add(const AnimationClip& clip, float from, float to, float weight) {
  if (weight <= 0 || to == from) return;
  for (const TransformCurve& c : clip.transformCurves) {
    if (!c.path.empty() || c.channel == TransformChannel::Scale) continue;
    auto change = [&](const Curve& curve) {
      if (curve.empty()) return 0.0f;
      float d = curve.evaluate(clip.localTime(to)) - curve.evaluate(clip.localTime(from));
      if (clip.loop && clip.length > 0) {
        // Each loop boundary crossed adds one full clip's change. For a 1 s looping curve rising
        // from 0 to 2, going from 0.9 to 1.1 gives 0.2 - 1.8 = -1.6, plus one wrap of 2, so 0.4.
        // Playing backwards makes wraps negative and subtracts it.
        const float wraps = std::floor(to / clip.length) - std::floor(from / clip.length);
        d += wraps * (curve.evaluate(clip.length) - curve.evaluate(0));
      }
      return d;
    };
    any = true;
    if (c.channel == TransformChannel::Position) localDelta += weight * Vec3(change(c.x), change(c.y), change(c.z));
    else yawDelta += weight * change(c.y);
  }
}

void fireClipEvents(const AnimationClip& clip, float from, float to, Component& owner) {
  clip.forEachEventPassed(from, to, [&](const AnimationEvent& e) {
    if (owner.object().sendMessage(e.function, e.arg) == 0)
      Log::info("{} on {}: animation event \"{}\" of clip \"{}\" at {}s has no receiver", owner.className(),
                owner.object().path(), e.function, clip.name, e.time);
  });
}

}  // namespace shift::platform
