// A file with colours in a language that writes none: the scene is the one
// of the same dots without colours, and the run says so once, at the first
// coloured dot line.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assembly/error_cases.h"
#include "support/conversion.h"

namespace zelk::testing {
namespace {

const std::string warning = "\nZELK WARN: colours are not written in this language\n";

std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

struct ColourCase {
  const char* name;
  std::string coloured;  ///< the file with colours
  std::string plain;     ///< the same dots without them
  std::vector<bool RunOptions::*> flags;
  std::string location;  ///< the location line of the first coloured dot
};

TEST(ColourWarning, LanguagesWithoutColoursWarnOnceAndWriteThePlainScene) {
  const std::vector<ColourCase> cases = {
      {"colours from the second dot on",
       ";zelk 2\n0 0 0 1\n; red from here\n1, 0, 0, 1, 1, 0, 0\n2 0 0 1\n3, 0, 0, 1, 0, 1, 0\n",
       ";zelk 2\n0 0 0 1\n; red from here\n1, 0, 0, 1\n2 0 0 1\n3, 0, 0, 1\n", {},
       "dots.zlk:4: 1, 0, 0, 1, 1, 0, 0\n"},
      // /^ silences the run's chatter, never a warning.
      {"the first dot coloured, connectors only, quiet",
       ";zelk 2\n0, 0, 0, 1, 0.5, 0.5, 0.5\n1 0 0 1\n", ";zelk 2\n0, 0, 0, 1\n1 0 0 1\n",
       {&RunOptions::connectorsOnly, &RunOptions::quiet},
       "dots.zlk:2: 0, 0, 0, 1, 0.5, 0.5, 0.5\n"},
      // Under /m the first dot of a strand is read ahead of the main loop.
      {"first colour at a strand's first dot, /m and /c",
       ";zelk 2\n0 0 0 1\n1 0 0 1\n\n5, 0, 0, 1, 0, 0, 1\n6 0 0 1\n",
       ";zelk 2\n0 0 0 1\n1 0 0 1\n\n5, 0, 0, 1\n6 0 0 1\n",
       {&RunOptions::multipleComposites, &RunOptions::closeLoop},
       "dots.zlk:5: 5, 0, 0, 1, 0, 0, 1\n"},
      // Inside a loop the location is the loop's line, met on every run.
      {"colours made by a loop",
       ";zelk 2\nfor i = 0 to 3\n  i, 0, 0, 1, i / 3, 0, 1 - i / 3\nend\n\nfor i = 0 to 1\ni 1 0 1\nend\n",
       ";zelk 2\nfor i = 0 to 3\n  i, 0, 0, 1\nend\n\nfor i = 0 to 1\ni 1 0 1\nend\n", {},
       "dots.zlk:3:   i, 0, 0, 1, i / 3, 0, 1 - i / 3\n"},
  };
  for (const ColourCase& c : cases) {
    for (OutputDialect dialect : {OutputDialect::PovRay, OutputDialect::Vivid,
                                  OutputDialect::PolyRay, OutputDialect::BinaryStl}) {
      SCOPED_TRACE(std::string(c.name) + ", language " + std::to_string(static_cast<int>(dialect)));
      const RunOptions options = dotsRun(dialect, c.flags);
      const Conversion coloured = convertText(c.coloured, options);
      const Conversion plain = convertText(c.plain, options);
      ASSERT_FALSE(coloured.failed) << coloured.console;
      EXPECT_EQ(coloured.scene, plain.scene);
      EXPECT_EQ(occurrences(coloured.console, warning), 1u) << coloured.console;
      EXPECT_NE(coloured.console.find(warning + c.location), std::string::npos)
          << coloured.console;
      EXPECT_EQ(occurrences(plain.console, warning), 0u) << plain.console;
    }
    // POV-Ray 3.7 (with a rehearsal for the blank lines) and the meshes
    // with vertex colours write them, so they have nothing to say.
    for (OutputDialect dialect : {OutputDialect::PovRay37, OutputDialect::WavefrontObj,
                                  OutputDialect::BinaryGltf, OutputDialect::BinaryPly}) {
      const Conversion written = convertText(c.coloured, dotsRun(dialect, c.flags));
      EXPECT_EQ(occurrences(written.console, warning), 0u) << c.name << "\n" << written.console;
      EXPECT_NE(written.scene, convertText(c.plain, dotsRun(dialect, c.flags)).scene) << c.name;
    }
  }
}

}  // namespace
}  // namespace zelk::testing
