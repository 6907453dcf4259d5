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
/// `highRim` about `high`, `height` apart, draws: nothing where its ends
/// coincide, a number is not finite, a rim is below 0 (or not a number) or
/// both rims are 0; else a capped piece, or one to a point where a rim is 0.
std::optional<ShellKind> conePieceKind(Vector3 low, double lowRim, Vector3 high, double highRim,
                                       double height) {
  if (!(height > 0) || !std::isfinite(height) || !(lowRim >= 0) || !(highRim >= 0) ||
      (lowRim == 0 && highRim == 0) || !isFinite(low) || !isFinite(high))
    return std::nullopt;
  return lowRim == 0 || highRim == 0 ? ShellKind::Apex : ShellKind::Capped;
}

std::optional<ShellKind> conePieceKind(Vector3 low, double lowRim, Vector3 high, double highRim) {
  return conePieceKind(low, lowRim, high, highRim, length(high - low));
}

void clearShell(MeshShell& shell) {
  shell.positions.clear();
  shell.normals.clear();
  shell.triangles.clear();
  shell.ends.clear();
  shell.sphere = false;
  shell.layout = 0;
  shell.straight = false;
}

/// Which of a cone piece's ends are apexes and which of the connector's dots
/// its low end belongs to: with the resolution, all that its triangles and
/// the ends of its positions depend on.
struct ConeLayout {
  std::uint32_t n;      ///< segments around
  bool lowApex;         ///< the low end is a point
  bool highApex;        ///< the high end is a point
  std::uint8_t lowEnd;  ///< 0 or 1, the dot of the low end

  std::uint32_t lowFirst() const { return 0; }
  std::uint32_t highFirst() const { return lowApex ? 1 : n; }
  std::uint32_t lowCentre() const { return highFirst() + (highApex ? 1 : n); }
  std::uint32_t highCentre() const { return lowCentre() + (lowApex ? 0 : 1); }
  std::uint32_t positions() const { return highCentre() + (highApex ? 0 : 1); }
  std::uint32_t down() const { return n; }    ///< the normal along the axis, downwards
  std::uint32_t up() const { return n + 1; }  ///< and upwards
};

/// True when `shell` holds the triangles and ends of `layout` already: a
/// connector like the one before it (the usual case) keeps them, and only
/// its positions and normals are made again.
bool hasConeLayout(const MeshShell& shell, const ConeLayout& layout) {
  const std::size_t triangles = layout.lowApex || layout.highApex ? 2 * layout.n : 4 * layout.n;
  if (shell.sphere || shell.normals.size() != layout.n + 2 ||
      shell.positions.size() != layout.positions() || shell.ends.size() != layout.positions() ||
      shell.triangles.size() != triangles)
    return false;
  // The two pieces to a point have the same sizes: only the one whose low
  // end is the point starts with a triangle on the downward normal.
  return (shell.triangles[0].normal[0] == layout.down()) == layout.lowApex &&
         shell.ends[0] == layout.lowEnd;
}

/// Lays `shell` out for `layout`: its sizes, the ends of its positions and
/// its triangles, counter-clockwise seen from outside: around the axis in
/// the direction from the frame's `first` to its `second`, low end before
/// high end.
void layOutCone(MeshShell& shell, const ConeLayout& layout) {
  const std::uint32_t n = layout.n;
  const std::uint32_t lowFirst = layout.lowFirst(), highFirst = layout.highFirst();
  const std::uint32_t lowCentre = layout.lowCentre(), highCentre = layout.highCentre();
  const std::uint32_t down = layout.down(), up = layout.up();
  shell.sphere = false;
  shell.layout = layout.lowApex || layout.highApex
                     ? shellLayoutOf(ShellKind::Apex, static_cast<int>(n), layout.lowApex)
                     : shellLayoutOf(ShellKind::Capped, static_cast<int>(n));
  shell.normals.resize(n + 2);
  shell.positions.resize(layout.positions());
  const std::uint8_t highEnd = static_cast<std::uint8_t>(1 - layout.lowEnd);
  shell.ends.assign(highFirst, layout.lowEnd);
  shell.ends.resize(lowCentre, highEnd);
  if (!layout.lowApex) shell.ends.push_back(layout.lowEnd);
  if (!layout.highApex) shell.ends.push_back(highEnd);

  shell.triangles.clear();
  for (std::uint32_t j0 = 0; j0 < n; ++j0) {
    const std::uint32_t j1 = (j0 + 1) % n;
    if (layout.lowApex) {
      shell.triangles.push_back({{lowFirst, highFirst + j1, highFirst + j0}, {down, j1, j0}});
    } else if (layout.highApex) {
      shell.triangles.push_back({{lowFirst + j0, lowFirst + j1, highFirst}, {j0, j1, up}});
    } else {
      shell.triangles.push_back(
          {{lowFirst + j0, lowFirst + j1, highFirst + j1}, {j0, j1, j1}});
      shell.triangles.push_back(
          {{lowFirst + j0, highFirst + j1, highFirst + j0}, {j0, j1, j0}});
    }
    if (!layout.lowApex)
      shell.triangles.push_back({{lowCentre, lowFirst + j1, lowFirst + j0}, {down, down, down}});
    if (!layout.highApex)
      shell.triangles.push_back({{highCentre, highFirst + j0, highFirst + j1}, {up, up, up}});
  }
}

/// The closed shell of the cone piece from the circle of `lowRim` about
/// `low` to the circle of `highRim` about `high`, `high` lying further along
/// the frame's axis; a rim of 0 is an apex, any other is capped. `lowEnd`
/// (0 or 1) tells which of the connector's dots `low` belongs to.
bool makeConeShell(MeshShell& shell, const MeshResolution& resolution, const CircleFrame& frame,
                   Vector3 low, double lowRim, Vector3 high, double highRim, int turn,
                   std::uint8_t lowEnd) {
  const double height = length(high - low);
  if (!conePieceKind(low, lowRim, high, highRim, height)) {
    clearShell(shell);
    return false;
  }
  const ConeLayout layout{static_cast<std::uint32_t>(resolution.segments), lowRim == 0,
                          highRim == 0, lowEnd};
  if (!hasConeLayout(shell, layout)) layOutCone(shell, layout);

  // Per direction around: its normal (the same all along a line of the
  // cone's side) and its point on each circle; then the two axis normals
  // and the caps' centres.
  const int n = resolution.segments;
  const double* cosines = resolution.turnCos[turn].data();
  const double* sines = resolution.turnSin[turn].data();
  const double rise = highRim - lowRim;
  const double slant = std::sqrt(height * height + rise * rise);
  // Held in locals, so that no store into the shell can be thought to
  // change them; `tilt` is the same product for every direction.
  const Vector3 first = frame.first, second = frame.second;
  const Vector3 tilt{rise * frame.axis.x, rise * frame.axis.y, rise * frame.axis.z};
  Vector3* normals = shell.normals.data();
  Vector3* lowCircle = shell.positions.data() + layout.lowFirst();
  Vector3* highCircle = shell.positions.data() + layout.highFirst();
  for (int j = 0; j < n; ++j) {
    const Vector3 r{cosines[j] * first.x + sines[j] * second.x,
                    cosines[j] * first.y + sines[j] * second.y,
                    cosines[j] * first.z + sines[j] * second.z};
    normals[j] = {(height * r.x - tilt.x) / slant, (height * r.y - tilt.y) / slant,
                  (height * r.z - tilt.z) / slant};
    if (!layout.lowApex)
      lowCircle[j] = {low.x + lowRim * r.x, low.y + lowRim * r.y, low.z + lowRim * r.z};
    if (!layout.highApex)
      highCircle[j] = {high.x + highRim * r.x, high.y + highRim * r.y, high.z + highRim * r.z};
  }
  normals[layout.down()] = frame.axis * -1;
  normals[layout.up()] = frame.axis;
  if (layout.lowApex) {
    *lowCircle = low;
  } else {
    shell.positions[layout.lowCentre()] = low;
  }
  if (layout.highApex) {
    *highCircle = high;
  } else {
    shell.positions[layout.highCentre()] = high;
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
  const bool made =
      makeOrderedShell(shell, resolution, directionOf(geometry), {from.x, from.y, from.z},
                       from.radius, {to.x, to.y, to.z}, from.radius, turn);
  shell.straight = made;
  return made;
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
  shell.straight = false;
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
  if (turns.branch) turn = 2;
  ++turns.written;
  return turn;
}

}  // namespace zelk
