#pragma once

#include <vector>

#include "core/vector3.h"
#include "mesh/shell_floats.h"
#include "mesh/sse2_switch.h"

// The two forms of each fast step of shell_floats.cpp, for that file and
// its tests only: the plain form, which is the reference, and the SSE2 one
// that the writers use where it is built (ZELK_SSE2), which must give the
// same numbers bit for bit.

namespace zelk {

/// `values` as float32, 4 floats apiece (x, y, z, 0) at the start of
/// `floats` (which may hold more, from a larger shell before), and, where
/// `yz` is given, each one's float32 y and z widened to double, 2 apiece;
/// true where every number is within the float32 range (where not, the
/// floats of the numbers beyond it are not to be used).
bool convertToFloatsPlain(const std::vector<Vector3>& values, std::vector<float>& floats,
                          std::vector<double>* yz);

/// Widens `low` and `high` (x, y, z) to the positions of the vertices of
/// `indexed` (`positions`: float32, 4 per position), taken in vertex order
/// as std::min and std::max take them, so that of a 0 and a -0 the one met
/// first stays.
void boundVerticesPlain(const IndexedShell& indexed, const float* positions, float low[3],
                        float high[3]);

/// putVertices and boundVerticesPlain in one pass: what putBoundedVertices
/// does.
void putBoundedVerticesPlain(char* at, std::size_t stride, const IndexedShell& indexed,
                             const ConvertedShell& numbers, float low[3], float high[3]);

/// The flat test of hasFlatTriangle one triangle at a time through
/// isFlatTriangle, on the shell's float32 positions.
bool hasFlatTriangleByEach(const MeshShell& shell, const float* positions);

#if ZELK_SSE2
/// convertToFloatsPlain in SSE2 instructions, two numbers at a time.
bool convertToFloatsSse2(const std::vector<Vector3>& values, std::vector<float>& floats,
                         std::vector<double>* yz);

/// putBoundedVerticesPlain in SSE instructions, each position loaded once.
void putBoundedVerticesSse(char* at, std::size_t stride, const IndexedShell& indexed,
                           const ConvertedShell& numbers, float low[3], float high[3]);
#endif

}  // namespace zelk
