#include "geometry/mesh_shell.h"

namespace zelk {

void makeSphereShell(MeshShell& shell, const MeshResolution& resolution, const DotPoint& dot) {
  shell.positions.clear();
  shell.normals.clear();
  shell.triangles.clear();
  shell.ends.clear();
  shell.sphere = true;
  shell.straight = false;
  shell.centre = {dot.x, dot.y, dot.z};
  shell.radius = dot.radius;
  shell.layout = shellLayoutOf(ShellKind::Sphere, resolution.segments);
  const int n = resolution.segments;
  const int rings = resolution.sphereBands - 1;

  auto addVertex = [&](Vector3 unit) {
    shell.normals.push_back(unit);
    shell.positions.push_back(
        {dot.x + dot.radius * unit.x, dot.y + dot.radius * unit.y, dot.z + dot.radius * unit.z});
  };
  addVertex({0, 0, 1});
  for (int k = 1; k <= rings; ++k) {
    for (int j = 0; j < n; ++j) {
      addVertex({resolution.bandSin[k] * resolution.longitudeCos[j],
                 resolution.bandSin[k] * resolution.longitudeSin[j], resolution.bandCos[k]});
    }
  }
  addVertex({0, 0, -1});

  // Position and normal share their index on a sphere.
  auto addTriangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    shell.triangles.push_back({{a, b, c}, {a, b, c}});
  };
  // Ring k (1 to rings) vertex j: going down the rings and around in the
  // direction of increasing longitude, each triangle turns counter-clockwise
  // seen from outside.
  auto at = [n](int k, int j) { return static_cast<std::uint32_t>(1 + (k - 1) * n + j % n); };
  const std::uint32_t south = static_cast<std::uint32_t>(1 + rings * n);
  for (int j = 0; j < n; ++j) addTriangle(0, at(1, j), at(1, j + 1));
  for (int k = 1; k < rings; ++k) {
    for (int j = 0; j < n; ++j) {
      addTriangle(at(k, j), at(k + 1, j), at(k + 1, j + 1));
      addTriangle(at(k, j), at(k + 1, j + 1), at(k, j + 1));
    }
  }
  for (int j = 0; j < n; ++j) addTriangle(south, at(rings, j + 1), at(rings, j));
}

}  // namespace zelk
