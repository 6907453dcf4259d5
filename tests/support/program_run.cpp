/*
 * Runs a program in a process of its own for tests and turns its wait status into a plain result,
 * along with the folders and files such tests use. runProgram goes through a shell and keeps only
 * standard output, while runChild and startChild fork and exec directly. In these two the child
 * picks its descriptors and hands over to becomeProgram, which never returns. A child of
 * startChild must still be waited for, by awaitChild or awaitChildWithin; runChild waits by itself
 * once the pipes are drained.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace zelk::testing {

namespace {

// Inside single quotes the shell takes each character as it stands, except the quote itself, which
// has to close the string, stand escaped and open it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += '\'';
  return quoted;
}

}  // namespace

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  path = std::filesystem::temp_directory_path() /
         ("zelk-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // An earlier process with the same id may have left a folder of this name behind.
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
  std::error_code error;
  // A test may have taken rights away from the folder, and without them its entries could not be
  // removed. The error code keeps a failure from throwing out of the destructor.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, error);
  std::filesystem::remove_all(path, error);
}

ProgramRun runProgram(const std::string& binary, const std::filesystem::path& folder,
                      const std::vector<std::string>& arguments, const std::string& environment) {
  std::string command = "cd ";
  command += shellQuoted(folder.string());
  command += " && ";
  // Left unquoted so that the shell reads it as assignments and not as the name of a command.
  command += environment;
  command += ' ';
  command += shellQuoted(binary);
  for (const std::string& argument : arguments) {
    command += ' ';
    command += shellQuoted(argument);
  }
  command += " </dev/null";
  ProgramRun run;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.console.append(chunk, got);
  int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

}  // namespace zelk::testing

namespace zelk::testing {

namespace {

/// The argument vector of `binary` with `arguments`, kept alive by `storage`.
std::vector<char*> argumentVector(const std::string& binary, const std::vector<std::string>& arguments,
                                  std::vector<std::string>& storage) {
  storage.clear();
  storage.push_back(binary);
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> vector;
  // Pointers are taken only once storage is complete, since growing it could move the strings and
  // leave the pointers dangling.
  for (std::string& text : storage) vector.push_back(text.data());
  vector.push_back(nullptr);
  return vector;
}

/// Moves `from` onto `to` in the child, or ends it.
void placeDescriptor(int from, int to) {
  if (from == to) return;
  if (from < 0 || dup2(from, to) != to) _exit(126);
  close(from);
}

/// In the child: the process set up as `setup` says, then the program.
/// `input`, `output` and `errors` are the descriptors for 0, 1 and 2.
[[noreturn]] void becomeProgram(const std::filesystem::path& folder, const ChildSetup& setup,
                                int input, int output, int errors, char** argv) {
  if (chdir(folder.c_str()) != 0) _exit(126);
  // An ignored signal stays ignored across execv. runChild ignores SIGPIPE in the test process, so
  // without this reset later children would inherit that.
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
                     SIGVTALRM, SIGPROF, SIGPIPE, SIGXFSZ})
    signal(number, SIG_DFL);
  // A signal that dumps core (SIGQUIT, SIGXCPU) leaves no core file in the folder.
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  for (int number : setup.ignoredSignals) signal(number, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (setup.fileSizeLimit >= 0) {
    rlimit limit{static_cast<rlim_t>(setup.fileSizeLimit), static_cast<rlim_t>(setup.fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
  if (setup.umask >= 0) ::umask(static_cast<mode_t>(setup.umask));
  // putenv keeps the pointer and makes no copy, so the entries must live until execv, as those of
  // setup do.
  for (const std::string& entry : setup.environment) putenv(const_cast<char*>(entry.c_str()));
  if (setup.unprivileged && geteuid() == 0) {
    // The order matters: once setuid has given up root, the groups can no longer be changed.
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
  }
  // Above 2 first, so that moving one cannot overwrite another.
  const auto lifted = [](int descriptor) {
    // Gives the lowest free descriptor from 10 up. A failed open arrives as -1, stays -1 here and
    // makes placeDescriptor end the child with 126.
    const int high = fcntl(descriptor, F_DUPFD, 10);
    close(descriptor);
    return high;
  };
  input = lifted(input);
  output = lifted(output);
  errors = lifted(errors);
  placeDescriptor(input, 0);
  placeDescriptor(output, 1);
  placeDescriptor(errors, 2);
  if (setup.standardDescriptorsClosed) {
    close(0);
    close(1);
    close(2);
  }
  execv(argv[0], argv);
  _exit(127);
}

// Exit code 3 gives status 3 and signal 0; an end by SIGKILL leaves status at -1 and sets signal
// to 9.
ChildRun statusOf(int status) {
  ChildRun run;
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace

pid_t startChild(const std::string& binary, const std::filesystem::path& folder,
                 const std::vector<std::string>& arguments, const ChildSetup& setup) {
  std::vector<std::string> storage;
  std::vector<char*> argv = argumentVector(binary, arguments, storage);
  const pid_t child = fork();
  if (child != 0) return child;
  const std::string in = setup.inputFrom.empty() ? "/dev/null" : setup.inputFrom.string();
  const int input = open(in.c_str(), O_RDONLY);
  const auto appendTo = [](const std::filesystem::path& path) {
    const std::string name = path.empty() ? "/dev/null" : path.string();
    // Appending lets output and errors name the same file: each write goes to its current end, so
    // the two descriptors do not overwrite each other.
    return open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  };
  becomeProgram(folder, setup, input, appendTo(setup.outputTo), appendTo(setup.errorsTo), argv.data());
}

ChildRun awaitChild(pid_t child) {
  int status = 0;
  struct rusage usage {};
  while (wait4(child, &status, 0, &usage) < 0) {
    // Status -1 together with signal 0 marks a failed wait, unlike an end by a signal.
    if (errno != EINTR) return ChildRun{};
  }
  ChildRun run = statusOf(status);
  run.peakMemoryKb = usage.ru_maxrss;
  return run;
}

ChildRun awaitChildWithin(pid_t child, std::chrono::milliseconds limit, bool& timedOut) {
  timedOut = false;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    // Zero means the child is still running. It is asked before the clock is read, so even a limit
    // of zero checks once.
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) return statusOf(status);
    if (ended < 0 && errno != EINTR) return ChildRun{};
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  timedOut = true;
  kill(child, SIGKILL);
  // The killed child still has to be collected, or it would stay as a zombie. One that ended just
  // before the kill gives its own status, with timedOut set all the same.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return statusOf(status);
}

ChildRun runChild(const std::string& binary, const std::filesystem::path& folder,
                  const std::vector<std::string>& arguments, const ChildSetup& setup) {
  std::vector<std::string> storage;
  std::vector<char*> argv = argumentVector(binary, arguments, storage);
  int inputPipe[2], outputPipe[2], errorPipe[2];
  if (pipe(inputPipe) != 0 || pipe(outputPipe) != 0 || pipe(errorPipe) != 0) return ChildRun{};
  // A pipe without a reader from the start: every write to it fails.
  if (setup.outputPipeClosed) close(outputPipe[0]);
  const pid_t child = fork();
  if (child == 0) {
    // If the program held the write end of its own input, it would never see that input end.
    close(inputPipe[1]);
    if (!setup.outputPipeClosed) close(outputPipe[0]);
    close(errorPipe[0]);
    // A file named in the setup takes the place of its pipe.
    const auto chosen = [](int pipeEnd, const std::filesystem::path& path, int flags) {
      if (path.empty()) return pipeEnd;
      close(pipeEnd);
      return open(path.c_str(), flags, 0644);
    };
    const int input = chosen(inputPipe[0], setup.inputFrom, O_RDONLY);
    const int output = chosen(outputPipe[1], setup.outputTo, O_WRONLY | O_CREAT | O_APPEND);
    const int errors = chosen(errorPipe[1], setup.errorsTo, O_WRONLY | O_CREAT | O_APPEND);
    becomeProgram(folder, setup, input, output, errors, argv.data());
  }
  // While this process held the write ends, the reads below would never report the end of the
  // output.
  close(inputPipe[0]);
  close(outputPipe[1]);
  close(errorPipe[1]);
  ChildRun run;
  if (child < 0) return run;

  // Feed and drain at once, so that neither side waits for the other.
  std::size_t fed = 0;
  int in = inputPipe[1];
  int out = setup.outputPipeClosed ? -1 : outputPipe[0];
  int err = errorPipe[0];
  // The program may end or close its input before everything is fed. The write then fails with
  // EPIPE, which closes the input below, instead of killing the test process.
  signal(SIGPIPE, SIG_IGN);
  if (fed == setup.standardInput.size()) {
    close(in);
    in = -1;
  } else {
    // A blocking write larger than the room in the pipe would stall here while the program waits
    // for its own output to be read.
    fcntl(in, F_SETFL, O_NONBLOCK);
  }
  char chunk[65536];
  while (in >= 0 || out >= 0 || err >= 0) {
    // poll skips negative descriptors, so setting a finished stream to -1 takes it out of the
    // loop.
    pollfd watched[3] = {{in, POLLOUT, 0}, {out, POLLIN, 0}, {err, POLLIN, 0}};
    if (poll(watched, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (in >= 0 && watched[0].revents) {
      const ssize_t written = write(in, setup.standardInput.data() + fed, setup.standardInput.size() - fed);
      if (written > 0) fed += static_cast<std::size_t>(written);
      if ((written < 0 && errno != EAGAIN) || fed == setup.standardInput.size()) {
        close(in);
        in = -1;
      }
    }
    for (int index : {1, 2}) {
      int& descriptor = index == 1 ? out : err;
      if (descriptor < 0 || !watched[index].revents) continue;
      const ssize_t got = read(descriptor, chunk, sizeof chunk);
      if (got > 0) {
        (index == 1 ? run.output : run.errors).append(chunk, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(descriptor);
        descriptor = -1;
      }
    }
  }
  // Waiting comes after draining, because a child blocked on a full pipe would not end.
  ChildRun ended = awaitChild(child);
  ended.output = std::move(run.output);
  ended.errors = std::move(run.errors);
  return ended;
}

std::vector<std::string> entriesStartingWith(const std::filesystem::path& folder,
                                             const std::string& prefix) {
  std::vector<std::string> names;
  std::error_code error;
  // A folder that cannot be opened gives an empty list; the names come in no particular order.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(name);
  }
  return names;
}

}  // namespace zelk::testing
