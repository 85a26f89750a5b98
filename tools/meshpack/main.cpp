// quillane-meshpack FROM TO: copies the game files under FROM to TO with
// every .x model packed, for the browser build, which reads packed models.
#include <cstdio>
#include <string>

#include "pack_folder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quillane-meshpack FROM TO\n");
    return 2;
  }
  PackSummary summary;
  std::string error;
  if (!PackFolder(argv[1], argv[2], &summary, &error)) {
    std::fprintf(stderr, "quillane-meshpack: %s\n", error.c_str());
    return 1;
  }
  std::printf("quillane-meshpack: %d models packed, %d files copied into %s\n", summary.models,
              summary.copied, argv[2]);
  return 0;
}
