/*
 * Resolves sound names to shared clips and remembers each outcome, including failure, in one
 * process-wide library. get() goes from the cache to a WAV file to ClipSynth, while exists()
 * consults the same three sources without loading. A static initialiser hands exists() to
 * ResourceNames as the check for audio clip names.
 */
#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/scene_io/ResourceNames.h"

namespace engine {

namespace {

struct Library {
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips;  // null: known missing
    std::vector<std::string> folders;
};

// A function-local static, so it is constructed on first use, even if that happens during another
// file's static initialisation.
Library& library() {
    static Library l;
    return l;
}

// A resource name, never a path: no separators, no parent steps.
bool plainName(std::string_view n) {
    return !n.empty() && n.find('/') == std::string_view::npos && n.find('\\') == std::string_view::npos &&
           n.find("..") == std::string_view::npos;
}

std::string wavPath(std::string_view name) {
    if (!plainName(name)) return {};
    for (const std::string& folder : library().folders) {
        std::string p = folder + "/" + std::string(name) + ".wav";
        std::error_code ec;
        // The error_code overload reports an unreadable folder as "not a file" instead of
        // throwing.
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

[[maybe_unused]] const bool kChecksClips = [] {
    ResourceNames::setCheck(ResourceKind::AudioClip,
                            [](std::string_view n) { return AudioClips::exists(n); });
    return true;
}();

}  // namespace

std::shared_ptr<const AudioClip> AudioClips::get(std::string_view name) {
    Library& lib = library();
    const std::string key(name);
    if (auto it = lib.clips.find(key); it != lib.clips.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    if (const std::string path = wavPath(name); !path.empty()) {
        std::string error;
        clip = AudioClip::loadWav(path, key, kSampleRate, error);
        if (!clip) Log::error("Sound " + path + " cannot be read: " + error);
    }
    // Also reached when a WAV was found but could not be read, so a synthesised sound of the same
    // name can stand in.
    if (!clip) clip = ClipSynth::make(name, kSampleRate);
    if (!clip && !name.empty()) Log::error("No sound named '" + key + "'");
    // Null is stored too, which is what limits the error to one per name. The entry stays until
    // add() replaces it or reset() clears it, so a folder added later does not change a name
    // already looked up.
    lib.clips[key] = clip;
    return clip;
}

bool AudioClips::exists(std::string_view name) {
    const Library& lib = library();
    if (auto it = lib.clips.find(std::string(name)); it != lib.clips.end()) return it->second != nullptr;
    const auto& synth = ClipSynth::names();
    return !wavPath(name).empty() || std::find(synth.begin(), synth.end(), name) != synth.end();
}

void AudioClips::add(std::string name, std::shared_ptr<const AudioClip> clip) {
    library().clips[std::move(name)] = std::move(clip);
}

void AudioClips::addFolder(std::string folder) {
    auto& f = library().folders;
    // Newest first, matching the search order in wavPath(). A folder already listed keeps its old
    // place.
    if (std::find(f.begin(), f.end(), folder) == f.end()) f.insert(f.begin(), std::move(folder));
}

// Clips still held by a shared_ptr elsewhere stay alive.
void AudioClips::reset() {
    library().clips.clear();
    library().folders.clear();
}

}  // namespace engine
