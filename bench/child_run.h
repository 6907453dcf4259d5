#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zelk {

/// Where a child's standard output goes.
enum class ConsoleSink { File, Pipe, DevNull };

/// One timed child process.
struct ChildRun {
  double seconds = 0;
  double cpuSeconds = 0;  ///< user and system time of the child
  long maxRssKb = 0;
  int status = -1;
  long long consoleBytes = 0;  ///< only counted for a pipe
};

/// Runs `arguments` (the program first) and waits for it, timing it from
/// fork to wait. Standard output goes to `sink`; for a file, to
/// `consolePath`; for a pipe, the bytes are counted and dropped.
ChildRun runChild(const std::vector<std::string>& arguments, ConsoleSink sink,
                  const std::filesystem::path& consolePath);

/// The size of a file in bytes, -1 when there is none.
long long fileSize(const std::filesystem::path& path);

}  // namespace zelk
