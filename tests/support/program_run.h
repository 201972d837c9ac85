// The program (or any binary) run as a child process, as a shell would start
// it: changes to its environment ("NAME=value" sets, "NAME" removes), its
// working folder, standard input from /dev/null, standard output and error
// each read through a pipe. The child leads a process group of its own, so
// that nothing it starts outlives the run.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

struct RunStart {
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  std::string folder;        // empty: the test's own
  std::vector<int> ignored;  // signals ignored from the start, as a parent's trap '' leaves them
  rlim_t file_limit = RLIM_INFINITY;
  std::vector<int> closed;  // standard streams closed instead (the others stay as above)
};

class ProgramRun {
 public:
  ProgramRun(const std::string& binary, const RunStart& start);
  ~ProgramRun();  // a run still going is killed, with its whole group
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  bool started() const { return pid_ > 0; }
  // Waits for the next line of standard output that starts with prefix; true
  // with it in line.
  bool next_line(const std::string& prefix, int timeout_ms, std::string* line = nullptr);
  // Every whole line of standard output read so far; all of it, and all of
  // standard error.
  const std::vector<std::string>& lines() const { return lines_; }
  const std::string& output() const { return output_; }
  const std::string& errors() const { return errors_; }
  // Waits at most timeout_ms for the end; true with its wait status.
  bool wait(int timeout_ms, int& status);
  void signal(int sig) const;
  // No process of the run's group is left.
  bool nothing_left() const;

 private:
  void read_some(int timeout_ms);

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::string output_, partial_, errors_;
  std::vector<std::string> lines_;
  size_t taken_ = 0;  // lines already handed out by next_line
  bool ended_ = false;
  int status_ = 0;
};

struct RunOutcome {
  int status = -1;  // the exit status; -1 when it did not exit by itself in time
  std::string output, errors;
};

// Runs binary to its end; after timeout_ms it is killed.
RunOutcome run_to_end(const std::string& binary, const RunStart& start, int timeout_ms = 60000);

// The program the tests run (SORGENTI_BINARY), or empty when none is named.
std::string program_binary();
