#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zelk::testing {

/// What a run of the built program gave.
struct ProgramRun {
  int status = -1;
  std::string console;  ///< standard output
};

/// A fresh empty folder, removed with everything in it at the end of a test.
struct TempFolder {
  std::filesystem::path path;
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

/// Runs the program at `binary` in `folder` with `arguments`, standard input
/// empty, and `environment` (such as "LC_ALL=de_DE.UTF-8") put before it.
ProgramRun runProgram(const std::string& binary, const std::filesystem::path& folder,
                      const std::vector<std::string>& arguments,
                      const std::string& environment = "");

/// The whole content of a file ("" when it cannot be read).
std::string readFile(const std::filesystem::path& path);

/// Writes `text` as the whole content of a file.
void writeFile(const std::filesystem::path& path, const std::string& text);

}  // namespace zelk::testing
