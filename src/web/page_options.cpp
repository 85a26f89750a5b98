/*
 * Turns the page's arguments into PageOptions in one pass over argv; a flag takes its value from
 * the next argument only when one follows, and any value that does not parse whole leaves the
 * default in place.
 */
#include "web/page_options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kOverPrefix = "over+";

template <typename T>
bool ParseNumber(std::string_view text, T* value) {
  T parsed{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Trailing text such as "12x" stops from_chars short of the end, so the whole value is refused
  // rather than read as 12.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  *value = parsed;
  return true;
}

void ParseHold(std::string_view text, PageOptions& options) {
  long frames = 0;
  if (text.substr(0, kOverPrefix.size()) == kOverPrefix) {
    // over+0 holds on the game-over frame itself; a plain 0 is refused below, since 0 already
    // means never.
    if (ParseNumber(text.substr(kOverPrefix.size()), &frames) && frames >= 0)
      options.holdAfterOver = frames;
  } else if (ParseNumber(text, &frames) && frames > 0) {
    options.holdAtFrame = frames;
  }
}

}  // namespace

PageOptions ParsePageOptions(int argc, const char* const* argv) {
  PageOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--quiet-music") {
      options.quietMusic = true;
    } else if (arg == "--seed" && hasValue) {
      uint32_t seed = 0;
      // The value is consumed even when it fails to parse, so it is never read as a flag.
      if (ParseNumber(std::string_view(argv[++i]), &seed)) options.seed = seed;
    } else if (arg == "--hold-at" && hasValue) {
      ParseHold(argv[++i], options);
    }
  }
  return options;
}
