/*
 * Draws the whole map as a palette PNG, one pixel a cell, with a legend strip below.
 * DrawFarmMapPng paints palette indices into a Canvas from the ground up: terrain, fences, tree
 * crowns, tile borders and labels, home spot, markets, legend. Later layers overwrite earlier
 * ones, so the order of the blocks decides what stays visible. Colours come in only at the end,
 * when Palette() goes to the encoder with the pixels, so the index constants must agree with the
 * order in which it appends its entries. Map z grows north while picture rows grow downwards, so z
 * is flipped on its way to a row.
 */
#include "map_picture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "mapdata/map_trees.h"
#include "platform/render/png.h"

namespace mapgen {
namespace {

using engine::EncodePalettePng;
using engine::Rgb;
using game::GroundType;
using game::kMapSize;
using game::kTileCells;

constexpr int kGroundKinds = 8;  // GroundType 1..8
// The slope formula centres on 3.5 and the legend uses shade 4, so both must change with this.
constexpr int kShades = 8;
// Palette: per ground kind kShades lit shades, then one contour shade; then the fixed inks.
constexpr int kContour = kGroundKinds * kShades;
// The inks follow 64 lit shades and 8 contour shades, so kGrid is 72 and kFence 78. Palette() must
// append them in this same order, or the colours after a mismatch shift.
constexpr std::uint8_t kGrid = kContour + kGroundKinds, kWhite = kGrid + 1, kInk = kGrid + 2, kHome = kGrid + 3,
                       kPaper = kGrid + 4, kUnknown = kGrid + 5, kFence = kGrid + 6;
// Holds two rows of swatches: they start 10 and 36 pixels below the map and are 16 high, so the
// second ends at 52.
constexpr int kLegendHeight = 60;

// Indexed by GroundType value minus 1, so the rows must keep the order of those values.
constexpr Rgb kGroundColour[kGroundKinds] = {
    {118, 170, 80},   // grass
    {186, 150, 104},  // field
    {156, 204, 108},  // lawn
    {52, 104, 58},    // woods
    {200, 186, 156},  // track
    {92, 92, 98},     // road
    {170, 164, 154},  // yard
    {160, 72, 60},    // building
};

std::vector<Rgb> Palette() {
  std::vector<Rgb> p;
  const auto scaled = [](Rgb c, double f) {
    Rgb out;
    // The brightest factor is 0.80 + 0.055 * 7 = 1.185, which would take a channel above 215 past
    // 255; the clamp caps it before the narrowing cast.
    for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>(std::clamp(c[k] * f, 0.0, 255.0));
    return out;
  };
  // Each kind fills eight entries in a row, dark to light: field, the second kind, gets 8 to 15.
  for (const Rgb& c : kGroundColour)
    for (int s = 0; s < kShades; ++s) p.push_back(scaled(c, 0.80 + 0.055 * s));
  // Below the darkest lit factor, 0.80, so a contour still shows on the darkest ground of its
  // kind.
  for (const Rgb& c : kGroundColour) p.push_back(scaled(c, 0.72));
  p.push_back({40, 40, 40});     // grid
  p.push_back({255, 255, 255});  // white
  p.push_back({20, 20, 20});     // ink
  p.push_back({230, 30, 30});    // home
  p.push_back({236, 234, 228});  // paper
  p.push_back({255, 0, 255});    // a ground value the map does not use
  p.push_back({244, 236, 206});  // fence
  return p;
}

// 5 × 7 capitals and digits for the labels.
const std::map<char, std::array<std::string_view, 7>>& Font() {
  // Built once, on first use. It has no J, Q, X, Z or lower-case glyphs.
  static const std::map<char, std::array<std::string_view, 7>> font = {
      {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
      {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
      {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
      {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
      {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
      {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
      {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
      {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
      {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
      {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
      {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
      {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
      {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
      {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
      {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
      {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
      {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
      {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
      {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
      {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
      {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
      {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
      {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
      {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
      {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
      {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
      {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
      {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
      {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
      {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
  };
  return font;
}

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, kPaper) {}
  int Width() const { return w_; }
  int Height() const { return h_; }
  void Set(int x, int y, std::uint8_t v) {
    // Pixels off the canvas are dropped, so callers may draw shapes that overlap its edge.
    if (x >= 0 && x < w_ && y >= 0 && y < h_) px_[static_cast<std::size_t>(y) * w_ + x] = v;
  }
  void Fill(int x, int y, int w, int h, std::uint8_t v) {
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx) Set(xx, yy, v);
  }
  // Text at `scale` pixels a font dot; with `outline` each dot gets a one-pixel border of ink.
  int Text(int x, int y, std::string_view text, int scale, std::uint8_t ink, bool outline) {
    // The border of the whole string goes down before its ink; done letter by letter, a later
    // dot's border could cover ink already drawn.
    for (int pass = outline ? 0 : 1; pass < 2; ++pass) {
      int cx = x;
      for (char ch : text) {
        const auto it = Font().find(ch);
        if (it != Font().end())
          for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
              if (it->second[r][c] == '#') {
                if (pass == 0) Fill(cx + c * scale - 1, y + r * scale - 1, scale + 2, scale + 2, kInk);
                else Fill(cx + c * scale, y + r * scale, scale, scale, ink);
              }
        // Five dots of glyph and one of gap. A character without a glyph, such as the space in NO
        // FIELD, advances as well.
        cx += 6 * scale;
      }
    }
    // Includes the gap after the last letter: five letters at scale 2 give 60.
    return 6 * scale * static_cast<int>(text.size());
  }
  const std::vector<std::uint8_t>& Pixels() const { return px_; }

 private:
  int w_, h_;
  std::vector<std::uint8_t> px_;
};

}  // namespace

std::vector<std::uint8_t> DrawFarmMapPng(const game::FarmMap& map,
                                         const std::array<game::FieldTileAssets, game::kMapTiles>& tiles) {
  const auto height = [&](int x, int z) {
    // The slope and contour code asks for neighbours one cell beyond the map; they read as the
    // edge cell.
    x = std::clamp(x, 0, kMapSize - 1), z = std::clamp(z, 0, kMapSize - 1);
    const int t = game::TileAt(x, z);
    return tiles[t].height.At(x % kTileCells, z % kTileCells);
  };
  // Unlike height, this does not clamp: x and z must lie on the map.
  const auto ground = [&](int x, int z) {
    const int t = game::TileAt(x, z);
    return tiles[t].type.At(x % kTileCells, z % kTileCells);
  };

  Canvas canvas(kMapSize, kMapSize + kLegendHeight);
  for (int z = 0; z < kMapSize; ++z) {
    for (int x = 0; x < kMapSize; ++x) {
      const int g = ground(x, z);
      const int y = kMapSize - 1 - z;
      // Such a value would index another part of the palette, so it gets its own colour and skips
      // the shading.
      if (g < 1 || g > kGroundKinds) {
        canvas.Set(x, y, kUnknown);
        continue;
      }
      // Light from the north-west: slopes facing it are brighter.
      const double dx = (height(x + 1, z) - height(x - 1, z)) / 200.0;
      // The samples lie two cells apart and heights are in centimetres, so 200 turns the
      // difference into metres of rise per metre.
      const double dz = (height(x, z + 1) - height(x, z - 1)) / 200.0;
      // Level ground gives 3.5, which lround takes to 4. A difference of 0.04 adds 1.8 and gives
      // 5; from about 0.09 either way the clamp below sets the limit.
      int shade = static_cast<int>(std::lround(3.5 + (dz - dx) * 45));
      if (g == static_cast<int>(GroundType::Woods)) {
        // Tree crowns: a darker dot pattern.
        const unsigned h = (static_cast<unsigned>(x / 3) * 73856093u) ^ (static_cast<unsigned>(z / 3) * 19349663u);
        // The hash depends only on the 3 × 3 block the cell lies in, so a block darkens as one and
        // the pattern repeats on every run. Level woods drop from shade 4 to 1.
        if ((h >> 7) % 3 == 0) shade -= 3;
      }
      // Shade 8 would already be the next kind's darkest entry.
      shade = std::clamp(shade, 0, kShades - 1);
      // Contour lines every metre.
      const int level = height(x, z) / 100;
      // Compares whole metres with the east and north neighbours: 499 beside 500 gives 4 and 5, so
      // that cell is marked. Testing all four sides would mark both cells and double the line.
      const bool contour = level != height(x + 1, z) / 100 || level != height(x, z + 1) / 100;
      canvas.Set(x, y, static_cast<std::uint8_t>(contour ? kContour + g - 1 : (g - 1) * kShades + shade));
    }
  }

  // Fences, one pixel wide along the outline.
  for (const auto& area : map.areas) {
    if (!area.fenced) continue;
    for (std::size_t k = 0; k < area.outline.size(); ++k) {
      // The modulo joins the last corner to the first and closes the outline.
      const auto a = area.outline[k], b = area.outline[(k + 1) % area.outline.size()];
      // One step a cell along the longer axis leaves no holes: (0, 0) to (10, 4) takes 10 steps
      // and draws 11 points.
      const int steps = static_cast<int>(std::ceil(std::max(std::abs(b.x - a.x), std::abs(b.z - a.z))));
      for (int s = 0; s <= steps; ++s) {
        // Two equal corners give no steps; the test avoids dividing zero by zero and still draws
        // the point.
        const double t = steps ? static_cast<double>(s) / steps : 0;
        canvas.Set(static_cast<int>(std::lround(a.x + (b.x - a.x) * t)),
                   kMapSize - 1 - static_cast<int>(std::lround(a.z + (b.z - a.z) * t)), kFence);
      }
    }
  }

  // The tree groups' crowns: dots of the woods' darkest shade.
  constexpr auto kCrown = static_cast<std::uint8_t>((static_cast<int>(GroundType::Woods) - 1) * kShades);
  for (const auto& group : map.tree_groups)
    for (const game::MapTree& t : game::TreeGroupTrees(group)) {
      const int cx = static_cast<int>(std::lround(t.x)), cz = static_cast<int>(std::lround(t.z));
      // The distance test keeps 13 of the 25 pixels, a small disc.
      for (int dz = -2; dz <= 2; ++dz)
        for (int dx = -2; dx <= 2; ++dx)
          if (dx * dx + dz * dz <= 4) canvas.Set(cx + dx, kMapSize - 1 - (cz + dz), kCrown);
    }

  // Tile borders, dashed, and each tile's number and role.
  for (int k = 1; k < game::kMapTilesPerSide; ++k) {
    for (int p = 0; p < kMapSize; ++p) {
      // Six pixels drawn, six left out.
      if ((p / 6) % 2) continue;
      canvas.Set(k * kTileCells, p, kGrid);
      canvas.Set(p, kMapSize - k * kTileCells, kGrid);
    }
  }
  for (int t = 0; t < game::kMapTiles; ++t) {
    // Tiles count up a column from south to north, then go on to the next column east. With four a
    // side, tile 6 is in column 1, row 2; its number starts 6 pixels in from the tile's top left
    // corner.
    const int x = kTileCells * (t / game::kMapTilesPerSide) + 6;
    const int y = kMapSize - kTileCells * (t % game::kMapTilesPerSide + 1) + 6;
    canvas.Text(x, y, std::to_string(t), 3, kWhite, true);
    const auto& tile = map.tiles[t];
    std::string note = tile.no_field ? "NO FIELD" : "";
    if (tile.is_purchased) note += note.empty() ? "OWNED" : " OWNED";
    // The number above is 7 dots at scale 3, so 21 pixels high; 26 leaves a gap under it.
    if (!note.empty()) canvas.Text(x, y + 26, note, 2, kWhite, true);
  }

  // The home spot.
  const int hx = static_cast<int>(std::lround(game::kHomeSpotX)), hy = kMapSize - 1 - static_cast<int>(std::lround(game::kHomeSpotZ));
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx) {
      // Squared distances: a disc of radius 4 inside a white ring out to radius 6.
      const int r2 = dx * dx + dy * dy;
      if (r2 <= 16) canvas.Set(hx + dx, hy + dy, kHome);
      else if (r2 <= 36) canvas.Set(hx + dx, hy + dy, kWhite);
    }

  // The markets: a white square at each site's point, its name below.
  for (const auto& site : map.sites) {
    const int sx = static_cast<int>(std::lround(site.at.x)), sy = kMapSize - 1 - static_cast<int>(std::lround(site.at.z));
    canvas.Fill(sx - 4, sy - 4, 9, 9, kInk);
    canvas.Fill(sx - 3, sy - 3, 7, 7, kWhite);
    // Must match Text at scale 2, 12 pixels a letter. A label of six letters is 72 wide and starts
    // 36 left of the site, unless the clamp moves it in from the edge.
    const int width = 12 * static_cast<int>(site.label.size());
    canvas.Text(std::clamp(sx - width / 2, 2, kMapSize - width - 2), sy + 8, site.label, 2, kWhite, true);
  }

  // Legend.
  struct Entry { std::string_view name; std::uint8_t swatch; };
  // Shade 4 is that of level ground, so the swatch matches the map.
  const auto swatch = [](GroundType g) { return static_cast<std::uint8_t>((static_cast<int>(g) - 1) * kShades + 4); };
  const Entry entries[] = {{"FIELD", swatch(GroundType::Field)},   {"GRASS", swatch(GroundType::Grass)},
                           {"LAWN", swatch(GroundType::Lawn)},     {"WOODS", swatch(GroundType::Woods)},
                           {"TRACK", swatch(GroundType::Track)},   {"ROAD", swatch(GroundType::Road)},
                           {"YARD", swatch(GroundType::Yard)},     {"BUILDING", swatch(GroundType::Building)},
                           {"FENCE", kFence},                      {"HOME", kHome},
                           {"MARKET", kWhite}};
  int lx = 12, ly = kMapSize + 10;
  for (const auto& e : entries) {
    // BUILDING, the longest name, takes 24 + 96 = 120 pixels, so an entry that passes this test
    // fits in its row.
    if (lx > kMapSize - 130) lx = 12, ly += 26;
    canvas.Fill(lx, ly, 16, 16, kInk);
    canvas.Fill(lx + 1, ly + 1, 14, 14, e.swatch);
    lx += 24;
    // FIELD moves lx by 24 + 60 + 20 = 104 in all.
    lx += canvas.Text(lx, ly + 1, e.name, 2, kInk, false) + 20;
  }
  canvas.Text(lx, ly + 1, "CONTOURS EVERY 1 M", 2, kInk, false);

  const auto palette = Palette();
  return EncodePalettePng(canvas.Width(), canvas.Height(), canvas.Pixels(), palette);
}

}  // namespace mapgen
