/*
 * Decides which shells are written as copies, builds the unit sphere and unit cylinder, and works
 * back from a finished shell to the transform that puts the unit shell onto it. A cylinder's
 * transform is read from the shell's own vertices, so the vertex order and starting angle of the
 * shell makers are relied on here and must change together with this code.
 */
#include "mesh_formats/gltf_instances.h"

#include <cmath>

#include "mesh/little_endian.h"

namespace zelk {

bool isCopiedShell(const MeshShell& shell, bool coloured) {
  // Layout 0 is turned down before its bits are read; otherwise bits 1 and 2 hold the kind, unless
  // the sphere flag has settled it.
  if (shell.layout == 0) return false;
  ShellSize size;
  size.kind = shell.sphere ? ShellKind::Sphere
                           : static_cast<ShellKind>((shell.layout >> 1) & 3u);
  size.straight = shell.straight;
  return isCopiedShell(size, coloured);
}

void makeUnitShell(MeshShell& shell, bool cylinder, int segments) {
  const MeshResolution resolution = makeMeshResolution(segments);
  DotPoint origin;
  origin.x = origin.y = origin.z = 0;
  origin.radius = 1;
  if (!cylinder) {
    makeSphereShell(shell, resolution, origin);
    return;
  }
  DotPoint top = origin;
  top.z = 1;
  SegmentGeometry geometry;
  geometry.dx = 0;
  geometry.dy = 0;
  geometry.dz = 1;
  geometry.length = 1;
  makeStraightShell(shell, resolution, origin, top, geometry, 0);
}

CopyTransform copyTransformOf(const MeshShell& shell) {
  CopyTransform copy{};
  if (shell.sphere) {
    const double at[3] = {shell.centre.x, shell.centre.y, shell.centre.z};
    for (int k = 0; k < 3; ++k) {
      copy.translation[k] = float32Of(at[k]);
      copy.scale[k] = float32Of(shell.radius);
    }
    copy.rotation[3] = 1;
    return copy;
  }
  // A capped piece: its first circle's vertices, then the second's, then
  // the two centres, low end first along its frame's axis.
  const std::size_t n = static_cast<std::size_t>(segmentsOfLayout(shell.layout));
  // The two circles take 2n positions, so with n = 8 the low centre is position 16 and the high
  // one 17.
  const Vector3 low = shell.positions[2 * n], high = shell.positions[2 * n + 1];
  const Vector3 rim = shell.positions[0] - low;
  const double radius = length(rim);
  const double height = length(high - low);
  const Vector3 axis = (high - low) * (1 / height);
  const Vector3 u = rim * (1 / radius);
  const Vector3 w = cross(axis, u);
  // The unit cylinder's first vertex lies a quarter step round from x
  // (turn 0): the rotation takes that direction onto `u`.
  const double pi = std::acos(-1.0);
  // With n = 8 a step is 45 degrees and `a` is 11.25: ex and ey are u and w turned back by `a`, so
  // ex * ca + ey * sa gives u again.
  const double a = 0.25 * 2 * pi / static_cast<double>(n);
  const double ca = std::cos(a), sa = std::sin(a);
  const Vector3 ex = u * ca - w * sa;
  const Vector3 ey = u * sa + w * ca;
  const Vector3 ez = axis;
  // The quaternion of the rotation whose columns are ex, ey, ez.
  const double m00 = ex.x, m10 = ex.y, m20 = ex.z;
  const double m01 = ey.x, m11 = ey.y, m21 = ey.z;
  const double m02 = ez.x, m12 = ez.y, m22 = ez.z;
  double q[4];  // x, y, z, w
  const double trace = m00 + m11 + m22;
  // The branches keep the divisor away from zero. A half turn about x has trace -1, where this
  // formula would divide by 2 * sqrt(0); m00 = 1 picks the next branch, with s = 4 and q = (1, 0,
  // 0, 0).
  if (trace > 0) {
    const double s = 2 * std::sqrt(trace + 1);
    q[3] = s / 4;
    q[0] = (m21 - m12) / s;
    q[1] = (m02 - m20) / s;
    q[2] = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    const double s = 2 * std::sqrt(1 + m00 - m11 - m22);
    q[3] = (m21 - m12) / s;
    q[0] = s / 4;
    q[1] = (m01 + m10) / s;
    q[2] = (m02 + m20) / s;
  } else if (m11 > m22) {
    const double s = 2 * std::sqrt(1 + m11 - m00 - m22);
    q[3] = (m02 - m20) / s;
    q[0] = (m01 + m10) / s;
    q[1] = s / 4;
    q[2] = (m12 + m21) / s;
  } else {
    const double s = 2 * std::sqrt(1 + m22 - m00 - m11);
    q[3] = (m10 - m01) / s;
    q[0] = (m02 + m20) / s;
    q[1] = (m12 + m21) / s;
    q[2] = s / 4;
  }
  const double norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  for (int k = 0; k < 4; ++k) copy.rotation[k] = float32Of(q[k] / norm);
  const double at[3] = {low.x, low.y, low.z};
  for (int k = 0; k < 3; ++k) copy.translation[k] = float32Of(at[k]);
  copy.scale[0] = copy.scale[1] = float32Of(radius);
  copy.scale[2] = float32Of(height);
  return copy;
}

}  // namespace zelk
