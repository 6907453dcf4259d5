#include <cmath>

#include "geometry/mesh_shell.h"

// How connector shells keep clear of the sphere shells and of each other, so
// that no two shells share an edge (a mesh checker would take two shells
// with a common edge for one part):
// - Spheres turn about the z axis with an odd number of latitude bands, so
//   no sphere has a ring on its equator, and never exactly half as many
//   bands as segments. A cylinder's end circle is a great circle of its dot's
//   sphere, and its edges span 2 pi / n at the centre; no sphere edge does
//   (a ring edge spans less, a meridian edge pi / bands, a diagonal of a
//   band never exactly that: the geometry tests check every resolution), so
//   no sphere edge can have both ends on such a circle's vertices.
// - A connector's circles are laid out in a frame that depends on the line
//   only, not on which way it runs, and start a quarter step (even
//   connectors) or three quarters of a step (odd ones) from the frame's
//   first axis. Along z that axis is x, so the circle's vertices fall
//   between the sphere's meridians; and two connectors meeting at one dot
//   along one line (where a chain runs straight, or tapers evenly, their end
//   circles are the same circle) put their vertices half a step apart. A
//   closing connector that meets the first one takes half a step, apart
//   from both of its neighbours (nextConnectorTurn).

namespace zelk {

namespace {

/// The frame of a connector's circles: `axis` along the line, pointing to
/// positive z (or, in the x-y plane, positive y, or else positive x), then
/// `first` and `second` across it, right-handed.
struct CircleFrame {
  Vector3 axis, first, second;
};

CircleFrame frameOfLine(Vector3 direction) {
  const bool flip = direction.z < 0 || (direction.z == 0 && (direction.y < 0 || (direction.y == 0 && direction.x < 0)));
  CircleFrame f;
  f.axis = flip ? direction * -1 : direction;
  const Vector3 helper = std::fabs(f.axis.y) < 0.9 ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
  Vector3 across = cross(helper, f.axis);
  f.first = across * (1 / length(across));
  f.second = cross(f.axis, f.first);
  return f;
}

/// What the cone piece from the circle of `lowRim` about `low` to that of
/// `highRim` about `high` draws: nothing where its ends coincide, a number
/// is not finite, a rim is below 0 (or not a number) or both rims are 0;
/// else a capped piece, or one to a point where a rim is 0.
std::optional<ShellKind> conePieceKind(Vector3 low, double lowRim, Vector3 high, double highRim) {
  const double height = length(high - low);
  if (!(height > 0) || !std::isfinite(height) || !(lowRim >= 0) || !(highRim >= 0) ||
      (lowRim == 0 && highRim == 0) || !isFinite(low) || !isFinite(high))
    return std::nullopt;
  return lowRim == 0 || highRim == 0 ? ShellKind::Apex : ShellKind::Capped;
}

void clearShell(MeshShell& shell) {
  shell.positions.clear();
  shell.normals.clear();
  shell.triangles.clear();
  shell.ends.clear();
  shell.sphere = false;
  shell.layout = 0;
}

/// The closed shell of the cone piece from the circle of `lowRim` about
/// `low` to the circle of `highRim` about `high`, `high` lying further along
/// the frame's axis; a rim of 0 is an apex, any other is capped. `lowEnd`
/// (0 or 1) tells which of the connector's dots `low` belongs to.
bool makeConeShell(MeshShell& shell, const MeshResolution& resolution, const CircleFrame& frame,
                   Vector3 low, double lowRim, Vector3 high, double highRim, int turn,
                   std::uint8_t lowEnd) {
  clearShell(shell);
  if (!conePieceKind(low, lowRim, high, highRim)) return false;
  const double height = length(high - low);

  const int n = resolution.segments;
  shell.layout = lowRim == 0 || highRim == 0
                     ? shellLayoutOf(ShellKind::Apex, n, lowRim == 0)
                     : shellLayoutOf(ShellKind::Capped, n);
  const std::vector<double>& cosines = resolution.turnCos[turn];
  const std::vector<double>& sines = resolution.turnSin[turn];
  auto radial = [&](int j) {
    return Vector3{cosines[j] * frame.first.x + sines[j] * frame.second.x,
                      cosines[j] * frame.first.y + sines[j] * frame.second.y,
                      cosines[j] * frame.first.z + sines[j] * frame.second.z};
  };

  // The normals: one per direction around (the same all along a line of
  // the cone's side), then the two axis directions.
  const double slant = std::sqrt(height * height + (highRim - lowRim) * (highRim - lowRim));
  for (int j = 0; j < n; ++j) {
    const Vector3 r = radial(j);
    shell.normals.push_back({(height * r.x - (highRim - lowRim) * frame.axis.x) / slant,
                             (height * r.y - (highRim - lowRim) * frame.axis.y) / slant,
                             (height * r.z - (highRim - lowRim) * frame.axis.z) / slant});
  }
  const std::uint32_t down = static_cast<std::uint32_t>(n);
  const std::uint32_t up = down + 1;
  shell.normals.push_back(frame.axis * -1);
  shell.normals.push_back(frame.axis);

  // The positions: each end's circle (or its apex), then each cap's centre.
  auto addEnd = [&](const Vector3& centre, double rim) {
    const std::uint32_t first = static_cast<std::uint32_t>(shell.positions.size());
    if (rim == 0) {
      shell.positions.push_back(centre);
      return first;
    }
    for (int j = 0; j < n; ++j) {
      const Vector3 r = radial(j);
      shell.positions.push_back({centre.x + rim * r.x, centre.y + rim * r.y, centre.z + rim * r.z});
    }
    return first;
  };
  const std::uint32_t lowFirst = addEnd(low, lowRim);
  const std::uint32_t highFirst = addEnd(high, highRim);
  const std::uint32_t lowCentre = static_cast<std::uint32_t>(shell.positions.size());
  if (lowRim > 0) shell.positions.push_back(low);
  const std::uint32_t highCentre = static_cast<std::uint32_t>(shell.positions.size());
  if (highRim > 0) shell.positions.push_back(high);
  const std::uint8_t highEnd = static_cast<std::uint8_t>(1 - lowEnd);
  shell.ends.assign(highFirst, lowEnd);
  shell.ends.resize(lowCentre, highEnd);
  if (lowRim > 0) shell.ends.push_back(lowEnd);
  if (highRim > 0) shell.ends.push_back(highEnd);

  // Counter-clockwise seen from outside: around the axis in the direction
  // from `first` to `second`, low end before high end.
  for (int j = 0; j < n; ++j) {
    const std::uint32_t j0 = static_cast<std::uint32_t>(j);
    const std::uint32_t j1 = static_cast<std::uint32_t>((j + 1) % n);
    if (lowRim == 0) {
      shell.triangles.push_back({{lowFirst, highFirst + j1, highFirst + j0}, {down, j1, j0}});
    } else if (highRim == 0) {
      shell.triangles.push_back({{lowFirst + j0, lowFirst + j1, highFirst}, {j0, j1, up}});
    } else {
      shell.triangles.push_back(
          {{lowFirst + j0, lowFirst + j1, highFirst + j1}, {j0, j1, j1}});
      shell.triangles.push_back(
          {{lowFirst + j0, highFirst + j1, highFirst + j0}, {j0, j1, j0}});
    }
    if (lowRim > 0)
      shell.triangles.push_back({{lowCentre, lowFirst + j1, lowFirst + j0}, {down, down, down}});
    if (highRim > 0)
      shell.triangles.push_back({{highCentre, highFirst + j0, highFirst + j1}, {up, up, up}});
  }
  return true;
}

/// Orders the two ends of a connector running from `start` to `end` along
/// the frame's axis, and makes the shell.
bool makeOrderedShell(MeshShell& shell, const MeshResolution& resolution, Vector3 direction,
                      Vector3 start, double startRim, Vector3 end, double endRim,
                      int turn) {
  const CircleFrame frame = frameOfLine(direction);
  const bool reversed = frame.axis.x != direction.x || frame.axis.y != direction.y ||
                        frame.axis.z != direction.z;
  if (reversed)
    return makeConeShell(shell, resolution, frame, end, endRim, start, startRim, turn, 1);
  return makeConeShell(shell, resolution, frame, start, startRim, end, endRim, turn, 0);
}

Vector3 directionOf(const SegmentGeometry& geometry) {
  return {geometry.dx / geometry.length, geometry.dy / geometry.length,
          geometry.dz / geometry.length};
}

}  // namespace

bool makeStraightShell(MeshShell& shell, const MeshResolution& resolution, const DotPoint& from,
                       const DotPoint& to, const SegmentGeometry& geometry, int turn) {
  if (!(from.radius > 0)) {
    clearShell(shell);
    return false;
  }
  return makeOrderedShell(shell, resolution, directionOf(geometry), {from.x, from.y, from.z},
                          from.radius, {to.x, to.y, to.z}, from.radius, turn);
}

std::optional<ShellKind> straightShellKind(const DotPoint& from, const DotPoint& to) {
  if (!(from.radius > 0)) return std::nullopt;
  return conePieceKind({from.x, from.y, from.z}, from.radius, {to.x, to.y, to.z}, from.radius);
}

std::optional<ShellKind> taperedShellKind(const DotPoint& from, const SegmentGeometry& geometry,
                                          const TaperedShape& shape) {
  const ConeEnds ends = computeConeEnds(shape, from, geometry);
  return conePieceKind(ends.basePoint, ends.baseRadius, ends.apexPoint, ends.apexRadius);
}

bool makeTaperedShell(MeshShell& shell, const MeshResolution& resolution, const DotPoint& from,
                      const SegmentGeometry& geometry, const TaperedShape& shape, int turn) {
  const ConeEnds ends = computeConeEnds(shape, from, geometry);
  return makeOrderedShell(shell, resolution, directionOf(geometry),
                          {ends.basePoint.x, ends.basePoint.y, ends.basePoint.z}, ends.baseRadius,
                          {ends.apexPoint.x, ends.apexPoint.y, ends.apexPoint.z}, ends.apexRadius,
                          turn);
}

int nextConnectorTurn(ConnectorTurns& turns, const DotPoint& from, const DotPoint& to) {
  if (turns.written == 0) turns.firstStart = from;
  int turn = static_cast<int>(turns.written % 2);
  if (turns.written > 0 && turn == 0 && to.x == turns.firstStart.x &&
      to.y == turns.firstStart.y && to.z == turns.firstStart.z)
    turn = 2;
  ++turns.written;
  return turn;
}

}  // namespace zelk
