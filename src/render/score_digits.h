// The five characters '0'..'9' the score boards show, one digit model each.
#pragma once

constexpr int kScoreDigits = 5;

// The distance run, whole units, zero-padded. Above 99999, or not a number,
// shows 99999; below zero shows 00000.
void ScoreDigits(float distance, char (&text)[kScoreDigits + 1]);
// The best distance, zero-padded; above 99999 shows 99999 and below zero
// (only an altered score file holds one) 00000.
void BestScoreDigits(int best, char (&text)[kScoreDigits + 1]);
