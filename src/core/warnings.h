#pragma once

namespace zelk {

/// The warnings of one run: how many were shown, how many more were only
/// counted, and which lines of the dot file have already had their chance to
/// warn. Owned by the conversion entry and reached through the run, so that
/// every reading of the file shares it and a line warns once per run.
struct Warnings {
  int shown = 0;
  long long notShown = 0;
  bool silent = false;  ///< a rehearsal: nothing is shown or counted
  /// Lines 1 to this one have been looked at for misreadings; a line read
  /// again (after a look-ahead) is not looked at twice.
  long long linesChecked = 0;
};

/// The most warnings a run shows; the rest are counted in one closing line.
inline constexpr int maxShownWarnings = 20;

}  // namespace zelk
