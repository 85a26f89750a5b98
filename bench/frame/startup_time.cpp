/*
 * Times each of two helper programs from its spawn to its first presented frame. The parent reads
 * a monotonic clock just before spawning, the child prints the same clock once it has presented,
 * and the two are subtracted. Game and bare window alternate run by run, an uncounted warm-up pair
 * goes first, and any failed run skips the whole measurement. The counters are the medians and
 * their ratio.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "frame_benchmarks.h"
#include "monotonic_stamp.h"
#include "sample_stats.h"

// Passed to posix_spawn so each child inherits this process's environment.
extern char** environ;

namespace {

struct Spawned {
  pid_t pid = -1;
  int output = -1;  // read end of the child's stdout
};

std::optional<Spawned> Spawn(const char* program) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's stdout becomes the pipe's write end; its copy of the read end is closed.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  char* argv[] = {const_cast<char*>(program), nullptr};
  Spawned child;
  const bool started = posix_spawn(&child.pid, program, &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its write end at once; otherwise the read in ReadAll would never see end of
  // file after the child exits.
  close(pipeEnds[1]);
  if (!started) {
    close(pipeEnds[0]);
    return std::nullopt;
  }
  child.output = pipeEnds[0];
  return child;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[256];
  // Stops at end of file or on a read error.
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(fd);
  return text;
}

// Milliseconds from the spawn to the first presented frame the program
// reports; nothing when it failed or never presented.
std::optional<double> TimeToFirstFrame(const char* program) {
  // Taken before the spawn, so process creation counts towards start-up.
  const int64_t spawnedAt = MonotonicNanoseconds();
  std::optional<Spawned> child = Spawn(program);
  if (!child) return std::nullopt;
  const std::string output = ReadAll(child->output);
  int status = 0;
  // Waits for the child to exit and collects its status.
  waitpid(child->pid, &status, 0);
  // The last stamp counts if the program printed more than one.
  const size_t at = output.rfind("first-frame ");
  // A crash, a nonzero exit or a missing stamp gives no figure.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
    return std::nullopt;
  }
  long long presentedAt = 0;
  if (std::sscanf(output.c_str() + at, "first-frame %lld", &presentedAt) != 1) return std::nullopt;
  // E.g. spawned at 1,000,000,000 ns and presented at 1,250,000,000 ns gives 250 ms.
  return static_cast<double>(presentedAt - spawnedAt) / 1e6;
}

}  // namespace

void BM_StartupVsBareWindow(benchmark::State& state) {
  std::vector<double> game, bare;
  for (auto _ : state) {
    // The first pair only warms the file cache and is not counted.
    for (int run = -1; run < kStartupRuns; ++run) {
      std::optional<double> gameMs = TimeToFirstFrame(QUILLANE_FIRST_FRAME_PROGRAM);
      std::optional<double> bareMs = TimeToFirstFrame(QUILLANE_BARE_WINDOW_PROGRAM);
      if (!gameMs || !bareMs) {
        // Names the game whenever its run failed, even if the bare window's failed too.
        state.SkipWithError(gameMs ? "the bare window did not present"
                                   : "the game did not present");
        return;
      }
      if (run < 0) continue;
      game.push_back(*gameMs);
      bare.push_back(*bareMs);
    }
    // The iteration time is the game's median, in seconds.
    state.SetIterationTime(Median(game) / 1e3);
  }
  state.counters["game_ms"] = Median(game);
  state.counters["bare_ms"] = Median(bare);
  state.counters["startup_ratio"] = Median(game) / Median(bare);
}
