/*
 * Writes one bounded_by block around a strand or around the whole object. The enlarged box, the
 * centre and the sphere radius all come from computeBoundingVolume, and the options pick one of
 * three shapes to print: a box, a sphere primitive or a scaled `Dot`. The placeholder transforms
 * and the summary follow where asked for.
 */
#include "scene_text/bounding_summary.h"
#include "raytracers/povray10.h"
#include "raytracers/primitives.h"

namespace zelk {

void emitBoundingVolume(SceneText& out, const RunOptions& options, bool nested,
                        const BoundsBox& bounds) {
  const int precision = options.precision;
  const std::string_view nest = nested ? "   " : "";
  const BoundingVolume volume = computeBoundingVolume(bounds, options.fudgePercent);
  const BoundsBox& box = volume.fudged;

  writeText(out, "   ");
  writeText(out, nest);
  writeText(out, "bounded_by {\n");

  if (!options.sphereBounds) {
    // The box ends with a blank after its line feed, which starts the next line.
    writeText(out, nest);
    writeText(out, "      box { < ");
    emitBlankSignTriple(out, precision, box.minX, box.minY, box.minZ);
    writeText(out, "> <");
    emitBlankSignTriple(out, precision, box.maxX, box.maxY, box.maxZ);
    // The trailing blank pushes the next line in by one: a nested block's closing brace stands
    // after six blanks here, but after five with the sphere shapes.
    writeText(out, "> }\n ");
  } else if (options.useSpherePrimitives) {
    writeText(out, nest);
    writeText(out, "      sphere { < ");
    emitBlankSignTriple(out, precision, volume.centreX, volume.centreY, volume.centreZ);
    writeText(out, "> ");
    writeBlankSignNumber(out, precision, volume.sphereRadius);
    writeText(out, " }\n");
  } else {
    const double radius = volume.sphereRadius;
    writeText(out, nest);
    writeText(out, "      quadric {\n");
    writeText(out, nest);
    writeText(out, "         Dot\n");
    writeText(out, nest);
    // `Dot` is a unit sphere at the origin, so it is scaled before it is moved; the other order
    // would scale the centre as well.
    writeText(out, "         scale <");
    emitBlankSignTriple(out, precision, radius, radius, radius);
    writeText(out, ">\n");
    writeText(out, nest);
    writeText(out, "         translate <");
    emitBlankSignTriple(out, precision, volume.centreX, volume.centreY, volume.centreZ);
    writeText(out, ">\n");
    writeText(out, nest);
    writeText(out, "      }\n");
  }

  if (options.preTextureTransforms)
    emitPlaceholderTransforms(out, nested ? "            " : "         ");

  writeText(out, nest);
  writeText(out, "  }\n");

  // The summary is handed the bounds as they came in, not the enlarged box.
  if (options.boundingSummary) writeBoundingSummary(out, precision, nest, bounds);
}

}  // namespace zelk
