// quillane-assetgen <output-folder>: writes <output-folder>/Material with every
// model, texture and sound the game loads.
#include <cstdio>
#include <string>

#include "generate.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output-folder>\n", argc > 0 ? argv[0] : "quillane-assetgen");
    return 2;
  }
  std::string error;
  if (!assetgen::GenerateMaterial(argv[1], &error)) {
    std::fprintf(stderr, "quillane-assetgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
