/*
 * Turns a segment count into a sphere's band count and the sine and cosine tables of the angles.
 */
#include <cmath>

#include "geometry/mesh_shell.h"

namespace zelk {

int sphereBandsFor(int segments) {
  // 8 segments give 4 | 1 = 5 bands; 6 give 3, exactly half, so 5; 3 give 1, raised to 3.
  int bands = (segments / 2) | 1;
  if (2 * bands == segments) bands += 2;
  return bands < 3 ? 3 : bands;
}

MeshResolution makeMeshResolution(int segments) {
  MeshResolution r;
  r.segments = segments;
  r.sphereBands = sphereBandsFor(segments);
  const double pi = std::acos(-1.0);
  const double step = 2 * pi / segments;
  for (int j = 0; j < segments; ++j) {
    r.longitudeCos.push_back(std::cos(j * step));
    r.longitudeSin.push_back(std::sin(j * step));
    const double offsets[3] = {0.25, 0.75, 0.5};
    for (int turn = 0; turn < 3; ++turn) {
      const double angle = (j + offsets[turn]) * step;
      r.turnCos[turn].push_back(std::cos(angle));
      r.turnSin[turn].push_back(std::sin(angle));
    }
  }
  // Runs from pole to pole inclusive, so 5 bands give 6 entries.
  for (int k = 0; k <= r.sphereBands; ++k) {
    r.bandCos.push_back(std::cos(k * pi / r.sphereBands));
    r.bandSin.push_back(std::sin(k * pi / r.sphereBands));
  }
  return r;
}

}  // namespace zelk
