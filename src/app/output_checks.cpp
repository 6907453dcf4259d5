#include "app/output_checks.h"

#include <string>

#include "core/run_error.h"

namespace zelk {

void checkOutputSuitsLanguage(const RunOptions& options, std::FILE* output) {
  const char* format = options.dialect == OutputDialect::BinaryStl    ? "STL"
                       : options.dialect == OutputDialect::BinaryGltf ? "glTF"
                       : options.dialect == OutputDialect::BinaryPly  ? "PLY"
                                                                       : nullptr;
  if (format == nullptr) return;
  if (std::fseek(output, 0, SEEK_CUR) != 0)
    throw RunError{"\nZELK ERR: " + std::string(format) + " output must be a file\n"};
}

}  // namespace zelk
