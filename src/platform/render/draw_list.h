#pragma once
// One frame's drawing as a renderer takes it: the camera's matrices, the light and sky, and the
// items, each a mesh and texture of the renderer's (by the ids it gave them) with a world matrix
// and a colour. Built on the main thread without any graphics API, so it can be tested and timed
// headless.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"

namespace engine {

using MeshId = std::uint32_t;
using TextureId = std::uint32_t;
inline constexpr TextureId kNoTexture = 0;

struct DrawItem {
  MeshId mesh = 0;
  TextureId texture = kNoTexture;  // multiplied with `color` when set
  Matrix4x4 model = Matrix4x4::Identity();
  Color color = Color::White();
};

struct SceneLight {
  Vector3 to_sun{0, 1, 0};  // unit vector from the ground towards the sun (or the moon at night)
  Color sun{1, 1, 1};       // direct light
  Color ambient{0.3f, 0.3f, 0.3f};
  Color sky{0.5f, 0.7f, 0.9f};  // the clear colour and the fog's
  float fog_distance = 900;     // metres at which the fog has hidden the ground
  float snow = 0;               // 0..1: how far upward faces turn white
};

// A rectangle over the picture in screen pixels from its top-left corner, blended by its alpha:
// its colour, or a texture of the renderer's multiplied by it (the whole texture, its row 0 along
// the rectangle's bottom edge), turned `rotation` degrees counter-clockwise on the screen about its
// centre.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  Color color;
  TextureId texture = kNoTexture;
  float rotation = 0;
};

// The rectangle's corners on the screen after its turn, with the texture coordinate each takes:
// top-left, top-right, bottom-right, bottom-left.
struct ScreenCorner {
  float x = 0, y = 0, u = 0, v = 0;
};
std::array<ScreenCorner, 4> CornersOf(const ScreenRect& rect);

struct DrawList {
  Matrix4x4 view = Matrix4x4::Identity();        // world to camera (x right, y up, z forward)
  Matrix4x4 projection = Matrix4x4::Identity();  // camera to clip space
  Vector3 eye;
  SceneLight light;
  std::vector<DrawItem> items;
  std::vector<ScreenRect> overlay;  // drawn over the scene, in order
};

// The camera matrix for a camera at `position` turned by `rotation` (its forward the world's +z
// turned), in a left-handed y-up world.
Matrix4x4 ViewMatrix(const Vector3& position, const Quaternion& rotation);
// Perspective of a vertical field of view in degrees; depth runs -1 at `near_clip` to 1 at
// `far_clip`, forward being +z in camera space.
Matrix4x4 PerspectiveMatrix(float fov_degrees, float aspect, float near_clip, float far_clip);

}  // namespace engine
