#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// With /gi, spheres and straight connectors are copies (instances, glTF's
// EXT_mesh_gpu_instancing) of one unit shell per kind and segment count: a
// group. The BIN chunk then opens with every group's unit shell (indices,
// then vertices) and every group's copies (translations, scales, rotations
// of cylinders, colours of spheres in a coloured mesh, each a run of its
// own), ahead of the strands' indices and vertices; each group is one node
// of the scene, its unit shell one mesh, after the strands'. Their JSON is
// known from the counts alone, so it is part of the fixed text.

/// One group of copies of a unit shell.
struct GltfInstanceGroup {
  bool cylinder = false;     ///< a unit cylinder (else a unit sphere)
  int segments = 0;          ///< around its circles
  std::uint64_t count = 0;   ///< its copies
  std::uint64_t vertices = 0, indices = 0;  ///< of its unit shell
  float low[3] = {0, 0, 0};  ///< the unit shell's bounds as written
  float high[3] = {0, 0, 0};
};

/// What the rehearsal counted; the layout follows from it alone.
struct GltfTotals {
  std::uint64_t strands = 0;   ///< strands with something to draw
  std::uint64_t vertices = 0;  ///< over all strands
  std::uint64_t indices = 0;   ///< three per triangle
  bool coloured = false;       ///< every vertex carries a colour
  std::vector<GltfInstanceGroup> groups;  ///< /gi's groups, each with copies
  /// /gz: every strand's vertices and indices meshopt-compressed, a record
  /// (a "strand" of the counts) at most gltfRecordVertices vertices.
  bool compressed = false;
};

// With /gz, each record's indices and vertices are two buffer views of
// their own, compressed by EXT_meshopt_compression into buffer 0 (the BIN
// chunk) one record after the other, uncompressed in buffer 1, which the
// file does not hold (a fallback of the extension). The vertices hold the
// position (float32 x 3), the normal (int8 x 3, normalised, by
// KHR_mesh_quantization, and a byte of padding) and, coloured, the colour
// (uint8 x 3, normalised, and padding). A record's views are written when it
// ends, in fixed-width entries; the compressed lengths, so the BIN chunk's,
// buffer 0's and the file's, are patched in at the end. A long strand is cut
// into records so that memory stays bounded.
inline constexpr std::uint64_t gltfRecordVertices = 1u << 16;

/// Where a group's unit shell and copies lie: in bytes from the start of
/// the unit indices, unit vertices and copies' buffer views; and its first
/// accessor of each kind.
struct GltfGroupPlace {
  std::uint64_t unitIndicesAt = 0, unitVerticesAt = 0;
  std::uint64_t translationsAt = 0, scalesAt = 0, rotationsAt = 0, coloursAt = 0;
  std::uint64_t unitAccessor = 0, copyAccessor = 0;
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
  // With groups (/gi), what opens the BIN chunk:
  std::vector<GltfGroupPlace> places;  ///< per group
  std::uint64_t unitIndexBytes = 0, unitVertexBytes = 0, copyBytes = 0;
  std::uint64_t unitsAt = 0;           ///< the first unit index in the file
  std::uint64_t copiesAt = 0;          ///< the first byte of the copies in the file
  // With /gz:
  std::uint64_t viewsAt = 0;           ///< the first record's buffer views
  std::uint64_t viewsWidth = 0;        ///< one record's two views
  std::uint64_t firstRecordView = 0;   ///< the number of the first record's first view
  std::uint64_t bufferLengthAt = 0;    ///< buffer 0's byteLength field (ten places)
  std::uint64_t binHeaderAt = 0;       ///< the BIN chunk's header
  std::uint64_t compressedAt = 0;      ///< the first compressed byte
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

/// What stops a glTF file too large for the 32-bit lengths of its header,
/// before anything is written, and what makes it fit.
inline constexpr std::string_view gltfTooLargeMessage =
    "the glTF file would be larger than 4 GiB, the most its 32-bit lengths can hold; what "
    "makes it fit: spheres shared as instances (/gi), compression (/gz), segments from a "
    "tolerance (/a), a lower mesh resolution (/r) or OBJ (/w)";

/// The layout of a file of `totals`, the nodes named `objectName`_n, the
/// material `materialName`. Throws FileTooLarge of gltfTooLargeMessage when
/// the file would be too large for the 32-bit lengths of its header (under
/// /gz, at the encoder's bound of the compressed lengths).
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

/// With /gz, piece 4 ends before the records' buffer views and piece 5
/// follows them; without, piece 5 is empty.
inline constexpr int gltfLastPiece = 5;

/// The k-th record's two buffer views (/gz), padded to their width: where
/// its indices and vertices lie uncompressed in buffer 1 and compressed in
/// buffer 0 (`indicesAt`, `verticesAt`, bytes from buffer 0's start).
struct GltfCompressedRecord {
  std::uint64_t indicesAt = 0, indicesLength = 0;
  std::uint64_t verticesAt = 0, verticesLength = 0;
};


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

void appendRecordViews(std::string& out, const GltfTotals& totals, const GltfLayout& layout,
                       std::uint64_t k, const GltfStrandRecord& strand,
                       const GltfCompressedRecord& compressed);

}  // namespace zelk
