#pragma once

#include <cstdio>
#include <string>

namespace zelk {

/// How the scene reaches the file the user named.
enum class SceneRoute {
  Replace,         ///< into a hidden file beside the target, renamed over it at the end
  Direct,          ///< into the named file itself: a device, a FIFO
  StandardOutput,  ///< into descriptor 1: "-", or a name of the same file
};

/// The open scene file of a run. Until it is committed, a replaced target
/// is untouched: the scene goes to `temporary`, which a failed run (this
/// struct's end included) and an interrupting signal remove.
struct SceneDestination {
  SceneRoute route = SceneRoute::Direct;
  std::FILE* file = nullptr;
  std::string target;     ///< Replace: the file replaced, symbolic links followed
  std::string temporary;  ///< Replace: the hidden file being written, while it exists
  SceneDestination() = default;
  SceneDestination(const SceneDestination&) = delete;
  SceneDestination& operator=(const SceneDestination&) = delete;
  ~SceneDestination();
};

/// True for "-" and for any name of the file open as descriptor 1 (such as
/// /dev/stdout, also when descriptor 1 is a regular file).
bool namesStandardOutput(const std::string& name);

/// Follows `name` through symbolic links to the path of the file a write
/// would reach, which need not exist yet. Returns 0, or the errno of the
/// failure (ELOOP after 40 links).
int resolveLinks(const std::string& name, std::string& resolved);

/// The mkstemp pattern of the hidden file that stands in for `target`: in
/// the target's folder, "." + its name + ".zelk-XXXXXX", the name cut so
/// that the whole stays within 255 bytes.
std::string temporaryPatternFor(const std::string& target);

/// Opens the scene file named `name` (as given on the command line). A
/// regular file, or a name where nothing exists yet, gets a hidden file of
/// its own, created exclusively, with the permission bits (and, where
/// allowed, the owner) of the file it replaces, or 0666 less the umask; an
/// existing target must be writable. Other files are opened for writing
/// directly. Returns 0, or the errno of the failure.
int openSceneDestination(const std::string& name, SceneDestination& destination);

/// Ends a successful run: closes the file and, for a replacement, renames
/// the hidden file over the target. False when the scene could not be
/// written to its end (a failed close, flush or rename); the hidden file is
/// gone then and the target untouched.
bool commitSceneDestination(SceneDestination& destination);

/// Ends a failed run: closes the file and removes the hidden file, leaving
/// the target as it was. Does nothing a second time.
void abandonSceneDestination(SceneDestination& destination);

}  // namespace zelk
