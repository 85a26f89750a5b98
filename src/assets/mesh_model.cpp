#include "assets/mesh_model.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/image_file.h"
#include "platform/model_file.h"

static TextureHandle LoadTexture(const std::string& name, uint32_t colorKey) {
  const std::string path = ResolveAssetPath(name);
  ImageData image;
  std::string error;
  if (!ReadImageFile(path, colorKey, image, &error)) {
    std::fprintf(stderr, "Quillane: texture %s not loaded: %s\n", name.c_str(), error.c_str());
    return 0;
  }
  return device->CreateTexture(image, 0);
}

static void LoadWithKey(const char* fileName, MeshModel& model, uint32_t colorKey) {
  ModelFile file;
  std::string error;
  if (!ReadModelFile(fileName, file, &error)) {
    std::fprintf(stderr, "Quillane: model %s not loaded: %s\n", fileName, error.c_str());
    return;
  }
  model.mesh = device->CreateMesh(file.mesh);
  // No mesh, no record: an empty mesh must mean nothing else was loaded either.
  if (model.mesh == 0) {
    std::fprintf(stderr, "Quillane: model %s not loaded: it holds no triangles\n", fileName);
    return;
  }
  model.materialCount = static_cast<uint32_t>(file.materials.size());
  model.materials.resize(model.materialCount);
  model.textures.assign(model.materialCount, 0);
  for (uint32_t i = 0; i < model.materialCount; ++i) {
    const ModelMaterial& source = file.materials[i];
    model.materials[i] = source.material;
    // Ambient follows diffuse so the light's ambient term tints like the surface.
    model.materials[i].Ambient = source.material.Diffuse;
    if (!source.textureFile.empty()) model.textures[i] = LoadTexture(source.textureFile, colorKey);
  }
  model.collision = MakeCollisionMesh(std::move(file.triangles));
}

void LoadModel(const char* fileName, MeshModel& model) { LoadWithKey(fileName, model, 0); }

void LoadModelKeyed(const char* fileName, MeshModel& model) {
  LoadWithKey(fileName, model, kColorKeyMagenta);
}

void ReleaseModel(MeshModel& model) {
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
    faded.Emissive = faded.Diffuse;
    faded.Diffuse.a = alpha;
    device->SetMaterial(faded);
    device->SetTexture(0, model.textures[i]);
    device->DrawSubset(model.mesh, i);
  }
}
