/*
 * Gives widget kinds their printable names, appends children to a widget and keeps a slider's
 * value within its range.
 */
#include "platform/ui/widget.h"

#include <algorithm>
#include <cmath>

namespace engine {

const char* WidgetKindName(WidgetKind kind) {
  switch (kind) {
    case WidgetKind::panel: return "panel";
    case WidgetKind::text: return "text";
    case WidgetKind::image: return "image";
    case WidgetKind::button: return "button";
    case WidgetKind::slider: return "slider";
    case WidgetKind::toggle: return "toggle";
    case WidgetKind::input_field: return "input_field";
    case WidgetKind::line_chart: return "line_chart";
  }
  return "panel";
}

// Each child has its own heap allocation, so the returned reference stays valid when more children
// are added.
Widget& Widget::Add(Widget child) {
  children.push_back(std::make_unique<Widget>(std::move(child)));
  return *children.back();
}

void Widget::SetValue(float v) {
  // Reversed bounds are accepted by ordering them first; std::clamp needs lo <= hi.
  const float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  // A NaN would pass through std::clamp unchanged.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (whole_numbers) v = std::nearbyint(v);  // default rounding mode: halves to even
  value = v;
}

}  // namespace engine
