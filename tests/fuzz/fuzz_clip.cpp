// Feeds arbitrary bytes to the clip parser, then plays what it accepted on a small object tree
// at uneven frame times. Whatever the text, the clip must come out ordered, finite and within
// its length, and playing it must neither crash nor fire an event twice in one pass.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/anim/animation.h"
#include "engine/anim/clip_parser.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

void check(const hw::AnimationClip& clip) {
    if (!std::isfinite(clip.length) || clip.length < 0) std::abort();
    for (size_t i = 1; i < clip.events.size(); i++)
        if (clip.events[i].time < clip.events[i - 1].time) std::abort();
    for (const hw::AnimTrack& t : clip.tracks) {
        if (t.keys.empty()) std::abort();
        for (size_t i = 1; i < t.keys.size(); i++)
            if (t.keys[i].time < t.keys[i - 1].time) std::abort();
        for (float x : {-1.0f, 0.0f, clip.length * 0.5f, clip.length, clip.length + 1})
            if (!std::isfinite(t.evaluate(x))) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hw::log::set_quiet(true);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto clip = std::make_shared<hw::AnimationClip>(hw::parse_clip(text, "fuzz.clip"));
    check(*clip);
    clip->name = "fuzz";

    hw::Engine::reset();
    hw::GameObject* root = hw::engine().scene().create("root");
    root->add_child("a")->add_child("b");
    auto* anim = root->add_component<hw::Animation>();
    anim->play_automatically = false;
    anim->add_clip(clip);
    size_t fired = 0;
    std::set<std::string> names;
    for (const hw::AnimEvent& e : clip->events)
        if (names.insert(e.name).second)
            anim->on_event(e.name, [&](const hw::AnimEvent&) { fired++; });
    anim->play("fuzz");
    // Short clips loop many times; one frame never fires more than 100 passes.
    for (double dt : {0.0, 0.016, 0.5, 0.001, 3.0}) {
        fired = 0;
        hw::engine().step_frame(dt);
        if (fired > clip->events.size() * 101) std::abort();
    }
    anim->sample("fuzz", 0.25);
    hw::Engine::reset();
    return 0;
}
