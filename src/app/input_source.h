#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "core/console.h"

namespace zelk {

/// The dot file of a run, open for reading. The conversion reads it more
/// than once, so an input that cannot be read again (standard input, a
/// pipe, a FIFO, a terminal) is first copied into an unnamed file; a regular
/// file is read in place and watched, so that a change while it is being
/// read is noticed.
struct InputSource {
  int descriptor = -1;     ///< open until `file` takes it over
  std::FILE* file = nullptr;
  bool readInPlace = false;
  struct stat opened {};   ///< the file as it was when opened
  InputSource() = default;
  InputSource(const InputSource&) = delete;
  InputSource& operator=(const InputSource&) = delete;
  ~InputSource();
};

/// Opens the dot file `name`, "-" being standard input. Returns 0, or the
/// errno of the failure.
int openInputSource(const std::string& name, InputSource& source);

/// True for an input that is a character device but no terminal, such as
/// /dev/zero or /dev/urandom: it would be copied without end (the null
/// device, which ends at once, is an empty file and not one of them).
bool isEndlessDevice(const InputSource& source);

/// The folder for unnamed files: $TMPDIR when set and not empty, else /tmp.
std::string temporaryFolder();

/// Where making the input readable again failed.
enum class PrepareFailure {
  None,
  ReadingInput,     ///< the input itself could not be read (a directory, say)
  TemporaryFolder,  ///< no copy could be made or written in temporaryFolder()
};

/// What prepareForRereading gave: where it failed, if it did, and the
/// system's reason (an errno value).
struct PrepareResult {
  PrepareFailure failure = PrepareFailure::None;
  int reason = 0;
};

/// Makes `source.file` readable from its start as often as needed: a
/// regular file at its start is used as it is, anything else is copied to
/// its end into an unnamed file in temporaryFolder(), which is read instead.
/// A failure says whether the input or the folder failed (a missing or full
/// folder), and why. While a copy is made, the spinner turns on `progress`
/// (where given) whenever the console has been still a while.
PrepareResult prepareForRereading(InputSource& source, Console* progress = nullptr);

/// True when the file read in place now has another size or modification
/// time than when it was opened. A copy never changes.
bool inputChangedSinceOpened(const InputSource& source);

/// How much of the prepared input a run reads at most: the size that a file
/// read in place had when it was opened, so that a file that grows under the
/// run is not followed; -1 (all) for a copy, which never changes.
long long readableBytes(const InputSource& source);

}  // namespace zelk
