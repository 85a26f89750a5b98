/*
 * ParseShotList splits the text at commas, turns each field into a Shot through ParseShot and
 * ParseShotFrame, and rejects a repeated file name or an empty list. The caller's vector is
 * replaced only when every field passes. LastFixedFrame and LastGameOverOffset then scan the
 * parsed list for how far a run must go.
 */
#include "shot_list.h"

#include <algorithm>
#include <climits>

#include "text_fields.h"

namespace {

constexpr std::string_view kOver = "over";

// "over" alone leaves frame at 0; "over+30" gives 30; a fixed frame must be at least 1, while an
// offset may be 0, so "over+0" means the same as "over".
bool ParseShotFrame(std::string_view text, Shot* shot) {
  int64_t frame = 0;
  if (text.starts_with(kOver)) {
    shot->afterGameOver = true;
    text.remove_prefix(kOver.size());
    if (text.empty()) return true;
    if (text.front() != '+' || !ParseWholeNumber(text.substr(1), 0, INT_MAX, &frame)) return false;
  } else if (!ParseWholeNumber(text, 1, INT_MAX, &frame)) {
    return false;
  }
  shot->frame = static_cast<int>(frame);
  return true;
}

bool IsPngName(std::string_view file) {
  // The size check rejects a bare ".png" with no name before it.
  return file.size() > 4 && file.ends_with(".png") && file.back() != '/';
}

bool ParseShot(std::string_view field, Shot* shot, std::string* error) {
  // Only the first colon splits, so "40:a:b.png" names the file "a:b.png".
  const size_t colon = field.find(':');
  const std::string quoted = "shot '" + std::string(field) + "'";
  if (colon == std::string_view::npos) {
    *error = quoted + " should be FRAME:FILE.png";
    return false;
  }
  if (!ParseShotFrame(TrimBlanks(field.substr(0, colon)), shot)) {
    *error = quoted + " needs a frame number from 1, 'over' or 'over+K'";
    return false;
  }
  const std::string_view file = TrimBlanks(field.substr(colon + 1));
  if (!IsPngName(file)) {
    *error = quoted + " needs a file name ending in .png";
    return false;
  }
  shot->file = std::string(file);
  return true;
}

bool IsFileUsed(const std::vector<Shot>& shots, const std::string& file) {
  return std::any_of(shots.begin(), shots.end(),
                     [&](const Shot& shot) { return shot.file == file; });
}

}  // namespace

bool ParseShotList(std::string_view text, std::vector<Shot>* shots, std::string* error) {
  std::vector<Shot> parsed;
  // "a.png,,b" yields an empty middle field, which fails in ParseShot for having no colon.
  for (std::string_view field : SplitFields(text, ',')) {
    Shot shot;
    if (!ParseShot(field, &shot, error)) return false;
    if (IsFileUsed(parsed, shot.file)) {
      *error = "file '" + shot.file + "' is named by two shots";
      return false;
    }
    parsed.push_back(std::move(shot));
  }
  // An empty or all-blank text gives no fields at all, so it ends here rather than in ParseShot.
  if (parsed.empty()) {
    *error = "no shots: give at least one FRAME:FILE.png";
    return false;
  }
  *shots = std::move(parsed);
  return true;
}

// Fixed frames are at least 1, so the starting 0 can only survive when no shot is counted from the
// start.
int LastFixedFrame(const std::vector<Shot>& shots) {
  int last = 0;
  for (const Shot& shot : shots) {
    if (!shot.afterGameOver) last = std::max(last, shot.frame);
  }
  return last;
}

// -1 rather than 0 because a plain "over" shot has offset 0 and must still count as present.
int LastGameOverOffset(const std::vector<Shot>& shots) {
  int last = -1;
  for (const Shot& shot : shots) {
    if (shot.afterGameOver) last = std::max(last, shot.frame);
  }
  return last;
}
