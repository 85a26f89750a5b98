/*
 * PackFolder walks `from` recursively and mirrors each regular file under `to` at the same
 * relative path. Files ending in .x go through PackOne, which reads both the raw bytes and the
 * parsed model, packs them and writes the result at PackedModelPath; every other file is copied as
 * it is. Counts are added to the summary, and the walk stops at the first error.
 */
#include "pack_folder.h"

#include <fstream>

#include "platform/model_file.h"
#include "platform/packed_model.h"

namespace fs = std::filesystem;

namespace {

bool IsModel(const fs::path& path) { return path.extension() == ".x"; }

bool PackOne(const fs::path& source, const fs::path& target, std::string* error) {
  std::string sourceBytes;
  ModelFile model;
  if (!ReadWholeFile(source.string(), &sourceBytes) ||
      !ReadModelFile(source.string(), model, error)) {
    // ReadWholeFile gives no reason, so a generic one is used when nothing has filled *error.
    if (error->empty()) *error = source.string() + ": cannot be read";
    return false;
  }
  const std::string packed = PackModel(model, sourceBytes);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(packed.data(), static_cast<std::streamsize>(packed.size()));
  // Closing before the check makes a failed flush of buffered bytes show in the stream state.
  out.close();
  if (!out) {
    *error = target.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace

bool PackFolder(const fs::path& from, const fs::path& to, PackSummary* summary,
                std::string* error) {
  std::error_code ec;
  fs::recursive_directory_iterator it(from, ec);
  if (ec) {
    *error = from.string() + ": " + ec.message();
    return false;
  }
  // increment(ec) reports iteration errors through ec instead of throwing.
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file()) continue;
    const fs::path relative = fs::relative(it->path(), from);
    fs::create_directories(to / relative.parent_path(), ec);
    if (IsModel(it->path())) {
      // The packed name comes from PackedModelPath, not from the source's relative path.
      if (!PackOne(it->path(), to / PackedModelPath(relative.string()), error)) return false;
      // Counts are added to whatever the caller passed in, not reset.
      ++summary->models;
    } else {
      fs::copy_file(it->path(), to / relative, fs::copy_options::overwrite_existing, ec);
      ++summary->copied;
    }
    if (ec) break;
  }
  if (ec) {
    *error = ec.message();
    return false;
  }
  return true;
}
