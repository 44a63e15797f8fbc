/*
 * Applies the options of one vehicle or implement to its materials, renderers and child objects,
 * and keeps the choices in the saved values. The restore methods only store checked choices and
 * start a routine; after its delay ApplyAll runs the setters, which write to the look or to the
 * implement controller. Wheel and track changes replace the material pointers that colouring
 * paints through, so those setters finish with SetColor, and ApplyAll paints last. Where both
 * links are set, colouring and tracks use the implement controller.
 */
#include "vehicles/equipment_options.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles/equipment_identity.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_look.h"
#include "vehicles/vehicle_parent.h"
#include "visibility/dynamic_oc.h"

namespace game {

namespace {

using engine::Color;
using engine::Material;

// A null material or colour leaves that slot as it is, so callers can pass on whatever the
// equipment lacks without checking.
void Paint(Material* m, const Color* main, const Color* second) {
  if (!m) return;
  if (main) m->SetColor(EquipmentOptions::kMainColor, *main);
  if (second) m->SetColor(EquipmentOptions::kSecondColor, *second);
}

// The result points into the vector itself and must not outlive a change to it. An empty array
// gives null for every index.
const Color* Entry(const std::vector<Color>& colors, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < colors.size() ? &colors[static_cast<std::size_t>(i)] : nullptr;
}

Material* At(const std::vector<std::shared_ptr<Material>>& mats, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < mats.size() ? mats[static_cast<std::size_t>(i)].get() : nullptr;
}

// Shares the renderer's own first material instead of copying it, so painting the result recolours
// what that renderer shows.
std::shared_ptr<Material> FirstMaterial(const engine::MeshRenderer* r) {
  return r && !r->materials.empty() ? r->materials.front() : nullptr;
}

// A renderer's parent object, which carries the whole set of wheels or tracks.
void ShowParent(const engine::MeshRenderer* r, bool show) {
  if (!r) return;
  if (engine::Transform* p = r->transform().parent()) p->object().SetActive(show);
}

void ShowRenderer(engine::MeshRenderer* r, bool show) {
  if (r) r->SetEnabled(show);
}

}  // namespace

// The look is searched for only when there is no implement controller, because an empty VC is
// normal on an implement.
void EquipmentOptions::Awake() {
  if (!IC) IC = GetComponent<ImplementController>();
  if (!VC && !IC) VC = GetComponent<VehicleLook>();
}

// Empty optional arrays set no limit. With five main colours, three secondary ones and no others,
// index 2 passes and index 3 fails.
bool EquipmentOptions::ColorIndexValid(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= main_colors.size()) return false;
  for (const std::vector<Color>* colors : {&secondary_colors, &loader_colors, &wheel_colors})
    if (!colors->empty() && static_cast<std::size_t>(i) >= colors->size()) return false;
  return true;
}

bool EquipmentOptions::SetColor(int i) {
  // Leaving here also keeps the size() - 1 in the warning below from wrapping round on an empty
  // array.
  if (main_colors.empty()) return false;
  if (!ColorIndexValid(i)) {
    engine::log::Warning("{}: colour set {} refused: the colours run 0 to {}", object().name(), i,
                         main_colors.size() - 1);
    return false;
  }
  // Recorded before any painting, so the choice is kept even if no link is set or some materials
  // are absent.
  saved_color = i;
  const Color* m = Entry(main_colors, i);
  const Color* s = Entry(secondary_colors, i);
  const Color* l = Entry(loader_colors, i);
  const Color* w = Entry(wheel_colors, i);
  if (ImplementController* ic = IC.get()) {
    Paint(ic->body_mat.get(), m, s);
    Paint(ic->body_lod_mat.get(), m, s);
    Paint(ic->wheels_mat.get(), w, w);
    Paint(ic->wheels_lod_mat.get(), w, w);
  } else if (VehicleLook* vc = VC.get()) {
    Paint(At(vc->body_mats, vc->body_mat_index), m, s);
    Paint(At(vc->lod_mats, vc->lod_body_mat_index), m, s);
    if (vc->interior_smr) Paint(vc->interior_smr->material(), m, nullptr);
    if (!wheel_colors.empty()) {
      // With tracks on, the main slot takes the body's main colour and only the second slot keeps
      // the wheel colour; on wheels both slots take the wheel colour.
      const Color* wheel_main = has_tracks && saved_tracks ? m : w;
      Paint(vc->wheels_mat.get(), wheel_main, w);
      Paint(vc->wheels_lod_mat.get(), wheel_main, w);
    }
    if (vc->lod_mats.size() > 2) Paint(At(vc->lod_mats, vc->lod_wheel_mat_index), w, w);
    // The loader's second slot is painted, in the same loader colour, only if the equipment has
    // secondary colours at all.
    if (l) Paint(vc->loader_mat.get(), l, secondary_colors.empty() ? nullptr : l);
  }
  return true;
}

bool EquipmentOptions::SetWheels(int i, bool show_all) {
  if (!tractor_wheels) return false;
  VehicleLook* vc = VC.get();
  if (!vc) return false;
  if (i < kStandard || i > kDuals) {
    engine::log::Warning("{}: wheels {} refused: 0 standard, 1 narrow, 2 duals", object().name(), i);
    return false;
  }
  saved_wheels = i;
  const bool duals = i == kDuals;
  // Narrow wheels (1) use the standard renderers and differ only in the width and flag set below;
  // duals (2) switch to their own pair.
  vc->wheels_smr = duals ? vc->wheels_duals_smr : vc->wheels_standard_smr;
  vc->wheels_lod = duals ? vc->wheels_duals_lod : vc->wheels_standard_lod;
  ShowRenderer(vc->wheels_standard_smr.get(), !duals);
  ShowRenderer(vc->wheels_standard_lod.get(), !duals);
  ShowRenderer(vc->wheels_duals_smr.get(), duals);
  ShowRenderer(vc->wheels_duals_lod.get(), duals);
  // Must follow the reassignment of wheels_smr and wheels_lod above, or the SetColor at the end
  // would paint the material of the wheels just hidden.
  vc->wheels_mat = FirstMaterial(vc->wheels_smr.get());
  vc->wheels_lod_mat = FirstMaterial(vc->wheels_lod.get());
  if (VehicleParent* vp = GetComponent<VehicleParent>()) vp->SetWheelsWidth(i == kNarrow, wheels_rear_only);
  vc->using_narrow_wheels = i == kNarrow;
  vc->using_duals = duals;
  // The new wheels' meshes load: at the nearest level with everything shown, else at level 1.
  if (DynamicOC* doc = GetComponent<DynamicOC>()) {
    if (show_all) doc->ShowAll();
    else doc->UpdateWheels();
  }
  SetColor(saved_color);
  return true;
}

// The choice is recorded only once a controller or look is found. On a vehicle this assigns the
// same wheels_smr and wheels_lod as SetWheels, so whichever of the two runs later decides them.
void EquipmentOptions::SetTracks(bool b) {
  if (!has_tracks) return;
  if (ImplementController* ic = IC.get()) {
    saved_tracks = b;
    ic->wheels_mat = FirstMaterial(b ? ic->tracks_smr.get() : ic->wheels_smr.get());
    ic->wheels_lod_mat = FirstMaterial(b ? ic->tracks_smr_lod.get() : ic->wheels_smr_lod.get());
    ShowParent(ic->wheels_smr.get(), !b);
    ShowParent(ic->tracks_smr.get(), b);
  } else if (VehicleLook* vc = VC.get()) {
    saved_tracks = b;
    vc->using_tracks = b;
    // The duals' renderers serve as the tracks.
    vc->wheels_smr = b ? vc->wheels_duals_smr : vc->wheels_standard_smr;
    vc->wheels_lod = b ? vc->wheels_duals_lod : vc->wheels_standard_lod;
    vc->wheels_mat = FirstMaterial(vc->wheels_smr.get());
    vc->wheels_lod_mat = FirstMaterial(vc->wheels_lod.get());
    ShowParent(vc->wheels_standard_smr.get(), !b);
    ShowParent(vc->wheels_duals_smr.get(), b);
    if (DynamicOC* doc = GetComponent<DynamicOC>()) doc->UpdateWheels();
  } else {
    return;
  }
  SetColor(saved_color);
}

void EquipmentOptions::SetLoader(bool b) {
  VehicleLook* vc = VC.get();
  if (!tractor_loader_attachment || !vc) return;
  saved_loader = b;
  if (VehicleHitches* hitches = GetComponent<VehicleHitches>()) hitches->loader_attached = b;
  if (vc->Loader) vc->Loader->SetActive(b);
}

void EquipmentOptions::SetTruck(bool b) {
  VehicleLook* vc = VC.get();
  // Tests the look's toolbox object, not this class's flag of the same name; without that object
  // the choice is not recorded either.
  if (!vc || !vc->truck_toolbox) return;
  vc->truck_toolbox->SetActive(b);
  vc->is_repair_fuel_truck = b;
  saved_fuel_truck = b;
}

void EquipmentOptions::SetTrailer(bool b) {
  ImplementController* ic = IC.get();
  if (!ic || !ic->trailer_seedfert) return;
  ic->trailer_seedfert->SetActive(b);
  ic->is_seedfert = b;
  saved_seedfert = b;
}

void EquipmentOptions::Initialize() { StartRoutine(InitializeRoutine()); }

// The saved values are read when the routine wakes, so choices stored during the delay are the
// ones applied.
engine::Routine EquipmentOptions::InitializeRoutine() {
  co_await engine::Wait(kInitializeDelay);
  ApplyAll();
}

// Each setter returns early when its option is not offered, so all can be called blindly.
// SetTracks comes after SetWheels because its renderers must win on tracked vehicles.
void EquipmentOptions::ApplyAll() {
  if (VC && !IC) {
    SetWheels(saved_wheels, false);
    SetTracks(saved_tracks);
    SetLoader(saved_loader);
    SetTruck(saved_fuel_truck);
  } else if (IC) {
    SetTrailer(saved_seedfert);
    SetTracks(saved_tracks);
  }
  // Needed although SetWheels and SetTracks also paint: equipment offering neither option would
  // otherwise never get its colour.
  SetColor(saved_color);
}

void EquipmentOptions::GenerateUID() {
  engine::Component* target = VC ? static_cast<engine::Component*>(VC.get()) : IC.get();
  if (!target) return;
  // The identity may sit on a different component than the linked one, so the first component on
  // that object which implements it gets the new key.
  for (engine::Component* c : target->object().components())
    if (auto* identity = dynamic_cast<EquipmentIdentity*>(c)) {
      identity->uid() = EquipmentIdentity::NewUID();
      return;
    }
}

bool EquipmentOptions::AcceptColor(int color, std::string_view source) const {
  // Without main colours there is no range to check, so the index is stored as it came; SetColor
  // then does nothing with it.
  if (main_colors.empty() || ColorIndexValid(color)) return true;
  engine::log::Warning("{}: colour set {} from {} ignored: the colours run 0 to {}", object().name(), color, source,
                       main_colors.size() - 1);
  return false;
}

void EquipmentOptions::RestoreVehicle(int color, int wheels, bool loader, bool fuel_truck, bool tracks,
                                      std::string_view source) {
  if (AcceptColor(color, source)) saved_color = color;
  // Only the range is checked here, not whether wheels are offered. A refused value does not stop
  // the remaining choices from being taken.
  if (wheels >= kStandard && wheels <= kDuals)
    saved_wheels = wheels;
  else
    engine::log::Warning("{}: wheels {} from {} ignored", object().name(), wheels, source);
  saved_loader = loader;
  saved_fuel_truck = fuel_truck;
  saved_tracks = tracks;
  Initialize();
}

void EquipmentOptions::RestoreImplement(int color, bool seedfert, bool tracks, std::string_view source) {
  if (AcceptColor(color, source)) saved_color = color;
  saved_seedfert = seedfert;
  saved_tracks = tracks;
  Initialize();
}

}  // namespace game
