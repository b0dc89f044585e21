/*
 * Writes a path chain out as a JSON pointer by recursing to the root first, so the steps come out
 * in reading order.
 */
#include "engine/scene_io/JsonPath.h"

namespace engine {

std::string JsonPath::str() const {
    std::string out;
    append(out);
    return out.empty() ? "/" : out;
}

void JsonPath::append(std::string& out) const {
    if (!parent_) return;
    parent_->append(out);
    out += '/';
    // Key steps carry index -1, so 0 is still an array index.
    if (index_ >= 0) {
        out += std::to_string(index_);
        return;
    }
    // JSON pointer escaping: "~" is "~0" and "/" is "~1".
    for (char c : key_) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
}

}  // namespace engine
