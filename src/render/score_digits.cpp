#include "render/score_digits.h"

#include <cstdio>
#include <cstring>

constexpr float kMaxScore = 99999.0f;

void BestScoreDigits(int best, char (&text)[kScoreDigits + 1]) {
  if (best < 0) best = 0;
  // Room for every int, so a long number is cut to five digits, not overflowed.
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
