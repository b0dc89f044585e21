#pragma once

/// The player's text and UI scale ("opt_text_scale", percent 100..200) applied to every label:
/// at start-up and the moment the Options screen changes it.
class TextScaleSetting {
public:
    /// The stored scale as a factor, 1..2 (a value outside the range reads as the nearest end).
    [[nodiscard]] static float factor();
    /// Sets every label's text scale from the stored value.
    static void apply();
};
