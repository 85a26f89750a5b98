/*
 * Runs the program from its command line to its exit status. Help, version and usage errors are
 * answered before anything opens. Then the folders are chosen, the session is opened and the
 * game's files are checked, and any of these failing ends with status 1. The main loop then runs
 * passes until a quit, or until afterFrame returns false, and the session is closed last.
 */
#include "app/program.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/frame_driver.h"
#include "app/game_folders.h"
#include "app/game_session.h"
#include "app/main_loop.h"
#include "app/startup_messages.h"
#include "assets/asset_catalogue.h"
#include "platform/message_box.h"

namespace {

// Help, version and usage errors end the program before anything opens;
// returns the exit status then.
std::optional<int> Answer(const CommandLine& line, const std::string& program) {
  switch (line.action) {
    case CommandLine::Action::Play:
      return std::nullopt;
    case CommandLine::Action::ShowHelp:
      std::fputs(UsageText(program).c_str(), stdout);
      return 0;
    case CommandLine::Action::ShowVersion:
      std::printf("%s\n", VersionText().c_str());
      return 0;
    case CommandLine::Action::UsageError:
      break;
  }
  // A usage error: the complaint and then the full usage text go to stderr.
  std::fprintf(stderr, "%s: %s\n%s", program.c_str(), line.error.c_str(),
               UsageText(program).c_str());
  return 2;
}

// Say every place we looked and how to start the game properly.
bool ChooseFolders(const CommandLine& line, SessionSettings* settings) {
  const GameFolders folders = ChooseGameFolders(
      ReadFolderInputs(line.dataFolder, line.saveFolder), HoldsMaterialFolder);
  if (!folders.materialFound) {
    std::fprintf(stderr, "%s\n", MissingMaterialLine(folders).c_str());
    ShowErrorBox(kMessageCaption, MissingMaterialText(folders).c_str());
    return false;
  }
  settings->dataFolder = folders.dataFolder;
  settings->saveFolder = folders.saveFolder;
  return true;
}

}  // namespace

bool (*afterFrame)() = nullptr;

int RunProgram(int argc, const char* const* argv) {
  // Messages name the program as the player typed it, without its folder.
  const std::string program =
      argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "quillane";
  const CommandLine line =
      ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (std::optional<int> status = Answer(line, program)) return *status;
  SessionSettings settings;
  settings.fullscreen = line.fullscreen;
  if (!ChooseFolders(line, &settings)) return 1;
  GameSession session;
  if (!session.Open(settings, nullptr)) return 1;
  if (!CheckGameFiles(session.window())) return 1;
  {
    // Scoped so the loop's destructor lets the sound play on again before Close shuts the sound
    // down.
    MainLoop loop(session);
    for (;;) {
      // Read before the pass, because the loading pass runs InitGame, which installs the per-frame
      // function; checked after it, that pass would count as a played frame and reach afterFrame.
      const bool loading = frameFunction == InitGame;
      const LoopPass pass = loop.RunPass();
      if (pass == LoopPass::Quit) break;
      if (pass == LoopPass::Frame && !loading && afterFrame != nullptr && !afterFrame()) break;
    }
  }
  session.Close();
  return 0;
}
