#include "render/score_digits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

constexpr float kMaxScore = 99999.0f;

void BestScoreDigits(int best, char (&text)[kScoreDigits + 1]) {
  // Five digit models are all there is: a larger best (only an altered or
  // very old score file holds one) shows the largest number they can.
  best = std::clamp(best, 0, static_cast<int>(kMaxScore));
  char full[16];
  std::snprintf(full, sizeof full, "%05d", best);
  std::memcpy(text, full, kScoreDigits);
  text[kScoreDigits] = '\0';
}

void ScoreDigits(float distance, char (&text)[kScoreDigits + 1]) {
  int whole = 0;
  if (!(distance <= kMaxScore))  // also catches NaN
    whole = static_cast<int>(kMaxScore);
  else if (distance > 0)
    whole = static_cast<int>(distance);
  BestScoreDigits(whole, text);
}
