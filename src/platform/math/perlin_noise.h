#pragma once
// Two-dimensional improved gradient noise (the 2002 "improved noise" of Perlin), deterministic
// and thread-safe (a pure function of a fixed table).
//
// Exact formula, for finite x, y (computed in double, returned as float):
//   X = floor(x) mod 256, Y = floor(y) mod 256 (non-negative), fx = x - floor(x), fy = y - floor(y)
//   u = fade(fx), v = fade(fy) with fade(t) = t^3 (t (6t - 15) + 10)
//   p[0..511] = the reference permutation of 0..255 (in perlin_noise.cpp), repeated twice
//   A = p[X] + Y, B = p[X + 1] + Y; AA = p[A], AB = p[A + 1], BA = p[B], BB = p[B + 1]
//   grad(h, x, y) = the reference 3-D grad(h, x, y, 0):
//     h &= 15; g = h < 8 ? x : y; k = h < 4 ? y : (h == 12 || h == 14 ? x : 0);
//     ((h & 1) ? -g : g) + ((h & 2) ? -k : k)
//   n = lerp(v, lerp(u, grad(p[AA], fx, fy), grad(p[BA], fx - 1, fy)),
//               lerp(u, grad(p[AB], fx, fy - 1), grad(p[BB], fx - 1, fy - 1)))
// which is the reference 3-D noise at z = 0. n lies in about [-1, 1] and is 0 at every integer
// point. Non-finite input gives n = 0.
namespace engine {

// n itself, about -1..1.
float PerlinNoiseSigned(float x, float y);
// clamp((n + 1) / 2, 0, 1): 0..1, exactly 0.5 at integer coordinates.
float PerlinNoise(float x, float y);

}  // namespace engine
