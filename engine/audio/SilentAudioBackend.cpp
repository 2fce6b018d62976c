// The silent mixer: nothing is heard, but every channel knows what it plays and for how long,
// from the clip's length and the clock, so that headless runs and tests see the state a real
// device would have.
#include <cassert>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipFile.h"

namespace engine {
namespace {

// A channel stores when its clip started; whether it still plays is worked out from the clock on
// each query, so no update call is needed and a clip ends without any event. Channel and clip
// numbers are indexes into vectors that never shrink, so a number keeps pointing at the same slot
// while the backend lives.
class SilentBackend final : public AudioBackend {
public:
    explicit SilentBackend(std::function<double()> clock) : clock_(std::move(clock)) {
        channels_.reserve(kMaxChannels);  // sources open channels all ride long
    }

    const char* name() const override { return "silent"; }

    int loadClip(const std::string& file, double& seconds, std::string& error) override {
        seconds = clipfile::durationSeconds(file, error);
        // A clip that cannot be measured gets no entry, so the numbers handed out have no gaps.
        if (seconds < 0) return -1;
        clipSeconds_.push_back(seconds);
        return int(clipSeconds_.size()) - 1;
    }

    int openChannel() override {
        // The lowest closed slot is reused before the table grows.
        for (size_t i = 0; i < channels_.size(); ++i)
            if (!channels_[i].open) {
                channels_[i] = Channel{};
                channels_[i].open = true;
                return int(i);
            }
        if (channels_.size() >= kMaxChannels) return -1;
        channels_.push_back(Channel{});
        channels_.back().open = true;
        return int(channels_.size()) - 1;
    }

    void closeChannel(int channel) override {
        // The reset also clears `open`, so at() refuses the number until openChannel hands it out
        // again.
        if (Channel* c = at(channel)) *c = Channel{};
    }

    void play(int channel, int clip, bool loop, float volume) override {
        Channel* c = at(channel);
        if (!c || clip < 0 || clip >= int(clipSeconds_.size())) return;
        c->clip = clip;
        c->loop = loop;
        c->volume = volume;
        c->started = true;
        c->paused = false;
        c->stopped = false;
        c->startedAt = clock_();
        c->playedBeforePause = 0;
    }

    void stop(int channel) override {
        if (Channel* c = at(channel)) {
            c->stopped = true;
            // Without this, isPaused would go on reporting a stopped channel as paused.
            c->paused = false;
        }
    }

    void pause(int channel) override {
        Channel* c = at(channel);
        if (!c || !isPlaying(channel)) return;
        // Read before `paused` is set, since elapsed() returns the stored value from then on.
        c->playedBeforePause = elapsed(*c);
        c->paused = true;
    }

    void resume(int channel) override {
        Channel* c = at(channel);
        if (!c || !c->paused) return;
        c->paused = false;
        // Moves the start so that the pause does not count: started at 10, paused at 12 and
        // resumed at 20 gives a start of 18, so at 21 the clip has played 3 seconds.
        c->startedAt = clock_() - c->playedBeforePause;
    }

    void setVolume(int channel, float volume) override {
        if (Channel* c = at(channel)) c->volume = volume;
    }

    float volume(int channel) const override {
        const Channel* c = at(channel);
        return c ? c->volume : 0;
    }

    bool isPlaying(int channel) const override {
        const Channel* c = at(channel);
        if (!c || !c->started || c->stopped || c->paused) return false;
        // The clip index is valid here: `started` is set only by play, after its range check.
        return c->loop || elapsed(*c) < clipSeconds_[size_t(c->clip)];
    }

    bool isPaused(int channel) const override {
        const Channel* c = at(channel);
        return c && c->paused;
    }

private:
    static constexpr size_t kMaxChannels = 256;  // as many as the real mixer gets

    struct Channel {
        bool open = false, started = false, stopped = false, paused = false, loop = false;
        int clip = -1;
        float volume = 1;
        double startedAt = 0, playedBeforePause = 0;
    };

    double elapsed(const Channel& c) const { return c.paused ? c.playedBeforePause : clock_() - c.startedAt; }

    Channel* at(int channel) {
        bool valid = channel >= 0 && size_t(channel) < channels_.size() && channels_[size_t(channel)].open;
        // A closed or unknown number stops a debug build; with asserts off, callers get null and
        // do nothing or answer 0 or false.
        assert(valid && "audio channel not open");
        return valid ? &channels_[size_t(channel)] : nullptr;
    }
    const Channel* at(int channel) const { return const_cast<SilentBackend*>(this)->at(channel); }

    std::function<double()> clock_;
    std::vector<double> clipSeconds_;
    std::vector<Channel> channels_;
};

}  // namespace

// The clock must count in seconds, since its differences are compared with clip lengths.
std::unique_ptr<AudioBackend> makeSilentBackend(std::function<double()> clock) {
    return std::make_unique<SilentBackend>(std::move(clock));
}

}  // namespace engine
