#pragma once

#include <string_view>

#include "scene_text/scene_text.h"

namespace zelk {

// The shared pieces of scene text. None writes indentation of its own: a
// caller writes the blanks of its line first. Vectors and plain numbers use
// "%.*lf"; the line primitives use "% .*lf" so that signs line up.

/// "x y z", separated by one blank.
void emitVector(SceneText& out, int precision, double x, double y, double z);
/// "<x, y, z>".
void emitBracketVector(SceneText& out, int precision, double x, double y, double z);
/// One plain number.
void emitNumber(SceneText& out, int precision, double value);
/// Nine blanks.
void emitIndent9(SceneText& out);
/// Twelve blanks.
void emitIndent12(SceneText& out);
/// "x y z" in the blank-sign format, separated by one blank: the numbers of
/// the line primitives, for lines of other shapes.
void emitBlankSignTriple(SceneText& out, int precision, double x, double y, double z);
/// "translate <x y z>\n"; the keyword field is ten characters wide.
void emitTranslateLine(SceneText& out, int precision, double x, double y, double z);
/// "scale     <x y z>\n".
void emitScaleLine(SceneText& out, int precision, double x, double y, double z);
/// "rotate    <x y z>\n".
void emitRotateLine(SceneText& out, int precision, double x, double y, double z);
/// "sphere { <x y z> radius }\n".
void emitSphereLine(SceneText& out, int precision, double x, double y, double z, double radius);
/// "plane { <a b c> d }\n".
void emitPlaneLine(SceneText& out, int precision, double a, double b, double c, double d);
/// "plane { <a b c> d inverse } \n" (a blank before the line end).
void emitInversePlaneLine(SceneText& out, int precision, double a, double b, double c, double d);

}  // namespace zelk
