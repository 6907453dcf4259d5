/*
 * Times conversions as child processes and reduces the repeated runs to best and median figures.
 * runRounds calls timeConversion for each job and appends the result to job.runs, which summarize
 * then reads; timeAgainstDd is a separate measurement with dd as the yardstick. Both timing
 * functions use scene.pov and copy.pov in the work folder, so two of them must not run at once on
 * the same folder. A failed conversion, dd run or dot generation ends the whole program with
 * status 1. removeWorkFiles recognises files by name, so a new kind of work file has to be added
 * there.
 */
#include "bench_rounds.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zelk {

ConversionTiming timeConversion(const BenchOptions& bench, const std::filesystem::path& dots,
                                const std::vector<std::string>& options, ConsoleSink sink,
                                const std::vector<std::string>& environment) {
  std::filesystem::path scene = bench.work / "scene.pov";
  std::filesystem::path copy = bench.work / "copy.pov";
  std::filesystem::path console = bench.work / "console.txt";
  std::filesystem::remove(scene);
  std::filesystem::remove(copy);
  std::vector<std::string> arguments{bench.zelk, "/i" + dots.string(), "/o" + scene.string()};
  if (!environment.empty()) {
    // The entries go in first and env then goes in front of them, which gives env NAME=value ...
    // zelk /i... /o...; env takes the leading NAME=value words as settings and the next word as
    // the program.
    arguments.insert(arguments.begin(), environment.begin(), environment.end());
    arguments.insert(arguments.begin(), "env");
  }
  arguments.insert(arguments.end(), options.begin(), options.end());
  ChildRun conversion = runChild(arguments, sink, console);
  if (conversion.status != 0) {
    std::fprintf(stderr, "zelk_bench: conversion failed (status %d)\n", conversion.status);
    std::exit(1);
  }
  ChildRun copying = runChild({"cp", scene.string(), copy.string()}, ConsoleSink::DevNull, {});
  ConversionTiming timing;
  timing.seconds = conversion.seconds;
  timing.cpuSeconds = conversion.cpuSeconds;
  timing.copySeconds = copying.seconds;
  timing.ratio = conversion.seconds / copying.seconds;
  timing.maxRssKb = conversion.maxRssKb;
  timing.outputBytes = fileSize(scene);
  // Bytes are counted during the run only for a pipe, so text sent to a file is measured on disk
  // afterwards.
  timing.consoleBytes = sink == ConsoleSink::File ? fileSize(console) : conversion.consoleBytes;
  std::filesystem::remove(copy);
  return timing;
}

DdTiming timeAgainstDd(const BenchOptions& bench, const std::filesystem::path& dots,
                       const std::vector<std::string>& options) {
  const std::filesystem::path scene = bench.work / "scene.pov";
  const std::filesystem::path copy = bench.work / "copy.pov";
  // Both write a new file, each right after one file of the same size was
  // removed: on tmpfs the pages just freed cost the next writer (here, a
  // run right after two such files were freed took 90 ms more system time
  // than dd after none), so neither may follow more freeing than the other.
  std::filesystem::remove(scene);
  std::filesystem::remove(copy);
  std::vector<std::string> arguments{bench.zelk, "/i" + dots.string(), "/o" + scene.string()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const ChildRun conversion = runChild(arguments, ConsoleSink::DevNull, {});
  if (conversion.status != 0) {
    std::fprintf(stderr, "zelk_bench: conversion failed (status %d)\n", conversion.status);
    std::exit(1);
  }
  DdTiming timing;
  // The size has to be read before the scene is removed: it sets dd's count and is what the copy
  // is checked against.
  timing.bytes = fileSize(scene);
  std::filesystem::remove(scene);
  // With iflag=count_bytes the count means bytes, not blocks: for 2,500,000 bytes dd writes two
  // blocks of 1,048,576 and a last one of 402,848.
  const ChildRun dd = runChild({"dd", "if=/dev/zero", "of=" + copy.string(), "bs=1M",
                                "count=" + std::to_string(timing.bytes), "iflag=count_bytes",
                                "status=none"},
                               ConsoleSink::DevNull, {});
  if (dd.status != 0 || fileSize(copy) != timing.bytes) {
    std::fprintf(stderr, "zelk_bench: dd failed\n");
    std::exit(1);
  }
  timing.seconds = conversion.seconds;
  timing.ddSeconds = dd.seconds;
  timing.ratio = conversion.seconds / dd.seconds;
  std::filesystem::remove(copy);
  return timing;
}

JobSummary summarize(const Job& job) {
  // Each figure is sorted on its own, so the best time and the best ratio may come from different
  // runs. The job needs at least one run, since front() has no meaning on an empty list.
  auto sorted = [&job](double ConversionTiming::*field) {
    std::vector<double> values;
    for (const ConversionTiming& run : job.runs) values.push_back(run.*field);
    std::sort(values.begin(), values.end());
    return values;
  };
  JobSummary summary;
  std::vector<double> seconds = sorted(&ConversionTiming::seconds);
  std::vector<double> ratios = sorted(&ConversionTiming::ratio);
  summary.bestSeconds = seconds.front();
  // Index n / 2 is the third smallest of 5 runs; of 4 runs it is also the third, the upper of the
  // two middle ones.
  summary.medianSeconds = seconds[seconds.size() / 2];
  summary.bestCpuSeconds = sorted(&ConversionTiming::cpuSeconds).front();
  summary.bestCopySeconds = sorted(&ConversionTiming::copySeconds).front();
  summary.medianRatio = ratios[ratios.size() / 2];
  summary.bestRatio = ratios.front();
  for (const ConversionTiming& run : job.runs)
    summary.maxRssKb = std::max(summary.maxRssKb, run.maxRssKb);
  summary.outputBytes = job.runs.front().outputBytes;
  summary.consoleBytes = job.runs.front().consoleBytes;
  return summary;
}

void runRounds(const BenchOptions& bench, std::vector<Job>& jobs) {
  for (int round = 0; round < bench.repeat; ++round) {
    std::fprintf(stderr, "zelk_bench: round %d of %d\n", round + 1, bench.repeat);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      // With three jobs, even rounds run 0, 1, 2 and odd rounds 2, 1, 0.
      Job& job = jobs[round % 2 == 0 ? i : jobs.size() - 1 - i];
      job.runs.push_back(timeConversion(bench, job.dots, job.options, job.sink, job.environment));
    }
  }
}

std::filesystem::path generateDots(const BenchOptions& bench, long long count, long long strand) {
  std::filesystem::path path =
      bench.work / ("dots-" + std::to_string(count) + "-" + std::to_string(strand) + ".zlk");
  // A missing file (-1) and an empty one (0) are both generated anew; the name carries both
  // numbers, so a file is reused only for the same count and strand.
  if (fileSize(path) > 0) return path;
  ChildRun run = runChild({bench.dotgen, "--dots", std::to_string(count), "--strand",
                           std::to_string(strand), "--output", path.string()},
                          ConsoleSink::DevNull, {});
  if (run.status != 0) {
    std::fprintf(stderr, "zelk_bench: %s failed\n", bench.dotgen.c_str());
    std::exit(1);
  }
  return path;
}

void removeWorkFiles(const BenchOptions& bench) {
  std::error_code error;
  // Given an error code, a folder that cannot be opened yields an empty range instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(bench.work, error)) {
    std::string name = entry.path().filename().string();
    bool ours = name == "scene.pov" || name == "copy.pov" || name == "console.txt" ||
                (name.rfind("dots-", 0) == 0 && entry.path().extension() == ".zlk") ||
                (name.rfind("neuron-", 0) == 0 &&
                 (entry.path().extension() == ".zlk" || entry.path().extension() == ".swc"));
    if (ours) std::filesystem::remove(entry.path(), error);
  }
  std::filesystem::remove(bench.work, error);  // fails harmlessly when not empty
}

}  // namespace zelk
