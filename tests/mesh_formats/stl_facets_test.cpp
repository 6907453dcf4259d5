#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "scene_text/scene_text.h"
#include "mesh_formats/stl_facets.h"
#include "mesh_formats/stl_facets_paths.h"

namespace zelk {
namespace {

/// A corner made by hand, so that positions beyond float range (which
/// makeStlCorners refuses) still reach the normal.
StlCorner cornerAt(const Vector3& p) {
  StlCorner corner{};
  corner.single[0] = static_cast<float>(p.x);
  corner.single[1] = static_cast<float>(p.y);
  corner.single[2] = static_cast<float>(p.z);
  corner.position = p;
  return corner;
}

/// The records of `triangles`, each triple of positions one triangle, as a
/// writer gives them; bytes past its slack must be left alone.
template <typename Writer>
std::string recordsOf(Writer writer, const std::vector<Vector3>& triangles, bool& flat) {
  StlCorners corners;
  std::vector<MeshTriangle> list;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const auto at = static_cast<std::uint32_t>(corners.list.size());
    for (int k = 0; k < 3; ++k) corners.list.push_back(cornerAt(triangles[i + k]));
    list.push_back({{at, at + 1, at + 2}, {0, 0, 0}});
  }
  // The bound as the writer makes it, where the corners fit in float32;
  // else none, so that every triangle is tested.
  std::vector<Vector3> positions;
  for (const StlCorner& corner : corners.list) positions.push_back(corner.position);
  try {
    makeStlCornersPlain(corners, positions);
  } catch (const NumberOutOfRange&) {
    corners.flatSizeBound = INFINITY;
  }
  const std::size_t size = 50 * list.size();
  std::string bytes(size + stlFacetSlack + 8, '\x5a');
  flat = writer(bytes.data(), corners, list);
  EXPECT_EQ(bytes.substr(size + stlFacetSlack), std::string(8, '\x5a'));
  bytes.resize(size);
  return bytes;
}

TEST(StlFacets, OneRecordIsNormalCornersAndAZeroWord) {
  // The triangle (0,0,0) (2,0,0) (0,3,0): cross (2,0,0) x (0,3,0) = (0,0,6),
  // length 6, so the normal is 0 0 1.
  bool flat = true;
  const std::string bytes =
      recordsOf(writeStlFacetsPlain, {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}}, flat);
  EXPECT_FALSE(flat);
  const float expected[12] = {0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0};
  ASSERT_EQ(bytes.size(), 50u);
  EXPECT_EQ(std::memcmp(bytes.data(), expected, 48), 0);  // the test machines are little-endian
  EXPECT_EQ(bytes.substr(48), std::string(2, '\0'));
}

/// Why a test of an SSE2 path has nothing to run.
constexpr const char* noSse2 = "the SSE2 paths are not built (ZELK_SIMD=OFF or a target without SSE2)";

#if ZELK_SSE2
/// Both paths over `triangles`: the same bytes and the same flat result.
void expectPathsAgree(const std::vector<Vector3>& triangles) {
  bool plainFlat = false, pairedFlat = false;
  const std::string plain = recordsOf(writeStlFacetsPlain, triangles, plainFlat);
  const std::string paired = recordsOf(writeStlFacetsSse2, triangles, pairedFlat);
  EXPECT_EQ(plainFlat, pairedFlat);
  ASSERT_EQ(plain.size(), paired.size());
  for (std::size_t i = 0; i < plain.size(); i += 50)
    EXPECT_EQ(plain.substr(i, 50), paired.substr(i, 50)) << "triangle " << i / 50;
}
#endif

TEST(StlFacets, PairedPathAgreesOnHardTriangles) {
#if !ZELK_SSE2
  GTEST_SKIP() << noSse2;
#else
  const double huge = 1e200, tiny = 1e-170, nan = std::nan("");
  struct Case {
    const char* name;
    std::vector<Vector3> triangles;
  };
  const std::vector<Case> cases = {
      {"a right triangle, then corners that coincide: 0 0 0",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}}},
      {"an odd count leaves one for the plain path",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}, {3, 1, 2},
        {2, 3, 1}}},
      {"a size that overflows to infinity beside an ordinary one",
       {{0, 0, 0}, {huge, 0, 0}, {0, huge, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
      {"a size that is NaN (infinity less infinity)",
       {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {-huge, huge, 0}, {huge, -huge, huge}, {0, huge, -huge}}},
      {"a position that is NaN",
       {{nan, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
      {"squares that underflow: size 0 though the cross product is not",
       {{0, 0, 0}, {tiny, 0, 0}, {0, tiny, 0}, {0, 0, 0}, {1e-150, 0, 0}, {0, 1e-150, 0}}},
      {"flat in float32 only: corners closer than a float apart",
       {{1, 1, 1}, {1 + 1e-9, 1, 1}, {1, 1 + 1e-9, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
      {"first product difference 0, yet not flat",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}}},
      {"flat only by the later terms of the test, in the second lane",
       {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
      {"normals with components too small for a normal float",
       {{0, 0, 0}, {1, 0, 1e-42}, {0, 1, 0}, {0, 0, 0}, {1, 1e-40, 0}, {0, 1, 1e-39}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectPathsAgree(c.triangles);
  }
#endif
}

TEST(StlFacets, PairedPathAgreesOnRandomTrianglesOfEveryScale) {
#if !ZELK_SSE2
  GTEST_SKIP() << noSse2;
#else
  // Shells far from the origin and near it, large and small, and corners
  // on grids where products and roundings tie.
  std::mt19937_64 random(15);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> grid(-4, 4);
  for (const double scale : {1e-30, 1e-6, 1.0, 3.0, 1e6, 1e30}) {
    for (const double offset : {0.0, 1.0, 1e3, 1e7}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " offset " << offset);
      std::vector<Vector3> triangles;
      for (int i = 0; i < 3 * 400; ++i) {
        if (i / 3 % 4 == 3) {  // every fourth triangle on the grid
          triangles.push_back({offset + scale * grid(random), offset + scale * grid(random),
                               offset + scale * grid(random)});
        } else {
          triangles.push_back({offset + scale * unit(random), offset + scale * unit(random),
                               offset + scale * unit(random)});
        }
      }
      expectPathsAgree(triangles);
    }
  }
#endif
}

#if ZELK_SSE2
/// True when each coordinate of `p` is a float32 and each of `q` rounds to it.
bool roundsTo(const Vector3& q, const Vector3& p) {
  const auto exact = [](double v) { return double{static_cast<float>(v)} == v; };
  const auto same = [](double a, double b) {
    return static_cast<float>(a) == static_cast<float>(b);
  };
  return exact(p.x) && exact(p.y) && exact(p.z) && same(q.x, p.x) && same(q.y, p.y) &&
         same(q.z, p.z);
}
#endif

TEST(StlFacets, PairedPathFindsTrianglesFlatInFloat32Only) {
#if !ZELK_SSE2
  GTEST_SKIP() << noSse2;
#else
  // Corners on one line in float32, each moved off it by nearly half a
  // float32 step, so that the triangle has as much area in double as a flat
  // one can: the bound must still let the test find it.
  std::mt19937_64 random(37);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> steps(-3000, 3000);
  const auto nearlyHalfAStepOff = [&](double v) {
    const float single = static_cast<float>(v);
    return v + (unit(random) < 0 ? -0.49 : 0.49) * (std::nextafter(single, INFINITY) - single);
  };
  int found = 0;
  for (const double largest : {1.0, 3e3, 1e7, 1e20}) {
    for (const double length : {1e-6, 1e-3, 1.0}) {
      const double floatStep = std::ldexp(1.0, std::ilogb(largest) - 23);
      const double scale = std::max(1.0, std::round(length * largest / floatStep / 3000));
      for (int i = 0; i < 200; ++i) {
        Vector3 line[3];
        line[0] = {static_cast<float>(largest * unit(random)),
                   static_cast<float>(largest * unit(random)),
                   static_cast<float>(largest * unit(random))};
        const Vector3 step{scale * floatStep * steps(random), scale * floatStep * steps(random),
                           scale * floatStep * steps(random)};
        line[1] = line[0] + step;
        line[2] = line[0] + step * 2;
        std::vector<Vector3> triangles;
        bool onLine = true;
        for (const Vector3& f : line) {
          triangles.push_back(
              {nearlyHalfAStepOff(f.x), nearlyHalfAStepOff(f.y), nearlyHalfAStepOff(f.z)});
          onLine = onLine && roundsTo(triangles.back(), f);
        }
        if (!onLine) continue;
        // And a triangle of ordinary size, so that the shell is not made
        // of the flat one alone.
        triangles.insert(triangles.end(), {line[0], line[0] + Vector3{length, 0, 0},
                                           line[0] + Vector3{0, length, 0}});
        bool plainFlat = false;
        recordsOf(writeStlFacetsPlain, triangles, plainFlat);
        if (!plainFlat) continue;
        ++found;
        SCOPED_TRACE(testing::Message() << "largest " << largest << ", length " << length
                                        << ", case " << i);
        expectPathsAgree(triangles);
      }
    }
  }
  EXPECT_GT(found, 1000);
#endif
}

TEST(StlFacets, CornersAgreeAndRefuseWhatFloatCannotHold) {
#if !ZELK_SSE2
  GTEST_SKIP() << noSse2;
#else
  const double above = std::nextafter(double{FLT_MAX}, INFINITY);
  const double tie = 1 + std::ldexp(1.0, -24), upperTie = 1 + 3 * std::ldexp(1.0, -24);
  const std::vector<Vector3> fitting = {
      {FLT_MAX, -FLT_MAX, 0},      {tie, upperTie, -tie},       {1e-45, 1e-46, -7e-46},
      {-0.0, 1e-300, 2.5e-38},     {123.456, -9.87654321, 1e30}, {0.1, 0.2, 0.3}};
  StlCorners plain, sse2;
  makeStlCornersPlain(plain, fitting);
  makeStlCornersSse2(sse2, fitting);
  ASSERT_EQ(plain.list.size(), sse2.list.size());
  EXPECT_EQ(plain.flatSizeBound, sse2.flatSizeBound);
  for (std::size_t i = 0; i < plain.list.size(); ++i) {
    SCOPED_TRACE(i);
    // Bit for bit, so that -0 and 0 differ.
    EXPECT_EQ(std::memcmp(plain.list[i].single, sse2.list[i].single, sizeof(float[4])), 0);
    EXPECT_EQ(std::memcmp(&plain.list[i].position, &sse2.list[i].position, sizeof(Vector3)), 0);
  }
  EXPECT_EQ(plain.list[1].single[0], 1.0f);  // the tie goes to the even float
  for (const Vector3 beyond : {Vector3{above, 0, 0}, Vector3{0, -above, 0}, Vector3{0, 0, INFINITY},
                               Vector3{std::nan(""), 0, 0}, Vector3{0, std::nan(""), 0},
                               Vector3{0, 0, std::nan("")}, Vector3{0, 0, -1e39}}) {
    std::vector<Vector3> positions = fitting;
    positions.push_back(beyond);
    EXPECT_THROW(makeStlCornersPlain(plain, positions), NumberOutOfRange);
    EXPECT_THROW(makeStlCornersSse2(sse2, positions), NumberOutOfRange);
  }
#endif
}

}  // namespace
}  // namespace zelk
