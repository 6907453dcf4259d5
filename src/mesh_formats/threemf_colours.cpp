/*
 * Picks at most maxFilaments colours to stand for those marked in a bitmap of 24-bit colours, and
 * finds which of them is nearest to a given colour. startColourMarking clears the state,
 * settleColours runs once the marks and firstMet are in, and nearestFilament then works from the
 * filaments it chose.
 */
#include "mesh_formats/threemf_colours.h"

#include <algorithm>
#include <limits>

namespace zelk {

namespace {

constexpr std::size_t colourWords = (std::size_t{1} << 24) / 64;

std::uint64_t distance(ColourBytes a, ColourBytes b) {
  std::uint64_t sum = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const auto d = static_cast<std::int64_t>((a >> shift) & 0xFF) -
                   static_cast<std::int64_t>((b >> shift) & 0xFF);
    sum += static_cast<std::uint64_t>(d * d);
  }
  return sum;
}

}  // namespace

void startColourMarking(PackageColours& colours) {
  colours = PackageColours{};
  colours.used.assign(colourWords, 0);
}

void settleColours(PackageColours& colours) {
  // usedBefore[w] is the number of marks in the words before w: words with 3, 0 and 2 marks give
  // 0, 3, 3, and distinct is 5.
  colours.usedBefore.assign(colours.used.size(), 0);
  std::uint64_t count = 0;
  for (std::size_t w = 0; w < colours.used.size(); ++w) {
    colours.usedBefore[w] = static_cast<std::uint32_t>(count);
    count += static_cast<std::uint64_t>(__builtin_popcountll(colours.used[w]));
  }
  colours.distinct = count;
  colours.filamentCount = 0;
  if (count <= static_cast<std::uint64_t>(maxFilaments)) {
    for (int f = 0; f < colours.firstMetCount; ++f) colours.filaments[f] = colours.firstMet[f];
    colours.filamentCount = colours.firstMetCount;
    return;
  }
  colours.filaments[0] = colours.firstMet[0];
  colours.filamentCount = 1;
  // Each round adds the colour whose nearest filament is farthest away. Since best starts at 0 and
  // the test is strict, a colour already chosen, at distance 0, is not taken again; more colours
  // than filaments are in use here, so another is there to find.
  while (colours.filamentCount < maxFilaments) {
    ColourBytes farthest = 0;
    std::uint64_t best = 0;
    forEachUsedColour(colours, [&](ColourBytes c) {
      std::uint64_t nearest = std::numeric_limits<std::uint64_t>::max();
      for (int f = 0; f < colours.filamentCount; ++f)
        nearest = std::min(nearest, distance(c, colours.filaments[f]));
      if (nearest > best) {
        best = nearest;
        farthest = c;
      }
    });
    colours.filaments[colours.filamentCount++] = farthest;
  }
}

int nearestFilament(PackageColours& colours, ColourBytes colour) {
  // A negative lastFilament means nothing is remembered. The remembered answer holds only for the
  // filaments it was found with.
  if (colours.lastFilament >= 0 && colours.lastAsked == colour) return colours.lastFilament;
  int nearest = 0;
  for (int f = 1; f < colours.filamentCount; ++f)
    if (distance(colour, colours.filaments[f]) < distance(colour, colours.filaments[nearest]))
      nearest = f;
  colours.lastAsked = colour;
  colours.lastFilament = nearest;
  return nearest;
}

std::string colourText(ColourBytes colour) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string text = "#";
  for (int shift = 20; shift >= 0; shift -= 4) text += hex[(colour >> shift) & 0xF];
  return text;
}

const char* filamentPaintCode(int filament) {
  static constexpr const char* codes[maxFilaments] = {"4", "8", "0C", "1C"};
  return codes[filament];
}

}  // namespace zelk
