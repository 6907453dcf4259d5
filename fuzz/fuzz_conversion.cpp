// Fuzzes a whole conversion in memory: the first four input bytes choose the
// options (an SWC file or a dot file among them), the rest is the file. A RunError is the normal end of a bad
// file; anything else escaping is a bug. Every conversion runs twice and
// must give the same scene and console text; a finished scene must hold no
// "nan" or "inf" and close every brace it opens. Two more runs must give the
// same scene: one with the quiet option turned over (it only silences the
// console, never a warning) and, for a file without carriage returns, one
// with every line feed written as CR LF (the return belongs to the line end).
// No run shows more than 20 warnings. In a POV-Ray 1.0 scene every piece
// must lie inside every bound written around it.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/run_options.h"
#include "fuzz_checks.h"
#include "support/piece_bounds.h"

namespace {

using zelk::fuzz::convertOnce;
using zelk::fuzz::Outcome;
using zelk::fuzz::reportFinding;

/// The run settings from four bytes, with the two combinations the command
/// line refuses taken apart.
zelk::RunOptions optionsFrom(const std::uint8_t* bytes) {
  zelk::RunOptions options;
  const unsigned flags = bytes[0] | (bytes[1] << 8);
  options.useSpherePrimitives = flags & 0x001;
  options.closeLoop = flags & 0x002;
  options.multipleComposites = flags & 0x004;
  options.noDeclarations = flags & 0x008;
  options.boundingSummary = flags & 0x010;
  options.sphereBounds = flags & 0x020;
  options.cylindersOnly = flags & 0x040;
  options.spheresOnly = flags & 0x080;
  options.connectorsOnly = flags & 0x100;
  options.preTextureTransforms = flags & 0x200;
  options.quiet = flags & 0x400;
  const unsigned dialect = (flags >> 11) & 3;
  options.dialect = dialect == 1   ? zelk::OutputDialect::Vivid
                    : dialect == 2 ? zelk::OutputDialect::PolyRay
                    : dialect == 3 ? zelk::OutputDialect::PovRay37
                                   : zelk::OutputDialect::PovRay;
  options.mergeObjects = flags & 0x4000;
  options.smoothTubes = flags & 0x8000;
  if (options.closeLoop) options.multipleComposites = false;
  if (options.spheresOnly) options.connectorsOnly = false;
  options.precision = bytes[2] % 10;
  options.fudgePercent = static_cast<double>(bytes[3] & 0x7f);
  if (flags & 0x2000) options.textureName = "Wood";
  options.swcInput = bytes[3] & 0x80;  // the fudge takes the other seven bits
  return options;
}

/// True for the closing count, "N more warnings", which has no location.
bool isClosingCount(std::string_view message) {
  return message.ends_with(" more warning") || message.ends_with(" more warnings");
}

/// The warnings of a console, in order, each with its location line, and
/// how many of them were shown (the closing count left out).
std::string warningsOf(const std::string& console, std::size_t& shown) {
  const std::string mark = "\nZELK WARN: ";
  std::string warnings;
  shown = 0;
  for (std::size_t at = console.find(mark); at != std::string::npos; at = console.find(mark, at + 1)) {
    std::size_t end = console.find('\n', at + 1);
    if (!isClosingCount(std::string_view(console).substr(at, end - at))) {
      ++shown;
      end = console.find('\n', end + 1);
    }
    warnings += console.substr(at, end == std::string::npos ? end : end + 1 - at);
  }
  return warnings;
}

/// How far a printed piece may stick out of its printed bound: each number
/// is rounded to `precision` decimals, and an angle rounded so turns a
/// point in proportion to its distance, so the slack grows with the
/// largest number in the scene.
double printSlack(const std::string& scene, int precision) {
  double largest = 0;
  for (const char* at = scene.c_str(); *at != '\0';) {
    char* end = nullptr;
    const double value = std::strtod(at, &end);
    if (end == at) {
      ++at;
      continue;
    }
    if (std::isfinite(value)) largest = std::max(largest, std::fabs(value));
    at = end;
  }
  return (1 + largest) * std::pow(10.0, -precision);
}

/// In a finished POV-Ray 1.0 scene, every piece lies inside its bounds. A
/// negative radius turns the bounds inside out by design, and under /co no
/// dot shows it: a run with every dot written as a sphere primitive tells.
void checkPiecesInsideBounds(const std::string& dots, const zelk::RunOptions& options,
                             const Outcome& outcome) {
  if (outcome.failed || options.dialect != zelk::OutputDialect::PovRay) return;
  if (options.connectorsOnly) {
    zelk::RunOptions probe = options;
    probe.connectorsOnly = false;
    probe.useSpherePrimitives = true;
    const Outcome probed = convertOnce(dots, probe);
    if (probed.failed ||
        zelk::testing::checkPiecesInsideBounds(probed.scene, printSlack(probed.scene, options.precision))
            .negativeRadius)
      return;
  }
  const std::string finding = zelk::testing::findPieceOutsideItsBound(
      outcome.scene, printSlack(outcome.scene, options.precision));
  if (!finding.empty()) reportFinding("a piece outside its bound", finding + "\n" + dots);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const zelk::RunOptions options = optionsFrom(data);
  const std::string dots(reinterpret_cast<const char*>(data) + 4, size - 4);
  if (zelk::fuzz::takesMoreStepsThan(dots, 20000)) return 0;
  const Outcome first = convertOnce(dots, options);
  const Outcome second = convertOnce(dots, options);
  if (first.scene != second.scene || first.console != second.console ||
      first.failed != second.failed)
    reportFinding("two identical conversions differ", dots);
  if (zelk::fuzz::holdsNonFiniteText(first.scene))
    reportFinding("nan or inf in the scene text", first.scene);
  if (!first.failed && !zelk::fuzz::bracesBalance(first.scene))
    reportFinding("a finished scene leaves a brace open", first.scene);
  checkPiecesInsideBounds(dots, options, first);

  zelk::RunOptions turned = options;
  turned.quiet = !options.quiet;
  const Outcome quietTurned = convertOnce(dots, turned);
  if (quietTurned.scene != first.scene || quietTurned.failed != first.failed)
    reportFinding("the quiet option changes the scene", dots);
  std::size_t shown = 0;
  std::size_t shownQuietTurned = 0;
  if (warningsOf(quietTurned.console, shownQuietTurned) != warningsOf(first.console, shown))
    reportFinding("the quiet option changes the warnings", dots);
  if (shown > 20) reportFinding("more than 20 warnings shown", dots);

  if (dots.find('\r') == std::string::npos) {
    std::string crlf;
    for (char c : dots) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    const Outcome withReturns = convertOnce(crlf, options);
    if (withReturns.scene != first.scene || withReturns.console != first.console ||
        withReturns.failed != first.failed)
      reportFinding("CR LF line ends change the conversion", dots);
  }
  return 0;
}
