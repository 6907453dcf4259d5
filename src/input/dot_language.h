#pragma once

#include <string_view>

#include "core/run_options.h"
#include "input/line_reader.h"

namespace zelk {

/// The language a dot file is written in: the classic 1.0 language, or
/// ZELK 2 for a file that says so on its first line; or an SWC file of
/// neuron morphology (told by its name or by /swc).
enum class DotLanguage { Classic, Zelk2, Swc };

/// True when the input is read as SWC: /swc, or a name ending in ".swc"
/// in any case.
bool readsSwc(const RunOptions& options);

/// True for the line that chooses ZELK 2: the comment ";zelk 2", with blanks
/// and tabs allowed around the ";" and at the end, at least one between
/// "zelk" (in any case) and "2".
bool isZelk2Mark(std::string_view line);

/// Reads to the first line that holds anything but blanks and tabs and tells
/// the file's language by it; leaves the reader at the start of the file.
DotLanguage detectDotLanguage(LineReader& reader);

}  // namespace zelk
