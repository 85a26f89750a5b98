// A model as the game uses it, packed into one flat little-endian file: what
// ReadModelFile makes of a .x file, stored so that it loads with a few
// copies and no parser. The browser build ships these instead of the .x
// files, and a native start-up could read them too: each file remembers the
// size and hash of the .x it came from, so one whose .x has changed since is
// recognised as out of date. The .x files stay the source.
//
// Layout (all little-endian, no padding):
//   header   "QMSH", format version, source size (u64), source hash (u64),
//            payload size (u32), payload hash (u64)
//   payload  vertex, index, subset and triangle counts (u32 each);
//            vertices (position, normal, uv: 8 floats each); indices (u32);
//            per subset: first index, index count (u32), then its material
//            (diffuse, ambient, specular, emissive: 4 floats each; power),
//            texture name length (u32) and bytes; triangles (9 floats each)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/model_file.h"

constexpr char kPackedModelMagic[4] = {'Q', 'M', 'S', 'H'};
constexpr uint32_t kPackedModelVersion = 1;
constexpr const char* kPackedModelExtension = ".qmesh";

// What a packed file says about the .x it was made from.
struct PackedModelSource {
  uint64_t size = 0;
  uint64_t hash = 0;
};

// The hash packed files keep of their source: 64-bit FNV-1a.
uint64_t HashBytes(std::string_view bytes);

// The packed file's bytes for a model read from a .x file with these bytes.
std::string PackModel(const ModelFile& model, std::string_view sourceBytes);

// Fills `out` from a packed file's bytes. False, with a one-line reason in
// *error, for anything but a whole, undamaged file of this version whose
// indices and subsets fit its vertices; `out` is then left empty.
bool UnpackModel(std::string_view bytes, ModelFile& out, PackedModelSource* source,
                 std::string* error);

// The packed file's name for a model file name: "Models/Tree.x" gives
// "Models/Tree.qmesh".
std::string PackedModelPath(const std::string& modelPath);

// Reads a packed file from disk; as UnpackModel.
bool ReadPackedModelFile(const std::string& path, ModelFile& out, PackedModelSource* source,
                         std::string* error);

// Whether the packed file at packedPath was made from the file at
// sourcePath as it is now (same size and hash). False when either is
// missing or the packed file is damaged.
bool PackedModelIsCurrent(const std::string& packedPath, const std::string& sourcePath);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string* bytes);
