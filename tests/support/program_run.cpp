/*
 * Runs a program as a child process and collects what it writes. The constructor forks it with
 * stdout and stderr on pipes; read_some moves their bytes into buffers, and next_line and wait
 * both drive it, so output is gathered only during those calls. The child leads its own process
 * group, through which the destructor kills a run not yet seen to end and nothing_left looks for
 * survivors.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int elapsed_ms(Clock::time_point since) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// This process's environment with the changes made, built before the fork so
// that the child only has to exec.
std::vector<std::string> changed_environment(const std::vector<std::string>& changes) {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
  for (const std::string& change : changes) {
    // A change of "A=1" replaces A, and a bare "A" removes it. Matching on the name with its "="
    // leaves "AB=2" alone.
    const std::string name = change.substr(0, change.find('='));
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; }),
                  entries.end());
    if (change.find('=') != std::string::npos) entries.push_back(change);
  }
  return entries;
}

// The pointers lead into the strings, which must outlive them unchanged. The closing null is how
// execve finds the end.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

ProgramRun::ProgramRun(const std::string& binary, const RunStart& start) {
  std::vector<std::string> arguments = {binary};
  arguments.insert(arguments.end(), start.arguments.begin(), start.arguments.end());
  std::vector<std::string> environment = changed_environment(start.environment);
  const std::vector<char*> argv = pointers(arguments);
  const std::vector<char*> envp = pointers(environment);
  int out[2], err[2];
  if (pipe(out) != 0) return;
  if (pipe(err) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    setpgid(0, 0);
    if (!start.folder.empty() && chdir(start.folder.c_str()) != 0) _exit(126);
    // Ignored signals stay ignored across exec, whereas handlers would be reset.
    for (const int sig : start.ignored) ::signal(sig, SIG_IGN);
    if (start.file_limit != RLIM_INFINITY) {
      const rlimit limit{start.file_limit, start.file_limit};
      // A write beyond the limit raises SIGXFSZ, or fails with EFBIG if that signal is ignored.
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (const int fd : {out[0], out[1], err[0], err[1], null}) ::close(fd);
    // Comes after the redirection, so that listing 0, 1 or 2 starts the program without that
    // stream.
    for (const int fd : start.closed) ::close(fd);
    execve(binary.c_str(), argv.data(), envp.data());
    // Reached only when exec fails. _exit leaves the stdio buffers copied from the parent
    // unflushed, which would otherwise be written twice.
    _exit(127);
  }
  if (pid_ > 0) setpgid(pid_, pid_);  // so that the group exists before any signal to it
  ::close(out[1]);
  ::close(err[1]);
  // This process keeps just the read ends: with a write end still open here, read would never
  // report the end of the output.
  out_ = out[0];
  err_ = err[0];
}

ProgramRun::~ProgramRun() {
  if (pid_ > 0 && !ended_) {
    // The negative number addresses the whole group, so that children of the program go too;
    // waitpid then reaps the program itself.
    kill(-pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  if (out_ >= 0) ::close(out_);
  if (err_ >= 0) ::close(err_);
}

void ProgramRun::read_some(int timeout_ms) {
  if (out_ < 0 && err_ < 0) return;
  pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};  // a closed one (-1) is passed over
  if (poll(p, 2, timeout_ms) <= 0) return;
  char buffer[4096];
  // A hang-up can come with bytes still in the pipe, so it is read as well; only a read of 0
  // closes it.
  if ((p[0].revents & (POLLIN | POLLHUP)) != 0) {
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n > 0) {
      output_.append(buffer, static_cast<size_t>(n));
      partial_.append(buffer, static_cast<size_t>(n));
      size_t eol = 0;
      // Whole lines move to lines_ and the rest waits: "ab\ncd" yields "ab" and keeps "cd" until
      // its line end arrives.
      while ((eol = partial_.find('\n')) != std::string::npos) {
        lines_.push_back(partial_.substr(0, eol));
        partial_.erase(0, eol + 1);
      }
    } else if (n == 0) {
      ::close(out_);
      out_ = -1;
    }
  }
  if ((p[1].revents & (POLLIN | POLLHUP)) != 0) {
    const ssize_t n = read(err_, buffer, sizeof buffer);
    if (n > 0) {
      errors_.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      ::close(err_);
      err_ = -1;
    }
  }
}

// Lines passed over while looking for the prefix are used up, so successive calls must ask in the
// order the program writes.
bool ProgramRun::next_line(const std::string& prefix, int timeout_ms, std::string* line) {
  const auto start = Clock::now();
  for (;;) {
    while (taken_ < lines_.size()) {
      const std::string& l = lines_[taken_++];
      if (l.rfind(prefix, 0) != 0) continue;
      if (line != nullptr) *line = l;
      return true;
    }
    const int left = timeout_ms - elapsed_ms(start);
    if (left <= 0) return false;
    read_some(std::min(left, 50));
  }
}

bool ProgramRun::wait(int timeout_ms, int& status) {
  if (pid_ <= 0) return false;
  const auto start = Clock::now();
  while (!ended_) {
    // Emptying the pipes while waiting matters: a program blocked on a full pipe would never end.
    read_some(0);
    if (waitpid(pid_, &status_, WNOHANG) == pid_) {
      // A child can be reaped once, so the end is remembered and a later call returns the stored
      // status.
      ended_ = true;
      break;
    }
    // On a timeout the program keeps running and the caller's status is left untouched.
    if (elapsed_ms(start) >= timeout_ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // What was written before the end: the pipes are read until they close, or
  // a little while when something the run started still holds them.
  const auto drain = Clock::now();
  while ((out_ >= 0 || err_ >= 0) && elapsed_ms(drain) < 100) read_some(10);
  status = status_;
  return true;
}

void ProgramRun::signal(int sig) const {
  // Goes to the program alone, not its group, and not after reaping, when the number may belong to
  // another process.
  if (pid_ > 0 && !ended_) kill(pid_, sig);
}

bool ProgramRun::nothing_left() const {
  // Signal 0 only tests for existence. A child not yet reaped still counts, so this is meant for
  // after wait has succeeded.
  return pid_ > 0 && kill(-pid_, 0) != 0 && errno == ESRCH;
}

RunOutcome run_to_end(const std::string& binary, const RunStart& start, int timeout_ms) {
  RunOutcome outcome;
  ProgramRun run(binary, start);
  int status = 0;
  // A timeout or death by signal leaves the outcome's initial status; what was written until then
  // is still returned.
  if (run.wait(timeout_ms, status) && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  outcome.output = run.output();
  outcome.errors = run.errors();
  return outcome;
}

std::string program_binary() {
  const char* binary = std::getenv("SORGENTI_BINARY");
  // An unset variable is a null pointer, from which a std::string must not be built.
  return binary != nullptr ? binary : "";
}
