/*
 * Supplies a component that logs its lifecycle hooks, and helpers that search the log by exact
 * text. RegisterTestComponents has to run before a document naming "Recorder" is loaded, and tests
 * clear Events() themselves because the list lasts as long as the process.
 */
#pragma once
// Test components for templates and scenes: they record their lifecycle calls in one shared log.
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/Serialize.h"

namespace scene_test {

// The static sits in an inline function, so all source files that include this header share one
// list.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Records "Hook:ObjectName" for every lifecycle hook.
class Recorder : public engine::Behaviour {
 public:
  float speed = 1;
  std::string label;
  engine::Ptr<engine::Transform> target;
  engine::Ptr<Recorder> buddy;
  std::vector<engine::Ptr<engine::GameObject>> parts;

  template <class F>
  static void Fields(F& f) {
    f("speed", &Recorder::speed)("label", &Recorder::label)("target", &Recorder::target);
    f("buddy", &Recorder::buddy)("parts", &Recorder::parts);
  }

  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void Update() override {
    // Only the first Update is logged, so stepping many frames does not flood the log.
    if (!updatedOnce_) note("Update");
    updatedOnce_ = true;
  }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }

 private:
  void note(const char* hook) { Events().push_back(std::string(hook) + ":" + gameObject()->name()); }
  bool updatedOnce_ = false;
};

// A component type that is never registered.
class Unregistered : public engine::Behaviour {};

inline void RegisterTestComponents() { engine::ComponentRegistry::Register<Recorder>("Recorder"); }

// Returns the first match, or the log's size if there is none, so a missing entry compares as
// later than any present one.
inline size_t IndexOf(const std::string& event) {
  const auto& e = Events();
  for (size_t i = 0; i < e.size(); ++i)
    if (e[i] == event) return i;
  return e.size();
}

inline int CountOf(const std::string& event) {
  int n = 0;
  for (const auto& e : Events()) n += e == event;
  return n;
}

}  // namespace scene_test
