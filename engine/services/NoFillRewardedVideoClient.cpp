/*
 * An ad network that never has an ad: initialisation completes inside the call, and load() answers
 * "no fill" at once, so isLoaded() stays false and show() does nothing.
 */
#include "engine/services/RewardedVideoClient.h"

namespace engine {
namespace {

class NoFillAd : public RewardedAd {
public:
    void setHandlers(RewardedAdHandlers handlers) override { handlers_ = std::move(handlers); }
    void load() override {
        // The handler runs before load() returns, so the caller must be ready for the failure by
        // then.
        if (handlers_.failedToLoad) handlers_.failedToLoad("no fill");
    }
    bool isLoaded() const override { return false; }
    void show() override {}
    std::string mediationAdapterClassName() const override { return {}; }
private:
    RewardedAdHandlers handlers_;
};

class NoFillClient : public RewardedVideoClient {
public:
    void initialize(std::function<void()> done) override {
        if (done) done();
    }
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string&) override { return std::make_shared<NoFillAd>(); }
};

}  // namespace

std::unique_ptr<RewardedVideoClient> makeNoFillRewardedVideoClient() { return std::make_unique<NoFillClient>(); }

}  // namespace engine
