/*
 * Pins the console banner and help screen that users see, in two independent ways. One test
 * compares the complete text with a transcription kept here, so a change of wording has to be made
 * in both places. The other splits the screen into rows and checks their count, width and frame,
 * which catches a row that was mistyped the same way in the code and in the transcription. Both
 * rely on the help screen starting with the banner text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/console_texts.h"
#include "scene_text/file_header.h"

namespace zelk {
namespace {

// The first notice line is the one the scene file header carries.
const std::string expectedBanner = "\n  Zelkon [ZELK] 2.3\n  " + std::string(makersNotice) +
                                   "\n  Dots in, spheres and cones out.\n";

TEST(ConsoleTexts, BannerIsTitleAndTwoNoticeLines) {
  EXPECT_EQ(bannerText(), expectedBanner);
}

// The whole screen, byte for byte: a stray blank or colon in the box would
// be visible to every user who mistypes an option.
TEST(ConsoleTexts, HelpScreenIsBannerBoxAndLineFeed) {
  // Each row literal starts with its own line feed except the first, because the banner already
  // ends with one. The lone line feed at the end closes the last row. A new option needs its row
  // here and a higher row count in the test below.
  const std::string expected =
      expectedBanner +
      ": ------------------------------------------------------------------------- :"
      "\n: Syntax: ZELK [options (see below)]                                        :"
      "\n: ------------------------------------------------------------------------- :"
      "\n: /iinfile  : input filename:        default - ZELK.ZLK                     :"
      "\n: /swc      : read the input as SWC (neuron morphology)                     :"
      "\n: /ooutfile : output filename:       default - ZELK.POV                     :"
      "\n: /nobjname : object/composite name: default - YourThing                    :"
      "\n: /ttexture : texture name           default - ZELK_Texture                 :"
      "\n: /s        : use Sphere primitives instead of quadric spheres              :"
      "\n: /c        : Connect first and final dots                                  :"
      "\n: /k[#]     : smooth tube: a spline through the dots, tolerance #           :"
      "\n: /m        : create multiple autonomous composites                         :"
      "\n: /#        : precision value of output - default = 6 decimal places        :"
      "\n: /f#       : bounding Fudge factor - default = 0 % of primary bound value  :"
      "\n: /v | x    : write Vivid or PolyRay output                                 :"
      "\n: /p | pm   : write POV-Ray 3.7 syntax, with union or merge                 :"
      "\n: /w | l    : write a Wavefront OBJ or binary STL mesh                      :"
      "\n: /g | y    : write a binary glTF (.glb) or binary PLY mesh                 :"
      "\n: /gi | gz  : glTF: spheres shared as instances | meshopt-compressed        :"
      "\n: /3mf      : write a 3MF package for slicers (3D printing)                 :"
      "\n: /r#       : mesh Resolution: segments around a circle - default = 24      :"
      "\n: /a#       : mesh chord tolerance: segments follow each radius             :"
      "\n: /u[size]  : one watertight solid per object, voxel size in file units     :"
      "\n: /so | co  : generate Spheres or Connectors Only                           :"
      "\n: /d        : do not include ZELK #declar-ations in output                  :"
      "\n: /b        : include bounding summary in output                            :"
      "\n: /bs       : use spheres/quadric spheres for bounding; default - boxes     :"
      "\n: /c1       : generate cylindrical connectors only                          :"
      "\n: /sc       : add pre-texture-application transforms                        :"
      "\n: /q        : quiet: only warnings and errors on the console                :"
      "\n: more      : man zelk: ZELK 2 language, /^, /i - and /o -, --version       :"
      "\n";
  EXPECT_EQ(helpScreenText(), expected);
}

// Independent of the transcription above: the box is 30 framed lines of 77
// characters, the percent sign appears once, and there is no closing rule.
TEST(ConsoleTexts, EveryBoxLineIsFramedAnd77Wide) {
  const std::string screen = helpScreenText();
  // Fatal on failure, because the prefix removed below is only known to be the banner, and no
  // longer than the screen, once this holds.
  ASSERT_EQ(screen.substr(0, bannerText().size()), bannerText());
  // The view and the rows cut from it point into the local string, which therefore has to stay
  // alive and unchanged until the end of the test.
  std::string_view box(screen);
  box.remove_prefix(bannerText().size());
  ASSERT_FALSE(box.empty());
  ASSERT_EQ(box.back(), '\n');
  // Without this the final line feed would yield an extra, empty row, and both the count and the
  // width checks would fail.
  box.remove_suffix(1);

  std::vector<std::string_view> lines;
  // Splits at line feeds: for "ab\ncd" the first pass finds 2, stores "ab" and moves to 3; the
  // second finds nothing, stores "cd" as the rest and stops.
  for (std::size_t start = 0;;) {
    const std::size_t end = box.find('\n', start);
    lines.push_back(box.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Two rules with the syntax row between them make 3, and the 28 rows below them give 31.
  ASSERT_EQ(lines.size(), 31U);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("box line " + std::to_string(i + 1));
    EXPECT_EQ(lines[i].size(), 77U);
    EXPECT_EQ(lines[i].substr(0, 2), ": ");
    EXPECT_EQ(lines[i].substr(lines[i].size() - 2), " :");
  }
  // A doubled percent sign is the printf escape, which would show up literally in text that is not
  // used as a format.
  EXPECT_EQ(screen.find("%%"), std::string::npos);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](std::string_view line) { return line.find(" 0 % of ") != line.npos; }));
  EXPECT_EQ(lines.back().find("---"), std::string_view::npos);
}

}  // namespace
}  // namespace zelk
