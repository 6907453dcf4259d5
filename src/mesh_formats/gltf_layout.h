#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelk {

// The binary glTF file, laid out whole before its first byte is written, so
// that it can be written in constant memory:
//
//   GLB header (12 bytes), JSON chunk header (8), JSON text,
//   BIN chunk header (8), the indices of every strand (uint32),
//   then the vertices of every strand, interleaved: position, normal
//   (float32 x 3 each) and, in a coloured mesh, the linear colour (float32 x 3).
//
// Every strand with something to draw has one node, one mesh and three or
// four accessors; the two buffer views hold every strand's indices and
// every strand's vertices. The JSON's entries for a strand have a fixed
// width (numbers are padded with blanks, which JSON allows between tokens),
// so the whole JSON's length follows from the counts of a rehearsal, and a
// strand's node and accessors are written into their places when the strand
// ends: nothing of a strand is kept after it.

/// What the rehearsal counted; the layout follows from it alone.
struct GltfTotals {
  std::uint64_t strands = 0;   ///< strands with something to draw
  std::uint64_t vertices = 0;  ///< over all strands
  std::uint64_t indices = 0;   ///< three per triangle
  bool coloured = false;       ///< every vertex carries a colour
};

/// Where everything goes, in bytes from the start of the GLB.
struct GltfLayout {
  std::uint64_t vertexSize = 0;       ///< 24, or 36 with colours
  std::uint64_t jsonLength = 0;       ///< the JSON chunk's length, blanks included
  std::uint64_t sceneListAt = 0;      ///< the scene's node list (entry width gltfListEntryWidth)
  std::uint64_t nodesAt = 0;          ///< the first node entry
  std::uint64_t nodeWidth = 0;
  std::uint64_t meshesAt = 0;         ///< the first mesh entry
  std::uint64_t meshWidth = 0;
  std::uint64_t accessorsAt = 0;      ///< the first strand's accessors
  std::uint64_t accessorsWidth = 0;   ///< one strand's accessors
  std::uint64_t binLength = 0;        ///< the BIN chunk's length (0: no BIN chunk)
  std::uint64_t indicesAt = 0;        ///< the first index
  std::uint64_t verticesAt = 0;       ///< the first vertex
  std::uint64_t fileLength = 0;       ///< the whole file, as its header says
};

/// The GLB header: the magic "glTF", the container's version and the
/// file's length, four bytes each.
inline constexpr std::string_view glbMagic = "glTF";
inline constexpr std::uint32_t glbVersion = 2;
inline constexpr std::uint64_t glbHeaderSize = 12;
/// A chunk's header: its length and its type, four bytes each; the JSON
/// chunk comes first, the binary one ("BIN" and a NUL) after it.
inline constexpr std::uint64_t glbChunkHeaderSize = 8;
inline constexpr std::string_view glbJsonChunkType = "JSON";
inline constexpr std::string_view glbBinChunkType{"BIN\0", 4};
/// Width of an entry of the scene's node list: a comma and ten digits.
inline constexpr std::uint64_t gltfListEntryWidth = 11;

/// The layout of a file of `totals`, the nodes named `objectName`_n, the
/// material `materialName`. Throws NumberOutOfRange when the file would
/// be too large for the 32-bit lengths of its header.
GltfLayout layOutGltf(const GltfTotals& totals, std::string_view objectName,
                      std::string_view materialName);

/// Appends `text` as a JSON string with its quotes: quotes, backslashes and
/// control characters escaped, bytes that are not UTF-8 replaced by U+FFFD.
void appendJsonString(std::string& out, std::string_view text);

/// The JSON pieces, in file order. `gltfFixedPiece(n)` is the text before
/// the n-th run of entries (0: before the scene's node list, 1: before the
/// nodes, 2: before the meshes, 3: before the accessors, 4: after them, the
/// end of the JSON, its closing blanks and the BIN chunk header included).
/// The first piece begins with the GLB header and the JSON chunk header.
std::string gltfFixedPiece(int n, const GltfTotals& totals, const GltfLayout& layout,
                           std::string_view objectName, std::string_view materialName);

/// The k-th entry of the scene's node list (k from 0), padded to its width.
void appendSceneListEntry(std::string& out, std::uint64_t k);

/// The k-th mesh: its one primitive, its accessors and the material 0.
void appendMeshEntry(std::string& out, const GltfTotals& totals, const GltfLayout& layout,
                     std::uint64_t k);

/// The k-th node, named `objectName`_`strandNumber`, showing mesh k.
void appendNodeEntry(std::string& out, const GltfLayout& layout, std::string_view objectName,
                     long long strandNumber, std::uint64_t k);

/// What one strand's accessors say: where its indices and vertices begin
/// (counted in indices and vertices from the first of the file), how many
/// there are, and its positions' bounds as written (float32).
struct GltfStrandRecord {
  std::uint64_t firstIndex = 0;
  std::uint64_t indexCount = 0;
  std::uint64_t firstVertex = 0;
  std::uint64_t vertexCount = 0;
  float low[3] = {0, 0, 0};
  float high[3] = {0, 0, 0};
};

/// The k-th strand's accessors (POSITION, NORMAL, COLOR_0 when coloured,
/// indices), padded to their width.
void appendAccessorEntries(std::string& out, const GltfTotals& totals, const GltfLayout& layout,
                           std::uint64_t k, const GltfStrandRecord& strand);

}  // namespace zelk
