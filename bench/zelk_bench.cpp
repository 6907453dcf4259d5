// zelk_bench: times the converter on generated dot files and prints the
// figures as markdown tables, each against its target.
//
// Every conversion runs as a child process, with standard output going to a
// file (the spinner prints its frames there) unless a figure asks for a pipe
// or /dev/null. The wall time is measured around fork and wait; the peak
// resident memory is the child's ru_maxrss. Right after each conversion the
// scene file it produced is copied with cp, timed the same way: the ratio of
// the two times is the headline figure.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench_rounds.h"
#include "threemf_bench.h"

namespace zelk {

namespace {

// Builds the options cell of a table: "/l" and "/r12" become "/l /r12", and an empty list becomes
// "(defaults)" so that the cell is not blank. The separating space is written only once the text
// holds something, so none leads the cell.
std::string joined(const std::vector<std::string>& options) {
  if (options.empty()) return "(defaults)";
  std::string text;
  for (const std::string& option : options) text += (text.empty() ? "" : " ") + option;
  return text;
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

// Goes to standard error, which keeps the usage text out of tables that are redirected from
// standard output.
void printUsage() {
  std::fputs(
      "usage: zelk_bench [--zelk PATH] [--dotgen PATH] [--work DIR] [--sizes N,M,...]\n"
      "                  [--repeat R] [--keep] [--mesh | --fsync]\n"
      "  Converts generated dot files of each size (default 100000,1000000) with\n"
      "  default options and with /s, /bs and /b, in R rounds (default 5; the best\n"
      "  round counts), and prints the figures against their targets.\n"
      "  --mesh times the mesh languages instead: /l, /w, /g and /y at 12 and 24 segments\n"
      "  (default sizes 10000,100000).\n"
      "  --fsync times what the flush to the disk before the rename costs: the\n"
      "  defaults with and without it (default size 1000000; the disk is that of\n"
      "  --work, by default the temporary folder).\n"
      "  --dd-ratios [--languages /l,/w,...] times each mesh language (default /l,/w)\n"
      "  at 12 segments on the first size (default 100000 dots in strands of 100)\n"
      "  against dd writing as many bytes, rounds alternating the two, and prints\n"
      "  the median ratio of each against its target. Give --work a folder on\n"
      "  tmpfs (default /dev/shm/zelk-bench where /dev/shm exists).\n"
      "  --zelk2 times a ZELK 2 loop that makes the largest size of dots, in strands\n"
      "  of 100, against the same dots as plain lines (default size 1000000).\n"
      "  --swc times a synthetic neuron of SWC nodes (default size 100000, from\n"
      "  examples/make_neuron.py) against the same dots as a chain without branches,\n"
      "  to STL at /r12 and to POV-Ray 3.7, each against its target of 2 times.\n"
      "  --3mf sizes the 3MF package of the helix example and of the first size of dots\n"
      "  (default 100000, in strands of 100) at /r12 against the binary STL (target: at\n"
      "  most half), and times it against the STL, rounds alternating the two (median\n"
      "  ratio, target: at most 5); the work folder defaults to /dev/shm as for --dd-ratios.\n"
      "  --shell-memory measures the peak memory of two dots at 1000 segments in each\n"
      "  mesh language (one shell is then a million triangles, made whole) and at 24.\n",
      stderr);
}

/// Which figures the benchmark makes.
enum class BenchKind { Speed, Mesh, DiskFlush, DdRatios, Zelk2, Swc, ThreeMf, ShellMemory };

/// The languages of --languages, split at commas.
std::vector<std::string> splitList(const std::string& list) {
  std::vector<std::string> items;
  // The position may equal the length once, which ends the scan: after the last item the comma is
  // taken to be at the end of the list, and stepping past it makes the condition false.
  for (std::size_t pos = 0; pos <= list.size();) {
    std::size_t comma = list.find(',', pos);
    if (comma == std::string::npos) comma = list.size();
    // Empty items are dropped, so "/l,,/w" gives the two items "/l" and "/w". The sizes below are
    // stricter and refuse an empty item.
    if (comma > pos) items.push_back(list.substr(pos, comma - pos));
    pos = comma + 1;
  }
  return items;
}

// Fills in the options from the command line, then the defaults that depend on the kind of
// benchmark. Those wait until all arguments are read, because --sizes or --work may come after the
// option that picks the kind. Returns false for an unknown argument or a size that is not
// positive, and main then prints the usage. On success the sizes are not empty and ascend, which
// the benchmarks rely on when they take the first or the last.
bool parseOptions(int argc, char** argv, BenchOptions& bench, BenchKind& kind,
                  std::vector<std::string>& languages) {
  bool sizesGiven = false;
  bool workGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // An option that needs a value but stands last fails its own test and falls through to the
    // final else, so it is refused as an unknown argument would be.
    bool hasValue = i + 1 < argc;
    if (arg == "--zelk" && hasValue) {
      bench.zelk = argv[++i];
    } else if (arg == "--dotgen" && hasValue) {
      bench.dotgen = argv[++i];
    } else if (arg == "--work" && hasValue) {
      bench.work = argv[++i];
      workGiven = true;
    } else if (arg == "--repeat" && hasValue) {
      // Text that is not a number reads as 0 and becomes one round. At least one is needed,
      // because the medians index the middle of a list with one entry per round.
      bench.repeat = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--keep") {
      bench.keep = true;
    } else if (arg == "--mesh") {
      // Each kind option overwrites the one before it, so the last on the command line decides.
      kind = BenchKind::Mesh;
    } else if (arg == "--fsync") {
      kind = BenchKind::DiskFlush;
    } else if (arg == "--dd-ratios") {
      kind = BenchKind::DdRatios;
    } else if (arg == "--languages" && hasValue) {
      languages = splitList(argv[++i]);
    } else if (arg == "--zelk2") {
      kind = BenchKind::Zelk2;
    } else if (arg == "--swc") {
      kind = BenchKind::Swc;
    } else if (arg == "--3mf") {
      kind = BenchKind::ThreeMf;
    } else if (arg == "--shell-memory") {
      kind = BenchKind::ShellMemory;
    } else if (arg == "--sizes" && hasValue) {
      sizesGiven = true;
      // The list replaces the default sizes rather than adding to them, and a second --sizes
      // replaces the first.
      bench.sizes.clear();
      std::string list = argv[++i];
      for (std::size_t pos = 0; pos <= list.size();) {
        std::size_t comma = list.find(',', pos);
        if (comma == std::string::npos) comma = list.size();
        long long size = std::atoll(list.substr(pos, comma - pos).c_str());
        // An empty item also reads as 0, so "1000,,2000" and a trailing comma are both refused.
        if (size <= 0) return false;
        bench.sizes.push_back(size);
        pos = comma + 1;
      }
    } else {
      return false;
    }
  }
  if (kind == BenchKind::Mesh && !sizesGiven) bench.sizes = {10000, 100000};
  if (kind == BenchKind::DiskFlush && !sizesGiven) bench.sizes = {1000000};
  if (kind == BenchKind::DdRatios && !sizesGiven) bench.sizes = {100000};
  if (kind == BenchKind::ThreeMf && !sizesGiven) bench.sizes = {100000};
  // These two kinds compare with plain writing of bytes or weigh one format against another, so
  // they default to a folder in memory where there is one. An explicit --work wins, whatever its
  // place among the arguments.
  if ((kind == BenchKind::DdRatios || kind == BenchKind::ThreeMf) && !workGiven &&
      std::filesystem::is_directory("/dev/shm"))
    bench.work = "/dev/shm/zelk-bench";
  // Set whatever the kind is, though only the comparison with dd reads it. A list of nothing but
  // commas also ends up here.
  if (languages.empty()) languages = {"/l", "/w"};
  if (kind == BenchKind::Zelk2 && !sizesGiven) bench.sizes = {1000000};
  if (kind == BenchKind::Swc && !sizesGiven) bench.sizes = {100000};
  // Puts the smallest size first and the largest last. The single-size benchmarks depend on it:
  // some take the front, others the back, and the speed tables compare the two ends.
  std::sort(bench.sizes.begin(), bench.sizes.end());
  return !bench.sizes.empty();
}

/// The mesh languages: STL, OBJ, glTF and PLY at two resolutions. The
/// triangles are counted from the STL file's size (84 bytes, then 50 per
/// triangle); the other meshes of the same dots and resolution hold the same
/// triangles.
int runMeshBenchmark(const BenchOptions& bench) {
  std::filesystem::create_directories(bench.work);
  const std::vector<std::vector<std::string>> optionSets{
      {"/l", "/r12"}, {"/w", "/r12"}, {"/g", "/r12"}, {"/y", "/r12"},
      {"/l", "/r24"}, {"/w", "/r24"}, {"/g", "/r24"}, {"/y", "/r24"}};
  std::vector<Job> jobs;
  // Sizes form the outer loop and option sets the inner one, which the table relies on to find a
  // job's size again. With eight sets, job 10 is the second size (10 / 8 = 1) with the third set,
  // /g at /r12.
  for (long long size : bench.sizes)
    for (const auto& options : optionSets)
      jobs.push_back({generateDots(bench, size, 100), options, ConsoleSink::File, {}});
  runRounds(bench, jobs);
  std::printf("## Mesh languages (%d rounds; standard output to a file)\n\n", bench.repeat);
  std::printf("| dots | options | time s | median s | triangles | triangles/s | output MB "
              "| MB/s | peak RSS KB |\n|---:|---|---:|---:|---:|---:|---:|---:|---:|\n");
  // Lives outside the loop because it carries the count from an STL row to the three rows after
  // it. Each group of four sets must therefore start with /l; another order would print the count
  // of a different resolution.
  long long triangles = 0;
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    const JobSummary t = summarize(jobs[j]);
    // An STL file of 1284 bytes gives (1284 - 84) / 50 = 24 triangles.
    if (jobs[j].options.front() == "/l") triangles = (t.outputBytes - 84) / 50;
    std::printf("| %lld | %s | %.3f | %.3f | %lld | %.0f | %.1f | %.1f | %ld |\n",
                bench.sizes[j / optionSets.size()], joined(jobs[j].options).c_str(),
                t.bestSeconds, t.medianSeconds, triangles,
                static_cast<double>(triangles) / t.bestSeconds,
                static_cast<double>(t.outputBytes) / 1e6,
                static_cast<double>(t.outputBytes) / 1e6 / t.bestSeconds, t.maxRssKb);
  }
  return 0;
}

/// The flush to the disk before the rename: the same conversion with it and
/// with an fsync that does nothing (preloaded), side by side in every round;
/// both run through env, so that only the flush differs.
int runDiskFlushBenchmark(const BenchOptions& bench) {
  std::filesystem::create_directories(bench.work);
  std::vector<Job> jobs;
  for (long long size : bench.sizes) {
    const std::filesystem::path dots = generateDots(bench, size, 100);
    // The empty assignment preloads nothing; it is there so that this run, too, passes through
    // env. The pair must stay adjacent and in this order, as the table steps through the jobs two
    // at a time.
    jobs.push_back({dots, {}, ConsoleSink::File, {}, {"LD_PRELOAD="}});
    jobs.push_back({dots, {}, ConsoleSink::File, {}, {"LD_PRELOAD=" + bench.noDiskFlush}});
  }
  runRounds(bench, jobs);
  std::printf("## Flush to the disk before the rename (%d rounds; scene files in %s)\n\n",
              bench.repeat, bench.work.c_str());
  std::printf("cost: the time with the flush less the time without, within each round; the\n"
              "median of the rounds.\n\n");
  std::printf("| dots | output MB | with fsync s | median s | without s | median s | cost s "
              "| cost %% |\n|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  // Job j has the flush and j + 1 does not, so j / 2 is the index of the size.
  for (std::size_t j = 0; j < jobs.size(); j += 2) {
    const JobSummary with = summarize(jobs[j]);
    const JobSummary without = summarize(jobs[j + 1]);
    // The difference is taken within each round before the median, so a spell in which the machine
    // is slow for both runs largely cancels out. It need not equal the difference of the two
    // medians printed beside it.
    std::vector<double> costs;
    for (int round = 0; round < bench.repeat; ++round)
      costs.push_back(jobs[j].runs[round].seconds - jobs[j + 1].runs[round].seconds);
    std::sort(costs.begin(), costs.end());
    // With five rounds this is the third smallest cost. It can be negative when the flush is lost
    // in the noise, which is why the table prints a sign.
    const double cost = costs[costs.size() / 2];
    // The percentage is relative to the median without the flush: a cost of 0.2 s on 1.0 s prints
    // as +20.0.
    std::printf("| %lld | %.1f | %.3f | %.3f | %.3f | %.3f | %+.3f | %+.1f |\n",
                bench.sizes[j / 2], static_cast<double>(with.outputBytes) / 1e6, with.bestSeconds,
                with.medianSeconds, without.bestSeconds, without.medianSeconds, cost,
                cost / without.medianSeconds * 100.0);
  }
  return 0;
}

/// The most a mesh language may take against dd writing as many bytes; 0
/// where no target is set.
double ddTarget(const std::string& language) {
  // Text takes more work per byte than the binary formats below, hence the wider limit.
  if (language == "/w") return 2.5;  // text: every number formatted
  if (language == "/l" || language == "/g" || language == "/y") return 1.5;
  return 0;
}

/// Each mesh language at 12 segments against dd of the same number of
/// bytes, the two alternating in every round: the median of the rounds'
/// ratios against the language's target.
int runDdRatios(const BenchOptions& bench, const std::vector<std::string>& languages) {
  std::filesystem::create_directories(bench.work);
  // Only the smallest of the sizes is used; any others given are ignored here.
  const long long dots = bench.sizes.front();
  const std::filesystem::path dotFile = generateDots(bench, dots, 100);
  std::printf("## Mesh languages against dd (%lld dots in strands of 100, /r12, %d rounds, "
              "work folder %s)\n\n",
              dots, bench.repeat, bench.work.c_str());
  std::printf("| language | bytes | median s | dd median s | median ratio | target |\n"
              "|---|---:|---:|---:|---:|---|\n");
  bool allMet = true;
  for (const std::string& language : languages) {
    std::vector<DdTiming> rounds;
    for (int round = 0; round < bench.repeat; ++round)
      rounds.push_back(timeAgainstDd(bench, dotFile, {language, "/r12", "/^"}));
    // Takes a pointer to a member so that one function serves all three columns. Each column gets
    // its own median, and so the printed ratio need not be the quotient of the two printed times.
    // It sorts a copy of the values and leaves the rounds in order.
    auto median = [&rounds](double DdTiming::*field) {
      std::vector<double> values;
      for (const DdTiming& r : rounds) values.push_back(r.*field);
      std::sort(values.begin(), values.end());
      return values[values.size() / 2];
    };
    const double ratio = median(&DdTiming::ratio);
    const double target = ddTarget(language);
    // A language without a target counts as met, so it cannot spoil the closing verdict; its cell
    // shows a dash.
    const bool met = target == 0 || ratio <= target;
    allMet = allMet && met;
    // The target is cut to three characters, as std::to_string(2.5) gives "2.500000". The
    // temporary string behind the pointer lives until the printf call has returned.
    std::printf("| %s | %lld | %.3f | %.3f | %.2f | %s |\n", language.c_str(),
                rounds.front().bytes, median(&DdTiming::seconds), median(&DdTiming::ddSeconds),
                ratio,
                target == 0 ? "-"
                            : (std::string("at most ") + std::to_string(target).substr(0, 3) +
                               ": " + verdict(met))
                                  .c_str());
  }
  std::printf("\n- every mesh language within its target against dd: %s\n", verdict(allMet));
  return 0;
}

/// A ZELK 2 file whose nested loops make `count` dots in strands of 100,
/// and the same dots as plain lines, each computed as the loop's lines say.
void writeZelk2Pair(long long count, const std::filesystem::path& loop,
                    const std::filesystem::path& plain) {
  // Rounds up to whole strands: 250 dots make 3 strands and therefore 300 dots. The caller rounds
  // beforehand, so that its count and the files agree.
  const long long strands = (count + 99) / 100;
  std::FILE* file = std::fopen(loop.c_str(), "w");
  if (!file) std::exit(1);
  // The loop bounds in the written file include their last value, so the outer one ends at strands
  // - 1 and the inner one at 99. The blank line after the inner loop's end separates the strands,
  // as the empty line does in the plain file.
  std::fprintf(file,
               ";zelk 2\n; %lld dots in strands of 100\nfor s = 0 to %lld\n  for k = 0 to 99\n"
               "    i = s * 100 + k\n    i * 0.001, sin(i * 0.01), cos(i * 0.01), 0.5\n  end\n\nend\n",
               strands * 100, strands - 1);
  std::fclose(file);
  file = std::fopen(plain.c_str(), "w");
  if (!file) std::exit(1);
  for (long long s = 0; s < strands; ++s) {
    for (long long k = 0; k < 100; ++k) {
      // Computed in floating point, with the same formula the loop file spells out; the two must
      // be changed together or the inputs no longer describe the same dots.
      const double i = static_cast<double>(s) * 100 + static_cast<double>(k);
      // Seventeen significant digits are enough for a double to read back as exactly the same
      // value, so the plain lines lose nothing against the computed ones.
      std::fprintf(file, "%.17g %.17g %.17g 0.5\n", i * 0.001, std::sin(i * 0.01), std::cos(i * 0.01));
    }
    std::fputs("\n", file);
  }
  std::fclose(file);
}

/// The ZELK 2 reading: a loop against the same dots as plain lines.
int runZelk2Benchmark(const BenchOptions& bench) {
  std::filesystem::create_directories(bench.work);
  // Takes the largest size and rounds it up to a multiple of 100, so 1050 becomes 1100. The file
  // names, the heading and the time per dot all use the rounded count, which is what the files
  // really hold.
  const long long count = ((bench.sizes.back() + 99) / 100) * 100;
  const std::filesystem::path loop = bench.work / ("dots-zelk2-loop-" + std::to_string(count) + ".zlk");
  const std::filesystem::path plain = bench.work / ("dots-zelk2-plain-" + std::to_string(count) + ".zlk");
  writeZelk2Pair(count, loop, plain);
  // The loop and the plain file run next to each other for each option set, so both meet similar
  // conditions within a round.
  std::vector<Job> jobs{{loop, {}, ConsoleSink::File, {}}, {plain, {}, ConsoleSink::File, {}},
                        {loop, {"/so", "/s"}, ConsoleSink::File, {}},
                        {plain, {"/so", "/s"}, ConsoleSink::File, {}}};
  runRounds(bench, jobs);
  std::printf("## ZELK 2 loop against plain lines (%lld dots in strands of 100, %d rounds)\n\n",
              count, bench.repeat);
  std::printf("| input | options | input bytes | time s | median s | CPU s | ns per dot | "
              "peak RSS KB |\n|---|---|---:|---:|---:|---:|---:|---:|\n");
  for (const Job& job : jobs) {
    const JobSummary t = summarize(job);
    std::printf("| %s | %s | %lld | %.3f | %.3f | %.3f | %.0f | %ld |\n",
                job.dots == loop ? "ZELK 2 loop" : "plain lines", joined(job.options).c_str(),
                static_cast<long long>(std::filesystem::file_size(job.dots)), t.bestSeconds,
                t.medianSeconds, t.bestCpuSeconds,
                t.bestSeconds / static_cast<double>(count) * 1e9, t.maxRssKb);
  }
  return 0;
}

/// A synthetic neuron against the same dots, in the same order and
/// colours, as a chain without branches: to STL at /r12 and to POV-Ray 3.7.
int runSwcBenchmark(const BenchOptions& bench) {
  std::filesystem::create_directories(bench.work);
  const long long count = bench.sizes.back();
  const std::filesystem::path neuron = bench.work / ("neuron-" + std::to_string(count) + ".swc");
  const std::filesystem::path chain = bench.work / ("neuron-chain-" + std::to_string(count) + ".zlk");
  // The command up to its output path is shared, so both files come from the same script with the
  // same node count. The quotes around the paths keep a folder name with spaces in one piece.
  const std::string script = std::string("python3 '") + ZELK_NEURON_SCRIPT + "' --nodes " +
                             std::to_string(count) + " --output ";
  // The chain is made only if the neuron succeeded. If either command reports failure, nothing is
  // timed and main receives status 1.
  if (std::system((script + "'" + neuron.string() + "'").c_str()) != 0 ||
      std::system((script + "'" + chain.string() + "' --chain").c_str()) != 0) {
    std::fputs("zelk_bench: examples/make_neuron.py failed (is python3 installed?)\n", stderr);
    return 1;
  }
  const std::vector<std::vector<std::string>> optionSets{{"/l", "/r12"}, {"/p"}};
  std::vector<Job> jobs;
  // Gives the pairs the loop below expects: the neuron at even indexes, its chain right after it.
  for (const auto& options : optionSets) {
    jobs.push_back({neuron, options, ConsoleSink::File, {}});
    jobs.push_back({chain, options, ConsoleSink::File, {}});
  }
  runRounds(bench, jobs);
  std::printf("## SWC neuron against the same dots as a chain (%lld nodes, %d rounds)\n\n", count,
              bench.repeat);
  std::printf("| options | neuron s | chain s | ratio (median of rounds) | target | verdict | "
              "neuron peak RSS KB | chain peak RSS KB |\n|---|---:|---:|---:|---:|---|---:|---:|\n");
  bool allMet = true;
  for (std::size_t j = 0; j < jobs.size(); j += 2) {
    const JobSummary tree = summarize(jobs[j]);
    const JobSummary plain = summarize(jobs[j + 1]);
    std::vector<double> ratios;
    // Pairs the runs by round and stops at the shorter list, so a ratio always compares two runs
    // of the same round.
    for (std::size_t r = 0; r < jobs[j].runs.size() && r < jobs[j + 1].runs.size(); ++r)
      ratios.push_back(jobs[j].runs[r].seconds / jobs[j + 1].runs[r].seconds);
    std::sort(ratios.begin(), ratios.end());
    // The median of the ratios, not the ratio of the best times printed beside it: 1.5, 1.8 and
    // 2.4 give 1.8, which meets the limit of 2.
    const double ratio = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    allMet = allMet && ratio <= 2.0;
    std::printf("| %s | %.3f | %.3f | %.2f | 2 | %s | %ld | %ld |\n", joined(jobs[j].options).c_str(),
                tree.bestSeconds, plain.bestSeconds, ratio, verdict(ratio <= 2.0), tree.maxRssKb,
                plain.maxRssKb);
  }
  std::printf("\n- both within 2 times the chain: %s\n", verdict(allMet));
  return 0;
}

/// The one exception to memory that stays the same: a shell is made whole,
/// so at /r1000 (a million triangles in a sphere) a mesh run takes what
/// one shell takes. Two dots, a sphere, a connector and a sphere.
int runShellMemoryBenchmark(const BenchOptions& bench) {
  std::filesystem::create_directories(bench.work);
  const std::filesystem::path dots = bench.work / "two-dots.zlk";
  // Each line holds a position and a last value of 1. The centres are 3 apart on the first axis.
  if (std::FILE* file = std::fopen(dots.c_str(), "w")) {
    std::fputs("0 0 0 1\n3 0 0 1\n", file);
    std::fclose(file);
  }
  std::vector<Job> jobs;
  // The fine and the coarse resolution of a language follow each other in the table, so what the
  // large shell adds can be read from two neighbouring rows.
  for (const char* language : {"/w", "/l", "/g", "/y"})
    for (const char* resolution : {"/r1000", "/r24"})
      jobs.push_back({dots, {language, resolution}, ConsoleSink::File, {}});
  runRounds(bench, jobs);
  std::printf("## Peak memory of one large shell (two dots, %d rounds)\n\n", bench.repeat);
  std::printf("| options | peak RSS KB | output bytes | time s |\n|---|---:|---:|---:|\n");
  for (const Job& job : jobs) {
    const JobSummary t = summarize(job);
    std::printf("| %s | %ld | %lld | %.3f |\n", joined(job.options).c_str(), t.maxRssKb,
                t.outputBytes, t.bestSeconds);
  }
  return 0;
}

// Makes the default figures in one go: speed per size and option set, linearity in dots, the cost
// of many strands and the cost of console output. All jobs sit in one list and are found again by
// position, using the start indexes noted while the list is filled. The tables follow, and the
// verdicts are gathered at the end.
int runBenchmark(const BenchOptions& bench) {
  std::filesystem::create_directories(bench.work);
  const std::vector<std::vector<std::string>> optionSets{{}, {"/s"}, {"/bs"}, {"/b"}};
  const long long largest = *std::max_element(bench.sizes.begin(), bench.sizes.end());
  const long long smallest = *std::min_element(bench.sizes.begin(), bench.sizes.end());
  // Rounds up, as the last strand may be partly filled: 250 dots in strands of 100 make 3 strands.
  const long long manyStrandCount = (largest + 99) / 100;

  // Every job is set up first; all run in the same rounds.
  std::vector<Job> jobs;
  for (long long size : bench.sizes)
    for (const auto& options : optionSets)
      jobs.push_back({generateDots(bench, size, 100), options, ConsoleSink::File, {}});
  // The list's length before each group is added marks where that group starts. With two sizes and
  // four option sets the speed jobs are 0 to 7, the strand jobs start at 8 and the console jobs at
  // 10. A job added inside a group shifts the fixed offsets used further down.
  const std::size_t speedJobs = jobs.size();
  // Jobs compared with each other run next to each other in every round, and
  // their comparison is the median of the rounds' own comparisons.
  const std::filesystem::path manyStrands = generateDots(bench, largest, 100);
  const std::size_t strandJobs = jobs.size();
  // A strand as long as the whole file puts all dots in one strand. It must come before its
  // counterpart with many strands, since the ratio below divides the second job by the first.
  jobs.push_back({generateDots(bench, largest, largest), {}, ConsoleSink::File, {}});
  jobs.push_back({manyStrands, {}, ConsoleSink::File, {}});
  const std::size_t consoleJobs = jobs.size();
  // The five console jobs are read back as offsets 0 to 4: file, pipe and /dev/null with the
  // default options, then file and /dev/null with /^.
  jobs.push_back({manyStrands, {}, ConsoleSink::File, {}});
  jobs.push_back({manyStrands, {}, ConsoleSink::Pipe, {}});
  jobs.push_back({manyStrands, {}, ConsoleSink::DevNull, {}});
  jobs.push_back({manyStrands, {"/^"}, ConsoleSink::File, {}});
  jobs.push_back({manyStrands, {"/^"}, ConsoleSink::DevNull, {}});
  // Fills the runs of every job, so everything that reads them or summarizes a job has to come
  // after this call.
  runRounds(bench, jobs);
  std::vector<JobSummary> summaries;
  for (const Job& job : jobs) summaries.push_back(summarize(job));
  // The highest peak of all the jobs, strand and console runs included, so a single greedy run
  // decides the memory verdict.
  long peakRss = 0;
  for (const JobSummary& summary : summaries) peakRss = std::max(peakRss, summary.maxRssKb);
  // The median over the rounds of what `compare` makes of one round's runs.
  auto medianOfRounds = [&bench](auto compare) {
    std::vector<double> values;
    for (int round = 0; round < bench.repeat; ++round) values.push_back(compare(round));
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  // Reads one round's time directly from the job, where a summary would give only the best and the
  // median.
  auto secondsOf = [&jobs](std::size_t job, int round) { return jobs[job].runs[round].seconds; };

  std::printf("## Conversion speed (%d rounds; standard output to a file)\n\n", bench.repeat);
  std::printf("time: wall clock of the conversion, best and median of the rounds; CPU: its\n"
              "user and system time in the best round; cp: wall clock of copying the scene\n"
              "it wrote, best round; time/cp: the ratio within each round, best and median.\n\n");
  std::printf("| dots | options | time s | median s | CPU s | dots/s | output MB | MB/s | cp s "
              "| time/cp | median time/cp | peak RSS KB |\n");
  std::printf("|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  bool allRatiosMet = true;
  for (std::size_t j = 0; j < speedJobs; ++j) {
    const JobSummary& t = summaries[j];
    // Holds because the speed jobs were added size by size, with every option set for each.
    const long long size = bench.sizes[j / optionSets.size()];
    // Judges the best round's ratio, while the table also shows the median; one slow copy or
    // conversion therefore does not miss the target alone.
    allRatiosMet = allRatiosMet && t.bestRatio <= 4.0;
    std::printf("| %lld | %s | %.3f | %.3f | %.3f | %.0f | %.1f | %.1f | %.3f | %.2f | %.2f "
                "| %ld |\n",
                size, joined(jobs[j].options).c_str(), t.bestSeconds, t.medianSeconds,
                t.bestCpuSeconds, static_cast<double>(size) / t.bestSeconds,
                static_cast<double>(t.outputBytes) / 1e6,
                static_cast<double>(t.outputBytes) / 1e6 / t.bestSeconds, t.bestCopySeconds,
                t.bestRatio, t.medianRatio, t.maxRssKb);
  }

  bool allLinear = true;
  // A slope needs two sizes. With one the table is left out and the summary says "not measured",
  // though the flag is still true.
  if (bench.sizes.size() >= 2) {
    std::printf("\n## Time against dots (%lld to %lld dots, best rounds)\n\n", bench.sizes.front(),
                bench.sizes.back());
    std::printf("| options | dots ratio | time ratio | target |\n|---|---:|---:|---|\n");
    // The first job of the largest size. With 8 speed jobs and 4 sets it is 4, so job 4 + k is
    // compared with job k, which has the same options at the smallest size.
    const std::size_t last = speedJobs - optionSets.size();
    for (std::size_t k = 0; k < optionSets.size(); ++k) {
      double timeRatio = summaries[last + k].bestSeconds / summaries[k].bestSeconds;
      double dotRatio =
          static_cast<double>(bench.sizes.back()) / static_cast<double>(bench.sizes.front());
      // Allows a tenth more than proportional growth: for 10 times the dots, up to 11 times the
      // time. Growing more slowly than the dots also passes.
      bool linear = timeRatio <= dotRatio * 1.1;
      allLinear = allLinear && linear;
      std::printf("| %s | %.0f | %.2f | at most %.1f: %s |\n", joined(optionSets[k]).c_str(),
                  dotRatio, timeRatio, dotRatio * 1.1, verdict(linear));
    }
  }

  const JobSummary& single = summaries[strandJobs];
  const JobSummary& many = summaries[strandJobs + 1];
  // Seconds per dot times 1e9: 0.5 s for a million dots is 500 ns.
  double perDotSingle = single.bestSeconds / static_cast<double>(largest) * 1e9;
  double perDotMany = many.bestSeconds / static_cast<double>(largest) * 1e9;
  double strandRatio = medianOfRounds(
      [&](int round) { return secondsOf(strandJobs + 1, round) / secondsOf(strandJobs, round); });
  // The band is symmetric as a factor, from about 0.909 to 1.1, so many strands being clearly
  // faster misses the target just as being clearly slower does.
  bool strandsEven = strandRatio <= 1.1 && strandRatio >= 1.0 / 1.1;
  std::printf("\n## Strands (%lld dots, defaults, the same dots)\n\n", largest);
  std::printf("| strands | time s | median s | CPU s | ns per dot |\n|---:|---:|---:|---:|---:|\n");
  std::printf("| 1 | %.3f | %.3f | %.3f | %.0f |\n", single.bestSeconds, single.medianSeconds,
              single.bestCpuSeconds, perDotSingle);
  std::printf("| %lld | %.3f | %.3f | %.3f | %.0f |\n", manyStrandCount, many.bestSeconds,
              many.medianSeconds, many.bestCpuSeconds, perDotMany);
  std::printf("\nTime with %lld strands over time with 1, median of the rounds: %.3f\n",
              manyStrandCount, strandRatio);

  const JobSummary& toFile = summaries[consoleJobs];
  const JobSummary& toPipe = summaries[consoleJobs + 1];
  const JobSummary& toNull = summaries[consoleJobs + 2];
  const JobSummary& quietFile = summaries[consoleJobs + 3];
  const JobSummary& quietNull = summaries[consoleJobs + 4];
  std::printf("\n## Console output (%lld dots, defaults)\n\n", largest);
  std::printf("| standard output | options | time s | median s | CPU s | console bytes |\n"
              "|---|---|---:|---:|---:|---:|\n");
  // The byte count is shown only where the caller says it was counted; for /dev/null the cell
  // holds a dash.
  auto consoleRow = [](const char* sink, const char* options, const JobSummary& t, bool counted) {
    std::printf("| %s | %s | %.3f | %.3f | %.3f | %s |\n", sink, options, t.bestSeconds,
                t.medianSeconds, t.bestCpuSeconds,
                counted ? std::to_string(t.consoleBytes).c_str() : "-");
  };
  consoleRow("file", "(defaults)", toFile, true);
  consoleRow("pipe", "(defaults)", toPipe, true);
  consoleRow("/dev/null", "(defaults)", toNull, false);
  consoleRow("file", "/^", quietFile, true);
  consoleRow("/dev/null", "/^", quietNull, false);
  // The console's cost: the slower of a file and a pipe against the run
  // that prints least, to nowhere, within each round.
  double spinnerCost = medianOfRounds([&](int round) {
    // The slower of the two is picked anew in each round, so it may be the file in one and the
    // pipe in the next.
    double worst = std::max(secondsOf(consoleJobs, round), secondsOf(consoleJobs + 1, round));
    double least = secondsOf(consoleJobs + 4, round);
    // A share of the quiet run's time: 1.03 s against 1.00 s gives 0.03, printed as +3.0 %. The
    // verdict below compares the share itself with 0.05.
    return (worst - least) / least;
  });
  std::printf("\nThe slower of file and pipe over /^ to /dev/null, median of the rounds: "
              "%+.1f %%\n",
              spinnerCost * 100.0);

  std::printf("\n## Against the targets\n\n");
  std::printf("- conversion within 4 x the cp time of its output, best round of each: %s\n",
              verdict(allRatiosMet));
  std::printf("- time linear in dots (%lld to %lld dots, best rounds): %s\n", smallest, largest,
              bench.sizes.size() < 2 ? "not measured" : verdict(allLinear));
  std::printf("- time per dot independent of strands (%lld strands over 1: %.3f): %s\n",
              manyStrandCount, strandRatio, verdict(strandsEven));
  // Strictly less than the limit, so a peak of exactly 8192 KB is a miss.
  std::printf("- peak RSS under 8 MB (8192 KB): %ld KB: %s\n", peakRss, verdict(peakRss < 8192));
  std::printf("- console output costs under 5 %%: %+.1f %%: %s\n", spinnerCost * 100.0,
              verdict(spinnerCost < 0.05));
  // Missed targets are reported in the text alone; the status stays 0.
  return 0;
}

}  // namespace

}  // namespace zelk

int main(int argc, char** argv) {
  zelk::BenchOptions bench;
  zelk::BenchKind kind = zelk::BenchKind::Speed;
  std::vector<std::string> languages;
  // Nothing has been created at this point, so leaving with status 2 needs no removal of work
  // files.
  if (!zelk::parseOptions(argc, argv, bench, kind, languages)) {
    zelk::printUsage();
    return 2;
  }
  // One kind runs per call, and the default speed benchmark takes whatever no branch names. A new
  // kind needs a branch here as well as an option in the parser, or it silently runs the speed
  // figures.
  int status = kind == zelk::BenchKind::Mesh        ? zelk::runMeshBenchmark(bench)
               : kind == zelk::BenchKind::DiskFlush ? zelk::runDiskFlushBenchmark(bench)
               : kind == zelk::BenchKind::DdRatios  ? zelk::runDdRatios(bench, languages)
               : kind == zelk::BenchKind::Zelk2     ? zelk::runZelk2Benchmark(bench)
               : kind == zelk::BenchKind::Swc       ? zelk::runSwcBenchmark(bench)
               : kind == zelk::BenchKind::ThreeMf   ? zelk::runThreeMfBenchmark(bench)
               : kind == zelk::BenchKind::ShellMemory ? zelk::runShellMemoryBenchmark(bench)
                                                    : zelk::runBenchmark(bench);
  // Comes after the benchmark has returned, as its tables may still look at the files, and also
  // when it returned a failure. With --keep the inputs and outputs stay for inspection.
  if (!bench.keep) zelk::removeWorkFiles(bench);
  return status;
}
