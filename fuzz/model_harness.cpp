// The .x loader, on a file named as the game's models are: the text, binary
// and compressed forms all come through here, told apart by their header.
#include <cstdint>

#include "harness.h"
#include "platform/model_file.h"

namespace {

// What the drawing and the ray tests rely on in a model that loaded.
const char* Inconsistency(const ModelFile& model) {
  const MeshData& mesh = model.mesh;
  if (mesh.subsets.size() != model.materials.size()) return "subsets and materials differ in number";
  if (mesh.indices.size() != model.triangles.size() * 3) return "indices and triangles disagree";
  for (uint32_t index : mesh.indices) {
    if (index >= mesh.vertices.size()) return "an index past the last vertex";
  }
  uint64_t next = 0;
  for (const MeshSubset& subset : mesh.subsets) {
    if (subset.firstIndex != next) return "subsets not back to back";
    next += subset.indexCount;
  }
  if (next != mesh.indices.size()) return "subsets do not cover the indices";
  return nullptr;
}

}  // namespace

const char* FuzzModelFile(const uint8_t* data, size_t size) {
  const std::string path = WriteScratchFile("model.x", data, size);
  ModelFile model;
  std::string error;
  if (ReadModelFile(path, model, &error)) return Inconsistency(model);
  if (!model.materials.empty() || !model.mesh.vertices.empty()) return "a refused file left a model";
  if (error.empty()) return "refused without a reason";
  return nullptr;
}
