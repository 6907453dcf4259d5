#pragma once

#include <string>

namespace zelk {

/// An error that ends the run. `message` is the whole console text to print
/// (help screen included where the error shows it); the run then exits with 1.
/// Thrown by parsers and writers so that each can be tested alone; only the
/// entry catches it.
struct RunError {
  std::string message;
};

/// A read error on the dot file, with the system's reason (an errno value).
/// The line reader throws it without knowing the file's name; the
/// conversion, which knows the name, turns it into the RunError shown.
struct InputReadError {
  int reason = 0;
};

}  // namespace zelk
