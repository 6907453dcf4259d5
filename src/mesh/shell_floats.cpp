#include "mesh/shell_floats.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "mesh/flat_triangle.h"
#include "mesh/shell_floats_paths.h"
#include "scene_text/scene_text.h"

#if ZELK_SSE2
#include <emmintrin.h>
#endif

namespace zelk {

namespace {

bool inFloatRange(double value) { return std::fabs(value) <= FLT_MAX; }

/// Whether the numbers of `values` that `used` points to are within range.
bool usedInFloatRange(const std::vector<Vector3>& values, const std::vector<std::uint32_t>& used) {
  for (const std::uint32_t i : used)
    if (!(inFloatRange(values[i].x) && inFloatRange(values[i].y) && inFloatRange(values[i].z)))
      return false;
  return true;
}

/// Makes `numbers` hold at least `size`: it only grows, so that the arrays
/// shared by shells of different sizes are not filled with zeros again.
template <typename Number>
void growTo(std::vector<Number>& numbers, std::size_t size) {
  if (numbers.size() < size) numbers.resize(size);
}

}  // namespace

bool convertToFloatsPlain(const std::vector<Vector3>& values, std::vector<float>& floats,
                          std::vector<double>* yz) {
  bool in = true;
  for (const Vector3& v : values)
    in = in && inFloatRange(v.x) && inFloatRange(v.y) && inFloatRange(v.z);
  growTo(floats, 4 * values.size());
  float* to = floats.data();
  // A number beyond the range is never converted (that would overflow).
  const auto single = [](double value) {
    return inFloatRange(value) ? static_cast<float>(value) : 0.0f;
  };
  for (const Vector3& v : values) {
    to[0] = single(v.x);
    to[1] = single(v.y);
    to[2] = single(v.z);
    to[3] = 0;
    to += 4;
  }
  if (yz) {
    growTo(*yz, 2 * values.size());
    for (std::size_t p = 0; p < values.size(); ++p) {
      (*yz)[2 * p] = floats[4 * p + 1];
      (*yz)[2 * p + 1] = floats[4 * p + 2];
    }
  }
  return in;
}

#if ZELK_SSE2
static_assert(sizeof(Vector3) == 3 * sizeof(double) && offsetof(Vector3, y) == sizeof(double));

bool convertToFloatsSse2(const std::vector<Vector3>& values, std::vector<float>& floats,
                         std::vector<double>* yz) {
  const std::size_t count = values.size();
  growTo(floats, 4 * count);
  if (yz) growTo(*yz, 2 * count);
  float* to = floats.data();
  double* toYz = yz ? yz->data() : nullptr;
  // The range test and the conversion in one pass: cvtpd2ps of a number
  // beyond the range gives an infinity (defined for the instruction), and
  // such floats are never used, as the range test says so.
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m128d limit = _mm_set1_pd(FLT_MAX);
  __m128d in = _mm_castsi128_pd(_mm_set1_epi64x(-1));
  const auto test = [&](__m128d pair) {
    in = _mm_and_pd(in, _mm_cmple_pd(_mm_and_pd(pair, magnitude), limit));
  };
  // y and z, widened back: the numbers the flatness test takes.
  const auto putYz = [&](__m128 single, std::size_t p) {
    if (toYz) _mm_storeu_pd(toYz + 2 * p, _mm_cvtps_pd(_mm_shuffle_ps(single, single, 0xF9)));
  };
  const Vector3* const v = values.data();
  std::size_t p = 0;
  // Two at a time, x0 y0 z0 x1 y1 z1 read as three pairs; cvtpd2ps puts
  // zeros in its upper half, so every fourth float is 0.
  for (; p + 1 < count; p += 2) {
    const __m128d xy0 = _mm_loadu_pd(&v[p].x), zx = _mm_loadu_pd(&v[p].z),
                  yz1 = _mm_loadu_pd(&v[p + 1].y);
    test(xy0);
    test(zx);
    test(yz1);
    const __m128 first = _mm_shuffle_ps(_mm_cvtpd_ps(xy0), _mm_cvtpd_ps(zx), 0x84);
    const __m128 second =
        _mm_shuffle_ps(_mm_cvtpd_ps(_mm_loadu_pd(&v[p + 1].x)), _mm_cvtpd_ps(yz1), 0x94);
    _mm_storeu_ps(to + 4 * p, first);
    _mm_storeu_ps(to + 4 * p + 4, second);
    putYz(first, p);
    putYz(second, p + 1);
  }
  if (p < count) {
    const __m128d xy = _mm_loadu_pd(&v[p].x);
    const __m128d z = _mm_load_sd(&v[p].z);  // and a 0, in range
    test(xy);
    test(z);
    const __m128 single = _mm_movelh_ps(_mm_cvtpd_ps(xy), _mm_cvtpd_ps(z));
    _mm_storeu_ps(to + 4 * p, single);
    putYz(single, p);
  }
  return _mm_movemask_pd(in) == 3;
}
#endif

namespace {

/// `values` as float32, 4 floats apiece; true where every one is in range.
bool convertToFloats(const std::vector<Vector3>& values, std::vector<float>& floats,
                     std::vector<double>* yz = nullptr) {
#if ZELK_SSE2
  return convertToFloatsSse2(values, floats, yz);
#else
  return convertToFloatsPlain(values, floats, yz);
#endif
}

}  // namespace

UnitShellMeasure measureUnitShell(const std::vector<Vector3>& normals,
                                  const std::vector<MeshTriangle>& triangles) {
  // With every component within 1 in size, A_t and S_t as computed here
  // are within about 70 u of the exact ones (u = 2^-53; the edges' parts
  // within 2 u, the cross product's within 32 u, the sums and roots
  // relative); `margin` is that taken more than twice over.
  constexpr double margin = 0x1p-44;
  UnitShellMeasure unit{0, 0, 0, 0};
  for (const Vector3& n : normals)
    unit.largest = std::max({unit.largest, std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)});
  if (!(unit.largest <= 1)) return {};
  for (const MeshTriangle& t : triangles) {
    if (t.position[0] >= normals.size() || t.position[1] >= normals.size() ||
        t.position[2] >= normals.size())
      return {};
    const Vector3& a = normals[t.position[0]];
    const Vector3 ab = normals[t.position[1]] - a, ac = normals[t.position[2]] - a;
    const double area = length(cross(ab, ac)) - margin;
    const double edges = length(ab) + length(ac) + margin;
    if (!(area > 0)) return {};
    unit.ratio = std::max(unit.ratio, edges / area);
    unit.inverseArea = std::max(unit.inverseArea, 1 / area);
    unit.edges = std::max(unit.edges, edges);
  }
  return unit;
}

bool sphereMayHaveFlatTriangle(const MeshShell& shell, const UnitShellMeasure& unit) {
  // Position i of the sphere is q_i = fl(c + fl(r n_i)) per component
  // (c its centre, r its radius, n_i the unit corner), written as the
  // float32 f_i. Against the exact p_i = c + r n_i, with M = max |c| +
  // r max |n| bounding every |p|:
  // - fl(r n) is off by at most u M + 2^-1075 (underflow), the sum by
  //   u (1 + u) M, and float32 rounding by 2^-24 (1 + 3u) M + 2^-150
  //   (half a step, subnormal or not): so |f - p| <= m per component.
  // - For a triangle t = (a, b, c) the exact edges are U = r (n_b - n_a)
  //   and V = r (n_c - n_a), |U x V| = r^2 A_t. The float32 edges are U +
  //   dU and V + dV, each part of dU and dV within 2m, so |dU|, |dV| <=
  //   2 sqrt3 m and |(U + dU) x (V + dV)| >= r^2 A_t - 2 sqrt3 m r S_t -
  //   12 m^2.
  // - The flat test takes differences of floats and their products in
  //   double, each within a relative u (a nonzero difference is at least
  //   2^-149, a product at least 2^-298: never subnormal, nor infinite),
  //   and finds a component 0 only where its two products round to the
  //   same double: the exact component is then within 3.01 u (|p| + |q|)
  //   <= 6.02 u E^2 of 0, E <= r S_t + 2m bounding every part of the float
  //   edges. Flat, all three are: |(U + dU) x (V + dV)| <= 10.5 u E^2.
  // So a flat triangle has r^2 A_t <= 2 sqrt3 m r S_t + 12 m^2 + 10.5 u
  // (r S_t + 2m)^2; divided by A_t, and as (r S_t + 2m)^2 / A_t <= (r S +
  // 2m) (r K + 2m J) with the unit measure's K (ratio), J (inverseArea)
  // and S (edges): r^2 <= 2 sqrt3 m r K + 12 m^2 J + 10.5 u (r S + 2m)
  // (r K + 2m J). Each term is taken twice over below (which covers the
  // relative roundings of a few u in it, in r^2 and in the measure), and
  // 2^-1000 for what may underflow. Where r^2 exceeds it no triangle can
  // be flat; a NaN, an infinity or an unknown measure keeps the test.
  constexpr double u = 0x1p-53;
  const double r = shell.radius;
  const Vector3& c = shell.centre;
  if (std::isnan(c.x + c.y + c.z)) return true;  // std::max would drop it
  const double largest = std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)}) + r * unit.largest;
  const double m = (0x1p-24 + 0x1p-51) * largest + 0x1p-149;
  const double bound = 7 * m * r * unit.ratio + 24 * m * m * unit.inverseArea +
                       22 * u * (r * unit.edges + 2 * m) * (r * unit.ratio + 2 * m * unit.inverseArea) +
                       0x1p-1000;
  return !(r * r > bound);
}

ConvertedShell convertShell(const MeshShell& shell, const IndexedShell& indexed,
                            ShellFloats& floats) {
  // Only the numbers that vertices use must be in range; where every one
  // is used, the conversion's own test is that test.
  // A sphere of a layout measured before may be far from flat: then the
  // flat test has nothing to do and needs no y and z.
  const bool sphere = shell.sphere && shell.layout != 0;
  floats.flatFree = sphere && floats.sphereLayout == shell.layout &&
                    !sphereMayHaveFlatTriangle(shell, floats.sphereMeasure);
  bool in = convertToFloats(shell.positions, floats.positions, floats.flatFree ? nullptr : &floats.yz);
  if (!indexed.everyPosition) in = usedInFloatRange(shell.positions, indexed.position);
  const float* const positions = floats.positions.data();
  // Every sphere of one layout has the same normals, converted once.
  if (sphere && floats.sphereLayout == shell.layout) {
    if (!in) throw NumberOutOfRange{};
    return {positions, floats.sphereNormals.data()};
  }
  std::vector<float>& normals = sphere ? floats.sphereNormals : floats.normals;
  if (sphere) floats.sphereLayout = 0;  // until they are known to be in range
  bool normalsIn = convertToFloats(shell.normals, normals);
  if (!indexed.everyNormal) normalsIn = usedInFloatRange(shell.normals, indexed.normal);
  if (!in || !normalsIn) throw NumberOutOfRange{};
  if (sphere) {
    floats.sphereLayout = shell.layout;
    floats.sphereMeasure = measureUnitShell(shell.normals, shell.triangles);
  }
  return {positions, normals.data()};
}

void boundVerticesPlain(const IndexedShell& indexed, const float* positions, float low[3],
                        float high[3]) {
  for (const std::uint32_t p : indexed.position) {
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], positions[4 * std::size_t{p} + axis]);
      high[axis] = std::max(high[axis], positions[4 * std::size_t{p} + axis]);
    }
  }
}

void putBoundedVerticesPlain(char* at, std::size_t stride, const IndexedShell& indexed,
                             const ConvertedShell& numbers, float low[3], float high[3]) {
  putVertices(at, stride, indexed, numbers);
  boundVerticesPlain(indexed, numbers.positions, low, high);
}

void putBoundedVertices(char* at, std::size_t stride, const IndexedShell& indexed,
                        const ConvertedShell& numbers, float low[3], float high[3]) {
#if ZELK_SSE2
  putBoundedVerticesSse(at, stride, indexed, numbers, low, high);
#else
  putBoundedVerticesPlain(at, stride, indexed, numbers, low, high);
#endif
}

#if ZELK_SSE2
void putBoundedVerticesSse(char* at, std::size_t stride, const IndexedShell& indexed,
                           const ConvertedShell& numbers, float low[3], float high[3]) {
  // minps(p, low) is p < low ? p : low, as std::min(low, p); maxps alike.
  __m128 lows = _mm_setr_ps(low[0], low[1], low[2], 0);
  __m128 highs = _mm_setr_ps(high[0], high[1], high[2], 0);
  const float* const positions = numbers.positions;
  const float* const normals = numbers.normals;
  const std::size_t count = indexed.position.size();
  const auto put = [&](char* to, const float* position, const float* normal) {
    const __m128 p = _mm_loadu_ps(position);
    _mm_storeu_ps(reinterpret_cast<float*>(to), p);
    _mm_storeu_ps(reinterpret_cast<float*>(to + 12), _mm_loadu_ps(normal));
    lows = _mm_min_ps(p, lows);
    highs = _mm_max_ps(p, highs);
  };
  if (indexed.inOrder) {
    for (std::size_t v = 0; v < count; ++v, at += stride)
      put(at, positions + 4 * v, normals + 4 * v);
  } else {
    const std::uint32_t* const positionOf = indexed.position.data();
    const std::uint32_t* const normalOf = indexed.normal.data();
    for (std::size_t v = 0; v < count; ++v, at += stride)
      put(at, positions + 4 * std::size_t{positionOf[v]}, normals + 4 * std::size_t{normalOf[v]});
  }
  float bounds[2][4];
  _mm_storeu_ps(bounds[0], lows);
  _mm_storeu_ps(bounds[1], highs);
  std::copy(bounds[0], bounds[0] + 3, low);
  std::copy(bounds[1], bounds[1] + 3, high);
}
#endif

bool hasFlatTriangleByEach(const MeshShell& shell, const float* positions) {
  for (const MeshTriangle& t : shell.triangles) {
    if (isFlatTriangle(positions + 4 * t.position[0], positions + 4 * t.position[1],
                       positions + 4 * t.position[2]))
      return true;
  }
  return false;
}

bool hasFlatTriangle(const MeshShell& shell, const IndexedShell& indexed,
                     const ShellFloats& floats) {
  // A sphere far from flat skips the exact test, which would find nothing.
  if (floats.flatFree) return false;
#if ZELK_SSE2
  // The first test of isFlatTriangle, two triangles at a time: the cross
  // product's x, uy vz - uz vy, is 0 exactly where uy vz == uz vy (the
  // products of float32 differences are finite). A triangle that passes it
  // is rare, and the whole shell is then tested the plain way.
  const double* const yz = floats.yz.data();
  const auto at = [yz](std::uint32_t corner) { return _mm_loadu_pd(yz + corner); };
  const auto swapped = [](__m128d v) { return _mm_shuffle_pd(v, v, 1); };
  const auto products = [&](const std::uint32_t* corner) {
    const __m128d a = at(corner[0]);
    const __m128d u = _mm_sub_pd(at(corner[1]), a);  // uy, uz
    const __m128d v = _mm_sub_pd(at(corner[2]), a);  // vy, vz
    return _mm_mul_pd(u, swapped(v));                // uy vz, uz vy
  };
  // Two triangles' products at a time, lane by lane: uy vz against uz vy.
  __m128d equal = _mm_setzero_pd();
  const auto compare = [&equal](__m128d first, __m128d second) {
    equal = _mm_or_pd(equal, _mm_cmpeq_pd(_mm_unpacklo_pd(first, second),
                                          _mm_unpackhi_pd(first, second)));
  };
  // A pair shares its edge a c: the second's u is the first's v.
  const std::uint32_t* corner = indexed.pairYz.data();
  const std::uint32_t* const pairsEnd = corner + indexed.pairYz.size();
  for (; corner != pairsEnd; corner += 4) {
    const __m128d a = at(corner[0]);
    const __m128d ab = _mm_sub_pd(at(corner[1]), a);
    const __m128d ac = _mm_sub_pd(at(corner[2]), a);
    const __m128d ad = _mm_sub_pd(at(corner[3]), a);
    compare(_mm_mul_pd(ab, swapped(ac)), _mm_mul_pd(ac, swapped(ad)));
  }
  corner = indexed.singleYz.data();
  const std::uint32_t* const singlesEnd = corner + indexed.singleYz.size();
  for (; singlesEnd - corner >= 6; corner += 6) compare(products(corner), products(corner + 3));
  if (corner != singlesEnd) {
    const __m128d last = products(corner);
    compare(last, last);
  }
  if (_mm_movemask_pd(equal) == 0) return false;
#else
  (void)indexed;
#endif
  return hasFlatTriangleByEach(shell, floats.positions.data());
}

}  // namespace zelk
