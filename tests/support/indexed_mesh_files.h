#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/json_value.h"

namespace zelk::testing {

/// One indexed triangle mesh read back from a file: per vertex its
/// position, normal and (where the file has them) colour, then three vertex
/// indices per triangle.
struct IndexedMesh {
  std::string name;
  std::vector<std::array<float, 3>> positions, normals;
  std::vector<std::array<float, 3>> colours;  ///< glTF: linear floats; PLY: bytes / 255
  std::vector<std::uint32_t> indices;
};

/// A binary glTF file read back: its chunks checked against its header, its
/// JSON parsed, every node's mesh decoded from the BIN chunk through its
/// accessors and buffer views. `problem` is empty for a file that reads
/// cleanly, else says what is wrong.
struct GlbFile {
  std::uint32_t version = 0, length = 0;
  std::string jsonText;  ///< the JSON chunk, padding included
  std::string bin;       ///< the BIN chunk
  JsonValue json;
  std::vector<IndexedMesh> meshes;  ///< one per node, in node order, named after it
  std::string problem;
};

GlbFile readGlb(const std::string& bytes);

/// A binary little-endian PLY file read back: its header lines, the vertex
/// and face elements (every face must list three indices).
struct PlyFile {
  std::vector<std::string> headerLines;
  bool coloured = false;  ///< red green blue bytes follow the normal
  IndexedMesh mesh;
  std::string problem;
};

PlyFile readPly(const std::string& bytes);

/// The edges of each closed shell of `mesh` as positions: every edge
/// between two distinct positions must be shared by exactly two triangles,
/// which run along it in opposite directions. Vertices that share a
/// position (a rim point with a side normal and a cap normal) count as one.
/// Returns the first fault found, or an empty text.
std::string findOpenEdge(const IndexedMesh& mesh);

}  // namespace zelk::testing
