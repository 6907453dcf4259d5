/*
 * Draws small masks as rows of text, compares them with one fixed square and checks the counts and
 * single verdicts. PPM bytes written to a temporary folder are then read back as masks, for
 * readable and unreadable files. The drawn pictures must keep the square's 9 by 6 size, because
 * the comparison applies the reference's bounds to both.
 */
#include "render/silhouette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/silhouette_compare.h"
#include "support/program_run.h"

// The picture comparison decides the render test, so its edge rule and the
// PPM reading are checked here on small hand-made pictures.

namespace zelk {
namespace {

/// A silhouette from rows of '#' (covered) and '.' (empty).
testing::Silhouette fromRows(const std::vector<std::string>& rows) {
  testing::Silhouette picture;
  picture.height = static_cast<int>(rows.size());
  // The first row sets the width, so there must be at least one row, and equal lengths keep
  // covered at width * height entries.
  picture.width = static_cast<int>(rows[0].size());
  for (const std::string& row : rows)
    for (char c : row) picture.covered.push_back(c == '#' ? 1 : 0);
  return picture;
}

// Covers columns 1 to 5 of rows 1 to 4. The three empty columns on the right leave room to grow by
// two pixels.
const std::vector<std::string> square = {
    ".........",  //
    ".#####...",  //
    ".#####...",  //
    ".#####...",  //
    ".#####...",  //
    ".........",  //
};

TEST(SilhouetteCompare, ForgivesOnlyDifferencesBesideAReferenceEdge) {
  struct Case {
    const char* what;
    std::vector<std::string> tested;
    std::size_t edge;
    std::size_t stray;
  };
  // Growing by two fills columns 6 and 7: column 6 touches the square's column 5, giving 4 edge
  // pixels, while column 7 sees only empty reference pixels, giving 4 strays. The hole at column
  // 3, row 3 has eight covered neighbours, so nothing forgives it.
  const std::vector<Case> cases = {
      {"identical", square, 0, 0},
      {"corner of the square lost",
       {".........", "..####...", ".#####...", ".#####...", ".#####...", "........."},
       1,
       0},
      {"grown by one pixel on one side",
       {".........", ".######..", ".######..", ".######..", ".######..", "........."},
       4,
       0},
      {"grown by two pixels on one side",
       {".........", ".#######.", ".#######.", ".#######.", ".#######.", "........."},
       4,
       4},
      {"hole deep inside",
       {".........", ".#####...", ".#####...", ".##.##...", ".#####...", "........."},
       0,
       1},
      {"stray pixel two away from the square",
       {"........#", ".#####...", ".#####...", ".#####...", ".#####...", "........."},
       0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto result = testing::compareSilhouettes(fromRows(c.tested), fromRows(square));
    EXPECT_EQ(result.edgeDifferences, c.edge);
    EXPECT_EQ(result.strayDifferences, c.stray);
  }
}

TEST(SilhouetteCompare, TellsWhichPictureHasAStrayPixel) {
  auto result = testing::compareSilhouettes(
      fromRows({".........", "..####...", ".#####...", ".##.##...", ".#####...", "........#"}),
      fromRows(square));
  // Indices are row * 9 + column: the hole at row 3, the extra pixel at row 5 and the lost corner
  // at row 1.
  EXPECT_EQ(result.verdicts[3 * 9 + 3], testing::PixelVerdict::OnlyReference);
  EXPECT_EQ(result.verdicts[5 * 9 + 8], testing::PixelVerdict::OnlyTested);
  EXPECT_EQ(result.verdicts[1 * 9 + 1], testing::PixelVerdict::EdgeDifference);
  EXPECT_EQ(result.verdicts[0], testing::PixelVerdict::BothEmpty);
  EXPECT_EQ(result.verdicts[2 * 9 + 2], testing::PixelVerdict::BothCovered);
}

TEST(PpmSilhouette, ReadsCommentedHeadersAndBothSampleSizes) {
  testing::TempFolder folder;
  // Three pixels: black, dim (below half), and one bright channel.
  testing::writeFile(folder / "eight.ppm", std::string("P6\n# Software: a renderer\n3 1\n255\n") +
                                               std::string("\0\0\0\x7f\x7f\x7f\0\0\x80", 9));
  // Two bytes a sample, high byte first: 0x7fff is just under half of 65535 and 0x8000 just over.
  // The explicit length of 18 keeps the zero bytes, at which a plain literal would end.
  testing::writeFile(folder / "sixteen.ppm",
                     std::string("P6 3 1 65535\n") +
                         std::string("\0\0\0\0\0\0\x7f\xff\x7f\xff\x7f\xff\0\0\0\0\x80\0", 18));
  for (const char* name : {"eight.ppm", "sixteen.ppm"}) {
    SCOPED_TRACE(name);
    auto picture = testing::readPpmSilhouette(folder / name);
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 1);
    EXPECT_EQ(picture.covered, (std::vector<unsigned char>{0, 0, 1}));
  }
}

TEST(PpmSilhouette, GivesAnEmptyPictureForWhatItCannotRead) {
  testing::TempFolder folder;
  testing::writeFile(folder / "plain.ppm", "P3\n1 1\n255\n0 0 0\n");
  // The header takes 11 of the 14 bytes, leaving 3 sample bytes where 2 by 2 pixels need 12.
  testing::writeFile(folder / "short.ppm", std::string("P6\n2 2\n255\n\0\0\0", 14));
  for (const char* name : {"plain.ppm", "short.ppm", "missing.ppm"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(testing::readPpmSilhouette(folder / name).width, 0);
  }
}

}  // namespace
}  // namespace zelk
