/*
 * Loads assets by address and type, finishing queued requests in poll and handing each result to a
 * callback. Successful reads are shared through a cache that counts holds, and release gives those
 * holds back. Each asset type has a reader, which also sets how many unused assets of that type
 * stay cached. One shared loader is created on demand.
 */
#include "engine/platform/asset_loader.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/resources.h"

namespace hw {
namespace {

std::unique_ptr<AssetLoader>& instance() {
    static std::unique_ptr<AssetLoader> a;
    return a;
}

}  // namespace

// Creates the loader on first use and again after a reset. A reference kept from before a reset is
// dangling, so call get() afresh.
AssetLoader& AssetLoader::get() {
    auto& a = instance();
    if (!a) a = std::make_unique<AssetLoader>();
    return *a;
}

void AssetLoader::reset() {
    instance().reset();
}

void AssetLoader::add_extension_alternative(const std::string& address_ext,
                                            const std::string& file_ext) {
    alternatives_[address_ext].push_back(file_ext);
}

// Turns an address into an existing file: "Assets/UI/a.png" is looked up as "UI/a.png" under the
// root. The exact file wins; otherwise the alternatives are tried in the order they were added.
// Passing an error code makes file system errors count as a missing file instead of throwing.
std::optional<std::filesystem::path> AssetLoader::locate(const std::string& address) const {
    std::string rel = address;
    if (rel.rfind("Assets/", 0) == 0) rel = rel.substr(7);
    // Checked like every name built from stored or outside text.
    if (!safe_asset_path(rel)) return std::nullopt;
    std::filesystem::path base = (root_.empty() ? assets_root() : root_) / rel;
    std::error_code ec;
    if (std::filesystem::is_regular_file(base, ec)) return base;
    // The extension includes its dot, so alternatives must be registered under ".png" and not
    // "png".
    auto it = alternatives_.find(base.extension().string());
    if (it != alternatives_.end()) {
        for (const std::string& ext : it->second) {
            std::filesystem::path alt = base;
            alt.replace_extension(ext);
            if (std::filesystem::is_regular_file(alt, ec)) return alt;
        }
    }
    return std::nullopt;
}

void AssetLoader::enqueue(const std::string& address, std::type_index type,
                          std::function<void(const std::any&, const std::string&)> done) {
    // The frame number is stored so that poll can hold the request back until a later frame.
    queue_.push_back({address, type, std::move(done), engine().frame_count()});
}

std::any AssetLoader::read(const std::string& address, std::type_index type, std::string& error) {
    // Type is part of the key, so one address can be cached separately as several kinds of asset.
    auto key = std::make_pair(address, type);
    if (auto it = cache_.find(key); it != cache_.end()) {
        // Each hit adds a hold and needs its own release. It also revives an asset that was unused
        // but still kept.
        it->second.holds++;
        return it->second.asset;
    }
    auto reader = readers_.find(type);
    if (reader == readers_.end()) {
        error = "no reader for this kind of asset";
        return {};
    }
    auto file = locate(address);
    if (!file) {
        error = "not found";
        return {};
    }
    std::any asset = reader->second.read(*file, error);
    if (!asset.has_value()) return {};
    cache_[key] = Entry{asset, 1};
    return asset;
}

// Completes requests from earlier frames in the order they were queued. One made in frame 10 is
// answered in frame 11 at the earliest, so a callback never runs inside the call that asked for
// it.
void AssetLoader::poll() {
    uint64_t frame = engine().frame_count();
    std::vector<Request> ready;
    std::vector<Request> later;
    for (auto& r : queue_) (r.frame < frame ? ready : later).push_back(std::move(r));
    // The queue is replaced before any callback runs, so a callback can enqueue more work without
    // disturbing the loop below.
    queue_ = std::move(later);
    for (auto& r : ready) {
        std::string error;
        std::any asset = read(r.address, r.type, error);
        // A reader that answers with an empty pointer has failed too.
        if (asset.has_value() && error.empty()) {
            r.done(asset, "");
        } else {
            if (error.empty()) error = "could not be read";
            log::warning("Asset \"" + r.address + "\" failed to load: " + error);
            r.done(std::any{}, error);
        }
    }
}

void AssetLoader::instantiate(const std::string& address, GameObject* parent,
                              std::function<void(GameObject*, const std::string&)> done) {
    // The parent may be destroyed and freed before the load completes.
    std::weak_ptr<const void> alive = parent ? parent->life() : std::weak_ptr<const void>{};
    load<GameObject>(
        address, [parent, alive, done](std::shared_ptr<GameObject> tmpl, const std::string& err) {
            // The life token is checked before the parent is touched, since the raw pointer may
            // dangle by now.
            if (!tmpl || !parent || alive.expired() || !parent->scene()) {
                done(nullptr, tmpl ? "the parent is gone" : err);
                return;
            }
            done(parent->scene()->instantiate(*tmpl, parent), "");
        });
}

// Counts assets in use only; released ones that are still kept are left out.
size_t AssetLoader::cached() const {
    return static_cast<size_t>(std::count_if(cache_.begin(), cache_.end(),
                                             [](const auto& e) { return e.second.holds > 0; }));
}

// Drops one hold from each type cached under the address. At zero holds an entry is erased at once
// if its reader keeps none; otherwise it is stamped and may stay.
void AssetLoader::release(const std::string& address) {
    std::vector<std::type_index> kinds;
    for (auto it = cache_.begin(); it != cache_.end();) {
        Entry& entry = it->second;
        // The order matters: the count is lowered only for a matching entry that is still held, so
        // an unused one cannot go below zero. Going from 2 to 1 stops here; going from 1 to 0
        // carries on.
        if (it->first.first != address || entry.holds <= 0 || --entry.holds > 0) {
            ++it;
            continue;
        }
        const auto reader = readers_.find(it->first.second);
        if (reader == readers_.end() || reader->second.keep_released == 0) {
            it = cache_.erase(it);
            continue;
        }
        // A rising counter stamps the order of release, so the smallest stamp is the longest
        // unused.
        entry.released = ++releases_;
        kinds.push_back(it->first.second);
        ++it;
    }
    // Beyond what its reader keeps, the kind's longest unused asset goes.
    for (const std::type_index& kind : kinds) {
        const size_t keep = readers_.at(kind).keep_released;
        // Each pass recounts and erases one entry. With keep at 2 and unused stamps 4, 7 and 9,
        // the entry stamped 4 goes and the next pass stops.
        while (true) {
            size_t unused = 0;
            auto oldest = cache_.end();
            for (auto it = cache_.begin(); it != cache_.end(); ++it) {
                if (it->first.second != kind || it->second.holds > 0) continue;
                unused++;
                if (oldest == cache_.end() || it->second.released < oldest->second.released)
                    oldest = it;
            }
            if (unused <= keep) break;
            cache_.erase(oldest);
        }
    }
}

}  // namespace hw
