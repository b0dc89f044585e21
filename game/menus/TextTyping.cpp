#include "game/menus/TextTyping.h"

#include "engine/ui/Text.h"

void TextTyping::describe(engine::Fields<TextTyping>& fields) {
    fields.field("text", &TextTyping::text)
        .field("textSpeed", &TextTyping::textSpeed)
        .call("StartTyping", &TextTyping::StartTyping);
}

void TextTyping::StartTyping(std::string s) {
    line_.assign(s.begin(), s.end());
    startSequence(typeNext());
}

engine::Sequence TextTyping::typeNext() {
    co_await engine::waitSeconds(textSpeed);
    if (count_ < static_cast<int>(line_.size())) {
        if (text) text->setText(text->text() + line_[static_cast<size_t>(count_)]);
        ++count_;
        startSequence(typeNext());
    } else {
        stopAllSequences();
    }
}

