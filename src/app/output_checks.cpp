#include "app/output_checks.h"

#include <fcntl.h>

#include <string>
#include <string_view>

#include "core/run_error.h"
#include "assembly/scene_language.h"
#include "mesh_formats/deflate_pieces.h"

namespace zelk {

namespace {

/// True when every write to `output` goes to its end (O_APPEND, as `>>`
/// opens it), so that nothing written can be overwritten later.
bool opensForAppending(std::FILE* output) {
  const int flags = ::fcntl(::fileno(output), F_GETFL);
  return flags != -1 && (flags & O_APPEND) != 0;
}

}  // namespace

void checkOutputSuitsLanguage(const RunOptions& options, std::FILE* output) {
  if (options.dialect == OutputDialect::ThreeMf && !packageDeflateAvailable())
    throw RunError{"\nZELK ERR: 3MF output needs zlib, which this build of ZELK lacks\n"};
  const std::string_view format =
      withLanguage(options, [](const auto& language) { return countsPatchedFormat(language); });
  if (format.empty()) return;
  if (std::fseek(output, 0, SEEK_CUR) != 0 || opensForAppending(output))
    throw RunError{"\nZELK ERR: " + std::string(format) + " output must be a file\n"};
}

}  // namespace zelk
