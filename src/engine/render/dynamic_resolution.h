#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace hw {

// 1 (the default) lets the view shrink when frames run slow, 0 keeps full resolution.
inline constexpr const char* kDynamicResolutionPreference = "dynamic_resolution";

// Picks the scale of the 3D view from the times of recent frames: a step down when they run over
// the budget, a step up when even the larger view would fit with room to spare. The interface is
// always drawn at full resolution; only the world is drawn smaller and stretched.
class DynamicResolution {
public:
    static constexpr std::array<float, 5> kScales{1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
    // Frames looked at before each decision.
    static constexpr int kWindow = 15;

    explicit DynamicResolution(double budget_ms = 12.0) : budget_ms_(budget_ms) {}

    // Off keeps (and returns to) full resolution.
    void set_enabled(bool on);
    bool enabled() const { return enabled_; }

    // The time a whole frame took, from its start to the GPU having drawn it, at the current scale.
    void add_frame(double ms);

    float scale() const { return enabled_ ? kScales[step_] : 1.0f; }

private:
    void decide();

    double budget_ms_;
    bool enabled_ = true;
    std::size_t step_ = 0;
    std::vector<double> times_;
};

}  // namespace hw
