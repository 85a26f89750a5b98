// The three measurements of the whole program, registered in this order by
// the benchmark's main.
#pragma once

#include <benchmark/benchmark.h>

// RunFrame of the real scene against a frame that only clears and presents,
// alternated frame by frame, unpaced, swap interval 0.
void BM_GameFrameVsEmptyFrame(benchmark::State& state);
// Process start to first presented frame: the game against a bare window,
// alternated, each counter the median of its runs.
void BM_StartupVsBareWindow(benchmark::State& state);
// Intervals between presented frames of the running game, paced and with
// swap interval 1, as the game runs; then the same for empty frames.
void BM_PresentPacing(benchmark::State& state);

// How many start-up runs of each program, and presented frames of pacing:
// the game's, and the empty frames' that tell the pacer's share.
constexpr int kStartupRuns = 10;
constexpr int kPacedFrames = 600;
constexpr int kPacedEmptyFrames = 300;
// Game and empty frame pairs of one frame-cost run.
constexpr int kFrameCostPairs = 200;
