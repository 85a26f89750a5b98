// Models in the browser: the build ships each .x packed (packed_model.h)
// beside where the .x would be, so no .x parser is needed in the page.
#include "platform/model_file.h"
#include "platform/packed_model.h"

bool ReadModelFile(const std::string& path, ModelFile& out, std::string* error) {
  return ReadPackedModelFile(PackedModelPath(path), out, nullptr, error);
}
