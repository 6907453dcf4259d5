#pragma once

// /gi's copies: which shells are copies of a unit shell, the unit shells
// themselves, and each copy's transform (glTF's translation, rotation and
// scale, applied to the unit shell in the order scale, rotation,
// translation).

#include <cstddef>
#include <cstdint>

#include "geometry/mesh_shell.h"

namespace zelk {

/// The unit shells by kind and segment count: a slot for each.
inline constexpr std::size_t instanceSlotsPerKind = 1001;  // segments 0 to 1000
inline constexpr std::size_t instanceSlots = 2 * instanceSlotsPerKind;
inline std::size_t instanceSlotOf(bool cylinder, int segments) {
  return (cylinder ? instanceSlotsPerKind : 0) + static_cast<std::size_t>(segments);
}

/// Whether a shell of `size` is a copy: every sphere, and every straight
/// connector of a mesh without colours (a coloured connector's colour runs
/// along it, which one copy cannot show, so it stays a mesh).
inline bool isCopiedShell(const ShellSize& size, bool coloured) {
  return size.kind == ShellKind::Sphere ||
         (size.kind == ShellKind::Capped && size.straight && !coloured);
}
bool isCopiedShell(const MeshShell& shell, bool coloured);

/// The unit sphere (centre 0, radius 1) or unit cylinder (radius 1, from
/// z = 0 to z = 1) of `segments`, made by the shell makers as every dot's.
void makeUnitShell(MeshShell& shell, bool cylinder, int segments);

/// One copy's transform, as float32.
struct CopyTransform {
  float translation[3];
  float scale[3];
  float rotation[4];  ///< a unit quaternion x, y, z, w (cylinders)
};

/// The transform that takes the unit shell of `shell`'s kind onto `shell`
/// (a copied shell). Throws NumberOutOfRange where a number is beyond
/// float32.
CopyTransform copyTransformOf(const MeshShell& shell);

}  // namespace zelk
