/*
 * Gives the fuzz harnesses one scratch folder per process, made on first use and kept in function
 * statics, and writes each input there under a fixed name. The process aborts when the folder or
 * file cannot be made.
 */
#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/temp_folder.h"

const std::string& ScratchFolder() {
  static TempFolder folder("quillane-fuzz");
  static const std::string path = folder.path().string();
  if (path.empty()) {
    // Without it no input reaches a reader: a run would only look clean.
    std::fprintf(stderr, "no scratch folder: %s\n", folder.error().c_str());
    std::abort();
  }
  return path;
}

std::string WriteScratchFile(const char* name, const uint8_t* data, size_t size) {
  std::string path = ScratchFolder() + "/" + name;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  // An empty input leaves an empty file, since fwrite is skipped.
  if (!file || (size > 0 && std::fwrite(data, 1, size, file.get()) != size)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::abort();
  }
  return path;
}
