#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace zelk {

/// The message of a mesh file too large for its format: `what` passes which
/// limit ("the PLY file would have more than ..."), then what makes it fit,
/// each way an option of the run ("a lower mesh resolution (/r)", "OBJ
/// (/w)"), listed as "a, b or c". A format names every way it has.
std::string describeMeshTooLarge(std::string_view what, std::initializer_list<std::string_view> ways);

/// The ways every mesh format shares: fewer triangles per shell (from a
/// tolerance, or a lower resolution), and OBJ, whose text has no limit of
/// size or count.
inline constexpr std::string_view toleranceWay = "segments from a tolerance (/a)";
inline constexpr std::string_view lowerResolutionWay = "a lower mesh resolution (/r)";
inline constexpr std::string_view objWay = "OBJ (/w)";

}  // namespace zelk
