#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Where a value sits in a JSON document, as a chain of keys and indices kept on the stack while
/// the reader descends. Turned into a JSON pointer ("/objects/0/components/1") only for messages.
class JsonPath {
public:
    JsonPath() = default;

    [[nodiscard]] JsonPath operator/(std::string_view key) const { return JsonPath(this, key, -1); }
    [[nodiscard]] JsonPath operator/(std::size_t index) const {
        return JsonPath(this, {}, static_cast<long>(index));
    }

    /// The JSON pointer of this place ("" is the document itself, written "/").
    [[nodiscard]] std::string str() const;

private:
    JsonPath(const JsonPath* parent, std::string_view key, long index)
        : parent_(parent), key_(key), index_(index) {}
    void append(std::string& out) const;

    const JsonPath* parent_ = nullptr;
    std::string_view key_;
    long index_ = -1;
};

}  // namespace engine
