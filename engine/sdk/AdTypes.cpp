/*
 * Turns advert positions and error codes into names and back, and positions into points of the
 * screen. Each name table is indexed by the enum's numeric value and serves both directions, so a
 * name that is written can be read back. An out-of-range value gets a fallback name, while an
 * unknown name gives an empty result.
 */
#include "engine/sdk/AdTypes.h"

#include <array>

namespace engine::sdk {

namespace {
// The order must be that of AdViewPosition: BottomCenter has the value 7 and finds its name at
// index 7. A value inserted in the enum alone would shift the names after it.
constexpr std::array<std::string_view, 9> kPositionNames = {"TopLeft",    "TopCenter",    "TopRight",
                                                            "Centered",   "CenterLeft",   "CenterRight",
                                                            "BottomLeft", "BottomCenter", "BottomRight"};
// Follows the order of ErrorCode in the same way. With too few entries the array still compiles,
// and the last names come out empty.
constexpr std::array<std::string_view, 11> kErrorNames = {"Unspecified",
                                                          "NoFill",
                                                          "AdLoadFailed",
                                                          "AdDisplayFailed",
                                                          "NetworkError",
                                                          "NetworkTimeout",
                                                          "NoNetwork",
                                                          "FullscreenAdAlreadyShowing",
                                                          "FullscreenAdNotReady",
                                                          "InvalidConfiguration",
                                                          "SdkNotInitialized"};
}  // namespace

std::string_view positionName(AdViewPosition position) {
    const auto i = static_cast<size_t>(position);
    return i < kPositionNames.size() ? kPositionNames[i] : std::string_view("Centered");
}

// The match is exact, including case, so "bottomcenter" finds nothing.
std::optional<AdViewPosition> positionFromName(std::string_view name) {
    for (size_t i = 0; i < kPositionNames.size(); ++i)
        if (kPositionNames[i] == name) return static_cast<AdViewPosition>(i);
    return std::nullopt;
}

std::string_view errorCodeName(ErrorCode code) {
    const auto i = static_cast<size_t>(code);
    return i < kErrorNames.size() ? kErrorNames[i] : std::string_view("Unspecified");
}

std::optional<ErrorCode> errorCodeFromName(std::string_view name) {
    for (size_t i = 0; i < kErrorNames.size(); ++i)
        if (kErrorNames[i] == name) return static_cast<ErrorCode>(i);
    return std::nullopt;
}

Vec2 screenAnchor(AdViewPosition p) {
    switch (p) {
        case AdViewPosition::TopLeft:
            return {0, 1};
        case AdViewPosition::TopCenter:
            return {0.5f, 1};
        case AdViewPosition::TopRight:
            return {1, 1};
        case AdViewPosition::Centered:
            return {0.5f, 0.5f};
        case AdViewPosition::CenterLeft:
            return {0, 0.5f};
        case AdViewPosition::CenterRight:
            return {1, 0.5f};
        case AdViewPosition::BottomLeft:
            return {0, 0};
        case AdViewPosition::BottomCenter:
            return {0.5f, 0};
        case AdViewPosition::BottomRight:
            break;
    }
    // Serves BottomRight and also any value outside the enum, so a point is returned in every
    // case.
    return {1, 0};
}

}  // namespace engine::sdk
