/*
 * Turns JSON text into flat arrays of values, child indices and characters, and reads values back
 * out of them. parse() first scans the raw text for depth, then lets nlohmann's event parser drive
 * JsonBuilder, which appends to the new document as events arrive. Values are stored in the order
 * they begin, so the root is node 0, while a container gets its child range only when it closes.
 * The Json accessors below return an empty view, false or zero when the value has another type.
 */
#include "engine/scene_io/JsonDocument.h"

#include <nlohmann/json.hpp>

namespace engine {

// The event handler that lays a document out: values in parse order, each container's direct
// children collected on a shared stack and copied out when it closes.
class JsonBuilder {
public:
    using Node = JsonDocument::Node;
    using Type = JsonDocument::Type;

    explicit JsonBuilder(JsonDocument& doc, std::size_t textSize) : doc_(doc) {
        // Starting guesses, not limits: 1600 bytes of text reserve 800 characters and 100 nodes,
        // and both still grow on demand.
        doc_.chars_.reserve(textSize / 2);
        doc_.nodes_.reserve(textSize / 16);
    }

    bool null() { return add(Type::Null); }
    bool boolean(bool b) {
        // add() puts the new node last, so back() is the one to fill in; the other value handlers
        // rely on this too.
        add(Type::Bool);
        doc_.nodes_.back().flag = b;
        return true;
    }
    bool number_integer(std::int64_t v) {
        add(Type::Int);
        doc_.nodes_.back().number.i = v;
        return true;
    }
    bool number_unsigned(std::uint64_t v) {
        // Integers within the signed range read as signed, like the library's own tree.
        if (v <= static_cast<std::uint64_t>(INT64_MAX)) return number_integer(static_cast<std::int64_t>(v));
        add(Type::Unsigned);
        doc_.nodes_.back().number.u = v;
        return true;
    }
    bool number_float(double v, const std::string&) {
        add(Type::Float);
        doc_.nodes_.back().number.d = v;
        return true;
    }
    bool string(std::string& s) {
        add(Type::String);
        Node& n = doc_.nodes_.back();
        n.offset = static_cast<std::uint32_t>(doc_.chars_.size());
        n.count = static_cast<std::uint32_t>(s.size());
        doc_.chars_ += s;
        return true;
    }
    bool binary(nlohmann::json::binary_t&) { return false; }
    // The key event comes before its value, so the key's place is held here until add() copies it
    // into the next node. A container takes its copy as it opens, before keys inside it overwrite
    // these fields.
    bool key(std::string& k) {
        keyOffset_ = static_cast<std::uint32_t>(doc_.chars_.size());
        keyLength_ = static_cast<std::uint32_t>(k.size());
        doc_.chars_ += k;
        return true;
    }
    bool start_object(std::size_t) { return open(Type::Object); }
    bool start_array(std::size_t) { return open(Type::Array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        // Returning false ends the parse; parse() then picks the message up through error().
        return false;
    }

    [[nodiscard]] const std::string& error() const { return error_; }

private:
    bool add(Type t) {
        const auto index = static_cast<std::uint32_t>(doc_.nodes_.size());
        Node n;
        n.type = t;
        // The root has no open container, so it is nobody's child. Array elements leave the key
        // length at 0, which reads back as an empty key.
        if (!open_.empty()) {
            pending_.push_back(index);
            if (open_.back().object) {
                n.keyOffset = keyOffset_;
                n.keyLength = keyLength_;
            }
        }
        doc_.nodes_.push_back(n);
        return true;
    }
    bool open(Type t) {
        add(t);
        // The mark is the height of pending_ before any child is added, so everything above it at
        // close belongs to this container.
        open_.push_back(
            {static_cast<std::uint32_t>(doc_.nodes_.size() - 1), pending_.size(), t == Type::Object});
        return true;
    }
    // Children need one contiguous run in kids_, but nested containers finish first, hence the
    // wait in pending_. For [1,[2,3]] the inner array (node 2) closes with mark 2 and writes 3,4
    // at offset 0; the outer one then writes 1,2 at offset 2.
    bool close() {
        const Open o = open_.back();
        open_.pop_back();
        // This reference stays valid because only kids_ and pending_ change below, not nodes_.
        Node& n = doc_.nodes_[o.node];
        n.offset = static_cast<std::uint32_t>(doc_.kids_.size());
        n.count = static_cast<std::uint32_t>(pending_.size() - o.mark);
        doc_.kids_.insert(doc_.kids_.end(), pending_.begin() + static_cast<std::ptrdiff_t>(o.mark),
                          pending_.end());
        pending_.resize(o.mark);
        return true;
    }

    struct Open {
        std::uint32_t node;
        std::size_t mark;
        bool object;
    };
    JsonDocument& doc_;
    std::vector<Open> open_;
    std::vector<std::uint32_t> pending_;
    std::uint32_t keyOffset_ = 0, keyLength_ = 0;
    std::string error_;
};

// Counts brackets without parsing. Those inside strings are skipped, and the escape flag keeps \"
// from ending a string early.
std::string JsonDocument::nestingError(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    std::size_t line = 1, column = 0;
    for (const char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // 64 open levels pass; the 65th opening bracket is reported. Columns count bytes, not
            // characters.
            if (++depth > kMaxDepth)
                return "nesting deeper than " + std::to_string(kMaxDepth) + " levels at line " +
                       std::to_string(line) + ", column " + std::to_string(column);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

std::unique_ptr<JsonDocument> JsonDocument::parse(std::string_view text, std::string& error) {
    if (error = nestingError(text); !error.empty()) return nullptr;
    auto doc = std::unique_ptr<JsonDocument>(new JsonDocument());
    JsonBuilder builder(*doc, text.size());
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    // Reached when a handler returned false or no value was stored; only parse_error() leaves a
    // message.
    if (!ok || doc->nodes_.empty()) {
        error = builder.error().empty() ? std::string("not a JSON document") : builder.error();
        // "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ..."
        if (const std::size_t close = error.find("] ");
            error.rfind("[json.", 0) == 0 && close != std::string::npos)
            error.erase(0, close + 2);
        return nullptr;
    }
    return doc;
}

Json Json::find(std::string_view k) const {
    if (!isObject()) return {};
    // Walks backwards so the last duplicate wins: {"a":1,"a":2} gives 2 for "a". The cost is
    // linear in the member count.
    for (std::size_t i = size(); i-- > 0;) {
        Json c = (*this)[i];
        if (c.key() == k) return c;
    }
    return {};
}

bool Json::boolean() const { return isBool() && node().flag; }

double Json::number() const {
    if (!doc_) return 0.0;
    const JsonNode& n = node();
    switch (n.type) {
        case JsonNode::Type::Int:
            return static_cast<double>(n.number.i);
        case JsonNode::Type::Unsigned:
            return static_cast<double>(n.number.u);
        case JsonNode::Type::Float:
            return n.number.d;
        default:
            return 0.0;
    }
}

std::int64_t Json::integer() const {
    // An Unsigned node is above INT64_MAX and cannot be represented here, so it gives 0 as well.
    if (!doc_ || node().type != JsonNode::Type::Int) return 0;
    return node().number.i;
}

std::uint64_t Json::unsignedInteger() const {
    if (!doc_) return 0;
    if (node().type == JsonNode::Type::Unsigned) return node().number.u;
    // number_unsigned() stores values up to INT64_MAX as Int, so both types must be accepted;
    // negatives give 0.
    if (node().type == JsonNode::Type::Int && node().number.i >= 0)
        return static_cast<std::uint64_t>(node().number.i);
    return 0;
}

}  // namespace engine
