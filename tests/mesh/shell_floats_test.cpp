// A shell's numbers as the indexed formats write them: converted once and
// checked for range, the flat test and the bounds, PLY's faces and glTF's
// colours, and the fast forms against the plain ones on hard numbers.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "geometry/mesh_shell.h"
#include "mesh/mesh_colour.h"
#include "mesh_formats/ply_faces_paths.h"
#include "mesh_formats/ply_layout.h"
#include "scene_text/scene_text.h"
#include "mesh/shell_floats.h"
#include "mesh/shell_floats_paths.h"
#include "mesh/shell_vertices.h"

namespace zelk {
namespace {

/// A shell of one triangle per three positions, or of `triangles` as given.
MeshShell shellOf(std::vector<Vector3> positions, std::vector<MeshTriangle> triangles = {}) {
  MeshShell shell;
  shell.positions = std::move(positions);
  shell.normals.assign(1, Vector3{0, 0, 1});
  if (triangles.empty())
    for (std::uint32_t p = 0; p + 2 < shell.positions.size(); p += 3)
      triangles.push_back({{p, p + 1, p + 2}, {0, 0, 0}});
  shell.triangles = std::move(triangles);
  return shell;
}

TEST(ShellFloats, OnlyTheNumbersThatVerticesUseMustBeInRange) {
  ShellVertices vertices;
  ShellFloats floats;
  // An unused position and an unused normal far beyond float range.
  MeshShell shell = shellOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1e300, 0, 0}},
                            {{{0, 1, 2}, {0, 0, 0}}});
  shell.normals.push_back({std::numeric_limits<double>::infinity(), 0, 0});
  const IndexedShell& indexed = gatherShellVertices(shell, vertices);
  EXPECT_FALSE(indexed.everyPosition);
  EXPECT_FALSE(indexed.everyNormal);
  const ConvertedShell numbers = convertShell(shell, indexed, floats);
  EXPECT_EQ(numbers.positions[4], 1.0f);
  EXPECT_EQ(numbers.normals[2], 1.0f);
  // Just beyond FLT_MAX, though it would round to FLT_MAX as a float.
  for (const double beyond : {std::nextafter(double{FLT_MAX}, 1e300), -1e39,
                              std::numeric_limits<double>::quiet_NaN()}) {
    shell.positions[2].y = beyond;
    EXPECT_THROW(convertShell(shell, gatherShellVertices(shell, vertices), floats),
                 NumberOutOfRange);
  }
  shell.positions[2].y = FLT_MAX;
  EXPECT_NO_THROW(convertShell(shell, gatherShellVertices(shell, vertices), floats));
}

/// Numbers where a float conversion or a range test can go wrong.
std::vector<Vector3> hardNumbers() {
  const double tie = 1 + std::ldexp(1.0, -24);  // halfway between two floats: to even
  const double aboveTie = 1 + std::ldexp(1.0, -24) + std::ldexp(1.0, -40);
  const double flt = FLT_MAX;
  return {{0, -0.0, tie},
          {aboveTie, -tie, 3 + std::ldexp(3.0, -24)},
          {1e-40, -1e-45, 1e-310},  // float subnormals, a double one
          {flt, -flt, std::nextafter(flt, 0.0)},
          {16777217, 0.1, -1e38},
          {1234.5678, 1e7 + 0.01, -2.5e-3}};
}

/// Why a test of an SSE2 path has nothing to run.
constexpr const char* noSse2 = "the SSE2 paths are not built (ZELK_SIMD=OFF or a target without SSE2)";

#if ZELK_SSE2
void expectSameConversion(const std::vector<Vector3>& values) {
  std::vector<float> plainFloats, fastFloats(100, 7.0f);
  std::vector<double> plainYz, fastYz;
  const bool plainIn = convertToFloatsPlain(values, plainFloats, &plainYz);
  const bool fastIn = convertToFloatsSse2(values, fastFloats, &fastYz);
  ASSERT_EQ(plainIn, fastIn);
  if (!plainIn) return;
  for (std::size_t k = 0; k < 4 * values.size(); ++k)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(plainFloats[k]), std::bit_cast<std::uint32_t>(fastFloats[k]))
        << "float " << k;
  for (std::size_t k = 0; k < 2 * values.size(); ++k)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(plainYz[k]), std::bit_cast<std::uint64_t>(fastYz[k]));
}
#endif

/// hardNumbers with a number beyond the float32 range on one axis of one.
std::vector<Vector3> withOneBeyond(double beyond, int axis) {
  std::vector<Vector3> out = hardNumbers();
  (axis == 0 ? out[4].x : axis == 1 ? out[4].y : out[4].z) = beyond;
  return out;
}

const double beyondFloats[] = {std::nextafter(double{FLT_MAX}, 1e300), 1e300,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::quiet_NaN()};

TEST(ShellFloats, PlainConversionRoundsToEvenAndFindsNumbersBeyondRange) {
  std::vector<float> floats;
  EXPECT_TRUE(convertToFloatsPlain(hardNumbers(), floats, nullptr));
  EXPECT_EQ(floats[2], 1.0f);  // the tie, to even
  EXPECT_EQ(floats[3], 0.0f);
  for (const double beyond : beyondFloats)
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_FALSE(convertToFloatsPlain(withOneBeyond(beyond, axis), floats, nullptr));
}

TEST(ShellFloats, FastConversionAgreesWithThePlainOne) {
#if !ZELK_SSE2
  GTEST_SKIP() << noSse2;
#else
  std::vector<Vector3> values = hardNumbers();
  expectSameConversion(values);
  values.pop_back();  // an odd count: the last one alone
  expectSameConversion(values);
  for (const double beyond : beyondFloats)
    for (int axis = 0; axis < 3; ++axis) expectSameConversion(withOneBeyond(beyond, axis));
#endif
}

TEST(ShellFloats, FlatTestAgreesWithTheOneTriangleAtATimeTest) {
  const double big = 3e38, tiny = 1e-38;
  struct Case {
    std::vector<Vector3> positions;
    bool flat;
  };
  const std::vector<Case> cases = {
      // Not flat, though y and z alone are on one line (the x test decides).
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {2, 0, 1}}, false},
      {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, true},            // on one line
      {{{5, 5, 5}, {5, 5, 5}, {1, 2, 3}}, true},            // corners that coincide
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 2, 3}, {3, 1, 2},
        {2, 3, 1}},
       false},                                              // an odd count of triangles
      {{{big, -big, big}, {-big, big, -big}, {big, big, big}}, false},
      {{{big, -big, big}, {-big, big, -big}, {0, 0, 0}}, true},
      {{{tiny, 0, 0}, {0, tiny, 0}, {0, 0, tiny}}, false},
      {{{1e7, 0, 0}, {1e7 + 0.2, 0, 1}, {1e7 + 0.4, 0, 2}}, true},  // flattened by rounding to float
  };
  for (const Case& c : cases) {
    MeshShell shell = shellOf(c.positions);
    ShellVertices vertices;
    ShellFloats floats;
    const IndexedShell& indexed = gatherShellVertices(shell, vertices);
    const ConvertedShell numbers = convertShell(shell, indexed, floats);
    EXPECT_EQ(hasFlatTriangleByEach(shell, numbers.positions), c.flat);
    EXPECT_EQ(hasFlatTriangle(shell, indexed, floats), c.flat);
  }
  // The shells the makers make, taken as pairs that share an edge, at
  // a place where float32 flattens them, and where it does not.
  for (const double at : {0.0, 1e7, 3e9}) {
    MeshMaker maker;
    startMeshMaker(maker, 12);
    const DotPoint from{at, 0, 0, 0.01}, to{at + 0.05, 0.02, 0, 0.02};
    ShellVertices vertices;
    ShellFloats floats;
    for (int shape = 0; shape < 2; ++shape) {
      const bool made = shape == 0
                            ? makeDotShell(maker, from)
                            : makeStraightConnectorShell(maker, from, to, computeSegmentGeometry(from, to));
      ASSERT_TRUE(made);
      const MeshShell& shell = *maker.shell;
      const IndexedShell& indexed = gatherShellVertices(shell, vertices);
      EXPECT_FALSE(indexed.pairYz.empty());
      const ConvertedShell numbers = convertShell(shell, indexed, floats);
      EXPECT_EQ(hasFlatTriangle(shell, indexed, floats),
                hasFlatTriangleByEach(shell, numbers.positions))
          << at << " " << shape;
    }
  }
}

/// The vertices' bytes and bounds as `put` gives them.
struct BoundedVertices {
  std::string bytes;
  float low[3], high[3];
};

template <typename Put>
BoundedVertices boundedVertices(Put put, const IndexedShell& indexed, const ConvertedShell& numbers) {
  const float inf = std::numeric_limits<float>::infinity();
  BoundedVertices out{std::string(36 * indexed.position.size() + 4, '\x55'), {inf, inf, inf},
                      {-inf, -inf, -inf}};
  put(out.bytes.data(), 36, indexed, numbers, out.low, out.high);
  return out;
}

/// Calls `check` with the bounded vertices of `put` and of the plain form,
/// and whether a -0 comes first, on shells whose first two positions hold
/// 0 and -0 (equal) in either order; vertices in order (a sphere's) and
/// through their indices (two normals a position).
template <typename Put, typename Check>
void forZerosInEitherOrder(Put put, Check check) {
  for (const bool inOrder : {true, false}) {
    for (const bool negativeFirst : {false, true}) {
      SCOPED_TRACE(testing::Message() << "in order " << inOrder << ", -0 first " << negativeFirst);
      const double first = negativeFirst ? -0.0 : 0.0, second = negativeFirst ? 0.0 : -0.0;
      MeshShell shell = shellOf({{first, 1, first}, {second, 2, second}, {1, -0.0, 3}});
      shell.normals = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
      if (inOrder) {
        shell.triangles[0] = {{0, 1, 2}, {0, 1, 2}};
      } else {
        shell.triangles[0] = {{0, 1, 2}, {0, 0, 0}};
        shell.triangles.push_back({{2, 1, 0}, {1, 1, 1}});
      }
      ShellVertices vertices;
      ShellFloats floats;
      const IndexedShell& indexed = gatherShellVertices(shell, vertices);
      ASSERT_EQ(indexed.inOrder, inOrder);
      const ConvertedShell numbers = convertShell(shell, indexed, floats);
      check(boundedVertices(put, indexed, numbers),
            boundedVertices(putBoundedVerticesPlain, indexed, numbers), negativeFirst);
    }
  }
}

/// Bit for bit, so that 0 and -0 differ.
void expectSameBounds(const BoundedVertices& a, const BoundedVertices& b) {
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(a.low[axis]), std::bit_cast<std::uint32_t>(b.low[axis]));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(a.high[axis]), std::bit_cast<std::uint32_t>(b.high[axis]));
  }
}

TEST(ShellFloats, BoundedVerticesKeepTheZeroMetFirst) {
  forZerosInEitherOrder(putBoundedVertices, [](const BoundedVertices& made,
                                               const BoundedVertices& plain, bool negativeFirst) {
    EXPECT_EQ(std::signbit(made.low[0]), negativeFirst);
    EXPECT_EQ(std::signbit(plain.low[0]), negativeFirst);
    EXPECT_EQ(made.high[2], 3.0f);
    EXPECT_EQ(made.bytes, plain.bytes);
    expectSameBounds(made, plain);
  });
}

TEST(ShellFloats, FastBoundedVerticesAgreeWithThePlainOnes) {
#if !ZELK_SSE2
  GTEST_SKIP() << noSse2;
#else
  forZerosInEitherOrder(putBoundedVerticesSse, [](const BoundedVertices& fast,
                                                  const BoundedVertices& plain, bool) {
    EXPECT_EQ(fast.bytes, plain.bytes);
    expectSameBounds(fast, plain);
  });
#endif
}

TEST(PlyFaces, FastFacesAgreeWithThePlainOnes) {
#if !ZELK_SSE2
  GTEST_SKIP() << noSse2;
#else
  std::vector<std::uint32_t> corners;
  for (std::uint32_t k = 0; k < 3 * 9; ++k) corners.push_back(k * 0x01020304u % 1000003u);
  // A base near the top of 32 bits: no carry may cross into a neighbour.
  for (const std::uint32_t base : {0u, 70000u, 0xFFF00000u}) {
    for (std::size_t faces = 0; faces <= 9; ++faces) {
      std::string plain(faces * plyFaceSize + plyFacesSlack, '\x55');
      std::string fast = plain;
      putPlyFacesPlain(plain.data(), corners.data(), faces, base);
      putPlyFacesSse2(fast.data(), corners.data(), faces, base);
      EXPECT_EQ(fast.substr(0, faces * plyFaceSize), plain.substr(0, faces * plyFaceSize))
          << faces << " faces";
      for (std::size_t f = 0; f < faces; ++f) {
        std::uint32_t last;
        std::memcpy(&last, plain.data() + f * plyFaceSize + 9, 4);
        EXPECT_EQ(plain[f * plyFaceSize], 3);
        if constexpr (std::endian::native == std::endian::little) {
          EXPECT_EQ(last, base + corners[3 * f + 2]);
        }
      }
    }
  }
#endif
}

TEST(LinearColours, EachColourConvertedAsItselfToTheBit) {
  const std::vector<DotColour> colours = {{0.0, 0.5, 1}, {0.0, 0.5, 1}, {-0.0, 0.5, 1},
                                          {0.2, 0.04045, 0.04046}, {0.0, 0.5, 1}};
  LinearColours linear;
  linearColoursOf(linear, colours);
  for (std::size_t p = 0; p < colours.size(); ++p) {
    const double srgb[3] = {colours[p].red, colours[p].green, colours[p].blue};
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(linear.linear[4 * p + c]),
                std::bit_cast<std::uint32_t>(static_cast<float>(linearFromSrgb(srgb[c]))))
          << p << " " << c;
  }
  EXPECT_TRUE(std::signbit(linear.linear[8]));
}

}  // namespace
}  // namespace zelk
