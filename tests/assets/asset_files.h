// Tiny asset files written by the tests into a scratch working directory:
// .x models with chosen materials, and BMP images.
#pragma once

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct XMaterial {
  float r, g, b, a;
  std::string texture;  // empty: none
};

// One triangle per material, the first vertex at x = `marker`.
inline void WriteXFile(const std::filesystem::path& path, const std::vector<XMaterial>& materials,
                       float marker = 0) {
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
inline void WriteBmp(const std::filesystem::path& path, int width, int height,
                     const std::vector<uint8_t>& rgb) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  ASSERT_NE(stbi_write_bmp(path.c_str(), width, height, 3, rgb.data()), 0) << path;
}

// The key colour, then a plain colour.
inline void WriteKeyedBmp(const std::filesystem::path& path) {
  WriteBmp(path, 2, 1, {255, 0, 110, 10, 20, 30});
}

// A fresh, empty working directory for one test, left again afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() : previous_(std::filesystem::current_path()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(::testing::TempDir()) / "quillane_render" /
           (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

 private:
  std::filesystem::path previous_, dir_;
};
