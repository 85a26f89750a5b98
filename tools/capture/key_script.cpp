/*
 * Parses the --keys text into KeyPress ranges and answers, per frame, whether a key is held.
 * ParseKeyScript splits on commas and passes each "key@frames" field to ParsePress; the script is
 * replaced only when every field parses. IsDown checks every press, so overlapping ranges are
 * allowed.
 */
#include "key_script.h"

#include <climits>

#include "text_fields.h"

namespace {

bool ParseKeyName(std::string_view name, GameKey* key) {
  if (name == "enter") {
    *key = GameKey::Enter;
  } else if (name == "space") {
    *key = GameKey::Space;
  } else {
    return false;
  }
  return true;
}

// "30" or "30-32".
bool ParseFrames(std::string_view text, KeyPress* press) {
  // "120" has no dash, so both ends read the same text and give 120-120; "30-" fails because its
  // empty end is no number.
  const size_t dash = text.find('-');
  const std::string_view from = text.substr(0, dash);
  const std::string_view to = dash == std::string_view::npos ? from : text.substr(dash + 1);
  int64_t first = 0, last = 0;
  if (!ParseWholeNumber(from, 1, INT_MAX, &first)) return false;
  // A reversed range such as 40-30 is refused here.
  if (!ParseWholeNumber(to, 1, INT_MAX, &last) || last < first) return false;
  press->first = static_cast<int>(first);
  press->last = static_cast<int>(last);
  return true;
}

bool ParsePress(std::string_view field, KeyPress* press, std::string* error) {
  const size_t at = field.find('@');
  if (at == std::string_view::npos || !ParseKeyName(field.substr(0, at), &press->key)) {
    *error = "key press '" + std::string(field) + "' should be enter@FRAMES or space@FRAMES";
    return false;
  }
  if (!ParseFrames(field.substr(at + 1), press)) {
    *error =
        "key press '" + std::string(field) + "' needs a frame N or a range N-M with 1 <= N <= M";
    return false;
  }
  return true;
}

}  // namespace

bool KeyScript::IsDown(GameKey key, int frame) const {
  for (const KeyPress& press : presses) {
    // The first matching press is enough; a key in several ranges is down in each.
    if (press.key == key && frame >= press.first && frame <= press.last) return true;
  }
  return false;
}

bool ParseKeyScript(std::string_view text, KeyScript* script, std::string* error) {
  KeyScript parsed;
  for (std::string_view field : SplitFields(text, ',')) {
    KeyPress press{};
    if (!ParsePress(field, &press, error)) return false;
    parsed.presses.push_back(press);
  }
  *script = std::move(parsed);
  return true;
}
