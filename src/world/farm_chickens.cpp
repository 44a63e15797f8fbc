/*
 * Builds the flock's scene objects and lists them with one ChickenController: six spots become its
 * waypoints, and each spot gets two chickens, twelve in all. Spots and chickens are children of
 * the flock object, placed through MapGround.
 */
#include "world/farm_chickens.h"

#include <array>
#include <string>

#include "farm/chicken_controller.h"
#include "world/field_tiles.h"

namespace game {
namespace {

// Feeding spots along the home barn's east wall, and where each chicken starts: two beside each
// spot.
constexpr std::array<MapPoint, 6> kSpots{MapPoint{330, 420}, {340, 428}, {334, 440}, {342, 452}, {330, 462}, {338, 470}};
// Added to a spot's x and z: spot (330, 420) puts its chickens at (331.5, 420.5) and (329, 421.5).
constexpr std::array<MapPoint, 2> kStartOffsets{MapPoint{1.5, 0.5}, {-1, 1.5}};

}  // namespace

void AddFarmChickens(engine::Scene& scene, const FarmMap& map) {
  engine::SceneObject* o = scene.CreateObject("Chickens");
  auto* flock = o->AddComponent<ChickenController>();
  for (std::size_t i = 0; i < kSpots.size(); ++i) {
    engine::SceneObject* spot = scene.CreateObject("FeedingSpot_" + std::to_string(i), &o->transform());
    spot->transform().SetPosition(MapGround(map, kSpots[i].x, kSpots[i].z));
    flock->waypoints.emplace_back(&spot->transform());
    for (const MapPoint& d : kStartOffsets) {
      // The number is the flock's size before this one joins, so it runs on across spots: the
      // second spot has Chicken_2 and Chicken_3.
      engine::SceneObject* chicken = scene.CreateObject("Chicken_" + std::to_string(flock->chickens.size()), &o->transform());
      chicken->transform().SetPosition(MapGround(map, kSpots[i].x + d.x, kSpots[i].z + d.z));
      flock->chickens.emplace_back(&chicken->transform());
    }
  }
}

}  // namespace game
