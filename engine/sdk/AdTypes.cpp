#include "engine/sdk/AdTypes.h"

#include <array>

namespace engine::sdk {

namespace {
constexpr std::array<std::string_view, 9> kPositionNames = {"TopLeft",    "TopCenter",    "TopRight",
                                                            "Centered",   "CenterLeft",   "CenterRight",
                                                            "BottomLeft", "BottomCenter", "BottomRight"};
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

}  // namespace engine::sdk
