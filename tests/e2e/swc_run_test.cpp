// SWC files through the built program: read from any name with /swc, a
// fault that keeps the previous scene as it was, and the memory a large
// neuron takes (the tree must be known before it is written).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/mesh_files.h"

namespace zelk::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool peaksJudged = false;  // the sanitizers' bookkeeping drowns the figure
constexpr long nodeCount = 20000;
#else
constexpr bool peaksJudged = true;
constexpr long nodeCount = 1000000;
#endif

const std::string threeNodes = "1 1 0 0 0 1 -1\n2 3 2 0 0 0.5 1\n3 3 0 2 0 0.5 1\n";

TEST(SwcRun, SlashSwcReadsStandardInputAsSwc) {
  TempFolder folder;
  writeFile(folder / "cell.swc", threeNodes);
  ASSERT_EQ(runZelk(folder.path, {"/^", "/p", "/icell.swc", "/ofile.inc"}).status, 0);
  ChildSetup setup;
  setup.standardInput = threeNodes;
  const ChildRun piped = runChild(zelkBinary, folder.path, {"/^", "/p", "/SWC", "/i", "-", "/opiped.inc"}, setup);
  ASSERT_EQ(piped.status, 0) << piped.output;
  EXPECT_EQ(readFile(folder / "piped.inc"), readFile(folder / "file.inc"));
  // Without /swc the same lines are a dot file.
  const ChildRun dots = runChild(zelkBinary, folder.path, {"/^", "/p", "/i", "-", "/odots.inc"}, setup);
  EXPECT_NE(readFile(folder / "dots.inc"), readFile(folder / "file.inc"));
}

TEST(SwcRun, AFaultKeepsThePreviousScene) {
  TempFolder folder;
  writeFile(folder / "cell.swc", threeNodes + "4 3 0 0 0 1 9\n");
  writeFile(folder / "out.pov", "yesterday's scene\n");
  const ProgramRun run = runZelk(folder.path, {"/icell.swc", "/oout.pov"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(withoutSpinner(run.console).find("ZELK ERR: the parent 9 is the id of no line\n"
                                             "cell.swc:4: 4 3 0 0 0 1 9\n"),
            std::string::npos)
      << run.console;
  EXPECT_EQ(readFile(folder / "out.pov"), "yesterday's scene\n");
  EXPECT_TRUE(entriesStartingWith(folder.path, ".out.pov").empty());
}

TEST(BranchMesh, ABranchPutsNoVertexWhereTheConnectorIntoItsJunctionHasOne) {
  // The branch from B runs on along the line of the connector into B, of
  // the same radius: both end at the same circle around B, and the branch
  // must lay its vertices out apart from the other's, as two connectors of
  // a chain do.
  TempFolder folder;
  writeFile(folder / "fork.zlk", ";zelk 2\n0 0 0 1\n3 0 0 1\nmark b\n3 3 0 1\nfrom b\n6 0 0 1\n");
  ASSERT_EQ(runZelk(folder.path, {"/^", "/l", "/r12", "/i", "fork.zlk", "/o", "out.stl"}).status, 0);
  const StlFile stl = readStl(readFile(folder / "out.stl"));
  // At 12 segments a sphere is 144 triangles and a cylinder 48, written
  // sphere A, cylinder AB, sphere B, cylinder B to (3, 3), its sphere, then
  // the branch from B and its sphere.
  ASSERT_EQ(stl.triangles.size(), 4u * 144 + 3 * 48);
  auto cornersOf = [&](std::size_t first) {
    std::set<std::array<float, 3>> corners;
    for (std::size_t t = first; t < first + 48; ++t)
      for (const auto& corner : stl.triangles[t].corners) corners.insert(corner);
    return corners;
  };
  const auto into = cornersOf(144);
  const auto branch = cornersOf(3 * 144 + 2 * 48);
  // Their caps' centres are both B's centre; their rims must differ.
  for (const auto& corner : branch) {
    if (corner == std::array<float, 3>{3, 0, 0}) continue;
    EXPECT_EQ(into.count(corner), 0u) << corner[0] << " " << corner[1] << " " << corner[2];
  }
}

TEST(SwcRun, TheNeuronExampleIsWhatItsScriptMakes) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  const std::filesystem::path examples = std::filesystem::path(ZELK_SOURCE_DIR) / "examples";
  TempFolder folder;
  const ProgramRun run = runProgram("python3", folder.path,
                                    {(examples / "make_neuron.py").string(), "--output", "made.swc"});
  ASSERT_EQ(run.status, 0) << run.console;
  EXPECT_EQ(readFile(folder / "made.swc"), readFile(examples / "neuron.swc"));
  // Its chain holds the same dots: as many lines, and a plain ZELK 2 file.
  ASSERT_EQ(runProgram("python3", folder.path,
                       {(examples / "make_neuron.py").string(), "--chain", "--output", "chain.zlk"})
                .status,
            0);
  const std::string chain = readFile(folder / "chain.zlk");
  EXPECT_TRUE(chain.starts_with(";zelk 2\n"));
  EXPECT_EQ(std::count(chain.begin(), chain.end(), '\n'), 601);
}

TEST(SwcRun, AMillionNodesTakeAtMost100BytesEach) {
  TempFolder folder;
  {
    // A comb: a spine with a side node at every other node, in a file
    // written line by line (the test holds no input: a child's peak counts
    // its parent's memory).
    std::ofstream file(folder / "big.swc");
    file << "1 1 0 0 0 1 -1\n";
    char line[96];
    for (long id = 2; id <= nodeCount; ++id) {
      const long parent = id % 2 == 0 ? id - 2 : id - 1;
      std::snprintf(line, sizeof line, "%ld 3 %ld.5 %ld 0 0.25 %ld\n", id, id / 2, id % 2, parent < 1 ? 1 : parent);
      file << line;
    }
  }
  writeFile(folder / "small.swc", threeNodes);
  auto peakOf = [&](const char* input) {
    ChildSetup setup;
    setup.outputTo = folder / "console.txt";
    const ChildRun run =
        runChild(zelkBinary, folder.path, {"/^", "/p", "/i", input, "/o", "out.inc"}, setup);
    EXPECT_EQ(run.status, 0) << readFile(folder / "console.txt");
    return run.peakMemoryKb;
  };
  const long small = peakOf("small.swc");
  const long big = peakOf("big.swc");
  const std::string scene = readFile(folder / "out.inc");
  EXPECT_EQ(scene.find("nan"), std::string::npos);
  if (!peaksJudged) GTEST_SKIP() << "peaks are not judged under the sanitizers";
  EXPECT_LE((big - small) * 1024.0, 100.0 * nodeCount) << big << " KB against " << small << " KB";
}

}  // namespace
}  // namespace zelk::testing
