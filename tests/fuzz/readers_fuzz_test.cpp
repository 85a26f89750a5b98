// Damaged copies of real files, made by a seeded generator so a failure can
// be replayed: bytes flipped, runs overwritten with extreme values, the file
// cut short or grown. Every reader must refuse or accept them without
// crashing, reading out of bounds or running away.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "game/game_world.h"
#include "game/hi_score.h"
#include "platform/image_file.h"
#include "platform/model_file.h"
#include "sound/wave_file.h"
#include "core/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Most damage lands near the start, where the headers and sizes are.
Bytes Damage(Bytes bytes, std::mt19937& rng) {
  auto pick = [&rng](size_t n) { return n == 0 ? size_t{0} : size_t(rng() % n); };
  const size_t head = std::min<size_t>(bytes.size(), 256);
  switch (rng() % 4) {
    case 0:  // flip a few bytes
      for (int i = 0; i < 1 + int(rng() % 8); ++i)
        if (!bytes.empty()) bytes[pick(rng() % 2 ? head : bytes.size())] ^= uint8_t(1 + rng() % 255);
      break;
    case 1: {  // a run of 0x00 or 0xFF, as broken size fields look
      const uint8_t value = rng() % 2 ? 0xFF : 0x00;
      const size_t at = pick(head);
      for (size_t i = at; i < std::min(bytes.size(), at + 1 + pick(8)); ++i) bytes[i] = value;
      break;
    }
    case 2:  // cut short
      bytes.resize(pick(bytes.size()));
      break;
    default:  // grown with noise
      for (int i = 0; i < 1 + int(rng() % 64); ++i) bytes.push_back(uint8_t(rng()));
  }
  return bytes;
}

// Text model files mostly stop parsing at the first broken byte; changing
// digits for digits keeps them parsing while counts, indices and sizes go
// wrong, which is what the loader has to survive.
Bytes DamageDigits(Bytes bytes, std::mt19937& rng) {
  std::vector<size_t> digits;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] >= '0' && bytes[i] <= '9') digits.push_back(i);
  for (int i = 0; i < 1 + int(rng() % 3) && !digits.empty(); ++i)
    bytes[digits[rng() % digits.size()]] = uint8_t('0' + rng() % 10);
  return bytes;
}

class ReadersFuzzTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSaveFolder(scratch_.path()); }
  void TearDown() override { SetSaveFolder({}); }

  // Runs `read` on `rounds` damaged copies of the given file. Some copies
  // must still be accepted, or only the readers' first checks were tried.
  template <typename Read>
  void Fuzz(const fs::path& original, int rounds, unsigned seed, Read read,
            Bytes (*damage)(Bytes, std::mt19937&) = Damage) {
    int accepted = 0;
    const Bytes good = ReadAll(fs::path(QUILLANE_MATERIAL_DIR) / original);
    ASSERT_FALSE(good.empty()) << original;
    std::mt19937 rng(seed);
    const fs::path copy = scratch_.path() / original.filename();
    for (int round = 0; round < rounds; ++round) {
      WriteAll(copy, damage(good, rng));
      SCOPED_TRACE("round " + std::to_string(round) + " of seed " + std::to_string(seed));
      accepted += read(copy.string());
    }
    EXPECT_GT(accepted, rounds / 20) << original;
    EXPECT_LT(accepted, rounds) << original;
  }

  TempFolder scratch_{"quillane-fuzz-test"};
};

TEST_F(ReadersFuzzTest, WaveFiles) {
  for (const char* name : {"Sound/Jump.wav", "Sound/Kanashii.wav"})
    Fuzz(name, 300, 11, [](const std::string& path) {
      WaveFile wave;
      if (!wave.Open(path.c_str())) return false;
      std::vector<uint8_t> buffer(4096);
      uint32_t got = 0;
      for (int i = 0; i < 64 && wave.Read(buffer.data(), uint32_t(buffer.size()), &got) && got;
           ++i) {
      }
      return true;
    });
}

TEST_F(ReadersFuzzTest, ModelFiles) {
  for (const char* name : {"Stage/kusaari.x", "Score/No_8.x", "Snowman/Hand_L.x"})
    Fuzz(name, 100, 23, [](const std::string& path) {
      ModelFile model;
      std::string error;
      if (!ReadModelFile(path, model, &error)) return false;
      // What loads must hang together: indices in range, one subset per material.
      EXPECT_EQ(model.mesh.subsets.size(), model.materials.size());
      for (uint32_t index : model.mesh.indices) EXPECT_LT(index, model.mesh.vertices.size());
      return true;
    }, DamageDigits);
}

TEST_F(ReadersFuzzTest, ImageFiles) {
  for (const char* name : {"Texture/Stage/Cloud.bmp", "Texture/Stage/BG1_Mountain1.png"})
    Fuzz(name, 200, 37, [](const std::string& path) {
      ImageData image;
      std::string error;
      if (!ReadImageFile(path, kColorKeyMagenta, image, &error)) return false;
      EXPECT_EQ(image.rgba.size(), size_t(image.width) * size_t(image.height) * 4);
      return true;
    });
}

TEST_F(ReadersFuzzTest, ScoreFile) {
  std::mt19937 rng(41);
  for (int round = 0; round < 200; ++round) {
    Bytes bytes(rng() % 9);
    for (uint8_t& b : bytes) b = uint8_t(rng());
    WriteAll(ScoreFilePath(), bytes);
    gameWorld.hiScore = 500;
    LoadHiScore();
    if (bytes.size() < 4) {
      EXPECT_EQ(gameWorld.hiScore, 500) << bytes.size() << " bytes";
    }
  }
}

}  // namespace
