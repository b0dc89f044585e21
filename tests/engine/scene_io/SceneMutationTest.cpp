/*
 * Damages content files at random and checks that loading them either works or fails with readable
 * log lines. Each round takes one file of a source folder, applies one to three changes to its
 * bytes or its JSON tree, writes it into a temporary copy, loads what depends on it and then
 * restores it. One seeded generator makes every choice, so an added or removed draw changes all
 * the rounds after it. Every 25th round also runs the content check over the whole copy.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/setup/ContentCheck.h"
#include "tests/engine/scene_io/TempContent.h"

using nlohmann::ordered_json;
using test::TempContent;

namespace {

// Binary mode keeps every byte as it is, so the restored file equals the source. A file that
// cannot be opened gives an empty string.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Byte-level damage: what a bad merge, a truncated write or a stray edit does to a file.
std::string mutateBytes(std::string s, std::mt19937& rng) {
    // Returns an index from 0 to n - 1. For n = 0 the subtraction would wrap round to the largest
    // size_t, so that case gives 0 without drawing.
    auto pick = [&](size_t n) {
        return n == 0 ? size_t{0} : std::uniform_int_distribution<size_t>(0, n - 1)(rng);
    };
    // Fragments that JSON or the loader may stumble over: lone brackets and quotes, numbers too
    // large for a double (-1e999), a float (1e40) or 32 bits, a byte that is not valid UTF-8, and
    // a template reference in the wrong place.
    static const std::vector<std::string> kTokens = {"{",
                                                     "}",
                                                     "[",
                                                     "]",
                                                     "\"",
                                                     ",",
                                                     ":",
                                                     "null",
                                                     "-1e999",
                                                     "1e40",
                                                     "\\u0000",
                                                     "\xff",
                                                     "9999999999999",
                                                     "\"template\": \"Station\"",
                                                     "[[[[[[[[[[[[",
                                                     "/",
                                                     "\"\"",
                                                     "true"};
    // An earlier change may have cut the text down to nothing, so the cases that index into it
    // test for empty first. Inserting and truncating work on an empty string as well.
    switch (pick(7)) {
        case 0:
            // Flips one bit: '{' is 0x7B, and with bit 0 flipped it becomes 'z'.
            if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1 << pick(8));
            break;
        case 1:
            if (!s.empty()) s[pick(s.size())] = static_cast<char>(pick(256));
            break;
        case 2:
            // The + 1 allows a position behind the last character, so a token can also land after
            // the end of the document.
            s.insert(pick(s.size() + 1), kTokens[pick(kTokens.size())]);
            break;
        case 3:
            if (!s.empty()) {
                size_t at = pick(s.size());
                // Removes 1 to 16 bytes. Near the end erase takes just what is left.
                s.erase(at, pick(16) + 1);
            }
            break;
        case 4:
            if (!s.empty()) {
                size_t at = pick(s.size());
                // Copies 1 to 64 bytes to another place. substr makes its own copy first, so
                // inserting into the same string does no harm to it.
                s.insert(pick(s.size() + 1), s.substr(at, pick(64) + 1));
            }
            break;
        case 5:
            // Keeps a prefix of any length, from nothing to the whole text.
            s.resize(pick(s.size() + 1));
            break;
        default:
            if (!s.empty()) std::swap(s[pick(s.size())], s[pick(s.size())]);
            break;
    }
    return s;
}

// Lists the node itself and then everything below it, so the list is never empty. The pointers
// lead into the document and hold only until it is changed, which is why the caller alters one
// node and then uses none of the others.
void collect(ordered_json& j, std::vector<ordered_json*>& out) {
    out.push_back(&j);
    if (j.is_structured())
        for (auto& child : j) collect(child, out);
}

// Some of these are valid where they land, such as the path in a reference field, so a changed
// file may still load. 4294967296 is 2 to the power 32, one more than an unsigned 32-bit integer
// holds.
ordered_json randomValue(std::mt19937& rng) {
    switch (std::uniform_int_distribution<int>(0, 11)(rng)) {
        case 0:
            return nullptr;
        case 1:
            return true;
        case 2:
            return -7;
        case 3:
            return 4294967296LL;
        case 4:
            return 0.5;
        case 5:
            return "Level/Stations/Station1";
        case 6:
            return "";
        case 7:
            return ordered_json::array();
        case 8:
            return ordered_json::object();
        case 9:
            return ordered_json::array({1, 2, 3});
        case 10:
            return ordered_json{{"object", "Level"}, {"type", "SceneMarker"}};
        default:
            return ordered_json{{"template", "Depot"}};
    }
}

// Structure-level damage: a value of the wrong kind, a lost or misspelt key, a repeated element.
std::string mutateStructure(const std::string& text, std::mt19937& rng) {
    // The last argument turns exceptions off, so a broken text gives a discarded value. That
    // happens when an earlier change in the same round has already broken the JSON, and the bytes
    // are damaged once more instead.
    ordered_json doc = ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded()) return mutateBytes(text, rng);
    std::vector<ordered_json*> nodes;
    collect(doc, nodes);
    ordered_json& n = *nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)];
    const int how = std::uniform_int_distribution<int>(0, 5)(rng);
    // Plain values and empty containers have no element to pick, so they are always replaced as a
    // whole. For the others this happens in one case out of six, and the node may be the root.
    if (how == 0 || !n.is_structured() || n.empty()) {
        n = randomValue(rng);
    } else if (n.is_object()) {
        auto it = std::next(n.begin(),
                            std::uniform_int_distribution<long>(0, static_cast<long>(n.size()) - 1)(rng));
        // Key and value are copied before the erase, because the iterator does not survive it.
        // Setting a key again puts it at the end, as ordered_json keeps the order of insertion.
        const std::string key = it.key();
        ordered_json value = *it;
        n.erase(key);
        if (how == 1)
            n[key + "x"] = value;  // misspelt
        else if (how == 2)
            n[key] = randomValue(rng);  // wrong kind
        else if (how == 3)
            n[key] = ordered_json::array({value});  // wrapped
        // how 4, 5: dropped
    } else {
        const size_t i = std::uniform_int_distribution<size_t>(0, n.size() - 1)(rng);
        // Values 4 and 5 both end in the last branch. The swap changes nothing if the last element
        // was picked.
        if (how == 1)
            n.push_back(n[i]);  // repeated (duplicate names)
        else if (how == 2)
            n.erase(i);
        else if (how == 3)
            std::swap(n[i], n[n.size() - 1]);
        else
            n[i] = randomValue(rng);
    }
    return doc.dump(2);
}

// Every line logged while something failed must read as a message: one line, not empty.
void expectClearLines(const std::string& context) {
    for (const std::string& line : engine::Log::captured()) {
        EXPECT_FALSE(line.empty()) << context;
        EXPECT_EQ(line.find('\n'), std::string::npos) << context << ": " << line;
    }
}

struct Source {
    std::string root;
    std::vector<std::string> files;  // relative to root
};

// Files larger than this are generated (the level scene): damaging them finds nothing the
// hand-sized files do not, and each load of one costs as much as hundreds of the others.
constexpr std::uintmax_t kLargestMutated = 256 * 1024;

// Collects the JSON files below root that are small enough to be damaged, in all subfolders.
Source sourceOf(const std::string& root) {
    Source s{root, {}};
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".json" && e.file_size() <= kLargestMutated)
            s.files.push_back(std::filesystem::relative(e.path(), root).string());
    // A directory is walked in no fixed order, so without sorting the same seed would pick other
    // files on another machine.
    std::sort(s.files.begin(), s.files.end());
    return s;
}

// Loads what the damaged `file` takes part in: a scene file alone by its build index, a
// template by instantiating it, the build list with the first scene. Loading every scene each
// round would spend the test on the large undamaged level scene instead of on the damage.
void loadAffected(const std::string& dir, const std::string& file, const std::string& context) {
    engine::Engine e;
    engine::Log::beginCapture();
    auto opened = engine::SceneLoader::open(dir);
    // The damage may have hit the build list, and then there is no loader to go on with. The
    // refusal has to be logged, and the capture must be closed before returning.
    if (!opened) {
        engine::Log::endCapture();
        EXPECT_FALSE(engine::Log::captured().empty()) << context << ": a refused build list says why";
        expectClearLines(context);
        return;
    }
    const std::shared_ptr<engine::SceneLoader> loader = std::move(opened).value();
    e.setSceneSource(loader);
    const std::filesystem::path path(file);
    const std::string stem = path.stem().string();
    const std::string folder = path.parent_path().string();
    auto tryLoad = [&](int index) {
        // A refused load must add at least two lines, the reason and the refusal: with 3 lines
        // before, at least 5 are needed after. A load that works runs one frame, so that its
        // components also start.
        const size_t before = engine::Log::captured().size();
        if (!e.loadSceneNow(index))
            EXPECT_GT(engine::Log::captured().size(), before + 1)
                << context << ": the reason comes before the refusal";
        else
            e.runFrames(1);
    };
    // A scene that the build list does not name matches no index and is not loaded at all.
    if (folder == "scenes") {
        for (int i = 0; i < loader->sceneCount(); ++i)
            if (loader->sceneName(i) == stem) tryLoad(i);
    } else if (folder.rfind("templates", 0) == 0) {
        // The result is not looked at, since both an object and null are fine here. What counts is
        // that the call returns and that the lines it logs are readable.
        if (engine::Resources::hasTemplate(stem)) (void)engine::Resources::instantiate(stem);
    } else if (loader->sceneCount() > 0) {
        tryLoad(0);
    }
    engine::Log::endCapture();
    expectClearLines(context);
}

}  // namespace

TEST(SceneMutation, DamagedContentNeverCrashesAndAlwaysSaysWhy) {
    engine::Log::setStdout(false);
    const std::vector<Source> sources = {sourceOf(TempContent::fixtureDir()),
                                         sourceOf(std::string(CITYBUS_SOURCE_DIR) + "/content")};
    // A fixed seed repeats the same rounds with the same library and the same files, so a failure
    // can be run again.
    std::mt19937 rng(20261223u);
    // 2,500 damaged loads in all: the small fixture set often, the game's own content less often
    // (its scenes are large, so each of its rounds costs several of the fixture's).
    const int roundsOf[] = {1500, 1000};
    for (size_t which = 0; which < sources.size(); ++which) {
        const Source& source = sources[which];
        const int kRounds = roundsOf[which];
        ASSERT_FALSE(source.files.empty()) << source.root;
        TempContent copy;
        std::filesystem::copy(source.root, copy.dir(), std::filesystem::copy_options::recursive);
        // The oversized files are not damaged, but they would still be loaded with the rest, so
        // the copy gets an empty scene in their place.
        for (const auto& e : std::filesystem::recursive_directory_iterator(copy.dir()))
            if (e.is_regular_file() && e.file_size() > kLargestMutated)
                copy.write(std::filesystem::relative(e.path(), copy.dir()).string(), R"({"objects": []})");
        for (int round = 0; round < kRounds; ++round) {
            const std::string& file =
                source.files[std::uniform_int_distribution<size_t>(0, source.files.size() - 1)(rng)];
            // Read from the source folder and not from the copy, so damage never builds up from
            // one round to the next.
            const std::string original = readAll(std::filesystem::path(source.root) / file);
            std::string damaged = original;
            const int times = std::uniform_int_distribution<int>(1, 3)(rng);
            for (int t = 0; t < times; ++t)
                damaged = (rng() & 1u) ? mutateBytes(damaged, rng) : mutateStructure(damaged, rng);
            copy.write(file, damaged);
            const std::string context = file + " round " + std::to_string(round);
            loadAffected(copy.dir(), file, context);
            // Checks the whole folder in 60 of the 1500 fixture rounds and 40 of the 1000 others.
            // Each message must start with the folder's path, unless it is the closing line that
            // counts the remaining errors.
            if (round % 25 == 0)
                for (const std::string& m : engine::ContentCheck::run(copy.dir())) {
                    EXPECT_TRUE(m.rfind(copy.dir(), 0) == 0 || m.rfind("... and ", 0) == 0)
                        << context << ": " << m;
                    EXPECT_EQ(m.find('\n'), std::string::npos) << context;
                }
            // Puts the file back before the next round, which expects just one damaged file in the
            // copy.
            copy.write(file, original);
            // Stops at the first round that failed. The context printed with the failure names the
            // file and the round.
            if (HasFailure()) return;
        }
    }
}
