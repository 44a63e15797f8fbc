/*
 * Gives argument kinds readable names and joins those of a whole argument list into one text.
 */
#include "platform/net/net_value.h"

namespace engine {

std::string_view Name(NetKind kind) {
  switch (kind) {
    case NetKind::Int: return "int";
    case NetKind::Float: return "float";
    case NetKind::Bool: return "bool";
    case NetKind::Byte: return "byte";
    case NetKind::Vector2: return "Vector2";
    case NetKind::Vector3: return "Vector3";
    case NetKind::Quaternion: return "Quaternion";
    case NetKind::String: return "string";
    case NetKind::IntArray: return "int[]";
    case NetKind::BoolArray: return "bool[]";
    case NetKind::ByteArray: return "byte[]";
    case NetKind::Vector2Array: return "Vector2[]";
  }
  return "?";
}

// Lists kinds, not values: an int and a string give "int, string". The separator goes in only once
// there is text before it, so none leads or trails.
std::string KindList(const NetArgs& args) {
  std::string out;
  for (const NetValue& v : args) {
    if (!out.empty()) out += ", ";
    out += Name(KindOf(v));
  }
  return out.empty() ? "no arguments" : out;
}

}  // namespace engine
