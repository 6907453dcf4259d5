#pragma once

// Whether the hand-written SSE2 paths of the mesh writers are built:
// where the target has SSE2 and the build has not turned them off
// (cmake -DZELK_SIMD=OFF defines ZELK_NO_SIMD). Every path has a plain
// form that gives the same bytes; only the files that choose between the
// two, and their tests, include this.
#if defined(__SSE2__) && !defined(ZELK_NO_SIMD)
#define ZELK_SSE2 1
#else
#define ZELK_SSE2 0
#endif
