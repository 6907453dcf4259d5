// Fuzzes the mesh languages: the first three input bytes choose OBJ, STL,
// glTF or PLY,
// the resolution and the options, the rest is the dot file. A RunError is
// the normal end of a bad file, and a file without dots writes nothing, as in
// every language; anything else escaping is a bug. Every
// conversion runs twice and must give the same mesh. A finished OBJ holds
// no "nan" or "inf" and no face index beyond the positions and normals
// before it; a finished STL is 84 bytes plus 50 per counted triangle, every
// value a finite float. A finished GLB's header states its size, its JSON
// chunk's length is a multiple of 4 and ends in blanks after its closing
// brace, and a BIN chunk (where there is one) ends the file; a finished
// PLY's size follows from the counts of its header, and every face's
// indices lie below the vertex count.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
  static constexpr zelk::OutputDialect meshes[] = {
      zelk::OutputDialect::WavefrontObj, zelk::OutputDialect::BinaryStl,
      zelk::OutputDialect::BinaryGltf, zelk::OutputDialect::BinaryPly};
  options.dialect = meshes[(flags & 0x01) | (flags & 0x80 ? 2 : 0)];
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

std::uint32_t readUint32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int b = 3; b >= 0; --b) value = value << 8 | static_cast<unsigned char>(bytes[at + b]);
  return value;
}

void checkGlb(const std::string& glb) {
  if (glb.size() < 20 || glb.compare(0, 4, "glTF") != 0 || readUint32(glb, 4) != 2)
    reportFinding("no GLB header", "");
  if (readUint32(glb, 8) != glb.size()) reportFinding("the GLB length is not its size", "");
  const std::size_t json = readUint32(glb, 12);
  if (json % 4 != 0 || glb.compare(16, 4, "JSON") != 0 || 20 + json > glb.size())
    reportFinding("the JSON chunk is not aligned or runs past the file", "");
  const std::size_t close = glb.find_last_not_of(' ', 20 + json - 1);
  if (close == std::string::npos || close < 20 || glb[close] != '}' || 20 + json - close > 4)
    reportFinding("the JSON does not end in its brace and at most 3 blanks", "");
  const std::size_t bin = 20 + json;
  if (bin < glb.size() && (bin + 8 > glb.size() || glb.compare(bin + 4, 4, std::string("BIN\0", 4)) != 0 ||
                           bin + 8 + readUint32(glb, bin) != glb.size()))
    reportFinding("the BIN chunk does not end the file", "");
  if (glb.find('\0', 20) < bin) reportFinding("a zero byte in the JSON: a place left unfilled", "");
}

void checkPly(const std::string& ply) {
  const std::size_t end = ply.find("end_header\n");
  if (!ply.starts_with("ply\nformat binary_little_endian 1.0\n") || end == std::string::npos)
    reportFinding("no PLY header", "");
  auto countOf = [&](const std::string& element) {
    const std::size_t at = ply.find("element " + element + " ");
    return at == std::string::npos ? 0ULL : std::strtoull(ply.c_str() + at + element.size() + 9, nullptr, 10);
  };
  const unsigned long long vertices = countOf("vertex"), faces = countOf("face");
  const std::size_t vertexSize = ply.find("property uchar red\n") < end ? 27 : 24;
  const std::size_t start = end + 11;
  if (ply.size() != start + vertices * vertexSize + faces * 13)
    reportFinding("the PLY size does not follow from its counts", "");
  for (std::size_t f = start + vertices * vertexSize; f + 13 <= ply.size(); f += 13) {
    if (ply[f] != 3) reportFinding("a PLY face without three corners", "");
    for (int k = 0; k < 3; ++k)
      if (readUint32(ply, f + 1 + 4 * k) >= vertices) reportFinding("a PLY index out of range", "");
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
  switch (options.dialect) {
    case zelk::OutputDialect::BinaryStl: checkStl(first.scene); break;
    case zelk::OutputDialect::BinaryGltf: checkGlb(first.scene); break;
    case zelk::OutputDialect::BinaryPly: checkPly(first.scene); break;
    default: checkObj(first.scene); break;
  }
  return 0;
}
