/*
 * Turns a MeshBuilder into the text form of a DirectX .x file. WriteXFile writes the header and
 * one Mesh block, and the helpers fill it in the order the format expects: positions, the face
 * list, a MeshNormals block, texture coordinates when the mesh is textured, then the material
 * list. Every list opens with its count and ends its entries through Sep. Normals are written per
 * vertex and reuse the same face list, so normal i belongs to position i.
 */
#include "x_writer.h"

#include <cstdio>
#include <memory>

namespace assetgen {
namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// Lists in .x text end each element with "," and the last with ";".
const char* Sep(size_t i, size_t n) { return i + 1 < n ? "," : ";"; }

// Positions go out with six decimals; of three vertices the first two end with "," and the third
// with ";".
void WritePositions(FILE* f, const MeshBuilder& m) {
  const auto& v = m.vertices();
  std::fprintf(f, "  %zu;\n", v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    std::fprintf(f, "  %.6f;%.6f;%.6f;%s\n", v[i].pos.x, v[i].pos.y, v[i].pos.z, Sep(i, v.size()));
  }
}

// Every face is a triangle, so each entry starts with 3; the indent lets one list serve both the
// mesh body and the MeshNormals block.
void WriteFaceList(FILE* f, const MeshBuilder& m, const char* indent) {
  const auto& fc = m.faces();
  std::fprintf(f, "%s%zu;\n", indent, fc.size());
  for (size_t i = 0; i < fc.size(); ++i) {
    std::fprintf(f, "%s3;%d,%d,%d;%s\n", indent, fc[i].a, fc[i].b, fc[i].c, Sep(i, fc.size()));
  }
}

void WriteNormals(FILE* f, const MeshBuilder& m) {
  const auto& v = m.vertices();
  std::fprintf(f, "  MeshNormals {\n   %zu;\n", v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    std::fprintf(f, "   %.6f;%.6f;%.6f;%s\n", v[i].normal.x, v[i].normal.y, v[i].normal.z,
                 Sep(i, v.size()));
  }
  WriteFaceList(f, m, "   ");
  std::fprintf(f, "  }\n");
}

void WriteTextureCoords(FILE* f, const MeshBuilder& m) {
  const auto& v = m.vertices();
  std::fprintf(f, "  MeshTextureCoords {\n   %zu;\n", v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    std::fprintf(f, "   %.6f;%.6f;%s\n", v[i].u, v[i].v, Sep(i, v.size()));
  }
  std::fprintf(f, "  }\n");
}

void WriteMaterial(FILE* f, const XMaterial& m) {
  std::fprintf(f, "   Material {\n");
  std::fprintf(f, "    %.6f;%.6f;%.6f;%.6f;;\n", m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a);
  std::fprintf(f, "    %.6f;\n", m.power);
  std::fprintf(f, "    %.6f;%.6f;%.6f;;\n", m.specular.r, m.specular.g, m.specular.b);
  std::fprintf(f, "    %.6f;%.6f;%.6f;;\n", m.emissive.r, m.emissive.g, m.emissive.b);
  // Untextured materials get no TextureFilename block; the name is printed between quotes as it
  // stands.
  if (!m.texture.empty()) std::fprintf(f, "    TextureFilename {\n     \"%s\";\n    }\n", m.texture.c_str());
  std::fprintf(f, "   }\n");
}

// One material index per face, then the materials themselves, whose order gives the indices their
// meaning: index 0 is the first material written.
void WriteMaterialList(FILE* f, const MeshBuilder& m) {
  const auto& fc = m.faces();
  std::fprintf(f, "  MeshMaterialList {\n   %zu;\n   %zu;\n", m.materials().size(), fc.size());
  for (size_t i = 0; i < fc.size(); ++i) {
    std::fprintf(f, "   %d%s\n", fc[i].material, Sep(i, fc.size()));
  }
  for (const auto& mat : m.materials()) WriteMaterial(f, mat);
  std::fprintf(f, "  }\n");
}

}  // namespace

bool WriteXFile(const std::string& path, const std::string& meshName, const MeshBuilder& mesh) {
  File f(std::fopen(path.c_str(), "w"), &std::fclose);
  if (!f) return false;
  std::fprintf(f.get(), "xof 0303txt 0032\n\nMesh %s {\n", meshName.c_str());
  WritePositions(f.get(), mesh);
  WriteFaceList(f.get(), mesh, "  ");
  WriteNormals(f.get(), mesh);
  if (mesh.textured()) WriteTextureCoords(f.get(), mesh);
  WriteMaterialList(f.get(), mesh);
  std::fprintf(f.get(), "}\n");
  // A failed write in any earlier fprintf leaves the stream's error flag set, which is read here
  // while the file is still open.
  return std::ferror(f.get()) == 0;
}

}  // namespace assetgen
