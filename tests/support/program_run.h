#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace zelk::testing {

/// What a run of the built program gave.
struct ProgramRun {
  int status = -1;
  std::string console;  ///< standard output
};

/// A fresh empty folder, removed with everything in it at the end of a test.
struct TempFolder {
  std::filesystem::path path;
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

/// Runs the program at `binary` in `folder` with `arguments`, standard input
/// empty, and `environment` (such as "LC_ALL=de_DE.UTF-8") put before it.
ProgramRun runProgram(const std::string& binary, const std::filesystem::path& folder,
                      const std::vector<std::string>& arguments,
                      const std::string& environment = "");

/// How runChild and startChild set up the program's process.
struct ChildSetup {
  std::string standardInput;             ///< bytes fed through a pipe, unless `inputFrom` is set
  std::filesystem::path inputFrom;       ///< a file as standard input instead
  std::filesystem::path outputTo;        ///< standard output appended to this file, not captured
  std::filesystem::path errorsTo;        ///< standard error appended to this file, not captured
  bool outputPipeClosed = false;         ///< standard output is a pipe already closed at its other end
  bool standardDescriptorsClosed = false;  ///< descriptors 0, 1 and 2 closed at the start
  bool unprivileged = false;             ///< as root: run as user and group 65534 (nobody)
  long long fileSizeLimit = -1;          ///< RLIMIT_FSIZE in bytes, or none
  int umask = -1;                        ///< the child's umask, or the inherited one
  std::vector<int> ignoredSignals;       ///< dispositions set to ignore, as nohup does
  std::vector<std::string> environment;  ///< NAME=value entries added to the environment
};

/// What a run of runChild gave.
struct ChildRun {
  int status = -1;         ///< exit status, -1 when it ended by a signal
  int signal = 0;          ///< the signal that ended it, else 0
  std::string output;      ///< standard output, where captured
  std::string errors;      ///< standard error, where captured
  long peakMemoryKb = 0;   ///< the child's peak resident memory (ru_maxrss)
};

/// Runs `binary` in `folder` with `arguments` as `setup` says and waits for
/// it, feeding standard input and collecting standard output and error.
/// The signals that end a run from outside start at their default action,
/// and no core file is written.
ChildRun runChild(const std::string& binary, const std::filesystem::path& folder,
                  const std::vector<std::string>& arguments, const ChildSetup& setup = {});

/// Starts `binary` like runChild without waiting: standard input is
/// `setup.inputFrom` (or /dev/null), output and errors go to `setup.outputTo`
/// and `setup.errorsTo` (or /dev/null). Returns the process id, or -1.
pid_t startChild(const std::string& binary, const std::filesystem::path& folder,
                 const std::vector<std::string>& arguments, const ChildSetup& setup);

/// Waits for a child of startChild; `output` and `errors` stay empty.
ChildRun awaitChild(pid_t child);

/// Waits for a child of startChild at most `limit`; past it the child is
/// killed and `timedOut` set, so that a run that would hang fails instead.
ChildRun awaitChildWithin(pid_t child, std::chrono::milliseconds limit, bool& timedOut);

/// The entries of `folder` whose names start with `prefix`.
std::vector<std::string> entriesStartingWith(const std::filesystem::path& folder,
                                             const std::string& prefix);

/// The whole content of a file ("" when it cannot be read).
std::string readFile(const std::filesystem::path& path);

/// Writes `text` as the whole content of a file.
void writeFile(const std::filesystem::path& path, const std::string& text);

}  // namespace zelk::testing
