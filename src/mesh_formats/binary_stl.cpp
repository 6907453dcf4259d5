#include "mesh_formats/binary_stl.h"

#include <limits>
#include <string>

#include "mesh/mesh_too_large.h"
#include "scene_text/file_header.h"
#include "mesh/little_endian.h"

namespace zelk {

void startMesh(BinaryStlFormat& format, SceneText& out, const RunOptions& options,
               const SceneFacts&) {
  // Begins with the program's name, never with "solid", which would mark
  // a text STL file.
  std::string header = std::string(programAndVersion) + " binary STL mesh of " +
                       options.objectName + ", " +
                       (options.solid ? std::string("one watertight solid per object")
                                      : std::to_string(options.meshResolution) +
                                            " segments around every circle");
  header.resize(stlHeaderSize, ' ');
  writeText(out, header);
  format.count = reserveSpace(out, 4);
}

bool writeMeshShell(BinaryStlFormat& format, SceneText& out, const RunOptions&,
                    const MeshShell& shell, ShellColours) {
  if (shell.triangles.size() > std::numeric_limits<std::uint32_t>::max() - format.triangles)
    throw FileTooLarge{describeMeshTooLarge(
        "the STL file would have more than 4,294,967,295 triangles, the most its 32-bit count "
        "can hold",
        {toleranceWay, lowerResolutionWay, objWay})};
  // Every position as a float32 first: a value out of range stops the
  // shell before any of it is written.
  makeStlCorners(format.corners, shell.positions);
  // The records go straight into the text, in room made for them at once
  // (with the slack the writer may run into, dropped after).
  const std::size_t end = out.buffer.size() + shell.triangles.size() * stlTriangleSize;
  char* const at = appendRoom(out.buffer, shell.triangles.size() * stlTriangleSize + stlFacetSlack);
  const bool flat = writeStlFacets(at, format.corners, shell.triangles);
  out.buffer.resize(end);
  format.triangles += shell.triangles.size();
  return flat;
}

bool writeSolidChunk(BinaryStlFormat& format, SceneText& out, const RunOptions&,
                     const SolidChunk& chunk) {
  // Written as a shell's triangles are: the facets need only the corners.
  format.solidTriangles.resize(chunk.triangles.size());
  for (std::size_t t = 0; t < chunk.triangles.size(); ++t)
    for (int c = 0; c < 3; ++c) {
      format.solidTriangles[t].position[c] = chunk.triangles[t][c];
      format.solidTriangles[t].normal[c] = 0;
    }
  if (format.solidTriangles.size() > std::numeric_limits<std::uint32_t>::max() - format.triangles)
    throw NumberOutOfRange{};
  makeStlCorners(format.corners, chunk.positions);
  const std::size_t end = out.buffer.size() + format.solidTriangles.size() * stlTriangleSize;
  char* const at =
      appendRoom(out.buffer, format.solidTriangles.size() * stlTriangleSize + stlFacetSlack);
  const bool flat = writeStlFacets(at, format.corners, format.solidTriangles);
  out.buffer.resize(end);
  format.triangles += format.solidTriangles.size();
  return flat;
}

void endMesh(BinaryStlFormat& format, SceneText& out, const RunOptions&, const BoundsBox&) {
  char count[4];
  char* at = count;
  storeUint32(at, static_cast<std::uint32_t>(format.triangles));  // writeMeshShell keeps it in range
  patchSpace(out, format.count, std::string_view(count, sizeof count));
}

}  // namespace zelk
