/*
 * Writes the glTF JSON for groups of instanced spheres and cylinders, where one unit shell is
 * drawn many times through EXT_mesh_gpu_instancing. layOutGroups comes first: it gives each group
 * its byte offsets and accessor numbers, which the node, mesh and accessor writers then read from
 * `layout.places`. The writers append to JSON arrays that the strands' entries, if there are
 * strands, must already have begun. The accessors must be written in the same order as
 * layOutGroups numbers them, because glTF refers to them by position alone.
 */
#include "mesh_formats/gltf_groups.h"

#include <charconv>
#include <string>

namespace zelk {

namespace {

/// The buffer views of the groups: after the strands' two, where there are
/// strands; under /gz, before the records' views.
std::uint64_t firstGroupView(const GltfTotals& totals) {
  return totals.strands > 0 && !totals.compressed ? 2 : 0;
}

// A comma where a strand's entry or an earlier group comes before; otherwise a space, which JSON
// ignores.
void appendGroupSeparator(std::string& out, const GltfTotals& totals, std::size_t g) {
  out += totals.strands > 0 || g > 0 ? ',' : ' ';
}

}  // namespace

void appendGroupSceneEntries(std::string& out, const GltfTotals& totals) {
  for (std::size_t g = 0; g < totals.groups.size(); ++g) {
    appendGroupSeparator(out, totals, g);
    // Group g's node and mesh both have the number strands + g, so each strand must have exactly
    // one of each, placed first: with 2 strands, group 0 is node 2 and mesh 2.
    out += std::to_string(totals.strands + g);
  }
}

void appendGroupNodes(std::string& out, const GltfTotals& totals, const GltfLayout& layout,
                      std::string_view objectName) {
  for (std::size_t g = 0; g < totals.groups.size(); ++g) {
    const GltfInstanceGroup& group = totals.groups[g];
    const std::uint64_t first = layout.places[g].copyAccessor;
    appendGroupSeparator(out, totals, g);
    out += "{\"name\":";
    appendJsonString(out, std::string(objectName) + (group.cylinder ? "_cylinders_" : "_spheres_") +
                              std::to_string(group.segments));
    out += ",\"mesh\":";
    out += std::to_string(totals.strands + g);
    out += ",\"extensions\":{\"EXT_mesh_gpu_instancing\":{\"attributes\":{\"TRANSLATION\":";
    out += std::to_string(first);
    out += ",\"SCALE\":";
    out += std::to_string(first + 1);
    // The third copy accessor is a rotation for a cylinder and a colour for a sphere, never both;
    // layOutGroups and appendGroupAccessors make the same choice.
    if (group.cylinder) {
      out += ",\"ROTATION\":";
      out += std::to_string(first + 2);
    } else if (totals.coloured) {
      out += ",\"_COLOR_0\":";
      out += std::to_string(first + 2);
    }
    out += "}}}}";
  }
}

void appendGroupMeshes(std::string& out, const GltfTotals& totals, const GltfLayout& layout) {
  for (std::size_t g = 0; g < totals.groups.size(); ++g) {
    const std::uint64_t first = layout.places[g].unitAccessor;
    appendGroupSeparator(out, totals, g);
    out += "{\"primitives\":[{\"attributes\":{\"POSITION\":";
    out += std::to_string(first);
    out += ",\"NORMAL\":";
    out += std::to_string(first + 1);
    out += "},\"indices\":";
    out += std::to_string(first + 2);
    out += ",\"material\":0}]}";
  }
}

void appendGroupAccessors(std::string& out, const GltfTotals& totals, const GltfLayout& layout) {
  const std::uint64_t view = firstGroupView(totals);
  // Leaves the object open, so that the caller can add the bounds before closing it.
  auto accessor = [&](std::uint64_t bufferView, std::uint64_t offset, int componentType,
                      std::uint64_t count, std::string_view type) {
    out += "{\"bufferView\":";
    out += std::to_string(bufferView);
    out += ",\"byteOffset\":";
    out += std::to_string(offset);
    out += ",\"componentType\":";
    out += std::to_string(componentType);
    out += ",\"count\":";
    out += std::to_string(count);
    out += ",\"type\":\"";
    out += type;
    out += '"';
  };
  for (std::size_t g = 0; g < totals.groups.size(); ++g) {
    const GltfInstanceGroup& group = totals.groups[g];
    const GltfGroupPlace& place = layout.places[g];
    appendGroupSeparator(out, totals, g);
    accessor(view + 1, place.unitVerticesAt, 5126, group.vertices, "VEC3");
    // glTF requires bounds on a POSITION accessor. The shortest digits that give back the same
    // double keep each float32 bound exact.
    for (const float* values : {group.low, group.high}) {
      out += values == group.low ? ",\"min\":[" : ",\"max\":[";
      for (int axis = 0; axis < 3; ++axis) {
        if (axis > 0) out += ',';
        char text[40];
        out.append(text, std::to_chars(text, text + sizeof text, static_cast<double>(values[axis])).ptr);
      }
      out += ']';
    }
    out += "},";
    // Position and normal are interleaved in 24 bytes, so the normals start 12 bytes after the
    // positions.
    accessor(view + 1, place.unitVerticesAt + 12, 5126, group.vertices, "VEC3");
    out += "},";
    accessor(view, place.unitIndicesAt, 5125, group.indices, "SCALAR");
    out += '}';
  }
  // The copies' accessors follow the unit accessors of every group, hence a second loop; a comma
  // is always right here.
  for (std::size_t g = 0; g < totals.groups.size(); ++g) {
    const GltfInstanceGroup& group = totals.groups[g];
    const GltfGroupPlace& place = layout.places[g];
    out += ',';
    accessor(view + 2, place.translationsAt, 5126, group.count, "VEC3");
    out += "},";
    accessor(view + 2, place.scalesAt, 5126, group.count, "VEC3");
    out += '}';
    if (group.cylinder) {
      out += ',';
      accessor(view + 2, place.rotationsAt, 5126, group.count, "VEC4");
      out += '}';
    } else if (totals.coloured) {
      out += ',';
      accessor(view + 2, place.coloursAt, 5126, group.count, "VEC3");
      out += '}';
    }
  }
}

/// Where each group's unit shell and copies go, and the accessors' numbers.
void layOutGroups(const GltfTotals& totals, GltfLayout& layout) {
  layout.places.assign(totals.groups.size(), {});
  std::uint64_t indexBytes = 0, vertexBytes = 0, copyBytes = 0;
  // With 2 coloured strands, a sphere group and then a cylinder group, the unit accessors start at
  // 8 and 11, and the copies' at 14 and 17.
  std::uint64_t accessor = totals.strands * (totals.coloured ? 4 : 3);  // a strand's accessors
  for (std::size_t g = 0; g < totals.groups.size(); ++g) {
    const GltfInstanceGroup& group = totals.groups[g];
    GltfGroupPlace& place = layout.places[g];
    place.unitIndicesAt = indexBytes;
    place.unitVerticesAt = vertexBytes;
    indexBytes += group.indices * 4;
    vertexBytes += group.vertices * 24;
    place.unitAccessor = accessor;
    accessor += 3;
  }
  for (std::size_t g = 0; g < totals.groups.size(); ++g) {
    const GltfInstanceGroup& group = totals.groups[g];
    GltfGroupPlace& place = layout.places[g];
    place.copyAccessor = accessor;
    // Each attribute's values lie together, not interleaved: 10 coloured spheres have translations
    // at 0, scales at 120 and colours at 240, and the next group starts at 360.
    place.translationsAt = copyBytes;
    copyBytes += group.count * 12;
    place.scalesAt = copyBytes;
    copyBytes += group.count * 12;
    accessor += 2;
    if (group.cylinder) {
      place.rotationsAt = copyBytes;
      copyBytes += group.count * 16;
      ++accessor;
    } else if (totals.coloured) {
      place.coloursAt = copyBytes;
      copyBytes += group.count * 12;
      ++accessor;
    }
  }
  layout.unitIndexBytes = indexBytes;
  layout.unitVertexBytes = vertexBytes;
  layout.copyBytes = copyBytes;
}


}  // namespace zelk
