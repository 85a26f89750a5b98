/*
 * Exercises the three option parsers. ParseKeyScript reads comma-separated "key@frame" or
 * "key@first-last" presses, and ParseShotList reads "frame:file.png" or "over[+n]:file.png"
 * entries. ParseCaptureOptions reads a command line that uses both and derives a frame limit from
 * the shots. A rejected input gives false or Error with a non-empty error text.
 */
#include "capture_options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "key_script.h"
#include "shot_list.h"

namespace {

// "enter@30-32" holds Enter on frames 30, 31 and 32 only, and "space@7-7" is a one-frame range.
// Spaces around an entry are accepted. Space being up at 30 and Enter at 120 shows that each press
// holds only its own key.
TEST(KeyScript, HoldsEachKeyOverItsInclusiveFrames) {
  KeyScript script;
  std::string error;
  ASSERT_TRUE(ParseKeyScript(" enter@30-32, space@120 ,space@7-7", &script, &error)) << error;
  struct Case {
    GameKey key;
    int frame;
    bool down;
  };
  const Case cases[] = {
      {GameKey::Enter, 29, false},  {GameKey::Enter, 30, true},   {GameKey::Enter, 32, true},
      {GameKey::Enter, 33, false},  {GameKey::Space, 30, false},  {GameKey::Space, 119, false},
      {GameKey::Space, 120, true},  {GameKey::Space, 121, false}, {GameKey::Space, 7, true},
      {GameKey::Enter, 120, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(script.IsDown(c.key, c.frame), c.down)
        << (c.key == GameKey::Enter ? "enter" : "space") << " at frame " << c.frame;
  }
}

TEST(KeyScript, EmptyTextHoldsNoKey) {
  KeyScript script;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("  ", &script, &error));
  EXPECT_TRUE(script.presses.empty());
}

// The script starts with one Enter press, so the size check shows that a failed parse leaves the
// old presses as they were. The bad texts cover an unknown key, a capitalised key name, frame 0, a
// reversed range, signs, an inner space, a trailing comma and a frame number too large to hold.
TEST(KeyScript, RejectsMalformedPressesAndKeepsTheOldScript) {
  const char* const bad[] = {
      "jump@3",   "space",    "space@",      "space@0",           "space@5-3",
      "space@-4", "space@4-", "space@1-2-3", "space@x",           "enter@30,",
      "Enter@30", "space@+3", "space@ 3",    "space@99999999999",
  };
  for (const char* text : bad) {
    KeyScript script;
    script.presses.push_back({GameKey::Enter, 1, 1});
    std::string error;
    EXPECT_FALSE(ParseKeyScript(text, &script, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(script.presses.size(), 1u) << text;
  }
}

// A bare "over" is offset 0 after the game over. Here LastFixedFrame gives 400, from the numbered
// shots, and LastGameOverOffset gives 60, from the "over" shots.
TEST(ShotList, ReadsNumberedAndGameOverFrames) {
  std::vector<Shot> shots;
  std::string error;
  ASSERT_TRUE(
      ParseShotList("40:title.png, over:a.png,over+60:b/gameover.png,400:run.png", &shots, &error))
      << error;
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_FALSE(shots[0].afterGameOver);
  EXPECT_EQ(shots[0].frame, 40);
  EXPECT_EQ(shots[0].file, "title.png");
  EXPECT_TRUE(shots[1].afterGameOver);
  EXPECT_EQ(shots[1].frame, 0);
  EXPECT_TRUE(shots[2].afterGameOver);
  EXPECT_EQ(shots[2].frame, 60);
  EXPECT_EQ(shots[2].file, "b/gameover.png");
  EXPECT_EQ(LastFixedFrame(shots), 400);
  EXPECT_EQ(LastGameOverOffset(shots), 60);
}

// Beyond empty and malformed entries, frame 0 and a trailing comma fail. Naming the same file
// twice fails too, as in "40:a.png,41:a.png".
TEST(ShotList, RejectsMalformedShots) {
  const char* const bad[] = {
      "",        "40",           "40:",         "40:title",    "40:.png",   "0:a.png",
      "x:a.png", "over-3:a.png", "over+:a.png", "overx:a.png", "40:a.png,", "40:a.png,41:a.png",
  };
  for (const char* text : bad) {
    std::vector<Shot> shots;
    std::string error;
    EXPECT_FALSE(ParseShotList(text, &shots, &error)) << "'" << text << "'";
    EXPECT_FALSE(error.empty()) << text;
  }
}

// Lets each case pass its arguments as a brace list of string views.
ParseOutcome Parse(std::vector<std::string_view> args, CaptureOptions* options,
                   std::string* error) {
  return ParseCaptureOptions(args, options, error);
}

// Mixes "--name value" and "--name=value" forms. The seed 4294967295 is accepted here, while
// 4294967296 and -1 are rejected in ReportsBadCommandLines.
TEST(CaptureOptions, ReadsEveryOptionInBothForms) {
  CaptureOptions o;
  std::string error;
  ASSERT_EQ(
      Parse({"--game-dir", "g", "--out=o", "--seed", "4294967295", "--keys=enter@3", "--auto-jump",
             "--shots", "10:a.png", "--hi-score=1234", "--status-every", "5", "--frames=20"},
            &o, &error),
      ParseOutcome::Run)
      << error;
  EXPECT_EQ(o.gameDir, "g");
  EXPECT_EQ(o.outDir, "o");
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_TRUE(o.keys.IsDown(GameKey::Enter, 3));
  EXPECT_TRUE(o.autoJump);
  EXPECT_FALSE(o.untilGameOver);
  ASSERT_EQ(o.shots.size(), 1u);
  EXPECT_EQ(o.hiScore, 1234);
  EXPECT_EQ(o.statusEvery, 5);
  EXPECT_EQ(o.frameLimit, 20);
}

// Without --frames, the limit is the last numbered shot, 300 in the first case. A game-over shot
// or --until-game-over raises it to kLongRunLimit. A given --frames wins over both. c.args[1] is
// the shots text, which identifies the case.
TEST(CaptureOptions, FrameLimitFollowsTheShotsUnlessGiven) {
  struct Case {
    std::vector<std::string_view> args;
    int limit;
  };
  const Case cases[] = {
      {{"--shots", "10:a.png,300:b.png"}, 300},
      {{"--shots", "10:a.png,over+5:b.png"}, kLongRunLimit},
      {{"--shots", "10:a.png", "--until-game-over"}, kLongRunLimit},
      {{"--shots", "10:a.png", "--until-game-over", "--frames", "50"}, 50},
      {{"--shots", "over:a.png", "--frames", "7"}, 7},
  };
  for (const Case& c : cases) {
    CaptureOptions o;
    std::string error;
    ASSERT_EQ(Parse(c.args, &o, &error), ParseOutcome::Run) << error;
    EXPECT_EQ(o.frameLimit, c.limit) << c.args[1];
  }
}

// The first two lines fail even though the second is otherwise well formed, because neither gives
// --shots. The shots line fails when a shot lies past --frames (30 against 20). A bad key script
// inside --keys is reported as a command-line error.
TEST(CaptureOptions, ReportsBadCommandLines) {
  const std::vector<std::vector<std::string_view>> bad = {
      {},
      {"--keys", "enter@3"},
      {"--shots", "10:a.png", "--bogus"},
      {"--shots", "10:a.png", "shots"},
      {"--shots"},
      {"--shots", "10:a.png", "--seed", "-1"},
      {"--shots", "10:a.png", "--seed", "4294967296"},
      {"--shots", "10:a.png", "--frames", "0"},
      {"--shots", "10:a.png,30:b.png", "--frames", "20"},
      {"--shots", "10:a.png", "--hi-score", "100000"},
      {"--shots", "10:a.png", "--game-dir="},
      {"--shots", "10:a.png", "--keys", "space@0"},
  };
  for (const auto& args : bad) {
    CaptureOptions o;
    std::string error;
    EXPECT_EQ(Parse(args, &o, &error), ParseOutcome::Error)
        << (args.empty() ? "(no arguments)" : args.back());
    EXPECT_FALSE(error.empty());
  }
}

// Help wins as soon as it is seen, even after valid options and before an unknown option that
// would otherwise be an error.
TEST(CaptureOptions, HelpEndsTheReading) {
  CaptureOptions o;
  std::string error;
  EXPECT_EQ(Parse({"--seed", "3", "--help"}, &o, &error), ParseOutcome::Help);
  EXPECT_EQ(Parse({"-h", "--bogus"}, &o, &error), ParseOutcome::Help);
}

}  // namespace
