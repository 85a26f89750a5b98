// Makes the seed inputs of the fuzz targets from a generated Material folder:
// small copies of its sounds and images, each small model in all four .x
// forms (text, binary, and both compressed), and the payloads of their
// packed forms. Usage: quillane-fuzz-seeds MATERIAL_DIR OUT_DIR
#include <zlib.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/model_file.h"
#include "platform/packed_model.h"

namespace fs = std::filesystem;

namespace {

// Seeds this size or smaller keep each run quick; larger files add length,
// not new kinds of structure.
constexpr uintmax_t kMaxModelBytes = 24 * 1024;
constexpr uintmax_t kMaxImageBytes = 64 * 1024;
constexpr size_t kWaveHeadBytes = 8 * 1024;
constexpr size_t kXHeaderBytes = 16;  // "xof 0303txt 0032"

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

void PutLittle(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

uint32_t GetLittle32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
  return v;
}

void SetLittle32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// The text form's tokens as the binary form writes them: names, strings,
// lists of integers or floats, braces. Separators go; a string keeps its
// terminator token. Nothing when the text holds what this does not write
// (templates, GUIDs).
class BinaryX {
 public:
  std::optional<std::string> Convert(const std::string& text) {
    out_ = "xof 0303bin 0032";
    for (at_ = kXHeaderBytes; at_ < text.size();) {
      const char c = text[at_];
      if (std::isspace(static_cast<unsigned char>(c)) || c == ';' || c == ',') {
        ++at_;
      } else if (c == '{' || c == '}') {
        Flush();
        Token(c == '{' ? 10 : 11);
        ++at_;
      } else if (c == '"') {
        Flush();
        const size_t end = text.find('"', at_ + 1);
        if (end == std::string::npos) return std::nullopt;
        Token(2);
        Counted(text.substr(at_ + 1, end - at_ - 1));
        Token(20);
        at_ = end + 1;
      } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
        Number(text);
      } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        Flush();
        size_t end = at_;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                     text[end] == '_' || text[end] == '-')) {
          ++end;
        }
        Token(1);
        Counted(text.substr(at_, end - at_));
        at_ = end;
      } else {
        return std::nullopt;
      }
    }
    Flush();
    return out_;
  }

 private:
  void Token(uint16_t token) { PutLittle(out_, token, 2); }
  void Counted(const std::string& s) {
    PutLittle(out_, static_cast<uint32_t>(s.size()), 4);
    out_ += s;
  }
  void Number(const std::string& text) {
    size_t end = at_ + 1;
    while (end < text.size() && std::strchr("0123456789.eE+-", text[end]) != nullptr) ++end;
    const std::string word = text.substr(at_, end - at_);
    const bool isFloat = word.find_first_of(".eE") != std::string::npos;
    if (!list_.empty() && isFloat != listIsFloat_) Flush();
    listIsFloat_ = isFloat;
    uint32_t bits = 0;
    if (isFloat) {
      const float f = std::stof(word);
      std::memcpy(&bits, &f, 4);
    } else {
      bits = static_cast<uint32_t>(std::stol(word));
    }
    list_.push_back(bits);
    at_ = end;
  }
  void Flush() {
    if (list_.empty()) return;
    Token(listIsFloat_ ? 7 : 6);
    PutLittle(out_, static_cast<uint32_t>(list_.size()), 4);
    for (uint32_t v : list_) PutLittle(out_, v, 4);
    list_.clear();
  }

  std::string out_;
  size_t at_ = 0;
  std::vector<uint32_t> list_;
  bool listIsFloat_ = false;
};

// The compressed forms: after the header, the size of the whole
// uncompressed file, then one MSZIP block ("CK" and raw deflate data) behind
// its two sizes. One block holds at most 32 KiB.
std::optional<std::string> Compressed(const std::string& file, const char* kind) {
  const std::string body = file.substr(kXHeaderBytes);
  if (body.size() > 32 * 1024) return std::nullopt;
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  std::string data(deflateBound(&z, body.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  z.avail_in = static_cast<uInt>(body.size());
  z.next_out = reinterpret_cast<Bytef*>(data.data());
  z.avail_out = static_cast<uInt>(data.size());
  const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
  data.resize(z.total_out);
  deflateEnd(&z);
  if (!done) return std::nullopt;
  const std::string block = "CK" + data;
  std::string out = std::string("xof 0303") + kind + "0032";
  PutLittle(out, static_cast<uint32_t>(file.size()), 4);
  PutLittle(out, static_cast<uint32_t>(body.size()), 2);
  PutLittle(out, static_cast<uint32_t>(block.size()), 2);
  return out + block;
}

int failures = 0;

void Write(const fs::path& path, const std::string& bytes) {
  if (WriteAll(path, bytes)) return;
  std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
  ++failures;
}

// Each model's folder and name make the seed's name: "Stage-kusaari".
std::string SeedName(const fs::path& material, const fs::path& file) {
  std::string name = fs::relative(file, material).replace_extension().string();
  for (char& c : name) c = c == '/' ? '-' : c;
  return name;
}

// A converted form that the loader reads differently from the text would
// seed the fuzzer with a refusal instead of a model.
void WriteModelForm(const fs::path& path, const std::string& bytes, const ModelFile& text) {
  Write(path, bytes);
  ModelFile model;
  std::string error;
  if (ReadModelFile(path.string(), model, &error) && model.triangles.size() == text.triangles.size() &&
      model.materials.size() == text.materials.size()) {
    return;
  }
  std::fprintf(stderr, "%s does not read like its text form: %s\n", path.string().c_str(),
               error.c_str());
  ++failures;
}

void ModelSeeds(const fs::path& material, const fs::path& file, const fs::path& out) {
  const std::string text = ReadAll(file);
  const std::string name = SeedName(material, file);
  Write(out / "model_file" / (name + ".x"), text);
  ModelFile model;
  if (!ReadModelFile(file.string(), model, nullptr)) return;
  const std::optional<std::string> binary = BinaryX().Convert(text);
  if (binary) WriteModelForm(out / "model_file" / (name + "-bin.x"), *binary, model);
  if (auto tzip = Compressed(text, "tzip")) {
    WriteModelForm(out / "model_file" / (name + "-tzip.x"), *tzip, model);
  }
  if (binary) {
    if (auto bzip = Compressed(*binary, "bzip")) {
      WriteModelForm(out / "model_file" / (name + "-bzip.x"), *bzip, model);
    }
  }
  // The packed-model target puts its own header in front of every input.
  const std::string packed = PackModel(model, text);
  Write(out / "packed_model" / (name + ".payload"), packed.substr(36));
}

// A WAV cut short keeps the sizes its header declares; a second copy has
// them set to what is left, so both readings of a short file are seeded.
void WaveSeeds(const fs::path& file, const fs::path& out) {
  std::string head = ReadAll(file).substr(0, kWaveHeadBytes);
  const std::string name = file.stem().string();
  Write(out / "wave_file" / (name + "-cut.wav"), head);
  for (size_t at = 12; at + 8 <= head.size(); at += 8 + GetLittle32(head, at + 4)) {
    if (head.compare(at, 4, "data") != 0) continue;
    SetLittle32(head, at + 4, static_cast<uint32_t>(head.size() - at - 8));
    SetLittle32(head, 4, static_cast<uint32_t>(head.size() - 8));
    Write(out / "wave_file" / (name + "-short.wav"), head);
    return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s MATERIAL_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  const fs::path material = argv[1], out = argv[2];
  std::error_code ec;
  for (const char* target : {"wave_file", "model_file", "image_file", "packed_model"}) {
    fs::remove_all(out / target, ec);
    fs::create_directories(out / target);
  }
  int models = 0, images = 0, sounds = 0;
  for (const auto& entry : fs::recursive_directory_iterator(material)) {
    if (!entry.is_regular_file()) continue;
    const fs::path& file = entry.path();
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const uintmax_t size = entry.file_size();
    if (ext == ".x" && size <= kMaxModelBytes) {
      ModelSeeds(material, file, out);
      ++models;
    } else if ((ext == ".bmp" || ext == ".png") && size <= kMaxImageBytes) {
      Write(out / "image_file" / (SeedName(material, file) + ext), ReadAll(file));
      ++images;
    } else if (ext == ".wav") {
      WaveSeeds(file, out);
      ++sounds;
    }
  }
  if (models == 0 || images == 0 || sounds == 0) {
    std::fprintf(stderr, "%s holds too little to seed from (%d models, %d images, %d sounds)\n",
                 argv[1], models, images, sounds);
    return 1;
  }
  return failures == 0 ? 0 : 1;
}
