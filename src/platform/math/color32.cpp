#include "platform/math/color32.h"

#include "platform/math/mathf.h"

namespace engine {
namespace {
// Clamp01 passes NaN through; RoundToInt turns it into 0.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(math::RoundToInt(math::Clamp01(v) * 255.0f)); }
}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

}  // namespace engine
