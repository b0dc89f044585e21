#pragma once

#include <functional>
#include <string>

namespace engine {

/// Where the vehicle package reads the game's preferences: "transmission" (1 automatic, else the
/// semi-automatic gear mode), "sounds" (1 silences every vehicle sound) and "tiltsens" (a factor
/// of gyro steering), at the moment of use, caching nothing. Without readers installed it reads
/// the game's store, engine::Prefs (a missing key reads 0 and 0.0f); readers replace it (tests,
/// another store).
class VehiclePreferences {
public:
    using IntReader = std::function<int(const std::string& key)>;
    using FloatReader = std::function<float(const std::string& key)>;

    /// Installs the readers (empty functions: back to engine::Prefs).
    static void setReaders(IntReader ints, FloatReader floats);
    [[nodiscard]] static int getInt(const std::string& key);
    [[nodiscard]] static float getFloat(const std::string& key);
};

}  // namespace engine
