/*
 * Describes an installation for the install tests. InstalledFiles lists the files expected under
 * the prefix, and PngSize reads an icon's width and height straight from the PNG header bytes.
 */
#include "package/package_files.h"

#include "e2e/child_process.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

std::vector<std::string> InstalledFiles() {
  const std::string id = QUILLANE_APP_ID;
  std::vector<std::string> files = {
      "bin/quillane",
      "share/quillane/Material/Snowman/Body.x",
      "share/quillane/Material/Sound/BGM.wav",
      "share/quillane/Material/Texture/Stage/Cloud.bmp",
      "share/applications/" + id + ".desktop",
      "share/metainfo/" + id + ".metainfo.xml",
      "share/icons/hicolor/scalable/apps/" + id + ".svg",
      "share/man/man6/quillane.6",
      "share/doc/quillane/copyright",
  };
  // One PNG icon is listed for each raster size, beside the scalable SVG icon.
  for (const char* size : {"32x32", "64x64", "128x128", "256x256"})
    files.push_back(std::string("share/icons/hicolor/") + size + "/apps/" + id + ".png");
  return files;
}

std::optional<std::pair<int, int>> PngSize(const fs::path& file) {
  const std::string bytes = ReadText(file);
  // A file shorter than 24 bytes cannot hold the 8-byte signature plus the IHDR width and height.
  // Such a file, or one without the PNG signature, yields nullopt.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
  auto big = [&](size_t at) {
    int v = 0;
    // PNG stores its integers big-endian, so each byte is shifted in from the top.
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  // Width and height sit at byte offsets 16 and 20 in the IHDR chunk, which directly follows the
  // signature.
  return std::make_pair(big(16), big(20));
}
