#pragma once
// Reading JSON from outside (content, configuration, stored records) and quoting it in messages.
//
// The parser itself does not recurse, but printing, comparing and walking a value do: a text
// nested a million deep would overflow the stack the first time anything looked at it. So the
// nesting is measured on the text first, and deeper text is refused before it is parsed.
// Messages quote at most a short excerpt of a value or of a parser's complaint.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json_text {

// Far deeper than anything the game writes (a level is some 16 deep), shallow enough for any
// recursive walk of the value.
constexpr int kMaxDepth = 128;
constexpr std::size_t kExcerpt = 80;

// The deepest nesting of arrays and objects in the text (brackets inside strings do not count);
// counting stops just past `limit`.
int nestingDepth(std::string_view text, int limit = kMaxDepth);

// Parses the whole text. nullopt, with the reason in *error (line and column when the parser
// gives them, never more than a few lines), when it is not valid JSON or is nested deeper than
// maxDepth. Never throws.
std::optional<nlohmann::json> parse(std::string_view text, std::string* error = nullptr,
                                    int maxDepth = kMaxDepth);

// At most `max` characters of text, cut with "..." (on a UTF-8 character boundary).
std::string excerpt(std::string_view text, std::size_t max = kExcerpt);
// A value printed for a message, cut like excerpt. Safe on any value that parse accepted.
std::string valueExcerpt(const nlohmann::json& value, std::size_t max = kExcerpt);

}  // namespace engine::json_text
