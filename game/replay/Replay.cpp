/*
 * Turns a Replay into a string of bytes and back, and decides which of two runs is better.
 * encodeReplay writes the body first, then puts a header with its length and checksum in front;
 * decodeReplay checks the header and checksum before readBody takes the fields. The body carries
 * no field tags, so writeBody and readBody must go through the same fields in the same order and
 * widths. Only files of the current version are accepted, so a change of layout needs a new
 * Replay::kVersion.
 */
#include "game/replay/Replay.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "game/session/LevelOrder.h"

namespace game {
namespace {

constexpr char kMagic[8] = {'M', 'F', 'R', 'E', 'P', 'L', 'A', 'Y'};
// 8 + 2 + 2 + 4 + 8 = 24 bytes. It must match what encodeReplay writes, because decodeReplay finds
// the body by it.
constexpr size_t kHeaderSize = sizeof kMagic + 2 + 2 + 4 + 8;  // magic, version, spare, body length, checksum
// Bounds that no honest file comes near; they keep a damaged count from asking for the moon.
constexpr size_t kMaxText = 1 << 20;
constexpr size_t kMaxKey = 256;
// 8,640,000 frames; also the limit that Reader::count uses when the caller gives none.
constexpr size_t kMaxFrames = 10u * 3600u * 240u;  // ten hours at 240 frames a second
constexpr int kMaxFixedSteps = 1000;

// Folds in one byte at a time, so both the values and their order count. Changing it makes
// existing files fail their checksum.
uint64_t fnv1a(const char* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}

// Appends values with no padding and no tags. Integers go out lowest byte first whatever the
// machine's own order, so the file does not depend on it.
class Writer {
public:
    void u8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u16(uint16_t v) { raw(v, 2); }
    void u32(uint32_t v) { raw(v, 4); }
    void u64(uint64_t v) { raw(v, 8); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void i64(int64_t v) { u64(static_cast<uint64_t>(v)); }
    // Floats are stored as their bit pattern, so they come back exactly and not through rounded
    // text.
    void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
    void f64(double v) { u64(std::bit_cast<uint64_t>(v)); }
    void boolean(bool v) { u8(v ? 1 : 0); }
    // The length in bytes comes first and there is no terminator: an empty text is four zero
    // bytes.
    void text(const std::string& s) {
        u32(static_cast<uint32_t>(s.size()));
        out_.append(s);
    }
    std::string& bytes() { return out_; }

private:
    // The value 0x0102 with n = 2 gives the bytes 02, 01.
    void raw(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    std::string out_;
};

// Every read checks what is left; the first failure sticks and names what was being read.
class Reader {
public:
    // The bytes are borrowed, so they must outlive the reader. at_ moves only after a length check
    // and never passes size_, so left() cannot wrap.
    Reader(const char* data, size_t size) : data_(data), size_(size) {}
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    size_t left() const { return size_ - at_; }
    // Later failures are mostly results of the first, so only the first message is kept. The text
    // must not be empty, since an empty error means success.
    void fail(const std::string& what) {
        if (error_.empty()) error_ = what;
    }

    uint8_t u8(const char* what) { return static_cast<uint8_t>(raw(1, what)); }
    uint16_t u16(const char* what) { return static_cast<uint16_t>(raw(2, what)); }
    uint32_t u32(const char* what) { return static_cast<uint32_t>(raw(4, what)); }
    uint64_t u64(const char* what) { return raw(8, what); }
    int32_t i32(const char* what) { return static_cast<int32_t>(u32(what)); }
    int64_t i64(const char* what) { return static_cast<int64_t>(u64(what)); }
    float f32(const char* what) { return std::bit_cast<float>(u32(what)); }
    double f64(const char* what) { return std::bit_cast<double>(u64(what)); }
    // Only 0 and 1 are accepted; another byte fails the read and gives false.
    bool boolean(const char* what) {
        const uint8_t v = u8(what);
        if (v > 1) fail(std::string(what) + " is not a yes or no");
        return v == 1;
    }
    std::string text(const char* what, size_t maxSize = kMaxText) {
        const uint32_t n = u32(what);
        // After a failed read n is 0 and would pass as an empty text, so the failure is tested
        // first.
        if (!ok()) return {};
        if (n > maxSize || n > left()) {
            fail(std::string(what) + " is longer than the file");
            return {};
        }
        std::string s(data_ + at_, n);
        at_ += n;
        return s;
    }
    // A count of items of at least `itemSize` bytes each, checked against what is left.
    uint32_t count(const char* what, size_t itemSize, size_t maxCount = kMaxFrames) {
        const uint32_t n = u32(what);
        // The product is taken in 64 bits so that a large count cannot wrap to a small one. With
        // 100 bytes left and items of 16, a count of 6 (96 bytes) passes and 7 (112) fails. A
        // failure returns 0, so the caller's resize and loop do nothing.
        if (ok() && (n > maxCount || static_cast<uint64_t>(n) * itemSize > left()))
            fail(std::string(what) + " counts more than the file holds");
        return ok() ? n : 0;
    }

private:
    uint64_t raw(int n, const char* what) {
        // Once a read has failed, the rest give 0 without moving, so callers can read several
        // fields in a row and test ok() once.
        if (!ok()) return 0;
        if (left() < static_cast<size_t>(n)) {
            fail(std::string("truncated (") + what + ")");
            return 0;
        }
        uint64_t v = 0;
        // Puts the lowest byte first again, as Writer::raw wrote it. The cast to unsigned char
        // keeps a byte above 0x7f from filling the higher bits with its sign.
        for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(data_[at_ + i])) << (8 * i);
        at_ += n;
        return v;
    }
    const char* data_;
    size_t size_;
    size_t at_ = 0;
    std::string error_;
};

bool finite(float v) { return std::isfinite(v); }

void writeEntries(Writer& w, const std::vector<engine::Preferences::Entry>& entries) {
    w.u32(static_cast<uint32_t>(entries.size()));
    for (const auto& e : entries) {
        w.text(e.key);
        // The enum's own number goes into the file, and readEntries expects 1 for an int, 2 for a
        // float and 3 for a text. Renumbering the enum would break the format.
        w.u8(static_cast<uint8_t>(e.kind));
        switch (e.kind) {
            case engine::Preferences::Entry::Kind::Int: w.i32(e.intValue); break;
            case engine::Preferences::Entry::Kind::Float: w.f32(e.floatValue); break;
            case engine::Preferences::Entry::Kind::String: w.text(e.stringValue); break;
        }
    }
}

std::vector<engine::Preferences::Entry> readEntries(Reader& r) {
    using Kind = engine::Preferences::Entry::Kind;
    std::vector<engine::Preferences::Entry> out;
    // The smallest entry is 9 bytes: the key's length, the kind, and an int, a float or a text's
    // length. This ties the reserve below to the size of the file.
    const uint32_t n = r.count("the saved values", 4 + 1 + 4);
    out.reserve(n);
    for (uint32_t i = 0; i < n && r.ok(); ++i) {
        engine::Preferences::Entry e;
        e.key = r.text("a saved value's key", kMaxKey);
        const uint8_t kind = r.u8("a saved value's kind");
        if (r.ok() && e.key.empty()) r.fail("a saved value has no key");
        // If an earlier read failed, kind is 0 and lands in the default case, where fail() keeps
        // the first message.
        switch (kind) {
            case 1: e.kind = Kind::Int; e.intValue = r.i32("a saved int"); break;
            case 2:
                e.kind = Kind::Float;
                e.floatValue = r.f32("a saved float");
                if (std::isnan(e.floatValue)) r.fail("a saved float is not a number");
                break;
            case 3: e.kind = Kind::String; e.stringValue = r.text("a saved text"); break;
            default: r.fail("a saved value has an unknown kind");
        }
        out.push_back(std::move(e));
    }
    return out;
}

// Writes what was ridden, the state the run starts from, the frame times and inputs, and last the
// outcome.
void writeBody(Writer& w, const Replay& p) {
    w.i64(p.recordedAtMs);
    w.text(p.levelName);
    w.i32(p.levelNumber);
    w.text(p.levelFile);
    w.text(p.bikeTemplate);
    w.u64(p.contentHash);

    w.u64(p.seed);
    w.f64(p.clocks.time);
    w.f64(p.clocks.realtime);
    w.f64(p.clocks.fixedAccumulator);
    w.u64(p.clocks.frameCount);
    w.f32(p.clocks.timeScale);
    w.f32(p.fixedDeltaTime);
    w.i32(p.maxFixedStepsPerFrame);
    w.f32(p.maxFrameTime);
    w.f32(p.runClock);
    w.f32(p.runClockMsec);
    w.f32(p.runClockSec);
    w.f32(p.runClockMin);
    w.boolean(p.runClockStopped);
    w.boolean(p.runClockTicking);
    w.i32(p.flipsBefore);
    w.i32(p.deathsBefore);
    w.text(p.deathCauseBefore);
    const ReportedBike& b = p.bikeBefore;
    w.boolean(b.seen);
    for (float v : {b.x, b.y, b.vx, b.vy, b.angle}) w.f32(v);
    w.boolean(b.isGround);
    w.boolean(b.isDie);
    w.f32(b.lowest);
    w.f32(b.highest);
    writeEntries(w, p.store);
    w.boolean(p.videoLoaded);

    // Frame times in runs of equal values: a fixed frame time is one run.
    std::vector<std::pair<uint32_t, float>> runs;
    for (float dt : p.frameTimes) {
        // Compared as bits, so 0 and -0 stay apart and each time comes back exactly. Times 0.02,
        // 0.02, 0.02, 0.01 become the runs (3, 0.02) and (1, 0.01).
        if (!runs.empty() && std::bit_cast<uint32_t>(runs.back().second) == std::bit_cast<uint32_t>(dt))
            ++runs.back().first;
        else
            runs.emplace_back(1, dt);
    }
    // The total goes before the runs, so the reader can reserve once and check that the runs add
    // up to it.
    w.u32(p.frameCount());
    w.u32(static_cast<uint32_t>(runs.size()));
    for (const auto& [n, dt] : runs) {
        w.u32(n);
        w.f32(dt);
    }
    w.u32(static_cast<uint32_t>(p.events.size()));
    for (const ReplayEvent& e : p.events) {
        w.u32(e.frame);
        w.u8(static_cast<uint8_t>(e.input));
        w.u32(e.arg);
    }
    // Events of kind OutsideChanged point into this list by index, so its order must be kept.
    w.u32(static_cast<uint32_t>(p.outside.size()));
    for (const OutsideState& o : p.outside) {
        writeEntries(w, o.store);
        w.boolean(o.videoLoaded);
    }

    w.u8(static_cast<uint8_t>(p.end));
    w.boolean(p.finished);
    w.f32(p.finishClock);
    w.f32(p.runTime);
    w.i32(p.stars);
    w.u32(static_cast<uint32_t>(p.track.size()));
    for (const GhostSample& s : p.track) {
        w.f32(s.clock);
        w.f32(s.x);
        w.f32(s.y);
        w.f32(s.angle);
    }
    w.u32(static_cast<uint32_t>(p.splits.size()));
    for (const CheckpointSplit& s : p.splits) {
        w.f32(s.x);
        w.f32(s.y);
        w.f32(s.clock);
    }
}

// Checks values as they are read, so that nothing after a failure is taken as good. On failure p
// is left partly filled, and the caller must look at r.ok() before using it.
void readBody(Reader& r, Replay& p) {
    p.recordedAtMs = r.i64("the recording time");
    p.levelName = r.text("the level name", 16);
    p.levelNumber = r.i32("the level number");
    p.levelFile = r.text("the level file", 4096);
    p.bikeTemplate = r.text("the bike", 256);
    p.contentHash = r.u64("the content hash");
    if (r.ok() && !isLevelName(p.levelName)) r.fail("the level name is not three letters or digits");

    p.seed = r.u64("the seed");
    p.clocks.time = r.f64("the clock");
    p.clocks.realtime = r.f64("the real-time clock");
    p.clocks.fixedAccumulator = r.f64("the fixed-step remainder");
    p.clocks.frameCount = r.u64("the frame count");
    p.clocks.timeScale = r.f32("the time scale");
    p.fixedDeltaTime = r.f32("the fixed step");
    p.maxFixedStepsPerFrame = r.i32("the fixed steps per frame");
    p.maxFrameTime = r.f32("the longest frame");
    // A time scale of 0 is accepted, a negative one is not. The finite tests also turn away values
    // that are not numbers.
    if (r.ok() && !(std::isfinite(p.clocks.time) && std::isfinite(p.clocks.realtime) &&
                    std::isfinite(p.clocks.fixedAccumulator) && p.clocks.fixedAccumulator >= 0 &&
                    finite(p.clocks.timeScale) && p.clocks.timeScale >= 0))
        r.fail("the clocks at the start are not sound");
    // maxFrameTime is checked here because each frame time below is measured against it.
    if (r.ok() && !(finite(p.fixedDeltaTime) && p.fixedDeltaTime > 0 && p.fixedDeltaTime <= 1 &&
                    p.maxFixedStepsPerFrame >= 1 && p.maxFixedStepsPerFrame <= kMaxFixedSteps &&
                    finite(p.maxFrameTime) && p.maxFrameTime > 0 && p.maxFrameTime <= 1))
        r.fail("the world's step settings are not sound");
    p.runClock = r.f32("the run clock");
    p.runClockMsec = r.f32("the run clock's hundredths");
    p.runClockSec = r.f32("the run clock's seconds");
    p.runClockMin = r.f32("the run clock's minutes");
    p.runClockStopped = r.boolean("the run clock's stop");
    p.runClockTicking = r.boolean("the run clock's ticking");
    if (r.ok() && !(finite(p.runClock) && finite(p.runClockMsec) && finite(p.runClockSec) && finite(p.runClockMin)))
        r.fail("the run clock is not sound");
    p.flipsBefore = r.i32("the flips so far");
    p.deathsBefore = r.i32("the deaths so far");
    p.deathCauseBefore = r.text("the last death cause", 4096);
    ReportedBike& b = p.bikeBefore;
    b.seen = r.boolean("the bike seen so far");
    // The order of these pointers must stay that of the list in writeBody.
    for (float* v : {&b.x, &b.y, &b.vx, &b.vy, &b.angle}) *v = r.f32("the bike so far");
    b.isGround = r.boolean("the bike on the ground");
    b.isDie = r.boolean("the bike dead");
    b.lowest = r.f32("the bike's lowest point");
    b.highest = r.f32("the bike's highest point");
    p.store = readEntries(r);
    p.videoLoaded = r.boolean("the video's readiness");

    // Item size 0, because frames are stored as runs: 8 bytes can stand for thousands of them, so
    // the bytes left say nothing about the count. Only kMaxFrames limits it, which holds the
    // reserve below to about 35 MB of floats.
    const uint32_t frames = r.count("the frames", 0);
    const uint32_t runs = r.count("the frame time runs", 8);
    p.frameTimes.clear();
    p.frameTimes.reserve(frames);
    for (uint32_t i = 0; i < runs && r.ok(); ++i) {
        const uint32_t n = r.u32("a run of frames");
        const float dt = r.f32("a frame time");
        if (!r.ok()) break;
        // The subtraction cannot wrap, since each accepted run keeps the size within frames. With
        // 100 frames declared and 90 filled, a run of 11 is refused before it is inserted. An
        // empty run is refused too, as the writer makes none.
        if (!finite(dt) || dt < 0 || dt > p.maxFrameTime || n == 0 || n > frames - p.frameTimes.size()) {
            r.fail("a frame time is not sound");
            break;
        }
        p.frameTimes.insert(p.frameTimes.end(), n, dt);
    }
    // Runs that go past the total were refused above, so this catches those that fall short.
    if (r.ok() && p.frameTimes.size() != frames) r.fail("the frame times do not add up to the frames");

    // Nine bytes each: frame 4, kind 1, argument 4.
    const uint32_t events = r.count("the inputs", 9);
    p.events.resize(events);
    for (uint32_t i = 0; i < events && r.ok(); ++i) {
        ReplayEvent& e = p.events[i];
        e.frame = r.u32("an input's frame");
        const uint8_t input = r.u8("an input");
        e.arg = r.u32("an input's argument");
        if (!r.ok()) break;
        // Count is the first number past the valid kinds. The failure ends the loop, so the cast
        // value is not used by a caller that heeds the error.
        if (input >= static_cast<uint8_t>(ReplayInput::Count)) r.fail("an input is of an unknown kind");
        e.input = static_cast<ReplayInput>(input);
        // An input before frame N runs only if frame N is played: N may be the frame count.
        if (e.frame > frames || (i > 0 && e.frame < p.events[i - 1].frame)) r.fail("the inputs are out of order");
    }
    // At least 5 bytes each: the entry count of an empty store and the video flag.
    const uint32_t changes = r.count("the outside changes", 5, 1 << 16);
    p.outside.clear();
    for (uint32_t i = 0; i < changes && r.ok(); ++i) {
        OutsideState o;
        o.store = readEntries(r);
        o.videoLoaded = r.boolean("the video's readiness");
        p.outside.push_back(std::move(o));
    }
    // The inputs come before the outside changes in the file, so their indexes can be checked only
    // now. With 2 changes, the arguments 0 and 1 are valid.
    for (const ReplayEvent& e : p.events)
        if (r.ok() && e.input == ReplayInput::OutsideChanged && e.arg >= p.outside.size())
            r.fail("an input names an outside change that is not there");

    const uint8_t end = r.u8("how the run ended");
    if (r.ok() && end >= static_cast<uint8_t>(ReplayEnd::Count)) r.fail("the run ended in an unknown way");
    p.end = static_cast<ReplayEnd>(end);
    p.finished = r.boolean("the finish");
    p.finishClock = r.f32("the clock at the finish");
    p.runTime = r.f32("the run's time");
    p.stars = r.i32("the stars");
    if (r.ok() && (!finite(p.finishClock) || !finite(p.runTime) || p.stars < 0 || p.stars > 3))
        r.fail("the finish is not sound");
    const uint32_t samples = r.count("the bike's path", 16);
    p.track.resize(samples);
    for (uint32_t i = 0; i < samples && r.ok(); ++i) {
        GhostSample& s = p.track[i];
        s.clock = r.f32("a path clock");
        s.x = r.f32("a path x");
        s.y = r.f32("a path y");
        s.angle = r.f32("a path angle");
        // Clocks may repeat but not go back: GhostRider::poseAt searches the track by halves and
        // needs it in order.
        if (r.ok() && (!finite(s.clock) || !finite(s.x) || !finite(s.y) || !finite(s.angle) ||
                       (i > 0 && s.clock < p.track[i - 1].clock)))
            r.fail("the bike's path is not sound");
    }
    const uint32_t splits = r.count("the checkpoints", 12, 1 << 16);
    p.splits.resize(splits);
    for (uint32_t i = 0; i < splits && r.ok(); ++i) {
        CheckpointSplit& s = p.splits[i];
        s.x = r.f32("a checkpoint x");
        s.y = r.f32("a checkpoint y");
        s.clock = r.f32("a checkpoint clock");
        // No order is asked of the checkpoints, since the ghost looks them up by position.
        if (r.ok() && (!finite(s.x) || !finite(s.y) || !finite(s.clock))) r.fail("a checkpoint is not sound");
    }
    // Bytes left over mean that the body does not follow this layout, even though its checksum
    // matched.
    if (r.ok() && r.left() != 0) r.fail("there are bytes after the end");
}

}  // namespace

// The body is built first because the header holds its length and checksum.
std::string encodeReplay(const Replay& replay) {
    Writer body;
    writeBody(body, replay);
    const std::string& b = body.bytes();
    Writer file;
    file.bytes().append(kMagic, sizeof kMagic);
    file.u16(Replay::kVersion);
    // The spare field; decodeReplay reads past it without looking at its value.
    file.u16(0);
    file.u32(static_cast<uint32_t>(b.size()));
    file.u64(fnv1a(b.data(), b.size()));
    file.bytes().append(b);
    // bytes() returns a reference, so without the move the whole file would be copied.
    return std::move(file.bytes());
}

// Sets error only when it returns false. out is untouched until the header and checksum have
// passed, but a failure inside the body leaves it partly filled.
bool decodeReplay(const std::string& bytes, Replay& out, std::string& error) {
    // The size test comes first so that memcmp does not read past a short input.
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a replay file";
        return false;
    }
    Reader header(bytes.data() + sizeof kMagic, bytes.size() - sizeof kMagic);
    const uint16_t version = header.u16("the version");
    header.u16("the header");
    const uint32_t length = header.u32("the body length");
    const uint64_t checksum = header.u64("the checksum");
    // One test covers all four reads. It also proves that the input holds at least kHeaderSize
    // bytes, so the subtraction below cannot wrap.
    if (!header.ok()) {
        error = "truncated (the header)";
        return false;
    }
    // Tested before the length and checksum, so a file of another format is reported as such and
    // not as damaged.
    if (version != Replay::kVersion) {
        error = version > Replay::kVersion ? "made by a newer version of the game (format " + std::to_string(version) + ")"
                                           : "of an old format (" + std::to_string(version) + ")";
        return false;
    }
    const size_t have = bytes.size() - kHeaderSize;
    if (have < length) {
        error = "truncated (" + std::to_string(have) + " of " + std::to_string(length) + " bytes)";
        return false;
    }
    if (have > length) {
        error = "damaged (bytes after the end)";
        return false;
    }
    const char* body = bytes.data() + kHeaderSize;
    // The checksum covers the body only. It is compared before any field is read, so damage there
    // is reported as a whole.
    if (fnv1a(body, length) != checksum) {
        error = "damaged (the checksum does not match)";
        return false;
    }
    Reader r(body, length);
    out = Replay{};
    readBody(r, out);
    if (!r.ok()) {
        error = "damaged (" + r.error() + ")";
        return false;
    }
    return true;
}

bool isBetterRun(const Replay& run, const Replay& best) {
    if (!run.finished) return false;
    if (!best.finished) return true;
    if (run.runTime != best.runTime) return run.runTime < best.runTime;
    return run.finishClock < best.finishClock;
}

}  // namespace game
