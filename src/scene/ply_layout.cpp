/*
 * Builds the text header that a PLY file opens with, so the counts must be final before it is
 * made.
 */
#include "scene/ply_layout.h"

#include <limits>

#include "scene/scene_text.h"

namespace zelk {

std::string plyHeaderText(const PlyTotals& totals, std::string_view comment) {
  // Faces name vertices by 32-bit uint, so a greater count is refused before any text is built.
  if (totals.vertices > std::numeric_limits<std::uint32_t>::max()) throw NumberOutOfRange{};
  std::string text = "ply\nformat binary_little_endian 1.0\n";
  std::size_t start = 0;
  // The `<=` gives an empty comment one line of its own; two lines parted by a line end give two.
  while (start <= comment.size()) {
    std::size_t end = comment.find('\n', start);
    if (end == std::string_view::npos) end = comment.size();
    text += "comment ";
    // The unsigned cast keeps bytes from 0x80 up, which a signed char would make negative and so
    // blank.
    for (char c : comment.substr(start, end - start))
      text += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? ' ' : c;
    text += '\n';
    start = end + 1;
  }
  text += "element vertex " + std::to_string(totals.vertices) +
          "\nproperty float x\nproperty float y\nproperty float z\n"
          "property float nx\nproperty float ny\nproperty float nz\n";
  if (totals.coloured) text += "property uchar red\nproperty uchar green\nproperty uchar blue\n";
  text += "element face " + std::to_string(totals.faces) +
          "\nproperty list uchar uint vertex_indices\nend_header\n";
  return text;
}

}  // namespace zelk
