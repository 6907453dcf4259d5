#include "raytracers/vivid.h"

#include "scene_text/file_header.h"
#include "raytracers/primitives.h"

namespace zelk {

void emitVividCone(SceneText& out, int precision, const ConeEnds& ends) {
  writeText(out, "cone = { base = ");
  emitVector(out, precision, ends.basePoint.x, ends.basePoint.z, ends.basePoint.y);
  writeText(out, "; base_radius = ");
  emitNumber(out, precision, ends.baseRadius);
  writeText(out, "; apex = ");
  emitVector(out, precision, ends.apexPoint.x, ends.apexPoint.z, ends.apexPoint.y);
  writeText(out, "; apex_radius = ");
  emitNumber(out, precision, ends.apexRadius);
  writeText(out, "; }\n");
}

void writeSceneStart(VividScene&, SceneText& out, const RunOptions&, const SceneFacts&) {
  emitFileHeader(out);  // Vivid's objects name no declarations
}

void writeDot(VividScene&, SceneText& out, const RunOptions& options, const DotPoint& dot,
              DotRole) {
  writeText(out, "sphere = { center = ");
  emitVector(out, options.precision, dot.x, dot.z, dot.y);
  writeText(out, "; radius = ");
  emitNumber(out, options.precision, dot.radius);
  writeText(out, "; }\n");
}

void writeConnector(VividScene&, SceneText& out, const RunOptions& options, const DotPoint& from,
                    const DotPoint& to, const ConnectorShape& connector) {
  // Kept on purpose: a straight cone carries each dot's own centre and
  // radius, so under /c1 its apex has the second dot's radius.
  if (connector.kind == ConnectorKind::Cylinder)
    emitVividCone(out, options.precision,
                  {{from.x, from.y, from.z}, from.radius, {to.x, to.y, to.z}, to.radius});
  else
    emitVividCone(out, options.precision, connector.ends);
}

}  // namespace zelk
