// A numeric locale with a decimal comma, set in this very process, changes
// neither how the dot file's numbers are read nor how the scene's numbers
// are written.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/conversion.h"
#include "support/program_run.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;
using testing::convertText;

bool numbersUseComma() {
  const std::lconv* conventions = std::localeconv();
  return conventions && std::string(conventions->decimal_point) == ",";
}

/// LC_NUMERIC set to a locale with a decimal comma while it lives: an
/// installed one, else one generated into a folder of its own where the
/// system has the sources and localedef. The previous locale and LOCPATH
/// are put back at the end.
struct CommaLocale {
  testing::TempFolder folder;
  std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  std::optional<std::string> previousPath;
  bool pathSet = false;
  bool active = false;

  CommaLocale() {
    if (const char* path = std::getenv("LOCPATH")) previousPath = path;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "de_DE"}) {
      if (std::setlocale(LC_NUMERIC, name) && numbersUseComma()) {
        active = true;
        return;
      }
    }
    if (!fs::exists("/usr/share/i18n/locales/de_DE")) return;
    const std::string make = "localedef -i de_DE -f UTF-8 '" +
                             (folder.path / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0 && !fs::exists(folder.path / "de_DE.UTF-8")) return;
    ::setenv("LOCPATH", folder.path.c_str(), 1);
    pathSet = true;
    active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && numbersUseComma();
  }

  ~CommaLocale() {
    std::setlocale(LC_NUMERIC, previous.c_str());
    if (!pathSet) return;
    if (previousPath)
      ::setenv("LOCPATH", previousPath->c_str(), 1);
    else
      ::unsetenv("LOCPATH");
  }

  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;
};

/// A file that touches every writer: strands, tapered and straight
/// connectors, expressions, variables and fractions.
const std::string richFile =
    "; a little of everything\n"
    "R = 0.25\n"
    "0 0 0 1\n"
    "1.5, 2 * R, -0.75, R * 2\n"
    "3 1 -2 0.5\n"
    "\n"
    "A = 3.5\n"
    "A, A ^ 2 / 7, -A % 2, 1.125\n"
    "-2 0.3333333333 4 0.9\n";

std::vector<RunOptions> richRuns() {
  std::vector<RunOptions> runs(6);
  runs[1].dialect = OutputDialect::Vivid;
  runs[2].dialect = OutputDialect::PolyRay;
  runs[3].multipleComposites = runs[3].useSpherePrimitives = runs[3].sphereBounds = true;
  runs[3].boundingSummary = true;
  runs[3].fudgePercent = 12.5;
  runs[4].closeLoop = runs[4].cylindersOnly = runs[4].preTextureTransforms = true;
  runs[4].precision = 9;
  runs[5].dialect = OutputDialect::PolyRay;
  runs[5].precision = 2;
  runs[5].fudgePercent = 7;
  return runs;
}

TEST(DecimalLocale, ACommaLocaleChangesNothing) {
  std::vector<testing::Conversion> plain;
  for (const RunOptions& options : richRuns()) plain.push_back(convertText(richFile, options));

  CommaLocale comma;
  if (!comma.active) GTEST_SKIP() << "no locale with a decimal comma is installed or can be made";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 1.5);
  ASSERT_EQ(std::string(text), "1,5") << "the locale is not in effect";

  const std::vector<RunOptions> runs = richRuns();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const auto withComma = convertText(richFile, runs[i]);
    ASSERT_FALSE(plain[i].failed) << i;
    EXPECT_FALSE(withComma.failed) << i;
    EXPECT_EQ(withComma.scene, plain[i].scene) << i;
    EXPECT_EQ(withComma.console, plain[i].console) << i;
  }

  // "1.5" is one and a half, written with a point (Vivid writes x, z, y).
  RunOptions vivid;
  vivid.dialect = OutputDialect::Vivid;
  EXPECT_EQ(testing::linesFrom(convertText("0 0 0 1.5\n1.5, 2.25, -0.75, 1.5\n", vivid).scene, 4),
            "sphere = { center = 0.000000 0.000000 0.000000; radius = 1.500000; }\n"
            "cone = { base = 0.000000 0.000000 0.000000; base_radius = 1.500000; "
            "apex = 1.500000 -0.750000 2.250000; apex_radius = 1.500000; }\n"
            "sphere = { center = 1.500000 -0.750000 2.250000; radius = 1.500000; }\n");
}

}  // namespace
}  // namespace zelk
