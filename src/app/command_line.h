// What the player can ask for when starting the game from a shell: help,
// the version, the window's mode, and the folders for the game's files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct CommandLine {
  enum class Action {
    Play,
    ShowHelp,     // usage on stdout, status 0
    ShowVersion,  // the version line on stdout, status 0
    UsageError,   // `error` and the usage on stderr, status 2
  };
  Action action = Action::Play;
  // The last of --fullscreen and --windowed wins; windowed by default.
  bool fullscreen = false;
  // Empty when not given.
  std::filesystem::path dataFolder;
  std::filesystem::path saveFolder;
  // Why the line was refused, e.g. "unknown option '--foo'".
  std::string error;
};

// `args` are the arguments after the program's name. Options may be given
// as `--data DIR` or `--data=DIR`; an empty folder name is refused, since it
// would silently mean the working folder.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage text, ending in a newline; `program` is how it was started.
std::string UsageText(const std::string& program);

// "Quillane 1.0.1".
std::string VersionText();
