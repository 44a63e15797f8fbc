#pragma once
// The interface's widget tree drawn over the picture as overlay rectangles: laid out for the
// tree's screen size (its canvas scaler) and stretched to the viewport, depth first so that
// children cover their parent and later siblings earlier ones (the order the pointer's hit test
// takes), only widgets shown with every parent. Each kind has its look: a panel, image or button
// its colour (an image over it where the picture is one the game paints, such as the field map's
// overlay; faded where the picture is one it has not got), a button its text centred in a colour that reads on it, a slider its track, its fill
// to the value and its handle, a toggle its box and mark, an input field its box and text, a line
// chart its series as a line and its name in a column down their parent's left (the charts under
// one parent share one vertical range). Text is written in the game's 5 × 7 pixel font. A
// widget's turn (`rotation`) turns it and what it holds about its pivot. It only reads the tree's
// widgets (and lays them out).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/render_resources.h"

namespace engine {
class Scene;
class Texture2D;
class UiTree;
}  // namespace engine

namespace game {

// Glyph pixels of text at the reference size, in canvas units.
inline constexpr float kWidgetGlyphPixel = 2;
inline constexpr engine::Color kDarkLabel{0.08f, 0.08f, 0.08f, 1};
inline constexpr engine::Color kLightLabel{1, 1, 1, 1};
inline constexpr engine::Color kSliderHandle{0.92f, 0.92f, 0.92f, 1};
inline constexpr engine::Color kToggleBox{0.12f, 0.12f, 0.12f, 0.85f};
// How much of its colour a widget shows whose picture the view has not got.
inline constexpr float kMissingPictureAlpha = 0.4f;

class InterfaceView {
 public:
  // Uploads a picture the game paints (by its texture's name) the first time it is seen and again
  // whenever it was applied since; returns how many were sent.
  int SyncPicture(const std::shared_ptr<engine::Texture2D>& texture, engine::RenderResources& resources);
  // The scene's painted pictures: the field map's overlay.
  int SyncPictures(const engine::Scene& scene, engine::RenderResources& resources);
  // The renderer's texture of a picture name; kNoTexture for a picture the view has not got.
  engine::TextureId Picture(std::string_view name) const;

  // Appends the shown widgets' rectangles for a viewport of `width` × `height` pixels.
  void Draw(engine::UiTree& tree, int width, int height, std::vector<engine::ScreenRect>& out) const;

 private:
  struct Painted {
    std::shared_ptr<engine::Texture2D> source;
    engine::TextureId id = engine::kNoTexture;
    std::uint64_t applied = 0;
  };
  std::map<std::string, Painted, std::less<>> pictures_;
};

// The label colour that reads on a background of `background` (dark on light ones).
engine::Color LabelColourOn(const engine::Color& background);

}  // namespace game
