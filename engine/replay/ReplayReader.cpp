/*
 * Decodes a replay held in memory, with one cursor moving forward through the bytes. parse() reads
 * the header and leaves the cursor at the first record; each next() then yields one frame. Records
 * store changes only, so the input and digest hash are kept between calls and updated in place,
 * while events belong to a single frame. Damage found in a record ends the reading for good.
 */
#include "engine/replay/ReplayReader.h"

#include <fstream>
#include <iterator>

namespace engine {

using namespace replay_bytes;

// The moved-from reader must not be read again: its cursor still points into bytes that the new
// reader now owns.
ReplayReader::ReplayReader(ReplayReader&& o) noexcept
    : bytes_(std::move(o.bytes_)),
      header_(std::move(o.header_)),
      input_(o.input_),
      hash_(o.hash_),
      idle_(o.idle_),
      frame_(o.frame_),
      ended_(o.ended_),
      error_(std::move(o.error_)) {
    // The cursor points into the bytes, whose storage moved with them.
    in_ = o.in_;
}

std::optional<ReplayReader> ReplayReader::load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the replay " + path;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::optional<ReplayReader> r = parse(std::move(bytes), error);
    // Puts the path before parse()'s reason, since parse() knows only the bytes.
    if (!r) error = path + ": " + error;
    return r;
}

std::optional<ReplayReader> ReplayReader::parse(std::vector<std::uint8_t> bytes, std::string& error) {
    ReplayReader r;
    r.bytes_ = std::move(bytes);
    // The length is capped at the file's own size, so a file shorter than the magic compares as a
    // shorter string and is refused without reading past its end.
    const std::string_view start(reinterpret_cast<const char*>(r.bytes_.data()),
                                 std::min(r.bytes_.size(), kMagic.size()));
    if (start != kMagic) {
        error = "not a citybus replay";
        return std::nullopt;
    }
    r.in_ = Cursor{r.bytes_.data() + kMagic.size(), r.bytes_.data() + r.bytes_.size()};
    Cursor& c = r.in_;
    ReplayHeader& h = r.header_;
    // The header fields carry no tags: their order here is the format and must match the writer's.
    h.build = c.string();
    h.contentHash = c.varint();
    h.randomState = c.varint();
    h.startScene = static_cast<int>(c.signedVarint());
    h.width = static_cast<int>(c.varint());
    h.height = static_cast<int>(c.varint());
    // Stopping on c.bad keeps a damaged count from filling the list with made-up entries; the flag
    // is turned into an error once, after both lists.
    for (std::size_t i = 0, n = c.count(); i < n && !c.bad; ++i) {
        std::string name = c.string();
        std::string value = c.string();
        h.setup.emplace_back(std::move(name), std::move(value));
    }
    for (std::size_t i = 0, n = c.count(); i < n && !c.bad; ++i) {
        PrefEntry e;
        e.key = c.string();
        // Zero means Int and any other byte Float; the type decides how the value after it is
        // read.
        e.type = c.byte() == 0 ? PrefType::Int : PrefType::Float;
        if (e.type == PrefType::Int)
            e.intValue = static_cast<std::int32_t>(c.signedVarint());
        else
            e.floatValue = c.f32();
        h.saveData.push_back(std::move(e));
    }
    if (c.bad) {
        error = "the replay's header is damaged";
        return std::nullopt;
    }
    return r;
}

// Setting ended_ makes every later next() return false, so a half-applied change to input_ is not
// handed out. It returns false so that callers can fail and leave in one statement.
bool ReplayReader::fail(const std::string& why) {
    error_ = "the replay is damaged at frame " + std::to_string(frame_) + " (" + why + ")";
    ended_ = true;
    return false;
}

bool ReplayReader::next(ReplayFrame& f) {
    // Done even when no frame follows: the caller's lists end up empty, while its input and hash
    // keep the last frame's values.
    f.clearEvents();
    if (ended_) return false;
    // A run of 3 idle frames sets idle_ to 3. The call that read it takes it to 2 and the next two
    // calls to 0, each repeating the last input and hash; only then is another record read.
    if (idle_ > 0) {
        --idle_;
        f.input = input_;
        f.digestHash = hash_;
        ++frame_;
        return true;
    }
    Cursor& c = in_;
    const std::uint8_t tag = c.byte();
    if (c.bad) return fail("it ends without its end record");
    if (tag == kEnd) {
        // The end record counts the frames: a file whose frames went missing says so.
        const std::uint64_t count = c.varint();
        if (c.bad || count != static_cast<std::uint64_t>(frame_))
            return fail("its frame count does not match");
        ended_ = true;
        return false;
    }
    if (tag == kIdleRun) {
        idle_ = static_cast<long long>(c.varint());
        // A zero run would yield no frame, and a count too large for long long turns negative in
        // the cast; both are refused.
        if (c.bad || idle_ <= 0) return fail("a bad run of idle frames");
        // Goes one level deep at most, because idle_ is now positive and the call returns from the
        // idle branch.
        return next(f);
    }
    if (tag != kFrame) return fail("an unknown record");
    const std::uint64_t mask = c.varint();
    // A reference to the kept state, so whatever this record does not mention stays as it was in
    // the frame before.
    InputSample& in = input_;
    if (mask & kKeys)
        for (std::size_t i = 0, n = c.count(); i < n; ++i) {
            const std::uint8_t k = c.byte();
            const std::uint8_t v = c.byte();
            // The index comes from the file, so it is checked before it is used to write into the
            // array.
            if (k >= in.keys.size()) return fail("a key out of range");
            in.keys[k] = v;
        }
    if (mask & kPad)
        for (std::size_t i = 0, n = c.count(); i < n; ++i) {
            const std::uint8_t b = c.byte();
            const std::uint8_t v = c.byte();
            if (b >= in.pad.size()) return fail("a pad button out of range");
            in.pad[b] = v;
        }
    if (mask & kAxes)
        for (float& a : in.axes) a = c.f32();
    // Braces evaluate their elements from left to right, which guarantees that x, y and z are read
    // in file order.
    if (mask & kAccel) in.accelerometer = {c.f32(), c.f32(), c.f32()};
    if (mask & kScreen) {
        in.screen = {c.f32(), c.f32()};
        in.dpi = c.f32();
    }
    if (mask & kPadConnected) in.padConnected = c.byte() != 0;
    if (mask & kPointers)
        for (std::size_t i = 0, n = c.count(); i < n && !c.bad; ++i) {
            PointerEvent e;
            const std::uint8_t phase = c.byte();
            // Checked before the cast, so that an event holds only phases the enum declares.
            if (phase > static_cast<std::uint8_t>(PointerEvent::Phase::Up))
                return fail("a bad pointer phase");
            e.phase = static_cast<PointerEvent::Phase>(phase);
            e.pointerId = static_cast<int>(c.signedVarint());
            e.position = {c.f32(), c.f32()};
            f.pointerEvents.push_back(e);
        }
    if (mask & kFocus)
        for (std::size_t i = 0, n = c.count(); i < n; ++i) f.focus.push_back(c.byte() != 0);
    if (mask & kPresses)
        for (std::size_t i = 0, n = c.count(); i < n && !c.bad; ++i) {
            ReplayPress p;
            p.kind = c.byte();
            // The presses of a frame share one path list: after a first path of 3 indices, the
            // second press begins at 3.
            p.pathBegin = static_cast<std::uint32_t>(f.pathData.size());
            p.pathLength = static_cast<std::uint32_t>(c.count());
            for (std::uint32_t j = 0; j < p.pathLength; ++j)
                f.pathData.push_back(static_cast<std::uint32_t>(c.varint()));
            f.presses.push_back(p);
        }
    if (mask & kAnswers)
        for (std::size_t i = 0, n = c.count(); i < n && !c.bad; ++i) {
            ReplayAnswer a;
            const std::uint8_t kind = c.byte();
            if (kind > static_cast<std::uint8_t>(ReplayAnswer::Kind::Reachability))
                return fail("an unknown answer");
            a.kind = static_cast<ReplayAnswer::Kind>(kind);
            a.value = c.signedVarint();
            f.answers.push_back(a);
        }
    // Without this bit the previous frame's hash still stands, as it does for idle frames.
    if (mask & kHash) hash_ = c.u32();
    if (mask & kDigest)
        for (std::size_t i = 0, n = c.count(); i < n && !c.bad; ++i) {
            std::string name = c.string();
            const double v = c.f64();
            f.digest.emplace_back(std::move(name), v);
        }
    // One test covers all the reads above. The input and hash are copied out only for a frame that
    // was complete.
    if (c.bad) return fail("it ends inside a frame");
    f.input = in;
    f.digestHash = hash_;
    ++frame_;
    return true;
}

}  // namespace engine
