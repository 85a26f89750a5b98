/*
 * Packs a ModelFile into one flat little-endian byte string and unpacks it again with every count
 * and reference checked. Writer appends fixed-width values; Reader consumes them and, once a read
 * runs past the end, fails every later read. PackModel writes the payload into its own Writer
 * first, so that its size and FNV-1a hash can go into the header before it. UnpackModel checks the
 * header's magic, version and length, then the payload's size and hash, before ReadPayload decodes
 * anything. PackedModelIsCurrent compares a packed file's recorded source size and hash with the
 * source file as it is now.
 */
#include "platform/packed_model.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The 64-bit FNV-1a offset basis and prime, which HashBytes uses.
constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;
// Magic 4, version 4, source size 8, source hash 8, payload size 4, payload hash 8: 36 bytes.
constexpr size_t kHeaderBytes = 4 + 4 + 8 + 8 + 4 + 8;
// Position and normal (3 floats each) plus u and v: 8 floats.
constexpr size_t kVertexBytes = 8 * 4;
constexpr size_t kTriangleBytes = 9 * 4;
// 80 bytes: 2 u32 for the range, 17 floats (four colours of 4, then power) and the name length.
// The name's own bytes vary, so they are checked as they are read.
constexpr size_t kSubsetFixedBytes = 2 * 4 + 17 * 4 + 4;  // range, material, name length
// Texture names are file names; anything longer is damage, not a name.
constexpr uint32_t kMaxNameBytes = 1024;

class Writer {
 public:
  void U32(uint32_t v) {
    // Least significant byte first, whatever the host's byte order.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<char>(v >> (8 * i)));
  }
  void F32(float f) {
    // The float's bit pattern is copied as it is, so signs, NaNs and infinities round-trip
    // exactly.
    uint32_t v;
    std::memcpy(&v, &f, 4);
    U32(v);
  }
  void Vec(const Vec3& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
  }
  void Color(const ColorValue& c) {
    F32(c.r);
    F32(c.g);
    F32(c.b);
    F32(c.a);
  }
  void Bytes(std::string_view s) { bytes_.append(s); }
  std::string& str() { return bytes_; }

 private:
  std::string bytes_;
};

// Every read is checked against what is left; after the first failure all
// reads fail and return zeros.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  // at_ never passes bytes_.size(), so the subtraction cannot wrap. A 64-bit count is compared
  // without being truncated first.
  bool Has(uint64_t count) const { return ok_ && count <= bytes_.size() - at_; }
  bool ok() const { return ok_; }
  bool AtEnd() const { return ok_ && at_ == bytes_.size(); }

  uint32_t U32() { return static_cast<uint32_t>(Little(4)); }
  uint64_t U64() { return Little(8); }
  float F32() {
    const uint32_t v = U32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  Vec3 Vec() {
    Vec3 v;
    v.x = F32();
    v.y = F32();
    v.z = F32();
    return v;
  }
  ColorValue Color() {
    ColorValue c;
    c.r = F32();
    c.g = F32();
    c.b = F32();
    c.a = F32();
    return c;
  }
  // The view points into the caller's bytes and stays valid only while they do; ReadSubsets copies
  // it into a std::string.
  std::string_view Bytes(uint64_t count) {
    if (!Has(count)) return Fail();
    std::string_view s = bytes_.substr(at_, count);
    at_ += count;
    return s;
  }

 private:
  uint64_t Little(int count) {
    if (!Has(count)) {
      Fail();
      return 0;
    }
    uint64_t v = 0;
    // Bytes 01 02 00 00 give 0x0201, which is 513.
    for (int i = 0; i < count; ++i) v |= uint64_t{static_cast<uint8_t>(bytes_[at_ + i])} << (8 * i);
    at_ += count;
    return v;
  }
  std::string_view Fail() {
    ok_ = false;
    return {};
  }

  std::string_view bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

// The counts come first and the arrays follow in the order ReadPayload reads them. A subset with
// no matching entry in materials is written with a default ModelMaterial, so every subset on disk
// carries one.
void WritePayload(const ModelFile& model, Writer& w) {
  w.U32(static_cast<uint32_t>(model.mesh.vertices.size()));
  w.U32(static_cast<uint32_t>(model.mesh.indices.size()));
  w.U32(static_cast<uint32_t>(model.mesh.subsets.size()));
  w.U32(static_cast<uint32_t>(model.triangles.size()));
  for (const MeshVertex& v : model.mesh.vertices) {
    w.Vec(v.position);
    w.Vec(v.normal);
    w.F32(v.u);
    w.F32(v.v);
  }
  for (uint32_t index : model.mesh.indices) w.U32(index);
  for (size_t i = 0; i < model.mesh.subsets.size(); ++i) {
    w.U32(model.mesh.subsets[i].firstIndex);
    w.U32(model.mesh.subsets[i].indexCount);
    const ModelMaterial none;
    const ModelMaterial& m = i < model.materials.size() ? model.materials[i] : none;
    w.Color(m.material.Diffuse);
    w.Color(m.material.Ambient);
    w.Color(m.material.Specular);
    w.Color(m.material.Emissive);
    w.F32(m.material.Power);
    w.U32(static_cast<uint32_t>(m.textureFile.size()));
    w.Bytes(m.textureFile);
  }
  for (const Triangle& t : model.triangles) {
    w.Vec(t.a);
    w.Vec(t.b);
    w.Vec(t.c);
  }
}

bool Refuse(const char* why, ModelFile& out, std::string* error) {
  out = ModelFile{};
  if (error != nullptr) *error = why;
  return false;
}

bool ReadSubsets(Reader& r, uint32_t count, ModelFile& out) {
  // The loop stops early when fewer than 80 bytes remain; the final size test then turns that into
  // a failure.
  for (uint32_t i = 0; i < count && r.Has(kSubsetFixedBytes); ++i) {
    MeshSubset subset;
    subset.firstIndex = r.U32();
    subset.indexCount = r.U32();
    // The sum is taken in 64 bits, so a firstIndex near 2^32 cannot wrap around and pass.
    if (uint64_t{subset.firstIndex} + subset.indexCount > out.mesh.indices.size()) return false;
    ModelMaterial m;
    m.material.Diffuse = r.Color();
    m.material.Ambient = r.Color();
    m.material.Specular = r.Color();
    m.material.Emissive = r.Color();
    m.material.Power = r.F32();
    const uint32_t nameBytes = r.U32();
    // The length is capped before Bytes runs, so a damaged length fails here instead of reaching
    // the read.
    if (nameBytes > kMaxNameBytes) return false;
    m.textureFile = std::string(r.Bytes(nameBytes));
    out.mesh.subsets.push_back(subset);
    out.materials.push_back(std::move(m));
  }
  return r.ok() && out.mesh.subsets.size() == count;
}

// The payload has passed its hash: what is left to check is that its counts
// and references agree with each other.
bool ReadPayload(std::string_view payload, ModelFile& out, std::string* why) {
  Reader r(payload);
  const uint32_t vertexCount = r.U32();
  const uint32_t indexCount = r.U32();
  const uint32_t subsetCount = r.U32();
  const uint32_t triangleCount = r.U32();
  // Even four counts of 2^32 - 1 multiplied by these record sizes fit in 64 bits. Checking the
  // total before any resize stops a damaged count from allocating billions of elements.
  const uint64_t fixedBytes = uint64_t{vertexCount} * kVertexBytes + uint64_t{indexCount} * 4 +
                              uint64_t{subsetCount} * kSubsetFixedBytes +
                              uint64_t{triangleCount} * kTriangleBytes;
  if (!r.Has(fixedBytes)) {
    *why = "counts larger than the file";
    return false;
  }
  out.mesh.vertices.resize(vertexCount);
  for (MeshVertex& v : out.mesh.vertices) {
    v.position = r.Vec();
    v.normal = r.Vec();
    v.u = r.F32();
    v.v = r.F32();
  }
  out.mesh.indices.resize(indexCount);
  for (uint32_t& index : out.mesh.indices) {
    index = r.U32();
    if (index >= vertexCount) {
      *why = "an index past the last vertex";
      return false;
    }
  }
  if (!ReadSubsets(r, subsetCount, out)) {
    *why = "a damaged subset or material";
    return false;
  }
  out.triangles.resize(triangleCount);
  for (Triangle& t : out.triangles) {
    t.a = r.Vec();
    t.b = r.Vec();
    t.c = r.Vec();
  }
  // Either a read ran out (the Reader failed) or bytes remain after a read that succeeded.
  if (!r.AtEnd()) {
    *why = r.ok() ? "bytes after the last triangle" : "cut short";
    return false;
  }
  return true;
}

}  // namespace

uint64_t HashBytes(std::string_view bytes) {
  uint64_t h = kFnvOffset;
  for (char c : bytes) {
    h ^= static_cast<uint8_t>(c);
    h *= kFnvPrime;
  }
  return h;
}

// Because the payload is built first, its size and hash are known in time for the header.
std::string PackModel(const ModelFile& model, std::string_view sourceBytes) {
  Writer payload;
  WritePayload(model, payload);
  Writer file;
  file.Bytes(std::string_view(kPackedModelMagic, 4));
  file.U32(kPackedModelVersion);
  file.U64(sourceBytes.size());
  file.U64(HashBytes(sourceBytes));
  file.U32(static_cast<uint32_t>(payload.str().size()));
  file.U64(HashBytes(payload.str()));
  file.Bytes(payload.str());
  return std::move(file.str());
}

bool UnpackModel(std::string_view bytes, ModelFile& out, PackedModelSource* source,
                 std::string* error) {
  out = ModelFile{};
  // substr clamps to a shorter input. A header shorter than 36 bytes makes the reads fail, which
  // shows up as a wrong magic, a wrong version or the AtEnd test.
  Reader header(bytes.substr(0, kHeaderBytes));
  const std::string_view magic = header.Bytes(4);
  if (magic != std::string_view(kPackedModelMagic, 4)) return Refuse("not a packed model", out, error);
  if (header.U32() != kPackedModelVersion) return Refuse("another format version", out, error);
  PackedModelSource from;
  from.size = header.U64();
  from.hash = header.U64();
  const uint32_t payloadBytes = header.U32();
  const uint64_t payloadHash = header.U64();
  if (!header.AtEnd()) return Refuse("cut short in its header", out, error);
  // Only reached once the whole header has been read, so bytes holds at least 36 bytes and substr
  // cannot throw.
  const std::string_view payload = bytes.substr(kHeaderBytes);
  if (payload.size() != payloadBytes) return Refuse("cut short or too long", out, error);
  if (HashBytes(payload) != payloadHash) return Refuse("damaged (hash mismatch)", out, error);
  std::string why;
  if (!ReadPayload(payload, out, &why)) return Refuse(why.c_str(), out, error);
  // source is written only after the whole payload has been decoded and checked.
  if (source != nullptr) *source = from;
  return true;
}

std::string PackedModelPath(const std::string& modelPath) {
  const size_t slash = modelPath.find_last_of("/\\");
  const size_t dot = modelPath.find_last_of('.');
  // A dot before the last separator belongs to a folder name: "a.b/c" gives "a.b/c.qmesh".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? modelPath.substr(0, dot) : modelPath) + kPackedModelExtension;
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reaching end of file sets eof and fail but not bad, so only a real read error makes this
  // false.
  return !in.bad();
}

bool ReadPackedModelFile(const std::string& path, ModelFile& out, PackedModelSource* source,
                         std::string* error) {
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) {
    out = ModelFile{};
    if (error != nullptr) *error = path + ": cannot be read";
    return false;
  }
  std::string why;
  if (UnpackModel(bytes, out, source, &why)) return true;
  if (error != nullptr) *error = path + ": " + why;
  return false;
}

bool PackedModelIsCurrent(const std::string& packedPath, const std::string& sourcePath) {
  ModelFile model;
  PackedModelSource from;
  std::string sourceBytes;
  // The whole packed file is decoded and checked, so a damaged payload also counts as out of date.
  if (!ReadPackedModelFile(packedPath, model, &from, nullptr)) return false;
  if (!ReadWholeFile(sourcePath, &sourceBytes)) return false;
  // When the sizes differ, the hash is never computed.
  return from.size == sourceBytes.size() && from.hash == HashBytes(sourceBytes);
}
