/*
 * Readies the standard descriptors and signal handling before the run, then flushes the console
 * that runZelk received by reference and may have switched to standard error.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/process_start.h"
#include "app/interrupt_cleanup.h"
#include "core/console.h"
#include "app/run_zelk.h"

int main(int argc, char** argv) {
  // First of all, before any file is opened.
  if (!zelk::openClosedStandardDescriptors()) return 1;
  zelk::ignoreWriteSignals();
  zelk::installInterruptCleanup();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  zelk::Console console{stdout, {}, {}, 0};
  int status = zelk::runZelk(arguments, console);
  zelk::flushConsole(console);
  return status;
}
