/*
 * Builds the authored map as one constant value and answers small questions about it. MakeFarmMap
 * fills a FarmMap from literal coordinates, with helpers that turn cell ranges and ellipses into
 * world outlines, and TheFarmMap keeps the result for all callers to share. List order is part of
 * the data, since later areas and road surfaces are painted over earlier ones. Tile numbers split
 * the same way throughout: dividing by kMapTilesPerSide gives the column along x, and the
 * remainder gives the row along z.
 */
#include "mapdata/farm_map.h"

#include <cmath>
#include <fmt/format.h>

namespace game {
namespace {

using Outline = std::vector<MapPoint>;

Outline Rect(double x0, double z0, double x1, double z1) { return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}; }

// A 16-sided ellipse; the unit circle is a table so every machine draws the same cells.
Outline Ring(double cx, double cz, double rx, double rz) {
  static constexpr double kC[16][2] = {
      {1, 0}, {0.92388, 0.38268}, {0.70711, 0.70711}, {0.38268, 0.92388},
      {0, 1}, {-0.38268, 0.92388}, {-0.70711, 0.70711}, {-0.92388, 0.38268},
      {-1, 0}, {-0.92388, -0.38268}, {-0.70711, -0.70711}, {-0.38268, -0.92388},
      {0, -1}, {0.38268, -0.92388}, {0.70711, -0.70711}, {0.92388, -0.38268}};
  Outline out;
  // The corners lie on the ellipse, so the straight sides between them cut slightly inside it. The
  // lodge clearing, Ring(150, 850, 52, 44), has its first corner at (202, 850) and its second at
  // about (198.04, 866.84).
  for (const auto& c : kC) out.push_back({cx + rx * c[0], cz + rz * c[1]});
  return out;
}

// Cell rectangles (inclusive cell indices of one tile) as world outlines on the cell borders.
MapRect CellRect(int tile, int i0, int i1, int j0, int j1) {
  const double ox = kTileCells * (tile / kMapTilesPerSide), oz = kTileCells * (tile % kMapTilesPerSide);
  // A cell is centred on its whole-metre point, so the border lies half a metre beyond the first
  // and last index. West barn 1, CellRect(2, 176, 194, 66, 76), becomes x 175.5 to 194.5 and z
  // 577.5 to 588.5. No cell centre falls on a border, so no edge cell is in doubt.
  return {ox + i0 - 0.5, oz + j0 - 0.5, ox + i1 + 0.5, oz + j1 + 0.5};
}

constexpr double kRoadWidth = 8, kRoadVerge = 3;    // public roads
// With its verges a track reaches 4.5 m either side of its line, a public road 7 m. The south
// track at z 128 thus takes z 123.5 to 132.5, and the fields beside it, ending at 120 and starting
// at 136, stay clear.
constexpr double kTrackWidth = 5, kTrackVerge = 2;  // farm tracks

// Names and labels are string views onto literals, which live as long as the program; a name built
// at run time would need storage that outlives the map.
FarmMap MakeFarmMap() {
  FarmMap m;
  using C = CropType;
  // Tiles by number (4 * column + row): the player owns the home tile (5, the farmyard and the
  // pastures) and the field tile west of it (1). Prices are $15,000 a hectare of farmland, rounded
  // to the thousand (mapgen --summary prints each tile's hectares).
  //             no_field start_crop  price  owned
  m.tiles[0] =  {false, C::corn,       72000, false};
  m.tiles[1] =  {false, C::wheat,      75000, true};
  m.tiles[2] =  {false, C::hay,        51000, false};
  // A no_field tile must have no entry in m.fields and every other tile needs at least one;
  // ValidateFarmMap reports either mismatch.
  m.tiles[3] =  {true,  C::none,           0, false};  // hunting woods and the lodge
  m.tiles[4] =  {false, C::soybeans,   64000, false};
  m.tiles[5] =  {true,  C::none,           0, true};  // home: farmyard and pastures
  m.tiles[6] =  {false, C::barley,     74000, false};
  m.tiles[7] =  {false, C::hay,        53000, false};
  m.tiles[8] =  {false, C::corn,       76000, false};
  // This tile has fields and a price but starts without a crop, so a start_crop of none does not
  // by itself mean no farmland.
  m.tiles[9] =  {false, C::none,       72000, false};
  m.tiles[10] = {false, C::wheat,      70000, false};
  m.tiles[11] = {true,  C::none,           0, false};  // town yard
  m.tiles[12] = {false, C::soybeans,   67000, false};
  m.tiles[13] = {false, C::corn,       68000, false};
  m.tiles[14] = {false, C::barley,     65000, false};
  m.tiles[15] = {true,  C::none,           0, false};  // sawmill woods

  using G = GroundType;
  const auto rect_outline = [](const MapRect& r) { return Rect(r.x0, r.z0, r.x1, r.z1); };
  // The pastures are exactly the cells their grazing counts.
  const MapRect pasture1a = CellRect(1, 10, 170, 234, 255), pasture1b = CellRect(2, 10, 169, 0, 80);
  const MapRect pasture2 = CellRect(5, 176, 245, 136, 235);
  const MapRect pasture3a = CellRect(5, 32, 243, 0, 47), pasture3b = CellRect(5, 104, 243, 48, 93);
  // This part lies in tile 4 and meets pasture3a on the tile seam at z 255.5. The south pasture's
  // outline runs up the east side from pasture3c straight to pasture3b, so all three parts must
  // keep the same last column, 243. The west pasture likewise needs both its parts to start at
  // column 10.
  const MapRect pasture3c = CellRect(4, 22, 243, 228, 255);
  // Each area overwrites what earlier ones painted, so a clearing must follow the woods around it
  // and a yard the lawn or clearing it stands in. Listed before the north-west woods, the lodge
  // clearing would vanish under them. Corners may run either way round, but must follow the
  // outline in order.
  m.areas = {
      {"north-west woods", G::Woods,
       {{0, 770}, {256, 770}, {256, 915}, {300, 935}, {392, 962}, {420, 966}, {512, 956}, {512, 1024}, {0, 1024}}},
      {"lodge clearing", G::Grass, Ring(150, 850, 52, 44)},
      {"deer meadow", G::Grass, Ring(66, 948, 36, 28)},
      {"deer glade", G::Grass, Ring(220, 990, 24, 18)},
      {"south-west copse", G::Woods, {{0, 206}, {40, 204}, {90, 216}, {116, 240}, {122, 256}, {0, 256}}},
      {"south-east copse", G::Woods, {{962, 0}, {1024, 0}, {1024, 160}, {996, 140}, {975, 100}, {962, 50}}},
      {"north-east woods", G::Woods, Rect(772, 770, 1024, 1024)},
      {"forest meadow", G::Grass, Ring(905, 850, 42, 34)},
      {"town copse", G::Woods, {{540, 790}, {700, 784}, {740, 820}, {700, 850}, {560, 852}}},
      {"west pasture", G::Grass,
       {{pasture1a.x0, pasture1a.z0}, {pasture1a.x1, pasture1a.z0}, {pasture1a.x1, pasture1a.z1},
        {pasture1b.x1, pasture1b.z0}, {pasture1b.x1, pasture1b.z1}, {pasture1b.x0, pasture1b.z1}},
       true},
      {"east pasture", G::Grass, rect_outline(pasture2), true},
      {"south pasture", G::Grass,
       {{pasture3c.x0, pasture3c.z0}, {pasture3c.x1, pasture3c.z0}, {pasture3b.x1, pasture3b.z1},
        {pasture3b.x0, pasture3b.z1}, {pasture3b.x0, pasture3a.z1}, {pasture3a.x0, pasture3a.z1},
        {pasture3a.x0, pasture3c.z1}, {pasture3c.x0, pasture3c.z1}},
       true},
      {"farm garden", G::Lawn, {{258, 304}, {358, 304}, {358, 400}, {352, 400}, {352, 500}, {258, 500}}},
      {"town green", G::Lawn, Rect(522, 878, 766, 1020)},
      {"farmyard", G::Yard,
       {{266, 310}, {356, 310}, {356, 398}, {346, 398}, {346, 490}, {290, 490}, {290, 398}, {266, 398}}},
      {"barn yard", G::Yard, Rect(172, 566, 236, 600)},
      {"lodge yard", G::Yard, Rect(138, 835, 170, 870)},
      {"livestock yard", G::Yard, Rect(795, 300, 860, 340)},
      {"town yard", G::Yard, {{622, 877}, {766, 877}, {766, 956}, {735, 956}, {735, 912}, {622, 912}}},
      {"sawmill yard", G::Yard, Rect(770, 866, 830, 936)},
  };

  // A field is painted on its stated tile alone, so the number must match the coordinates. Corners
  // stay at least 4 m inside the tile: for tile 1 that is x 4 to 252 and z 260 to 508.
  // ValidateFarmMap also reports fields that share cells with each other, an area, a road with its
  // verges or a building.
  m.fields = {
      {"0a", 0, Rect(8, 8, 150, 120)},
      {"0b", 0, {{158, 8}, {252, 8}, {252, 120}, {176, 120}}},
      {"0c", 0, {{8, 136}, {252, 136}, {252, 250}, {134, 250}, {126, 234}, {96, 206}, {40, 194}, {8, 196}}},
      {"1a", 1, {{8, 262}, {130, 262}, {130, 364}, {60, 374}, {8, 374}}},
      {"1b", 1, {{138, 262}, {236, 262}, {250, 276}, {250, 364}, {138, 364}}},
      {"1c", 1, {{8, 394}, {60, 394}, {140, 382}, {250, 382}, {250, 505}, {178, 505}, {178, 484}, {8, 484}}},
      {"2a", 2, {{8, 604}, {120, 604}, {100, 762}, {8, 762}}},
      {"2b", 2, {{128, 604}, {192, 604}, {192, 762}, {108, 762}}},
      {"2c", 2, Rect(208, 610, 250, 762)},
      {"4a", 4, Rect(270, 8, 380, 120)},
      {"4b", 4, {{388, 8}, {505, 8}, {505, 120}, {420, 120}}},
      {"4c", 4, Rect(270, 136, 505, 218)},
      {"6a", 6, Rect(262, 538, 392, 640)},
      {"6b", 6, {{262, 648}, {392, 648}, {392, 762}, {300, 762}, {262, 730}}},
      {"6c", 6, Rect(408, 538, 505, 762)},
      {"7a", 7, {{262, 776}, {392, 776}, {392, 950}, {262, 900}}},
      {"7b", 7, Rect(408, 776, 505, 866)},
      {"7c", 7, {{408, 874}, {505, 874}, {505, 944}, {408, 954}}},
      {"8a", 8, {{530, 8}, {700, 8}, {758, 60}, {758, 150}, {530, 150}}},
      {"8b", 8, Rect(530, 160, 640, 250)},
      {"8c", 8, Rect(650, 160, 758, 250)},
      {"9a", 9, {{530, 262}, {700, 262}, {758, 300}, {758, 376}, {530, 376}}},
      {"9b", 9, Rect(530, 392, 640, 505)},
      {"9c", 9, {{648, 392}, {758, 392}, {758, 505}, {680, 505}}},
      {"10a", 10, {{530, 534}, {632, 534}, {632, 610}, {530, 680}}},
      {"10b", 10, {{648, 534}, {698, 534}, {758, 546}, {758, 762}, {648, 762}}},
      {"10c", 10, {{530, 690}, {632, 620}, {632, 762}, {530, 762}}},
      {"12a", 12, Rect(776, 8, 900, 190)},
      {"12b", 12, {{908, 8}, {952, 8}, {960, 62}, {972, 106}, {996, 150}, {1016, 162}, {1016, 190}, {908, 190}}},
      {"12c", 12, Rect(776, 210, 1016, 250)},
      {"13a", 13, Rect(868, 262, 1016, 376)},
      {"13b", 13, {{776, 392}, {890, 392}, {880, 430}, {890, 470}, {880, 505}, {776, 505}}},
      {"13c", 13, Rect(776, 262, 860, 292)},
      {"13d", 13, {{898, 392}, {1016, 392}, {1016, 505}, {888, 505}, {898, 470}, {888, 430}}},
      {"14a", 14, {{776, 556}, {882, 562}, {882, 762}, {776, 762}}},
      {"14b", 14, {{898, 566}, {1016, 572}, {1016, 680}, {898, 680}}},
      {"14c", 14, Rect(898, 690, 1016, 762)},
  };

  // The county road runs past both map edges and the valley road past the eastern one, so those
  // rounded ends fall off the map. Where surfaces meet, the later entry is drawn on top, here the
  // track over the road.
  m.roads = {
      {"county road", G::Road, kRoadWidth, kRoadVerge, {{516, -20}, {516, 1044}}},
      {"valley road", G::Road, kRoadWidth, kRoadVerge,
       {{236, 574}, {246, 545}, {264, 524}, {516, 520}, {700, 520}, {760, 530}, {820, 546}, {1044, 560}}},
      {"town road", G::Road, kRoadWidth, kRoadVerge, {{516, 872}, {780, 872}}},
      {"farm drive", G::Track, kTrackWidth, kTrackVerge, {{330, 488}, {330, 520}}},
      {"west track", G::Track, kTrackWidth, kTrackVerge, {{262, 372}, {140, 372}, {60, 384}, {14, 384}}},
      {"home seam track", G::Track, kTrackWidth, kTrackVerge, {{262, 372}, {262, 8}}},
      {"south track", G::Track, kTrackWidth, kTrackVerge, {{14, 128}, {516, 128}}},
      {"east seam track", G::Track, kTrackWidth, kTrackVerge, {{768, 8}, {768, 520}}},
      {"middle track", G::Track, kTrackWidth, kTrackVerge, {{516, 384}, {1010, 384}}},
      {"livestock spur", G::Track, kTrackWidth, kTrackVerge, {{768, 320}, {800, 320}}},
      {"hill track", G::Track, kTrackWidth, kTrackVerge, {{400, 524}, {400, 955}}},
      {"valley track", G::Track, kTrackWidth, kTrackVerge, {{640, 524}, {640, 762}}},
      {"north seam track", G::Track, kTrackWidth, kTrackVerge, {{768, 535}, {768, 872}}},
      {"east track", G::Track, kTrackWidth, kTrackVerge, {{890, 552}, {890, 762}}},
      {"lodge track", G::Track, kTrackWidth, kTrackVerge, {{200, 600}, {200, 770}, {185, 815}, {162, 840}}},
      {"south-east track", G::Track, kTrackWidth, kTrackVerge, {{768, 200}, {1016, 200}}},
  };

  // The farm's buildings: the cells where snow never lies.
  m.buildings = {
      {"west pasture barn", CellRect(2, 150, 170, 27, 48)},
      {"west barn 1", CellRect(2, 176, 194, 66, 76)},
      {"west barn 2", CellRect(2, 202, 220, 66, 76)},
      {"lodge", CellRect(3, 146, 160, 77, 93)},
      {"pasture shelter", CellRect(5, 231, 244, 71, 94)},
      {"home barn", CellRect(5, 43, 67, 157, 220)},
      {"dealership", CellRect(11, 128, 190, 118, 133)},
      {"grain elevator", CellRect(11, 235, 245, 162, 180)},
      {"livestock market barn", CellRect(13, 40, 77, 59, 69)},
      {"sawmill", CellRect(15, 9, 19, 113, 150)},
  };

  // The markets: the elevator and the dealership in the town yard off the town road, the
  // livestock market yard at the end of its spur off the middle track.
  m.sites = {
      {kGrainElevatorSite, "ELEVATOR", {752, 939}},
      {kLivestockMarketSite, "MARKET YARD", {826, 330}},
      {kDealershipSite, "DEALERSHIP", {671, 884}},
  };

  // The farmyard is levelled just under the home spot, where the player stands.
  m.pads = {
      {"farmyard", {262, 304, 358, 492}, 30, 25.95},
      {"barn yard", {146, 535, 238, 602}, 40, std::nullopt},
      {"pasture shelter", {484, 324, 503, 353}, 20, std::nullopt},
      {"lodge", {138, 835, 170, 870}, 40, std::nullopt},
      {"livestock yard", {795, 300, 860, 340}, 40, std::nullopt},
      {"town and sawmill", {622, 866, 830, 956}, 80, std::nullopt},
  };

  // Decorative trees: clumps beside the farm garden and shelter belts along the valley road, each
  // on grass clear of the fields, roads, yards, buildings and woods (ValidateFarmMap checks it).
  m.tree_groups = {
      {"garden west clump", {{274, 418}, {274, 478}}, 7, 3, 6},
      {"garden east belt", {{372, 362}, {372, 490}}, 8, 2, 6},
      {"valley road belt west", {{266, 506}, {318, 506}}, 7, 1, 6},
      {"valley road belt east", {{388, 505}, {496, 505}}, 7, 1, 6},
      {"valley road belt far east", {{782, 520}, {1010, 520}}, 9, 2, 5},
  };

  // The tilt alone gives 22 m at the origin and 22 + 4 + 8 = 34 m at the north-east corner; noise
  // and hills come on top. Changing a seed reshapes the ground across the map. The named
  // initialisers must keep the order in which MapTerrain declares its fields.
  m.terrain = {
      .base_level = 22,
      .rise_x = 4,
      .rise_z = 8,
      .noise = {{360, 3.0, 0x5EED0001u}, {130, 1.0, 0x5EED0002u}, {45, 0.25, 0x5EED0003u}},
      .hills = {{{300, 380}, 220, 1.8},  // the knoll the farmyard stands on
                {{130, 930}, 260, 9},    // the hunting woods' ridge
                {{960, 985}, 200, 7},    // the sawmill woods
                {{640, 160}, 200, -3},   // a hollow in the south fields
                {{900, 380}, 200, 3}},
  };
  return m;
}

}  // namespace

const FarmMap& TheFarmMap() {
  // Built on the first call and then kept; C++ runs this initialisation once even if several
  // threads arrive together. References into the map stay valid until static objects are destroyed
  // at exit.
  static const FarmMap map = MakeFarmMap();
  return map;
}

// The match is exact, so "grain elevator" is found but the label "ELEVATOR" is not, and the first
// of any duplicates wins. The pointer refers into map.sites and must not outlive that map or a
// change to its list.
const MapSite* FindSite(const FarmMap& map, std::string_view name) {
  for (const MapSite& site : map.sites)
    if (site.name == name) return &site;
  return nullptr;
}

std::string TileMaskName(int tile) {
  // The column comes first: tile 6 gives Terrain_1_2_Mask and tile 9 gives Terrain_2_1_Mask.
  // Swapping them would pair tiles with each other's assets.
  return fmt::format("Terrain_{}_{}_Mask", tile / kMapTilesPerSide, tile % kMapTilesPerSide);
}

engine::Vector2 TileMapOffset(int tile) {
  // The vector's second component carries world z, not height: tile 6 gives (256, 512).
  return {static_cast<float>(kTileCells * (tile / kMapTilesPerSide)),
          static_cast<float>(kTileCells * (tile % kMapTilesPerSide))};
}

// Leaves the numbering to the field code, so map and field lookups share one rule. Test for -1
// before using the result as an index.
int TileAt(double x, double z) { return FieldTileNumberAt(x, z); }

}  // namespace game
