#include "app/output_checks.h"

#include <fcntl.h>
#include <sys/stat.h>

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

/// The name of the format that patches its counts, or "" for a language
/// that writes straight through.
std::string_view patchedFormatOf(const RunOptions& options) {
  return withLanguage(options, [](const auto& language) { return countsPatchedFormat(language); });
}

[[noreturn]] void refuseOutput(std::string_view format) {
  throw RunError{"\nZELK ERR: " + std::string(format) + " output must be a file\n"};
}

}  // namespace

void checkOutputNameSuitsLanguage(const RunOptions& options, const std::string& name) {
  const std::string_view format = patchedFormatOf(options);
  if (format.empty()) return;
  struct stat named {};
  if (stat(name.c_str(), &named) == 0 && S_ISFIFO(named.st_mode)) refuseOutput(format);
}

void checkOutputSuitsLanguage(const RunOptions& options, std::FILE* output) {
  if (options.dialect == OutputDialect::ThreeMf && !packageDeflateAvailable())
    throw RunError{"\nZELK ERR: 3MF output needs zlib, which this build of ZELK lacks\n"};
  const std::string_view format = patchedFormatOf(options);
  if (format.empty()) return;
  if (std::fseek(output, 0, SEEK_CUR) != 0 || opensForAppending(output)) refuseOutput(format);
}

}  // namespace zelk
