/*
 * Turns the program's arguments into CaptureOptions. ParseCaptureOptions walks them with ParseOne,
 * which handles help, the two flags, and value options looked up in a table of setters that write
 * into a working copy. The caller's options are replaced only once everything has parsed, shots
 * are present and the frame limit is settled. A value may follow as the next argument or after "="
 * in the same one.
 */
#include "capture_options.h"

#include <climits>
#include <functional>
#include <map>

#include "text_fields.h"

const char* const kCaptureUsage =
    R"(Usage: quillane-capture --shots FRAME:FILE.png[,...] [options]

Runs the game off-screen from its first frame, with a fixed random seed and
scripted keys, and saves the 640 x 480 picture of chosen frames as PNG files.
Frame 0 loads the game and draws nothing; frame N >= 1 is the N-th drawn
frame. The run happens in a private temporary folder, so a game over never
touches the Score.txt of the game folder.

Options:
  --shots LIST        FRAME:FILE.png pairs, comma-separated (required). FRAME
                      is a frame number, `over` (the first frame that ends in
                      the game-over state) or `over+K` (K frames after it).
  --keys SCRIPT       keys held down, comma-separated: enter@N or space@N for
                      one frame, enter@N-M or space@N-M for frames N to M.
  --auto-jump         also press Space during a run when the snowman stands
                      just before a gap or a higher block
  --seed N            random seed for the course and clouds (default 1)
  --game-dir DIR      folder that holds Material (default: current folder)
  --out DIR           folder for the pictures, made if missing (default: .)
  --until-game-over   end the run at the game over (after its `over+K` shots)
  --frames N          never run past frame N (default: the last numbered shot,
                      or 36000 when waiting for a game over)
  --hi-score N        start with this best distance (written to the private
                      Score.txt)
  --status-every N    print frame, state, position and theme every N frames
  -h, --help          show this text

Example:
  quillane-capture --game-dir build --seed 7 --keys enter@30 --auto-jump \
      --shots 20:title.png,400:run.png,over+60:gameover.png --out shots \
      --until-game-over
)";

namespace {

using Setter = std::function<bool(std::string_view, CaptureOptions&, std::string*)>;

// Range checking is left to ParseWholeNumber; on failure the message names the option and its
// bounds, e.g. "--frames needs a whole number from 1 to 2147483647, not 'x'".
bool SetNumber(std::string_view name, std::string_view text, int64_t min, int64_t max,
               int64_t* value, std::string* error) {
  if (ParseWholeNumber(text, min, max, value)) return true;
  *error = std::string(name) + " needs a whole number from " + std::to_string(min) + " to " +
           std::to_string(max) + ", not '" + std::string(text) + "'";
  return false;
}

// Built once on first use. The list setters pass the error pointer on, while --game-dir and --out
// fail only on an empty value and set no message, leaving ParseOne to word it.
const std::map<std::string_view, Setter>& ValueOptions() {
  static const std::map<std::string_view, Setter> options = {
      {"--shots", [](auto v, auto& o, auto* e) { return ParseShotList(v, &o.shots, e); }},
      {"--keys", [](auto v, auto& o, auto* e) { return ParseKeyScript(v, &o.keys, e); }},
      {"--game-dir", [](auto v, auto& o, auto*) { return !(o.gameDir = v).empty(); }},
      {"--out", [](auto v, auto& o, auto*) { return !(o.outDir = v).empty(); }},
      {"--seed",
       [](auto v, auto& o, auto* e) {
         int64_t n = 0;
         // The int64_t range holds UINT32_MAX, so every unsigned 32-bit seed gets through before
         // the cast.
         if (!SetNumber("--seed", v, 0, UINT32_MAX, &n, e)) return false;
         o.seed = static_cast<uint32_t>(n);
         return true;
       }},
      {"--frames",
       [](auto v, auto& o, auto* e) {
         int64_t n = 0;
         if (!SetNumber("--frames", v, 1, INT_MAX, &n, e)) return false;
         o.frameLimit = static_cast<int>(n);
         return true;
       }},
      {"--hi-score",
       [](auto v, auto& o, auto* e) {
         int64_t n = 0;
         if (!SetNumber("--hi-score", v, 0, 99999, &n, e)) return false;
         o.hiScore = static_cast<int32_t>(n);
         return true;
       }},
      {"--status-every",
       [](auto v, auto& o, auto* e) {
         int64_t n = 0;
         if (!SetNumber("--status-every", v, 1, INT_MAX, &n, e)) return false;
         o.statusEvery = static_cast<int>(n);
         return true;
       }},
  };
  return options;
}

// Returns false for anything but the two flags, so ParseOne goes on to try the value options.
bool SetFlag(std::string_view name, CaptureOptions& options) {
  if (name == "--auto-jump") {
    options.autoJump = true;
  } else if (name == "--until-game-over") {
    options.untilGameOver = true;
  } else {
    return false;
  }
  return true;
}

// Fills in the frame limit and checks that every numbered shot lies within it.
bool SettleFrameLimit(CaptureOptions& options, bool limitGiven, std::string* error) {
  // Example: shots at 20 and 400, with no over shot and no --until-game-over, give a limit of 400;
  // adding over+60 makes it max(36000, 400) = 36000.
  const int lastShot = LastFixedFrame(options.shots);
  const bool waitsForOver = options.untilGameOver || LastGameOverOffset(options.shots) >= 0;
  if (!limitGiven) options.frameLimit = waitsForOver ? std::max(kLongRunLimit, lastShot) : lastShot;
  // A worked-out limit is never below the last numbered shot, so only a --frames given by the user
  // can fail here.
  if (lastShot > options.frameLimit) {
    *error = "a shot at frame " + std::to_string(lastShot) + " lies beyond --frames " +
             std::to_string(options.frameLimit);
    return false;
  }
  return true;
}

// One argument (with its value, if it takes one); advances *index past it.
ParseOutcome ParseOne(const std::vector<std::string_view>& args, size_t* index,
                      CaptureOptions& options, bool* limitGiven, std::string* error) {
  std::string_view arg = args[(*index)++];
  // Help returns at once, so arguments after it are not read, even malformed ones.
  if (arg == "-h" || arg == "--help") return ParseOutcome::Help;
  if (SetFlag(arg, options)) return ParseOutcome::Run;
  std::string_view value;
  bool hasValue = false;
  // Only arguments starting with "--" can carry their value: "--seed=7" splits into "--seed" and
  // "7".
  if (const size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
    value = arg.substr(equals + 1);
    arg = arg.substr(0, equals);
    hasValue = true;
  }
  const auto option = ValueOptions().find(arg);
  if (option == ValueOptions().end()) {
    *error = "unknown option '" + std::string(arg) + "' (see --help)";
    return ParseOutcome::Error;
  }
  // A value option as the last argument has nothing to take.
  if (!hasValue && *index >= args.size()) {
    *error = std::string(arg) + " needs a value";
    return ParseOutcome::Error;
  }
  if (!hasValue) value = args[(*index)++];
  // Marks the limit as the user's so SettleFrameLimit keeps it instead of working it out.
  if (arg == "--frames") *limitGiven = true;
  if (option->second(value, options, error)) return ParseOutcome::Run;
  // Only a setter that failed without a message lands here, as with "--out=".
  if (error->empty()) *error = std::string(arg) + " needs a non-empty value";
  return ParseOutcome::Error;
}

}  // namespace

ParseOutcome ParseCaptureOptions(const std::vector<std::string_view>& args, CaptureOptions* options,
                                 std::string* error) {
  // Cleared so that ParseOne can tell whether a failing setter left a message.
  error->clear();
  // Parsing into a fresh default copy leaves *options untouched on Help or Error.
  CaptureOptions parsed;
  bool limitGiven = false;
  // ParseOne advances the index by one for a flag or "--x=v", by two for a value in the next
  // argument.
  for (size_t index = 0; index < args.size();) {
    const ParseOutcome outcome = ParseOne(args, &index, parsed, &limitGiven, error);
    if (outcome != ParseOutcome::Run) return outcome;
  }
  if (parsed.shots.empty()) {
    *error = "--shots is required (see --help)";
    return ParseOutcome::Error;
  }
  if (!SettleFrameLimit(parsed, limitGiven, error)) return ParseOutcome::Error;
  *options = std::move(parsed);
  return ParseOutcome::Run;
}
