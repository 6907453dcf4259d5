/*
 * Composes the JSON and chunk headers of a binary glTF file and works out the byte position of
 * each part before any of it is written. The text alternates between fixed pieces and runs of
 * equally wide entries, so the place of entry k is the start of its run plus k times the width.
 * layOutGltf finds the widths by rendering sample entries with the same functions that later
 * produce the real ones, then adds up pieces and runs in file order. A change to the text of an
 * entry or piece therefore carries into the layout by itself, as long as its width does not depend
 * on values that are filled in later.
 */
#include "mesh_formats/gltf_layout.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "mesh_formats/gltf_groups.h"
#include "mesh_formats/meshopt_codec.h"
#include "scene_text/file_header.h"
#include "scene_text/scene_text.h"

namespace zelk {

namespace {

// Field widths: every count and offset fits 32 bits (ten digits), every
// float32 in its shortest exact decimal form fits 24 characters, a strand
// number 19 digits.
constexpr std::size_t integerWidth = 10;
constexpr std::size_t floatWidth = 24;
constexpr std::size_t strandNumberWidth = 19;

// Text already at or past the width is left as it is, never cut. A width of 0 adds nothing, which
// is what lets layOutGltf measure an entry while its width is still unset.
void appendPadding(std::string& out, std::size_t start, std::size_t width) {
  if (out.size() < start + width) out.append(start + width - out.size(), ' ');
}

/// A whole number, then blanks up to the field's width.
void appendInteger(std::string& out, std::uint64_t value) {
  const std::size_t start = out.size();
  char text[24];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
  appendPadding(out, start, integerWidth);
}

/// A float32 exactly as stored: the shortest decimal that reads back as the
/// same double, and so as the same float, then blanks.
void appendFloat(std::string& out, float value) {
  // For example 0.1f becomes 0.10000000149011612, 19 characters, and gets five blanks.
  const std::size_t start = out.size();
  char text[40];
  out.append(text, std::to_chars(text, text + sizeof text, static_cast<double>(value)).ptr);
  appendPadding(out, start, floatWidth);
}

// The first entry gets a blank where the others get a comma, so it is as wide as they are and the
// list still has no leading comma.
void appendSeparator(std::string& out, std::uint64_t k) { out += k == 0 ? ' ' : ','; }

// Shifting the bytes out one by one gives the same order on any host: 2 becomes 02 00 00 00.
void appendLittleEndian(std::string& out, std::uint32_t value) {
  for (int b = 0; b < 4; ++b) out += static_cast<char>((value >> (8 * b)) & 0xFF);
}

/// The length of a UTF-8 sequence starting at `at`, or 0 where the bytes
/// there are not one.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  // The cast matters where char is signed: bytes from 0x80 up would otherwise compare as negative
  // numbers.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  std::uint32_t code = 0;
  // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, so leaving them out here spares
  // length 2 a check at the end.
  if (lead >= 0xC2 && lead <= 0xDF) { length = 2; code = lead & 0x1F; }
  else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; code = lead & 0x0F; }
  else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; code = lead & 0x07; }
  else return 0;
  if (at + length > text.size()) return 0;
  // Each further byte adds six bits. For E2 82 AC the code goes 0x2, 0x82, 0x20AC, and the length
  // returned is 3.
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // No overlong forms, no surrogates, nothing past U+10FFFF.
  if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
      (code >= 0xD800 && code <= 0xDFFF))
    return 0;
  return length;
}

// The number of vertex accessors per strand: position, normal and perhaps colour. The index
// accessor comes right after them, so it is also that accessor's offset from the strand's first.
std::uint64_t indexCountPerVertexAccessors(bool coloured) { return coloured ? 3 : 2; }

/// The views of /gi's groups: the unit shells' indices and vertices, then
/// the copies' transforms.
void appendGroupViews(std::string& out, const GltfLayout& layout) {
  // The three views lie back to back from the start of buffer 0. They need no padded fields, since
  // their numbers are settled before the text is measured. In the list they are views 0 to 2 under
  // /gz or when there are no strands, else 2 to 4, behind the strands' pair.
  out += "{\"buffer\":0,\"byteOffset\":0,\"byteLength\":";
  out += std::to_string(layout.unitIndexBytes);
  out += ",\"target\":34963},{\"buffer\":0,\"byteOffset\":";
  out += std::to_string(layout.unitIndexBytes);
  out += ",\"byteLength\":";
  out += std::to_string(layout.unitVertexBytes);
  out += ",\"byteStride\":24,\"target\":34962},{\"buffer\":0,\"byteOffset\":";
  out += std::to_string(layout.unitIndexBytes + layout.unitVertexBytes);
  out += ",\"byteLength\":";
  out += std::to_string(layout.copyBytes);
  out += "}";
}

/// The end of the JSON text: the buffer views and the buffer, which are
/// known from the totals alone.
std::string jsonTail(const GltfTotals& totals, const GltfLayout& layout) {
  std::string out;
  // The strands' data starts after all the groups' bytes. With a prefix of 100 and 12 indices, the
  // index view begins at 100 and is 48 bytes long, and the vertex view begins at 148.
  const std::uint64_t prefix = layout.unitIndexBytes + layout.unitVertexBytes + layout.copyBytes;
  if (totals.strands > 0) {
    const std::uint64_t indexBytes = totals.indices * 4;
    out = "],\"bufferViews\":[{\"buffer\":0,\"byteOffset\":";
    out += std::to_string(prefix);
    out += ",\"byteLength\":";
    out += std::to_string(indexBytes);
    out += ",\"target\":34963},{\"buffer\":0,\"byteOffset\":";
    out += std::to_string(prefix + indexBytes);
    out += ",\"byteLength\":";
    out += std::to_string(totals.vertices * layout.vertexSize);
    out += ",\"byteStride\":";
    out += std::to_string(layout.vertexSize);
    out += ",\"target\":34962}";
  }
  if (!totals.groups.empty()) {
    out += totals.strands > 0 ? "," : "],\"bufferViews\":[";
    appendGroupViews(out, layout);
  }
  // With nothing drawn no list is open at this point, so only the brace that closes the whole
  // object is added.
  if (totals.strands > 0 || !totals.groups.empty()) {
    out += "],\"buffers\":[{\"byteLength\":";
    // This number is not padded, so binLength must have its final value before this text is
    // measured; otherwise its digits would shift the end of the JSON.
    out += std::to_string(layout.binLength);
    out += "}]";
  }
  out += '}';
  return out;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++at;
    } else if (c < 0x20 || c == 0x7F) {
      static const char hex[] = "0123456789abcdef";
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
      ++at;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++at;
    } else if (const std::size_t length = utf8Length(text, at); length > 0) {
      out.append(text.substr(at, length));
      at += length;
    } else {
      // Only one byte is skipped, so the next one is judged afresh and valid text after a broken
      // sequence is kept.
      out += "\\ufffd";
      ++at;
    }
  }
  out += '"';
}

void appendSceneListEntry(std::string& out, std::uint64_t k) {
  const std::size_t start = out.size();
  appendSeparator(out, k);
  // Nodes, meshes and strands share one numbering: entry k names node k, which shows mesh k.
  appendInteger(out, k);
  appendPadding(out, start, gltfListEntryWidth);
}

void appendNodeEntry(std::string& out, const GltfLayout& layout, std::string_view objectName,
                     long long strandNumber, std::uint64_t k) {
  const std::size_t start = out.size();
  appendSeparator(out, k);
  out += "{\"name\":";
  char number[24];
  char* end = std::to_chars(number, number + sizeof number, strandNumber).ptr;
  // The name is joined first and escaped as a whole, so a quote or backslash in the object name
  // cannot end the string early. The part before the number comes out equally long for each
  // strand.
  std::string name(objectName);
  name += '_';
  name.append(number, static_cast<std::size_t>(end - number));
  appendJsonString(out, name);
  out += ",\"mesh\":";
  appendInteger(out, k);
  out += '}';
  // The strand number is the one part without a field of its own, so its missing digits are made
  // up by blanks after the closing brace.
  appendPadding(out, start, layout.nodeWidth);
}

void appendMeshEntry(std::string& out, const GltfTotals& totals, const GltfLayout&,
                     std::uint64_t k) {
  const std::uint64_t perStrand = indexCountPerVertexAccessors(totals.coloured) + 1;
  // Accessors are numbered in the order the accessor entries are written. In a coloured mesh a
  // strand has four, so mesh 2 uses 8 for positions, 9 for normals, 10 for colours and 11 for
  // indices.
  const std::uint64_t first = k * perStrand;
  appendSeparator(out, k);
  out += "{\"primitives\":[{\"attributes\":{\"POSITION\":";
  appendInteger(out, first);
  out += ",\"NORMAL\":";
  appendInteger(out, first + 1);
  if (totals.coloured) {
    out += ",\"COLOR_0\":";
    appendInteger(out, first + 2);
  }
  out += "},\"indices\":";
  appendInteger(out, first + perStrand - 1);
  out += ",\"material\":0}]}";
}

namespace {

/// The position accessor's "min" and "max": the record's bounds as float32.
void appendPositionBounds(std::string& out, const GltfStrandRecord& strand) {
  // Comparing the pointers tells the first pass from the second; glTF requires both bounds on a
  // POSITION accessor.
  for (const float* values : {strand.low, strand.high}) {
    out += values == strand.low ? ",\"min\":[" : ",\"max\":[";
    for (int axis = 0; axis < 3; ++axis) {
      if (axis > 0) out += ',';
      appendFloat(out, values[axis]);
    }
    out += ']';
  }
}

/// A record's accessors under /gz: in its own views, the normal as int8 and
/// the colour as uint8, both normalised.
void appendCompressedAccessors(std::string& out, const GltfTotals& totals,
                               const GltfLayout& layout, std::uint64_t k,
                               const GltfStrandRecord& strand) {
  // A record has two views, indices first. With groups, whose three views come before, record 2
  // has its indices in view 7 and its vertices in view 8.
  const std::uint64_t indexView = layout.firstRecordView + 2 * k;
  auto vertexAccessor = [&](std::uint64_t offset, int componentType, bool bounds) {
    out += "{\"bufferView\":";
    appendInteger(out, indexView + 1);
    out += ",\"byteOffset\":";
    // Offset and component type are the same in each record, so they can go unpadded without
    // changing the entry's width.
    out += std::to_string(offset);
    out += ",\"componentType\":";
    out += std::to_string(componentType);
    if (componentType != 5126) out += ",\"normalized\":true";
    out += ",\"count\":";
    appendInteger(out, strand.vertexCount);
    out += ",\"type\":\"VEC3\"";
    if (bounds) appendPositionBounds(out, strand);
    out += "},";
  };
  appendSeparator(out, k);
  vertexAccessor(0, 5126, true);
  // The normal follows the 12 bytes of position; its three bytes and one of padding put the colour
  // at 16. The order of these calls must match the numbering in appendMeshEntry.
  vertexAccessor(12, 5120, false);
  if (totals.coloured) vertexAccessor(16, 5121, false);
  out += "{\"bufferView\":";
  appendInteger(out, indexView);
  out += ",\"componentType\":5125,\"count\":";
  appendInteger(out, strand.indexCount);
  out += ",\"type\":\"SCALAR\"}";
}

/// The text of the JSON after the records' buffer views (/gz): the group
/// views before them are in piece 4.
std::string compressedTailAfterViews(const GltfTotals& totals, const GltfLayout& layout) {
  std::string out = "],\"buffers\":[{\"byteLength\":";
  // A ten-place field holding 0 for now: the compressed length is not known yet, and
  // bufferLengthAt tells where to write it. The text before it is spelt out again in layOutGltf to
  // find that place, so the two must stay the same.
  appendInteger(out, 0);
  out += "},{\"byteLength\":";
  out += std::to_string(totals.indices * 4 + totals.vertices * layout.vertexSize);
  out += ",\"extensions\":{\"EXT_meshopt_compression\":{\"fallback\":true}}}]}";
  return out;
}

/// The group views of /gi /gz, then the opening of the list of views.
std::string compressedTailBeforeViews(const GltfTotals& totals, const GltfLayout& layout) {
  std::string out = "],\"bufferViews\":[";
  if (!totals.groups.empty()) {
    // No comma follows the group views; appendRecordViews puts one before the first record
    // instead.
    appendGroupViews(out, layout);
  }
  return out;
}

void appendCompressedView(std::string& out, std::uint64_t fallbackAt, std::uint64_t length,
                          std::uint64_t stride, std::uint64_t count, int target,
                          std::uint64_t compressedAt, std::uint64_t compressedLength,
                          std::string_view mode) {
  // The outer view describes the uncompressed data in buffer 1, while the extension inside points
  // to the compressed bytes in buffer 0.
  out += "{\"buffer\":1,\"byteOffset\":";
  appendInteger(out, fallbackAt);
  out += ",\"byteLength\":";
  appendInteger(out, length);
  // glTF allows a view's own byteStride only for vertex data, so index views leave it out; the
  // extension's stride below is given for both.
  if (target == 34962) {
    out += ",\"byteStride\":";
    out += std::to_string(stride);
  }
  out += ",\"target\":";
  out += std::to_string(target);
  out += ",\"extensions\":{\"EXT_meshopt_compression\":{\"buffer\":0,\"byteOffset\":";
  appendInteger(out, compressedAt);
  out += ",\"byteLength\":";
  appendInteger(out, compressedLength);
  out += ",\"byteStride\":";
  out += std::to_string(stride);
  out += ",\"count\":";
  appendInteger(out, count);
  out += ",\"mode\":\"";
  out += mode;
  out += "\"}}}";
}

}  // namespace

void appendAccessorEntries(std::string& out, const GltfTotals& totals, const GltfLayout& layout,
                           std::uint64_t k, const GltfStrandRecord& strand) {
  if (totals.compressed) return appendCompressedAccessors(out, totals, layout, k, strand);
  // One view holds the vertices of all strands, so each accessor is told where its strand begins.
  // With 36-byte vertices and firstVertex 10, positions start at 360, normals at 372 and colours
  // at 384.
  const std::uint64_t vertexOffset = strand.firstVertex * layout.vertexSize;
  auto vertexAccessor = [&](std::uint64_t offset, bool bounds) {
    out += "{\"bufferView\":1,\"byteOffset\":";
    appendInteger(out, vertexOffset + offset);
    out += ",\"componentType\":5126,\"count\":";
    appendInteger(out, strand.vertexCount);
    out += ",\"type\":\"VEC3\"";
    if (bounds) appendPositionBounds(out, strand);
    out += "},";
  };
  appendSeparator(out, k);
  vertexAccessor(0, true);
  vertexAccessor(12, false);
  if (totals.coloured) vertexAccessor(24, false);
  out += "{\"bufferView\":0,\"byteOffset\":";
  appendInteger(out, strand.firstIndex * 4);
  out += ",\"componentType\":5125,\"count\":";
  appendInteger(out, strand.indexCount);
  out += ",\"type\":\"SCALAR\"}";
}


void appendRecordViews(std::string& out, const GltfTotals& totals, const GltfLayout& layout,
                       std::uint64_t k, const GltfStrandRecord& strand,
                       const GltfCompressedRecord& compressed) {
  const std::size_t start = out.size();
  // The group views already stand in the list when there are groups, so even record 0 then needs a
  // comma.
  out += k == 0 && totals.groups.empty() ? ' ' : ',';
  appendCompressedView(out, strand.firstIndex * 4, strand.indexCount * 4, 4, strand.indexCount,
                       34963, compressed.indicesAt, compressed.indicesLength, "TRIANGLES");
  out += ',';
  // Buffer 1 is laid out as all indices, then all vertices. With 300 indices in total, 16-byte
  // vertices and firstVertex 10, this view starts at 1200 + 160 = 1360.
  appendCompressedView(out, totals.indices * 4 + strand.firstVertex * layout.vertexSize,
                       strand.vertexCount * layout.vertexSize, layout.vertexSize,
                       strand.vertexCount, 34962, compressed.verticesAt,
                       compressed.verticesLength, "ATTRIBUTES");
  appendPadding(out, start, layout.viewsWidth);
}

std::string gltfFixedPiece(int n, const GltfTotals& totals, const GltfLayout& layout,
                           std::string_view objectName, std::string_view materialName) {
  const bool grouped = !totals.groups.empty();
  const bool drawn = totals.strands > 0 || grouped;
  std::string out;
  switch (n) {
    case 0:
      out = glbMagic;
      appendLittleEndian(out, glbVersion);
      // While layOutGltf measures this piece both lengths are still 0, which does no harm: each
      // takes four bytes whatever its value.
      appendLittleEndian(out, static_cast<std::uint32_t>(layout.fileLength));
      appendLittleEndian(out, static_cast<std::uint32_t>(layout.jsonLength));
      out += glbJsonChunkType;
      out += "{\"asset\":{\"generator\":";
      appendJsonString(out, programAndVersion);
      out += ",\"version\":\"2.0\"}";
      if (grouped || totals.compressed) {
        std::string names;
        if (grouped) names += "\"EXT_mesh_gpu_instancing\"";
        if (totals.compressed) {
          if (!names.empty()) names += ',';
          names += "\"EXT_meshopt_compression\",\"KHR_mesh_quantization\"";
        }
        out += ",\"extensionsUsed\":[" + names + "],\"extensionsRequired\":[" + names + "]";
      }
      out += ",\"scene\":0,\"scenes\":[{\"name\":";
      appendJsonString(out, objectName);
      // Without anything to draw the scene is closed here with no node list, and pieces 1 to 3 are
      // empty to match.
      out += drawn ? ",\"nodes\":[" : "}]";
      return out;
    case 1:
      if (!drawn) return "";
      appendGroupSceneEntries(out, totals);
      out += "]}],\"nodes\":[";
      return out;
    case 2:
      if (!drawn) return "";
      appendGroupNodes(out, totals, layout, objectName);
      out += "],\"meshes\":[";
      return out;
    case 3:
      if (!drawn) return "";
      appendGroupMeshes(out, totals, layout);
      out += "],\"materials\":[{\"name\":";
      appendJsonString(out, materialName);
      out += ",\"pbrMetallicRoughness\":{\"baseColorFactor\":[1,1,1,1],\"metallicFactor\":0,"
             "\"roughnessFactor\":0.5}}],\"accessors\":[";
      return out;
    case 4:
      appendGroupAccessors(out, totals, layout);
      // Under /gz the record views still follow, so this piece ends without blanks or a BIN
      // header; piece 5 adds them.
      if (totals.compressed) return out + compressedTailBeforeViews(totals, layout);
      break;
    default:
      if (!totals.compressed) return "";
      out = compressedTailAfterViews(totals, layout);
      break;
  }
  if (!totals.compressed) out += jsonTail(totals, layout);
  // Blanks up to the JSON chunk's length, then the BIN chunk's header.
  const std::uint64_t jsonEnd = glbHeaderSize + glbChunkHeaderSize + layout.jsonLength;
  // The position in the file where this piece begins, right after the last run of entries.
  const std::uint64_t tailAt = totals.compressed
                                   ? layout.viewsAt + totals.strands * layout.viewsWidth
                                   : layout.accessorsAt + totals.strands * layout.accessorsWidth;
  // Adds the 0 to 3 blanks that fill the JSON chunk. It needs the finished layout: with jsonLength
  // still 0 the unsigned subtraction would wrap, which is why layOutGltf measures the closing text
  // through its parts and not through this function.
  out.append(jsonEnd - tailAt - out.size(), ' ');
  if (drawn) {
    appendLittleEndian(out, static_cast<std::uint32_t>(layout.binLength));
    out += glbBinChunkType;
  }
  return out;
}

GltfLayout layOutGltf(const GltfTotals& totals, std::string_view objectName,
                      std::string_view materialName) {
  GltfLayout layout;
  // Compressed: 12 bytes of position, 4 of normal with padding and 4 of colour with padding.
  // Otherwise 12 bytes for each of the two or three vectors.
  layout.vertexSize = totals.compressed ? (totals.coloured ? 20 : 16) : (totals.coloured ? 36 : 24);
  // Entry widths: every number is padded to its field, so any values give
  // the width, but for the strand number inside a node's name.
  std::string sample;
  appendNodeEntry(sample, layout, objectName, 0, 0);
  // The sample's strand number 0 already takes one digit, so 18 more places make room for 19.
  layout.nodeWidth = sample.size() + strandNumberWidth - 1;
  sample.clear();
  appendMeshEntry(sample, totals, layout, 0);
  layout.meshWidth = sample.size();
  sample.clear();
  appendAccessorEntries(sample, totals, layout, 0, GltfStrandRecord{});
  layout.accessorsWidth = sample.size();
  if (totals.compressed) {
    sample.clear();
    appendRecordViews(sample, totals, layout, 1, GltfStrandRecord{}, GltfCompressedRecord{});
    layout.viewsWidth = sample.size();
    // The groups' three views take numbers 0 to 2.
    layout.firstRecordView = totals.groups.empty() ? 0 : 3;
  }

  // The strand count is at most the number of vertices, so these products
  // stay far from 64 bits until the 32-bit check below.
  const std::uint64_t s = totals.strands;
  // This has to come first: the pieces measured below and the prefix of the BIN chunk read the
  // group places and byte counts, which nothing else in this function sets.
  layOutGroups(totals, layout);
  std::uint64_t at = gltfFixedPiece(0, totals, layout, objectName, materialName).size();
  layout.sceneListAt = at;
  // Each step passes one run of entries and the fixed piece after it. With 3 strands the scene
  // list takes 33 bytes, and the nodes begin after those and piece 1.
  at += s * gltfListEntryWidth + gltfFixedPiece(1, totals, layout, objectName, materialName).size();
  layout.nodesAt = at;
  at += s * layout.nodeWidth + gltfFixedPiece(2, totals, layout, objectName, materialName).size();
  layout.meshesAt = at;
  at += s * layout.meshWidth + gltfFixedPiece(3, totals, layout, objectName, materialName).size();
  layout.accessorsAt = at;
  at += s * layout.accessorsWidth;
  const std::uint64_t prefix = layout.unitIndexBytes + layout.unitVertexBytes + layout.copyBytes;
  const bool drawn = s > 0 || !totals.groups.empty();
  // Set before jsonTail is measured below, because the digits of this number are part of that
  // text.
  layout.binLength = prefix + (s > 0 ? totals.indices * 4 + totals.vertices * layout.vertexSize : 0);
  std::uint64_t jsonEnd = 0;
  if (totals.compressed) {
    layout.viewsAt = at + gltfFixedPiece(4, totals, layout, objectName, materialName).size();
    layout.bufferLengthAt =
        layout.viewsAt + s * layout.viewsWidth + std::string_view("],\"buffers\":[{\"byteLength\":").size();
    jsonEnd = layout.viewsAt + s * layout.viewsWidth + compressedTailAfterViews(totals, layout).size();
    // The compressed lengths are known only as they are written: the
    // limit is checked against the encoder's bound.
    layout.binLength =
        prefix + compressedBound(totals.indices, totals.vertices, s, layout.vertexSize);
  } else {
    std::string groupText;
    appendGroupAccessors(groupText, totals, layout);
    jsonEnd = at + groupText.size() + jsonTail(totals, layout).size();
  }
  const std::uint64_t jsonStart = glbHeaderSize + glbChunkHeaderSize;
  // Rounded up to a multiple of 4, as the GLB format asks of chunks: 1001 gives 1004 / 4 * 4 =
  // 1004, while 1000 stays 1000.
  layout.jsonLength = (jsonEnd - jsonStart + 3) / 4 * 4;
  layout.binHeaderAt = jsonStart + layout.jsonLength;
  // Without anything to draw there is no BIN header, so the file ends where the JSON chunk does.
  layout.unitsAt = jsonStart + layout.jsonLength + (drawn ? glbChunkHeaderSize : 0);
  layout.copiesAt = layout.unitsAt + layout.unitIndexBytes + layout.unitVertexBytes;
  layout.indicesAt = layout.copiesAt + layout.copyBytes;
  layout.verticesAt = layout.indicesAt + totals.indices * 4;
  layout.fileLength = layout.unitsAt + layout.binLength;
  // The same place as indicesAt: under /gz the compressed records take the room behind the groups'
  // bytes.
  layout.compressedAt = layout.unitsAt + prefix;
  // The sums are kept in 64 bits up to here, so a total past the limit is seen and not wrapped. A
  // length of 4294967295 still passes; gltfFixedPiece can then narrow the lengths to 32 bits
  // without loss.
  if (layout.fileLength > std::numeric_limits<std::uint32_t>::max())
    throw FileTooLarge{std::string(gltfTooLargeMessage)};
  return layout;
}

}  // namespace zelk
