/*
 * Stands in for a social service by writing to the log. Initialisation finishes later, through the
 * dispatcher, and app activation is reported only after that.
 */
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/SocialClient.h"

namespace engine {
namespace {

class DefaultSocialClient final : public SocialClient {
public:
    explicit DefaultSocialClient(World& world)
        : dispatcher_(world.module<MainThreadDispatcher>()), alive_(std::make_shared<bool>(true)) {}

    bool isInitialized() const override { return initialized_; }

    void initialize(std::function<void()> done) override {
        dispatcher_.post([this, alive = std::weak_ptr(alive_), done = std::move(done)] {
            // Tested before `this` is used: the client owns the only lasting reference to alive_,
            // so an expired pointer means the client is gone.
            if (!alive.lock()) return;
            // Set before `done` runs, so the callback can call activateApp() straight away.
            initialized_ = true;
            log::info("social: initialised");
            if (done) done();
        });
    }

    void activateApp() override {
        if (!initialized_) {
            log::error("social: app activation before the initialisation; not reported");
            return;
        }
        log::info("social: app activated");
    }

private:
    MainThreadDispatcher& dispatcher_;
    std::shared_ptr<bool> alive_;
    bool initialized_ = false;
};

}  // namespace

std::unique_ptr<SocialClient> makeDefaultSocialClient(World& world) { return std::make_unique<DefaultSocialClient>(world); }

}  // namespace engine
