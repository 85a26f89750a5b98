// Reading and decoding the models on worker threads while the program opens
// its window and device, so that the loading frame only hands them to the
// device. Decoding touches no device, and every model is independent.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "assets/mesh_model.h"

struct ModelRequest {
  std::string file;
  uint32_t colorKey;
  // Begun before the others: with the longest decodes started first, what
  // is left at the end is short and the threads finish together.
  bool large = false;
};

class ModelPreload {
 public:
  ModelPreload() = default;
  ModelPreload(const ModelPreload&) = delete;
  ModelPreload& operator=(const ModelPreload&) = delete;
  ~ModelPreload() { Finish(); }

  // Starts decoding every request.
  void Start(std::vector<ModelRequest> requests);
  // Decodes what no worker has begun, waits for the workers, then hands over
  // what each request decoded, in request order; empty when nothing was
  // started since the last call.
  std::vector<DecodedModel> TakeAll();

 private:
  void Work();
  void Finish();

  std::vector<ModelRequest> requests_;
  std::vector<size_t> order_;  // request indices, large ones first
  std::vector<DecodedModel> results_;
  std::atomic<size_t> next_{0};
  std::vector<std::thread> workers_;
};
