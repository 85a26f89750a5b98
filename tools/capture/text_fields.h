// Small strict parsers shared by the command-line readers.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The pieces of `text` between `separator`s, with blanks around each piece
// removed. An empty or all-blank text gives no piece.
std::vector<std::string_view> SplitFields(std::string_view text, char separator);

std::string_view TrimBlanks(std::string_view text);

// The whole text must be a decimal number that fits; no sign, no blanks.
bool ParseWholeNumber(std::string_view text, int64_t min, int64_t max, int64_t* value);
