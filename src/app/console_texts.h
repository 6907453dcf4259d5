#pragma once

#include <string>

namespace zelk {

/// The console banner: the title line and the two notice lines, ending with
/// a line feed. Shown at the start of a run and at the top of the help screen.
std::string bannerText();

/// The help screen: the banner, the option box and a closing line feed. Every
/// command-line error shows it before its own message.
std::string helpScreenText();

/// The answer to --version: the program and its version, two blanks, the
/// maker's notice and a line feed.
std::string versionText();

}  // namespace zelk
