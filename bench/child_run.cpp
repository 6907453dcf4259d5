/*
 * Starts a program with fork and execvp and reports its wall time, CPU time, peak memory and exit
 * status. A pipe is read to its end before the wait, because a child that filled it would
 * otherwise block forever.
 */
#include "child_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace zelk {

ChildRun runChild(const std::vector<std::string>& arguments, ConsoleSink sink,
                  const std::filesystem::path& consolePath) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int pipeEnds[2] = {-1, -1};
  if (sink == ConsoleSink::Pipe && ::pipe(pipeEnds) != 0) std::exit(3);
  ChildRun run;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    int out = -1;
    if (sink == ConsoleSink::File)
      out = ::open(consolePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    else if (sink == ConsoleSink::DevNull)
      out = ::open("/dev/null", O_WRONLY);
    else
      out = pipeEnds[1];
    // _exit leaves alone the stdio buffers copied from the parent, which exit would write out a
    // second time. The caller sees 126 as the status when the output can't be opened and 127 when
    // the program can't be started.
    if (out < 0) ::_exit(126);
    ::dup2(out, 1);
    if (sink == ConsoleSink::Pipe) ::close(pipeEnds[0]);
    ::close(out);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid < 0) std::exit(3);
  // The parent must close its own write end first, or read would never report the end of the data.
  if (sink == ConsoleSink::Pipe) {
    ::close(pipeEnds[1]);
    static char chunk[1 << 16];
    ssize_t got;
    while ((got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0) run.consoleBytes += got;
    ::close(pipeEnds[0]);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  auto end = std::chrono::steady_clock::now();
  run.seconds = std::chrono::duration<double>(end - start).count();
  run.maxRssKb = usage.ru_maxrss;
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  // A child ended by a signal has no exit status and is reported as -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

long long fileSize(const std::filesystem::path& path) {
  std::error_code error;
  auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<long long>(size);
}

}  // namespace zelk
