// The command line as the player types it: what each option asks for, the
// ways an option is mistyped, and the texts the program prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

using Action = CommandLine::Action;

// One row of the table: the arguments as typed, the expected action, and, for Play only, the
// expected mode and folders. For UsageError only, error is a piece of text the message must
// contain.
struct Case {
  const char* what;
  std::vector<std::string> args;
  Action action;
  bool fullscreen = false;
  const char* data = "";
  const char* save = "";
  const char* error = "";  // a piece the refusal must name
};

// Each row is checked in a fixed order: the action always; then for UsageError only the error
// text; otherwise an empty error. Mode and folders are checked only for Play. For example, "--data
// --fullscreen" shows that the argument after --data is always taken as its folder, even when it
// looks like an option.
TEST(CommandLineTest, EachOptionAndEachMistake) {
  const Case cases[] = {
      {"nothing", {}, Action::Play},
      {"help", {"--help"}, Action::ShowHelp},
      {"short help", {"-h"}, Action::ShowHelp},
      {"version", {"--version"}, Action::ShowVersion},
      {"help wins over what follows", {"--help", "--bogus"}, Action::ShowHelp},
      {"version after good options", {"--fullscreen", "--version"}, Action::ShowVersion},
      {"fullscreen", {"--fullscreen"}, Action::Play, true},
      {"windowed", {"--windowed"}, Action::Play, false},
      {"the last mode wins", {"--windowed", "--fullscreen"}, Action::Play, true},
      {"the last mode wins, back", {"--fullscreen", "--windowed"}, Action::Play, false},
      {"data folder", {"--data", "/opt/q"}, Action::Play, false, "/opt/q"},
      {"data folder inline", {"--data=/opt/q"}, Action::Play, false, "/opt/q"},
      {"save folder", {"--save", "saves"}, Action::Play, false, "", "saves"},
      {"both folders and a mode",
       {"--save=s", "--fullscreen", "--data", "d"},
       Action::Play,
       true,
       "d",
       "s"},
      {"a folder named like an option", {"--data", "--fullscreen"}, Action::Play, false,
       "--fullscreen"},
      {"data without its folder", {"--data"}, Action::UsageError, false, "", "", "--data"},
      {"save without its folder", {"--windowed", "--save"}, Action::UsageError, false, "", "",
       "--save"},
      {"an empty folder", {"--save="}, Action::UsageError, false, "", "", "--save"},
      {"an empty next argument", {"--data", ""}, Action::UsageError, false, "", "", "--data"},
      {"unknown option", {"--fullscreen", "--bogus"}, Action::UsageError, false, "", "",
       "--bogus"},
      {"an option's prefix", {"--full"}, Action::UsageError, false, "", "", "--full"},
      {"a value on a flag", {"--fullscreen=yes"}, Action::UsageError, false, "", "",
       "--fullscreen=yes"},
      {"a bare argument", {"Material"}, Action::UsageError, false, "", "", "Material"},
      {"a single dash", {"-"}, Action::UsageError, false, "", "", "'-'"},
  };
  // SCOPED_TRACE puts the row's description on every failure inside the loop, so a failing row can
  // be told from the others.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    if (c.action == Action::UsageError) {
      // A refusal has to name what was wrong, such as the bad option, in its message. Nothing else
      // about a UsageError row is checked.
      EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
      continue;
    }
    EXPECT_TRUE(line.error.empty()) << line.error;
    // ShowHelp and ShowVersion rows stop here, so their mode and folder fields are never compared.
    if (c.action != Action::Play) continue;
    EXPECT_EQ(line.fullscreen, c.fullscreen);
    // The path is compared through string(), so an option that was not given must leave an empty
    // path, which matches the row's "".
    EXPECT_EQ(line.dataFolder.string(), c.data);
    EXPECT_EQ(line.saveFolder.string(), c.save);
  }
}

TEST(CommandLineTest, TheVersionAndTheUsageNameWhatThePlayerCanType) {
  // The whole version text is matched exactly, not just part of it.
  EXPECT_EQ(VersionText(), "Quillane 1.0.1");
  const std::string usage = UsageText("quillane");
  // rfind with position 0 only matches at the start, so the usage text must begin with "Usage: "
  // and then the program name it was given.
  EXPECT_EQ(usage.rfind("Usage: quillane ", 0), 0u) << usage;
  for (const char* option :
       {"--help", "--version", "--fullscreen", "--windowed", "--data DIR", "--save DIR"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
