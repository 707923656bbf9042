#include "platform/core/math.h"

namespace ct {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Cosine and sine of a turn in degrees. The quarter turns are snapped, so a body turned
// by 180 mirrors exactly; no turn at all, the common case, needs no trigonometry.
void cosSin(float degrees, float& c, float& s) {
  if (degrees == 0) {
    c = 1, s = 0;
    return;
  }
  auto snap = [](float v) { return std::fabs(v) < 1e-6f ? 0.f : v; };
  c = snap(std::cos(degrees * kDegToRad));
  s = snap(std::sin(degrees * kDegToRad));
}

}  // namespace

Mat34 Mat34::trs(Vec3 p, Vec3 e, Vec3 s) {
  // Rotation applied about z first, then x, then y: R = Ry * Rx * Rz.
  float cx, sx, cy, sy, cz, sz;
  cosSin(e.x, cx, sx);
  cosSin(e.y, cy, sy);
  cosSin(e.z, cz, sz);
  float r[3][3] = {
      {cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
      {cx * sz, cx * cz, -sx},
      {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx},
  };
  Mat34 m;
  const float sc[3] = {s.x, s.y, s.z};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.m[i][j] = r[i][j] * sc[j];
  m.m[0][3] = p.x, m.m[1][3] = p.y, m.m[2][3] = p.z;
  return m;
}

Mat34 operator*(const Mat34& a, const Mat34& b) {
  Mat34 r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      float v = j == 3 ? a.m[i][3] : 0.f;
      for (int k = 0; k < 3; ++k) v += a.m[i][k] * b.m[k][j];
      r.m[i][j] = v;
    }
  }
  return r;
}

Mat34 Mat34::inverse() const {
  const auto& a = m;
  float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
              a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
              a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  Mat34 r;
  if (std::fabs(det) < 1e-12f) return r;  // a zero scale: nothing sensible to undo
  float id = 1.f / det;
  r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * id;
  r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * id;
  r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * id;
  r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * id;
  r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * id;
  r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * id;
  r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * id;
  r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * id;
  r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * id;
  for (int i = 0; i < 3; ++i)
    r.m[i][3] = -(r.m[i][0] * a[0][3] + r.m[i][1] * a[1][3] + r.m[i][2] * a[2][3]);
  return r;
}

}  // namespace ct
