/*
 * Keeps one reader for the whole process in a function-local static; setting an empty function
 * brings back the blank picture.
 */
#include "engine/render/target_reader.h"

#include "engine/render/render_target.h"

namespace hw {
namespace {

TargetReader& reader() {
    static TargetReader r;
    return r;
}

}  // namespace

void set_target_reader(TargetReader r) {
    reader() = std::move(r);
}

Bitmap read_target(const RenderTarget& target) {
    if (reader()) return reader()(target);
    return Bitmap(target.size().x, target.size().y);
}

}  // namespace hw
