#pragma once
// The process-wide library of animation clips and animator controllers, by name.
// Content authors write them as JSON (content/anim/*.json):
//
//   {"clips": [{"name": "Wave", "length": 1, "loop": true,
//               "curves": [{"path": "Torso/ArmR", "property": "localRotation", "z": [[0, 0], [0.5, 90], [1, 0]]},
//                          {"path": "", "property": "Image.color.a", "keys": [[0, 0], [1, 1]]}],
//               "events": [{"time": 0.5, "function": "DisableSpark"}, {"time": 0.9, "function": "Hit", "arg": 2}]}],
//    "controllers": [{"name": "Fade", "defaultState": "Clear",
//                     "parameters": [{"name": "Fade", "type": "bool"}],
//                     "states": [{"name": "Clear", "clip": "FadeClear"}, {"name": "Dark", "clip": "FadeIn"}],
//                     "transitions": [{"from": "Clear", "to": "Dark", "duration": 0.1,
//                                      "conditions": [{"parameter": "Fade", "mode": "If"}]}]}]}
//
// Curve properties: localPosition, localRotation (Euler degrees), localScale with x/y/z key lists,
// or "Class.field[.component]" with "keys" for a registered float, colour or vector field.
// Transition "from" may be "Any". Condition modes: If, IfNot, Greater, Less, Equals, NotEqual.
// Every fault is reported as "file: json-pointer: message" and the faulty entry is skipped.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/Object.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {

class AnimationLibrary {
 public:
  // The one library of the process.
  static AnimationLibrary& global();

  // Adds (or replaces by name) a clip built in code; pointers to a replaced clip stay valid.
  const AnimationClip& addClip(AnimationClip clip);
  // Adds (or replaces by name) a controller; its states must point at clips of this library.
  const AnimatorController& addController(AnimatorController controller);
  // Clip or controller by name, or nullptr.
  const AnimationClip* findClip(std::string_view name) const;
  const AnimatorController* findController(std::string_view name) const;

  // Parses one JSON document (text) as if read from `file`; adds every valid clip, then every
  // valid controller. Appends "file: pointer: message" lines to errors; returns true when none.
  bool loadText(std::string_view text, const std::string& file, std::vector<std::string>& errors);
  // Reads and loads one file; an unreadable file is one error line.
  bool loadFile(const std::string& path, std::vector<std::string>& errors);
  // Loads every *.json under dir in name order: all clips first, then all controllers, so a
  // controller may name clips of any file. A missing directory is one error line.
  bool loadDirectory(const std::string& dir, std::vector<std::string>& errors);
  // Back to empty, as the process starts; what was handed out stays alive for players holding it.
  void reset();

 private:
  bool loadDocuments(const std::vector<std::pair<std::string, nlohmann::json>>& docs,
                     std::vector<std::string>& errors);
  std::unordered_map<std::string, std::unique_ptr<AnimationClip>, StringHash, std::equal_to<>> clips_;
  std::unordered_map<std::string, std::unique_ptr<AnimatorController>, StringHash, std::equal_to<>>
      controllers_;
  std::vector<std::unique_ptr<AnimationClip>> retiredClips_;
  std::vector<std::unique_ptr<AnimatorController>> retiredControllers_;
};

}  // namespace shift::platform
