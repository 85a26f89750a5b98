#include "app/program.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/frame_driver.h"
#include "app/game_session.h"
#include "app/startup_messages.h"
#include "assets/asset_catalogue.h"
#include "platform/message_box.h"

namespace {

// The game reads everything relative to the folder it is started in; say
// where we looked and how to start it properly.
bool CheckMaterialFolder() {
  if (MaterialFolderExists()) return true;
  std::error_code error;
  std::string here = std::filesystem::current_path(error).string();
  std::string text = "The game's Material folder was not found in " + here +
                     ".\n\nStart the game from the folder that holds Material, for example "
                     "with `make run` in the source folder.";
  std::fprintf(stderr, "quillane: no Material folder in %s; start the game with `make run`\n",
               here.c_str());
  ShowErrorBox(kMessageCaption, text.c_str());
  return false;
}

}  // namespace

bool (*afterFrame)() = nullptr;

int RunProgram() {
  if (!CheckMaterialFolder()) return 1;
  GameSession session;
  if (!session.Open(SessionSettings{}, nullptr)) return 1;
  Window& window = session.window();
  if (!CheckGameFiles(window)) return 1;
  // Every waiting event first, then exactly one frame.
  while (window.PumpEvents() && !window.WasPressed(Key::Escape)) {
    const bool loading = frameFunction == InitGame;
    frameFunction();
    if (!loading && afterFrame != nullptr && !afterFrame()) break;
  }
  session.Close();
  return 0;
}
