#include "render/client_run.h"

#include <cstdlib>

namespace zelk::testing {

namespace {

/// Where `program` is on the PATH, or "" where it is not.
std::string pathOf(const std::string& program) {
  const ProgramRun found =
      runProgram("sh", std::filesystem::current_path(), {"-c", "command -v \"$0\"", program});
  if (found.status != 0) return "";
  std::string path = found.console;
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  return path;
}

/// `arguments` run through sh, standard error joined to standard output.
std::vector<std::string> withErrors(const std::string& binary,
                                    const std::vector<std::string>& arguments) {
  std::vector<std::string> all = {"-c", "exec \"$0\" \"$@\" 2>&1", binary};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return all;
}

}  // namespace

bool onPath(const std::string& program) { return !pathOf(program).empty(); }

ProgramRun runClient(const std::string& program, const std::filesystem::path& folder,
                     const std::vector<std::string>& arguments) {
  const std::string binary = pathOf(program);
  if (binary.empty()) return {-1, program + " is not on the PATH\n"};
  return runProgram("sh", folder, withErrors(binary, arguments));
}

ProgramRun runBlender(const std::filesystem::path& folder, const std::filesystem::path& script,
                      const std::vector<std::string>& scriptArguments) {
  const std::string blender = pathOf("blender");
  if (blender.empty()) return {-1, "blender is not on the PATH\n"};
  // Two threads (-t 2): with one per core, Blender's idle workers spin and
  // take three times the processor time for the same pictures, which the
  // tests that ctest runs side by side lose.
  std::vector<std::string> arguments = {"-b", "--factory-startup", "-t", "2", "--python-exit-code",
                                        "1", "--python", script.string(), "--"};
  arguments.insert(arguments.end(), scriptArguments.begin(), scriptArguments.end());
  const std::filesystem::path home = folder / "blender-home";
  std::filesystem::create_directories(home);
  // Quoted for the shell line that runProgram builds. Where Blender draws
  // through Mesa's software renderer, one thread of it each: ctest runs many
  // tests at once, and more threads only wait on each other.
  const std::string clean = "env -i PATH=/usr/bin:/bin HOME='" + home.string() +
                            "' LANG=C.UTF-8 LP_NUM_THREADS=1";
  ProgramRun run = runProgram("sh", folder, withErrors(blender, arguments), clean);
  const std::string xvfb = pathOf("xvfb-run");
  if (run.status != 0 && !xvfb.empty()) {
    std::vector<std::string> wrapped = {"-a", blender};
    wrapped.insert(wrapped.end(), arguments.begin(), arguments.end());
    ProgramRun again = runProgram("sh", folder, withErrors(xvfb, wrapped), clean);
    again.console = run.console + "\n(tried again under xvfb-run)\n" + again.console;
    run = again;
  }
  return run;
}

}  // namespace zelk::testing
