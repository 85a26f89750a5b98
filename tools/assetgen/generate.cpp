#include "generate.h"

#include <filesystem>
#include <system_error>

#include "models.h"
#include "sounds.h"
#include "textures.h"
#include "x_writer.h"

namespace assetgen {
namespace {

bool MakeFolders(const std::string& root, std::string* error) {
  for (const char* dir : {"Material/Snowman", "Material/Screen", "Material/Score", "Material/Stage",
                          "Material/Sound", "Material/Texture/Stage"}) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(root) / dir, ec);
    if (ec) {
      *error = "cannot create " + (std::filesystem::path(root) / dir).string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

bool WriteModels(const std::string& root, const std::vector<GeneratedModel>& models, std::string* error) {
  for (const GeneratedModel& m : models) {
    const std::string name = std::filesystem::path(m.path).stem().string();
    if (!WriteXFile(root + "/" + m.path, name, m.mesh)) {
      *error = "cannot write " + root + "/" + m.path;
      return false;
    }
  }
  return true;
}

}  // namespace

bool GenerateMaterial(const std::string& root, std::string* error) {
  if (!MakeFolders(root, error)) return false;
  for (const auto& set : {SnowmanModels(), StageModels(), TextModels(), LayerModels()}) {
    if (!WriteModels(root, set, error)) return false;
  }
  if (!WritePropTextures(root) || !WriteLayerTextures(root)) {
    *error = "cannot write the textures under " + root + "/Material/Texture";
    return false;
  }
  if (!WriteSounds(root)) {
    *error = "cannot write the sounds under " + root + "/Material/Sound";
    return false;
  }
  return true;
}

}  // namespace assetgen
