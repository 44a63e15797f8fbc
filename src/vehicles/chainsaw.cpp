/*
 * Runs a tree cut from first contact to the dropped log. FixedUpdate lowers the level's near-tree
 * flag and OnTriggerStay raises it again while a standing tree is touched, so LateUpdate can tell
 * whether contact has ended. OnTriggerStay also begins a cut on request; LateUpdate then advances
 * it through CutTree, which ends in FellTree. The trunk reference and the cut timer carry the cut
 * across frames.
 */
#include "vehicles/chainsaw.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/random/random.h"

namespace game {
namespace {

// The position among the parent's children, which FellTree passes on to identify the tree within
// its woods; -1 without a parent.
int ChildIndex(const engine::Transform& t) {
  const engine::Transform* parent = t.parent();
  if (!parent) return -1;
  const auto& children = parent->children();
  const auto it = std::find(children.begin(), children.end(), &t);
  return it == children.end() ? -1 : static_cast<int>(it - children.begin());
}

}  // namespace

ChainsawHost* ChainsawHost::Find(engine::Scene& scene) {
  engine::SceneObject* level = scene.FindWithTag("LevelController");
  return level ? level->GetComponent<ChainsawHost>() : nullptr;
}

float Chainsaw::CuttingTimeFor(float size) const {
  if (size <= kSmallCut) return cutting_time_small;
  if (size >= kLargeTree) return cutting_time_large;
  return cutting_time_medium;
}

// The limits differ from those of the cutting time: a tree of size 0.7 takes the medium time but
// gives a small log.
LogSize Chainsaw::LogSizeFor(float size) {
  if (size <= kSmallLog) return LogSize::small;
  if (size >= kLargeTree) return LogSize::large;
  return LogSize::medium;
}

ChainsawHost* Chainsaw::Host() {
  // Looked up again on each call until a host is found, then kept.
  if (!host_) host_ = ChainsawHost::Find(scene());
  return host_;
}

void Chainsaw::Start() {
  Host();
  start_pos = transform().local_position();
  end_pos = start_pos + engine::Vector3(move_amount, 0, 0);
}

void Chainsaw::FixedUpdate() {
  if (ChainsawHost* host = Host()) host->set_near_tree(false);
}

void Chainsaw::OnDisable() {
  // Put away, the saw touches nothing: the button must not stay offered.
  if (ChainsawHost* host = Host()) host->set_near_tree(false);
  sawdust_playing = false;
  engine_sound_playing = false;
}

// Inactive trees are refused, so one already felled can neither start a cut nor continue one.
engine::Transform* Chainsaw::TreeOf(engine::Collider& trunk) {
  engine::Transform* tree = trunk.transform().parent();
  ChainsawHost* host = Host();
  if (!tree || !host || host->WoodsOf(*tree) == 0 || !tree->object().active_in_hierarchy()) return nullptr;
  return tree;
}

void Chainsaw::OnTriggerStay(engine::Collider& other) {
  ChainsawHost* host = Host();
  engine::Transform* t = host ? TreeOf(other) : nullptr;
  if (!t) return;
  host->set_near_tree(true);
  near_tree = true;
  // The flag is raised before this test, so contact is reported even without a request. A cut
  // under way is not restarted, which would reset its timer.
  if (!host->use_chainsaw() || cutting_tree) return;
  current_cut_time = 0;
  cutting_tree = true;
  tree = &other;
  const engine::Transform* pinned = host->player() ? host->player() : host->player_camera();
  player_pos = pinned ? pinned->position() : engine::Vector3{};
  cutting_time = CuttingTimeFor(t->local_scale().x);
}

void Chainsaw::LateUpdate() {
  ChainsawHost* host = Host();
  if (!host) return;
  // This drops only the request; a cut already begun goes on, since it depends on `cutting_tree`.
  if (!host->near_tree()) host->set_use_chainsaw(false);
  const float frame_time = time().delta_time();
  sawdust_playing = cutting_tree;
  engine_clip = cutting_tree ? kRunClip : kIdleClip;
  engine_sound_playing = true;
  if (cutting_tree) {
    CutTree(frame_time);
    return;
  }
  const engine::Vector3 at = transform().local_position();
  // Eases the saw back to rest by a share of the remaining distance: a 0.02 s frame covers 2% of
  // it. The cap at 1 prevents overshoot on a long frame.
  transform().SetLocalPosition(at + (start_pos - at) * std::min(1.0f, frame_time));
}

void Chainsaw::CutTree(float frame_time) {
  ChainsawHost& host = *Host();
  engine::Transform* t = tree ? TreeOf(*tree) : nullptr;
  if (!t) {  // felled or taken away meanwhile (another player's cut): nothing left to cut
    cutting_tree = false;
    tree = nullptr;
    current_cut_time = 0;
    return;
  }
  const float size = t->local_scale().x;
  current_cut_time += frame_time;

  // The player stands in front of the trunk whatever the walking input says.
  engine::Transform* character = host.player();
  engine::Transform* pinned = character ? character : host.player_camera();
  if (pinned) {
    // Each frame starts again from the remembered spot, so the viewing direction stays the same
    // and the pin does not drift. The player then moves to the trunk, keeping its height, and
    // steps back along its view: 0.9 for a tree of size 1.2.
    pinned->SetPosition(player_pos);
    pinned->LookAt(t->position() + engine::Vector3::Up());
    pinned->SetPosition({t->position().x, pinned->position().y, t->position().z});
    pinned->SetPosition(pinned->position() - pinned->forward() * (kPinDistance * size));
    // Only done when a character is pinned; with the camera itself pinned, this would undo the
    // LookAt above.
    if (engine::Transform* camera = host.player_camera(); character && camera)
      camera->SetLocalRotation(engine::Quaternion::Identity());
  }

  // One second into a two-second cut, a travel of 0.3 has the saw 0.15 along. A cutting time of
  // zero counts as complete at once.
  const float progress = cutting_time > 0 ? std::min(1.0f, current_cut_time / cutting_time) : 1.0f;
  transform().SetLocalPosition(start_pos + (end_pos - start_pos) * progress);

  if (pinned) {
    const engine::Vector3 p = pinned->position();
    // Aiming at the tree's own height keeps it upright as it turns. The log's rotation is later
    // derived from this one.
    t->LookAt({p.x, t->position().y, p.z});
    t->Rotate(engine::Vector3(0, 90, 0));
  }
  if (current_cut_time >= cutting_time) FellTree(*t, size);
}

void Chainsaw::FellTree(engine::Transform& t, float size) {
  ChainsawHost& host = *Host();
  const LogSize kind = LogSizeFor(size);
  const float scale = engine().random().Range(kLogScaleLow, kLogScaleHigh);
  const engine::Quaternion rotation = t.rotation() * engine::Quaternion::Euler(-90, 0, 0);
  // A medium log at scale 1.1 starts 4.4 above the tree's foot.
  const engine::Vector3 position =
      t.position() + engine::Vector3::Up() * (kLogLift[static_cast<int>(kind)] * scale);
  const int woods = host.WoodsOf(t);
  const int index = ChildIndex(t);
  t.object().SetActive(false);
  // Without a log here there is nothing to push, but the cut still ends and is counted.
  if (engine::SceneObject* log = host.SpawnLog(kind, woods, index, position, rotation, scale))
    if (auto* body = log->GetComponent<engine::RigidBody>())
      body->AddForceAtPosition(transform().forward() * push_force, transform().position());
  ++logs_made;
  current_cut_time = 0;
  cutting_tree = false;
  tree = nullptr;
}

}  // namespace game
