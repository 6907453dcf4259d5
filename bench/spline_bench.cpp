// zelk_spline_bench: the figures of the smooth tube (/k).
//
// 1. The sparse knot of the examples (12 dots, closed) with /k /c: the
//    largest distance from the sampled axis (the straight pieces between the
//    written spheres' centres) to the exact centripetal Catmull-Rom curve
//    through the 12 dots, against 1 % of the tube's radius; its primitives
//    against those of the 120-dot knot of the examples with /c.
// 2. Where POV-Ray is installed: the silhouettes of its POV-Ray 3.7 picture
//    against the same spline sampled ten times as finely, from two views.
// 3. The time of /k on 100,000 generated dots against without it, per
//    output primitive written (POV-Ray 3.7 output, best of the rounds).

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "child_run.h"

namespace zelk {
namespace {

using Point = std::array<double, 3>;

// A file that cannot be opened gives an empty string, which the callers then see as a scene
// without primitives or a picture without pixels.
std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The sphere centres of a POV-Ray 3.7 scene, in order.
std::vector<Point> sphereCentres(const std::string& scene) {
  std::vector<Point> centres;
  std::size_t at = 0;
  while ((at = scene.find(" sphere { <", at)) != std::string::npos) {
    Point p{};
    if (std::sscanf(scene.c_str() + at, " sphere { <%lf, %lf, %lf>", &p[0], &p[1], &p[2]) == 3)
      centres.push_back(p);
    // Stepping past the match is what ends the loop; without it find would return the same sphere
    // again.
    ++at;
  }
  return centres;
}

std::size_t countOf(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  // The search resumes one character after each match, so a space that ends one match may also
  // begin the next.
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

/// Spheres, cylinders and cones of a POV-Ray 3.7 scene.
std::size_t primitivesOf(const std::string& scene) {
  return countOf(scene, " sphere { ") + countOf(scene, " cylinder { ") + countOf(scene, " cone { ");
}

double distance(const Point& a, const Point& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// Projects p onto the line through a and b and clamps the foot to the piece. For a = (0, 0, 0), b
// = (2, 0, 0) and p = (3, 4, 0), t is 6 / 4 = 1.5, clamped to 1, so the distance is taken to b:
// the root of 17, about 4.12.
double distanceToPiece(const Point& p, const Point& a, const Point& b) {
  Point ab{}, ap{};
  for (int k = 0; k < 3; ++k) {
    ab[k] = b[k] - a[k];
    ap[k] = p[k] - a[k];
  }
  const double squared = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
  // A piece of no length would divide by zero; t = 0 makes it the distance to a.
  double t = squared > 0 ? (ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / squared : 0;
  t = std::clamp(t, 0.0, 1.0);
  Point q{};
  for (int k = 0; k < 3; ++k) q[k] = a[k] + ab[k] * t;
  return distance(p, q);
}

/// The exact curve of the segment from p[1] to p[2] at knot time t, by the
/// pyramid of Barry and Goldman.
Point pyramidAt(const std::array<Point, 4>& p, double t) {
  // Centripetal spacing: each knot lies the square root of the chord's length after the last, so
  // chords of 1, 4 and 1 give the knots 0, 1, 3, 4. Neighbouring points must differ, or two knots
  // coincide and blend divides by zero.
  double knots[4] = {0, 0, 0, 0};
  for (int i = 1; i < 4; ++i) knots[i] = knots[i - 1] + std::sqrt(distance(p[i - 1], p[i]));
  auto blend = [t](const Point& a, const Point& b, double ta, double tb) {
    Point r{};
    for (int k = 0; k < 3; ++k) r[k] = (tb - t) / (tb - ta) * a[k] + (t - ta) / (tb - ta) * b[k];
    return r;
  };
  // Three levels of linear blends. Within the segment a1 and a3 extrapolate: with the knots 0, 1,
  // 3, 4 and t = 2, a1 is 2 p[1] - p[0]. At t = knots[1] the blends a1, a2 and b1 all equal p[1]
  // and b2 has weight 0, so the curve passes through the dot itself.
  const Point a1 = blend(p[0], p[1], knots[0], knots[1]);
  const Point a2 = blend(p[1], p[2], knots[1], knots[2]);
  const Point a3 = blend(p[2], p[3], knots[2], knots[3]);
  const Point b1 = blend(a1, a2, knots[0], knots[2]);
  const Point b2 = blend(a2, a3, knots[1], knots[3]);
  return blend(b1, b2, knots[1], knots[2]);
}

/// The exact closed curve through `dots`, `perSegment` points a segment.
std::vector<Point> exactClosedCurve(const std::vector<Point>& dots, int perSegment) {
  std::vector<Point> curve;
  const std::size_t n = dots.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The indices wrap round to close the curve; adding n before subtracting 1 keeps the unsigned
    // index from going below zero. For i = 0 of 12 dots the four are 11, 0, 1 and 2.
    const std::array<Point, 4> p = {dots[(i + n - 1) % n], dots[i], dots[(i + 1) % n],
                                    dots[(i + 2) % n]};
    // t1 and t2 repeat the knots[1] and knots[2] that pyramidAt computes, so the spacing must be
    // changed in both places together.
    const double t1 = std::sqrt(distance(p[0], p[1]));
    const double t2 = t1 + std::sqrt(distance(p[1], p[2]));
    // The segment's end is left out because the next segment begins with it; each point of the
    // curve is thus stored once.
    for (int k = 0; k < perSegment; ++k) curve.push_back(pyramidAt(p, t1 + (t2 - t1) * k / perSegment));
  }
  return curve;
}

/// The largest distance from a point of the closed polyline `axis` to the
/// closed polyline `curve` (a dense sampling of the exact curve).
double largestStray(const std::vector<Point>& axis, const std::vector<Point>& curve) {
  double largest = 0;
  const std::size_t n = axis.size(), m = curve.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Every straight piece is tested at 32 places from its start, since a chord strays most
    // between the spheres, not at them. Its end is the start of the next piece.
    for (int k = 0; k < 32; ++k) {
      Point p{};
      for (int c = 0; c < 3; ++c) p[c] = axis[i][c] + (axis[(i + 1) % n][c] - axis[i][c]) * k / 32;
      double nearest = INFINITY;
      // Distances are taken to the pieces between curve samples, not to the samples alone, so the
      // spacing of the samples does not count as stray. Every piece is tried, which makes the cost
      // 32 times n times m.
      for (std::size_t j = 0; j < m; ++j)
        nearest = std::min(nearest, distanceToPiece(p, curve[j], curve[(j + 1) % m]));
      largest = std::max(largest, nearest);
    }
  }
  return largest;
}

int runZelk(const std::string& zelk, const std::filesystem::path& work,
            std::vector<std::string> arguments, double* seconds = nullptr) {
  // The list is taken by value, so the program name and /^ added here do not pile up in the
  // caller's list, which timeFigures passes again each round.
  arguments.insert(arguments.begin(), zelk);
  arguments.push_back("/^");
  const ChildRun run = runChild(arguments, ConsoleSink::DevNull, work / "console.txt");
  if (seconds != nullptr) *seconds = run.seconds;
  return run.status;
}

/// A white object on black, the include's object under `camera`.
std::string silhouetteScene(const std::string& include, const std::string& camera) {
  // Ambient 1 with diffuse 0 makes the object plain white without any light source. White is
  // declared ahead of the include because the include is written with /tWhite and POV-Ray needs a
  // name declared before its use.
  return "#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\n"
         "#declare White = texture { pigment { rgb 1 } finish { ambient 1 diffuse 0 } }\n"
         "#include \"" + include + "\"\n" + camera + "object { YourThing }\n";
}

/// Covered pixels of a binary PPM (P6, maximum 255), one per byte.
std::vector<unsigned char> coveredPixels(const std::filesystem::path& path) {
  const std::string bytes = readText(path);
  // The header: "P6", width, height and maximum, with comment lines between.
  std::size_t at = 2;
  long numbers[3] = {0, 0, 0};
  for (long& number : numbers) {
    for (;;) {
      while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
      if (at < bytes.size() && bytes[at] == '#') {
        // The position stays on the line's end, which the whitespace loop then skips before
        // looking for another comment or the number.
        at = bytes.find('\n', at);
        if (at == std::string::npos) return {};
        continue;
      }
      break;
    }
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])))
      number = number * 10 + (bytes[at++] - '0');
  }
  if (bytes.compare(0, 2, "P6") != 0) return {};
  const long width = numbers[0], height = numbers[1], maximum = numbers[2];
  std::vector<unsigned char> covered;
  // Exactly one whitespace byte separates the maximum from the pixels. Skipping more would swallow
  // pixel bytes that happen to have the value of a space or newline.
  const std::size_t start = at + 1;
  for (std::size_t p = 0; p < static_cast<std::size_t>(width) * height; ++p) {
    const std::size_t at = start + 3 * p;
    if (at + 2 >= bytes.size()) return {};
    // Only the first channel is read, enough for a white object on black; with a maximum of 255
    // the pixel counts as covered from 128 up.
    covered.push_back(static_cast<unsigned char>(bytes[at]) > maximum / 2);
  }
  return covered;
}

void knotFigures(const std::string& zelk, const std::string& examples,
                 const std::filesystem::path& work) {
  const std::string sparse = examples + "/sparse_knot.zlk";
  runZelk(zelk, work, {"/i" + sparse, "/o" + (work / "smooth.inc").string(), "/p", "/9", "/k", "/c",
                       "/tWhite"});
  runZelk(zelk, work, {"/i" + sparse, "/o" + (work / "fine.inc").string(), "/p", "/9",
                       "/k0.000035", "/c", "/tWhite"});
  runZelk(zelk, work, {"/i" + sparse, "/o" + (work / "chain.inc").string(), "/p", "/9", "/c"});
  runZelk(zelk, work, {"/i" + examples + "/knot.zlk", "/o" + (work / "dense.inc").string(), "/p",
                       "/c"});
  const std::string smooth = readText(work / "smooth.inc");
  const std::string fine = readText(work / "fine.inc");
  // Written without /k, this output holds just the dots of the file as spheres, so its centres are
  // the points the exact curve must pass through.
  const std::vector<Point> dots = sphereCentres(readText(work / "chain.inc"));
  const std::vector<Point> axis = sphereCentres(smooth);
  // The radius is fixed here, not read from the dot file, so it has to follow the example if that
  // changes. The 1 % target comes to 0.0035.
  const double radius = 0.35;
  const double stray = largestStray(axis, exactClosedCurve(dots, 2000));
  const std::size_t primitives = primitivesOf(smooth);
  const std::size_t dense = primitivesOf(readText(work / "dense.inc"));
  std::printf("## The sparse knot with /k /c\n\n");
  std::printf("| figure | measured | target |\n|---|---|---|\n");
  std::printf("| dots | %zu, %zu written with the samples | |\n", dots.size(), axis.size());
  std::printf("| largest distance of the sampled axis from the exact curve | %.6f = %.2f %% of the "
              "radius %.2f | at most 1 %% (%s) |\n",
              stray, 100 * stray / radius, radius, stray <= 0.01 * radius ? "met" : "MISSED");
  std::printf("| primitives (spheres, cylinders, cones) | %zu, %.2f times the %zu of the 120-dot "
              "knot with /c | at most 2 times (%s) |\n",
              primitives, static_cast<double>(primitives) / dense, dense,
              primitives <= 2 * dense ? "met" : "MISSED");
  std::printf("| the same spline ten times as finely (/k0.000035) | %zu dots written | |\n",
              sphereCentres(fine).size());

  if (std::system("command -v povray >/dev/null 2>&1") != 0) {
    std::printf("\nPOV-Ray is not installed: no silhouettes.\n\n");
    return;
  }
  const std::string views[2][2] = {
      {"from the front", "camera { location <3, 4, -9> look_at <0, 0, 0> angle 40 }\n"},
      {"from above, orthographic",
       "camera { orthographic location <0, 9, 0.5> look_at <0, 0, 0> right x * 9 up z * 6.75 }\n"}};
  // This table row is printed in parts: each view adds to the measured cell, and the target cell
  // after the loop closes the line.
  std::printf("| silhouette at 400 x 300 against the fine spline | ");
  bool met = true;
  for (int v = 0; v < 2; ++v) {
    std::vector<std::vector<unsigned char>> pictures;
    // The order matters: pictures[0] is the sampled tube and pictures[1] the fine one it is
    // compared with.
    for (const std::string name : {"smooth", "fine"}) {
      const std::string scene = name + std::to_string(v) + ".pov";
      // The temporary stream is closed at the end of this statement, so the scene is complete on
      // disk before POV-Ray starts.
      std::ofstream(work / scene) << silhouetteScene(name + ".inc", views[v][1]);
      // Changing to the work folder lets the scene find its include by bare name. Anti-aliasing is
      // off (-A), so edges have no grey pixels that would blur the count.
      const std::string command = "cd '" + work.string() + "' && povray +I" + scene + " +O" + name +
                                  std::to_string(v) + ".ppm +W400 +H300 -A -D +FP -V >/dev/null 2>&1";
      if (std::system(command.c_str()) != 0) std::printf("(POV-Ray failed) ");
      pictures.push_back(coveredPixels(work / (name + std::to_string(v) + ".ppm")));
    }
    std::size_t differing = 0;
    for (std::size_t p = 0; p < pictures[0].size() && p < pictures[1].size(); ++p)
      differing += pictures[0][p] != pictures[1][p];
    // 120000 is 400 x 300 and must follow the +W and +H options above; the limit of 0.5 % is 600
    // pixels.
    const double share = 100.0 * differing / 120000;
    // An empty first picture has no differing pixels, so it is ruled out separately and reported
    // as MISSED.
    met = met && share <= 0.5 && !pictures[0].empty();
    std::printf("%s: %zu pixels, %.3f %%; ", views[v][0].c_str(), differing, share);
  }
  std::printf("| at most 0.5 %% (%s) |\n\n", met ? "met" : "MISSED");
}

void timeFigures(const std::string& zelk, const std::string& dotgen,
                 const std::filesystem::path& work, int rounds) {
  std::printf("## /k on 100,000 dots (POV-Ray 3.7 output, best of %d rounds)\n\n", rounds);
  std::printf("| dots | options | seconds | primitives written | ns per primitive |\n"
              "|---|---|---|---|---|\n");
  for (const std::string shape : {"helix", "walk"}) {
    const std::filesystem::path dots = work / (shape + ".zlk");
    std::vector<std::string> generate = {dotgen, "--dots", "100000", "--output", dots.string()};
    if (shape == "walk") generate.push_back("--walk");
    runChild(generate, ConsoleSink::DevNull, work / "console.txt");
    for (const bool smooth : {false, true}) {
      // Starting from infinity lets the first round set the best time.
      double best = INFINITY;
      std::vector<std::string> arguments = {"/i" + dots.string(), "/o" + (work / "out.inc").string(),
                                            "/p"};
      if (smooth) arguments.push_back("/k");
      for (int round = 0; round < rounds; ++round) {
        double seconds = 0;
        if (runZelk(zelk, work, arguments, &seconds) != 0) std::printf("(zelk failed) ");
        best = std::min(best, seconds);
      }
      // Each round overwrites out.inc, so the count comes from the last one; the input and options
      // are the same in all rounds.
      const std::size_t primitives = primitivesOf(readText(work / "out.inc"));
      // The time is divided by the primitives so that rows of different output size compare: 0.5 s
      // for 200,000 primitives is 2,500 ns each.
      std::printf("| 100,000, %s | %s | %.3f | %zu | %.0f |\n", shape.c_str(), smooth ? "/p /k" : "/p",
                  best, primitives, 1e9 * best / primitives);
    }
  }
  std::printf("\n");
}

}  // namespace
}  // namespace zelk

int main(int argc, char** argv) {
  std::string zelk = ZELK_BINARY;
  std::string dotgen = ZELK_DOTGEN;
  std::string examples = ZELK_EXAMPLES;
  int rounds = 3;
  // Flags are read in pairs with their values. A round count below 1, or text that atoi reads as
  // 0, becomes 1, so every timing has at least one run.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--zelk") zelk = argv[i + 1];
    else if (flag == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
    else {
      std::fprintf(stderr, "usage: zelk_spline_bench [--zelk PATH] [--rounds R]\n");
      return 2;
    }
  }
  std::error_code ignored;
  // The process id in the name keeps benchmarks that run at the same time out of each other's
  // files.
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("zelk-spline-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(work);
  zelk::knotFigures(zelk, examples, work);
  zelk::timeFigures(zelk, dotgen, work, rounds);
  // With an error code, a failed clean-up does not throw after the figures have been printed.
  std::filesystem::remove_all(work, ignored);
  return 0;
}
