#pragma once

// The JSON of /gi's groups (gltf_layout.h): each group's node with its
// copies (EXT_mesh_gpu_instancing), its unit shell's mesh, their accessors,
// and where each group's unit shell and copies lie; all known from the
// counts, so part of the fixed text of the file.

#include <cstdint>
#include <string>
#include <string_view>

#include "mesh_formats/gltf_layout.h"

namespace zelk {

/// The groups' entries of the scene's node list, which follow the strands'.
void appendGroupSceneEntries(std::string& out, const GltfTotals& totals);
/// The groups' nodes, named `objectName`_spheres_n or _cylinders_n.
void appendGroupNodes(std::string& out, const GltfTotals& totals, const GltfLayout& layout,
                      std::string_view objectName);
/// The unit shells' meshes.
void appendGroupMeshes(std::string& out, const GltfTotals& totals, const GltfLayout& layout);
/// The unit shells' accessors, then the copies'.
void appendGroupAccessors(std::string& out, const GltfTotals& totals, const GltfLayout& layout);
/// Where each group's unit shell and copies go, and the accessors' numbers.
void layOutGroups(const GltfTotals& totals, GltfLayout& layout);

}  // namespace zelk
