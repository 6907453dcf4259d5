/*
 * Makes a run's shells in two reused buffers, one for spheres and one for connectors, and points
 * `maker.shell` at the latest; startMeshMaker comes first, as the shells are built from its
 * tables.
 */
#include "geometry/mesh_shell.h"

namespace zelk {

void startMeshMaker(MeshMaker& maker, int segments) {
  maker.resolution = makeMeshResolution(segments);
  // Emptying the sphere makes the next makeDotShell build it in full, so triangles of an earlier
  // resolution are not reused.
  maker.sphere = {};
  maker.shell = nullptr;
  maker.turns = {};
}

bool makeDotShell(MeshMaker& maker, const DotPoint& dot) {
  // On false, `maker.shell` still points to the shell made before.
  if (!dotShellKind(dot)) return false;
  MeshShell& sphere = maker.sphere;
  maker.shell = &sphere;
  if (sphere.triangles.empty()) {
    makeSphereShell(sphere, maker.resolution, dot);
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
  // The turn is used up even where this returns false and leaves the shell empty.
  return makeStraightShell(maker.connector, maker.resolution, from, to, geometry,
                           nextConnectorTurn(maker.turns, from, to));
}

bool makeTaperedConnectorShell(MeshMaker& maker, const DotPoint& from, const DotPoint& to,
                               const SegmentGeometry& geometry, const TaperedShape& shape) {
  maker.shell = &maker.connector;
  return makeTaperedShell(maker.connector, maker.resolution, from, geometry, shape,
                          nextConnectorTurn(maker.turns, from, to));
}

}  // namespace zelk
