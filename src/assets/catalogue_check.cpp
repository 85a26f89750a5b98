/*
 * Builds the start-up report of missing or unreadable files. Each model slot is checked against
 * what DecodedCatalogueModels already decoded, then the cloud image is read and each sound's
 * header is looked at, so the problems appear in that order. Model problems are fatal; the others
 * are not. A texture that several models name is reported once, through the texturesNamed list
 * that CheckCatalogue passes to every CheckModel call.
 */
#include "assets/catalogue_check.h"

#include <algorithm>
#include <filesystem>

#include "assets/asset_catalogue.h"
#include "assets/data_folder.h"
#include "platform/image_file.h"
#include "sound/sound_buffers.h"

namespace {

// The readers start their reasons with the path; the message names each
// file once, at the start of its line.
std::string Reason(const std::string& path, const std::string& error) {
  // A reader's reason "a/b.png: bad header" for path "a/b.png" becomes "bad header"; a reason
  // without that prefix stays whole, and an empty one becomes "cannot be read".
  const std::string prefix = path + ": ";
  if (error.compare(0, prefix.size(), prefix) == 0) return error.substr(prefix.size());
  return error.empty() ? "cannot be read" : error;
}

// A missing file is said plainly, whatever the reader made of it.
std::string WhatIsWrong(const std::string& path, const std::string& error) {
  std::error_code code;
  // With an error_code neither check throws, and a path whose status cannot be read counts as
  // missing.
  if (!std::filesystem::exists(path, code)) return "missing";
  if (std::filesystem::is_directory(path, code)) return "a folder, not a file";
  return Reason(path, error);
}

void CheckModel(ModelId id, DecodedModel& decoded, CatalogueReport& report,
                std::vector<std::string>& texturesNamed) {
  const std::string path = DataPath(ModelPath(id));
  if (!decoded.read) {
    // Fields in order: file, what, fatal, unused.
    report.problems.push_back({path, WhatIsWrong(path, decoded.error), true, true});
    return;
  }
  // A read model without vertices or indices cannot be drawn, so it is as fatal as an unreadable
  // one and its textures are not looked at.
  if (decoded.file.mesh.vertices.empty() || decoded.file.mesh.indices.empty()) {
    report.problems.push_back({path, "holds no triangles", true, true});
    return;
  }
  // DecodeModel adds one textureErrors entry per material, so materials[i] exists for each i; an
  // empty entry means the texture was decoded or none was named.
  for (size_t i = 0; i < decoded.textureErrors.size(); ++i) {
    const std::string& name = decoded.file.materials[i].textureFile;
    if (decoded.textureErrors[i].empty() || name.empty()) continue;
    if (std::find(texturesNamed.begin(), texturesNamed.end(), name) != texturesNamed.end())
      continue;
    texturesNamed.push_back(name);
    // The problem is listed under the name the model gives, but the file is looked for inside the
    // data folder.
    const std::string resolved = ResolveAssetPath(DataFolder(), name);
    report.problems.push_back({name, WhatIsWrong(resolved, decoded.textureErrors[i]), false, true});
  }
  // Named here; the upload would only say it again.
  decoded.problems.clear();
}

void CheckCloud(CatalogueReport& report) {
  const std::string path = DataPath(kCloudTextureFile);
  ImageData image;
  std::string error;
  // The image is read with no colour key only to see whether it decodes, and is then dropped.
  if (!ReadImageFile(path, 0, image, &error))
    report.problems.push_back({path, WhatIsWrong(path, error), false, true});
}

void CheckSound(const char* file, CatalogueReport& report) {
  const std::string path = DataPath(file);
  std::error_code code;
  if (!std::filesystem::exists(path, code)) {
    report.problems.push_back({path, "missing", false, true});
    return;
  }
  std::string problem = SoundFileProblem(path.c_str());
  if (problem.empty()) return;
  // A cut sound still plays, with silence for what is missing.
  const bool unused = problem.rfind("cut short", 0) != 0;
  report.problems.push_back({path, std::move(problem), false, unused});
}

}  // namespace

bool CatalogueReport::GameCanStart() const {
  // With no problems at all, the game can start.
  return std::none_of(problems.begin(), problems.end(),
                      [](const AssetProblem& p) { return p.fatal; });
}

std::vector<std::string> CatalogueReport::Lines() const {
  std::vector<std::string> lines;
  if (problems.empty()) return lines;
  lines.push_back("Some of the game's files are missing or cannot be read:");
  for (const AssetProblem& p : problems) lines.push_back(p.file + ": " + p.what);
  lines.push_back(GameCanStart()
                      ? "The game starts without them: what they show is left plain or out, "
                        "what they play is silent."
                      : "The game cannot be played without its models and ends here.");
  return lines;
}

std::vector<std::string> CatalogueReport::UnusedFiles() const {
  std::vector<std::string> files;
  for (const AssetProblem& p : problems)
    if (p.unused) files.push_back(p.file);
  return files;
}

CatalogueReport CheckCatalogue() {
  CatalogueReport report;
  // Decoded entries are taken by slot position, so there must be one per slot, in the order of
  // kModelSlots.
  std::vector<DecodedModel>& decoded = DecodedCatalogueModels();
  std::vector<std::string> texturesNamed;
  for (size_t i = 0; i < std::size(kModelSlots); ++i)
    CheckModel(kModelSlots[i].id, decoded[i], report, texturesNamed);
  CheckCloud(report);
  for (const char* file : kSoundFiles) CheckSound(file, report);
  return report;
}
