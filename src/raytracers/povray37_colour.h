#pragma once

#include "core/dot_point.h"
#include "core/run_options.h"
#include "core/vector3.h"
#include "scene_text/scene_text.h"

namespace zelk {

// The colours of the POV-Ray 3.7 language. A coloured piece gets a texture of
// its own, the object's texture with the colour as its pigment; a piece
// without colour has none and takes the object's. Colours are written as
// `srgb`, which POV-Ray turns into linear light, with 4 decimals whatever the
// run's precision: 1/255 is 0.0039, so no 8-bit shade is lost.

/// Decimals of the numbers that place a connector's colours along it: they
/// place colours, not shapes, so the run's precision does not cut them.
inline constexpr int povRay37PatternPrecision = 9;

/// Appends " texture { <texture> pigment { srgb <r, g, b> } }" for a
/// coloured dot's sphere. False, and nothing written, for a dot without
/// colour.
bool writePovRay37DotTexture(SceneText& member, const RunOptions& options, const DotPoint& dot);

/// Appends the texture of a connector piece from `from` to `to` whose two
/// ends (cylinder or cone ends) are `pieceStart` and `pieceEnd`. Between two
/// colours, the colour runs from the first dot's at its centre to the
/// second's at its centre, as written at the run's precision, mixed in
/// linear light by a gradient whose colour map holds each end's colour flat
/// beyond its centre; the gradient's period is chosen long enough that no
/// part of the piece reaches the point where it repeats. With one colour the
/// piece is that colour (a connector whose first dot has none takes the
/// second's). False, and nothing written, when neither dot has a colour.
bool writePovRay37ConnectorTexture(SceneText& member, const RunOptions& options,
                                   const DotPoint& from, const DotPoint& to,
                                   const Vector3& pieceStart, const Vector3& pieceEnd);

}  // namespace zelk
