// The spline of /k through trees: every unbranched run is a chain of its
// own. Each sample of a ZELK 2 or SWC tree is checked against the curve of
// its chain, worked out here on its own from the chain's dots, by the
// pyramid of Barry and Goldman; the dots of the file stay as they are and
// a junction's sphere is written once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/conversion.h"

namespace zelk {
namespace {

using testing::convertText;

/// A sphere or a cylinder of a POV-Ray 3.7 scene: its centre (or its
/// start), its end and its radius.
struct Piece {
  bool sphere = false;
  std::array<double, 3> at{};
  std::array<double, 3> end{};
  double radius = 0;
  std::string text;
};

/// The spheres and cylinders of a scene, in order.
std::vector<Piece> piecesOf(const std::string& scene) {
  std::vector<Piece> pieces;
  std::size_t start = 0;
  while (start < scene.size()) {
    std::size_t end = scene.find('\n', start);
    if (end == std::string::npos) end = scene.size();
    const std::string line = scene.substr(start, end - start);
    start = end + 1;
    Piece piece;
    piece.text = line;
    if (std::sscanf(line.c_str(), " sphere { <%lf, %lf, %lf>, %lf", &piece.at[0], &piece.at[1],
                    &piece.at[2], &piece.radius) == 4) {
      piece.sphere = true;
      pieces.push_back(piece);
    } else if (std::sscanf(line.c_str(), " cylinder { <%lf, %lf, %lf>, <%lf, %lf, %lf>, %lf",
                           &piece.at[0], &piece.at[1], &piece.at[2], &piece.end[0], &piece.end[1],
                           &piece.end[2], &piece.radius) == 7) {
      pieces.push_back(piece);
    }
  }
  return pieces;
}

using Values = std::array<double, 4>;  // x, y, z, radius

/// The exact centripetal Catmull-Rom curve of the segment from p[1] to p[2]
/// at knot time t, by the pyramid of Barry and Goldman, with the radius on
/// the same knots.
Values pyramidAt(const std::array<Values, 4>& p, const std::array<double, 4>& knot, double t) {
  auto mix = [](const Values& a, const Values& b, double ta, double tb, double at) {
    Values out{};
    for (std::size_t i = 0; i < 4; ++i)
      out[i] = (tb - at) / (tb - ta) * a[i] + (at - ta) / (tb - ta) * b[i];
    return out;
  };
  const Values a1 = mix(p[0], p[1], knot[0], knot[1], t);
  const Values a2 = mix(p[1], p[2], knot[1], knot[2], t);
  const Values a3 = mix(p[2], p[3], knot[2], knot[3], t);
  const Values b1 = mix(a1, a2, knot[0], knot[2], t);
  const Values b2 = mix(a2, a3, knot[1], knot[3], t);
  return mix(b1, b2, knot[1], knot[2], t);
}

/// One segment of a chain: the indices of its dots in the case's list, -1
/// for a neighbour the chain has not (its end is mirrored).
struct Segment {
  int before, from, to, after;
};

/// The curve of a segment, worked out from its four dots.
struct Curve {
  std::array<Values, 4> p{};
  std::array<double, 4> knot{};
  double low = 0, high = 0;  ///< the radii of its two dots
};

Curve curveOf(const std::vector<Values>& dots, const Segment& s) {
  Curve curve;
  curve.p[1] = dots[static_cast<std::size_t>(s.from)];
  curve.p[2] = dots[static_cast<std::size_t>(s.to)];
  for (std::size_t i = 0; i < 4; ++i) {
    curve.p[0][i] = s.before >= 0 ? dots[static_cast<std::size_t>(s.before)][i]
                                  : 2 * curve.p[1][i] - curve.p[2][i];
    curve.p[3][i] = s.after >= 0 ? dots[static_cast<std::size_t>(s.after)][i]
                                 : 2 * curve.p[2][i] - curve.p[1][i];
  }
  for (std::size_t k = 1; k < 4; ++k) {
    const double dx = curve.p[k][0] - curve.p[k - 1][0], dy = curve.p[k][1] - curve.p[k - 1][1],
                 dz = curve.p[k][2] - curve.p[k - 1][2];
    curve.knot[k] = curve.knot[k - 1] + std::sqrt(std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  curve.low = std::min(curve.p[1][3], curve.p[2][3]);
  curve.high = std::max(curve.p[1][3], curve.p[2][3]);
  return curve;
}

double distanceSquared(const Values& a, const std::array<double, 3>& b) {
  return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
         (a[2] - b[2]) * (a[2] - b[2]);
}

/// Where on the curve the point nearest `point` is: a scan, then golden
/// sections around its best step.
double nearestTime(const Curve& curve, const std::array<double, 3>& point) {
  const double t1 = curve.knot[1], t2 = curve.knot[2];
  constexpr int steps = 2000;
  int best = 0;
  for (int k = 1; k <= steps; ++k)
    if (distanceSquared(pyramidAt(curve.p, curve.knot, t1 + (t2 - t1) * k / steps), point) <
        distanceSquared(pyramidAt(curve.p, curve.knot, t1 + (t2 - t1) * best / steps), point))
      best = k;
  double a = t1 + (t2 - t1) * std::max(best - 1, 0) / steps;
  double b = t1 + (t2 - t1) * std::min(best + 1, steps) / steps;
  const double golden = (std::sqrt(5.0) - 1) / 2;
  for (int i = 0; i < 100; ++i) {
    const double c = b - golden * (b - a), d = a + golden * (b - a);
    if (distanceSquared(pyramidAt(curve.p, curve.knot, c), point) <
        distanceSquared(pyramidAt(curve.p, curve.knot, d), point))
      b = d;
    else
      a = c;
  }
  return (a + b) / 2;
}

struct TreeCase {
  const char* name;
  std::string file;
  bool swc = false;
  bool closed = false;
  bool strands = false;
  std::vector<Values> dots;  ///< the file's dots, as the segments name them
  /// In the written order, the segment that ends at each dot after the
  /// first (from -1: a strand's first dot under /m, with no connector);
  /// under /c last the closing one, whose end is not written again.
  std::vector<Segment> segments;
};

/// Worked out from each file: the chains, and each segment's neighbours.
const std::vector<TreeCase> treeCases = {
    {"a fork, and a branch from the first dot",
     ";zelk 2\n0 0 0 1\nmark root\n0.5 3 0 0.8\nmark fork\n2 5 0 0.6\n3 8 1 0.4\nfrom fork\n"
     "-2 5 0 0.6\n-3 8 -1 0.4\nfrom root\n1 -2 0 0.5\n0 -4 1 0.5\n",
     false, false, false,
     {{0, 0, 0, 1}, {0.5, 3, 0, 0.8}, {2, 5, 0, 0.6}, {3, 8, 1, 0.4}, {-2, 5, 0, 0.6},
      {-3, 8, -1, 0.4}, {1, -2, 0, 0.5}, {0, -4, 1, 0.5}},
     // The chain into a junction ends before it: 2 to 3 mirrors its end.
     // A branch goes on from the way its marked dot was reached (0 to 1).
     {{-1, 0, 1, 2}, {0, 1, 2, 3}, {1, 2, 3, -1}, {0, 1, 4, 5}, {1, 4, 5, -1},
      {-1, 0, 6, 7}, {0, 6, 7, -1}}},
    {"a branch whose first dot is at its marked dot",
     ";zelk 2\n0 0 0 1\n1 3 0 1\nmark fork\n3 5 0 1\nfrom fork\n1 3 0 0.5\n-1 5 0 0.5\n"
     "-2 8 0 0.5\n",
     false, false, false,
     {{0, 0, 0, 1}, {1, 3, 0, 1}, {3, 5, 0, 1}, {1, 3, 0, 0.5}, {-1, 5, 0, 0.5},
      {-2, 8, 0, 0.5}},
     {{-1, 0, 1, 2}, {0, 1, 2, -1}, {-1, 1, 3, -1}, {0, 3, 4, 5}, {3, 4, 5, -1}}},
    {"closed through a branch",
     ";zelk 2\n0 0 0 1\n3 0 0 1\nmark m\n4 3 0 1\nfrom m\n5 -2 0 1\n6 -4 1 1\n", false, true,
     false, {{0, 0, 0, 1}, {3, 0, 0, 1}, {4, 3, 0, 1}, {5, -2, 0, 1}, {6, -4, 1, 1}},
     // The last dot made joins the first, which the first chain leaves.
     {{4, 0, 1, 2}, {0, 1, 2, -1}, {0, 1, 3, 4}, {1, 3, 4, 0}, {3, 4, 0, 1}}},
    {"a branch from a strand's first dot, cut under /m",
     ";zelk 2\n0 0 0 1\n2 1 0 1\n3 3 0 1\n\n5 0 0 1\nmark s\n7 1 0 1\n8 3 0 1\nfrom s\n"
     "4 -2 0 1\n2 -3 0 1\n",
     false, false, true,
     {{0, 0, 0, 1}, {2, 1, 0, 1}, {3, 3, 0, 1}, {5, 0, 0, 1}, {7, 1, 0, 1}, {8, 3, 0, 1},
      {4, -2, 0, 1}, {2, -3, 0, 1}},
     {{-1, 0, 1, 2}, {0, 1, 2, -1}, {-1, -1, 3, -1}, {-1, 3, 4, 5}, {3, 4, 5, -1},
      {-1, 3, 6, 7}, {3, 6, 7, -1}}},
    {"the same strands in one chain",
     ";zelk 2\n0 0 0 1\n2 1 0 1\n3 3 0 1\n\n5 0 0 1\nmark s\n7 1 0 1\n8 3 0 1\nfrom s\n"
     "4 -2 0 1\n2 -3 0 1\n",
     false, false, false,
     {{0, 0, 0, 1}, {2, 1, 0, 1}, {3, 3, 0, 1}, {5, 0, 0, 1}, {7, 1, 0, 1}, {8, 3, 0, 1},
      {4, -2, 0, 1}, {2, -3, 0, 1}},
     {{-1, 0, 1, 2}, {0, 1, 2, 3}, {1, 2, 3, 4}, {2, 3, 4, 5}, {3, 4, 5, -1}, {2, 3, 6, 7},
      {3, 6, 7, -1}}},
    {"an SWC fork, written depth first",
     "1 1 0 0 0 1 -1\n2 3 0.5 3 0 0.8 1\n3 3 2 5 0 0.6 2\n4 3 3 8 1 0.4 3\n"
     "5 3 -2 5 0 0.6 2\n6 3 -3 8 -1 0.4 5\n",
     true, false, false,
     {{0, 0, 0, 1}, {0.5, 3, 0, 0.8}, {2, 5, 0, 0.6}, {3, 8, 1, 0.4}, {-2, 5, 0, 0.6},
      {-3, 8, -1, 0.4}},
     {{-1, 0, 1, 2}, {0, 1, 2, 3}, {1, 2, 3, -1}, {0, 1, 4, 5}, {1, 4, 5, -1}}},
    {"an SWC fork at a repeated node, its lines out of order",
     "# the fork's node is given twice, as some tracings do\n"
     "4 3 3 8 1 0.4 3\n1 1 0 0 0 1 -1\n2 3 0.5 3 0 0.8 1\n7 3 0.5 3 0 0.7 2\n"
     "3 3 2 5 0 0.6 7\n5 3 -2 5 0 0.6 7\n6 3 -3 8 -1 0.4 5\n",
     true, false, false,
     {{3, 8, 1, 0.4}, {0, 0, 0, 1}, {0.5, 3, 0, 0.8}, {0.5, 3, 0, 0.7}, {2, 5, 0, 0.6},
      {-2, 5, 0, 0.6}, {-3, 8, -1, 0.4}},
     // Written 1, 2, 7, 3, 4, 5, 6.
     {{-1, 1, 2, 4}, {-1, 2, 3, -1}, {1, 3, 4, 0}, {3, 4, 0, -1}, {1, 3, 5, 6},
      {3, 5, 6, -1}}},
};

RunOptions treeRun(const TreeCase& c, bool smooth) {
  RunOptions options;
  options.dialect = OutputDialect::PovRay37;
  options.precision = 9;
  options.cylindersOnly = true;  // every connector a cylinder from its first dot
  options.smoothTubes = smooth;
  options.closeLoop = c.closed;
  options.multipleComposites = c.strands;
  if (c.swc) options.inputName = "cell.swc";
  return options;
}

bool samePlace(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return a == b;
}

TEST(SmoothBranches, EverySampleLiesOnTheSplineOfItsOwnChain) {
  for (const TreeCase& c : treeCases) {
    SCOPED_TRACE(c.name);
    const auto plain = convertText(c.file, treeRun(c, false));
    const auto smooth = convertText(c.file, treeRun(c, true));
    ASSERT_FALSE(plain.failed) << plain.console;
    ASSERT_FALSE(smooth.failed) << smooth.console;
    EXPECT_EQ(smooth.scene.find("nan"), std::string::npos);
    std::vector<Piece> originals;
    for (const Piece& piece : piecesOf(plain.scene))
      if (piece.sphere) originals.push_back(piece);
    const std::vector<Piece> pieces = piecesOf(smooth.scene);
    ASSERT_EQ(originals.size(), c.segments.size() + (c.closed ? 0 : 1));
    ASSERT_FALSE(pieces.empty());
    // The first sphere is the first dot's; then each segment in turn: its
    // connectors and samples, up to the sphere of its dot, unchanged.
    EXPECT_EQ(pieces[0].text, originals[0].text);
    std::size_t at = 1;
    std::size_t samples = 0;
    for (std::size_t k = 0; k < c.segments.size(); ++k) {
      SCOPED_TRACE(k);
      const Segment& s = c.segments[k];
      const bool closing = c.closed && k + 1 == c.segments.size();
      const std::string* end = closing ? nullptr : &originals[k + 1].text;
      std::array<double, 3> last{};
      if (s.from >= 0) {
        const Values& from = c.dots[static_cast<std::size_t>(s.from)];
        last = {from[0], from[1], from[2]};
      }
      const bool curved = s.before >= 0 || s.after >= 0;
      const Curve curve = curveOf(c.dots, s.from >= 0 ? s : Segment{-1, s.to, s.to, -1});
      std::size_t made = 0;
      for (; at < pieces.size() && (end == nullptr || pieces[at].text != *end); ++at) {
        const Piece& piece = pieces[at];
        if (!piece.sphere) {
          // Each connector starts where the one before it ended.
          ASSERT_GE(s.from, 0) << piece.text;
          EXPECT_TRUE(samePlace(piece.at, last)) << piece.text;
          continue;
        }
        ++made;
        last = piece.at;
        const double t = nearestTime(curve, piece.at);
        const Values exact = pyramidAt(curve.p, curve.knot, t);
        EXPECT_LT(std::sqrt(distanceSquared(exact, piece.at)), 2e-9) << piece.text;
        EXPECT_NEAR(piece.radius, std::clamp(exact[3], curve.low, curve.high), 2e-9)
            << piece.text;
      }
      if (!closing) {
        ASSERT_LT(at, pieces.size()) << "the dot's sphere is missing";
        ++at;
      }
      // Straight where the chain has no neighbour to bend to.
      if (curved) {
        EXPECT_GT(made, 0u);
      } else {
        EXPECT_EQ(made, 0u);
      }
      samples += made;
    }
    EXPECT_EQ(at, pieces.size());
    EXPECT_GT(samples, 2 * c.segments.size());
  }
}

// The marked dot's sphere is written once, however many branches start
// there; the branch's first connector starts at it.
TEST(SmoothBranches, AJunctionsSphereIsWrittenOnce) {
  const std::string file =
      ";zelk 2\n0 0 0 1\n0 3 0 1\nmark fork\n2 5 0 1\nfrom fork\n-2 5 0 1\nfrom fork\n"
      "0 6 2 1\n0 8 3 1\n";
  RunOptions options;
  options.dialect = OutputDialect::PovRay37;
  options.smoothTubes = true;
  const auto smooth = convertText(file, options);
  ASSERT_FALSE(smooth.failed) << smooth.console;
  std::size_t spheres = 0, branches = 0;
  for (const Piece& piece : piecesOf(smooth.scene)) {
    if (piece.sphere && piece.text == "   sphere { <0, 3, 0>, 1 }") ++spheres;
    if (!piece.sphere && piece.text.rfind("   cylinder { <0, 3, 0>, ", 0) == 0) ++branches;
  }
  EXPECT_EQ(spheres, 1u);
  EXPECT_EQ(branches, 3u);  // into the first branch, and one for each "from"
}

// Trees convert under /k in every language, the rehearsing ones meeting
// the same samples in both passes, with no number that is not one.
TEST(SmoothBranches, EveryLanguageWritesTheSamplesOfATree) {
  const std::string tree =
      ";zelk 2\nfor k = 1 to 3\n  0, k, 0, 0.5\n  mark t\n  k, k + 1, 0.5 * k, 0.3\n"
      "  k + 1, k + 3, k, 0.2\n  from t\nend\n0, 5, 0, 0.4\n";
  const std::string neuron =
      "1 1 0 0 0 1 -1\n2 3 0 3 0 0.5 1\n3 3 2 5 0 0.4 2\n4 3 3 8 1 0.3 3\n5 3 -2 5 0 0.4 2\n"
      "6 3 -3 8 -1 0.3 5\n\n10 1 9 0 0 1 -1\n11 2 9 -3 0 0.4 10\n12 2 10 -6 1 0.3 11\n";
  for (OutputDialect dialect :
       {OutputDialect::PovRay, OutputDialect::Vivid, OutputDialect::PolyRay,
        OutputDialect::PovRay37, OutputDialect::WavefrontObj, OutputDialect::BinaryStl,
        OutputDialect::BinaryGltf, OutputDialect::BinaryPly}) {
    for (bool swc : {false, true}) {
      for (bool strands : {false, true}) {
        SCOPED_TRACE(static_cast<int>(dialect) * 100 + swc * 10 + strands);
        RunOptions options;
        options.dialect = dialect;
        options.multipleComposites = strands;
        if (swc) options.inputName = "cell.swc";
        const auto plain = convertText(swc ? neuron : tree, options);
        options.smoothTubes = true;
        const auto smooth = convertText(swc ? neuron : tree, options);
        ASSERT_FALSE(smooth.failed) << smooth.console;
        EXPECT_GT(smooth.scene.size(), 2 * plain.scene.size());
        EXPECT_EQ(smooth.scene.find("nan"), std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace zelk
