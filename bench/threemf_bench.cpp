/*
 * Prints two markdown tables about the 3MF package, one for size and one for time, and judges each
 * figure against a fixed limit. Size comes from a single conversion per input, as it is read from
 * the bytes written; time comes from repeated rounds on the generated dots alone. Both parts clear
 * a shared flag, which the closing line reports. The caller must pass at least one size and one
 * round, since the first size is read and medians are taken unconditionally.
 */
#include "threemf_bench.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#ifndef ZELK_EXAMPLES
#define ZELK_EXAMPLES "examples"
#endif

namespace zelk {

namespace {

/// The most a package may be against the STL, and take against its time.
constexpr double sizeTarget = 0.5;
constexpr double timeTarget = 5.0;

const char* verdictOf(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

int runThreeMfBenchmark(const BenchOptions& bench) {
  std::filesystem::create_directories(bench.work);
  const long long dots = bench.sizes.front();
  const std::filesystem::path dotFile = generateDots(bench, dots, 100);
  const std::filesystem::path helix = std::filesystem::path(ZELK_EXAMPLES) / "helix.zlk";
  // Stays true only while the size ratio of both inputs and the time ratio are within their
  // limits.
  bool allMet = true;

  std::printf("## 3MF package against binary STL (/r12, work folder %s)\n\n", bench.work.c_str());
  std::printf("| input | STL bytes | 3MF bytes | 3MF / STL | target |\n|---|---:|---:|---:|---|\n");
  const struct {
    std::string name;
    std::filesystem::path file;
  } inputs[] = {{"helix.zlk", helix}, {std::to_string(dots) + " dots", dotFile}};
  for (const auto& input : inputs) {
    const ConversionTiming stl =
        timeConversion(bench, input.file, {"/l", "/r12", "/^"}, ConsoleSink::DevNull);
    const ConversionTiming package =
        timeConversion(bench, input.file, {"/3mf", "/r12", "/^"}, ConsoleSink::DevNull);
    // With 1000 bytes of STL and 430 of 3MF this is 0.430, which is within 0.5.
    const double ratio =
        static_cast<double>(package.outputBytes) / static_cast<double>(stl.outputBytes);
    const bool met = ratio <= sizeTarget;
    allMet = allMet && met;
    std::printf("| %s | %lld | %lld | %.3f | at most %.1f: %s |\n", input.name.c_str(),
                stl.outputBytes, package.outputBytes, ratio, sizeTarget, verdictOf(met));
  }

  std::vector<double> stlSeconds, packageSeconds, ratios;
  for (int round = 0; round < bench.repeat; ++round) {
    // Every other round the package goes first.
    ConversionTiming first, second;
    const std::vector<std::string> stlRun = {"/l", "/r12", "/^"}, packageRun = {"/3mf", "/r12", "/^"};
    // Rounds 0, 2 and 4 run the STL first, rounds 1 and 3 the package, so neither keeps the
    // advantage of its place.
    const bool packageFirst = round % 2 == 1;
    first = timeConversion(bench, dotFile, packageFirst ? packageRun : stlRun, ConsoleSink::DevNull);
    second = timeConversion(bench, dotFile, packageFirst ? stlRun : packageRun, ConsoleSink::DevNull);
    // Maps the two runs back from order to format, so the ratio below is 3MF over STL in either
    // order.
    const ConversionTiming& stl = packageFirst ? second : first;
    const ConversionTiming& package = packageFirst ? first : second;
    stlSeconds.push_back(stl.seconds);
    packageSeconds.push_back(package.seconds);
    ratios.push_back(package.seconds / stl.seconds);
  }
  // Sorts its own copy, leaving the callers' round order alone; an even count gives the upper of
  // the two middle values.
  auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  const double ratio = median(ratios);
  const bool met = ratio <= timeTarget;
  allMet = allMet && met;
  std::printf("\n## 3MF time against STL (%lld dots in strands of 100, /r12, %d rounds)\n\n",
              dots, bench.repeat);
  std::printf("| STL median s | 3MF median s | median ratio | target |\n|---:|---:|---:|---|\n");
  std::printf("| %.3f | %.3f | %.2f | at most %.0f: %s |\n", median(stlSeconds),
              median(packageSeconds), ratio, timeTarget, verdictOf(met));
  std::printf("\n- every 3MF figure within its target: %s\n", verdictOf(allMet));
  // A missed target shows only in the text, not in the status.
  return 0;
}

}  // namespace zelk
