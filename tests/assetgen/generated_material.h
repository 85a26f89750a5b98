// Access to the Material folder that the build generates, for the asset
// tests: models read the way the game reads them (assimp, left-handed), and
// images as RGBA.
#pragma once

#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ray_mesh.h"

// The folder that holds Material: texture names in the models are relative
// to it, as they are to the game's working directory.
inline std::filesystem::path GameRoot() {
  return std::filesystem::path(QUILLANE_MATERIAL_DIR).parent_path();
}

struct Bounds {
  aiVector3D lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  float Width() const { return hi.x - lo.x; }
  float Height() const { return hi.y - lo.y; }
  float CentreX() const { return (lo.x + hi.x) / 2; }
  float CentreY() const { return (lo.y + hi.y) / 2; }
};

// One model, its vertices flattened into model space.
struct LoadedModel {
  std::unique_ptr<Assimp::Importer> importer = std::make_unique<Assimp::Importer>();
  const aiScene* scene = nullptr;
  std::vector<aiVector3D> positions;  // every vertex of every mesh
  std::vector<Triangle> triangles;
  Bounds bounds;
};

inline void Flatten(LoadedModel& m, const aiNode* node, const aiMatrix4x4& parent) {
  const aiMatrix4x4 transform = parent * node->mTransformation;
  for (unsigned i = 0; i < node->mNumMeshes; ++i) {
    const aiMesh* mesh = m.scene->mMeshes[node->mMeshes[i]];
    const size_t first = m.positions.size();
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
      const aiVector3D p = transform * mesh->mVertices[v];
      m.positions.push_back(p);
      m.bounds.lo = {std::min(m.bounds.lo.x, p.x), std::min(m.bounds.lo.y, p.y), std::min(m.bounds.lo.z, p.z)};
      m.bounds.hi = {std::max(m.bounds.hi.x, p.x), std::max(m.bounds.hi.y, p.y), std::max(m.bounds.hi.z, p.z)};
    }
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      const aiFace& face = mesh->mFaces[f];
      if (face.mNumIndices != 3) continue;
      const auto at = [&](unsigned k) {
        const aiVector3D& p = m.positions[first + face.mIndices[k]];
        return Vec3{p.x, p.y, p.z};
      };
      m.triangles.push_back({at(0), at(1), at(2)});
    }
  }
  for (unsigned c = 0; c < node->mNumChildren; ++c) Flatten(m, node->mChildren[c], transform);
}

// Path relative to the game folder, e.g. "Material/Stage/Ice.x". The scene is
// null when assimp cannot read the file.
inline LoadedModel LoadModel(const std::string& path) {
  LoadedModel m;
  m.scene = m.importer->ReadFile((GameRoot() / path).string(),
                                 aiProcess_ConvertToLeftHanded | aiProcess_Triangulate);
  if (m.scene != nullptr && m.scene->mRootNode != nullptr) Flatten(m, m.scene->mRootNode, aiMatrix4x4());
  return m;
}

struct Rgba8 {
  unsigned char r, g, b, a;
};

struct LoadedImage {
  int width = 0, height = 0, channels = 0;  // channels as stored in the file
  std::vector<Rgba8> pixels;                // top row first
  const Rgba8& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Empty (width 0) when the file cannot be read.
LoadedImage LoadImage(const std::filesystem::path& path);
