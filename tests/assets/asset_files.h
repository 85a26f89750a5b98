// Tiny asset files written by the tests into a data folder of their own:
// .x models with chosen materials, and BMP images. Names are relative to
// the data folder, as the catalogue's are.
#pragma once

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/data_folder.h"
#include "core/temp_folder.h"

struct XMaterial {
  float r, g, b, a;
  std::string texture;  // empty: none
};

// One triangle per material, the first vertex at x = `marker`.
inline void WriteXFile(const std::string& name, const std::vector<XMaterial>& materials,
                       float marker = 0) {
  const std::filesystem::path path = DataPath(name);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path);
  const size_t n = materials.size();
  out << "xof 0303txt 0032\nMesh {\n" << 3 * n << ";\n";
  for (size_t i = 0; i < n; ++i) {
    const float z = static_cast<float>(i);
    out << marker << ";0;" << z << ";,\n1;0;" << z << ";,\n0;1;" << z
        << (i + 1 == n ? ";;\n" : ";,\n");
  }
  out << n << ";\n";
  for (size_t i = 0; i < n; ++i)
    out << "3;" << 3 * i << "," << 3 * i + 1 << "," << 3 * i + 2 << (i + 1 == n ? ";;\n" : ";,\n");
  out << "MeshTextureCoords {\n" << 3 * n << ";\n";
  for (size_t i = 0; i < 3 * n; ++i) out << "0;0;" << (i + 1 == 3 * n ? ";\n" : ",\n");
  out << "}\nMeshMaterialList {\n" << n << ";\n" << n << ";\n";
  for (size_t i = 0; i < n; ++i) out << i << (i + 1 == n ? ";;\n" : ",\n");
  for (const XMaterial& m : materials) {
    out << "Material {\n"
        << m.r << ";" << m.g << ";" << m.b << ";" << m.a << ";;\n8;\n"
        << "0.5;0.5;0.5;;\n0.1;0.1;0.1;;\n";
    if (!m.texture.empty()) out << "TextureFilename { \"" << m.texture << "\"; }\n";
    out << "}\n";
  }
  out << "}\n}\n";
}

// RGB pixels, row by row from the top.
inline void WriteBmp(const std::string& name, int width, int height,
                     const std::vector<uint8_t>& rgb) {
  const std::filesystem::path path = DataPath(name);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  ASSERT_NE(stbi_write_bmp(path.c_str(), width, height, 3, rgb.data()), 0) << path;
}

// The key colour, then a plain colour.
inline void WriteKeyedBmp(const std::string& name) {
  WriteBmp(name, 2, 1, {255, 0, 110, 10, 20, 30});
}

// A fresh, empty data folder for one test, which the game reads from while
// the object lives.
class ScratchDataFolder {
 public:
  ScratchDataFolder() { SetDataFolder(folder_.path()); }
  ~ScratchDataFolder() { SetDataFolder({}); }
  ScratchDataFolder(const ScratchDataFolder&) = delete;
  ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

 private:
  TempFolder folder_{"quillane-assets-test"};
};
