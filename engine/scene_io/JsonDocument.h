#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonDocument;

/// One value of a JsonDocument as stored.
struct JsonNode {
    enum class Type : std::uint8_t { Null, Bool, Int, Unsigned, Float, String, Array, Object };
    Type type = Type::Null;
    bool flag = false;                           // Bool
    std::uint32_t keyOffset = 0, keyLength = 0;  // its key in its object, in the characters
    std::uint32_t offset = 0, count = 0;         // String: characters; Array/Object: child indices
    union {
        std::int64_t i;
        std::uint64_t u;
        double d;
    } number{};
};

/// A read-only view of one value of a JsonDocument (cheap to copy; valid while the document
/// lives). A view from a failed find() is empty: `if (auto v = j.find("name"))`.
class Json {
public:
    Json() = default;

    [[nodiscard]] explicit operator bool() const { return doc_ != nullptr; }
    [[nodiscard]] bool isObject() const;
    [[nodiscard]] bool isArray() const;
    [[nodiscard]] bool isString() const;
    [[nodiscard]] bool isBool() const;
    [[nodiscard]] bool isNull() const;
    /// Any number; isInteger() for one written without fraction or exponent (isUnsigned() when
    /// it is above the signed 64-bit range).
    [[nodiscard]] bool isNumber() const;
    [[nodiscard]] bool isInteger() const;
    [[nodiscard]] bool isUnsigned() const;
    [[nodiscard]] bool isStructured() const { return isObject() || isArray(); }

    /// Elements of an array or members of an object (0 for other values).
    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] bool empty() const { return size() == 0; }
    /// Element or member `i` (0 <= i < size()).
    [[nodiscard]] Json operator[](std::size_t i) const;
    /// The member named `key` (the last one when a key repeats), or an empty view.
    [[nodiscard]] Json find(std::string_view key) const;
    /// The key this value has in its object ("" for array elements and the root).
    [[nodiscard]] std::string_view key() const;

    [[nodiscard]] std::string_view string() const;
    [[nodiscard]] bool boolean() const;
    [[nodiscard]] double number() const;
    [[nodiscard]] std::int64_t integer() const;
    [[nodiscard]] std::uint64_t unsignedInteger() const;

    /// Iterates elements or members in file order.
    class Iterator {
    public:
        Json operator*() const { return (*parent_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return i_ != o.i_; }

    private:
        friend class Json;
        Iterator(const Json* parent, std::size_t i) : parent_(parent), i_(i) {}
        const Json* parent_;
        std::size_t i_;
    };
    [[nodiscard]] Iterator begin() const { return Iterator(this, 0); }
    [[nodiscard]] Iterator end() const { return Iterator(this, size()); }

private:
    friend class JsonDocument;
    Json(const JsonDocument* doc, std::uint32_t index) : doc_(doc), index_(index) {}
    [[nodiscard]] const JsonNode& node() const;
    const JsonDocument* doc_ = nullptr;
    std::uint32_t index_ = 0;
};

/// A parsed JSON text held compactly (one array of values, one of child indices and one of
/// characters), built by the JSON library's event parser: scene files are read once and walked
/// once, and this costs a fraction of a general-purpose tree to build and free.
class JsonDocument {
public:
    /// Parses `text`; null with `error` set ("parse error at line 2, column 16: ...") when broken
    /// or nested deeper than kMaxDepth.
    [[nodiscard]] static std::unique_ptr<JsonDocument> parse(std::string_view text, std::string& error);

    /// Deepest nesting of lists and objects any file of ours may have (the content's deepest is
    /// about 20). Code that walks a document by recursion relies on it.
    static constexpr int kMaxDepth = 64;
    /// "nesting deeper than 64 levels at line 3, column 70" when `text` nests deeper than
    /// kMaxDepth, else empty. For readers that parse with another JSON library: call it first.
    [[nodiscard]] static std::string nestingError(std::string_view text);

    [[nodiscard]] Json root() const { return nodes_.empty() ? Json() : Json(this, 0); }

private:
    friend class Json;
    friend class JsonBuilder;
    using Node = JsonNode;
    using Type = JsonNode::Type;
    std::vector<Node> nodes_;
    std::vector<std::uint32_t> kids_;
    std::string chars_;
};

// The accessors are on every step of a scene read: keep them inline.
inline const JsonNode& Json::node() const { return doc_->nodes_[index_]; }
inline bool Json::isObject() const { return doc_ && node().type == JsonNode::Type::Object; }
inline bool Json::isArray() const { return doc_ && node().type == JsonNode::Type::Array; }
inline bool Json::isString() const { return doc_ && node().type == JsonNode::Type::String; }
inline bool Json::isBool() const { return doc_ && node().type == JsonNode::Type::Bool; }
inline bool Json::isNull() const { return doc_ && node().type == JsonNode::Type::Null; }
inline bool Json::isInteger() const {
    return doc_ && (node().type == JsonNode::Type::Int || node().type == JsonNode::Type::Unsigned);
}
inline bool Json::isUnsigned() const { return doc_ && node().type == JsonNode::Type::Unsigned; }
inline bool Json::isNumber() const { return isInteger() || (doc_ && node().type == JsonNode::Type::Float); }
inline std::size_t Json::size() const { return isStructured() ? node().count : 0; }
inline Json Json::operator[](std::size_t i) const {
    if (i >= size()) return {};
    return Json(doc_, doc_->kids_[node().offset + i]);
}
inline std::string_view Json::key() const {
    if (!doc_) return {};
    return std::string_view(doc_->chars_).substr(node().keyOffset, node().keyLength);
}
inline std::string_view Json::string() const {
    if (!isString()) return {};
    return std::string_view(doc_->chars_).substr(node().offset, node().count);
}

}  // namespace engine
