#pragma once

#include <cstddef>
#include <cstdint>

#include "mesh/sse2_switch.h"

// The two forms of putPlyFaces, for ply_layout.cpp and its tests only: the
// plain one, which is the reference, and the SSE2 one that the writer uses
// where it is built (ZELK_SSE2), which must give the same bytes.

namespace zelk {

/// putPlyFaces one face at a time.
void putPlyFacesPlain(char* at, const std::uint32_t* corners, std::size_t faces,
                      std::uint32_t base);

#if ZELK_SSE2
/// putPlyFaces four faces at a time, stored 16 bytes at a time.
void putPlyFacesSse2(char* at, const std::uint32_t* corners, std::size_t faces,
                     std::uint32_t base);
#endif

}  // namespace zelk
