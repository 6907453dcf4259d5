#pragma once

#include <string_view>

#include "core/dot_point.h"
#include "input/misreading.h"
#include "input/variable_table.h"

namespace zelk {

/// Classifies and parses one line of the dot file, given as the line reader
/// hands it out: without its line end and cut at its first NUL. A dot line stores its four values in
/// `target`; an assignment is carried out in `variables`. Lines come in
/// three forms: with a comma anywhere, four comma-separated expressions;
/// "X = ..." (an upper-case letter and "="), one assignment expression;
/// otherwise four plain numbers split by spaces. Leading blanks and tabs are
/// ignored, ";" first makes a comment, and nothing else makes a blank line.
/// Errors throw RunError. The plain-number form and a comma line without
/// errors never allocate: files of millions of lines pass through here.
LineKind parseDotLine(std::string_view line, DotPoint& target, VariableTable& variables);

/// Parses as above and notes in `found` the first misreading of the line, in
/// the order of `Misreading`, for the run to warn of. A line read exactly as
/// written leaves it untouched, and costs no more than without it.
LineKind parseDotLine(std::string_view line, DotPoint& target, VariableTable& variables,
                      MisreadingFound& found);

}  // namespace zelk
