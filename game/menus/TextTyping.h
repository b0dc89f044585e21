#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine::ui {
class Text;
}

/// Types a string into a text one character at a time, `textSpeed` seconds of game time apart.
/// The typed count is kept across strings: a second string continues where the first stopped.
class TextTyping final : public engine::Component {
public:
    static void describe(engine::Fields<TextTyping>& fields);

    /// Starts typing `s` into `text` (appending; the text is not cleared first).
    void StartTyping(std::string s);

    engine::ui::Text* text = nullptr;  // receives the typed characters
    float textSpeed = 0.05f;           // seconds before each character

private:
    engine::Sequence typeNext();

    int count_ = 0;           // bytes typed so far; never reset
    std::vector<char> line_;  // the characters being typed
};
