// The start-up look at every file the catalogue names: each model, the
// textures its materials name, the cloud image and the sounds. What is
// missing or cannot be read is named with what is wrong, for one message
// the player reads before the game starts, or instead of it.
#pragma once

#include <string>
#include <vector>

struct AssetProblem {
  std::string file;  // as the catalogue or the model file names it
  std::string what;  // what is wrong with it
  // A model: without it the game cannot be played as it is meant to be (the
  // snowman falls through a missing ground, a missing body leaves its hat
  // floating), so the game does not start.
  bool fatal = false;
  // The file is not used at all; false for a damaged file the game still
  // uses (a sound cut short).
  bool unused = true;
};

struct CatalogueReport {
  std::vector<AssetProblem> problems;

  bool GameCanStart() const;
  // The message's lines, in the order the files are loaded, without blank
  // lines: a heading, one line a file, and what happens next. Empty when
  // there is nothing to say.
  std::vector<std::string> Lines() const;
  // The files the loading frame will not use.
  std::vector<std::string> UnusedFiles() const;
};

// Looks at the models as DecodedCatalogueModels holds them (waiting for the
// preload), then reads the cloud image and the sounds' headers. Every model
// texture problem it names is taken out of the models' own problem lines,
// so the loading frame does not print it a second time.
CatalogueReport CheckCatalogue();
