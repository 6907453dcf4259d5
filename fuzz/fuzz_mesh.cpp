// Fuzzes the mesh languages: the first three input bytes choose OBJ or STL,
// the resolution and the options, the rest is the dot file. A RunError is
// the normal end of a bad file, and a file without dots writes nothing, as in
// every language; anything else escaping is a bug. Every
// conversion runs twice and must give the same mesh. A finished OBJ holds
// no "nan" or "inf" and no face index beyond the positions and normals
// before it; a finished STL is 84 bytes plus 50 per counted triangle, every
// value a finite float.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/run_options.h"
#include "fuzz_checks.h"

namespace {

using zelk::fuzz::convertOnce;
using zelk::fuzz::Outcome;
using zelk::fuzz::reportFinding;

zelk::RunOptions optionsFrom(const std::uint8_t* bytes) {
  zelk::RunOptions options;
  const unsigned flags = bytes[0];
  options.dialect = flags & 0x01 ? zelk::OutputDialect::BinaryStl : zelk::OutputDialect::WavefrontObj;
  options.closeLoop = flags & 0x02;
  options.multipleComposites = (flags & 0x04) && !options.closeLoop;
  options.cylindersOnly = flags & 0x08;
  options.spheresOnly = flags & 0x10;
  options.connectorsOnly = (flags & 0x20) && !options.spheresOnly;
  options.boundingSummary = flags & 0x40;
  options.quiet = true;
  options.meshResolution = 3 + bytes[1] % 30;
  options.precision = bytes[2] % 10;
  return options;
}

/// Every face refers to positions and normals written before it.
void checkObj(std::string_view obj) {
  if (zelk::fuzz::holdsNonFiniteText(obj)) reportFinding("nan or inf in an OBJ", obj);
  unsigned long long positions = 0, normals = 0;
  for (std::size_t at = 0; at < obj.size();) {
    std::size_t end = obj.find('\n', at);
    if (end == std::string_view::npos) end = obj.size();
    const std::string_view line = obj.substr(at, end - at);
    if (line.starts_with("v ")) ++positions;
    if (line.starts_with("vn ")) ++normals;
    if (line.starts_with("f ")) {
      int corners = 0;
      for (std::size_t p = 2; p < line.size();) {
        unsigned long long v = 0, n = 0;
        while (p < line.size() && line[p] >= '0' && line[p] <= '9') v = v * 10 + (line[p++] - '0');
        if (line.substr(p, 2) != "//") reportFinding("a face corner not v//vn", line);
        p += 2;
        while (p < line.size() && line[p] >= '0' && line[p] <= '9') n = n * 10 + (line[p++] - '0');
        if (v == 0 || v > positions || n == 0 || n > normals)
          reportFinding("a face index out of range", line);
        ++corners;
        if (p < line.size()) ++p;  // the blank before the next corner
      }
      if (corners != 3) reportFinding("a face without three corners", line);
    }
    at = end + 1;
  }
}

void checkStl(const std::string& stl) {
  if (stl.size() < 84 || stl.compare(0, 4, "ZELK") != 0) reportFinding("no STL header", stl);
  std::uint32_t count = 0;
  for (int b = 3; b >= 0; --b) count = count << 8 | static_cast<unsigned char>(stl[80 + b]);
  if (stl.size() != 84 + 50 * static_cast<std::size_t>(count))
    reportFinding("the STL count does not match its size", "");
  for (std::size_t t = 84; t + 50 <= stl.size(); t += 50) {
    for (int k = 0; k < 12; ++k) {
      float value;
      std::memcpy(&value, stl.data() + t + 4 * k, sizeof value);  // little-endian machines
      if (!std::isfinite(value)) reportFinding("a value in an STL is not finite", "");
    }
    if (stl[t + 48] != 0 || stl[t + 49] != 0) reportFinding("an attribute word is not 0", "");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const zelk::RunOptions options = optionsFrom(data);
  const std::string dots(reinterpret_cast<const char*>(data) + 3, size - 3);
  const Outcome first = convertOnce(dots, options);
  const Outcome second = convertOnce(dots, options);
  if (first.scene != second.scene || first.failed != second.failed)
    reportFinding("two identical conversions differ", dots);
  if (first.failed || first.scene.empty()) return 0;  // an error, or a file without dots
  if (options.dialect == zelk::OutputDialect::BinaryStl)
    checkStl(first.scene);
  else
    checkObj(first.scene);
  return 0;
}
