#include "app/scene_destination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "app/interrupt_cleanup.h"

namespace zelk {

namespace {

/// The longest name a folder entry can have.
constexpr std::size_t longestEntryName = 255;
constexpr std::string_view patternEnd = ".zelk-XXXXXX";

/// The folder part of `path` with no trailing slash: "" for the current
/// folder, "/" for the root.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

/// The text of the symbolic link at `path`, or "" with errno set.
std::string readLinkText(const std::string& path) {
  std::vector<char> text(256);
  for (;;) {
    const ssize_t length = readlink(path.c_str(), text.data(), text.size());
    if (length < 0) return "";
    if (static_cast<std::size_t>(length) < text.size()) return std::string(text.data(), length);
    text.resize(text.size() * 2);
  }
}

/// True when both describe one file.
bool sameIdentity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/// The mode of a file that replaces nothing: 0666 less the umask.
mode_t modeOfNewFile() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

/// A file that is not replaced but written as it is: a device, a FIFO.
int openDirect(const std::string& name, SceneDestination& destination) {
  destination.route = SceneRoute::Direct;
  destination.file = std::fopen(name.c_str(), "w");
  return destination.file ? 0 : errno;
}

/// Gives the new file the owner of the one it replaces where the system
/// allows it (always for root, so that a file of another user stays theirs),
/// else at least its group; where neither is allowed the file stays the
/// run's own, as any new file would be.
void keepOwner(int descriptor, const struct stat& replaced) {
  struct stat made {};
  if (fstat(descriptor, &made) != 0) return;
  if (made.st_uid == replaced.st_uid && made.st_gid == replaced.st_gid) return;
  if (fchown(descriptor, replaced.st_uid, replaced.st_gid) != 0 &&
      fchown(descriptor, static_cast<uid_t>(-1), replaced.st_gid) != 0) {
    return;  // neither is allowed: the file stays the run's own
  }
}

/// Removes the hidden file and forgets it, under held signals.
void removeTemporary(SceneDestination& destination) {
  if (destination.temporary.empty()) return;
  InterruptsHeld held;
  unlink(destination.temporary.c_str());
  disarmInterruptCleanup();
  destination.temporary.clear();
}

}  // namespace

SceneDestination::~SceneDestination() { abandonSceneDestination(*this); }

bool namesStandardOutput(const std::string& name) {
  if (name == "-") return true;
  struct stat named {};
  struct stat output {};
  return stat(name.c_str(), &named) == 0 && fstat(1, &output) == 0 && sameIdentity(named, output);
}

int resolveLinks(const std::string& name, std::string& resolved) {
  resolved = name;
  for (int links = 0;; ++links) {
    struct stat entry {};
    if (lstat(resolved.c_str(), &entry) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(entry.st_mode)) return 0;
    if (links == 40) return ELOOP;
    const std::string text = readLinkText(resolved);
    if (text.empty()) return errno ? errno : ENOENT;
    if (text.front() == '/') {
      resolved = text;
    } else {
      const std::string folder = folderOf(resolved);
      resolved = folder.empty() ? text : (folder == "/" ? "/" : folder + "/") + text;
    }
  }
}

std::string temporaryPatternFor(const std::string& target) {
  const std::string folder = folderOf(target);
  const std::size_t slash = target.rfind('/');
  std::string name = target.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::size_t room = longestEntryName - 1 - patternEnd.size();
  if (name.size() > room) {
    std::size_t cut = room;
    // Not in the middle of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  std::string pattern = folder.empty() ? "" : (folder == "/" ? "/" : folder + "/");
  pattern += '.';
  pattern += name;
  pattern += patternEnd;
  return pattern;
}

int openSceneDestination(const std::string& name, SceneDestination& destination) {
  if (namesStandardOutput(name)) {
    destination.route = SceneRoute::StandardOutput;
    destination.file = stdout;
    return 0;
  }
  // A name that ends in a slash names a folder: the system's own refusal.
  if (name.empty() || name.back() == '/') return openDirect(name, destination);

  // What the name leads to is the system's answer, which also knows the
  // links of /proc and /dev/fd that lead to pipes.
  struct stat existing {};
  const bool exists = stat(name.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return errno;
  if (exists && !S_ISREG(existing.st_mode)) return openDirect(name, destination);
  std::string target;
  if (int failure = resolveLinks(name, target)) return failure;
  if (exists) {
    // A link whose text names no longer that file (one to a removed file,
    // say) cannot be replaced by name: the file is written as it is.
    struct stat reached {};
    if (stat(target.c_str(), &reached) != 0 || !sameIdentity(reached, existing))
      return openDirect(name, destination);
    if (access(target.c_str(), W_OK) != 0) return errno;
  }

  std::string pattern = temporaryPatternFor(target);
  int descriptor = -1;
  {
    InterruptsHeld held;
    descriptor = mkstemp(pattern.data());
    if (descriptor < 0) return errno;
    if (!armInterruptCleanup(pattern.c_str())) {
      unlink(pattern.c_str());
      close(descriptor);
      return ENAMETOOLONG;
    }
  }
  destination.route = SceneRoute::Replace;
  destination.target = target;
  destination.temporary = pattern;

  if (exists) keepOwner(descriptor, existing);
  int failure = 0;
  const mode_t mode = exists ? (existing.st_mode & 0777) : modeOfNewFile();
  if (fchmod(descriptor, mode) != 0) failure = errno;
  if (!failure) {
    destination.file = fdopen(descriptor, "w");
    if (!destination.file) failure = errno;
  }
  if (failure) {
    close(descriptor);
    removeTemporary(destination);
  }
  return failure;
}

bool commitSceneDestination(SceneDestination& destination) {
  std::FILE* file = destination.file;
  destination.file = nullptr;
  switch (destination.route) {
    case SceneRoute::StandardOutput:
      return std::fflush(file) == 0 && !std::ferror(file);
    case SceneRoute::Direct:
      return file && std::fclose(file) == 0;
    case SceneRoute::Replace:
      break;
  }
  if (!file || std::fclose(file) != 0) {
    removeTemporary(destination);
    return false;
  }
  InterruptsHeld held;
  const bool renamed = std::rename(destination.temporary.c_str(), destination.target.c_str()) == 0;
  if (!renamed) unlink(destination.temporary.c_str());
  disarmInterruptCleanup();
  destination.temporary.clear();
  return renamed;
}

void abandonSceneDestination(SceneDestination& destination) {
  if (destination.file && destination.route != SceneRoute::StandardOutput)
    std::fclose(destination.file);
  destination.file = nullptr;
  removeTemporary(destination);
}

}  // namespace zelk
