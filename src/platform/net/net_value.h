#pragma once
// The argument kinds a remote call may carry, as one value type. The variant's alternatives are in
// NetKind order, so NetKind(index + 1) names an alternative.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace engine {

enum class NetKind : std::uint8_t {
  Int = 1,
  Float,
  Bool,
  Byte,
  Vector2,
  Vector3,
  Quaternion,
  String,
  IntArray,
  BoolArray,
  ByteArray,
  Vector2Array,
};
inline constexpr int kNetKindCount = 12;

using NetValue = std::variant<std::int32_t, float, bool, std::uint8_t, Vector2, Vector3, Quaternion, std::string,
                              std::vector<std::int32_t>, std::vector<bool>, std::vector<std::uint8_t>,
                              std::vector<Vector2>>;
using NetArgs = std::vector<NetValue>;

inline NetKind KindOf(const NetValue& v) { return static_cast<NetKind>(v.index() + 1); }
std::string_view Name(NetKind kind);
// "int, float[]..." of a list of arguments, for log lines.
std::string KindList(const NetArgs& args);

// The kind that carries a C++ type (for typed handler tables); only the types above have one.
template <class T>
struct NetKindOf;
template <> struct NetKindOf<std::int32_t> { static constexpr NetKind value = NetKind::Int; };
template <> struct NetKindOf<float> { static constexpr NetKind value = NetKind::Float; };
template <> struct NetKindOf<bool> { static constexpr NetKind value = NetKind::Bool; };
template <> struct NetKindOf<std::uint8_t> { static constexpr NetKind value = NetKind::Byte; };
template <> struct NetKindOf<Vector2> { static constexpr NetKind value = NetKind::Vector2; };
template <> struct NetKindOf<Vector3> { static constexpr NetKind value = NetKind::Vector3; };
template <> struct NetKindOf<Quaternion> { static constexpr NetKind value = NetKind::Quaternion; };
template <> struct NetKindOf<std::string> { static constexpr NetKind value = NetKind::String; };
template <> struct NetKindOf<std::vector<std::int32_t>> { static constexpr NetKind value = NetKind::IntArray; };
template <> struct NetKindOf<std::vector<bool>> { static constexpr NetKind value = NetKind::BoolArray; };
template <> struct NetKindOf<std::vector<std::uint8_t>> { static constexpr NetKind value = NetKind::ByteArray; };
template <> struct NetKindOf<std::vector<Vector2>> { static constexpr NetKind value = NetKind::Vector2Array; };

}  // namespace engine
