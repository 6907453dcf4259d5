#pragma once

namespace zelk {

/// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so
/// that no file the run opens can take the place of standard input, output
/// or error (a scene file on descriptor 1 would receive the console text).
/// False when /dev/null cannot be opened; the run must not go on then.
bool openClosedStandardDescriptors();

/// A write that fails reports an error instead of ending the process: a
/// closed pipe (SIGPIPE) and a file beyond the size limit (SIGXFSZ) give
/// EPIPE and EFBIG, which the run handles like any other write error.
void ignoreWriteSignals();

}  // namespace zelk
