#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

// The colours of a 3MF package: one colour group of every distinct colour
// of the file (sRGB bytes, as #RRGGBB), listed in the order of their values,
// which a first pass over the scene marks in a table of every possible
// colour (two mebibytes, whatever the file); and for PrusaSlicer, which
// reads no colour group, a few filaments that every colour is painted with,
// the nearest one.

/// A colour as three sRGB bytes, 0xRRGGBB.
using ColourBytes = std::uint32_t;

/// The most filaments the painting uses.
inline constexpr int maxFilaments = 4;

struct PackageColours {
  std::vector<std::uint64_t> used;       ///< a bit per possible colour: used in the file
  std::vector<std::uint32_t> usedBefore; ///< per word of `used`: colours in the words before it
  std::uint64_t distinct = 0;            ///< colours used
  /// The first colours met, in the order met (at most maxFilaments).
  std::array<ColourBytes, maxFilaments> firstMet{};
  int firstMetCount = 0;
  /// The filaments, first to last, and each used colour's nearest one is
  /// found again per colour; the last colour asked is kept.
  std::array<ColourBytes, maxFilaments> filaments{};
  int filamentCount = 0;
  ColourBytes lastAsked = 0;
  int lastFilament = -1;
};

/// Makes room for marking colours (the first pass).
void startColourMarking(PackageColours& colours);

/// Marks `colour` as used.
inline void markColour(PackageColours& colours, ColourBytes colour) {
  std::uint64_t& word = colours.used[colour >> 6];
  const std::uint64_t bit = std::uint64_t{1} << (colour & 63);
  if (word & bit) return;
  word |= bit;
  if (colours.firstMetCount < maxFilaments) colours.firstMet[colours.firstMetCount++] = colour;
}

/// After the first pass: counts, ranks and chooses the filaments. With at
/// most maxFilaments colours, the filaments are the colours, in the order
/// met; with more, the first colour met, then each time the colour farthest
/// from those chosen (the lowest value of equals).
void settleColours(PackageColours& colours);

/// The place of a used colour in the colour group, counted from 0.
inline std::uint64_t colourIndex(const PackageColours& colours, ColourBytes colour) {
  const std::uint64_t below = colours.used[colour >> 6] & ((std::uint64_t{1} << (colour & 63)) - 1);
  return colours.usedBefore[colour >> 6] + static_cast<std::uint64_t>(__builtin_popcountll(below));
}

/// The filament (0 to filamentCount - 1) nearest to `colour`: the smallest
/// sum of squared differences of the bytes, the first of equals.
int nearestFilament(PackageColours& colours, ColourBytes colour);

/// Calls `visit` with each used colour, in the order of the colour group.
template <typename Visit>
void forEachUsedColour(const PackageColours& colours, Visit&& visit) {
  for (std::size_t w = 0; w < colours.used.size(); ++w)
    for (std::uint64_t word = colours.used[w]; word != 0; word &= word - 1)
      visit(static_cast<ColourBytes>((w << 6) | static_cast<std::size_t>(__builtin_ctzll(word))));
}

/// "#RRGGBB".
std::string colourText(ColourBytes colour);

/// PrusaSlicer's painting of a whole triangle with filament `filament`
/// (from 0): its extruder number, from 1, in the code of its painting
/// ("4", "8", "0C", "1C" for extruders 1 to 4).
const char* filamentPaintCode(int filament);

}  // namespace zelk
