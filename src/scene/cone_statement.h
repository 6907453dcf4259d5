#pragma once

#include "app/run_options.h"
#include "scene/scene_text.h"

namespace zelk {

/// A point of the scene.
struct ScenePoint {
  double x = 0;
  double y = 0;
  double z = 0;
};

/// The two ends of the cone as the Vivid and PolyRay cone statements take
/// them: the base always at the current dot, the apex at the next one.
struct ConeEnds {
  ScenePoint basePoint;
  double baseRadius = 0;
  ScenePoint apexPoint;
  double apexRadius = 0;
};

/// Vivid's cone statement, on one line; Vivid's y axis is the dot file's z
/// axis, so each point is written x, z, y.
void emitVividCone(SceneText& out, int precision, const ConeEnds& ends);

/// PolyRay's cone object, on one line, with the run's texture and the
/// declared identity transform.
void emitPolyRayCone(SceneText& out, const RunOptions& options, const ConeEnds& ends);

}  // namespace zelk
