// Packed models: the same data as the .x loader gives, refused when damaged,
// and recognised as out of date when their .x changes.
#include "platform/packed_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Header layout: magic in bytes 0 to 3, version at 4, source fields in 8 to 23, then the payload's
// 32-bit size at 24 and 64-bit hash at 28, ending at byte 36.
constexpr size_t kHeaderBytes = 36;
constexpr size_t kPayloadSizeAt = 24;
constexpr size_t kPayloadHashAt = 28;
// The payload opens with four 32-bit counts, the vertex count first and the triangle count last.
constexpr size_t kCountsBytes = 16;
// Eight 4-byte values per vertex: position, normal, u and v.
constexpr size_t kVertexBytes = 32;

// Byte comparison: 0.0 and -0.0 differ here, and a NaN matches an identical NaN.
bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// Field by field rather than one memcmp, because textureFile is a std::string compared by its
// text.
bool SameMaterial(const ModelMaterial& a, const ModelMaterial& b) {
  const Material& x = a.material;
  const Material& y = b.material;
  return SameBits(&x.Diffuse, &y.Diffuse, sizeof(ColorValue)) &&
         SameBits(&x.Ambient, &y.Ambient, sizeof(ColorValue)) &&
         SameBits(&x.Specular, &y.Specular, sizeof(ColorValue)) &&
         SameBits(&x.Emissive, &y.Emissive, sizeof(ColorValue)) &&
         SameBits(&x.Power, &y.Power, sizeof(float)) && a.textureFile == b.textureFile;
}

// Bit for bit: the packed file must not round a single coordinate.
::testing::AssertionResult SameModel(const ModelFile& a, const ModelFile& b) {
  // Vertices and triangles are compared as whole byte blocks; every other part is compared field
  // by field.
  if (a.mesh.vertices.size() != b.mesh.vertices.size() ||
      !SameBits(a.mesh.vertices.data(), b.mesh.vertices.data(),
                a.mesh.vertices.size() * sizeof(MeshVertex)))
    return ::testing::AssertionFailure() << "vertices differ";
  if (a.mesh.indices != b.mesh.indices) return ::testing::AssertionFailure() << "indices differ";
  if (a.mesh.subsets.size() != b.mesh.subsets.size())
    return ::testing::AssertionFailure() << "subset counts differ";
  for (size_t i = 0; i < a.mesh.subsets.size(); ++i) {
    if (a.mesh.subsets[i].firstIndex != b.mesh.subsets[i].firstIndex ||
        a.mesh.subsets[i].indexCount != b.mesh.subsets[i].indexCount)
      return ::testing::AssertionFailure() << "subset " << i << " differs";
  }
  if (a.materials.size() != b.materials.size())
    return ::testing::AssertionFailure() << "material counts differ";
  for (size_t i = 0; i < a.materials.size(); ++i) {
    if (!SameMaterial(a.materials[i], b.materials[i]))
      return ::testing::AssertionFailure() << "material " << i << " differs";
  }
  if (a.triangles.size() != b.triangles.size() ||
      !SameBits(a.triangles.data(), b.triangles.data(), a.triangles.size() * sizeof(Triangle)))
    return ::testing::AssertionFailure() << "triangles differ";
  return ::testing::AssertionSuccess();
}

// Two subsets (the second empty), one textured material with a Windows-style
// name, and colours in every field.
ModelFile SmallModel() {
  ModelFile m;
  m.mesh.vertices = {
      {{0, 0, 0.5f}, {0, 0, -1}, 0, 0},
      {{0, 1, 0.5f}, {0, 0, -1}, 0, 0.25f},
      {{1, 1, 0.5f}, {0, 0, -1}, 1, 0.25f},
      {{1, 0, 0.5f}, {0, 0, -1}, 1, 0},
  };
  m.mesh.indices = {0, 1, 2, 0, 2, 3};
  // The empty second subset starts at 6, one past the last index, which a reader must still
  // accept.
  m.mesh.subsets = {{0, 6}, {6, 0}};
  ModelMaterial red;
  red.material.Diffuse = {1, 0, 0, 0.5f};
  red.material.Ambient = {0.1f, 0.2f, 0.3f, 1};
  red.material.Specular = {0.2f, 0.3f, 0.4f, 1};
  red.material.Emissive = {0.05f, 0.06f, 0.07f, 1};
  red.material.Power = 12;
  // Red sets every colour field; Blue leaves all but Diffuse at their defaults.
  red.textureFile = ".\\Tex\\Red.PNG";
  ModelMaterial blue;
  blue.material.Diffuse = {0, 0, 1, 1};
  m.materials = {red, blue};
  // One triangle per three indices, as the loader builds them, so SameModel can compare.
  for (size_t i = 0; i < m.mesh.indices.size(); i += 3) {
    const auto& v = m.mesh.vertices;
    const auto& idx = m.mesh.indices;
    m.triangles.push_back({v[idx[i]].position, v[idx[i + 1]].position, v[idx[i + 2]].position});
  }
  return m;
}

// Overwrites in place, low byte first; the bytes at at to at + 3 must already exist.
void PutU32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

void PutU64(std::string& bytes, size_t at, uint64_t v) {
  for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// Makes the header agree with a payload that was changed on purpose, so that
// the checks behind the hash are reached.
std::string Rehashed(std::string bytes) {
  // The hash covers only the payload after the 36-byte header; the view stays valid because PutU32
  // and PutU64 only assign existing bytes.
  const std::string_view payload = std::string_view(bytes).substr(kHeaderBytes);
  PutU32(bytes, kPayloadSizeAt, static_cast<uint32_t>(payload.size()));
  PutU64(bytes, kPayloadHashAt, HashBytes(payload));
  return bytes;
}

// out starts full, so a refusal that left any vertices, materials or triangles behind is reported.
bool Refused(const std::string& bytes, std::string* error) {
  ModelFile out = SmallModel();
  const bool read = UnpackModel(bytes, out, nullptr, error);
  EXPECT_TRUE(out.mesh.vertices.empty() && out.materials.empty() && out.triangles.empty())
      << "a refused file must leave nothing behind";
  return !read;
}

TEST(PackedModel, RoundTripKeepsEveryFieldAndTheSource) {
  const ModelFile model = SmallModel();
  const std::string source = "xof 0303txt 0032 pretend";
  ModelFile back;
  PackedModelSource from;
  std::string error;
  // The source comes back as its size and its hash.
  ASSERT_TRUE(UnpackModel(PackModel(model, source), back, &from, &error)) << error;
  EXPECT_TRUE(SameModel(model, back));
  EXPECT_EQ(from.size, source.size());
  EXPECT_EQ(from.hash, HashBytes(source));
}

TEST(PackedModel, NamesTheFileAfterTheModel) {
  // Only the last extension is replaced, whatever its case; a dot in a folder name is left alone
  // and a bare name gets .qmesh added.
  EXPECT_EQ(PackedModelPath("Material/Snowman/Body.x"), "Material/Snowman/Body.qmesh");
  EXPECT_EQ(PackedModelPath("Material/Stage.v2/borad"), "Material/Stage.v2/borad.qmesh");
  EXPECT_EQ(PackedModelPath("Tree.X"), "Tree.qmesh");
}

struct DamageCase {
  const char* name;
  // Takes a copy of the good file; the lambdas below capture nothing, so they convert to this
  // pointer.
  std::string (*damage)(std::string packed);
};

// Indices of the small model start after its counts and four vertices.
constexpr size_t kFirstIndexAt = kHeaderBytes + kCountsBytes + 4 * kVertexBytes;
// 36 + 16 + 4 x 32 = 180; six 4-byte indices later the first subset starts at 204.
constexpr size_t kFirstSubsetAt = kFirstIndexAt + 6 * 4;
// 204 + 8 + 68 = 280, the offset the name cases overwrite as a length.
constexpr size_t kNameLengthAt = kFirstSubsetAt + 8 + 17 * 4;

// Cases without Rehashed break the magic, version, size or hash. Those with it keep a matching
// hash, so checks on the contents must refuse them: the third index, at 188, set to 4 names a
// fifth vertex of four, a first subset of 7 overruns 6 indices, and a start of 0xFFFFFFFF plus its
// count exceeds 32 bits.
const DamageCase kDamage[] = {
    {"empty", [](std::string) { return std::string(); }},
    {"magic only", [](std::string) { return std::string("QMSH"); }},
    {"another magic", [](std::string p) { return p.replace(0, 4, "QMSX"); }},
    {"a later version", [](std::string p) { PutU32(p, 4, kPackedModelVersion + 1); return p; }},
    {"a flipped payload bit", [](std::string p) { p[kFirstIndexAt + 1] ^= 0x10; return p; }},
    {"a flipped hash bit", [](std::string p) { p[kPayloadHashAt] ^= 1; return p; }},
    {"one byte more", [](std::string p) { return p + '\0'; }},
    {"payload size too large", [](std::string p) { PutU32(p, kPayloadSizeAt, 1u << 30); return p; }},
    {"index past the vertices",
     [](std::string p) { PutU32(p, kFirstIndexAt + 8, 4); return Rehashed(p); }},
    {"subset past the indices",
     [](std::string p) { PutU32(p, kFirstSubsetAt + 4, 7); return Rehashed(p); }},
    {"subset start overflowing",
     [](std::string p) { PutU32(p, kFirstSubsetAt, 0xFFFFFFFF); return Rehashed(p); }},
    {"huge vertex count",
     [](std::string p) { PutU32(p, kHeaderBytes, 0x7FFFFFFF); return Rehashed(p); }},
    {"huge triangle count",
     [](std::string p) { PutU32(p, kHeaderBytes + 12, 0xFFFFFFFF); return Rehashed(p); }},
    {"name longer than the file",
     [](std::string p) { PutU32(p, kNameLengthAt, 1000); return Rehashed(p); }},
    {"name length huge",
     [](std::string p) { PutU32(p, kNameLengthAt, 0xFFFFFFF0); return Rehashed(p); }},
    {"payload one byte short", [](std::string p) { p.pop_back(); return Rehashed(p); }},
    {"payload one byte long", [](std::string p) { return Rehashed(p + '\0'); }},
};

TEST(PackedModel, DamagedFilesAreRefusedWithAReason) {
  const std::string packed = PackModel(SmallModel(), "source");
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.name);
    std::string error;
    // Each case alone must fail and give a reason.
    EXPECT_TRUE(Refused(c.damage(packed), &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(PackedModel, EveryCutAndEveryFlippedByteIsRefused) {
  const std::string packed = PackModel(SmallModel(), "source");
  // Every proper prefix, from empty to one byte short.
  for (size_t length = 0; length < packed.size(); ++length) {
    EXPECT_TRUE(Refused(packed.substr(0, length), nullptr)) << "cut at " << length;
  }
  for (size_t at = 0; at < packed.size(); ++at) {
    std::string damaged = packed;
    // XOR with 0x41 flips two bits of the byte.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x41);
    // The source fields are not checked on reading: a changed one only makes
    // the file look out of date.
    if (at >= 8 && at < kPayloadSizeAt) continue;
    EXPECT_TRUE(Refused(damaged, nullptr)) << "byte " << at;
  }
}

using PackedModelFileTest = TempFolderTest;

TEST_F(PackedModelFileTest, IsOutOfDateOnceItsSourceChanges) {
  const std::string source = "xof 0303txt 0032\nMesh {}\n";
  WriteFile("Body.x", source);
  WriteFile("Body.qmesh", PackModel(SmallModel(), source));
  // Freshly packed from the same bytes, so current.
  EXPECT_TRUE(PackedModelIsCurrent(P("Body.qmesh"), P("Body.x")));

  std::string sameSize = source;
  // Size unchanged, so only the stored hash can reveal this edit.
  sameSize[20] = 'X';
  WriteFile("Body.x", sameSize);
  EXPECT_FALSE(PackedModelIsCurrent(P("Body.qmesh"), P("Body.x"))) << "same size, other bytes";
  // A grown file fails on size or hash alike.
  WriteFile("Body.x", source + " ");
  EXPECT_FALSE(PackedModelIsCurrent(P("Body.qmesh"), P("Body.x"))) << "grown";
  fs::remove(P("Body.x"));
  EXPECT_FALSE(PackedModelIsCurrent(P("Body.qmesh"), P("Body.x"))) << "source gone";
  WriteFile("Body.x", source);
  // The source matches again, but a packed file cut to its magic is not current.
  WriteFile("Body.qmesh", "QMSH");
  EXPECT_FALSE(PackedModelIsCurrent(P("Body.qmesh"), P("Body.x"))) << "packed file damaged";
  EXPECT_FALSE(PackedModelIsCurrent(P("Missing.qmesh"), P("Body.x")));
}

TEST_F(PackedModelFileTest, AMissingFileIsNamedInTheReason) {
  ModelFile out;
  std::string error;
  // The reason names the file even when no source fields are asked for.
  EXPECT_FALSE(ReadPackedModelFile(P("Nowhere.qmesh"), out, nullptr, &error));
  EXPECT_NE(error.find("Nowhere.qmesh"), std::string::npos);
}

// The browser reads these instead of the .x files: each must give exactly
// what the .x loader gives, and be current for the .x it sits for.
TEST(PackedModel, EveryGeneratedModelLoadsAsItsXFileDoes) {
  const fs::path material(QUILLANE_MATERIAL_DIR);
  const fs::path packedMaterial(QUILLANE_WEB_DATA_DIR "/Material");
  int models = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(material)) {
    if (entry.path().extension() != ".x") continue;
    ++models;
    const fs::path relative = fs::relative(entry.path(), material);
    // Packed files mirror the material folder's layout under Material in the web data folder,
    // named by PackedModelPath.
    const std::string packed = (packedMaterial / PackedModelPath(relative.string())).string();
    SCOPED_TRACE(relative.string());
    ModelFile fromX, fromPacked;
    std::string error;
    ASSERT_TRUE(ReadModelFile(entry.path().string(), fromX, &error)) << error;
    ASSERT_TRUE(ReadPackedModelFile(packed, fromPacked, nullptr, &error)) << error;
    EXPECT_TRUE(SameModel(fromX, fromPacked));
    EXPECT_TRUE(PackedModelIsCurrent(packed, entry.path().string()));
    EXPECT_FALSE(fs::exists(packedMaterial / relative)) << "the .x itself is not shipped";
  }
  // An exact count makes a folder that yields fewer or no models fail rather than pass with
  // nothing checked.
  EXPECT_EQ(models, 43);
}

}  // namespace
