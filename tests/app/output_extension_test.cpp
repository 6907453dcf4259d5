#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/output_extension.h"

namespace zelk {
namespace {

// Without a language option the extension of the output name, in any case,
// chooses the language; every other name keeps the default, and a language
// option always wins.
TEST(OutputExtension, ChoosesTheLanguageOnlyWithoutALanguageOption) {
  struct Case {
    std::vector<std::string> arguments;
    OutputDialect dialect;
  };
  const std::vector<Case> cases = {
      {{"/o", "x.obj"}, OutputDialect::WavefrontObj},
      {{"/ox.STL"}, OutputDialect::BinaryStl},
      {{"/o", "models/Molecule.Glb"}, OutputDialect::BinaryGltf},
      {{"/o", "x.ply"}, OutputDialect::BinaryPly},
      {{"/o", "Spring.3MF"}, OutputDialect::ThreeMf},
      {{"/3mf", "/o", "x.stl"}, OutputDialect::ThreeMf},
      {{"/o", "x.glb", "/o", "x.pov"}, OutputDialect::PovRay},  // the last name counts
      {{"/o", "x.pov", "/o", "x.ply"}, OutputDialect::BinaryPly},
      {{"/o", "x.pov"}, OutputDialect::PovRay},
      {{"/o", "x.inc"}, OutputDialect::PovRay},
      {{"/o", "x.glb.inc"}, OutputDialect::PovRay},
      {{"/o", "x.objx"}, OutputDialect::PovRay},
      {{"/o", "xobj"}, OutputDialect::PovRay},
      {{"/o", ".stl"}, OutputDialect::PovRay},      // a hidden file's name, no extension
      {{"/o", "dir/.stl"}, OutputDialect::PovRay},
      {{"/o", "-"}, OutputDialect::PovRay},
      {{}, OutputDialect::PovRay},                   // ZELK.POV
      {{"/i", "x.stl"}, OutputDialect::PovRay},      // the input's name chooses nothing
      {{"/l", "/o", "x.glb"}, OutputDialect::BinaryStl},
      {{"/o", "x.glb", "/v"}, OutputDialect::Vivid},
      {{"/pm", "/o", "x.obj"}, OutputDialect::PovRay37},
      {{"/g", "/o", "x.glb"}, OutputDialect::BinaryGltf},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& argument : c.arguments) label += argument + " ";
    SCOPED_TRACE(label);
    EXPECT_EQ(parseCommandLine(c.arguments).options.dialect, c.dialect);
  }
}

TEST(OutputExtension, WarnsOfALanguageOptionWithAnotherLanguagesExtension) {
  const auto warningFor = [](const std::vector<std::string>& arguments) {
    return outputNameMismatchWarning(parseCommandLine(arguments).options);
  };
  EXPECT_EQ(warningFor({"/l", "/o", "x.glb"}),
            "\nZELK WARN: the output name \"x.glb\" has the extension of binary glTF, but binary "
            "STL is written\n");
  EXPECT_EQ(warningFor({"/p", "/o", "part.OBJ"}),
            "\nZELK WARN: the output name \"part.OBJ\" has the extension of Wavefront OBJ, but "
            "POV-Ray 3.7 is written\n");
  // The name is shown as every text of the user's is: no raw control bytes.
  EXPECT_EQ(warningFor({"/w", "/o", "a\x1b[2Jb.ply"}),
            "\nZELK WARN: the output name \"a?[2Jb.ply\" has the extension of binary PLY, but "
            "Wavefront OBJ is written\n");
  for (const std::vector<std::string>& quiet :
       {std::vector<std::string>{"/l", "/o", "x.stl"}, {"/o", "x.glb"}, {"/v", "/o", "x.pov"},
        {"/y", "/o", "x.out"}, {"/g", "/o", "-"}, {"/w"}}) {
    SCOPED_TRACE(quiet.back());
    EXPECT_EQ(warningFor(quiet), std::nullopt);
  }
}

}  // namespace
}  // namespace zelk
