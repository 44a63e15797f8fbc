/*
 * Drives components and objects through creation, waking, frame hooks, destruction and lookup. A
 * new component enters the added list and is woken by RefreshComponent, waits for RunStarts, and
 * from then on gets its update hooks from Walk. Destruction marks and notifies at once but leaves
 * the memory to Flush, which does nothing while walk_depth_ or build_depth_ is above zero. That
 * lets the loops here hold plain pointers across hooks that create, destroy or toggle objects.
 * Loops that call hooks go over a copy or by index, because the vectors themselves can still grow.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() = default;

namespace {
// Compares execution order alone, so components of equal order count as equivalent. The sorts and
// merges that use it must be stable to keep those in the order they came in.
bool RunsBefore(const Component* a, const Component* b) { return a->execution_order() < b->execution_order(); }
}  // namespace

// Holds a WalkGuard, so nothing the hook destroys, `c` included, is freed before the call returns.
// An exception is logged and dropped, so the components after this one still get their turn.
// Callers change the state flags first, so a hook that throws counts as done: a component whose
// Start throws is not started again.
template <class F>
void Scene::CallHook(Component& c, const char* hook, F&& call) {
  WalkGuard guard(*this);
  try {
    call();
  } catch (const std::exception& e) {
    log::Error("{} of \"{}\" failed: {}", hook, c.object().name(), e.what());
  } catch (...) {
    log::Error("{} of \"{}\" failed", hook, c.object().name());
  }
}

// ---- creation

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject* o = owned.get();
  // Rises in step with the order of objects_, so ListTag can restore creation order from the
  // number alone.
  o->creation_ = created_++;
  objects_.push_back(std::move(owned));
  // While building_ is set, RefreshComponent leaves the object's components alone; EndBuild clears
  // it and wakes them.
  if (build_depth_ > 0) {
    o->building_ = true;
    build_objects_.push_back(o);
  }
  if (parent) o->transform().SetParent(parent, false);
  return o;
}

// Awake and OnEnable may run before this returns, unless the object is inactive or still being
// built.
void Scene::OnComponentAttached(Component& c) {
  added_components_.push_back(&c);
  RefreshComponent(c);
}

// When `build` throws a std::exception, the objects it made so far stay and are woken like the
// rest. Instantiate, in contrast, destroys what a failed factory left.
void Scene::Build(const std::function<void(Scene&)>& build) {
  BeginBuild();
  try {
    build(*this);
  } catch (const std::exception& e) {
    log::Error("Scene build failed: {}", e.what());
  }
  EndBuild();
}

void Scene::BeginBuild() { ++build_depth_; }

void Scene::EndBuild() {
  // An inner build wakes nothing: with two open, the depth drops from 2 to 1 and the new objects
  // stay listed for the outermost EndBuild.
  if (--build_depth_ > 0) return;
  // The depth is already 0 here, so this guard is what keeps Flush from freeing components that
  // `woken` still points to.
  WalkGuard guard(*this);
  std::vector<SceneObject*> built;
  // Leaves an empty list behind, so an Awake that calls Instantiate can open a build of its own
  // without mixing its objects with these.
  built.swap(build_objects_);
  // Cleared for the whole tree before the first Awake, so an Awake that enables or adds to another
  // object of the tree takes effect at once.
  for (SceneObject* o : built) o->building_ = false;
  // Awake and OnEnable of the whole tree by execution order; within one order object by object.
  std::vector<Component*> woken;
  for (SceneObject* o : built)
    if (!o->destroying_)
      for (const auto& c : o->components_) woken.push_back(c.get());
  std::stable_sort(woken.begin(), woken.end(), RunsBefore);
  for (Component* c : woken) RefreshComponent(*c);
}

SceneObject* Scene::Instantiate(std::string_view path, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  const TemplateFactory* factory = engine_.templates().Find(path);
  if (!factory) {
    log::Error("Unknown template \"{}\"", path);
    return nullptr;
  }
  BeginBuild();
  // Marks where this factory's objects begin. If an outer build has already listed 4, `first` is 4
  // and a failure takes back only the entries from index 4 on.
  const size_t first = build_objects_.size();
  SceneObject* root = nullptr;
  try {
    root = (*factory)(*this);
  } catch (const std::exception& e) {
    log::Error("Template \"{}\" failed: {}", path, e.what());
    root = nullptr;
  }
  if (root && (!root->alive() || root->transform().parent())) {
    log::Error("Template \"{}\" failed: its factory returned a destroyed or non-root object", path);
    root = nullptr;
  } else if (!root && first == build_objects_.size()) {
    log::Error("Template \"{}\" built nothing", path);
  }
  if (!root) {
    // Take back what the failed factory built; its Awake never ran.
    std::vector<SceneObject*> partial(build_objects_.begin() + static_cast<std::ptrdiff_t>(first), build_objects_.end());
    // Since the build is still open, these stay allocated, and EndBuild can go through its list
    // with the destroyed ones in it.
    for (SceneObject* o : partial) DestroyObjectNow(*o);
    EndBuild();
    return nullptr;
  }
  // Parented before it is posed, so the position and rotation hold in world space and are not
  // carried along by the parent.
  if (parent) root->transform().SetParent(parent, false);
  root->transform().SetPositionAndRotation(position, rotation);
  EndBuild();
  // An Awake or OnEnable run by EndBuild may have destroyed the root. Its memory is still there to
  // ask, because Flush does nothing under EndBuild's guard.
  return root->alive() ? root : nullptr;
}

// ---- enable state

void Scene::RefreshActive(SceneObject& o) {
  if (o.destroying_) return;
  const SceneObject* parent = o.parent();
  // An object is active only when it and its whole chain of parents are. The parent's flag must be
  // up to date already, which the recursion ensures by going from the top down.
  const bool now = o.active_self_ && (!parent || parent->active_in_hierarchy_);
  // Nothing below can change either, as children depend on this flag alone. Activating a child of
  // an inactive parent stops here.
  if (now == o.active_in_hierarchy_) return;
  WalkGuard guard(*this);
  // Set before any hook runs, because RefreshComponent decides by this flag.
  o.active_in_hierarchy_ = now;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    // An object that goes inactive ends its components' routines.
    if (!now) engine_.routines().StopAllOf(c);
    RefreshComponent(c);
  }
  // A copy, because a hook run further down may reparent or add children.
  const std::vector<Transform*> children = o.transform().children();
  for (Transform* child : children) RefreshActive(child->object());
}

// Brings one component in line with its enabled flag and its object's active flag, and may be
// called at any time; when nothing changed it does nothing. notified_ is true between OnEnable and
// OnDisable, which keeps the two hooks paired.
void Scene::RefreshComponent(Component& c) {
  if (c.destroying_) return;
  SceneObject& o = *c.object_;
  if (o.building_) return;
  if (!o.active_in_hierarchy_) {
    if (c.notified_) {
      c.notified_ = false;
      CallHook(c, "OnDisable", [&] { c.OnDisable(); });
    }
    return;
  }
  if (!c.awoken_) {
    // Set before the call, so an Awake that leads back here, for example by toggling its own
    // object, does not run twice.
    c.awoken_ = true;
    CallHook(c, "Awake", [&] { c.Awake(); });
    // Awake may have destroyed the component or deactivated its object; in either case OnEnable
    // must not follow.
    if (c.destroying_ || !o.active_in_hierarchy_) return;
  }
  // Read after Awake, so a component that disables itself there gets no OnEnable.
  const bool want = c.enabled_;
  if (want && !c.notified_) {
    c.notified_ = true;
    // Start runs once in a lifetime, and start_queued_ keeps a component that is switched off and
    // on before the next RunStarts from being queued twice.
    if (!c.started_ && !c.start_queued_) {
      c.start_queued_ = true;
      pending_starts_.push_back(&c);
    }
    CallHook(c, "OnEnable", [&] { c.OnEnable(); });
  } else if (!want && c.notified_) {
    c.notified_ = false;
    CallHook(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

// ---- frame phases

void Scene::RunStarts() {
  WalkGuard guard(*this);
  // With 3 queued and 2 more added by their Starts, the loop runs indexes 0 to 2 and the erase at
  // the end leaves the 2 new ones in front for the next pass.
  const size_t n = pending_starts_.size();
  // Those queued by these Starts wait for the next pass.
  std::stable_sort(pending_starts_.begin(), pending_starts_.begin() + static_cast<std::ptrdiff_t>(n), RunsBefore);
  for (size_t i = 0; i < n; ++i) {
    Component& c = *pending_starts_[i];
    c.start_queued_ = false;
    if (c.destroying_ || c.started_ || !c.notified_) continue;  // queued again when enabled again
    // Set before Start, and from here on Walk includes the component.
    c.started_ = true;
    CallHook(c, "Start", [&] { c.Start(); });
  }
  pending_starts_.erase(pending_starts_.begin(), pending_starts_.begin() + static_cast<std::ptrdiff_t>(n));
}

void Scene::MergeAddedComponents() {
  // The list must not move under a walk in progress, so the added components then stay put until a
  // later call.
  if (added_components_.empty() || walk_depth_ > 0) return;
  // Both runs are in creation order within each order, and a merge keeps the older run first.
  std::stable_sort(added_components_.begin(), added_components_.end(), RunsBefore);
  const auto old_end = static_cast<std::ptrdiff_t>(components_.size());
  components_.insert(components_.end(), added_components_.begin(), added_components_.end());
  added_components_.clear();
  // Old orders 0, 0, 10 merged with added 0, 5 give 0, 0, 0, 5, 10, with the added 0 behind the
  // two older ones.
  std::inplace_merge(components_.begin(), components_.begin() + old_end, components_.end(), RunsBefore);
  hooked_stale_ = true;
}

// Merges and recuts the lists before taking the guard, since MergeAddedComponents does nothing
// while one is held. `list` indexes hooked_ and must match `bit` in the order of kBits.
void Scene::Walk(int list, std::uint8_t bit, void (Component::*hook)(), const char* hook_name) {
  MergeAddedComponents();
  if (hooked_stale_) {
    constexpr std::uint8_t kBits[3] = {detail::kHookFixedUpdate, detail::kHookUpdate, detail::kHookLateUpdate};
    for (int i = 0; i < 3; ++i) {
      hooked_[i].clear();
      for (Component* c : components_)
        if (c->hook_mask_ & kBits[i]) hooked_[i].push_back(c);
    }
    hooked_stale_ = false;
  }
  WalkGuard guard(*this);
  // Components added during the walk wait for the next one (they are not started yet anyway), and
  // none is freed while it runs, so the list stands still under it.
  const std::vector<Component*>& walked = hooked_[list];
  const size_t n = walked.size();
  for (size_t i = 0; i < n; ++i) {
    Component& c = *walked[i];
    // Checked at each turn and not when the lists are cut, because an earlier hook in the same
    // walk may have disabled or destroyed this component.
    if (!(c.hook_mask_ & bit) || !c.notified_ || !c.started_ || c.destroying_) continue;
    CallHook(c, hook_name, [&] { (c.*hook)(); });
  }
}

void Scene::RunFixedUpdate() { Walk(0, detail::kHookFixedUpdate, &Component::FixedUpdate, "FixedUpdate"); }
void Scene::RunUpdate() { Walk(1, detail::kHookUpdate, &Component::Update, "Update"); }
void Scene::RunLateUpdate() { Walk(2, detail::kHookLateUpdate, &Component::LateUpdate, "LateUpdate"); }

// Reaches enabled components even before their Start has run, as started_ is not checked here. The
// test inside the loop also drops components that an earlier call disabled or destroyed.
void Scene::SendToComponents(SceneObject& o, const char* hook, const std::function<void(Component&)>& call) {
  if (!o.active_in_hierarchy_ || o.destroying_) return;
  WalkGuard guard(*this);
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (!c.notified_ || c.destroying_) continue;
    CallHook(c, hook, [&] { call(c); });
  }
}

// ---- transform changes

void Scene::TrackTransformChanges(bool on) {
  track_transform_changes_ = on;
  // Taking the list also clears listed_ on its transforms, so none stays marked as listed once the
  // list is gone.
  if (!on) {
    std::vector<Transform*> dropped;
    TakeChangedTransforms(dropped);
  }
}

void Scene::TakeChangedTransforms(std::vector<Transform*>& out) {
  out.clear();
  // The swap hands over the filled buffer and keeps the caller's old one for the next round, so a
  // caller that passes the same vector each time saves allocations.
  out.swap(changed_transforms_);
  for (Transform* t : out)
    if (t) t->listed_ = false;
}

// ---- destruction

void Scene::Destroy(SceneObject* object, float delay) {
  if (!object || !object->alive()) return;
  // A negative delay counts as 0. At time 10.0 a delay of 2.5 is stored as 12.5 and applied by the
  // first pass whose time is 12.5 or later.
  pending_destroys_.push_back({object, nullptr, engine_.time().time_as_double() + std::max(0.0f, delay)});
}

void Scene::Destroy(Component* component, float delay) {
  if (!component || !component->alive()) return;
  pending_destroys_.push_back({nullptr, component, engine_.time().time_as_double() + std::max(0.0f, delay)});
}

void Scene::DestroyImmediate(SceneObject* object) {
  if (!object || !object->alive()) return;
  DestroyObjectNow(*object);
  Flush();
}

void Scene::DestroyImmediate(Component* component) {
  if (!component || !component->alive()) return;
  DestroyComponentNow(*component);
  Flush();
}

void Scene::ApplyDeferredDestroys() {
  const double now = engine_.time().time_as_double();
  // Destroys applied here may ask for more (an OnDestroy destroying another object); those due
  // now are applied in the same pass.
  bool applied = true;
  while (applied) {
    applied = false;
    std::vector<PendingDestroy> due;
    // Waiting entries move to the front and due ones behind, each group in the order asked for. At
    // time 12 the entries 11.5, 13, 12 become 13, then 11.5, 12.
    auto split = std::stable_partition(pending_destroys_.begin(), pending_destroys_.end(),
                                       [&](const PendingDestroy& p) { return p.at > now; });
    // Moved out before anything is destroyed, because the hooks may push new entries onto
    // pending_destroys_.
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_destroys_.end()));
    pending_destroys_.erase(split, pending_destroys_.end());
    for (PendingDestroy& p : due) {
      // An object asked for twice, or destroyed with its parent, reads null by now and is passed
      // over. The loop ends after a round that destroyed nothing.
      if (SceneObject* o = p.object.get()) {
        DestroyObjectNow(*o);
        applied = true;
      } else if (Component* c = p.component.get()) {
        DestroyComponentNow(*c);
        applied = true;
      }
    }
  }
}

// Callers set destroying_ first, so enabling or disabling the component from these hooks changes
// nothing more. A component that never woke gets neither hook. Routines are stopped last, which
// also ends those started by OnDisable or OnDestroy.
void Scene::EndComponent(Component& c) {
  // OnDisable, then OnDestroy if it ever woke; its routines and workers end with it.
  if (c.notified_) {
    c.notified_ = false;
    CallHook(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.awoken_) CallHook(c, "OnDestroy", [&] { c.OnDestroy(); });
  engine_.routines().StopAllOf(c);
  engine_.workers().StopOwnedBy(&c);
}

void Scene::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  WalkGuard guard(*this);
  c.destroying_ = true;
  EndComponent(c);
  // Life ends only after the hooks, so Refs to the component still work inside its own OnDestroy.
  c.EndLife();
  needs_flush_ = true;
}

// Works in three passes over the tree: mark everything, run the hooks, then end the lives. During
// the hooks the whole tree can therefore still be reached through Refs, while destroying_ turns a
// second destroy of any part into a no-op and makes AttachComponent refuse new components.
void Scene::DestroyObjectNow(SceneObject& root) {
  if (root.destroying_) return;
  WalkGuard guard(*this);
  std::vector<SceneObject*> tree;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->destroying_) continue;
    o->destroying_ = true;
    tree.push_back(o);
    const auto& children = o->transform().children();
    // Pushed in reverse so that the first child is popped first. A root with children A and B,
    // where A has a child A1, gives root, A, A1, B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->object());
  }
  for (SceneObject* o : tree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // Already being ended, for example when its own OnDestroy destroys the object it sits on.
      if (c.destroying_) continue;
      c.destroying_ = true;
      EndComponent(c);
    }
  }
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) c->EndLife();
    o->EndLife();
    if (Transform& t = o->transform_; t.listed_) {
      // changed_transforms_ holds plain pointers that Flush does not look at, so the entry must go
      // now. It becomes null and is not erased, which keeps the other entries in place.
      std::replace(changed_transforms_.begin(), changed_transforms_.end(), &t, static_cast<Transform*>(nullptr));
      t.listed_ = false;
    }
  }
  // Only the root can hang under a living parent; the links inside the tree are freed along with
  // it.
  root.transform().DetachFromParent();
  needs_flush_ = true;
}

void Scene::Unload() {
  WalkGuard guard(*this);
  // Collected first, because hooks may create objects and so reallocate objects_. Only roots are
  // looked at: children go with their root, and KeepOnLoad sets kept_ there.
  std::vector<SceneObject*> doomed;
  for (const auto& o : objects_)
    if (o->alive() && !o->transform().parent() && !o->kept_) doomed.push_back(o.get());
  for (SceneObject* o : doomed) DestroyObjectNow(*o);
  // Drops requests whose target has just died; delayed ones for kept objects remain.
  pending_destroys_.erase(std::remove_if(pending_destroys_.begin(), pending_destroys_.end(),
                                         [](const PendingDestroy& p) { return !p.object && !p.component; }),
                          pending_destroys_.end());
}

void Scene::DestroyAll() {
  {
    // The inner block ends this guard before Flush, which would otherwise return without freeing
    // anything.
    WalkGuard guard(*this);
    std::vector<SceneObject*> all;
    for (const auto& o : objects_)
      if (o->alive() && !o->transform().parent()) all.push_back(o.get());
    for (SceneObject* o : all) DestroyObjectNow(*o);
    pending_destroys_.clear();
  }
  Flush();
}

void Scene::Flush() {
  // Never under a hook, nor inside a build (its list of new objects must stay valid).
  if (!needs_flush_ || walk_depth_ > 0 || build_depth_ > 0) return;
  needs_flush_ = false;
  auto dead = [](const Component* c) { return !c->alive(); };
  // The lists of plain pointers are cleaned before any component is freed, since the test reads
  // the component itself. The hooked_ lists are only marked stale, and Walk cuts them again before
  // use.
  const auto gone = std::remove_if(components_.begin(), components_.end(), dead);
  if (gone != components_.end()) hooked_stale_ = true;
  components_.erase(gone, components_.end());
  added_components_.erase(std::remove_if(added_components_.begin(), added_components_.end(), dead),
                          added_components_.end());
  pending_starts_.erase(std::remove_if(pending_starts_.begin(), pending_starts_.end(), dead), pending_starts_.end());
  for (auto& o : objects_) {
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](const std::unique_ptr<Component>& c) { return !c->alive(); }),
             cs.end());
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [this](const std::unique_ptr<SceneObject>& o) {
                                  if (o->alive()) return false;
                                  // Must happen while the object still exists: its tag is read
                                  // here, and tagged_ would otherwise keep a dangling pointer.
                                  UnlistTag(*o, o->tag());
                                  return true;
                                }),
                 objects_.end());
}

// ---- queries

void Scene::ListTag(SceneObject& o, std::string_view tag) {
  if (tag == kUntagged) return;
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) it = tagged_.emplace(std::string(tag), std::vector<SceneObject*>{}).first;
  std::vector<SceneObject*>& list = it->second;
  // Usually the newest object: its place is the end.
  const auto at = list.empty() || list.back()->creation_ < o.creation_
                      ? list.end()
                      : std::lower_bound(list.begin(), list.end(), &o, [](const SceneObject* a, const SceneObject* b) {
                          return a->creation_ < b->creation_;
                        });
  // With creation numbers 3 and 8 listed, an older object 5 that gets the tag now goes between
  // them, while a new 9 goes to the end without a search.
  list.insert(at, &o);
}

void Scene::UnlistTag(const SceneObject& o, std::string_view tag) {
  if (tag == kUntagged) return;
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return;
  std::erase(it->second, &o);
  // Tags no longer in use leave the map, so it does not grow with every tag ever set.
  if (it->second.empty()) tagged_.erase(it);
}

// Null and empty differ for the caller: null means the tag is not indexed and all objects must be
// searched, empty means that no object carries it.
const std::vector<SceneObject*>* Scene::TaggedList(std::string_view tag) const {
  if (tag == kUntagged) return nullptr;
  static const std::vector<SceneObject*> kNone;
  const auto it = tagged_.find(tag);
  return it == tagged_.end() ? &kNone : &it->second;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  // The alive test is needed for listed objects too, as destroyed ones keep their place until
  // Flush.
  auto found = [&](const SceneObject& o) { return o.alive() && o.active_in_hierarchy_ && o.tag_ == tag; };
  if (const std::vector<SceneObject*>* list = TaggedList(tag)) {
    for (SceneObject* o : *list)
      if (found(*o)) return o;
    return nullptr;
  }
  for (const auto& o : objects_)
    if (found(*o)) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  auto found = [&](const SceneObject& o) { return o.alive() && o.active_in_hierarchy_ && o.tag_ == tag; };
  if (const std::vector<SceneObject*>* list = TaggedList(tag)) {
    for (SceneObject* o : *list)
      if (found(*o)) out.push_back(o);
    return out;
  }
  for (const auto& o : objects_)
    if (found(*o)) out.push_back(o.get());
  return out;
}

// Names are not indexed, so this goes through all objects; of several with the same name the
// oldest active one is returned.
SceneObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->alive() && o->active_in_hierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::objects() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o->alive()) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Scene::roots() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o->alive() && !o->transform().parent()) out.push_back(o.get());
  return out;
}

std::size_t Scene::object_count() const {
  return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(),
                                           [](const std::unique_ptr<SceneObject>& o) { return o->alive(); }));
}

// Recomputes what the other methods maintain and logs the first mismatch. A count other than 1
// catches both a child its parent has lost and one listed twice.
bool Scene::Validate() const {
  for (const auto& o : objects_) {
    if (!o->alive()) continue;
    const Transform* parent = o->transform().parent();
    if (parent && (!parent->alive() ||
                   std::count(parent->children().begin(), parent->children().end(), &o->transform()) != 1)) {
      log::Error("Scene: \"{}\" is not listed once by its parent", o->name());
      return false;
    }
    if (!parent && !o->transform().Validate()) return false;
    // The same rule as in RefreshActive, so a difference means that a change did not reach this
    // object.
    const bool active = o->active_self_ && (!parent || parent->object().active_in_hierarchy_);
    if (active != o->active_in_hierarchy_) {
      log::Error("Scene: \"{}\" has a stale active flag", o->name());
      return false;
    }
  }
  return true;
}

}  // namespace engine
