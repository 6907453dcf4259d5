// Fuzzes a whole conversion in memory: the first four input bytes choose the
// options, the rest is the dot file. A RunError is the normal end of a bad
// file; anything else escaping is a bug. Every conversion runs twice and
// must give the same scene and console text; a finished scene must hold no
// "nan" or "inf" and close every brace it opens. Two more runs must give the
// same scene: one with the quiet option turned over (it only silences the
// console) and, for a file without carriage returns, one with every line
// feed written as CR LF (the return belongs to the line end).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/run_options.h"
#include "fuzz_checks.h"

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
  if (options.closeLoop) options.multipleComposites = false;
  if (options.spheresOnly) options.connectorsOnly = false;
  options.precision = bytes[2] % 10;
  options.fudgePercent = static_cast<double>(bytes[3] & 0x7f);
  if (flags & 0x2000) options.textureName = "Wood";
  return options;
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

  zelk::RunOptions turned = options;
  turned.quiet = !options.quiet;
  const Outcome quietTurned = convertOnce(dots, turned);
  if (quietTurned.scene != first.scene || quietTurned.failed != first.failed)
    reportFinding("the quiet option changes the scene", dots);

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
