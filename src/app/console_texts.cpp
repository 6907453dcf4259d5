#include "app/console_texts.h"

#include <string_view>

#include "scene_text/file_header.h"

namespace zelk {

namespace {

/// What the program does, in one line, under the maker's notice (which the
/// scene file header carries too).
constexpr std::string_view taglineNotice = "Dots in, spheres and cones out.";

/// The option box, line by line; each line after the first brings its own
/// leading line feed, because the banner already ends with one. The percent
/// sign in the fudge line is printed once.
constexpr std::string_view optionBox[] = {
    ": ------------------------------------------------------------------------- :",
    "\n: Syntax: ZELK [options (see below)]                                        :",
    "\n: ------------------------------------------------------------------------- :",
    "\n: /iinfile  : input filename:        default - ZELK.ZLK                     :",
    "\n: /ooutfile : output filename:       default - ZELK.POV                     :",
    "\n: /nobjname : object/composite name: default - YourThing                    :",
    "\n: /ttexture : texture name           default - ZELK_Texture                 :",
    "\n: /s        : use Sphere primitives instead of quadric spheres              :",
    "\n: /c        : Connect first and final dots                                  :",
    "\n: /m        : create multiple autonomous composites                         :",
    "\n: /#        : precision value of output - default = 6 decimal places        :",
    "\n: /f#       : bounding Fudge factor - default = 0 % of primary bound value  :",
    "\n: /v | x    : write Vivid or PolyRay output                                 :",
    "\n: /p | pm   : write POV-Ray 3.7 syntax, with union or merge                 :",
    "\n: /w | l    : write a Wavefront OBJ or binary STL mesh                      :",
    "\n: /g | y    : write a binary glTF (.glb) or binary PLY mesh                 :",
    "\n: /r#       : mesh Resolution: segments around a circle - default = 24      :",
    "\n: /u[size]  : one watertight solid per object, voxel size in file units     :",
    "\n: /so | co  : generate Spheres or Connectors Only                           :",
    "\n: /d        : do not include ZELK #declar-ations in output                  :",
    "\n: /b        : include bounding summary in output                            :",
    "\n: /bs       : use spheres/quadric spheres for bounding; default - boxes     :",
    "\n: /c1       : generate cylindrical connectors only                          :",
    "\n: /sc       : add pre-texture-application transforms                        :",
};

}  // namespace

std::string bannerText() {
  std::string text = "\n  Zelkon [ZELK] 2.3";
  text += "\n  ";
  text += makersNotice;
  text += "\n  ";
  text += taglineNotice;
  text += "\n";
  return text;
}

std::string helpScreenText() {
  std::string text = bannerText();
  for (std::string_view line : optionBox) {
    text += line;
  }
  text += "\n";
  return text;
}

std::string versionText() {
  std::string text(programAndVersion);
  text += "  ";
  text += makersNotice;
  text += "\n";
  return text;
}

}  // namespace zelk
