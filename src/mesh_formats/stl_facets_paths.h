#pragma once

#include <span>

#include "mesh/sse2_switch.h"
#include "mesh_formats/stl_facets.h"

// The two forms of makeStlCorners and writeStlFacets, for stl_facets.cpp
// and its tests only: the plain ones, which are the reference, and the SSE2
// ones that the writer uses where they are built (ZELK_SSE2), which must
// give the same corners, bytes and errors.

namespace zelk {

/// makeStlCorners a position at a time.
void makeStlCornersPlain(StlCorners& corners, std::span<const Vector3> positions);

/// writeStlFacets one triangle at a time, each tested for being flat.
bool writeStlFacetsPlain(char* at, const StlCorners& corners,
                         std::span<const MeshTriangle> triangles);

#if ZELK_SSE2
/// makeStlCorners in SSE2 instructions, a position at a time: the same
/// corners and bound, and the same error.
void makeStlCornersSse2(StlCorners& corners, std::span<const Vector3> positions);

/// writeStlFacets two triangles at a time: the same bytes and result as
/// writeStlFacetsPlain. Triangles are tested for being flat only in a shell
/// with a facet no larger than the bound.
bool writeStlFacetsSse2(char* at, const StlCorners& corners,
                        std::span<const MeshTriangle> triangles);
#endif

}  // namespace zelk
