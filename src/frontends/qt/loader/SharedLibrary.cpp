/*
 * Wraps dlopen, dlsym and dlclose. The constructor opens the handle or throws, so every lookup and
 * the destructor have a valid handle to use.
 */
#include "frontends/qt/loader/SharedLibrary.h"

#include <dlfcn.h>
#include <stdexcept>
#include <utility>

namespace tk::loader {

// RTLD_NOW binds all of the library's own symbols at load, so a broken dependency fails here
// instead of at a first call.
SharedLibrary::SharedLibrary(std::string name)
    : name_(std::move(name)), handle_(dlopen(name_.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (!handle_)
        throw std::runtime_error("cannot load " + name_ + ": " + dlerror());
}

SharedLibrary::~SharedLibrary()
{
    if (!keepLoaded_)
        dlclose(handle_);
}

void* SharedLibrary::Symbol(const char* callName) const
{
    void* symbol = dlsym(handle_, callName);
    if (!symbol)
        throw std::runtime_error(name_ + " has no " + callName);
    return symbol;
}

}  // namespace tk::loader
