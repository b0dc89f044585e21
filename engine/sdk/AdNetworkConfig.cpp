/*
 * Turns JSON settings text into an AdNetworkConfig, starting from the struct's defaults and
 * overwriting just the keys the text has. load() reads the file and passes its text to parse(),
 * which wraps parseText(); there a Reader checks types and ranges and writes the first fault,
 * prefixed with its JSON path, into a shared error string. Checking stops at that fault and the
 * half-filled config is discarded, so parse() gives a complete config or a Failure. load() turns
 * either kind of failure into a log line and the plain defaults.
 */
#include "engine/sdk/AdNetworkConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene_io/JsonDocument.h"

namespace engine::sdk {

namespace {

using nlohmann::json;

struct Reader {
    std::string& error;

    // Keeps the first message, since a later one finds the string non-empty. Returns false so that
    // a check can report and stop in one statement.
    bool fail(const std::string& path, const std::string& why) {
        if (error.empty()) error = path + ": " + why;
        return false;
    }
    // An absent key counts as success and leaves `out` at its default. A fillRate of 1.5 under
    // "/formats/banner" fails with "/formats/banner/fillRate: must lie in 0.000000 .. 1.000000".
    bool number(const json& j, const char* key, const std::string& path, float& out, float lo, float hi) {
        if (!j.contains(key)) return true;
        const json& v = j.at(key);
        if (!v.is_number()) return fail(path + "/" + key, "expected a number");
        const float f = v.get<float>();
        // Both ends are allowed. Written as a negated "inside" test so that a value that compares
        // false with everything is refused too.
        if (!(f >= lo && f <= hi))
            return fail(path + "/" + key, "must lie in " + std::to_string(lo) + " .. " + std::to_string(hi));
        out = f;
        return true;
    }
    bool format(const json& j, const char* key, AdFormatConfig& out) {
        if (!j.contains(key)) return true;
        const std::string path = std::string("/formats/") + key;
        const json& f = j.at(key);
        if (!f.is_object()) return fail(path, "expected an object");
        bool ok = number(f, "fillRate", path, out.fillRate, 0.0f, 1.0f) &&
                  number(f, "loadDelayMin", path, out.loadDelayMin, 0.0f, 600.0f) &&
                  number(f, "loadDelayMax", path, out.loadDelayMax, 0.0f, 600.0f) &&
                  number(f, "retryAfterFailureSeconds", path, out.retryAfterFailureSeconds, 0.1f, 3600.0f);
        if (!ok) return false;
        // Compares the merged values, so a file that gives just one of the two delays is checked
        // against the default of the other. Equal delays pass.
        if (out.loadDelayMax < out.loadDelayMin) return fail(path + "/loadDelayMax", "is below loadDelayMin");
        if (f.contains("failureCodes")) {
            const json& codes = f.at("failureCodes");
            if (!codes.is_array() || codes.empty())
                return fail(path + "/failureCodes", "expected a non-empty list");
            // The file's list replaces the default codes instead of adding to them; as an empty
            // list was refused above, at least one code remains on success.
            out.failureCodes.clear();
            for (size_t i = 0; i < codes.size(); ++i) {
                const std::string p = path + "/failureCodes/" + std::to_string(i);
                if (!codes[i].is_string()) return fail(p, "expected an error code name");
                auto code = errorCodeFromName(codes[i].get<std::string>());
                if (!code) return fail(p, "unknown error code \"" + codes[i].get<std::string>() + "\"");
                out.failureCodes.push_back(*code);
            }
        }
        return true;
    }
};

std::optional<AdNetworkConfig> parseText(const std::string& text, std::string& error) {
    // Must start empty, because Reader::fail() writes only into an empty string and a leftover
    // message would hide the real fault.
    error.clear();
    // The bounded reader first: its message says where the text breaks, and it refuses nesting
    // deep enough to overflow the stack of the library tree's recursive copies below.
    if (!JsonDocument::parse(text, error)) {
        error = "invalid JSON: " + error;
        return std::nullopt;
    }
    // The false turns exceptions off: bad text comes back as a discarded value, tested next.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "invalid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "/: expected an object";
        return std::nullopt;
    }
    AdNetworkConfig c;
    Reader r{error};
    if (j.contains("seed")) {
        // Refuses -1, and also 3.0, which the library stores as a float. The comma expression
        // records the fault, then returns the empty optional.
        if (!j["seed"].is_number_unsigned())
            return r.fail("/seed", "expected a whole number >= 0"), std::nullopt;
        c.seed = j["seed"].get<std::uint64_t>();
    }
    if (j.contains("acceptedSdkKey")) {
        if (!j["acceptedSdkKey"].is_string())
            return r.fail("/acceptedSdkKey", "expected a string"), std::nullopt;
        c.acceptedSdkKey = j["acceptedSdkKey"].get<std::string>();
    }
    if (j.contains("consentDialogState")) {
        const json& s = j["consentDialogState"];
        // Comparing a json value with text is false for any other type, so a number or null ends
        // in the same error as an unknown name.
        if (s == "Unknown")
            c.consentDialogState = ConsentDialogState::Unknown;
        else if (s == "Applies")
            c.consentDialogState = ConsentDialogState::Applies;
        else if (s == "DoesNotApply")
            c.consentDialogState = ConsentDialogState::DoesNotApply;
        else
            return r.fail("/consentDialogState", "expected Unknown, Applies or DoesNotApply"), std::nullopt;
    }
    // The empty prefix yields top-level paths such as "/initDelaySeconds". && stops at the first
    // value that fails.
    bool ok =
        r.number(j, "initDelaySeconds", "", c.initDelaySeconds, 0.0f, 60.0f) &&
        r.number(j, "interstitialCloseAfterSeconds", "", c.interstitialCloseAfterSeconds, 0.0f, 60.0f) &&
        r.number(j, "rewardedVideoSeconds", "", c.rewardedVideoSeconds, 0.0f, 120.0f);
    if (!ok) return std::nullopt;
    if (j.contains("formats")) {
        const json& f = j["formats"];
        if (!f.is_object()) return r.fail("/formats", "expected an object"), std::nullopt;
        ok = r.format(f, "banner", c.banner) && r.format(f, "mrec", c.mrec) &&
             r.format(f, "interstitial", c.interstitial) && r.format(f, "rewarded", c.rewarded) &&
             r.format(f, "appOpen", c.appOpen);
        if (!ok) return std::nullopt;
    }
    if (j.contains("reward")) {
        const json& rw = j["reward"];
        // The json("") and json(0) fallbacks have the right type, so a missing member passes the
        // check and keeps its default below: {"amount": 5} changes the amount alone.
        if (!rw.is_object() || !rw.value("label", json("")).is_string() ||
            !rw.value("amount", json(0)).is_number_integer())
            return r.fail("/reward", "expected {\"label\": text, \"amount\": whole number}"), std::nullopt;
        c.rewardLabel = rw.value("label", c.rewardLabel);
        c.rewardAmount = rw.value("amount", c.rewardAmount);
    }
    if (j.contains("creatives")) {
        const json& cr = j["creatives"];
        if (!cr.is_array() || cr.empty())
            return r.fail("/creatives", "expected a non-empty list of headlines"), std::nullopt;
        // Cleared only after the list is known to be non-empty, so the headlines come from the
        // file alone, in its order.
        c.creatives.clear();
        for (size_t i = 0; i < cr.size(); ++i) {
            if (!cr[i].is_string())
                return r.fail("/creatives/" + std::to_string(i), "expected text"), std::nullopt;
            c.creatives.push_back(cr[i].get<std::string>());
        }
    }
    return c;
}

}  // namespace

Result<AdNetworkConfig> AdNetworkConfig::parse(const std::string& text) {
    std::string error;
    std::optional<AdNetworkConfig> c = parseText(text, error);
    if (!c) return Failure{error};
    return std::move(*c);
}

// Has no failure result: a caller that must tell defaults from loaded settings has to use parse()
// itself. A file with one bad value gives up all its settings, not just that one.
AdNetworkConfig AdNetworkConfig::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::error("ad network settings " + path + ": cannot be read; using the defaults");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    auto c = parse(text.str());
    if (!c) {
        Log::error("ad network settings " + path + ": " + c.error() + "; using the defaults");
        return {};
    }
    return std::move(c).value();
}

}  // namespace engine::sdk
