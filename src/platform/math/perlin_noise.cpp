/*
 * Computes repeatable 2-D gradient noise. A point is split into a lattice cell and an offset
 * within it, the table hashes the cell's four corners, and each hash picks a gradient whose values
 * are blended by the faded offsets. PerlinNoise rescales the signed result.
 */
#include "platform/math/perlin_noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180,
};

// p[i] for 0 <= i < 512: the table repeated, so p[X + 1] + Y + 1 never needs wrapping.
constexpr int P(int i) { return kPermutation[i & 255]; }

// Runs from 0 to 1 with zero slope and curvature at both ends, so neighbouring cells join without
// a visible crease; Fade(0.5) is 0.5.
constexpr double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// The weight comes first here, unlike in math::Lerp.
constexpr double Lerp(double t, double a, double b) { return a + t * (b - a); }

// Only the low four bits of the hash matter: 0 gives x + y, 5 gives -x, 12 gives y + x.
constexpr double Grad(int hash, double x, double y) {
  const int h = hash & 15;
  const double g = h < 8 ? x : y;
  const double k = h < 4 ? y : (h == 12 || h == 14 ? x : 0.0);
  return ((h & 1) ? -g : g) + ((h & 2) ? -k : k);
}

// floor(v) mod 256 as a non-negative int, for any finite v (no int overflow for huge v).
int Cell(double floored) { return static_cast<int>(floored - 256.0 * std::floor(floored / 256.0)) & 255; }

}  // namespace

float PerlinNoiseSigned(float xf, float yf) {
  if (!std::isfinite(xf) || !std::isfinite(yf)) return 0.0f;
  const double x = xf, y = yf;
  const double x0 = std::floor(x), y0 = std::floor(y);
  // The pattern repeats every 256 units. For x = -0.25 the floor is -1, so X is 255 and fx is
  // 0.75.
  const int X = Cell(x0), Y = Cell(y0);
  const double fx = x - x0, fy = y - y0;
  const double u = Fade(fx), v = Fade(fy);
  const int A = P(X) + Y, B = P(X + 1) + Y;
  const int AA = P(A), AB = P(A + 1), BA = P(B), BB = P(B + 1);
  // Each corner gets the offset measured from itself, hence the - 1 terms. The inner blends run
  // along x at the cell's two y edges, the outer one along y.
  const double n = Lerp(v, Lerp(u, Grad(P(AA), fx, fy), Grad(P(BA), fx - 1, fy)),
                        Lerp(u, Grad(P(AB), fx, fy - 1), Grad(P(BB), fx - 1, fy - 1)));
  return static_cast<float>(n);
}

float PerlinNoise(float x, float y) {
  // Maps n = -0.5 to 0.25; the clamp is needed because the bounds of n are only approximate.
  const float v = (PerlinNoiseSigned(x, y) + 1.0f) * 0.5f;
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace engine
