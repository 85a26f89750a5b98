// Child processes for the end-to-end tests: short tool runs whose output we
// read, and the game itself. Every child gets its own process group and is
// killed when the test process goes, so nothing outlives a failed or killed
// test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using std::chrono::milliseconds;

struct ToolResult {
  bool finished = false;  // false: it did not end in time and was killed
  int status = -1;        // exit code, or 128 + signal
  std::string output;     // what it wrote to stdout
};

// Runs a command (looked up on PATH) to its end, killed after `timeout`.
ToolResult RunTool(const std::vector<std::string>& argv, milliseconds timeout);

// Whether a program is on PATH.
// The whole of a file (a child's output, a file it wrote); empty if none.
std::string ReadText(const std::filesystem::path& file);

bool HaveTool(const std::string& name);

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { Kill(); }

  // Starts `program` in `workDir` with `args`, stdout and stderr to
  // `stderrFile`; each of `env` is set in its environment ("NAME=value") or
  // removed from it ("NAME").
  bool Start(const std::string& program, const std::filesystem::path& workDir,
             const std::filesystem::path& stderrFile, const std::vector<std::string>& args = {},
             const std::vector<std::string>& env = {});
  // The same with the whole argument vector, and `passFd`, when not
  // negative, handed to the child as its fd 3.
  bool StartCommand(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
             const std::filesystem::path& stderrFile, const std::vector<std::string>& env,
             int passFd = -1);
  // The exit status (exit code, or 128 + signal) once it has ended; nothing
  // if it still runs after `timeout`.
  std::optional<int> WaitForExit(milliseconds timeout);
  bool Running();
  // Kills the whole process group and reaps the child; safe to repeat.
  void Kill();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};
