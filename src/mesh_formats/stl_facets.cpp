#include "mesh_formats/stl_facets.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "mesh/flat_triangle.h"
#include "mesh/little_endian.h"
#include "mesh_formats/stl_facets_paths.h"

#if ZELK_SSE2
#include <emmintrin.h>
#endif

namespace zelk {

namespace {

/// Stores `count` floats little-endian at `at`: whole on a little-endian
/// machine, byte by byte elsewhere.
void putFloats(char* at, const float* values, std::size_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, values, count * sizeof(float));
  } else {
    for (std::size_t i = 0; i < count; ++i) storeUint32(at, std::bit_cast<std::uint32_t>(values[i]));
  }
}

/// Room in `corners` for `count` positions. The list never shrinks, so
/// that a sphere after a connector does not clear its corners again.
void makeRoom(StlCorners& corners, std::size_t count) {
  if (corners.list.size() < count) corners.list.resize(count);
}

/// The bound of StlCorners::flatSizeBound for a shell whose coordinates are
/// within `largest` of 0 and whose corners are within `extent` of each
/// other along every axis (u is the unit roundoff of double):
/// - rounding to float32 moves a coordinate by at most `moved`, so each
///   component of an edge between float32 corners is within `edge`;
/// - where the flat test finds a triangle flat, its rounded products are
///   equal, so each component of the exact cross product of its float32
///   edges is within about 6 u edge² of 0, and that of its exact edges
///   within `cross` (each edge component moved by at most 2 moved);
/// - the size as the normal finds it exceeds that exact length by at most
///   about 11 u extent², an underflow by 2^-536.
/// Every term is taken at least twice over.
double flatSizeBound(double largest, double extent) {
  constexpr double u = 0x1p-53;
  const double moved = 0x1p-24 * largest + 0x1p-149;
  const double edge = extent + 2 * moved;
  const double cross = 8 * u * edge * edge + 8 * extent * moved + 8 * moved * moved + 0x1p-1070;
  return 2 * (2 * cross + 16 * u * extent * extent) + 0x1p-500;
}

}  // namespace

void makeStlCornersPlain(StlCorners& corners, std::span<const Vector3> positions) {
  makeRoom(corners, positions.size());
  Vector3 low{}, high{};
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Vector3& p = positions[i];
    StlCorner& corner = corners.list[i];
    corner.single[0] = float32Of(p.x);
    corner.single[1] = float32Of(p.y);
    corner.single[2] = float32Of(p.z);
    corner.single[3] = 0;
    corner.position = p;
    if (i == 0) low = high = p;
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  const double largest = std::max({-low.x, -low.y, -low.z, high.x, high.y, high.z, 0.0});
  const double extent = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
  corners.flatSizeBound = flatSizeBound(largest, extent);
}

#if ZELK_SSE2

void makeStlCornersSse2(StlCorners& corners, std::span<const Vector3> positions) {
  makeRoom(corners, positions.size());
  if (positions.empty()) {
    corners.flatSizeBound = flatSizeBound(0, 0);
    return;
  }
  // The shell's box, x and y in one register, z in another, and whether any
  // value is NaN. Every value lies within the box, so the box tells whether
  // all of them fit in float32. The conversions below cannot trap or be
  // undefined, unlike a C++ conversion out of range; their results are
  // dropped with the shell when a value does not fit.
  __m128d lowXY = _mm_set1_pd(INFINITY), highXY = _mm_set1_pd(-INFINITY);
  __m128d lowZ = lowXY, highZ = highXY;
  __m128d unordered = _mm_setzero_pd();
  StlCorner* corner = corners.list.data();
  for (const Vector3& p : positions) {
    const __m128d xy = _mm_loadu_pd(&p.x);
    const __m128d z = _mm_load_sd(&p.z);
    unordered = _mm_or_pd(unordered, _mm_cmpunord_pd(xy, z));  // x or z, and y
    lowXY = _mm_min_pd(lowXY, xy);
    highXY = _mm_max_pd(highXY, xy);
    lowZ = _mm_min_sd(lowZ, z);
    highZ = _mm_max_sd(highZ, z);
    _mm_store_ps(corner->single, _mm_movelh_ps(_mm_cvtpd_ps(xy), _mm_cvtpd_ps(z)));  // x y z 0
    _mm_storeu_pd(&corner->position.x, xy);
    _mm_store_sd(&corner->position.z, z);
    ++corner;
  }
  double low[3], high[3];
  _mm_storeu_pd(low, lowXY);
  _mm_storeu_pd(high, highXY);
  _mm_store_sd(low + 2, lowZ);
  _mm_store_sd(high + 2, highZ);
  if (_mm_movemask_pd(unordered) != 0) throw NumberOutOfRange{};
  for (int k = 0; k < 3; ++k)
    if (!(low[k] >= -FLT_MAX) || !(high[k] <= FLT_MAX)) throw NumberOutOfRange{};
  const double largest = std::max({-low[0], -low[1], -low[2], high[0], high[1], high[2], 0.0});
  const double extent = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
  corners.flatSizeBound = flatSizeBound(largest, extent);
}

#endif

void makeStlCorners(StlCorners& corners, std::span<const Vector3> positions) {
#if ZELK_SSE2
  makeStlCornersSse2(corners, positions);
#else
  makeStlCornersPlain(corners, positions);
#endif
}

void stlFacetNormal(float normal[3], const Vector3& a, const Vector3& b, const Vector3& c) {
  const Vector3 n = cross(b - a, c - a);
  const double size = length(n);
  if (!(size > 0) || !std::isfinite(size)) {
    normal[0] = normal[1] = normal[2] = 0;
    return;
  }
  normal[0] = static_cast<float>(n.x / size);
  normal[1] = static_cast<float>(n.y / size);
  normal[2] = static_cast<float>(n.z / size);
}

bool writeStlFacetsPlain(char* at, const StlCorners& corners,
                         std::span<const MeshTriangle> triangles) {
  bool flat = false;
  const StlCorner* const list = corners.list.data();
  for (const MeshTriangle& t : triangles) {
    const StlCorner& p = list[t.position[0]];
    const StlCorner& q = list[t.position[1]];
    const StlCorner& r = list[t.position[2]];
    if (isFlatTriangle(p.single, q.single, r.single)) flat = true;
    float normal[3];
    stlFacetNormal(normal, p.position, q.position, r.position);
    putFloats(at, normal, 3);
    putFloats(at + 12, p.single, 3);
    putFloats(at + 24, q.single, 3);
    putFloats(at + 36, r.single, 3);
    at[48] = 0;
    at[49] = 0;
    at += 50;
  }
  return flat;
}

#if ZELK_SSE2

namespace {

/// The double at `first` in the low lane, the one at `second` in the high.
inline __m128d lanesOf(const double* first, const double* second) {
  return _mm_loadh_pd(_mm_load_sd(first), second);
}

/// The smaller of the two lanes.
inline double lowerLane(__m128d pair) {
  return _mm_cvtsd_f64(_mm_min_sd(pair, _mm_unpackhi_pd(pair, pair)));
}

}  // namespace

bool writeStlFacetsSse2(char* const begin, const StlCorners& corners,
                        std::span<const MeshTriangle> triangles) {
  const StlCorner* const list = corners.list.data();
  // The least size and the sum of all, lane by lane: a size of 0 shows in
  // the first, a NaN or infinite one in the second.
  __m128d least = _mm_set1_pd(INFINITY);
  __m128d total = _mm_setzero_pd();
  char* at = begin;
  const MeshTriangle* const pairsEnd = triangles.data() + (triangles.size() & ~std::size_t{1});
  for (const MeshTriangle* t = triangles.data(); t != pairsEnd; t += 2, at += 100) {
    const StlCorner& p0 = list[t[0].position[0]];
    const StlCorner& q0 = list[t[0].position[1]];
    const StlCorner& r0 = list[t[0].position[2]];
    const StlCorner& p1 = list[t[1].position[0]];
    const StlCorner& q1 = list[t[1].position[1]];
    const StlCorner& r1 = list[t[1].position[2]];
    const Vector3 &a0 = p0.position, &b0 = q0.position, &c0 = r0.position;
    const Vector3 &a1 = p1.position, &b1 = q1.position, &c1 = r1.position;
    const __m128d ax = lanesOf(&a0.x, &a1.x);
    const __m128d ay = lanesOf(&a0.y, &a1.y);
    const __m128d az = lanesOf(&a0.z, &a1.z);
    const __m128d ux = _mm_sub_pd(lanesOf(&b0.x, &b1.x), ax);
    const __m128d uy = _mm_sub_pd(lanesOf(&b0.y, &b1.y), ay);
    const __m128d uz = _mm_sub_pd(lanesOf(&b0.z, &b1.z), az);
    const __m128d vx = _mm_sub_pd(lanesOf(&c0.x, &c1.x), ax);
    const __m128d vy = _mm_sub_pd(lanesOf(&c0.y, &c1.y), ay);
    const __m128d vz = _mm_sub_pd(lanesOf(&c0.z, &c1.z), az);
    // cross(u, v) and its length, as core/vector3.h writes them.
    const __m128d nx = _mm_sub_pd(_mm_mul_pd(uy, vz), _mm_mul_pd(uz, vy));
    const __m128d ny = _mm_sub_pd(_mm_mul_pd(uz, vx), _mm_mul_pd(ux, vz));
    const __m128d nz = _mm_sub_pd(_mm_mul_pd(ux, vy), _mm_mul_pd(uy, vx));
    const __m128d size = _mm_sqrt_pd(
        _mm_add_pd(_mm_add_pd(_mm_mul_pd(nx, nx), _mm_mul_pd(ny, ny)), _mm_mul_pd(nz, nz)));
    least = _mm_min_pd(least, size);  // a NaN size shows in the sum, whatever it does here
    total = _mm_add_pd(total, size);
    // Divided in every lane; a size that gives 0 0 0 is dealt with below.
    const __m128 fx = _mm_cvtpd_ps(_mm_div_pd(nx, size));
    const __m128 fy = _mm_cvtpd_ps(_mm_div_pd(ny, size));
    const __m128 fz = _mm_cvtpd_ps(_mm_div_pd(nz, size));
    const __m128 xy = _mm_unpacklo_ps(fx, fy);                               // x0 y0 x1 y1
    const __m128 normal0 = _mm_shuffle_ps(xy, fz, _MM_SHUFFLE(1, 0, 1, 0));  // x0 y0 z0 z1
    const __m128 normal1 = _mm_shuffle_ps(xy, fz, _MM_SHUFFLE(0, 1, 3, 2));  // x1 y1 z1 z0

    // Each store of 16 bytes runs 4 bytes into the next field, which the
    // next store then writes: so they go in order. The last corner's 0
    // is the attribute word; its other 2 bytes fall on the next record.
    _mm_storeu_ps(reinterpret_cast<float*>(at), normal0);
    _mm_storeu_ps(reinterpret_cast<float*>(at + 12), _mm_load_ps(p0.single));
    _mm_storeu_ps(reinterpret_cast<float*>(at + 24), _mm_load_ps(q0.single));
    _mm_storeu_ps(reinterpret_cast<float*>(at + 36), _mm_load_ps(r0.single));
    _mm_storeu_ps(reinterpret_cast<float*>(at + 50), normal1);
    _mm_storeu_ps(reinterpret_cast<float*>(at + 62), _mm_load_ps(p1.single));
    _mm_storeu_ps(reinterpret_cast<float*>(at + 74), _mm_load_ps(q1.single));
    _mm_storeu_ps(reinterpret_cast<float*>(at + 86), _mm_load_ps(r1.single));
  }
  // A size of 0 or one not finite: the normal is 0 0 0, which the plain
  // path writes, for the whole shell as such shells are rare.
  const double sum = _mm_cvtsd_f64(_mm_add_sd(total, _mm_unpackhi_pd(total, total)));
  if (!(lowerLane(least) > 0) || !(sum <= DBL_MAX))
    return writeStlFacetsPlain(begin, corners, triangles);
  const std::span<const MeshTriangle> paired(triangles.data(), pairsEnd);
  bool flat = paired.size() != triangles.size() &&
              writeStlFacetsPlain(at, corners, triangles.subspan(paired.size()));
  // Only a facet within the bound can be flat: then the test decides.
  if (!flat && !(lowerLane(least) > corners.flatSizeBound)) {
    for (const MeshTriangle& t : paired) {
      if (isFlatTriangle(list[t.position[0]].single, list[t.position[1]].single,
                         list[t.position[2]].single)) {
        flat = true;
        break;
      }
    }
  }
  return flat;
}

#endif

bool writeStlFacets(char* at, const StlCorners& corners, std::span<const MeshTriangle> triangles) {
#if ZELK_SSE2
  return writeStlFacetsSse2(at, corners, triangles);
#else
  return writeStlFacetsPlain(at, corners, triangles);
#endif
}

}  // namespace zelk
