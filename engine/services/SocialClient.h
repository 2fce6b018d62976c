#pragma once
// Client of the social SDK, told once that the app was activated. Main thread; the
// initialisation completes in a later frame, through the world's MainThreadDispatcher.
// The embedded default backend notes the activation in the log.
#include <functional>
#include <memory>

namespace engine {

class World;

class SocialClient {
public:
    virtual ~SocialClient() = default;
    virtual bool isInitialized() const = 0;
    virtual void initialize(std::function<void()> done) = 0;
    virtual void activateApp() = 0;
};

// The world must outlive the client.
std::unique_ptr<SocialClient> makeDefaultSocialClient(World& world);

}  // namespace engine
