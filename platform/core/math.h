#pragma once
// Small value types shared by the whole engine: vectors, colours, and the affine
// matrix that composes transforms through parents.

#include <cmath>

namespace ct {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
  float length() const { return std::sqrt(x * x + y * y); }
  // Unit vector in the same direction; the zero vector stays zero.
  Vec2 normalized() const {
    float l = length();
    return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
  }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
};

struct IVec2 {
  int x = 0, y = 0;
  friend bool operator==(IVec2 a, IVec2 b) = default;
};

// Red, green, blue, alpha, each 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color a, Color b) = default;
  static Color rgb(unsigned hex, float alpha = 1) {
    return {((hex >> 16) & 0xff) / 255.f, ((hex >> 8) & 0xff) / 255.f, (hex & 0xff) / 255.f, alpha};
  }
};

// A 3x4 affine matrix: rotation and scale in m[0..2][0..2], translation in m[i][3].
struct Mat34 {
  float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

  // Translation * rotation (Euler degrees, applied z, then x, then y) * scale.
  static Mat34 trs(Vec3 pos, Vec3 eulerDeg, Vec3 scale);
  friend Mat34 operator*(const Mat34& a, const Mat34& b);
  Vec3 apply(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  Vec3 translation() const { return {m[0][3], m[1][3], m[2][3]}; }
  Mat34 inverse() const;
};

}  // namespace ct
