#pragma once
#include <mutex>
#include <string>

namespace hw {

// A system library opened when the game first needs it rather than when the process starts:
// the web and SVG libraries pull in some forty more, and loading them all cost every run about
// 15 ms, headless runs and tests included, though most never ask the web or draw a vector
// picture. The library stays loaded until the process ends.
class SharedLibrary {
public:
    // `soname` is the file name the dynamic loader looks for, such as "libcurl.so.4".
    explicit SharedLibrary(std::string soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The function named `name`, opening the library on first use; nullptr when the library or
    // the function is missing, and then error() says which. Safe from any thread.
    template <class Function>
    Function* function(const char* name) {
        return reinterpret_cast<Function*>(symbol(name));
    }
    const std::string& soname() const { return soname_; }
    // The dynamic loader's words for the last failure, for a log line.
    std::string error() const;

private:
    void* symbol(const char* name);

    std::string soname_;
    mutable std::mutex mutex_;
    void* handle_ = nullptr;
    bool tried_ = false;
    std::string error_;
};

}  // namespace hw
