#include "geometry/mesh_shell.h"

namespace zelk {

namespace {

ShellSize countsOf(ShellKind kind, const MeshResolution& resolution) {
  const std::uint64_t n = static_cast<std::uint64_t>(resolution.segments);
  switch (kind) {
    case ShellKind::Sphere: {
      // A pole at each end and `sphereBands - 1` rings; position and normal
      // share their index, so each position is one vertex.
      const std::uint64_t rings = static_cast<std::uint64_t>(resolution.sphereBands - 1);
      return {n * rings + 2, 2 * n * rings, n * rings + 2};
    }
    case ShellKind::Capped:
      // Two circles and two cap centres; the side has two triangles per
      // step and each cap one. A rim point is a vertex of the side (with
      // the side's normal) and one of its cap (with the axis).
      return {2 * n + 2, 4 * n, 4 * n + 2};
    case ShellKind::Apex:
      // One circle, the apex and the cap's centre; one side and one cap
      // triangle per step. The apex has one normal, a rim point two.
      return {n + 2, 2 * n, 2 * n + 2};
  }
  return {};  // not reached: every kind is handled above
}

}  // namespace

ShellSize shellSizeOf(ShellKind kind, const MeshResolution& resolution) {
  ShellSize size = countsOf(kind, resolution);
  size.kind = kind;
  size.segments = resolution.segments;
  return size;
}

std::optional<ShellKind> dotShellKind(const DotPoint& dot) {
  if (!(dot.radius > 0)) return std::nullopt;
  return ShellKind::Sphere;
}

}  // namespace zelk
