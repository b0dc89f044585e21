#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine {

/// Lettering in the 3D scene: one line of `text` in a blocky 5 × 7 pixel font, built once when
/// the component starts as a single mesh (child "lettering") facing the object's +Z (read from in
/// front of it), centred on its origin. Upper-case letters, digits and . , - ' & / (lower case reads as upper
/// case, anything else as a space). A sign's name, a shelter's station: {"type": "SignText", "fields":
/// {"text": "MARKET STREET", "height": 0.3}}.
class SignText final : public Component {
public:
    static void describe(Fields<SignText>& fields);

    std::string text;                     ///< at most kMaxLength characters are drawn
    float height = 0.3f;                  ///< metres from the top of a letter to its foot, 0.02..10
    Color color{1, 1, 1, 1};              ///< lit colour of the letters
    Color emission{0.8f, 0.8f, 0.8f, 1};  ///< glow, so a name reads in the shade too

    static constexpr std::size_t kMaxLength = 64;

    /// Metres the text takes across.
    [[nodiscard]] float width() const;

private:
    void onStart() override;
    bool built_ = false;
};

}  // namespace engine
