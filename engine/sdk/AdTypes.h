#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine::sdk {

/// The nine screen anchors a banner or an MREC can be placed at.
enum class AdViewPosition : std::uint8_t {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

/// The anchor's name as content files write it ("BottomCenter").
[[nodiscard]] std::string_view positionName(AdViewPosition position);
/// The anchor named `name`; empty for an unknown name.
[[nodiscard]] std::optional<AdViewPosition> positionFromName(std::string_view name);
/// The anchor as a point of the screen in 0..1 (lower-left 0,0): a view placed there has its
/// own matching corner or edge on it.
[[nodiscard]] Vec2 screenAnchor(AdViewPosition position);

/// Whether consent rules apply to the user, as the network decides at initialisation.
enum class ConsentDialogState : std::uint8_t { Unknown, Applies, DoesNotApply };

/// What the initialised notification delivers.
struct SdkConfiguration {
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
    std::string countryCode;
};

/// What every ad notification tells about the ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string format;  // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
    std::string networkName;
    std::string placement;  // the placement passed to the show request; empty when none
    double revenue = 0.0;   // in US dollars, for this impression
};

/// Why a load or a show failed.
enum class ErrorCode : std::uint8_t {
    Unspecified,
    NoFill,
    AdLoadFailed,
    AdDisplayFailed,
    NetworkError,
    NetworkTimeout,
    NoNetwork,
    FullscreenAdAlreadyShowing,
    FullscreenAdNotReady,
    InvalidConfiguration,
    SdkNotInitialized
};

/// The code's name as the game logs it ("NoFill").
[[nodiscard]] std::string_view errorCodeName(ErrorCode code);
/// The code named `name`; empty for an unknown name.
[[nodiscard]] std::optional<ErrorCode> errorCodeFromName(std::string_view name);

struct ErrorInfo {
    ErrorCode code = ErrorCode::Unspecified;
    std::string message;
};

/// What a rewarded ad grants (the game reads neither field).
struct Reward {
    std::string label;
    int amount = 0;
};

}  // namespace engine::sdk
