#include "engine/core/JsonText.h"

#include "engine/core/Log.h"

namespace engine::json_text {

int nestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) deepest = depth;
                if (deepest > limit) return deepest;
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> parse(std::string_view text, std::string* error, int maxDepth) {
    if (nestingDepth(text, maxDepth) > maxDepth) {
        if (error) *error = concat("nested more than ", maxDepth, " deep");
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        // The parser's message quotes the last token read, which may be a whole long string.
        if (error) *error = excerpt(std::string_view(e.what()), 200);
    }
    return std::nullopt;
}

std::string excerpt(std::string_view text, std::size_t max) {
    if (text.size() <= max) return std::string(text);
    std::size_t cut = max;
    // Back off continuation bytes so that the cut never splits a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::string valueExcerpt(const nlohmann::json& value, std::size_t max) {
    // A long array or string is printed whole before it is cut; the nesting bound keeps that
    // finite, and the values quoted in messages are single members, not whole documents.
    return excerpt(std::string_view(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)), max);
}

}  // namespace engine::json_text
