#include "platform/x_file_scan.h"

#include <zlib.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr size_t kHeaderBytes = 16;  // "xof 0303txt 0032"
constexpr size_t kBlockBytes = 32786;  // most a compressed block unpacks to

uint32_t Little(std::string_view bytes, size_t at, int count) {
  uint32_t v = 0;
  for (int i = 0; i < count; ++i) v |= uint32_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
  return v;
}

// The compressed forms: after the header, the unpacked size (4 bytes), then
// blocks, each the size of its packed data (2 bytes, counting the two of
// the signature), "CK" and raw deflate data that may refer back into the
// block before. Walked the way assimp walks it, so that both see the same
// bytes; nothing when the blocks are damaged (assimp refuses those).
std::optional<std::string> Unpack(std::string_view packed) {
  std::string out;
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
  bool ok = true;
  std::vector<char> block(kBlockBytes);
  for (size_t at = 6; ok && at + 3 < packed.size();) {
    const size_t size = Little(packed, at, 2);
    ok = size < kBlockBytes && packed.substr(at + 2, 2) == "CK";
    at += 4;
    if (!ok) break;
    const size_t take = std::min(size, packed.size() - at);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data() + at));
    z.avail_in = static_cast<uInt>(take);
    z.next_out = reinterpret_cast<Bytef*>(block.data());
    z.avail_out = static_cast<uInt>(block.size());
    const int status = inflate(&z, Z_SYNC_FLUSH);
    ok = status == Z_OK || status == Z_STREAM_END;
    const size_t made = block.size() - z.avail_out;
    out.append(block.data(), made);
    inflateReset(&z);
    inflateSetDictionary(&z, reinterpret_cast<Bytef*>(block.data()), static_cast<uInt>(made));
    at += size;
  }
  inflateEnd(&z);
  if (!ok) return std::nullopt;
  return out;
}

// The tokens as assimp's reader sees them: in text, runs of characters
// between blanks with ; , { } standing alone and comments skipped; in the
// binary form, names and strings by their text, braces as "{" and "}",
// everything else as one placeholder.
class Tokens {
 public:
  Tokens(std::string_view body, bool binary, size_t floatBytes)
      : body_(body), binary_(binary), floatBytes_(floatBytes) {}

  bool Next(std::string_view* token) {
    if (!pending_.empty()) {
      *token = pending_;
      pending_ = {};
      return true;
    }
    values_.clear();
    return binary_ ? NextBinary(token) : NextText(token);
  }
  // The next Next gives this token again.
  void PutBack(std::string_view token) { pending_ = token; }

 private:
  bool NextText(std::string_view* token) {
    for (;;) {
      while (at_ < body_.size() && std::isspace(static_cast<unsigned char>(body_[at_]))) ++at_;
      if (at_ >= body_.size()) return false;
      if (body_[at_] != '#' && body_.substr(at_, 2) != "//") break;
      const size_t end = body_.find('\n', at_);
      at_ = end == std::string_view::npos ? body_.size() : end;
    }
    const size_t start = at_;
    if (IsDelimiter(body_[at_])) {
      *token = body_.substr(at_++, 1);
      return true;
    }
    while (at_ < body_.size() && !std::isspace(static_cast<unsigned char>(body_[at_])) &&
           !IsDelimiter(body_[at_])) {
      ++at_;
    }
    *token = body_.substr(start, at_ - start);
    return true;
  }

  static bool IsDelimiter(char c) { return c == ';' || c == ',' || c == '{' || c == '}'; }

  bool NextBinary(std::string_view* token) {
    if (!Has(2)) return false;
    const uint32_t kind = Little(body_, at_, 2);
    at_ += 2;
    *token = "<>";
    switch (kind) {
      case 1:  // name
      case 2:  // string, then its separator
        return Counted(token, kind == 2 ? 2 : 0);
      case 3:
        if (!Has(4)) return false;
        values_.push_back(Little(body_, at_, 4));
        return Skip(4);
      case 5:
        return Skip(16);
      case 6:  // integers
      case 7:  // floats
        return List(kind == 6 ? 4 : floatBytes_);
      case 10:
        *token = "{";
        return true;
      case 11:
        *token = "}";
        return true;
      case 0x13:
        *token = ",";
        return true;
      case 0x14:
        *token = ";";
        return true;
      default:
        return true;
    }
  }

  // A list's numbers as the 32 bits assimp would take for an integer.
  bool List(size_t elementBytes) {
    if (!Has(4)) return false;
    const uint64_t count = Little(body_, at_, 4);
    at_ += 4;
    if (!Has(count * elementBytes)) return false;
    values_.clear();
    for (uint64_t i = 0; i < count; ++i) values_.push_back(Little(body_, at_ + i * elementBytes, 4));
    at_ += count * elementBytes;
    return true;
  }

 public:
  // The numbers of the token just read: a binary list's, or a number in text.
  const std::vector<uint32_t>& Values() {
    return values_;
  }
  // Text numbers, read the way assimp reads an integer.
  void TakeTextNumber(std::string_view token) {
    values_.clear();
    const bool negative = !token.empty() && token[0] == '-';
    uint32_t v = 0;
    for (size_t i = negative ? 1 : 0; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i) {
      v = v * 10 + uint32_t(token[i] - '0');
    }
    values_.push_back(negative ? uint32_t(0) - v : v);
  }

 private:
  bool Has(uint64_t count) const { return at_ <= body_.size() && count <= body_.size() - at_; }
  bool Skip(uint64_t count) {
    if (!Has(count)) return false;
    at_ += count;
    return true;
  }
  bool Counted(std::string_view* token, size_t after) {
    if (!Has(4)) return false;
    const uint32_t length = Little(body_, at_, 4);
    at_ += 4;
    if (!Has(length)) return false;
    *token = body_.substr(at_, length);
    at_ += length;
    at_ = std::min(at_ + after, body_.size());
    return true;
  }

  std::string_view body_;
  std::string_view pending_;
  std::vector<uint32_t> values_;
  bool binary_;
  size_t floatBytes_;
  size_t at_ = 0;
};

// Skips an object whose name was just read, up to its closing brace.
bool SkipObject(Tokens& tokens) {
  std::string_view token;
  while (tokens.Next(&token) && token != "{") {
  }
  for (int depth = 1; depth > 0;) {
    if (!tokens.Next(&token)) return false;
    depth += token == "{" ? 1 : token == "}" ? -1 : 0;
  }
  return true;
}

// Numbers and separators, which assimp reads as the list's counts and
// indices; in the binary form every list of numbers is one placeholder.
bool IsData(std::string_view token) {
  const char c = token.empty() ? ' ' : token[0];
  return token == "<>" || c == ';' || c == ',' || c == '-' || c == '+' || c == '.' ||
         std::isdigit(static_cast<unsigned char>(c));
}

// Whether the list whose name was just read holds a material, read as
// assimp reads it: the count of materials, the count of face indices and
// the indices, then object by object, where a "Material" object or a
// "{ name }" reference counts and any other object, even a stray number, is
// skipped whole. True also when the list is damaged in a way assimp
// refuses by itself.
bool ListHoldsAMaterial(Tokens& tokens) {
  std::string_view token;
  if (!tokens.Next(&token)) return true;
  if (token != "{" && (!tokens.Next(&token) || token != "{")) return true;
  std::vector<uint32_t> numbers;
  while (numbers.size() < 2 || numbers.size() < 2 + uint64_t{numbers[1]}) {
    if (!tokens.Next(&token)) return true;
    if (token == ";" || token == ",") continue;
    if (!IsData(token)) {
      tokens.PutBack(token);
      break;
    }
    if (token != "<>") tokens.TakeTextNumber(token);
    numbers.insert(numbers.end(), tokens.Values().begin(), tokens.Values().end());
  }
  while (tokens.Next(&token)) {
    if (token == "}") return false;
    if (token == "{" || token == "Material") return true;
    if (token != ";" && token != "," && !SkipObject(tokens)) return true;
  }
  return true;
}

// The numbers at the head of a mesh or its normals: a count of vectors, the
// vectors (3 numbers each), a count of faces, then each face's count of
// indices and the indices. Index n of n vectors is one assimp's reader lets
// through (its importer then reads past the array; past that, in the
// normals, it crashes), and a face of no corners fails an assertion in its
// triangulation. Null when the faces fit.
const char* FaceDamage(const std::vector<uint32_t>& numbers, const char* pastTheEnd) {
  size_t at = 0;
  auto next = [&numbers, &at](uint64_t* v) {
    if (at >= numbers.size()) return false;
    *v = numbers[at++];
    return true;
  };
  uint64_t vectors = 0, faces = 0;
  if (!next(&vectors) || vectors * 3 > numbers.size()) return nullptr;
  at += vectors * 3;
  if (!next(&faces)) return nullptr;
  for (uint64_t f = 0; f < faces; ++f) {
    uint64_t corners = 0, index = 0;
    if (!next(&corners)) return nullptr;
    if (corners == 0) return "a face without corners";
    for (uint64_t c = 0; c < corners; ++c) {
      if (!next(&index)) return nullptr;
      if (index >= vectors) return pastTheEnd;
    }
  }
  return nullptr;
}

// Gathers the numbers of the object whose name was just read, up to its
// first child object or its end.
std::vector<uint32_t> HeadNumbers(Tokens& tokens) {
  std::vector<uint32_t> numbers;
  std::string_view token;
  if (!tokens.Next(&token)) return numbers;
  if (token != "{" && (!tokens.Next(&token) || token != "{")) return numbers;
  while (tokens.Next(&token)) {
    if (!IsData(token)) {
      tokens.PutBack(token);
      break;
    }
    if (token == ";" || token == ",") continue;
    if (token != "<>") tokens.TakeTextNumber(token);
    numbers.insert(numbers.end(), tokens.Values().begin(), tokens.Values().end());
  }
  return numbers;
}

}  // namespace

std::string XFileDamage(std::string_view bytes) {
  if (bytes.size() < kHeaderBytes || bytes.substr(0, 4) != "xof ") return {};
  const std::string_view format = bytes.substr(8, 4);
  const size_t floatBytes = bytes.substr(12, 4) == "0064" ? 8 : 4;
  std::optional<std::string> unpacked;
  std::string_view body = bytes.substr(kHeaderBytes);
  if (format == "tzip" || format == "bzip") {
    unpacked = Unpack(body);
    if (!unpacked) return {};
    body = *unpacked;
  }
  Tokens tokens(body, format == "bin " || format == "bzip", floatBytes);
  std::string_view token, previous;
  while (tokens.Next(&token)) {
    if (previous == "template") {
      // a declaration, not data
    } else if (token == "MeshMaterialList" && !ListHoldsAMaterial(tokens)) {
      return "a material list without materials";
    } else if (token == "Mesh" || token == "MeshNormals") {
      const bool mesh = token == "Mesh";
      const char* damage = FaceDamage(HeadNumbers(tokens), mesh ? "a face index past the last vertex"
                                                                 : "a face index past the last normal");
      if (damage != nullptr) return damage;
    }
    previous = token;
  }
  return {};
}
