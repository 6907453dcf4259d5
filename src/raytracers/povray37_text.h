#pragma once

#include <cstddef>
#include <string_view>

#include "core/run_options.h"
#include "core/vector3.h"
#include "scene_text/scene_text.h"

namespace zelk {

// The fixed texts and the numbers of the POV-Ray 3.7 language. Its numbers
// are in the trimmed form ("1", "0.5", "-2.25", never "-0"): POV-Ray reads any
// decimal form, and the shorter text keeps large scenes small.

/// Room for one "<x, y, z>" in the trimmed form: three numbers and the marks.
inline constexpr std::size_t povRay37VectorRoom = 3 * 400 + 8;

/// Formats "<x, y, z>" with each number trimmed into `text` (room for
/// povRay37VectorRoom characters) and returns its length; throws
/// NumberOutOfRange for a value that is not finite.
std::size_t formatPovRay37Vector(char* text, int precision, double x, double y, double z);

/// True when `a` and `b` print alike as POV-Ray 3.7 vectors at `precision`.
bool endsPrintAlike(const Vector3& a, const Vector3& b, int precision);

/// Appends "<x, y, z>" as formatPovRay37Vector writes it.
void writePovRay37Vector(SceneText& out, int precision, double x, double y, double z);

/// The declarations after the header, each guarded by #ifndef so that the
/// including scene may declare it first: the default texture (the look of
/// the POV-Ray 1.0 prelude's), and with /sc the nine transform placeholders.
void emitPovRay37Declarations(SceneText& out, const RunOptions& options);

/// The end of the whole object: with /sc the three placeholder transforms,
/// then the object's texture, each line after `indent`.
void emitPovRay37ObjectTail(SceneText& out, const RunOptions& options, std::string_view indent);

/// The object's tail without its texture, for an object that is one
/// coloured piece: a second texture would replace the piece's own.
void emitPovRay37ObjectTransforms(SceneText& out, const RunOptions& options,
                                  std::string_view indent);

}  // namespace zelk
