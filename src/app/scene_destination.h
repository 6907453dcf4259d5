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
/// is untouched: the scene goes to the hidden file `temporary`, which a
/// failed run (this struct's end included) and an interrupting signal
/// remove. The hidden file and the target are reached through their open
/// folder, so that a path as long as the system takes works alike.
struct SceneDestination {
  SceneRoute route = SceneRoute::Direct;
  std::FILE* file = nullptr;
  std::string target;     ///< Replace: the file replaced, symbolic links followed
  int folder = -1;        ///< Replace: the target's folder, open for the *at calls
  std::string entry;      ///< Replace: the target's name in `folder`
  std::string temporary;  ///< Replace: the hidden file's name in `folder`, while it exists
  /// After a refused open: the name the reason concerns when it is not the
  /// name given, the folder where the hidden file could not be made.
  std::string refusedName;
  SceneDestination() = default;
  SceneDestination(const SceneDestination&) = delete;
  SceneDestination& operator=(const SceneDestination&) = delete;
  ~SceneDestination();
};

/// The system calls that put a finished scene in place, so that a test can
/// make them fail (a rename refused as over a bind-mounted file) or watch
/// their order. The run uses the system's own.
struct SceneCommitCalls {
  int (*flushToDisk)(int descriptor);
  int (*renameEntry)(int fromFolder, const char* from, int toFolder, const char* to);
};

/// fsync and renameat.
SceneCommitCalls systemCommitCalls();

/// True for "-" and for any name of the file open as descriptor 1 (such as
/// /dev/stdout, also when descriptor 1 is a regular file).
bool namesStandardOutput(const std::string& name);

/// Follows `name` through symbolic links to the path of the file a write
/// would reach, which need not exist yet. Returns 0, or the errno of the
/// failure (ELOOP after 40 links).
int resolveLinks(const std::string& name, std::string& resolved);

/// The pattern of the hidden file that stands in for the folder entry
/// `entry`: "." + the entry + ".zelk-XXXXXX", the entry cut (never inside a
/// UTF-8 sequence) so that the whole takes at most `longestEntry` bytes,
/// the longest name the folder takes.
std::string hiddenNamePattern(const std::string& entry, std::size_t longestEntry = 255);

/// Opens the scene file named `name` (as given on the command line). A
/// regular file, or a name where nothing exists yet, gets a hidden file of
/// its own, created exclusively, with the permission bits (and, where
/// allowed, the owner) of the file it replaces, or 0666 less the umask; an
/// existing target must be writable. Other files are opened for writing
/// directly. Returns 0, or the errno of the failure; a folder that takes no
/// hidden file is then named in `refusedName`.
int openSceneDestination(const std::string& name, SceneDestination& destination);

/// Ends a successful run: flushes and closes the file and, for a
/// replacement, flushes it to the disk and only then renames the hidden file
/// over the target, so that a crash never leaves an empty file in the old
/// scene's place. Where the target cannot be renamed over (EBUSY or EXDEV:
/// a file mounted on its own, as in a container), the finished scene is
/// copied over it in place instead, the one case that is not atomic.
/// Returns 0, or the errno of what failed; the hidden file is gone either
/// way, and after a failure the target is as it was (save a copy in place
/// that failed midway).
int commitSceneDestination(SceneDestination& destination,
                           const SceneCommitCalls& calls = systemCommitCalls());

/// Ends a failed run: closes the file and removes the hidden file, leaving
/// the target as it was. Does nothing a second time.
void abandonSceneDestination(SceneDestination& destination);

}  // namespace zelk
