/*
 * Encodes a replay into one growing byte vector. The constructor writes the header, append() adds
 * a record holding only the sections that differ from the last stored state, and tail() works out
 * the closing bytes without changing the object. A frame that changes nothing only raises idle_,
 * and that count is written as one run before the next record or by tail(). previous_ and
 * previousHash_ mirror what a reader has rebuilt so far, so they may move only when a record is
 * really stored.
 */
#include "engine/replay/ReplayWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/replay/detail/ReplayBytes.h"

namespace engine {

using namespace replay_bytes;

// Header fields carry no tags, so a reader must take them in exactly this order. The header is
// written whatever capBytes says; the cap is tested in append().
ReplayWriter::ReplayWriter(const ReplayHeader& h, std::size_t capBytes) : cap_(capBytes) {
    bytes_.reserve(256 * 1024);
    scratch_.reserve(4096);
    bytes_.insert(bytes_.end(), kMagic.begin(), kMagic.end());
    putString(bytes_, h.build);
    putVarint(bytes_, h.contentHash);
    putVarint(bytes_, h.randomState);
    putSigned(bytes_, h.startScene);
    putVarint(bytes_, static_cast<std::uint64_t>(h.width));
    putVarint(bytes_, static_cast<std::uint64_t>(h.height));
    putVarint(bytes_, h.setup.size());
    for (const auto& [name, value] : h.setup) {
        putString(bytes_, name);
        putString(bytes_, value);
    }
    putVarint(bytes_, h.saveData.size());
    for (const PrefEntry& e : h.saveData) {
        putString(bytes_, e.key);
        // This byte tells the reader which encoding follows: 0 for a zig-zag varint, 1 for the
        // four bytes of a float.
        bytes_.push_back(e.type == PrefType::Int ? 0 : 1);
        if (e.type == PrefType::Int)
            putSigned(bytes_, e.intValue);
        else
            putFloat(bytes_, e.floatValue);
    }
}

// Three idle frames become the two bytes 0 and 3. The run has to stand in front of the record that
// ends it, or playback would apply that record too early.
void ReplayWriter::flushIdle() {
    if (idle_ == 0) return;
    bytes_.push_back(kIdleRun);
    putVarint(bytes_, static_cast<std::uint64_t>(idle_));
    idle_ = 0;
}

void ReplayWriter::append(const ReplayFrame& f) {
    // The first dropped frame ends the recording for good: a later record would be a difference
    // against a state the file does not hold.
    if (truncated_) return;
    const InputSample& in = f.input;
    std::uint32_t mask = 0;
    if (in.keys != previous_.keys) mask |= kKeys;
    if (in.pad != previous_.pad) mask |= kPad;
    if (in.axes != previous_.axes) mask |= kAxes;
    if (!(in.accelerometer == previous_.accelerometer)) mask |= kAccel;
    if (!(in.screen == previous_.screen) || in.dpi != previous_.dpi) mask |= kScreen;
    if (in.padConnected != previous_.padConnected) mask |= kPadConnected;
    if (!f.pointerEvents.empty()) mask |= kPointers;
    if (!f.focus.empty()) mask |= kFocus;
    if (!f.presses.empty()) mask |= kPresses;
    if (!f.answers.empty()) mask |= kAnswers;
    // previousHash_ starts at 0, so a first frame whose hash is 0 gets no hash section.
    if (f.digestHash != previousHash_) mask |= kHash;
    if (!f.digest.empty()) mask |= kDigest;
    // previous_ needs no update here, since every compared part of the input was equal.
    if (mask == 0) {
        ++idle_;
        ++frames_;
        return;
    }

    // The record is built aside so that its size is known before bytes_ is touched. clear() keeps
    // the capacity, so scratch_ seldom has to grow.
    std::vector<std::uint8_t>& o = scratch_;
    o.clear();
    o.push_back(kFrame);
    putVarint(o, mask);
    if (mask & kKeys) {
        // The number of changes goes first, then index and value pairs: changes at 3 and 200 give
        // 2, 3, value, 200, value. An index takes one byte, so the array must not exceed 256
        // entries.
        std::size_t changed = 0;
        for (std::size_t i = 0; i < in.keys.size(); ++i) changed += in.keys[i] != previous_.keys[i];
        putVarint(o, changed);
        for (std::size_t i = 0; i < in.keys.size(); ++i)
            if (in.keys[i] != previous_.keys[i]) {
                o.push_back(static_cast<std::uint8_t>(i));
                o.push_back(in.keys[i]);
            }
    }
    if (mask & kPad) {
        std::size_t changed = 0;
        for (std::size_t i = 0; i < in.pad.size(); ++i) changed += in.pad[i] != previous_.pad[i];
        putVarint(o, changed);
        for (std::size_t i = 0; i < in.pad.size(); ++i)
            if (in.pad[i] != previous_.pad[i]) {
                o.push_back(static_cast<std::uint8_t>(i));
                o.push_back(in.pad[i]);
            }
    }
    if (mask & kAxes)
        for (float a : in.axes) putFloat(o, a);
    if (mask & kAccel) {
        putFloat(o, in.accelerometer.x);
        putFloat(o, in.accelerometer.y);
        putFloat(o, in.accelerometer.z);
    }
    if (mask & kScreen) {
        putFloat(o, in.screen.x);
        putFloat(o, in.screen.y);
        putFloat(o, in.dpi);
    }
    if (mask & kPadConnected) o.push_back(in.padConnected ? 1 : 0);
    if (mask & kPointers) {
        putVarint(o, f.pointerEvents.size());
        for (const PointerEvent& e : f.pointerEvents) {
            o.push_back(static_cast<std::uint8_t>(e.phase));
            putSigned(o, e.pointerId);
            putFloat(o, e.position.x);
            putFloat(o, e.position.y);
        }
    }
    if (mask & kFocus) {
        putVarint(o, f.focus.size());
        for (bool b : f.focus) o.push_back(b ? 1 : 0);
    }
    if (mask & kPresses) {
        putVarint(o, f.presses.size());
        // pathBegin only locates the path within this frame's pathData, so just the length and the
        // entries are written.
        for (const ReplayPress& p : f.presses) {
            o.push_back(p.kind);
            putVarint(o, p.pathLength);
            for (std::uint32_t i = 0; i < p.pathLength; ++i) putVarint(o, f.pathData[p.pathBegin + i]);
        }
    }
    if (mask & kAnswers) {
        putVarint(o, f.answers.size());
        for (const ReplayAnswer& a : f.answers) {
            o.push_back(static_cast<std::uint8_t>(a.kind));
            putSigned(o, a.value);
        }
    }
    if (mask & kHash) putU32(o, f.digestHash);
    if (mask & kDigest) {
        putVarint(o, f.digest.size());
        for (const auto& [name, value] : f.digest) {
            putString(o, name);
            putDouble(o, value);
        }
    }
    // A cap of 0 switches the test off. The 16 spare bytes cover the idle run flushed below, which
    // takes at most 11: a tag and a ten-byte varint. Returning before flushIdle() leaves the
    // pending run in idle_, where tail() still finds it.
    if (cap_ && bytes_.size() + o.size() + 16 > cap_) {
        truncated_ = true;
        return;
    }
    flushIdle();
    bytes_.insert(bytes_.end(), o.begin(), o.end());
    previous_ = in;
    previousHash_ = f.digestHash;
    ++frames_;
}

// The varint is spelled out again because putVarint() needs a vector, which could allocate. For
// 200 idle frames the run is 0, 0xC8, 0x01. The worst case is two tags and two ten-byte varints,
// 22 bytes, which fits kMaxTail.
std::size_t ReplayWriter::tail(std::uint8_t* out) const {
    std::size_t n = 0;
    auto varint = [&](std::uint64_t v) {
        while (v >= 0x80) {
            out[n++] = static_cast<std::uint8_t>(v | 0x80);
            v >>= 7;
        }
        out[n++] = static_cast<std::uint8_t>(v);
    };
    if (idle_ > 0) {
        out[n++] = kIdleRun;
        varint(static_cast<std::uint64_t>(idle_));
    }
    out[n++] = kEnd;
    varint(static_cast<std::uint64_t>(frames_));
    return n;
}

// The tail goes onto a copy, so bytes_ stays open and recording can go on afterwards.
std::vector<std::uint8_t> ReplayWriter::bytes() const {
    std::vector<std::uint8_t> all = bytes_;
    std::uint8_t t[kMaxTail];
    const std::size_t n = tail(t);
    all.insert(all.end(), t, t + n);
    return all;
}

bool ReplayWriter::save(const std::string& path, std::string& error) const {
    const std::vector<std::uint8_t> all = bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(all.data()), static_cast<std::streamsize>(all.size()));
    out.close();
    // The stream is tested after close() because buffered bytes may fail only when they are
    // flushed. A failed open ends here too.
    if (!out) {
        error = "cannot write the replay " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

}  // namespace engine
