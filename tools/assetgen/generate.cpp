/*
 * Builds the Material folder under a root. It first creates every folder that the manifest's
 * models, layer textures, sounds and cloud texture lie in. It then writes each generated model set
 * as an X file, then the textures, then the sounds. Each step stops at the first failure and
 * leaves a message in *error, and files written before that point stay on disk.
 */
#include "generate.h"

#include <filesystem>
#include <system_error>

#include "assets/asset_manifest.h"
#include "models.h"
#include "sounds.h"
#include "textures.h"
#include "x_writer.h"

namespace assetgen {
namespace {

// Creates the parent folder of root/file, not the file's own path. create_directories reports no
// error when the folder already exists, so folders shared by several files cost nothing to repeat.
bool MakeFolder(const std::string& root, const char* file, std::string* error) {
  const std::filesystem::path dir = (std::filesystem::path(root) / file).parent_path();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) *error = "cannot create " + dir.string() + ": " + ec.message();
  return !ec;
}

// Every folder the manifest's files lie in; the other textures share the
// cloud's.
bool MakeFolders(const std::string& root, std::string* error) {
  for (const ManifestModel& model : kManifestModels)
    if (!MakeFolder(root, model.file, error)) return false;
  for (const BackgroundLayer& layer : kBackgroundLayers)
    if (!MakeFolder(root, layer.texture, error)) return false;
  for (const char* sound : kSoundFiles)
    if (!MakeFolder(root, sound, error)) return false;
  return MakeFolder(root, kCloudTextureFile, error);
}

bool WriteModels(const std::string& root, const std::vector<GeneratedModel>& models, std::string* error) {
  for (const GeneratedModel& m : models) {
    // The name inside the X file is the file name without its folder or extension; a path ending
    // in Tree.x gives "Tree".
    const std::string path = root + "/" + ModelPath(m.id);
    const std::string name = std::filesystem::path(path).stem().string();
    if (!WriteXFile(path, name, m.mesh)) {
      *error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

}  // namespace

bool GenerateMaterial(const std::string& root, std::string* error) {
  if (!MakeFolders(root, error)) return false;
  // The four sets are written in this order. The braced list builds every set before the first
  // write.
  for (const auto& set : {SnowmanModels(), StageModels(), TextModels(), LayerModels()}) {
    if (!WriteModels(root, set, error)) return false;
  }
  // || stops early: if the prop textures fail, the layer textures are never attempted.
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
