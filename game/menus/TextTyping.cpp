#include "game/menus/TextTyping.h"

#include "engine/ui/StringTable.h"
#include "engine/ui/Text.h"

void TextTyping::describe(engine::Fields<TextTyping>& fields) {
    fields.field("text", &TextTyping::text)
        .field("textSpeed", &TextTyping::textSpeed)
        .call("StartTyping", &TextTyping::StartTyping);
}

void TextTyping::StartTyping(std::string s) {
    // The player's language is typed: the typed text is no source any table could look up.
    const std::string_view shown = engine::ui::StringTable::translate(s);
    line_.assign(shown.begin(), shown.end());
    startSequence(typeNext());
}

engine::Sequence TextTyping::typeNext() {
    co_await engine::waitSeconds(textSpeed);
    if (count_ < static_cast<int>(line_.size())) {
        // One character is one UTF-8 sequence: its continuation bytes come with it.
        std::string typed = text ? text->text() : std::string();
        do {
            typed += line_[static_cast<size_t>(count_)];
            ++count_;
        } while (count_ < static_cast<int>(line_.size()) &&
                 (static_cast<unsigned char>(line_[static_cast<size_t>(count_)]) & 0xC0) == 0x80);
        if (text) {
            text->setText(std::move(typed));
            text->setTranslated(false);
        }
        startSequence(typeNext());
    } else {
        stopAllSequences();
    }
}
