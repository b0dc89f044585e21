#pragma once

/// The player's three volumes (master, music, effects), kept in the save data and applied to
/// the mix. Each write goes through to disk and is heard within a mixing buffer, so an Options
/// slider calls set() on every move; every scene's sound manager applies the stored values
/// when it starts.
class VolumeSettings {
public:
    enum class Volume { Master, Music, Effects };

    /// The stored volume, 0..1 (the key's default when missing; a stored value outside
    /// 0..1 reads clamped, one that is not a number reads the default).
    [[nodiscard]] static float get(Volume which);
    /// Stores `value` (clamped to 0..1; not a number is ignored) and applies it at once.
    static void set(Volume which, float value);
    /// Applies all three stored volumes to the mix.
    static void apply();
};
