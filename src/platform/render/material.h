#pragma once
// A material: a shader's named properties (floats, colours, textures and texture offsets).
// Copying a material makes an instance whose properties change independently; the textures
// themselves stay shared.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/render/texture2d.h"

namespace engine {

class Material {
 public:
  explicit Material(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // Unset properties read 0, transparent black, null and a zero offset.
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  void SetColor(std::string_view property, const Color& value);
  Color GetColor(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
  std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
  void SetTextureOffset(std::string_view property, const Vector2& offset);
  Vector2 GetTextureOffset(std::string_view property) const;

  // Whether any kind of value has been set under `property`.
  bool HasProperty(std::string_view property) const;

 private:
  template <class T>
  using Table = std::map<std::string, T, std::less<>>;
  std::string name_;
  Table<float> floats_;
  Table<Color> colors_;
  Table<std::shared_ptr<Texture2D>> textures_;
  Table<Vector2> offsets_;
};

}  // namespace engine
