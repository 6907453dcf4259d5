#include "app/scene_destination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <string_view>
#include <vector>

#include "app/interrupt_cleanup.h"
#include "app/write_all.h"

namespace zelk {

namespace {

constexpr std::string_view patternEnd = ".zelk-XXXXXX";

/// The folder part of `path` with no trailing slash: "" for the current
/// folder, "/" for the root.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

/// The last part of `path`, its name in its folder.
std::string entryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return path.substr(slash == std::string::npos ? 0 : slash + 1);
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

/// Opens a folder for the *at calls only: no read permission is needed to
/// create, rename and remove entries in it.
int openFolder(const std::string& folder) {
#ifdef O_PATH
  return open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
  return open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

/// The longest entry name the open folder takes.
std::size_t longestEntryIn(int folder) {
  const long longest = fpathconf(folder, _PC_NAME_MAX);
  return longest > static_cast<long>(patternEnd.size()) + 1 ? static_cast<std::size_t>(longest)
                                                            : 255;
}

/// A source of the hidden names' random letters, seeded differently in
/// every run.
std::minstd_rand nameLetters() {
  std::uint_fast32_t seed =
      static_cast<std::uint_fast32_t>(getpid()) ^
      static_cast<std::uint_fast32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  try {
    seed ^= std::random_device{}();
  } catch (...) {
    // The clock and the process id alone: names are tried until one is free.
  }
  return std::minstd_rand(seed);
}

/// Creates the hidden file of `pattern` in `folder` exclusively, its last
/// six letters chosen at random until a name is free, and arms the cleanup
/// for it. Returns the descriptor (read and write, mode 0600) with the name
/// made in `pattern`, or -1 with errno set.
int createHiddenFile(int folder, std::string& pattern) {
  static constexpr char letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::minstd_rand random = nameLetters();
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    for (std::size_t at = pattern.size() - 6; at < pattern.size(); ++at)
      pattern[at] = letters[pick(random)];
    InterruptsHeld held;
    const int descriptor =
        openat(folder, pattern.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    if (!armInterruptCleanup(folder, pattern.c_str())) {
      unlinkat(folder, pattern.c_str(), 0);
      close(descriptor);
      errno = ENAMETOOLONG;
      return -1;
    }
    return descriptor;
  }
  errno = EEXIST;
  return -1;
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
  unlinkat(destination.folder, destination.temporary.c_str(), 0);
  disarmInterruptCleanup();
  destination.temporary.clear();
}

/// Closes the target's folder, once nothing armed refers to it.
void releaseFolder(SceneDestination& destination) {
  if (destination.folder >= 0) close(destination.folder);
  destination.folder = -1;
}

/// True for the answers of a file system that keeps no data to flush
/// (a pipe-like or special file system): nothing is lost by going on.
bool flushNotSupported(int failure) { return failure == EINVAL || failure == ENOTSUP; }

/// Flushes `descriptor` to the disk through `calls`. Returns 0 or the errno.
int flushToDisk(int descriptor, const SceneCommitCalls& calls) {
  if (calls.flushToDisk(descriptor) == 0 || flushNotSupported(errno)) return 0;
  return errno;
}

/// Copies the finished hidden file over the target in place, for a target
/// that cannot be renamed over (a file mounted on its own): the old bytes
/// are overwritten first and the rest cut off, which needs no more room on
/// the disk than the longer of the two scenes; then the target is flushed to
/// the disk. Returns 0 or the errno.
int copyOverTarget(const SceneDestination& destination, const SceneCommitCalls& calls) {
  const int source =
      openat(destination.folder, destination.temporary.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return errno;
  const int target = openat(destination.folder, destination.entry.c_str(), O_WRONLY | O_CLOEXEC);
  if (target < 0) {
    const int failure = errno;
    close(source);
    return failure;
  }
  int failure = 0;
  off_t copied = 0;
  std::vector<char> chunk(1 << 16);
  while (!failure) {
    const ssize_t got = read(source, chunk.data(), chunk.size());
    if (got < 0) {
      if (errno != EINTR) failure = errno;
      continue;
    }
    if (got == 0) break;
    failure = writeAll(target, chunk.data(), static_cast<std::size_t>(got));
    copied += got;
  }
  if (!failure && ftruncate(target, copied) != 0) failure = errno;
  if (!failure) failure = flushToDisk(target, calls);
  if (close(target) != 0 && !failure) failure = errno;
  close(source);
  return failure;
}

}  // namespace

SceneDestination::~SceneDestination() { abandonSceneDestination(*this); }

SceneCommitCalls systemCommitCalls() {
  return {[](int descriptor) { return fsync(descriptor); },
          [](int fromFolder, const char* from, int toFolder, const char* to) {
            return renameat(fromFolder, from, toFolder, to);
          }};
}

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

std::string hiddenNamePattern(const std::string& entry, std::size_t longestEntry) {
  std::string name = entry;
  const std::size_t room = longestEntry - 1 - patternEnd.size();
  if (name.size() > room) {
    std::size_t cut = room;
    // Not in the middle of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  std::string pattern = ".";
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
  const std::string folderName = folderOf(target);
  const int folder = openFolder(folderName);
  if (folder < 0) return errno;
  destination.route = SceneRoute::Replace;
  destination.target = target;
  destination.folder = folder;
  destination.entry = entryOf(target);
  if (exists) {
    // A link whose text names no longer that file (one to a removed file,
    // say) cannot be replaced by name: the file is written as it is.
    struct stat reached {};
    if (fstatat(folder, destination.entry.c_str(), &reached, 0) != 0 ||
        !sameIdentity(reached, existing)) {
      releaseFolder(destination);
      return openDirect(name, destination);
    }
    if (faccessat(folder, destination.entry.c_str(), W_OK, 0) != 0) {
      const int failure = errno;
      releaseFolder(destination);
      return failure;
    }
  }

  std::string hidden = hiddenNamePattern(destination.entry, longestEntryIn(folder));
  const int descriptor = createHiddenFile(folder, hidden);
  if (descriptor < 0) {
    const int failure = errno;
    destination.refusedName = folderName.empty() ? "." : folderName;
    releaseFolder(destination);
    return failure;
  }
  destination.temporary = hidden;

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
    releaseFolder(destination);
  }
  return failure;
}

int commitSceneDestination(SceneDestination& destination, const SceneCommitCalls& calls) {
  std::FILE* file = destination.file;
  destination.file = nullptr;
  errno = 0;
  switch (destination.route) {
    case SceneRoute::StandardOutput:
      if (std::fflush(file) == 0 && !std::ferror(file)) return 0;
      return errno ? errno : EIO;
    case SceneRoute::Direct:
      if (!file) return EBADF;
      if (std::fclose(file) == 0) return 0;
      return errno ? errno : EIO;
    case SceneRoute::Replace:
      break;
  }
  // The whole scene is on the disk before its name is.
  int failure = 0;
  if (!file) {
    failure = EBADF;
  } else if (std::fflush(file) != 0 || std::ferror(file)) {
    failure = errno ? errno : EIO;
  } else {
    failure = flushToDisk(fileno(file), calls);
  }
  if (file && std::fclose(file) != 0 && !failure) failure = errno ? errno : EIO;
  if (!failure) {
    InterruptsHeld held;
    if (calls.renameEntry(destination.folder, destination.temporary.c_str(), destination.folder,
                          destination.entry.c_str()) == 0) {
      disarmInterruptCleanup();
      destination.temporary.clear();
    } else {
      failure = errno;
      // A target mounted on its own takes no rename: the scene is copied over
      // it, with the signals still held, so that no interruption leaves it
      // half copied.
      if (failure == EBUSY || failure == EXDEV) failure = copyOverTarget(destination, calls);
    }
  }
  removeTemporary(destination);
  releaseFolder(destination);
  return failure;
}

void abandonSceneDestination(SceneDestination& destination) {
  if (destination.file && destination.route != SceneRoute::StandardOutput)
    std::fclose(destination.file);
  destination.file = nullptr;
  removeTemporary(destination);
  releaseFolder(destination);
}

}  // namespace zelk
