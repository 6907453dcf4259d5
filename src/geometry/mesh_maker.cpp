#include "geometry/mesh_shell.h"

namespace zelk {

void startMeshMaker(MeshMaker& maker, int segments) {
  maker.resolution = makeMeshResolution(segments);
  maker.turns = {};
}

bool makeDotShell(MeshMaker& maker, const DotPoint& dot) {
  if (!(dot.radius > 0)) return false;
  makeSphereShell(maker.shell, maker.resolution, dot);
  return true;
}

bool makeStraightConnectorShell(MeshMaker& maker, const DotPoint& from, const DotPoint& to,
                                const SegmentGeometry& geometry) {
  return makeStraightShell(maker.shell, maker.resolution, from, to, geometry,
                           nextConnectorTurn(maker.turns, from, to));
}

bool makeTaperedConnectorShell(MeshMaker& maker, const DotPoint& from, const DotPoint& to,
                               const SegmentGeometry& geometry, const TaperedShape& shape) {
  return makeTaperedShell(maker.shell, maker.resolution, from, geometry, shape,
                          nextConnectorTurn(maker.turns, from, to));
}

}  // namespace zelk
