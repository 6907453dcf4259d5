/*
 * Runs a conversion from string to strings through a temporary file, and cuts scene text down to
 * the part a test compares. After a RunError the text written so far is still returned, with the
 * failure flag set.
 */
#include "support/conversion.h"

#include <cstdio>

#include "core/run_error.h"
#include "assembly/scene_assembly.h"

namespace zelk::testing {

Conversion convertText(const std::string& dotFile, const RunOptions& options) {
  Conversion result;
  Console console;
  std::FILE* input = std::tmpfile();
  std::fwrite(dotFile.data(), 1, dotFile.size(), input);
  // Writing leaves the file position at the end, where the conversion would find nothing to read.
  std::rewind(input);
  SceneText output;
  try {
    convertDots(options, console, input, output);
  } catch (const RunError& error) {
    say(console, error.message);
    result.failed = true;
  }
  std::fclose(input);
  result.scene = output.buffer;
  result.console = console.buffer;
  return result;
}

std::string linesFrom(const std::string& text, std::size_t first) {
  std::size_t position = 0;
  for (std::size_t line = 0; line < first && position != std::string::npos; ++line) {
    position = text.find('\n', position);
    // Steps past the newline. A text with too few lines ends in npos and gives an empty string.
    if (position != std::string::npos) ++position;
  }
  return position == std::string::npos ? std::string() : text.substr(position);
}

std::string fromDeclaration(const std::string& scene) {
  std::size_t position = scene.find("#declare YourThing");
  return position == std::string::npos ? std::string() : scene.substr(position);
}

}  // namespace zelk::testing
