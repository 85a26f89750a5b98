/*
 * Starts and supervises child processes for the end-to-end tests through fork and exec. RunTool
 * collects a short command's stdout through a close-on-exec pipe under one deadline, then reaps
 * the command or kills it. ChildProcess starts a long-running program with its output sent to a
 * file, and keeps the pid until a wait or Kill reaps it. Both paths put the child in a process
 * group of its own, tied to the parent's death, and share ReapBy and KillAndReap.
 */
#include "e2e/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Folds a waitpid status into one int: an exit gives its code and a signal gives 128 plus its
// number, so SIGKILL (9) gives 137; anything else gives -1.
int DecodeStatus(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

// In the child, between fork and exec: a group of its own, and death with
// the parent.
void DetachAndTieToParent() {
  ::setpgid(0, 0);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// The pointers borrow from `argv`, which must outlive the call; execvp returns only on failure,
// and the child then exits with 127.
[[noreturn]] void Exec(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

// Waits for the child until the deadline; kills its group if it is late.
std::optional<int> ReapBy(pid_t pid, Clock::time_point deadline) {
  // Polls every 10 ms instead of blocking so that the deadline holds; a waitpid error counts as
  // finished with status -1.
  for (;;) {
    int raw = 0;
    pid_t done = ::waitpid(pid, &raw, WNOHANG);
    if (done == pid) return DecodeStatus(raw);
    if (done < 0) return -1;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(milliseconds(10));
  }
}

// The group is signalled first so that its other members die too, then the child itself in case it
// never joined that group; the blocking wait leaves no zombie.
void KillAndReap(pid_t pid) {
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
  int raw = 0;
  ::waitpid(pid, &raw, 0);
}

}  // namespace

ToolResult RunTool(const std::vector<std::string>& argv, milliseconds timeout) {
  ToolResult result;
  int out[2];
  // An empty argv or a failed pipe gives the default result: not finished, status -1, no output.
  if (argv.empty() || ::pipe2(out, O_CLOEXEC) != 0) return result;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(out[0]);
    ::close(out[1]);
    return result;
  }
  if (pid == 0) {
    DetachAndTieToParent();
    ::dup2(out[1], STDOUT_FILENO);
    // If /dev/null cannot be opened, the child keeps the parent's stderr.
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    Exec(argv);
  }
  ::close(out[1]);
  // One deadline covers both reading and reaping, so the whole run takes about `timeout`.
  const auto deadline = Clock::now() + timeout;
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{out[0], POLLIN, 0};
    // A poll error or timeout loops back to recheck the deadline.
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t got = ::read(out[0], buffer, sizeof buffer);
    // End of file, once every writer has closed, or a read error ends the reading.
    if (got <= 0) break;
    result.output.append(buffer, static_cast<size_t>(got));
  }
  ::close(out[0]);
  // A child that closed its stdout but still runs past the deadline is killed, and the result
  // stays unfinished.
  std::optional<int> status = ReapBy(pid, deadline);
  if (!status) {
    KillAndReap(pid);
    return result;
  }
  result.finished = true;
  result.status = *status;
  return result;
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HaveTool(const std::string& name) {
  return RunTool({"sh", "-c", "command -v " + name}, milliseconds(5000)).status == 0;
}

bool ChildProcess::Start(const std::string& program, const std::filesystem::path& workDir,
                         const std::filesystem::path& stderrFile,
                         const std::vector<std::string>& args,
                         const std::vector<std::string>& env) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  return StartCommand(argv, workDir, stderrFile, env);
}

bool ChildProcess::StartCommand(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                         const std::filesystem::path& stderrFile,
                         const std::vector<std::string>& env, int passFd) {
  // Starting again first kills and reaps any earlier child.
  Kill();
  status_.reset();
  // Made before the fork: the child only execs.
  std::vector<std::string> environment = env;
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    DetachAndTieToParent();
    int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Status 126 means the output file could not be opened or `workDir` could not be entered.
    if (err < 0 || ::chdir(workDir.c_str()) != 0) ::_exit(126);
    ::dup2(err, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // dup2 clears close-on-exec on fd 3, so the descriptor survives exec even when `passFd` has
    // that flag set.
    if (passFd >= 0) ::dup2(passFd, 3);
    // There is no sound card where the tests run.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (std::string& entry : environment) {
      if (entry.find('=') == std::string::npos) {
        ::unsetenv(entry.c_str());
      } else {
        ::putenv(entry.data());
      }
    }
    Exec(argv);
  }
  pid_ = pid;
  return true;
}

std::optional<int> ChildProcess::WaitForExit(milliseconds timeout) {
  // The status is cached, so repeated calls give the same answer without waiting again.
  if (status_ || pid_ < 0) return status_;
  status_ = ReapBy(pid_, Clock::now() + timeout);
  // Clearing pid_ once reaped keeps Kill from signalling a pid that may have been reused.
  if (status_) pid_ = -1;
  return status_;
}

// A zero timeout makes this one non-blocking check, which also reaps a child that has ended.
bool ChildProcess::Running() { return pid_ >= 0 && !WaitForExit(milliseconds(0)); }

void ChildProcess::Kill() {
  if (pid_ < 0) return;
  KillAndReap(pid_);
  pid_ = -1;
}
