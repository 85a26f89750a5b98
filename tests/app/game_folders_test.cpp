// Where the game looks for Material and keeps Score.txt, for a portable
// copy, an installed game, the build folder and the command line's folders,
// on a made-up file system: the set of folders that hold a Material.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/game_folders.h"
#include "core/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// One made-up system. cwd, exe, xdg and home stand for the live inputs, and the two options for
// the command line, where "" means not given. withMaterial is every folder the probe reports as
// holding Material. searched is the places looked, in order.
struct Case {
  const char* what;
  const char* cwd;
  const char* exe;
  const char* xdg;
  const char* home;
  const char* dataOption;
  const char* saveOption;
  std::set<std::string> withMaterial;
  bool found;
  const char* data;  // "" is the working folder (or none found)
  const char* save;
  std::vector<std::string> searched;
};

// Going by the rows: the working folder is searched first, then the program's ../share/quillane,
// then the program's own folder. The search stops at the first hit. The program's folder is
// skipped when it is the working folder, and an unknown program path leaves only the working
// folder. For example, /usr/local/bin/quillane gives /usr/local/share/quillane; Material is found
// there, so /usr/local/bin is never looked at. Saves go to XDG_DATA_HOME/quillane when that path
// is absolute, otherwise to HOME/.local/share/quillane, otherwise to the working folder. --save
// overrides all of these.
TEST(GameFoldersTest, WhereMaterialIsReadAndScoreTxtKept) {
  const Case cases[] = {
      {"portable: the working folder holds Material, both stay there",
       "/home/p/game", "/usr/bin/quillane", "/home/p/.data", "/home/p", "", "",
       {"/home/p/game", "/usr/share/quillane"}, true, "", "", {"/home/p/game"}},
      {"started in the build folder", "/src/build", "/src/build/quillane", "", "/home/p", "", "",
       {"/src/build"}, true, "", "", {"/src/build"}},
      {"installed: ../share/quillane beside the program, score in XDG_DATA_HOME",
       "/home/p", "/usr/local/bin/quillane", "/home/p/.data", "/home/p", "", "",
       {"/usr/local/share/quillane", "/usr/local/bin"}, true, "/usr/local/share/quillane",
       "/home/p/.data/quillane", {"/home/p", "/usr/local/share/quillane"}},
      {"no XDG_DATA_HOME: ~/.local/share", "/tmp", "/usr/bin/quillane", "", "/home/p", "", "",
       {"/usr/share/quillane"}, true, "/usr/share/quillane", "/home/p/.local/share/quillane",
       {"/tmp", "/usr/share/quillane"}},
      {"a relative XDG_DATA_HOME is ignored", "/tmp", "/usr/bin/quillane", "rel/data", "/home/p",
       "", "", {"/usr/share/quillane"}, true, "/usr/share/quillane",
       "/home/p/.local/share/quillane", {"/tmp", "/usr/share/quillane"}},
      {"no home at all: the working folder", "/tmp", "/usr/bin/quillane", "", "", "", "",
       {"/usr/share/quillane"}, true, "/usr/share/quillane", "", {"/tmp", "/usr/share/quillane"}},
      {"the build folder from elsewhere", "/home/p", "/src/build/quillane", "", "/home/p", "", "",
       {"/src/build"}, true, "/src/build", "/home/p/.local/share/quillane",
       {"/home/p", "/src/share/quillane", "/src/build"}},
      {"share wins over the program's folder", "/", "/opt/q/bin/quillane", "", "/root", "", "",
       {"/opt/q/share/quillane", "/opt/q/bin"}, true, "/opt/q/share/quillane",
       "/root/.local/share/quillane", {"/", "/opt/q/share/quillane"}},
      {"nowhere: every place is named", "/home/p", "/usr/bin/quillane", "", "/home/p", "", "",
       {}, false, "", "/home/p/.local/share/quillane",
       {"/home/p", "/usr/share/quillane", "/usr/bin"}},
      {"nowhere, started in the program's folder: named once", "/usr/games",
       "/usr/games/quillane", "", "/home/p", "", "", {}, false, "",
       "/home/p/.local/share/quillane", {"/usr/games", "/usr/share/quillane"}},
      {"the program's path unknown", "/home/p", "", "", "/home/p", "", "", {}, false, "",
       "/home/p/.local/share/quillane", {"/home/p"}},
      {"--data is the only place looked", "/home/p/game", "/usr/bin/quillane", "", "/home/p",
       "/mnt/q", "", {"/mnt/q", "/home/p/game", "/usr/share/quillane"}, true, "/mnt/q", "",
       {"/mnt/q"}},
      {"--data without Material", "/home/p", "/usr/bin/quillane", "", "/home/p", "/mnt/q", "",
       {"/usr/share/quillane"}, false, "/mnt/q", "/home/p/.local/share/quillane", {"/mnt/q"}},
      {"--save over XDG_DATA_HOME", "/home/p", "/usr/bin/quillane", "/x", "/home/p", "",
       "/mnt/saves", {"/usr/share/quillane"}, true, "/usr/share/quillane", "/mnt/saves",
       {"/home/p", "/usr/share/quillane"}},
      {"--save over the portable folder", "/home/p/game", "/usr/bin/quillane", "", "/home/p", "",
       "s", {"/home/p/game"}, true, "", "s", {"/home/p/game"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FolderInputs in;
    in.workingFolder = c.cwd;
    in.executable = c.exe;
    in.xdgDataHome = c.xdg;
    in.home = c.home;
    in.dataOption = c.dataOption;
    in.saveOption = c.saveOption;
    // The probe matches folders by exact string, so the chosen paths must come out spelled exactly
    // as in withMaterial.
    const GameFolders out = ChooseGameFolders(
        in, [&](const fs::path& folder) { return c.withMaterial.count(folder.string()) > 0; });
    EXPECT_EQ(out.materialFound, c.found);
    // An empty save or data path stands for the working folder. The data path is also empty when
    // nothing was found, unless --data named a folder.
    EXPECT_EQ(out.saveFolder.string(), c.save);
    EXPECT_EQ(out.dataFolder.string(), c.data);
    std::vector<std::string> searched;
    for (const fs::path& folder : out.searched) searched.push_back(folder.string());
    EXPECT_EQ(searched, c.searched);
  }
}

// The one-line form must hold no newline. Both the line and the longer text must name every
// searched folder.
TEST(GameFoldersTest, TheMissingMaterialMessagesNameEveryPlaceLooked) {
  GameFolders folders;
  folders.searched = {"/home/p", "/usr/share/quillane", "/usr/bin"};
  const std::string line = MissingMaterialLine(folders);
  const std::string text = MissingMaterialText(folders);
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  for (const fs::path& folder : folders.searched) {
    EXPECT_NE(line.find(folder.string()), std::string::npos) << line;
    EXPECT_NE(text.find(folder.string()), std::string::npos) << text;
  }
}

// The live inputs and the real probe: the working folder and the test's own
// executable, the environment as it is, and a folder that holds Material
// against one that holds a file of that name.
TEST(GameFoldersTest, TheLiveInputsAndProbeReadTheRealSystem) {
  // Only the two options are passed in. The working folder, the executable and the environment are
  // read from the running process.
  const FolderInputs in = ReadFolderInputs("d", "s");
  EXPECT_EQ(in.workingFolder, fs::current_path());
  // The executable is this test binary, found by an absolute path.
  EXPECT_EQ(in.executable.filename(), "quillane_app_tests");
  EXPECT_TRUE(in.executable.is_absolute());
  EXPECT_EQ(in.dataOption, "d");
  EXPECT_EQ(in.saveOption, "s");

  TempFolder scratch("quillane-folders");
  ASSERT_FALSE(scratch.path().empty()) << scratch.error();
  fs::create_directories(scratch.path() / "yes" / "Material");
  fs::create_directories(scratch.path() / "no");
  { std::ofstream(scratch.path() / "no" / "Material") << "not a folder"; }
  EXPECT_TRUE(HoldsMaterialFolder(scratch.path() / "yes"));
  EXPECT_FALSE(HoldsMaterialFolder(scratch.path() / "no"));
  // A folder that does not exist is simply reported as holding no Material.
  EXPECT_FALSE(HoldsMaterialFolder(scratch.path() / "absent"));
}

}  // namespace
