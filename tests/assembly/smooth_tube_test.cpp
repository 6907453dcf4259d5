// The spline of /k in the stream of dots, seen in the scene text: POV-Ray
// 3.7 output at 9 decimals, whose spheres show every dot written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/conversion.h"

namespace zelk {
namespace {

using testing::convertText;

struct WrittenDot {
  double x, y, z, radius;
  std::string text;  ///< its sphere line as written
};

/// The spheres of a POV-Ray 3.7 scene, in order.
std::vector<WrittenDot> spheresOf(const std::string& scene) {
  std::vector<WrittenDot> dots;
  std::size_t at = 0;
  while ((at = scene.find(" sphere { <", at)) != std::string::npos) {
    const std::size_t end = scene.find('\n', at);
    WrittenDot dot{};
    dot.text = scene.substr(at, end - at);
    EXPECT_EQ(std::sscanf(dot.text.c_str(), " sphere { <%lf, %lf, %lf>, %lf", &dot.x, &dot.y,
                          &dot.z, &dot.radius),
              4)
        << dot.text;
    dots.push_back(dot);
    at = end;
  }
  return dots;
}

RunOptions smoothOptions(bool smooth, bool closed = false, bool strands = false) {
  RunOptions options;
  options.dialect = OutputDialect::PovRay37;
  options.precision = 9;
  options.smoothTubes = smooth;
  options.closeLoop = closed;
  options.multipleComposites = strands;
  return options;
}

/// The positions in `smooth` of the spheres of `plain`, which must appear
/// there in order and unchanged; empty when one is missing.
std::vector<std::size_t> placesOfOriginals(const std::vector<WrittenDot>& plain,
                                           const std::vector<WrittenDot>& smooth) {
  std::vector<std::size_t> places;
  std::size_t at = 0;
  for (const WrittenDot& dot : plain) {
    while (at < smooth.size() && smooth[at].text != dot.text) ++at;
    if (at == smooth.size()) return {};
    places.push_back(at++);
  }
  return places;
}

struct ChainCase {
  const char* name;
  std::string file;
  bool closed = false;
  bool strands = false;
  std::size_t firstStrand = 0;  ///< under /m: the dots of the first strand
};

const std::string zigzag = "0 0 0 1\n2 0 0 0.5\n2 2 0 1.5\n4 2 1 1\n4 5 1 0.8\n";

const std::vector<ChainCase> chainCases = {
    {"open", zigzag},
    {"closed", zigzag, true},
    {"repeated and coincident dots",
     "0 0 0 1\n0 0 0 1\n2 0 0 0.5\n2 0 0 0.9\n2 0 0 0.5\n2 2 0 1.5\n2 2 0 1.5\n4 2 1 1\n"},
    {"closed through a repeated first dot", zigzag + "0 0 0 1\n", true},
    {"strands cut under /m", "0 0 0 1\n2 0 0 1\n2 2 0 1\n\n5 5 5 1\n7 5 5 1\n7 7 5 1\n", false,
     true, 3},
    {"strands kept in one chain", "0 0 0 1\n2 0 0 1\n2 2 0 1\n\n5 5 5 1\n7 5 5 1\n"},
    {"zelk 2 loop",
     ";zelk 2\nfor k = 0 to 6\n  cos(k), sin(k), k / 3, 0.4 + k / 20\nend\n"},
    {"zelk 2 loops making strands, cut under /m",
     ";zelk 2\nfor s = 0 to 2\n  for k = 0 to 3\n    s * 5 + cos(k), sin(k), k, 0.4\n  end\n\nend\n",
     false, true, 4},
    {"zelk 2 loops making strands in one chain",
     ";zelk 2\nfor s = 0 to 2\n  for k = 0 to 3\n    s * 5 + cos(k), sin(k), k, 0.4\n  end\n\nend\n"},
    {"classic variables", "A = 1\n0, 0, 0, A\nA = A + 1\nA, A, 0, 0.5\nA * 2, 0, A, 0.5\n"},
};

// Every dot of the file is written as it is without /k, in the same order,
// with samples between; the samples' radii stay within their segment's.
TEST(SmoothTube, OriginalDotsStayExactAmongTheSamples) {
  for (const ChainCase& c : chainCases) {
    SCOPED_TRACE(c.name);
    const auto plain = convertText(c.file, smoothOptions(false, c.closed, c.strands));
    const auto smooth = convertText(c.file, smoothOptions(true, c.closed, c.strands));
    ASSERT_FALSE(plain.failed) << plain.console;
    ASSERT_FALSE(smooth.failed) << smooth.console;
    EXPECT_EQ(smooth.scene.find("nan"), std::string::npos);
    const auto plainDots = spheresOf(plain.scene);
    const auto smoothDots = spheresOf(smooth.scene);
    const auto places = placesOfOriginals(plainDots, smoothDots);
    ASSERT_EQ(places.size(), plainDots.size()) << smooth.scene;
    EXPECT_GT(smoothDots.size(), plainDots.size() + 2 * (plainDots.size() - 1));
    for (std::size_t i = 0; i + 1 < places.size(); ++i) {
      const double low = std::min(plainDots[i].radius, plainDots[i + 1].radius);
      const double high = std::max(plainDots[i].radius, plainDots[i + 1].radius);
      for (std::size_t j = places[i] + 1; j < places[i + 1]; ++j) {
        EXPECT_GE(smoothDots[j].radius, low) << smoothDots[j].text;
        EXPECT_LE(smoothDots[j].radius, high) << smoothDots[j].text;
      }
    }
    // Under /m the chain ends at the blank line: no sample between strands.
    if (c.firstStrand > 0) {
      EXPECT_EQ(smoothDots[places[c.firstStrand] - 1].text, plainDots[c.firstStrand - 1].text);
    }
  }
}

/// The largest turn, in degrees, between one piece of the written axis and
/// the next, over the pieces from dot `first` on; around the ring when
/// `closed`.
double largestTurn(const std::vector<WrittenDot>& dots, bool closed, std::size_t first = 0) {
  const std::size_t n = dots.size();
  double largest = 0;
  const std::size_t turns = closed ? n : n - 1;
  for (std::size_t i = first + 1; i < turns; ++i) {
    const WrittenDot& a = dots[(i + n - 1) % n];
    const WrittenDot& b = dots[i % n];
    const WrittenDot& c = dots[(i + 1) % n];
    const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double v[3] = {c.x - b.x, c.y - b.y, c.z - b.z};
    const double cosine = (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) /
                          std::sqrt((u[0] * u[0] + u[1] * u[1] + u[2] * u[2]) *
                                    (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
    largest = std::max(largest, std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / std::acos(-1.0));
  }
  return largest;
}

// A closed chain runs on smoothly through its first dot: the turn there is
// no larger than anywhere else, and the closing segment has its samples.
TEST(SmoothTube, ClosedChainIsSmoothThroughItsFirstDot) {
  const std::string square = "0 0 0 1\n4 0 0 1\n4 4 0 1\n0 4 0 1\n";
  const auto smooth = convertText(square, smoothOptions(true, true));
  ASSERT_FALSE(smooth.failed) << smooth.console;
  const auto dots = spheresOf(smooth.scene);
  // By symmetry the four segments have as many samples each.
  ASSERT_EQ(dots.size() % 4, 0u);
  EXPECT_GT(dots.size(), 8u);
  const std::size_t perSide = dots.size() / 4;
  EXPECT_EQ(dots[perSide].text, " sphere { <4, 0, 0>, 1 }");
  EXPECT_LT(largestTurn(dots, true), 20.0);  // 90 at every corner without /k
  // The turn through the first dot is that through the others.
  const auto turnAt = [&](std::size_t i) {
    std::vector<WrittenDot> three = {dots[(i + dots.size() - 1) % dots.size()], dots[i],
                                     dots[(i + 1) % dots.size()]};
    return largestTurn(three, false);
  };
  EXPECT_NEAR(turnAt(0), turnAt(perSide), 1e-6);
  // Open, the same square bends at its first dot not at all: it starts there.
  const auto open = spheresOf(convertText(square, smoothOptions(true)).scene);
  EXPECT_LT(open.size(), dots.size());
}

// What has nothing to bend stays as it is without /k, byte for byte: two
// dots, open or closed; a straight chain; a chain whose dots all coincide.
TEST(SmoothTube, ChainsWithNothingToBendStayAsTheyAre) {
  const std::vector<std::pair<std::string, bool>> files = {
      {"0 0 0 1\n3 1 0 0.5\n", false},
      {"0 0 0 1\n3 1 0 0.5\n", true},
      {"0 0 0 1\n3 1 0 0.5\n0 0 0 1\n3 1 0 0.5\n", true},
      {"0 0 0 1\n1 0 0 1\n2 0 0 1\n3 0 0 1\n", false},
      {"1 1 1 1\n1 1 1 2\n1 1 1 1\n", false},
      {"1 1 1 1\n1 1 1 2\n1 1 1 1\n", true},
      {"5 5 5 1\n", true},
  };
  for (const auto& [file, closed] : files) {
    SCOPED_TRACE(file);
    const auto plain = convertText(file, smoothOptions(false, closed));
    const auto smooth = convertText(file, smoothOptions(true, closed));
    EXPECT_FALSE(smooth.failed) << smooth.console;
    EXPECT_EQ(smooth.scene, plain.scene);
  }
}

// Every language writes the samples; the languages that rehearse a scene
// meet the same samples in both passes, or their counts would not agree.
TEST(SmoothTube, EveryLanguageWritesTheSamples) {
  const std::string file = ";zelk 2\nfor k = 0 to 5\n  3 * cos(k), 3 * sin(k), k, 0.5\nend\n\n"
                           "0, 0, 9, 0.5\n3, 0, 9, 0.5\n3, 3, 9, 0.5\n";
  for (OutputDialect dialect :
       {OutputDialect::PovRay, OutputDialect::Vivid, OutputDialect::PolyRay,
        OutputDialect::PovRay37, OutputDialect::WavefrontObj, OutputDialect::BinaryStl,
        OutputDialect::BinaryGltf, OutputDialect::BinaryPly}) {
    for (bool strands : {false, true}) {
      SCOPED_TRACE(static_cast<int>(dialect) * 10 + strands);
      RunOptions options = smoothOptions(false, false, strands);
      options.dialect = dialect;
      options.precision = 6;
      const auto plain = convertText(file, options);
      options.smoothTubes = true;
      const auto smooth = convertText(file, options);
      ASSERT_FALSE(smooth.failed) << smooth.console;
      EXPECT_GT(smooth.scene.size(), 3 * plain.scene.size());
    }
  }
  RunOptions options = smoothOptions(true, false, true);
  options.mergeObjects = true;
  const auto merged = convertText(file, options);
  options.mergeObjects = false;
  EXPECT_EQ(spheresOf(merged.scene).size(), spheresOf(convertText(file, options).scene).size());
}

/// The warning lines of a console (each warning and its location), in order.
std::string warningsOf(const std::string& console) {
  std::string warnings;
  for (std::size_t at = console.find("ZELK WARN"); at != std::string::npos;
       at = console.find("ZELK WARN", at + 1)) {
    const std::size_t end = console.find('\n', console.find('\n', at) + 1);
    warnings += console.substr(at, end - at) + "\n";
  }
  return warnings;
}

// The spline reads lines ahead; each misreading still warns once, with its
// line, in the order of the file.
TEST(SmoothTube, MisreadingsWarnOnceEachInOrder) {
  const std::string file = "0 0 0 1\n2 O 0 1\n2 2 0 1\n4 2 1 1 red\n\n4 5 1 0.8\n1..5 0 0 1\n";
  for (bool strands : {false, true}) {
    const auto plain = convertText(file, smoothOptions(false, false, strands));
    const auto smooth = convertText(file, smoothOptions(true, false, strands));
    ASSERT_FALSE(smooth.failed) << smooth.console;
    const std::string warnings = warningsOf(smooth.console);
    EXPECT_EQ(warnings, warningsOf(plain.console));
    EXPECT_NE(warnings.find(":2: "), std::string::npos) << warnings;
    EXPECT_NE(warnings.find(":4: "), std::string::npos) << warnings;
    EXPECT_NE(warnings.find(":7: "), std::string::npos) << warnings;
  }
}

// An error on a line read ahead by the spline is reported at that line.
TEST(SmoothTube, ErrorsAheadKeepTheirLine) {
  const auto smooth = convertText("0 0 0 1\n2 0 0 1\n2 2 0 1\n2, 3, (, 1\n",
                                  smoothOptions(true));
  ASSERT_TRUE(smooth.failed);
  EXPECT_NE(smooth.console.find(":4:"), std::string::npos) << smooth.console;
}

}  // namespace
}  // namespace zelk
