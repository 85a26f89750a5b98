// The packed model reader the browser build loads its models with. Its
// payload sits behind a hash that mutated bytes would almost never match, so
// each input is tried twice: as a whole file, which tries the header checks,
// and as the payload of a file whose header fits it, which reaches the
// checks of counts, indices and subsets.
#include <cstdint>
#include <string>
#include <string_view>

#include "harness.h"
#include "platform/packed_model.h"

namespace {

void PutLittle(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

std::string WithHeader(std::string_view payload) {
  std::string file(kPackedModelMagic, 4);
  PutLittle(file, kPackedModelVersion, 4);
  PutLittle(file, 0, 8);  // the source's size and hash: not checked here
  PutLittle(file, 0, 8);
  PutLittle(file, payload.size(), 4);
  PutLittle(file, HashBytes(payload), 8);
  file.append(payload);
  return file;
}

const char* Unpack(std::string_view bytes) {
  ModelFile model;
  std::string error;
  if (!UnpackModel(bytes, model, nullptr, &error)) {
    if (!model.mesh.vertices.empty() || !model.materials.empty()) return "a refused file left a model";
    return error.empty() ? "refused without a reason" : nullptr;
  }
  const MeshData& mesh = model.mesh;
  if (mesh.subsets.size() != model.materials.size()) return "subsets and materials differ in number";
  for (uint32_t index : mesh.indices) {
    if (index >= mesh.vertices.size()) return "an index past the last vertex";
  }
  for (const MeshSubset& subset : mesh.subsets) {
    if (uint64_t{subset.firstIndex} + subset.indexCount > mesh.indices.size()) {
      return "a subset past the last index";
    }
  }
  return nullptr;
}

}  // namespace

const char* FuzzPackedModel(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const char* fault = Unpack(bytes)) return fault;
  return Unpack(WithHeader(bytes));
}
