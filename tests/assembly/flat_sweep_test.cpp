// Every mesh language warns exactly where a written triangle has no area in
// the numbers written, whatever shortcut let the writer skip its own test: a
// sweep of spheres and connectors, centres 1 to 1e12 and radii 1e-6 to 1,
// judged by an exact test on the numbers read back from the file (float32
// corners in STL, glTF and PLY; the printed decimals in OBJ).
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/conversion.h"
#include "support/indexed_mesh_files.h"
#include "support/mesh_files.h"
#include "support/zip_files.h"

namespace zelk {
namespace {

using testing::convertText;

const std::string flatWarning =
    "ZELK WARN: the mesh has triangles of zero area in the numbers written";

// Exact arithmetic on doubles: a sum kept as an expansion of doubles that
// do not overlap (each error term of a rounding kept beside it), so that
// whether the sum is 0 is known exactly.

/// a + b as s + e exactly.
void twoSum(double a, double b, double& s, double& e) {
  s = a + b;
  const double bv = s - a;
  e = (a - (s - bv)) + (b - bv);
}

/// A sum of up to 16 exact products, as an expansion: each part holds what
/// the parts before it could not.
struct ExactSum {
  std::array<double, 40> parts{};
  std::size_t count = 0;
};

/// Adds `value` to `sum`, exactly.
void addExactly(ExactSum& sum, double value) {
  ExactSum grown;
  double carry = value;
  for (std::size_t k = 0; k < sum.count; ++k) {
    double s = 0, e = 0;
    twoSum(carry, sum.parts[k], s, e);
    if (e != 0) grown.parts[grown.count++] = e;
    carry = s;
  }
  grown.parts[grown.count++] = carry;
  sum = grown;
}

/// Adds the exact product a * b.
void addProduct(ExactSum& sum, double a, double b) {
  const double p = a * b;
  addExactly(sum, p);
  addExactly(sum, std::fma(a, b, -p));
}

bool isZero(const ExactSum& sum) {
  for (std::size_t k = 0; k < sum.count; ++k)
    if (sum.parts[k] != 0) return false;
  return true;
}

/// True when the triangle of float32 corners has no area: every component
/// of (b - a) x (c - a) is exactly 0. The differences are kept as exact
/// pairs, the products as exact pairs, their sums as expansions.
bool floatTriangleIsFlat(const std::array<float, 3>& a, const std::array<float, 3>& b,
                         const std::array<float, 3>& c) {
  std::array<double, 3> uh{}, ul{}, vh{}, vl{};
  for (int k = 0; k < 3; ++k) {
    twoSum(b[k], -double{a[k]}, uh[k], ul[k]);
    twoSum(c[k], -double{a[k]}, vh[k], vl[k]);
  }
  for (int k = 0; k < 3; ++k) {
    const int i = (k + 1) % 3, j = (k + 2) % 3;  // component k: u_i v_j - u_j v_i
    ExactSum sum;
    for (const double ui : {uh[i], ul[i]})
      for (const double vj : {vh[j], vl[j]}) addProduct(sum, ui, vj);
    for (const double uj : {uh[j], ul[j]})
      for (const double vi : {vh[i], vl[i]}) addProduct(sum, -uj, vi);
    if (!isZero(sum)) return false;
  }
  return true;
}

/// Flat triangles of an indexed mesh.
int flatIndexed(const testing::IndexedMesh& mesh) {
  int flat = 0;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    flat += floatTriangleIsFlat(mesh.positions[mesh.indices[t]], mesh.positions[mesh.indices[t + 1]],
                                mesh.positions[mesh.indices[t + 2]]);
  return flat;
}

/// Room for the products of OBJ's scaled decimals (up to 10^18 apiece).
__extension__ typedef __int128 Wide;

/// A printed decimal with at most `precision` places, times 10^precision.
long long scaledDecimal(const std::string& text, int precision) {
  std::size_t at = 0;
  const bool negative = text[at] == '-';
  if (negative) ++at;
  long long value = 0;
  int places = -1;
  for (; at < text.size(); ++at) {
    if (text[at] == '.') {
      places = 0;
      continue;
    }
    value = value * 10 + (text[at] - '0');
    if (places >= 0) ++places;
  }
  for (int k = std::max(places, 0); k < precision; ++k) value *= 10;
  return negative ? -value : value;
}

/// True when the triangle of scaled decimal corners has no area, exactly.
bool decimalTriangleIsFlat(const std::array<std::array<long long, 3>, 3>& corner) {
  std::array<Wide, 3> u{}, v{};
  for (int k = 0; k < 3; ++k) {
    u[k] = corner[1][k] - corner[0][k];
    v[k] = corner[2][k] - corner[0][k];
  }
  return u[1] * v[2] == u[2] * v[1] && u[2] * v[0] == u[0] * v[2] && u[0] * v[1] == u[1] * v[0];
}

/// The text of the attribute `name` in `element`.
std::string attributeOf(const std::string& element, const std::string& name) {
  const std::size_t at = element.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  const std::size_t start = at + name.size() + 3;
  return element.substr(start, element.find('"', start) - start);
}

/// Flat triangles of a 3MF package's model, in its decimals exactly; each
/// object's triangles index its own vertices from 0.
int flatIn3mf(const std::string& package, int precision) {
  std::string error;
  std::string model;
  for (const testing::ZipEntry& entry : testing::readZip(package, error))
    if (entry.name == "3D/3dmodel.model") model = entry.data;
  EXPECT_TRUE(error.empty()) << error;
  std::vector<std::array<long long, 3>> positions;
  int flat = 0;
  for (std::size_t at = model.find('<'); at != std::string::npos; at = model.find('<', at + 1)) {
    const std::string element = model.substr(at, model.find('>', at) - at);
    if (element.starts_with("<object ")) {
      positions.clear();
    } else if (element.starts_with("<vertex ")) {
      positions.push_back({scaledDecimal(attributeOf(element, "x"), precision),
                           scaledDecimal(attributeOf(element, "y"), precision),
                           scaledDecimal(attributeOf(element, "z"), precision)});
    } else if (element.starts_with("<triangle ")) {
      flat += decimalTriangleIsFlat({positions[std::stoull(attributeOf(element, "v1"))],
                                     positions[std::stoull(attributeOf(element, "v2"))],
                                     positions[std::stoull(attributeOf(element, "v3"))]});
    }
  }
  return flat;
}

/// Flat triangles of an OBJ text, in its decimals exactly (as integers).
int flatInObj(const std::string& text, int precision) {
  std::vector<std::array<long long, 3>> positions;
  int flat = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.starts_with("v ")) {
      std::array<long long, 3> p{};
      std::size_t from = 2;
      for (int k = 0; k < 3; ++k) {
        const std::size_t to = std::min(line.find(' ', from), line.size());
        p[k] = scaledDecimal(line.substr(from, to - from), precision);
        from = to + 1;
      }
      positions.push_back(p);
    } else if (line.starts_with("f ")) {
      std::array<std::array<long long, 3>, 3> corner{};
      std::size_t from = 2;
      for (int k = 0; k < 3; ++k) {
        corner[k] = positions[std::stoull(line.substr(from)) - 1];
        from = std::min(line.find(' ', from), line.size()) + 1;
      }
      flat += decimalTriangleIsFlat(corner);
    }
  }
  return flat;
}

/// Flat triangles in the numbers of a mesh file written by `dialect`.
int flatTrianglesWritten(OutputDialect dialect, const std::string& file, int precision) {
  switch (dialect) {
    case OutputDialect::WavefrontObj: return flatInObj(file, precision);
    case OutputDialect::BinaryStl: {
      int flat = 0;
      for (const testing::StlTriangle& t : testing::readStl(file).triangles)
        flat += floatTriangleIsFlat(t.corners[0], t.corners[1], t.corners[2]);
      return flat;
    }
    case OutputDialect::BinaryGltf: {
      int flat = 0;
      for (const testing::IndexedMesh& mesh : testing::readGlb(file).meshes) flat += flatIndexed(mesh);
      return flat;
    }
    case OutputDialect::BinaryPly: return flatIndexed(testing::readPly(file).mesh);
    case OutputDialect::ThreeMf: return flatIn3mf(file, precision);
    case OutputDialect::PovRay:
    case OutputDialect::Vivid:
    case OutputDialect::PolyRay:
    case OutputDialect::PovRay37: break;
  }
  ADD_FAILURE() << "not a mesh language";
  return 0;
}

TEST(FlatSweep, TheExactTestOnFloatsSeesFlatness) {
  EXPECT_TRUE(floatTriangleIsFlat({1, 2, 3}, {1, 2, 3}, {4, 5, 6}));
  EXPECT_TRUE(floatTriangleIsFlat({0, 0, 0}, {1, 1, 1}, {3, 3, 3}));
  EXPECT_FALSE(floatTriangleIsFlat({0, 0, 0}, {1, 0, 0}, {0, 1e-30f, 0}));
  // Corners whose differences a double cannot hold exactly.
  EXPECT_FALSE(floatTriangleIsFlat({1e-30f, 0, 0}, {1e30f, 1, 0}, {1e30f, 1, 1e-30f}));
  EXPECT_EQ(flatInObj("v 0 0 0\nv 1.5 0 0\nv 3 0 0\nv 0 0.000001 0\nf 1//1 2//2 3//3\n"
                      "f 1//1 2//2 4//4\n", 6),
            1);
}

struct SweepCase {
  OutputDialect dialect;
  bool connectors;  ///< /co with pairs of dots, else /so with one dot
  int firstDecade;  ///< centres from 10^firstDecade to 10^(firstDecade + 3)
};

class FlatSweep : public ::testing::TestWithParam<SweepCase> {};

/// Centres 1 to 1e12 (three decades a case) and radii 1e-6 to 1, in steps
/// of 10^(1/4) and 10^(1/2), along x alone (y and z keep every digit) and
/// along a slant (all three coordinates large), at two resolutions. Each
/// point is one conversion.
TEST_P(FlatSweep, WarnsExactlyWhereAWrittenTriangleIsFlat) {
  const SweepCase sweep = GetParam();
  // The last range takes 1e12 too.
  const int lastStep = sweep.firstDecade == 9 ? 48 : 4 * sweep.firstDecade + 11;
  for (int centreStep = 4 * sweep.firstDecade; centreStep <= lastStep; ++centreStep) {
    const double centre = std::pow(10.0, centreStep / 4.0);
    for (int radiusStep = 0; radiusStep <= 12; ++radiusStep) {
      const double radius = std::pow(10.0, -6.0 + radiusStep / 2.0);
      for (const bool slant : {false, true}) {
        const int resolution = (centreStep + radiusStep) % 2 == 0 ? 8 : 24;
        const double x = centre, y = slant ? centre * 0.75 : 0, z = slant ? centre * 0.5 : 0;
        char dots[256];
        if (sweep.connectors) {
          // A cylinder or a cone, along a slant of its own.
          const double far = radiusStep % 2 == 0 ? radius : radius / 2;
          std::snprintf(dots, sizeof dots, "%.17g %.17g %.17g %.17g\n%.17g %.17g %.17g %.17g\n", x,
                        y, z, radius, x + 3 * radius, y + 2 * radius, z + radius, far);
        } else {
          std::snprintf(dots, sizeof dots, "%.17g %.17g %.17g %.17g\n", x, y, z, radius);
        }
        RunOptions options;
        options.dialect = sweep.dialect;
        options.meshResolution = resolution;
        options.spheresOnly = !sweep.connectors;
        options.connectorsOnly = sweep.connectors;
        options.quiet = true;
        const testing::Conversion result = convertText(dots, options);
        ASSERT_FALSE(result.failed) << dots << result.console;
        const int flat = flatTrianglesWritten(sweep.dialect, result.scene, options.precision);
        const bool warns = result.console.find(flatWarning) != std::string::npos;
        EXPECT_EQ(warns, flat > 0) << dots << "at " << resolution << " around: " << flat
                                   << " flat triangles written";
      }
    }
  }
}

TEST(FlatSweep, TheSweepReachesBothSides) {
  // A tiny sphere far out on a slant has flat triangles in float32; one of
  // radius 1 near the origin has none: the sweep spans both.
  for (const OutputDialect dialect :
       {OutputDialect::BinaryStl, OutputDialect::BinaryGltf, OutputDialect::BinaryPly}) {
    RunOptions options;
    options.dialect = dialect;
    options.spheresOnly = true;
    options.meshResolution = 8;
    options.quiet = true;
    const testing::Conversion far = convertText("1e12 7.5e11 5e11 1e-6\n", options);
    const testing::Conversion near = convertText("1 0.75 0.5 1\n", options);
    EXPECT_GT(flatTrianglesWritten(dialect, far.scene, 6), 0);
    EXPECT_NE(far.console.find(flatWarning), std::string::npos);
    EXPECT_EQ(flatTrianglesWritten(dialect, near.scene, 6), 0);
    EXPECT_EQ(near.console.find(flatWarning), std::string::npos);
  }
}

/// Every mesh language, spheres and connectors, four ranges of centres.
std::vector<SweepCase> sweepCases() {
  std::vector<SweepCase> cases;
  for (const OutputDialect dialect : {OutputDialect::WavefrontObj, OutputDialect::BinaryStl,
                                      OutputDialect::BinaryGltf, OutputDialect::BinaryPly,
                                      OutputDialect::ThreeMf})
    for (const bool connectors : {false, true})
      for (const int firstDecade : {0, 3, 6, 9}) cases.push_back({dialect, connectors, firstDecade});
  return cases;
}

std::string sweepName(const ::testing::TestParamInfo<SweepCase>& info) {
  const char* const names[] = {"", "", "", "", "Obj", "Stl", "Gltf", "Ply", "ThreeMf"};
  return std::string(names[static_cast<int>(info.param.dialect)]) +
         (info.param.connectors ? "Connectors" : "Spheres") + "From1e" +
         std::to_string(info.param.firstDecade);
}

INSTANTIATE_TEST_SUITE_P(EveryMeshLanguage, FlatSweep, ::testing::ValuesIn(sweepCases()), sweepName);

}  // namespace
}  // namespace zelk
