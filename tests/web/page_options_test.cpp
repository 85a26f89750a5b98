// The page's address becomes the game's arguments; whatever it holds, the
// page must start, taking what it understands.
#include "web/page_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Puts a program name in front so the options begin at argv[1], as on a real command line.
PageOptions Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "quillane");
  return ParsePageOptions(static_cast<int>(args.size()), args.data());
}

TEST(PageOptions, ReadsSeedHoldAndQuietMusic) {
  const PageOptions o = Parse({"--seed", "5", "--hold-at", "90", "--quiet-music"});
  ASSERT_TRUE(o.seed.has_value());
  EXPECT_EQ(*o.seed, 5u);
  EXPECT_EQ(o.holdAtFrame, 90);
  EXPECT_EQ(o.holdAfterOver, -1);
  EXPECT_TRUE(o.quietMusic);
}

// An "over+N" hold sets holdAfterOver to N and leaves holdAtFrame at 0; zero is accepted here,
// though a plain frame of 0 is ignored below.
TEST(PageOptions, HoldsAfterTheGameOver) {
  EXPECT_EQ(Parse({"--hold-at", "over+40"}).holdAfterOver, 40);
  EXPECT_EQ(Parse({"--hold-at", "over+0"}).holdAfterOver, 0);
  EXPECT_EQ(Parse({"--hold-at", "over+40"}).holdAtFrame, 0);
}

TEST(PageOptions, IgnoresWhatItCannotRead) {
  struct Case {
    const char* name;
    std::vector<const char*> args;
  };
  const Case cases[] = {
      {"no value", {"--seed"}},
      {"negative seed", {"--seed", "-1"}},
      {"seed too large", {"--seed", "4294967296"}},
      {"seed with junk", {"--seed", "5x"}},
      {"empty seed", {"--seed", ""}},
      {"hold at zero", {"--hold-at", "0"}},
      {"hold with junk", {"--hold-at", "over+"}},
      {"hold negative", {"--hold-at", "over+-3"}},
      {"unknown", {"--fullscreen", "--seed"}},
  };
  // Each case must leave every field at its default. In "unknown", "--fullscreen" is skipped and
  // the trailing "--seed" has no value.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PageOptions o = Parse(c.args);
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_EQ(o.holdAtFrame, 0);
    EXPECT_EQ(o.holdAfterOver, -1);
    EXPECT_FALSE(o.quietMusic);
  }
  // 4294967295 is the largest 32-bit value, so it is read, while 4294967296 above is one past it
  // and ignored.
  EXPECT_EQ(*Parse({"--seed", "4294967295"}).seed, 4294967295u);
}

}  // namespace
