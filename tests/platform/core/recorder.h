#pragma once
// A component that writes "<object>.<Hook>" for each hook it gets into a shared journal.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace engine::test {

using Journal = std::vector<std::string>;

class Recorder : public Component {
 public:
  explicit Recorder(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
  std::shared_ptr<Journal> journal;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Note(const std::string& hook) { journal->push_back(name() + "." + hook); }
};

inline Recorder* AddRecorder(Scene& scene, const std::string& name, const std::shared_ptr<Journal>& journal,
                             Transform* parent = nullptr) {
  return scene.CreateObject(name, parent)->AddComponent<Recorder>(journal);
}

// Journal entries since `from`, then forgets them.
inline Journal Take(Journal& j) {
  Journal out;
  out.swap(j);
  return out;
}

}  // namespace engine::test
