/*
 * TrimBlanks and SplitFields return views into the caller's text, so that text must outlive them;
 * ParseWholeNumber checks one whole field.
 */
#include "text_fields.h"

#include <charconv>

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  // For "  ab " first is 2 and last is 3, giving "ab".
  return text.substr(first, last - first + 1);
}

std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  // Without this an empty text would still give one empty field.
  if (TrimBlanks(text).empty()) return fields;
  size_t start = 0;
  while (true) {
    // When no separator is left, end is npos and substr takes the rest of the text.
    const size_t end = text.find(separator, start);
    fields.push_back(TrimBlanks(text.substr(start, end - start)));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

bool ParseWholeNumber(std::string_view text, int64_t min, int64_t max, int64_t* value) {
  // from_chars accepts a leading minus, so a sign is refused here; trailing text is refused by the
  // stop check.
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  int64_t parsed = 0;
  const char* end = text.data() + text.size();
  auto [stop, status] = std::from_chars(text.data(), end, parsed);
  if (status != std::errc() || stop != end || parsed < min || parsed > max) return false;
  *value = parsed;
  return true;
}
