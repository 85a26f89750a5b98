/*
 * Loads models in two steps. DecodeModel reads the file and decodes each material's texture
 * without the device, gathering stderr lines in problems. UploadModel prints those lines, creates
 * the mesh and textures on the device, fills the record and moves the triangles into its collision
 * mesh. LoadModel and LoadModelKeyed run both steps, differing only in the colour key;
 * ReleaseModel frees the handles, and the draw functions set the material and texture per subset.
 */
#include "assets/mesh_model.h"

#include <cstdio>
#include <string>
#include <utility>

#include "assets/data_folder.h"
#include "platform/image_file.h"

namespace {

void Report(std::string& problems, const char* what, const std::string& name,
            const std::string& reason) {
  // Each line reads "Quillane: texture <name> not loaded: <reason>".
  problems += std::string("Quillane: ") + what + " " + name + " not loaded: " + reason + "\n";
}

std::optional<ImageData> DecodeTexture(const std::string& name, uint32_t colorKey,
                                       std::string& problems, std::string& error) {
  ImageData image;
  if (ReadImageFile(ResolveAssetPath(DataFolder(), name), colorKey, image, &error)) return image;
  Report(problems, "texture", name, error);
  return std::nullopt;
}

}  // namespace

DecodedModel DecodeModel(const char* fileName, uint32_t colorKey) {
  DecodedModel decoded;
  std::string error;
  // On failure read stays false and textures stays empty.
  if (!ReadModelFile(fileName, decoded.file, &error)) {
    Report(decoded.problems, "model", fileName, error);
    decoded.error = error;
    return decoded;
  }
  decoded.read = true;
  // A model without vertices never reaches the device, nor do its textures.
  if (decoded.file.mesh.vertices.empty()) return decoded;
  // Each material adds one entry to both textures and textureErrors, keeping them aligned with
  // materials; a material without a texture file gets nullopt and an empty error.
  for (const ModelMaterial& material : decoded.file.materials) {
    // DecodeTexture writes its reason straight into this material's entry.
    std::string& error = decoded.textureErrors.emplace_back();
    if (material.textureFile.empty()) {
      decoded.textures.emplace_back();
    } else {
      decoded.textures.push_back(
          DecodeTexture(material.textureFile, colorKey, decoded.problems, error));
    }
  }
  return decoded;
}

void UploadModel(const char* fileName, DecodedModel&& decoded, MeshModel& model,
                 uint32_t textureMipLevels) {
  // The problem lines are printed first, even for a file that was not read.
  std::fputs(decoded.problems.c_str(), stderr);
  if (!decoded.read) return;
  ModelFile& file = decoded.file;
  model.mesh = device->CreateMesh(file.mesh);
  // No mesh, no record: an empty mesh must mean nothing else was loaded either.
  if (model.mesh == 0) {
    std::fprintf(stderr, "Quillane: model %s not loaded: it holds no triangles\n", fileName);
    return;
  }
  // materials and textures are sized to materialCount, so index i is valid for every subset drawn.
  model.materialCount = static_cast<uint32_t>(file.materials.size());
  model.materials.resize(model.materialCount);
  model.textures.assign(model.materialCount, 0);
  for (uint32_t i = 0; i < model.materialCount; ++i) {
    const ModelMaterial& source = file.materials[i];
    model.materials[i] = source.material;
    // Ambient follows diffuse so the light's ambient term tints like the surface.
    model.materials[i].Ambient = source.material.Diffuse;
    // An empty optional, for no texture or an unreadable one, leaves handle 0.
    if (i < decoded.textures.size() && decoded.textures[i])
      model.textures[i] = device->CreateTexture(*decoded.textures[i], textureMipLevels);
  }
  model.collision = MakeCollisionMesh(std::move(file.triangles));
}

void LoadModel(const char* fileName, MeshModel& model) {
  UploadModel(fileName, DecodeModel(fileName, 0), model);
}

void LoadModelKeyed(const char* fileName, MeshModel& model) {
  UploadModel(fileName, DecodeModel(fileName, kColorKeyMagenta), model);
}

void ReleaseModel(MeshModel& model) {
  // Mesh 0 marks an empty record with nothing to free.
  if (model.mesh == 0) return;
  for (TextureHandle& texture : model.textures) {
    if (texture != 0) device->ReleaseTexture(texture);
    texture = 0;
  }
  device->ReleaseMesh(model.mesh);
  // Zeroing the count too keeps a released record from drawing freed entries.
  model = MeshModel{};
}

void DrawModel(const MeshModel& model) {
  for (uint32_t i = 0; i < model.materialCount; ++i) {
    device->SetMaterial(model.materials[i]);
    // Setting the empty entry too keeps the previous subset's texture off this one.
    device->SetTexture(0, model.textures[i]);
    device->DrawSubset(model.mesh, i);
  }
}

void DrawModelFaded(const MeshModel& model, float alpha) {
  for (uint32_t i = 0; i < model.materialCount; ++i) {
    Material faded = model.materials[i];
    // Only the copy changes; emissive set to diffuse shows the surface colour whatever the light.
    faded.Emissive = faded.Diffuse;
    faded.Diffuse.a = alpha;
    device->SetMaterial(faded);
    device->SetTexture(0, model.textures[i]);
    device->DrawSubset(model.mesh, i);
  }
}
