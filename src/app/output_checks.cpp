#include "app/output_checks.h"

#include "core/run_error.h"

namespace zelk {

void checkOutputSuitsLanguage(const RunOptions& options, std::FILE* output) {
  if (options.dialect != OutputDialect::BinaryStl) return;
  if (std::fseek(output, 0, SEEK_CUR) != 0)
    throw RunError{"\nZELK ERR: STL output must be a file\n"};
}

}  // namespace zelk
