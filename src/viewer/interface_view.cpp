#include "viewer/interface_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/scene.h"
#include "platform/render/texture2d.h"
#include "platform/ui/ui_tree.h"
#include "ui/field_map_panel.h"
#include "viewer/screen_text.h"

namespace game {
namespace {

using engine::Color;
using engine::ScreenRect;
using engine::UiRect;
using engine::Widget;
using engine::WidgetKind;

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// A turn and shift of the canvas: p -> R(angle) p + shift, in canvas pixels (y up).
struct Turn {
  float angle = 0;  // degrees counter-clockwise
  float cos = 1, sin = 0;
  float shift_x = 0, shift_y = 0;

  void Apply(float& x, float& y) const {
    const float nx = cos * x - sin * y + shift_x, ny = sin * x + cos * y + shift_y;
    x = nx;
    y = ny;
  }
  // This turn after a turn of `degrees` about (px, py).
  Turn About(float degrees, float px, float py) const {
    if (degrees == 0) return *this;
    const float a = degrees / kDegrees, c = std::cos(a), s = std::sin(a);
    // The local turn: p -> R (p - P) + P, then this one.
    Turn local{degrees, c, s, px - (c * px - s * py), py - (s * px + c * py)};
    Turn out;
    out.angle = angle + degrees;
    out.cos = cos * c - sin * s;
    out.sin = sin * c + cos * s;
    float sx = local.shift_x, sy = local.shift_y;
    Apply(sx, sy);
    out.shift_x = sx;
    out.shift_y = sy;
    return out;
  }
};

Color Dimmed(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

Color Shaded(const Color& c, float brightness, float alpha) { return {c.r * brightness, c.g * brightness, c.b * brightness, c.a * alpha}; }

enum class Align { left, centre };

// Emits one widget's rectangles from canvas space (y up) into the viewport (y down).
class Painter {
 public:
  Painter(std::vector<ScreenRect>& out, float screen_height, float sx, float sy, float glyph)
      : out_(out), screen_height_(screen_height), sx_(sx), sy_(sy), glyph_(glyph) {}

  Turn turn;

  void Rect(const UiRect& r, const Color& c, engine::TextureId texture = engine::kNoTexture, float rotation = 0) {
    if (!(r.width > 0) || !(r.height > 0) || (c.a <= 0)) return;
    float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    turn.Apply(cx, cy);
    const float w = r.width * sx_, h = r.height * sy_;
    out_.push_back({cx * sx_ - w / 2, (screen_height_ - cy) * sy_ - h / 2, w, h, c, texture, turn.angle + rotation});
  }

  // `text` in the rect, wrapped at its width, at most the standard glyph size and smaller when the
  // rect is too low for one line (never below one canvas pixel a glyph pixel).
  void Text(const std::string& text, const UiRect& r, const Color& c, Align align, float inset = 0) {
    const float width = r.width - 2 * inset;
    if (text.empty() || c.a <= 0 || !(width > 0) || !(r.height > 0)) return;
    float s = std::max(1.0f, std::min(glyph_, r.height / kLineAdvance));
    std::vector<std::string> lines = Wrap(text, width, s);
    const float line = kLineAdvance * s;
    const float block = static_cast<float>(lines.size()) * line - (kLineAdvance - kGlyphHeight) * s;
    // One line is centred in the rect's height; several start at its top.
    float top = lines.size() == 1 ? r.y + (r.height + block) / 2 : r.y + r.height;
    for (const std::string& l : lines) {
      glyphs_.clear();
      const TextSize size = LayoutText(l, 0, 0, s, c, glyphs_);
      const float left = align == Align::centre ? r.x + (r.width - size.width) / 2 : r.x + inset;
      for (const ScreenRect& g : glyphs_) Rect({left + g.x, top - g.y - g.height, g.width, g.height}, g.color);
      top -= line;
    }
  }

 private:
  static std::vector<std::string> Wrap(const std::string& text, float width, float s) {
    const auto fit = static_cast<std::size_t>(std::max(1.0f, std::floor((width + (kGlyphAdvance - kGlyphWidth) * s) / (kGlyphAdvance * s))));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t newline = text.find('\n', start);
      std::string rest = text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
      while (rest.size() > fit) {
        // At the last space that fits, else through the word.
        const std::size_t cut = rest.rfind(' ', fit);
        const bool at_space = cut != std::string::npos && cut > 0;
        lines.push_back(rest.substr(0, at_space ? cut : fit));
        rest.erase(0, at_space ? cut + 1 : fit);
      }
      lines.push_back(rest);
      if (newline == std::string::npos) break;
      start = newline + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

  std::vector<ScreenRect>& out_;
  std::vector<ScreenRect> glyphs_;
  float screen_height_, sx_, sy_, glyph_;
};

float Fraction(const Widget& w) {
  const float span = w.max_value - w.min_value;
  if (!(std::abs(span) > 0)) return 0;
  return std::clamp((w.value - w.min_value) / span, 0.0f, 1.0f);
}

// The vertical range of every line chart among `parent`'s children.
void ChartRange(const Widget& parent, float& low, float& high) {
  low = INFINITY;
  high = -INFINITY;
  for (const auto& c : parent.children)
    if (c->kind == WidgetKind::line_chart && c->active)
      for (float v : c->series)
        if (std::isfinite(v)) {
          low = std::min(low, v);
          high = std::max(high, v);
        }
  if (!(high >= low)) low = high = 0;
  if (high - low < 1e-6f) {
    low -= 0.5f;
    high += 0.5f;
  }
}

void DrawChart(Painter& p, const Widget& w, const Widget& parent, float thickness, float glyph) {
  // Its name in its colour, in a column of the charts' names down the left of their parent.
  int row = 0;
  for (const auto& c : parent.children) {
    if (c.get() == &w) break;
    if (c->kind == WidgetKind::line_chart && c->active && !c->text.empty()) ++row;
  }
  const float line = kLineAdvance * glyph;
  p.Text(w.text, {w.rect.x, w.rect.y + w.rect.height - line * static_cast<float>(row + 1), w.rect.width, line}, w.colour,
         Align::left, glyph);
  const std::size_t n = w.series.size();
  if (n < 2) return;
  float low = 0, high = 0;
  ChartRange(parent, low, high);
  const UiRect& r = w.rect;
  auto point = [&](std::size_t i, float& x, float& y) {
    const float v = std::isfinite(w.series[i]) ? w.series[i] : low;
    x = r.x + r.width * static_cast<float>(i) / static_cast<float>(n - 1);
    y = r.y + r.height * (v - low) / (high - low);
  };
  for (std::size_t i = 0; i + 1 < n; ++i) {
    float x0, y0, x1, y1;
    point(i, x0, y0);
    point(i + 1, x1, y1);
    const float length = std::hypot(x1 - x0, y1 - y0);
    // Each step a thin bar from point to point, turned to its slope.
    p.Rect({(x0 + x1) / 2 - length / 2, (y0 + y1) / 2 - thickness / 2, length, thickness}, w.colour, engine::kNoTexture,
           std::atan2(y1 - y0, x1 - x0) * kDegrees);
  }
}

struct Context {
  const InterfaceView& view;
  Painter& painter;
  float scale;  // canvas units to canvas pixels
  const Widget* editing;  // the input field being typed into, or null
};

void DrawWidget(const Context& cx, const Widget& w, const Widget& parent);

void DrawChildren(const Context& cx, const Widget& w) {
  for (const auto& c : w.children) DrawWidget(cx, *c, w);
}

void DrawWidget(const Context& cx, const Widget& w, const Widget& parent) {
  if (!w.active) return;
  Painter& p = cx.painter;
  const Turn before = p.turn;
  p.turn = before.About(w.transform.rotation, w.rect.x + w.transform.pivot_x * w.rect.width,
                        w.rect.y + w.transform.pivot_y * w.rect.height);
  const UiRect& r = w.rect;
  const engine::TextureId picture = w.image.empty() ? engine::kNoTexture : cx.view.Picture(w.image);
  // A picture the game has no pixels for (there are no picture files) shows as its colour, faded.
  const bool missing = !w.image.empty() && picture == engine::kNoTexture;
  const Color face = missing ? Dimmed(w.colour, kMissingPictureAlpha) : w.colour;
  const float controls = w.interactable ? 1.0f : 0.5f;
  switch (w.kind) {
    case WidgetKind::panel:
    case WidgetKind::image:
      p.Rect(r, face, picture);
      p.Text(w.text, r, LabelColourOn(w.colour), Align::centre);
      break;
    case WidgetKind::button:
      p.Rect(r, Dimmed(face, controls), picture);
      p.Text(w.text, r, Dimmed(LabelColourOn(w.colour), controls), Align::centre, 2 * cx.scale);
      break;
    case WidgetKind::text:
      p.Text(w.text, r, w.colour, Align::left);
      break;
    case WidgetKind::slider: {
      const float f = Fraction(w);
      const float track = r.height * 0.3f, handle = std::max(r.height * 0.3f, 4 * cx.scale);
      const UiRect bar{r.x, r.y + (r.height - track) / 2, r.width, track};
      p.Rect(bar, Shaded(w.colour, 0.3f, 0.8f * controls));
      p.Rect({bar.x, bar.y, bar.width * f, bar.height}, Dimmed(w.colour, controls));
      p.Rect({r.x + r.width * f - handle / 2, r.y, handle, r.height}, Dimmed(kSliderHandle, controls));
      break;
    }
    case WidgetKind::toggle: {
      const float side = std::min(r.height, r.width);
      const UiRect box{r.x, r.y + (r.height - side) / 2, side, side};
      p.Rect(box, Dimmed(kToggleBox, controls));
      if (w.on) {
        const float inset = side * 0.22f;
        p.Rect({box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset}, Dimmed(w.colour, controls));
      }
      const float gap = side + 4 * cx.scale;
      p.Text(w.text, {r.x + gap, r.y, r.width - gap, r.height}, Dimmed(kLightLabel, controls), Align::left);
      break;
    }
    case WidgetKind::input_field:
      p.Rect(r, Dimmed(w.colour, controls), picture);
      // The field typed into shows where the next character goes.
      p.Text(&w == cx.editing ? w.text + "_" : w.text, r, Dimmed(LabelColourOn(w.colour), controls), Align::left,
             4 * cx.scale);
      break;
    case WidgetKind::line_chart:
      DrawChart(p, w, parent, std::max(1.0f, 2 * cx.scale), kWidgetGlyphPixel * cx.scale);
      break;
  }
  DrawChildren(cx, w);
  p.turn = before;
}

}  // namespace

Color LabelColourOn(const Color& background) {
  // On a clear background the label stands over the view: white, as the messages are.
  if (background.a < 0.2f) return kLightLabel;
  const float luminance = 0.299f * background.r + 0.587f * background.g + 0.114f * background.b;
  return luminance > 0.5f ? kDarkLabel : kLightLabel;
}

int InterfaceView::SyncPicture(const std::shared_ptr<engine::Texture2D>& texture, engine::RenderResources& resources) {
  if (!texture || texture->name().empty() || texture->width() <= 0 || texture->height() <= 0) return 0;
  Painted& p = pictures_[texture->name()];
  if (p.source == texture && p.id != engine::kNoTexture && p.applied == texture->apply_count()) return 0;
  const bool same = p.source && p.id != engine::kNoTexture && p.source->width() == texture->width() &&
                    p.source->height() == texture->height();
  p.source = texture;
  p.applied = texture->apply_count();
  if (same) return resources.UpdateTexture(p.id, texture->width(), texture->height(), texture->pixels()) ? 1 : 0;
  p.id = resources.AddTexture(texture->width(), texture->height(), texture->pixels());
  return p.id != engine::kNoTexture ? 1 : 0;
}

int InterfaceView::SyncPictures(const engine::Scene& scene, engine::RenderResources& resources) {
  int sent = 0;
  for (const FieldMapPanel* map : scene.FindObjectsOfType<FieldMapPanel>()) sent += SyncPicture(map->map_texture, resources);
  return sent;
}

engine::TextureId InterfaceView::Picture(std::string_view name) const {
  const auto it = pictures_.find(name);
  return it == pictures_.end() ? engine::kNoTexture : it->second.id;
}

void InterfaceView::Draw(engine::UiTree& tree, int width, int height, std::vector<ScreenRect>& out) const {
  if (width <= 0 || height <= 0 || !(tree.screen_width > 0) || !(tree.screen_height > 0)) return;
  tree.Layout();
  const float scale = tree.Scale();
  Painter painter(out, tree.screen_height, static_cast<float>(width) / tree.screen_width,
                  static_cast<float>(height) / tree.screen_height, kWidgetGlyphPixel * scale);
  const Context cx{*this, painter, scale, tree.EditedField()};
  // The canvas itself is the screen, not a widget to paint.
  if (tree.root().active) DrawChildren(cx, tree.root());
}

}  // namespace game
