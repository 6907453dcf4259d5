#include "app/input_source.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "app/interrupt_cleanup.h"
#include "app/write_all.h"
#include "core/progress_ticker.h"

namespace zelk {

namespace {

/// An unnamed file for reading and writing in `folder`, or -1: a file
/// without a name where the system makes one, else a named one removed at
/// once (signals held in between, so nothing is left behind).
int openUnnamedFile(const std::string& folder) {
  int descriptor = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (descriptor >= 0) return descriptor;
  std::string pattern = folder + "/.zelk-input-XXXXXX";
  InterruptsHeld held;
  descriptor = mkstemp(pattern.data());
  if (descriptor >= 0) unlink(pattern.c_str());
  return descriptor;
}

/// Copies everything readable from `from` into `to`, a tick of `ticker`
/// per piece and per tenth of a second spent waiting for one (a slow pipe,
/// a terminal); a failure says which side failed.
PrepareResult copyToEnd(int from, int to, ProgressTicker& ticker) {
  static char chunk[1 << 16];
  for (;;) {
    tickProgress(ticker);
    pollfd waiting{from, POLLIN, 0};
    if (poll(&waiting, 1, 100) == 0) continue;  // nothing yet: the spinner turns
    const ssize_t got = read(from, chunk, sizeof chunk);
    if (got == 0) return {};
    if (got < 0) {
      if (errno == EINTR) continue;
      return {PrepareFailure::ReadingInput, errno};
    }
    if (int failure = writeAll(to, chunk, static_cast<std::size_t>(got)))
      return {PrepareFailure::TemporaryFolder, failure};
  }
}

}  // namespace

InputSource::~InputSource() {
  if (file) std::fclose(file);
  else if (descriptor >= 0) close(descriptor);
}

int openInputSource(const std::string& name, InputSource& source) {
  // Standard input is taken through a descriptor of its own, which the run
  // may close like any other.
  source.descriptor = name == "-" ? fcntl(0, F_DUPFD_CLOEXEC, 3) : open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (source.descriptor < 0) return errno;
  if (fstat(source.descriptor, &source.opened) != 0) return errno;
  return 0;
}

std::string temporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return (folder && *folder) ? folder : "/tmp";
}

bool isEndlessDevice(const InputSource& source) {
  if (!S_ISCHR(source.opened.st_mode) || isatty(source.descriptor)) return false;
  // The null device ends at once: it is an empty dot file.
  struct stat null {};
  return !(stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
           null.st_rdev == source.opened.st_rdev);
}

PrepareResult prepareForRereading(InputSource& source, Console* progress) {
  source.readInPlace =
      S_ISREG(source.opened.st_mode) && lseek(source.descriptor, 0, SEEK_CUR) == 0;
  if (!source.readInPlace) {
    const int copy = openUnnamedFile(temporaryFolder());
    if (copy < 0) return {PrepareFailure::TemporaryFolder, errno};
    // Each piece is a tick: a slow pipe turns the spinner while it is copied.
    ProgressTicker ticker{progress, 1};
    PrepareResult copied = copyToEnd(source.descriptor, copy, ticker);
    if (copied.failure == PrepareFailure::None && lseek(copy, 0, SEEK_SET) != 0)
      copied = {PrepareFailure::TemporaryFolder, errno};
    close(source.descriptor);
    source.descriptor = copy;
    if (copied.failure != PrepareFailure::None) return copied;
  }
  source.file = fdopen(source.descriptor, "r");
  if (!source.file) return {PrepareFailure::ReadingInput, errno};
  return {};
}

bool inputChangedSinceOpened(const InputSource& source) {
  if (!source.readInPlace) return false;
  struct stat now {};
  if (fstat(source.descriptor, &now) != 0) return true;
  return now.st_size != source.opened.st_size ||
         now.st_mtim.tv_sec != source.opened.st_mtim.tv_sec ||
         now.st_mtim.tv_nsec != source.opened.st_mtim.tv_nsec;
}

long long readableBytes(const InputSource& source) {
  return source.readInPlace ? static_cast<long long>(source.opened.st_size) : -1;
}

}  // namespace zelk
