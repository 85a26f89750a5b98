// quillane-icons ROOT NAME: the game's icons for the hicolor theme under
// ROOT, named NAME, drawn at build time from the window's own icon.
#include <cstdio>
#include <string>

#include "icon_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ROOT NAME\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!WriteThemeIcons(argv[1], argv[2], &error)) {
    std::fprintf(stderr, "quillane-icons: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
