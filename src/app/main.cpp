#include <cstdio>
#include <string>
#include <vector>

#include "core/console.h"
#include "app/run_zelk.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  zelk::Console console{stdout, {}, {}, 0};
  int status = zelk::runZelk(arguments, console);
  zelk::flushConsole(console);
  return status;
}
