#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/prefs/Prefs.h"

/// One key of the save data together with its type, so that a key is never read or written as
/// the other type: `PrefKeys::cash.get()`, `PrefKeys::unlocklevelno(3).set(1)`. Every call goes
/// straight to the preference store at the moment of use; nothing is kept between calls. Keys
/// that belong together are written inside one `engine::Prefs::Transaction`.
/// `T` is std::int32_t or float. The name is held inside (at most kMaxLength characters), so a
/// key built at run time needs no storage of its own.
template <class T>
class SavedKey {
    static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, float>,
                  "the preference store holds 32-bit integers and floats only");

public:
    static constexpr std::size_t kMaxLength = 31;

    constexpr explicit SavedKey(std::string_view name) { append(name); }
    /// A key whose value before the first write is `fallback` (an option's default).
    constexpr SavedKey(std::string_view name, T fallback) : fallback_(fallback) { append(name); }

    /// `word` followed by the decimal form of `number`: no leading zeros, no separator, then
    /// `tail` ("vehicle", 12, "lock" gives "vehicle12lock").
    static constexpr SavedKey numbered(std::string_view word, int number, std::string_view tail = {}) {
        SavedKey key(word);
        if (number < 0) key.append("-");
        // Magnitude as unsigned, so that the lowest int has one too.
        unsigned magnitude = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
        char digits[10] = {};
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        while (count > 0) key.append(std::string_view(&digits[--count], 1));
        key.append(tail);
        return key;
    }

    /// `word`, `middle` and `tail` in a row ("bind_", "horn", "_key" gives "bind_horn_key").
    static constexpr SavedKey joined(std::string_view word, std::string_view middle, std::string_view tail) {
        SavedKey key(word);
        key.append(middle);
        key.append(tail);
        return key;
    }

    /// The key's text as stored.
    [[nodiscard]] constexpr std::string_view name() const { return {text_, length_}; }
    constexpr operator std::string_view() const { return name(); }

    /// True when the key has been written (with either type).
    [[nodiscard]] bool exists() const { return engine::Prefs::hasKey(name()); }
    /// The stored value; 0 when the key is missing (or holds the other type).
    [[nodiscard]] T get() const { return get(T{}); }
    /// The stored value; the key's own default (0 unless declared with one) when missing.
    [[nodiscard]] T value() const { return get(fallback_); }
    /// The value a missing key reads as through value().
    [[nodiscard]] constexpr T fallback() const { return fallback_; }
    /// The stored value; `defaultValue` when the key is missing (or holds the other type).
    [[nodiscard]] T get(T defaultValue) const {
        if constexpr (std::is_same_v<T, float>)
            return engine::Prefs::getFloat(name(), defaultValue);
        else
            return engine::Prefs::getInt(name(), defaultValue);
    }
    /// Writes `value` through to disk before returning.
    void set(T value) const {
        if constexpr (std::is_same_v<T, float>)
            engine::Prefs::setFloat(name(), value);
        else
            engine::Prefs::setInt(name(), value);
    }

    /// Adds `delta` in the store itself, so that another copy of the game adding at the same time
    /// loses nothing; saturates at the 32-bit limits instead of overflowing. Integer keys only.
    /// Returns the new value.
    std::int32_t add(std::int64_t delta) const requires std::is_same_v<T, std::int32_t> {
        return engine::Prefs::addInt(name(), delta);
    }

private:
    constexpr void append(std::string_view part) {
        ENGINE_ASSERT(length_ + part.size() <= kMaxLength, "save key too long");
        for (const char c : part) text_[length_++] = c;
    }

    T fallback_{};
    char text_[kMaxLength] = {};
    std::size_t length_ = 0;
};

/// A saved 32-bit signed integer.
using SavedInt = SavedKey<std::int32_t>;
/// A saved 32-bit float.
using SavedFloat = SavedKey<float>;
