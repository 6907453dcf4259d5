/*
 * Decodes GLB and PLY files held in memory into indexed meshes, and checks that a mesh is closed.
 * Both readers report failure through the problem text of the result, which keeps what was decoded
 * up to that point, so a caller has to look at problem before using the meshes. They compare sizes
 * and offsets with the data before reading elements, because the small number readers at the top
 * check no bounds. findOpenEdge takes a mesh from either reader and returns an empty string when
 * it is closed.
 */
#include "support/indexed_mesh_files.h"

#include <cstring>
#include <map>
#include <sstream>

namespace zelk::testing {

namespace {

// Little-endian: the highest byte is taken first and shifted up, so the bytes 0C 00 00 00 give 12
// on a host of either byte order. The cast prevents sign extension, which would turn a byte of
// 0x80 into 0xFFFFFF80. The caller ensures that four bytes exist.
std::uint32_t readUint32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int b = 3; b >= 0; --b) value = (value << 8) | static_cast<unsigned char>(bytes[at + b]);
  return value;
}

float readFloat(const std::string& bytes, std::size_t at) {
  const std::uint32_t bits = readUint32(bytes, at);
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

/// The elements of accessor `index` as triples (VEC3 float) or single
/// indices (SCALAR uint32), from the BIN chunk; false where they do not fit.
bool readVectors(const GlbFile& file, std::size_t index, std::vector<std::array<float, 3>>& out,
                 std::string& problem) {
  const JsonValue& accessor = file.json["accessors"][index];
  const JsonValue& view = file.json["bufferViews"][static_cast<std::size_t>(accessor["bufferView"].number)];
  if (accessor["type"].text != "VEC3" || accessor["componentType"].number != 5126) {
    problem = "accessor " + std::to_string(index) + " is not float VEC3";
    return false;
  }
  const std::size_t count = static_cast<std::size_t>(accessor["count"].number);
  // Without a stride the triples are packed, three floats of 4 bytes each.
  const std::size_t stride = view.has("byteStride") ? static_cast<std::size_t>(view["byteStride"].number) : 12;
  const std::size_t start = static_cast<std::size_t>(view["byteOffset"].number + accessor["byteOffset"].number);
  const std::size_t viewEnd = static_cast<std::size_t>(view["byteOffset"].number + view["byteLength"].number);
  // The zero test comes first because count - 1 would wrap around. The last element needs just its
  // own 12 bytes and not a full stride: two elements at stride 24 take 36 bytes.
  if (count == 0 || start + (count - 1) * stride + 12 > viewEnd || viewEnd > file.bin.size()) {
    problem = "accessor " + std::to_string(index) + " runs past its buffer view";
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = start + i * stride;
    out.push_back({readFloat(file.bin, at), readFloat(file.bin, at + 4), readFloat(file.bin, at + 8)});
  }
  return true;
}

}  // namespace

GlbFile readGlb(const std::string& bytes) {
  GlbFile file;
  // 20 bytes cover the file header of 12 and the first chunk's header of 8, so the fixed reads up
  // to there stay inside the string.
  if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0) {
    file.problem = "no GLB header";
    return file;
  }
  file.version = readUint32(bytes, 4);
  file.length = readUint32(bytes, 8);
  if (file.length != bytes.size()) {
    file.problem = "the header's length " + std::to_string(file.length) + " is not the file's " +
                   std::to_string(bytes.size());
    return file;
  }
  const std::uint32_t jsonLength = readUint32(bytes, 12);
  // The length is widened before the addition: in 32 bits 0xFFFFFFFC + 20 would wrap to 16 and
  // pass.
  if (bytes.compare(16, 4, "JSON") != 0 || jsonLength % 4 != 0 || 20 + std::size_t{jsonLength} > bytes.size()) {
    file.problem = "the first chunk is not a JSON chunk of a length divisible by 4";
    return file;
  }
  file.jsonText = bytes.substr(20, jsonLength);
  std::size_t at = 20 + jsonLength;
  if (at < bytes.size()) {
    // The second chunk may be absent, which leaves bin empty. Where its header is cut short the
    // length reads as 0, and the condition below reports the problem without reading past the end.
    const std::uint32_t binLength = at + 8 <= bytes.size() ? readUint32(bytes, at) : 0;
    // The explicit length 4 makes the zero byte part of the comparison; a plain literal would stop
    // after three characters.
    if (at + 8 > bytes.size() || bytes.compare(at + 4, 4, std::string("BIN\0", 4)) != 0 ||
        binLength % 4 != 0 || at + 8 + binLength != bytes.size()) {
      file.problem = "the second chunk is not a BIN chunk that ends the file";
      return file;
    }
    file.bin = bytes.substr(at + 8, binLength);
  }
  std::string error;
  file.json = parseJson(file.jsonText, error);
  if (!error.empty()) {
    file.problem = "JSON: " + error;
    return file;
  }
  const JsonValue& nodes = file.json["nodes"];
  for (std::size_t n = 0; n < nodes.items.size(); ++n) {
    const JsonValue& mesh = file.json["meshes"][static_cast<std::size_t>(nodes[n]["mesh"].number)];
    const JsonValue& primitive = mesh["primitives"][0];
    IndexedMesh decoded;
    decoded.name = nodes[n]["name"].text;
    const JsonValue& attributes = primitive["attributes"];
    // The chain stops at the first failure, so problem names that accessor. Colours are read only
    // where the primitive has them.
    if (!readVectors(file, static_cast<std::size_t>(attributes["POSITION"].number), decoded.positions, file.problem) ||
        !readVectors(file, static_cast<std::size_t>(attributes["NORMAL"].number), decoded.normals, file.problem) ||
        (attributes.has("COLOR_0") &&
         !readVectors(file, static_cast<std::size_t>(attributes["COLOR_0"].number), decoded.colours, file.problem)))
      return file;
    const JsonValue& accessor = file.json["accessors"][static_cast<std::size_t>(primitive["indices"].number)];
    const JsonValue& view = file.json["bufferViews"][static_cast<std::size_t>(accessor["bufferView"].number)];
    const std::size_t start = static_cast<std::size_t>(view["byteOffset"].number + accessor["byteOffset"].number);
    const std::size_t count = static_cast<std::size_t>(accessor["count"].number);
    if (accessor["componentType"].number != 5125 || accessor["type"].text != "SCALAR" ||
        start + 4 * count > static_cast<std::size_t>(view["byteOffset"].number + view["byteLength"].number)) {
      file.problem = "the indices of node " + std::to_string(n) + " are not uint32 inside their view";
      return file;
    }
    for (std::size_t i = 0; i < count; ++i) decoded.indices.push_back(readUint32(file.bin, start + 4 * i));
    file.meshes.push_back(std::move(decoded));
  }
  return file;
}

PlyFile readPly(const std::string& bytes) {
  PlyFile file;
  const std::size_t end = bytes.find("end_header\n");
  if (end == std::string::npos) {
    file.problem = "no end_header line";
    return file;
  }
  // The marker has 11 characters with its newline. Taking 10 keeps end_header itself among the
  // header lines, and the binary data starts at end + 11.
  std::istringstream header(bytes.substr(0, end + 10));
  std::string line;
  std::size_t vertices = 0, faces = 0;
  while (std::getline(header, line)) {
    file.headerLines.push_back(line);
    std::istringstream words(line);
    std::string keyword, kind;
    words >> keyword >> kind;
    if (keyword == "element" && kind == "vertex") words >> vertices;
    if (keyword == "element" && kind == "face") words >> faces;
    if (line == "property uchar red") file.coloured = true;
  }
  // Six floats make 24 bytes, and three colour bytes more make 27. A face takes 13: one count byte
  // and three indices of 4. Three plain vertices and one face thus need 72 + 13 = 85 bytes after
  // the header, and the exact match below keeps the later reads in range.
  const std::size_t vertexSize = file.coloured ? 27 : 24;
  std::size_t at = end + 11;
  if (bytes.size() != at + vertices * vertexSize + faces * 13) {
    file.problem = "the file's size does not follow from its counts";
    return file;
  }
  for (std::size_t v = 0; v < vertices; ++v, at += vertexSize) {
    file.mesh.positions.push_back({readFloat(bytes, at), readFloat(bytes, at + 4), readFloat(bytes, at + 8)});
    file.mesh.normals.push_back({readFloat(bytes, at + 12), readFloat(bytes, at + 16), readFloat(bytes, at + 20)});
    if (file.coloured) {
      std::array<float, 3> c{};
      for (int k = 0; k < 3; ++k) c[k] = static_cast<unsigned char>(bytes[at + 24 + k]) / 255.0f;
      file.mesh.colours.push_back(c);
    }
  }
  for (std::size_t f = 0; f < faces; ++f, at += 13) {
    if (bytes[at] != 3) {
      file.problem = "face " + std::to_string(f) + " is not a triangle";
      return file;
    }
    for (int k = 0; k < 3; ++k) file.mesh.indices.push_back(readUint32(bytes, at + 1 + 4 * k));
  }
  return file;
}

// Edges are keyed by position and not by index, so vertices repeated at one point with different
// normals still join their triangles. A triangle a, b, c adds a to b, b to c and c to a; its
// neighbour has to add b to a. A neighbour wound the wrong way adds a to b again, and the count of
// 2 is reported. A mesh without indices passes as closed.
std::string findOpenEdge(const IndexedMesh& mesh) {
  if (mesh.indices.size() % 3 != 0) return "the index count is not a multiple of 3";
  for (std::uint32_t i : mesh.indices)
    if (i >= mesh.positions.size()) return "index " + std::to_string(i) + " is past the last vertex";
  // Each directed edge between positions, counted; its reverse must match.
  std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> directed;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    for (int c = 0; c < 3; ++c) {
      const auto& a = mesh.positions[mesh.indices[t + c]];
      const auto& b = mesh.positions[mesh.indices[t + (c + 1) % 3]];
      if (a == b) return "triangle " + std::to_string(t / 3) + " has two corners on one point";
      ++directed[{a, b}];
    }
  }
  for (const auto& [edge, count] : directed) {
    const auto reverse = directed.find({edge.second, edge.first});
    if (count != 1 || reverse == directed.end() || reverse->second != 1)
      return "an edge is used " + std::to_string(count) + " time(s) one way and " +
             std::to_string(reverse == directed.end() ? 0 : reverse->second) + " the other";
  }
  return {};
}

}  // namespace zelk::testing
