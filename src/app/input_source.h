#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>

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

/// The folder for unnamed files: $TMPDIR when set and not empty, else /tmp.
std::string temporaryFolder();

/// Makes `source.file` readable from its start as often as needed: a
/// regular file at its start is used as it is, anything else is copied to
/// its end into an unnamed file in temporaryFolder(), which is read instead.
/// False when the copy fails (a read error, no room).
bool prepareForRereading(InputSource& source);

/// True when the file read in place now has another size or modification
/// time than when it was opened. A copy never changes.
bool inputChangedSinceOpened(const InputSource& source);

}  // namespace zelk
