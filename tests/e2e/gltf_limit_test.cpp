// A glTF past the 4 GiB of its 32-bit lengths stops before anything is
// written, with a message that says so and names what makes it fit; the
// same dots as copies of one sphere (/gi) fit.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/program_run.h"

namespace zelk {
namespace {

TEST(GltfLimit, AFileOver4GiBStopsBeforeAnythingIsWrittenAndSaysWhatFits) {
  testing::TempFolder folder;
  // At /r1000 a sphere takes about 24 MB of glTF: 200 of them pass 4 GiB.
  std::string dots;
  for (int i = 0; i < 200; ++i) dots += std::to_string(3 * i) + " 0 0 1\n\n";
  testing::writeFile(folder / "dots.zlk", dots);
  testing::writeFile(folder / "kept.glb", "the user's file");
  for (const char* compressed : {"", "/gz"}) {
    SCOPED_TRACE(compressed);
    std::vector<std::string> arguments = {"/^", "/g", "/r1000", "/i", "dots.zlk", "/o", "kept.glb"};
    if (*compressed) arguments.push_back(compressed);
    const testing::ProgramRun run = testing::runProgram(ZELK_BINARY, folder.path, arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.console.ends_with(
        "\nZELK ERR: the glTF file would be larger than 4 GiB, the most its 32-bit lengths can "
        "hold; what makes it fit: spheres shared as instances (/gi), compression (/gz), segments "
        "from a tolerance (/a), a lower mesh resolution (/r) or OBJ (/w)\n"))
        << run.console;
    EXPECT_EQ(testing::readFile(folder / "kept.glb"), "the user's file");
  }
  const testing::ProgramRun shared = testing::runProgram(
      ZELK_BINARY, folder.path, {"/^", "/gi", "/r1000", "/i", "dots.zlk", "/o", "copies.glb"});
  EXPECT_EQ(shared.status, 0) << shared.console;
  EXPECT_LT(std::filesystem::file_size(folder / "copies.glb"), 100'000'000u);
  // Khronos's validator, where it is installed, finds no error or warning.
  const std::filesystem::path validator = std::filesystem::path(ZELK_SOURCE_DIR) / "tests" / "web";
  if (std::system("command -v node >/dev/null 2>&1") == 0 &&
      std::filesystem::exists(validator / "node_modules" / "gltf-validator")) {
    const testing::ProgramRun check = testing::runProgram(
        "node", folder.path, {(validator / "validate_glb.js").string(), "copies.glb"});
    EXPECT_EQ(check.status, 0) << check.console;
  }
}

}  // namespace
}  // namespace zelk
