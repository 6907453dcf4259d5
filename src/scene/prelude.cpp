/*
 * Appends one fixed block of declarations, chosen by dialect, which later scene lines can refer to
 * by name. In the POV-Ray block, Connector_1 is y² + z² = 1 cut to x from 0 to 1, and Connector_2
 * is a cone about y turned onto x, so its radius at x equals |x|. Both therefore lie along x from
 * the origin, ready to be scaled, turned and moved.
 */
#include "scene/prelude.h"

#include <string_view>

namespace zelk {

namespace {

// One literal per written text, in the order they are written; the uneven
// indentation is the declarations' own.
constexpr std::string_view povRayPrelude =
    "#declare ZELK_Texture =\n"
    "    texture {\n"
    "       color red 0.556863 green 0.419608 blue 0.137255\n"
    "       ambient 0.2\n"
    "       diffuse 0.7\n"
    "    }\n\n"
    "#declare Dot =\n"
    "    quadric {\n"
    "       < 1 1 1 >\n"
    "       < 0 0 0 >\n"
    "       < 0 0 0 > -1\n"
    "    }\n\n"
    "#declare Connector_1 = \n"
    "   object {\n"
    "      quadric {\n"
    "         < 0 1 1 >\n"
    "         < 0 0 0 >\n"
    "         < 0 0 0 > -1\n"
    "      }\n"
    "      clipped_by {\n"
    "         plane { < 1 0 0 > 1 }\n"
    "         plane { <-1 0 0 > 0 }\n"
    "      }\n"
    "   }\n\n"
    "#declare Connector_2 =\n"
    "   quadric {\n"
    "      < 1 -1 1 >\n"
    "      < 0  0 0 >\n"
    "      < 0  0 0 > 0\n"
    "      rotate < 0 0 90 >\n"
    "   }\n\n"
    "#declare transx1 = 0\n"
    "#declare transy1 = 0\n"
    "#declare transz1 = 0\n\n"
    "#declare transx2 = 0\n"
    "#declare transy2 = 0\n"
    "#declare transz2 = 0\n\n"
    "#declare scalex1 = 1\n"
    "#declare scaley1 = 1\n"
    "#declare scalez1 = 1\n\n"
    "/*----------------------------------------------------------------------------*/\n\n";

// The zero translation is an identity, so an object that applies ZELK_Transform stays where it is
// until this one declaration is edited.
constexpr std::string_view polyRayPrelude =
    "define ZELK_Texture\n"
    "   texture {\n"
    "      surface {\n"
    "         color <0.556863, 0.419608, 0.137255>\n"
    "         ambient   0.0\n"
    "         diffuse   0.6\n"
    "         specular  1.0\n"
    "         microfacet Phong 3\n"
    "      }\n"
    "   }\n\n"
    "define ZELK_Transform\n"
    "   transform { translate <0, 0, 0> }\n\n";

}  // namespace

// The names have no #ifndef guard, so these values replace any that were declared earlier under
// the same names.
void emitPrelude(SceneText& out, OutputDialect dialect) {
  switch (dialect) {
    case OutputDialect::PovRay:
      writeText(out, povRayPrelude);
      break;
    case OutputDialect::PolyRay:
      writeText(out, polyRayPrelude);
      break;
    // Any dialect without a case above ends here and gets no text, with no error at run time.
    default:
      break;
  }
}

}  // namespace zelk
