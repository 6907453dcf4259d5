/*
 * Turns dots and connectors into shells held in one reused maker, choosing for each how finely its
 * circles are divided. startMeshMaker must run first, since it sets the finest tables and the
 * tolerance. Each make call then takes the tables for its shape's largest radius, fills the sphere
 * or connector shell and leaves `maker.shell` pointing at it. Connectors also draw on the shared
 * turn state, so they must be made in drawing order.
 */
#include <algorithm>
#include <cmath>

#include "geometry/mesh_shell.h"

namespace zelk {

int segmentsForTolerance(double radius, double tolerance, int most) {
  if (!(tolerance > 0) || !(radius > 0) || !std::isfinite(radius)) return most;
  const double pi = std::acos(-1.0);
  const double cosine = 1 - tolerance / radius;
  if (cosine <= -1) return std::min(3, most);  // a tolerance past the diameter
  // acos of 1 (a tolerance lost against the radius) is 0: infinitely many.
  const double n = std::ceil(pi / std::acos(cosine));
  // Written as a negation so that infinity also ends here, before the cast to int, which could not
  // hold it. Radius 1 with tolerance 0.1 gives pi / acos(0.9), about 6.97, so 7 segments unless
  // `most` is 7 or less.
  if (!(n < most)) return most;
  return n < 3 ? 3 : static_cast<int>(n);
}

void startMeshMaker(MeshMaker& maker, int segments, double tolerance) {
  maker.resolution = makeMeshResolution(segments);
  maker.tolerance = tolerance;
  maker.resolutions.clear();
  // Emptying the sphere makes the next dot build its normals and triangles afresh.
  maker.sphere = {};
  maker.shell = nullptr;
  maker.turns = {};
}

const MeshResolution& resolutionFor(MeshMaker& maker, double radius, bool sphere) {
  const int most = maker.resolution.segments;
  int n = segmentsForTolerance(radius, maker.tolerance, most);
  // A sphere's meridians span pi / bands: where that is more than a step
  // around (an odd count), one step more keeps them within the tolerance too.
  if (sphere && n < most && 2 * sphereBandsFor(n) < n) ++n;
  if (n == most) return maker.resolution;
  // Growing the vector may move its tables, so a reference returned earlier must not be used after
  // another call.
  if (maker.resolutions.size() <= static_cast<std::size_t>(n)) maker.resolutions.resize(n + 1);
  MeshResolution& tables = maker.resolutions[static_cast<std::size_t>(n)];
  if (tables.segments == 0) tables = makeMeshResolution(n);
  return tables;
}

double straightShellRadius(const DotPoint& from) { return from.radius; }

double taperedShellRadius(const DotPoint& from, const SegmentGeometry& geometry,
                          const TaperedShape& shape) {
  const ConeEnds ends = computeConeEnds(shape, from, geometry);
  return std::max(ends.baseRadius, ends.apexRadius);
}

bool makeDotShell(MeshMaker& maker, const DotPoint& dot) {
  if (!dotShellKind(dot)) return false;
  MeshShell& sphere = maker.sphere;
  maker.shell = &sphere;
  const MeshResolution& resolution = resolutionFor(maker, dot.radius, true);
  // With a tolerance, neighbouring dots may need different segment counts; only an equal layout
  // lets the stored unit normals be reused.
  if (sphere.triangles.empty() ||
      sphere.layout != shellLayoutOf(ShellKind::Sphere, resolution.segments)) {
    makeSphereShell(sphere, resolution, dot);
    return true;
  }
  sphere.centre = {dot.x, dot.y, dot.z};
  sphere.radius = dot.radius;
  for (std::size_t i = 0; i < sphere.normals.size(); ++i) {
    const Vector3& unit = sphere.normals[i];
    sphere.positions[i] = {dot.x + dot.radius * unit.x, dot.y + dot.radius * unit.y,
                           dot.z + dot.radius * unit.z};
  }
  return true;
}

bool makeStraightConnectorShell(MeshMaker& maker, const DotPoint& from, const DotPoint& to,
                                const SegmentGeometry& geometry) {
  maker.shell = &maker.connector;
  const MeshResolution& resolution = resolutionFor(maker, straightShellRadius(from));
  // The turn advances even where no shell results, so alternation follows calls, not drawn shells.
  return makeStraightShell(maker.connector, resolution, from, to, geometry,
                           nextConnectorTurn(maker.turns, from, to));
}

bool makeTaperedConnectorShell(MeshMaker& maker, const DotPoint& from, const DotPoint& to,
                               const SegmentGeometry& geometry, const TaperedShape& shape) {
  maker.shell = &maker.connector;
  const MeshResolution& resolution =
      resolutionFor(maker, taperedShellRadius(from, geometry, shape));
  return makeTaperedShell(maker.connector, resolution, from, geometry, shape,
                          nextConnectorTurn(maker.turns, from, to));
}

}  // namespace zelk
