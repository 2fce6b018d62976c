#pragma once
// Whether any network is reachable. This build has no network probe of its own: the setting
// MOTOFLIP_INTERNET ("1"/"0", "on"/"off", ...; default on) answers, so a run can play offline.
// The built-in house ads need no network, so the default lets them load.
namespace engine {

class Reachability {
public:
    virtual ~Reachability() = default;
    virtual bool internetReachable() const = 0;
};

class SettingReachability final : public Reachability {
public:
    explicit SettingReachability(bool reachable) : reachable_(reachable) {}
    static SettingReachability fromEnvironment();
    bool internetReachable() const override { return reachable_; }
    void set(bool reachable) { reachable_ = reachable; }
private:
    bool reachable_;
};

}  // namespace engine
