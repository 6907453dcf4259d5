// zelk_dotgen: writes a dot file of the size asked for, for timing runs.
//
// The dots follow a helix or a random walk. Radii come in runs of four equal
// values, so that three connectors in four are straight and one is tapered,
// and every step is longer than the change of radius (no sphere swallows its
// neighbour). A comment line stands every 50 dots, an assignment every 1000
// dots, and the dot after each assignment is written as expressions. A blank
// line after every `strand` dots splits the strands; the dots themselves do
// not depend on the strand length, so one file with one strand and one with
// 10,000 strands hold the same dots.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace zelk {

/// What to generate; filled from the command line.
struct DotGenOptions {
  long long dots = 100000;
  long long strand = 100;  ///< dots per strand; a blank line after each
  bool walk = false;       ///< random walk instead of a helix
  std::uint64_t seed = 1;
  std::string output;  ///< empty: standard output
};

/// A small, fixed pseudo-random sequence, the same on every machine.
struct WalkRandom {
  std::uint64_t state;
};

/// The next value of the sequence, uniform in [0, 1).
double nextUniform(WalkRandom& random) {
  random.state = random.state * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<double>(random.state >> 11) * (1.0 / 9007199254740992.0);
}

/// The radius of dot `index`: four dots share each value.
double radiusOf(long long index) { return 0.3 + 0.1 * static_cast<double>((index / 4) % 3); }

/// Position of dot `index` on the helix: ten units across, about one unit
/// between dots.
void helixPoint(long long index, double& x, double& y, double& z) {
  double t = 0.1 * static_cast<double>(index % 100000);
  x = 10.0 * std::cos(t);
  z = 10.0 * std::sin(t);
  y = 0.05 * static_cast<double>(index % 100000) - 2500.0;
}

/// One step of the walk: a random direction, a length from 0.5 to 1.5, kept
/// within a cube of 200 units.
void walkStep(WalkRandom& random, double& x, double& y, double& z) {
  double theta = 6.283185307179586 * nextUniform(random);
  double height = 2.0 * nextUniform(random) - 1.0;
  double flat = std::sqrt(1.0 - height * height);
  double step = 0.5 + nextUniform(random);
  x += step * flat * std::cos(theta);
  y += step * height;
  z += step * flat * std::sin(theta);
  if (std::fabs(x) > 100.0) x *= 0.5;
  if (std::fabs(y) > 100.0) y *= 0.5;
  if (std::fabs(z) > 100.0) z *= 0.5;
}

/// Writes the whole dot file.
void writeDotFile(const DotGenOptions& options, std::FILE* out) {
  std::fprintf(out, "; zelk_dotgen: %lld dots, %lld per strand, %s\n", options.dots,
               options.strand, options.walk ? "random walk" : "helix");
  std::fprintf(out, "K = 4 / 8 - 0.5\n");
  WalkRandom random{options.seed};
  double x = 0, y = 0, z = 0;
  for (long long i = 0; i < options.dots; ++i) {
    if (i > 0 && i % options.strand == 0) std::fputc('\n', out);
    if (i % 50 == 25) std::fprintf(out, "; dot %lld\n", i);
    bool expression = i % 1000 == 500;
    if (expression) std::fprintf(out, "K = (%lld %% 7) * 0\n", i);
    if (options.walk)
      walkStep(random, x, y, z);
    else
      helixPoint(i, x, y, z);
    double r = radiusOf(i);
    if (expression)
      std::fprintf(out, "%.4f, %.4f, %.4f + K * 3, %.1f\n", x, y, z, r);
    else
      std::fprintf(out, "%.4f %.4f %.4f %.1f\n", x, y, z, r);
  }
}

void printUsage() {
  std::fputs(
      "usage: zelk_dotgen [--dots N] [--strand L] [--walk] [--seed S] [--output FILE]\n"
      "  --dots N     number of dots (default 100000)\n"
      "  --strand L   dots per strand, a blank line after each (default 100)\n"
      "  --walk       random walk instead of a helix\n"
      "  --seed S     seed of the walk (default 1)\n"
      "  --output F   file to write (default standard output)\n",
      stderr);
}

/// Reads a positive count; 0 when the text is not one.
long long parseCount(const char* text) {
  char* end = nullptr;
  long long value = std::strtoll(text, &end, 10);
  return (end && *end == '\0' && value > 0) ? value : 0;
}

}  // namespace zelk

int main(int argc, char** argv) {
  zelk::DotGenOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--walk") {
      options.walk = true;
    } else if (arg == "--dots" && hasValue) {
      options.dots = zelk::parseCount(argv[++i]);
    } else if (arg == "--strand" && hasValue) {
      options.strand = zelk::parseCount(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      options.seed = static_cast<std::uint64_t>(zelk::parseCount(argv[++i]));
    } else if (arg == "--output" && hasValue) {
      options.output = argv[++i];
    } else {
      zelk::printUsage();
      return 2;
    }
  }
  if (options.dots <= 0 || options.strand <= 0) {
    zelk::printUsage();
    return 2;
  }
  std::FILE* out = options.output.empty() ? stdout : std::fopen(options.output.c_str(), "w");
  if (!out) {
    std::fprintf(stderr, "zelk_dotgen: cannot write %s\n", options.output.c_str());
    return 1;
  }
  static char buffer[1 << 16];
  std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
  zelk::writeDotFile(options, out);
  bool failed = std::fflush(out) != 0 || std::ferror(out);
  if (out != stdout) failed = std::fclose(out) != 0 || failed;
  return failed ? 1 : 0;
}
