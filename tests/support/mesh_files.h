#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zelk::testing {

/// One triangle of a binary STL file, as stored.
struct StlTriangle {
  std::array<float, 3> normal;
  std::array<std::array<float, 3>, 3> corners;
  std::uint16_t attribute = 0;
};

/// A binary STL file read back: its header, its count, its triangles.
/// `wellFormed` is false where the size is not 84 + 50 x count.
struct StlFile {
  std::string header;
  std::uint32_t count = 0;
  std::vector<StlTriangle> triangles;
  bool wellFormed = false;
};

StlFile readStl(const std::string& bytes);

/// Parts of the mesh: triangles joined through edges with the same two
/// corners, as a mesh checker joins them.
std::size_t countStlParts(const StlFile& stl);

/// A Wavefront OBJ file read back: its objects in order, every position and
/// normal, and every face with the (1-based) indices as written.
struct ObjFace {
  std::array<long long, 3> position;
  std::array<long long, 3> normal;
};
struct ObjObject {
  std::string name;
  std::string material;
  std::size_t firstPosition = 0;  ///< how many positions came before the `o` line
  std::vector<ObjFace> faces;
};
struct ObjFile {
  std::vector<ObjObject> objects;
  std::vector<std::array<double, 3>> positions;
  std::vector<std::array<double, 3>> normals;
  std::vector<std::string> comments;  ///< every "#" line, without its "#"
  std::vector<std::string> strayLines;  ///< lines of no known form, faces outside an object
};

ObjFile readObj(const std::string& text);

/// What admesh made of an STL file, from its report.
struct AdmeshReport {
  bool ran = false;
  long facets = -1, parts = -1, degenerate = -1, edgesFixed = -1, facetsRemoved = -1,
       facetsAdded = -1, facetsReversed = -1, backwardsEdges = -1, normalsFixed = -1;
  std::string text;  ///< the whole report, for a failure message
};

/// True when the program `admesh` is on the PATH.
bool admeshAvailable();

/// Runs admesh on `bytes` written to a temporary file and reads its report.
AdmeshReport runAdmesh(const std::string& bytes);

}  // namespace zelk::testing
