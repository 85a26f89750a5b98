#include "assets/model_preload.h"

#include <algorithm>
#include <utility>

#include "platform/thread_priority.h"

namespace {

// Two workers keep both cores of a small machine busy; more would only
// compete with the window and the device for them.
constexpr unsigned kMaxWorkers = 2;

}  // namespace

void ModelPreload::Start(std::vector<ModelRequest> requests) {
  Finish();
  requests_ = std::move(requests);
  results_.assign(requests_.size(), DecodedModel{});
  next_ = 0;
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

void ModelPreload::Work() {
  // The main thread opens the window and the device meanwhile, and the first
  // frame waits for both. Three threads sharing two cores evenly left it two
  // thirds of one; yielding, the workers fill what it leaves.
  YieldToOtherThreads();
  for (size_t i = next_++; i < requests_.size(); i = next_++) {
    results_[i] = DecodeModel(requests_[i].file.c_str(), requests_[i].colorKey);
  }
}

void ModelPreload::Finish() {
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

std::vector<DecodedModel> ModelPreload::TakeAll() {
  Finish();
  return std::exchange(results_, {});
}
