#pragma once

#include <string>

namespace tk::loader {

// A shared library opened at run time and the calls looked up in it, so that
// the game starts without it in memory and plays on, without the part it
// serves, where it is missing. Throws std::runtime_error, saying why, when
// the library or one of its calls is not there.
class SharedLibrary {
public:
    explicit SharedLibrary(std::string name);
    // Closes the library unless it is kept loaded.
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    template <typename Function>
    void Resolve(Function*& call, const char* callName) const
    {
        call = reinterpret_cast<Function*>(Symbol(callName));
    }

    // Once every call is found: the library's own threads and exit handlers
    // may refer to it until the process ends, so it is never closed.
    void KeepLoaded() { keepLoaded_ = true; }

private:
    void* Symbol(const char* callName) const;

    std::string name_;
    void* handle_ = nullptr;
    bool keepLoaded_ = false;
};

}  // namespace tk::loader
