/*
 * Opens a shared library at the first symbol look-up and finds functions in it by name, with one
 * mutex over the handle and the last error.
 */
#include "engine/platform/shared_library.h"

#include <dlfcn.h>

namespace hw {

SharedLibrary::SharedLibrary(std::string soname) : soname_(std::move(soname)) {}

void* SharedLibrary::symbol(const char* name) {
    std::lock_guard lock(mutex_);
    if (!tried_) {
        // Set before the attempt, so a failed open is not repeated and its error stays.
        tried_ = true;
        handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = dlerror();
            error_ = why ? why : soname_ + " could not be loaded";
        }
    }
    if (!handle_) return nullptr;
    void* found = dlsym(handle_, name);
    if (!found) error_ = soname_ + " has no function " + name;
    return found;
}

std::string SharedLibrary::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

}  // namespace hw
