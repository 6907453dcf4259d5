#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "child_run.h"

#ifndef ZELK_BINARY
#define ZELK_BINARY "zelk"
#endif
#ifndef ZELK_DOTGEN
#define ZELK_DOTGEN "zelk_dotgen"
#endif
#ifndef ZELK_NO_DISK_FLUSH
#define ZELK_NO_DISK_FLUSH "libzelk_no_disk_flush.so"
#endif

namespace zelk {

/// The settings of a benchmark run, from the command line.
struct BenchOptions {
  std::string zelk = ZELK_BINARY;
  std::string dotgen = ZELK_DOTGEN;
  std::string noDiskFlush = ZELK_NO_DISK_FLUSH;  ///< the library that makes fsync do nothing
  std::filesystem::path work = std::filesystem::temp_directory_path() / "zelk-bench";
  std::vector<long long> sizes{100000, 1000000};
  int repeat = 5;
  bool keep = false;  ///< keep the work folder afterwards
};

/// One conversion and the copy of its output.
struct ConversionTiming {
  double seconds = 0;
  double cpuSeconds = 0;
  double copySeconds = 0;
  double ratio = 0;  ///< conversion time over copy time, of the same run
  long maxRssKb = 0;
  long long outputBytes = 0;
  long long consoleBytes = 0;
};

/// One configuration to time: a dot file, options and where the console
/// text goes, with the runs made of it.
struct Job {
  std::filesystem::path dots;
  std::vector<std::string> options;
  ConsoleSink sink = ConsoleSink::File;
  std::vector<ConversionTiming> runs;
  /// NAME=value entries zelk runs with, through env; none: zelk runs as it is.
  std::vector<std::string> environment = {};
};

/// What the runs of a job come to. The machine's speed may vary from run to
/// run, so the best run (the least disturbed one) is the figure compared
/// with the targets; the median shows the spread.
struct JobSummary {
  double bestSeconds = 0;
  double medianSeconds = 0;
  double bestCpuSeconds = 0;
  double bestCopySeconds = 0;
  double medianRatio = 0;  ///< of conversion time over copy time within each run
  double bestRatio = 0;
  long maxRssKb = 0;
  long long outputBytes = 0;
  long long consoleBytes = 0;
};

/// Converts `dots` to a scene with `options`, then copies the scene with cp
/// and times both. With an `environment`, zelk runs through env with it.
ConversionTiming timeConversion(const BenchOptions& bench, const std::filesystem::path& dots,
                                const std::vector<std::string>& options, ConsoleSink sink,
                                const std::vector<std::string>& environment = {});

/// One conversion and dd writing as many bytes, right after it.
struct DdTiming {
  double seconds = 0;
  double ddSeconds = 0;
  double ratio = 0;  ///< of the two, in this round
  long long bytes = 0;
};

/// Converts `dots` with `options` (the console to /dev/null), then has dd
/// write as many bytes from /dev/zero into the work folder, timing both.
DdTiming timeAgainstDd(const BenchOptions& bench, const std::filesystem::path& dots,
                       const std::vector<std::string>& options);

/// The best and median figures of a job's runs.
JobSummary summarize(const Job& job);

/// Runs every job once per round, the jobs taking turns, so that a slow
/// spell of the machine falls on all of them alike; every other round runs
/// them in reverse order, so that no job always follows the same one.
void runRounds(const BenchOptions& bench, std::vector<Job>& jobs);

/// Writes a dot file of `count` dots with `strand` dots per strand into the
/// work folder (once) and returns its path.
std::filesystem::path generateDots(const BenchOptions& bench, long long count, long long strand);

/// Removes what the benchmark wrote, and the work folder if that leaves it
/// empty; nothing else in it is touched.
void removeWorkFiles(const BenchOptions& bench);

}  // namespace zelk
