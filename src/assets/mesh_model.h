// One model from a .x file: its mesh on the device, one material and one
// texture per subset, and its triangles for the ray probes. Records live in
// static storage, start empty and are filled once when the game starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/layer_cover.h"
#include "platform/device.h"
#include "platform/model_file.h"
#include "core/ray_mesh.h"

struct MeshModel {
  MeshHandle mesh = 0;  // 0: the record holds no model
  uint32_t materialCount = 0;
  std::vector<Material> materials;      // subset i is drawn with materials[i]
  std::vector<TextureHandle> textures;  // 0: subset i is drawn untextured
  CollisionMesh collision;              // every triangle, in model space
  LayerCover cover;                     // for a background layer: what it hides
};

// Fill an empty record from a model file whose texture names are paths from
// the working directory. A file that cannot be read leaves the record empty
// and a texture that cannot be read leaves its entry empty; each says so in
// one line on stderr.
void LoadModel(const char* fileName, MeshModel& model);
// As LoadModel, but texels of kColorKeyMagenta become transparent black.
void LoadModelKeyed(const char* fileName, MeshModel& model);
// A model file read and its textures decoded, without the device: the slow
// part of loading, which may run on any thread. `problems` holds the stderr
// lines loading it gives, printed when it reaches the device.
struct DecodedModel {
  bool read = false;
  std::string error;  // why the file was not read
  ModelFile file;
  std::vector<std::optional<ImageData>> textures;  // per material; empty: none or unreadable
  std::vector<std::string> textureErrors;  // per material; why its texture was not read
  std::string problems;
};
// colorKey as for ReadImageFile: 0, or kColorKeyMagenta for the keyed layers.
DecodedModel DecodeModel(const char* fileName, uint32_t colorKey);
// Fills an empty record from what DecodeModel read, as LoadModel does, its
// textures with `textureMipLevels` levels (0: the full chain).
void UploadModel(const char* fileName, DecodedModel&& decoded, MeshModel& model,
                 uint32_t textureMipLevels = 0);

// Frees what the record holds and empties it; an empty record is left alone.
void ReleaseModel(MeshModel& model);

// Draw every subset with the world matrix and states the caller has set.
// The last subset's material and texture stay set on the device.
void DrawModel(const MeshModel& model);
// As DrawModel, lit by its own colour (emissive = diffuse) and with the
// diffuse alpha replaced by `alpha`, for cross-fading scenery.
void DrawModelFaded(const MeshModel& model, float alpha);
