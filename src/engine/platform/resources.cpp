/*
 * Finds the assets folder and turns names given by callers into paths below it. The root is
 * searched for when first needed and then kept in one mutex-guarded state until set_assets_root
 * replaces it. A resource name is checked as text, wrapped in its folder and extension, checked
 * again as a path below the root, and only then read, up to a size limit.
 */
#include "engine/platform/resources.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/file_bytes.h"

namespace hw {
namespace {

struct State {
    std::mutex mutex;
    std::filesystem::path root;
};

State& state() {
    static State s;
    return s;
}

bool is_dir(const std::filesystem::path& p) {
    // With an error code a path that is missing or cannot be examined counts as no directory
    // instead of throwing.
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

std::filesystem::path find_root() {
    if (const char* env = std::getenv("HW_ASSETS"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // A build tree, a folder with the game beside its assets, or an installed game.
        for (const char* candidate : {"../assets", "assets", "../share/hoardwick/assets"}) {
            // For a program at /b/build/game the first candidate becomes /b/assets.
            std::filesystem::path dir = (exe.parent_path() / candidate).lexically_normal();
            if (is_dir(dir)) return dir;
        }
    }
    return HW_SOURCE_ASSETS;
}

const char* refusal(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (name.find('\0') != std::string_view::npos) return "it holds a NUL";
    if (name.find('\\') != std::string_view::npos) return "it holds a backslash";
    if (name.front() == '/') return "it is absolute";
    // This looks at the text, not at path parts, so a harmless name such as "a..b" is refused too.
    if (name.find("..") != std::string_view::npos) return "it holds \"..\"";
    return nullptr;
}

}  // namespace

std::filesystem::path assets_root() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // An empty root means "not searched yet". The search runs under the lock, so two first callers
    // do not both make it.
    if (s.root.empty()) s.root = find_root();
    return s.root;
}

void set_assets_root(const std::filesystem::path& root) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.root = root;
}

std::optional<std::filesystem::path> safe_asset_path(std::string_view relative) {
    if (const char* why = refusal(relative)) {
        log::warning("Refused the asset name " + log::outside(relative) + ": " + why);
        return std::nullopt;
    }
    return assets_root() / std::filesystem::path(relative);
}

std::optional<std::string> Resources::Load(std::string_view name) {
    // The bare name has to be checked before the prefix goes on: "/x" would become
    // "Resources//x.txt", which no longer looks absolute or empty.
    if (const char* why = refusal(name)) {
        log::warning("Refused the resource name " + log::outside(name) + ": " + why);
        return std::nullopt;
    }
    std::string relative = "Resources/";
    relative += name;
    relative += ".txt";
    std::optional<std::filesystem::path> path = safe_asset_path(relative);
    if (!path) return std::nullopt;
    // A missing resource is the caller's to report, with what it does instead.
    std::error_code ec;
    if (!std::filesystem::exists(*path, ec)) return std::nullopt;
    FileBytes file = read_file_checked(*path, Resources::kMaxBytes);
    if (!file.bytes) log::warning(log::outside(relative) + " " + file.problem + "; it is not read");
    return std::move(file.bytes);
}

}  // namespace hw
