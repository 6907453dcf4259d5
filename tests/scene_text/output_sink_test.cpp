// Bytes known only at the end are reserved while writing and patched later,
// whether they are still in the buffer or already in the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "scene_text/output_sink.h"

namespace zelk {
namespace {

std::string fileText(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

TEST(OutputSink, PatchesTheBufferWithoutAFile) {
  SceneText out;
  writeText(out, "head");
  const ReservedSpace space = reserveSpace(out, 4);
  writeText(out, "tail");
  EXPECT_EQ(out.buffer, std::string("head\0\0\0\0tail", 12));
  patchSpace(out, space, "ab");
  EXPECT_EQ(out.buffer, std::string("headab\0\0tail", 12));
  EXPECT_FALSE(out.failed);
}

TEST(OutputSink, PatchesInTheBufferOrInTheFileAfterEarlierText) {
  // Text written before the reservation counts: the place is found again
  // whether the reserved bytes are still buffered or already passed on.
  for (bool flushedBetween : {false, true}) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    SceneText out{file, {}, false};
    writeText(out, "before");
    ASSERT_TRUE(flushSceneText(out));
    writeText(out, "x");
    const ReservedSpace space = reserveSpace(out, 3);
    writeText(out, "after");
    if (flushedBetween) {
      ASSERT_TRUE(flushSceneText(out));
    }
    writeText(out, "!");
    patchSpace(out, space, "123");
    writeText(out, "end");
    ASSERT_TRUE(flushSceneText(out));
    EXPECT_EQ(fileText(file), "beforex123after!end") << flushedBetween;
    std::fclose(file);
  }
}

TEST(OutputSink, APlaceThatCannotBeFoundAgainFails) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::FILE* pipeIn = fdopen(ends[1], "w");
  ASSERT_NE(pipeIn, nullptr);
  SceneText out{pipeIn, {}, false};
  const ReservedSpace space = reserveSpace(out, 4);
  EXPECT_EQ(space.offset, -1);
  patchSpace(out, space, "abcd");
  EXPECT_TRUE(out.failed);
  out.buffer.clear();
  std::fclose(pipeIn);
  close(ends[0]);

  SceneText tooLong;
  patchSpace(tooLong, reserveSpace(tooLong, 2), "abc");
  EXPECT_TRUE(tooLong.failed);
}

}  // namespace
}  // namespace zelk
