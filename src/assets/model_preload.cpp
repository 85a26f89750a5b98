#include "assets/model_preload.h"

#include <algorithm>
#include <numeric>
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
  order_.resize(requests_.size());
  std::iota(order_.begin(), order_.end(), size_t{0});
  std::stable_partition(order_.begin(), order_.end(),
                        [this](size_t i) { return requests_[i].large; });
  next_ = 0;
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
  for (unsigned i = 0; i < workers; ++i) {
    workers_.emplace_back([this] {
      // The main thread opens the window and the device meanwhile, and the
      // first frame waits for both. Three threads sharing two cores evenly
      // left it two thirds of one; yielding, the workers fill what it leaves.
      YieldToOtherThreads();
      Work();
    });
  }
}

void ModelPreload::Work() {
  for (size_t n = next_++; n < order_.size(); n = next_++) {
    const ModelRequest& request = requests_[order_[n]];
    results_[order_[n]] = DecodeModel(request.file.c_str(), request.colorKey);
  }
}

void ModelPreload::Finish() {
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

std::vector<DecodedModel> ModelPreload::TakeAll() {
  // What the workers have not begun yet, the caller decodes itself rather
  // than wait for them.
  Work();
  Finish();
  return std::exchange(results_, {});
}
