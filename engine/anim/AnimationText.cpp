/*
 * Splits animation lines into words and reads numbers and keyframes from them without throwing: a
 * bad word comes back as an empty optional or false, and the caller reports it. parseKey relies on
 * number for its time and each of its values, so both follow the same strict rules.
 */
#include "engine/anim/AnimationText.h"

#include <charconv>
#include <cmath>

namespace engine::animtext {

// The words point into text, so the caller must keep that text alive while using them.
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const size_t begin = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        // Trailing blanks leave i equal to begin, so no empty word is stored.
        if (i > begin) words.push_back(text.substr(begin, i - begin));
    }
    return words;
}

std::optional<float> number(std::string_view word) {
    float v = 0.0f;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // from_chars stops at the first character it can't use, so "0.8s" is caught by the pointer
    // test. It also accepts "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool parseKey(std::string_view word, int width, float& time, std::array<float, 4>& value) {
    const size_t colon = word.find(':');
    if (colon == std::string_view::npos) return false;
    const std::optional<float> t = number(word.substr(0, colon));
    if (!t || *t < 0.0f) return false;
    // From here on the outputs are written, so after a false result time and value may hold part
    // of a bad key.
    time = *t;
    value = {};
    std::string_view rest = word.substr(colon + 1);
    for (int i = 0; i < width; ++i) {
        const size_t comma = rest.find(',');
        // Without a comma the count is npos and part is all that remains. For "0.8:0.6,0,0" and
        // width 3 the parts are "0.6", "0" and "0".
        const std::string_view part = rest.substr(0, comma);
        const std::optional<float> v = number(part);
        if (!v) return false;
        value[static_cast<size_t>(i)] = *v;
        if (i + 1 < width) {
            if (comma == std::string_view::npos) return false;
            rest = rest.substr(comma + 1);
        } else if (comma != std::string_view::npos) {
            return false;  // more values than the property has
        }
    }
    return true;
}

}  // namespace engine::animtext
