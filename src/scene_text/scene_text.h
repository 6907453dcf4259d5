#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace zelk {

/// The one buffered writer of scene text. Writers append to `buffer`; the
/// scene assembly moves it to `file` between lines (`flushSceneText`), so that
/// an error inside a line can drop that line's partial text. With no file the
/// text simply accumulates, which is how writers are tested.
struct SceneText {
  std::FILE* file = nullptr;
  std::string buffer;
  bool failed = false;  ///< a write to `file` failed
  int failure = 0;      ///< the system's errno of the first failed write
};

/// Marks `out` as failed, keeping the system's reason of the first failure
/// (errno, or EIO where the system left none).
void markSceneTextFailed(SceneText& out);

/// Thrown by the number formats for a value that is not finite: no scene file
/// may hold "nan" or "inf". The scene assembly turns it into a run error.
struct NumberOutOfRange {};

/// Thrown by a format whose file would pass a limit of the format itself (a
/// size, a count of fixed width) however the numbers are written: `message`
/// says what is too large and which options make it fit. The scene assembly
/// turns it into a run error without a line, since no dot line is at fault.
struct FileTooLarge {
  std::string message;
};

/// Appends `text` unchanged.
void writeText(SceneText& out, std::string_view text);

/// Appends `value` as printf's "%.*lf" with `precision` (0 to 9) decimals.
void writePlainNumber(SceneText& out, int precision, double value);

/// Appends `value` as printf's "% .*lf": a blank stands in place of the sign
/// of a value that prints without a minus sign.
void writeBlankSignNumber(SceneText& out, int precision, double value);

/// Formats `value` like "%.*lf" into `text` (room for 400 characters) and
/// returns the length; throws NumberOutOfRange for a value that is not finite.
std::size_t formatFixed(char* text, int precision, double value);

/// Formats `value` like "% .*lf" into `text` (room for 401 characters): the
/// minus sign when the sign bit is set, else a blank, then the digits of the
/// magnitude, which printf writes alike for a value and its magnitude.
std::size_t formatBlankSignFixed(char* text, int precision, double value);

/// Formats `value` like "%.*lf", then drops trailing zeros after the point
/// and a bare trailing point, and writes a value that rounds to zero as "0"
/// without a sign ("1", "0.5", "-2.25"): the same number in shorter text,
/// for the languages that read any decimal form. Room as for formatFixed.
std::size_t formatTrimmedFixed(char* text, int precision, double value);

/// Decimals of a colour component written as text (POV-Ray 3.7's "srgb"
/// and a Wavefront OBJ vertex's colour), whatever the precision of the
/// coordinates.
inline constexpr int colourDecimals = 4;

/// Appends `value` in the trimmed form of formatTrimmedFixed.
void writeTrimmedNumber(SceneText& out, int precision, double value);

/// The value a scene file holds for `value` written at `precision`
/// decimals: printed, and read back (a zero without its sign). Throws
/// NumberOutOfRange for a value that is not finite.
double valueAsWritten(int precision, double value);

/// Moves the buffered text to the file (when there is one) and empties the
/// buffer. Returns false, and sets `failed`, when the write fails.
bool flushSceneText(SceneText& out);

/// The working amount of text passed on in one write: half a mebibyte, so
/// that a mesh of hundreds of megabytes costs the kernel a few thousand
/// writes and seeks, not tens of thousands, while memory stays within a
/// megabyte of a run of ten dots.
inline constexpr std::size_t sceneTextFlushSize = std::size_t{1} << 19;

/// Flushes when the buffer holds more than a working amount of text.
/// Returns false when that write fails.
inline bool flushSceneTextIfFull(SceneText& out) {
  return !(out.file && out.buffer.size() >= sceneTextFlushSize) || flushSceneText(out);
}

}  // namespace zelk
