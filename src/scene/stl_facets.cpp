#include "scene/stl_facets.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "scene/flat_triangle.h"
#include "scene/little_endian.h"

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

}  // namespace

void makeStlCornersPlain(std::vector<StlCorner>& corners, std::span<const Vector3> positions) {
  corners.resize(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Vector3& p = positions[i];
    StlCorner& corner = corners[i];
    corner.single[0] = float32Of(p.x);
    corner.single[1] = float32Of(p.y);
    corner.single[2] = float32Of(p.z);
    corner.single[3] = 0;
    corner.wideY = corner.single[1];
    corner.wideZ = corner.single[2];
    corner.position = p;
  }
}

#if defined(__SSE2__)

void makeStlCornersSse2(std::vector<StlCorner>& corners, std::span<const Vector3> positions) {
  corners.resize(positions.size());
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m128d largest = _mm_set1_pd(FLT_MAX);
  // All ones while every value so far is within float range; a NaN fails
  // the comparison too. The conversions below cannot trap or be undefined,
  // unlike a C++ conversion out of range; their results are dropped with
  // the shell when a value does not fit.
  __m128d fits = _mm_cmpeq_pd(largest, largest);
  StlCorner* corner = corners.data();
  for (const Vector3& p : positions) {
    const __m128d xy = _mm_loadu_pd(&p.x);
    const __m128d z = _mm_load_sd(&p.z);
    fits = _mm_and_pd(fits, _mm_cmple_pd(_mm_and_pd(xy, magnitude), largest));
    fits = _mm_and_pd(fits, _mm_cmple_pd(_mm_and_pd(z, magnitude), largest));
    const __m128 single = _mm_movelh_ps(_mm_cvtpd_ps(xy), _mm_cvtpd_ps(z));  // x y z 0
    _mm_store_ps(corner->single, single);
    _mm_storeu_pd(&corner->wideY, _mm_cvtps_pd(_mm_shuffle_ps(single, single, _MM_SHUFFLE(3, 3, 2, 1))));
    _mm_storeu_pd(&corner->position.x, xy);
    _mm_store_sd(&corner->position.z, z);
    ++corner;
  }
  if (_mm_movemask_pd(fits) != 3) throw NumberOutOfRange{};
}

#endif

void makeStlCorners(std::vector<StlCorner>& corners, std::span<const Vector3> positions) {
#if defined(__SSE2__)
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

bool writeStlFacetsPlain(char* at, const StlCorner* corners, std::span<const MeshTriangle> triangles) {
  bool flat = false;
  for (const MeshTriangle& t : triangles) {
    const StlCorner& p = corners[t.position[0]];
    const StlCorner& q = corners[t.position[1]];
    const StlCorner& r = corners[t.position[2]];
    const float* const a = p.single;
    const float* const b = q.single;
    const float* const c = r.single;
    if (isFlatTriangle(a, b, c)) flat = true;
    float normal[3];
    stlFacetNormal(normal, p.position, q.position, r.position);
    putFloats(at, normal, 3);
    putFloats(at + 12, a, 3);
    putFloats(at + 24, b, 3);
    putFloats(at + 36, c, 3);
    at[48] = 0;
    at[49] = 0;
    at += 50;
  }
  return flat;
}

#if defined(__SSE2__)

namespace {

/// The double at `first` in the low lane, the one at `second` in the high.
inline __m128d lanesOf(const double* first, const double* second) {
  return _mm_loadh_pd(_mm_load_sd(first), second);
}

}  // namespace

bool writeStlFacetsSse2(char* at, const StlCorner* corners, std::span<const MeshTriangle> triangles) {
  const __m128d zero = _mm_setzero_pd();
  const __m128d largest = _mm_set1_pd(DBL_MAX);
  // Lanes where the flat test's first product difference was 0: only
  // there can a triangle be flat, and the whole test decides.
  __m128d maybeFlat = zero;
  const MeshTriangle* const pairsEnd = triangles.data() + (triangles.size() & ~std::size_t{1});
  for (const MeshTriangle* t = triangles.data(); t != pairsEnd; t += 2, at += 100) {
    const StlCorner& p0 = corners[t[0].position[0]];
    const StlCorner& q0 = corners[t[0].position[1]];
    const StlCorner& r0 = corners[t[0].position[2]];
    const StlCorner& p1 = corners[t[1].position[0]];
    const StlCorner& q1 = corners[t[1].position[1]];
    const StlCorner& r1 = corners[t[1].position[2]];
    const Vector3 &a0 = p0.position, &b0 = q0.position, &c0 = r0.position;
    const Vector3 &a1 = p1.position, &b1 = q1.position, &c1 = r1.position;
    const __m128d ax = lanesOf(&a0.x, &a1.x), ay = lanesOf(&a0.y, &a1.y), az = lanesOf(&a0.z, &a1.z);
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
    // Divided in every lane, then 0 0 0 kept where the size is not above 0
    // or not finite (a NaN size fails both comparisons).
    const __m128d keep = _mm_and_pd(_mm_cmpgt_pd(size, zero), _mm_cmple_pd(size, largest));
    const __m128 fx = _mm_cvtpd_ps(_mm_and_pd(_mm_div_pd(nx, size), keep));
    const __m128 fy = _mm_cvtpd_ps(_mm_and_pd(_mm_div_pd(ny, size), keep));
    const __m128 fz = _mm_cvtpd_ps(_mm_and_pd(_mm_div_pd(nz, size), keep));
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

    // The flat test's first product difference, on the float32 corners.
    const __m128d py = lanesOf(&p0.wideY, &p1.wideY), pz = lanesOf(&p0.wideZ, &p1.wideZ);
    const __m128d fuy = _mm_sub_pd(lanesOf(&q0.wideY, &q1.wideY), py);
    const __m128d fuz = _mm_sub_pd(lanesOf(&q0.wideZ, &q1.wideZ), pz);
    const __m128d fvy = _mm_sub_pd(lanesOf(&r0.wideY, &r1.wideY), py);
    const __m128d fvz = _mm_sub_pd(lanesOf(&r0.wideZ, &r1.wideZ), pz);
    const __m128d first = _mm_sub_pd(_mm_mul_pd(fuy, fvz), _mm_mul_pd(fuz, fvy));
    maybeFlat = _mm_or_pd(maybeFlat, _mm_cmpeq_pd(first, zero));
  }
  const std::span<const MeshTriangle> paired(triangles.data(), pairsEnd);
  bool flat = writeStlFacetsPlain(at, corners, triangles.subspan(paired.size()));
  if (!flat && _mm_movemask_pd(maybeFlat) != 0) {
    for (const MeshTriangle& t : paired) {
      if (isFlatTriangle(corners[t.position[0]].single, corners[t.position[1]].single,
                         corners[t.position[2]].single)) {
        flat = true;
        break;
      }
    }
  }
  return flat;
}

#endif

bool writeStlFacets(char* at, const StlCorner* corners, std::span<const MeshTriangle> triangles) {
#if defined(__SSE2__)
  return writeStlFacetsSse2(at, corners, triangles);
#else
  return writeStlFacetsPlain(at, corners, triangles);
#endif
}

}  // namespace zelk
