/*
 * Stores each kind of property in its own table, so one name can hold a float and a colour at
 * once. Setters go through Put, which overwrites or inserts; most getters go through Read, which
 * never adds an entry.
 */
#include "platform/render/material.h"

namespace engine {
namespace {

template <class Table, class T>
void Put(Table& table, std::string_view key, T&& value) {
  // Searching with the view first means that overwriting a known property builds no std::string;
  // the tables' std::less<> comparator allows such a search.
  if (auto it = table.find(key); it != table.end()) it->second = std::forward<T>(value);
  else table.emplace(std::string(key), std::forward<T>(value));
}

template <class Table>
typename Table::mapped_type Read(const Table& table, std::string_view key) {
  auto it = table.find(key);
  // A miss gives a value-initialized result, such as 0 for a float or null for a texture.
  return it == table.end() ? typename Table::mapped_type{} : it->second;
}

}  // namespace

void Material::SetFloat(std::string_view property, float value) { Put(floats_, property, value); }
float Material::GetFloat(std::string_view property) const { return Read(floats_, property); }
void Material::SetColor(std::string_view property, const Color& value) { Put(colors_, property, value); }
Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  // Names the colour for a miss instead of relying on what a default-constructed Color holds, as
  // Read would.
  return it == colors_.end() ? Color::Clear() : it->second;
}
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
  Put(textures_, property, std::move(texture));
}
std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const { return Read(textures_, property); }
void Material::SetTextureOffset(std::string_view property, const Vector2& offset) { Put(offsets_, property, offset); }
Vector2 Material::GetTextureOffset(std::string_view property) const { return Read(offsets_, property); }

bool Material::HasProperty(std::string_view property) const {
  // Asks for the key, not the value: a texture set to null still counts as set.
  return floats_.contains(property) || colors_.contains(property) || textures_.contains(property) ||
         offsets_.contains(property);
}

}  // namespace engine
