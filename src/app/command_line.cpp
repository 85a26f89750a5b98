/*
 * Turns the arguments after the program's name into a CommandLine and supplies the usage and
 * version texts. ParseCommandLine walks the arguments once, left to right. Help or version returns
 * at once, and mode flags overwrite each other. Folder options are matched against kFolderOptions
 * and stored through member pointers. Anything else ends the parse through Refuse.
 */
#include "app/command_line.h"

#include <optional>

#ifndef QUILLANE_VERSION
#error "QUILLANE_VERSION comes from the project's version in CMake"
#endif

namespace {

// Options that take a folder, and where it goes.
struct FolderOption {
  const char* name;
  // The CommandLine member that receives the folder, so one loop serves every folder option.
  std::filesystem::path CommandLine::*field;
};

constexpr FolderOption kFolderOptions[] = {
    {"--data", &CommandLine::dataFolder},
    {"--save", &CommandLine::saveFolder},
};

// Starts from a fresh CommandLine, so anything parsed before the refusal is dropped; only action
// and error are set.
CommandLine Refuse(std::string why) {
  CommandLine line;
  line.action = CommandLine::Action::UsageError;
  line.error = std::move(why);
  return line;
}

// `--data=DIR` gives its value inline; `--data DIR` takes the next argument.
std::optional<std::string> InlineValue(const std::string& arg, const std::string& name) {
  // The '=' check keeps "--database" from matching "--data"; "--data=/x" yields "/x", while
  // "--data=" yields an empty string that the caller refuses.
  if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
      arg[name.size()] == '=')
    return arg.substr(name.size() + 1);
  return std::nullopt;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help and version answer at once, whatever follows them.
    if (arg == "--help" || arg == "-h") {
      line.action = CommandLine::Action::ShowHelp;
      return line;
    }
    if (arg == "--version") {
      line.action = CommandLine::Action::ShowVersion;
      return line;
    }
    if (arg == "--fullscreen" || arg == "--windowed") {
      line.fullscreen = arg == "--fullscreen";
      continue;
    }
    bool matched = false;
    for (const FolderOption& option : kFolderOptions) {
      std::optional<std::string> value = InlineValue(arg, option.name);
      // Only the bare name takes the next argument as its value.
      if (!value && arg == option.name) {
        // A folder option given as the last argument has no folder to take.
        if (i + 1 == args.size()) return Refuse(arg + " needs a folder");
        value = args[++i];
      }
      if (!value) continue;
      if (value->empty()) return Refuse(std::string(option.name) + " needs a folder");
      line.*option.field = *value;
      matched = true;
      break;
    }
    if (matched) continue;
    // No positional arguments are accepted: a leading '-' marks an unknown option, and any other
    // word is unexpected.
    if (!arg.empty() && arg[0] == '-') return Refuse("unknown option '" + arg + "'");
    return Refuse("unexpected argument '" + arg + "'");
  }
  return line;
}

std::string UsageText(const std::string& program) {
  return "Usage: " + program +
         " [OPTION]...\n"
         "A small 3D side-scrolling runner: Enter starts a run, Space jumps, Escape quits.\n"
         "\n"
         "  --fullscreen   start in fullscreen on the current display\n"
         "  --windowed     start in a 640 x 480 window (the default)\n"
         "  --data DIR     read the game's Material folder from DIR\n"
         "  --save DIR     keep the best score (Score.txt) in DIR\n"
         "  -h, --help     show this help and exit\n"
         "  --version      show the version and exit\n"
         "\n"
         "Without --data, Material is looked for in the working folder, then in\n"
         "../share/quillane beside the program, then beside the program itself.\n"
         "Without --save, Score.txt is kept in the working folder when that holds\n"
         "Material, and otherwise in $XDG_DATA_HOME/quillane (~/.local/share/quillane).\n";
}

// Literal concatenation, so QUILLANE_VERSION must expand to a string literal.
std::string VersionText() { return "Quillane " QUILLANE_VERSION; }
