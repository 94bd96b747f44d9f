/*
 * Checks an address, then hands it to the replacement opener if one is set, else to SDL. The check
 * comes first, so a replacement receives only addresses that the browser would have been given.
 */
#include "engine/platform/open_url.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/sdl_library.h"

namespace hw {
namespace {

std::function<bool(const std::string&)>& opener() {
    static std::function<bool(const std::string&)> f;
    return f;
}

bool starts_with_ci(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
           });
}

bool acceptable(std::string_view url) {
    std::string_view rest;
    if (starts_with_ci(url, "https://")) {
        rest = url.substr(8);
    } else if (starts_with_ci(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty()) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // A plain char may be signed; bytes from 0x80 up would then turn negative and be refused
        // as blanks.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace

bool OpenUrl(std::string_view url) {
    if (!acceptable(url)) {
        log::warning("Refused to open a web address that is not a plain http(s) address");
        return false;
    }
    // The view may lack the closing zero that c_str supplies for SDL.
    const std::string text(url);
    if (opener()) return opener()(text);
    if (sdl().OpenURL(text.c_str()) != 0) {
        log::warning(std::string("Could not open a web address: ") + sdl().GetError());
        return false;
    }
    return true;
}

void set_url_opener(std::function<bool(const std::string&)> f) {
    opener() = std::move(f);
}

}  // namespace hw
