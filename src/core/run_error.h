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

}  // namespace zelk
