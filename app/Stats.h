#pragma once
// What --stats adds to a run's report: where the frames' time went (percentiles of the whole
// frame, its logic, its physics steps and its draw step, and of handing the picture to the
// window), what was drawn (commands, draw calls, vertices), how many objects and components were
// alive, and for a window how soon the first picture came and the CPU time a frame took.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace app {

class RunStats {
public:
    RunStats();
    // After each frame: the world's own times, and the front end's time to show the picture.
    void frame(engine::World& world, double frameSeconds, double presentSeconds, bool drawn);
    void fill(nlohmann::ordered_json& report) const;

private:
    std::vector<float> frame_, logic_, physics_, draw_, present_;
    std::vector<uint32_t> commands_, calls_, vertices_;
    size_t objects_ = 0, components_ = 0, mostObjects_ = 0, mostComponents_ = 0;
    long long frames_ = 0;
    double firstDrawnMs_ = -1, firstDrawnAt_ = -1;  // since the process started; on the monotonic clock
    double cpuAtWarm_ = -1;                          // process CPU seconds once warm
    long long framesAtWarm_ = 0;
    double cpuAtEnd_ = 0;
};

}  // namespace app
