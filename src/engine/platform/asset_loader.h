#pragma once
#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace hw {

class GameObject;

// Loads assets by their address ("Assets/Music/battle - Pit of Fury.mp3"). An address maps to a
// file under the assets folder: the leading "Assets/" is dropped and, when that file is absent,
// the extensions registered for the address's extension are tried in order (".mp3" may be served
// by ".song" or ".ogg"). Loads complete on the main thread in a later frame, never inside the
// call that started them; failures reach the callback as an error text.
class AssetLoader {
public:
    template <class T>
    using Callback = std::function<void(std::shared_ptr<T> asset, const std::string& error)>;
    template <class T>
    using Reader =
        std::function<std::shared_ptr<T>(const std::filesystem::path& file, std::string& error)>;

    static AssetLoader& get();
    // Forgets loaders, caches and pending loads (tests, new runs).
    static void reset();

    // Tests serve assets from their own folder; empty means assets_root().
    void set_root(std::filesystem::path root) { root_ = std::move(root); }
    void add_extension_alternative(const std::string& address_ext, const std::string& file_ext);

    // Where an address lives, if anywhere; refuses addresses that would leave the assets folder.
    std::optional<std::filesystem::path> locate(const std::string& address) const;
    bool exists(const std::string& address) const { return locate(address).has_value(); }

    // Up to `keep_released` assets of this kind stay made after their last release, the longest
    // unused going first, so that the next scene asking for them does not read them again (cheap
    // things such as models and texts; never pictures of a megabyte).
    template <class T>
    void register_reader(Reader<T> reader, size_t keep_released = 0) {
        readers_[std::type_index(typeid(T))] = {
            [reader](const std::filesystem::path& p, std::string& err) {
                std::shared_ptr<T> asset = reader(p, err);
                if (!asset) return std::any{};
                return std::any(std::move(asset));
            },
            keep_released};
    }

    // Loads (or takes from the cache) and calls back in a later frame.
    template <class T>
    void load(const std::string& address, Callback<T> done) {
        enqueue(address, std::type_index(typeid(T)),
                [done](const std::any& a, const std::string& err) {
                    auto asset = a.has_value() ? std::any_cast<std::shared_ptr<T>>(a) : nullptr;
                    done(asset, asset ? err : (err.empty() ? "empty asset" : err));
                });
    }

    // Copies a loaded object template under `parent` (a scene object) in a later frame.
    void instantiate(const std::string& address, GameObject* parent,
                     std::function<void(GameObject* object, const std::string& error)> done);

    // Drops this caller's hold on a loaded asset; the cache frees it when nobody holds it (or
    // keeps it as its reader asked).
    void release(const std::string& address);
    // Assets someone holds.
    size_t cached() const;
    size_t pending() const { return queue_.size(); }

    // Runs the loads that were requested in an earlier frame; called once per frame.
    void poll();

private:
    struct Request {
        std::string address;
        std::type_index type;
        std::function<void(const std::any&, const std::string&)> done;
        uint64_t frame;
    };
    struct ReaderEntry {
        std::function<std::any(const std::filesystem::path&, std::string&)> read;
        size_t keep_released = 0;
    };
    struct Entry {
        std::any asset;
        int holds = 0;
        // When its last hold went, for the kept ones nobody holds.
        uint64_t released = 0;
    };

    void enqueue(const std::string& address, std::type_index type,
                 std::function<void(const std::any&, const std::string&)> done);
    std::any read(const std::string& address, std::type_index type, std::string& error);

    std::filesystem::path root_;
    std::map<std::string, std::vector<std::string>> alternatives_;
    std::map<std::type_index, ReaderEntry> readers_;
    std::map<std::pair<std::string, std::type_index>, Entry> cache_;
    uint64_t releases_ = 0;
    std::vector<Request> queue_;
};

}  // namespace hw
