#include "platform/model_file.h"

#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>

#include "platform/packed_model.h"
#include "platform/x_file_scan.h"

namespace {

// The file's own coordinates, texture coordinates and winding come back only
// with the left-handed conversion; nothing else may be flipped. Missing
// normals are made here rather than by assimp, whose normals face the
// other side of a clockwise front face.
constexpr unsigned kImportFlags =
    aiProcess_ConvertToLeftHanded | aiProcess_Triangulate | aiProcess_JoinIdenticalVertices;

ColorValue ReadColor(const aiMaterial& material, const char* key, unsigned type, unsigned index,
                     float defaultAlpha) {
  aiColor4D c(0, 0, 0, defaultAlpha);  // stays when the file has no such colour
  aiGetMaterialColor(&material, key, type, index, &c);
  return ColorValue{c.r, c.g, c.b, c.a};
}

std::string ReadTextureName(const aiMaterial& material) {
  // The importer files some names under other kinds (normal or light maps)
  // by their look; the game only knows one texture per material.
  for (int type = aiTextureType_DIFFUSE; type <= aiTextureType_UNKNOWN; ++type) {
    aiString name;
    if (material.GetTexture(static_cast<aiTextureType>(type), 0, &name) == AI_SUCCESS) {
      return name.C_Str();
    }
  }
  return {};
}

ModelMaterial ReadMaterial(const aiMaterial& material) {
  ModelMaterial out;
  out.material.Diffuse = ReadColor(material, AI_MATKEY_COLOR_DIFFUSE, 1.0f);
  out.material.Emissive = ReadColor(material, AI_MATKEY_COLOR_EMISSIVE, 1.0f);
  out.material.Specular = ReadColor(material, AI_MATKEY_COLOR_SPECULAR, 1.0f);
  float power = 0;
  if (aiGetMaterialFloat(&material, AI_MATKEY_SHININESS, &power) == AI_SUCCESS) {
    out.material.Power = power;
  }
  out.textureFile = ReadTextureName(material);
  return out;
}

Vec3 ToVec3(const aiVector3D& v) { return Vec3{v.x, v.y, v.z}; }

struct Flattener {
  const aiScene& scene;
  ModelFile& out;
  unsigned materialIndex = 0;

  MeshVertex VertexOf(const aiMesh& mesh, unsigned i, const aiMatrix4x4& transform,
                      const aiMatrix3x3& normalTransform) const {
    MeshVertex v;
    v.position = ToVec3(transform * mesh.mVertices[i]);
    if (mesh.HasNormals()) v.normal = ToVec3((normalTransform * mesh.mNormals[i]).Normalize());
    if (mesh.HasTextureCoords(0)) {
      v.u = mesh.mTextureCoords[0][i].x;
      v.v = mesh.mTextureCoords[0][i].y;
    }
    return v;
  }

  void AppendTriangle(const uint32_t corners[3]) {
    Triangle t{out.mesh.vertices[corners[0]].position, out.mesh.vertices[corners[1]].position,
               out.mesh.vertices[corners[2]].position};
    out.mesh.indices.insert(out.mesh.indices.end(), corners, corners + 3);
    out.triangles.push_back(t);
  }

  // Shared vertices, normals as the file gives them.
  void AppendIndexed(const aiMesh& mesh, const aiMatrix4x4& transform) {
    const aiMatrix3x3 normalTransform = aiMatrix3x3(transform).Inverse().Transpose();
    const auto base = static_cast<uint32_t>(out.mesh.vertices.size());
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
      out.mesh.vertices.push_back(VertexOf(mesh, i, transform, normalTransform));
    }
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      if (face.mNumIndices != 3) continue;  // stray points and lines draw nothing
      const uint32_t corners[3] = {base + face.mIndices[0], base + face.mIndices[1],
                                   base + face.mIndices[2]};
      AppendTriangle(corners);
    }
  }

  // Without normals in the file every face gets its own three vertices and
  // the flat normal of its front, the side from which it winds clockwise.
  void AppendFlat(const aiMesh& mesh, const aiMatrix4x4& transform) {
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      if (face.mNumIndices != 3) continue;
      const auto base = static_cast<uint32_t>(out.mesh.vertices.size());
      for (unsigned k = 0; k < 3; ++k) {
        out.mesh.vertices.push_back(VertexOf(mesh, face.mIndices[k], transform, aiMatrix3x3()));
      }
      MeshVertex* v = &out.mesh.vertices[base];
      const Vec3 normal =
          Normalize(Cross(v[1].position - v[0].position, v[2].position - v[0].position));
      for (int k = 0; k < 3; ++k) v[k].normal = normal;
      const uint32_t corners[3] = {base, base + 1, base + 2};
      AppendTriangle(corners);
    }
  }

  void Visit(const aiNode& node, const aiMatrix4x4& parent) {
    const aiMatrix4x4 transform = parent * node.mTransformation;
    for (unsigned i = 0; i < node.mNumMeshes; ++i) {
      const aiMesh* mesh = scene.mMeshes[node.mMeshes[i]];
      if (mesh->mMaterialIndex != materialIndex) continue;
      if (mesh->HasNormals()) {
        AppendIndexed(*mesh, transform);
      } else {
        AppendFlat(*mesh, transform);
      }
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i) Visit(*node.mChildren[i], transform);
  }
};

}  // namespace

bool ReadModelFile(const std::string& path, ModelFile& out, std::string* error) {
  out = ModelFile{};
  // A few kinds of damage crash assimp rather than make it refuse the file.
  std::string bytes;
  if (ReadWholeFile(path, &bytes)) {
    const std::string damage = XFileDamage(bytes);
    if (!damage.empty()) {
      if (error != nullptr) *error = path + ": " + damage;
      return false;
    }
  }
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(path, kImportFlags);
  if (scene == nullptr || scene->mRootNode == nullptr ||
      (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0) {
    if (error != nullptr) *error = path + ": " + importer.GetErrorString();
    return false;
  }
  // A file without a material list comes back with one grey stand-in,
  // unnamed (materials the file gives are always named, if only by assimp).
  const aiString onlyName = scene->mNumMaterials == 1 ? scene->mMaterials[0]->GetName() : aiString();
  if (scene->mNumMaterials == 1 &&
      (onlyName.length == 0 || onlyName == aiString(AI_DEFAULT_MATERIAL_NAME))) {
    if (error != nullptr) *error = path + ": no material list";
    return false;
  }
  // assimp splits each mesh by material; gathering every piece of one
  // material gives that material's subset, in the file's material order.
  Flattener flattener{*scene, out};
  for (unsigned m = 0; m < scene->mNumMaterials; ++m) {
    out.materials.push_back(ReadMaterial(*scene->mMaterials[m]));
    MeshSubset subset;
    subset.firstIndex = static_cast<uint32_t>(out.mesh.indices.size());
    flattener.materialIndex = m;
    flattener.Visit(*scene->mRootNode, aiMatrix4x4());
    subset.indexCount = static_cast<uint32_t>(out.mesh.indices.size()) - subset.firstIndex;
    out.mesh.subsets.push_back(subset);
  }
  return true;
}
