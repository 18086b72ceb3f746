/*
 * Reserves disk room with fallocate without changing the file's length; WebAssembly builds only
 * report EOPNOTSUPP.
 */
#include "toolkit/compat/FileSpace.h"

#include <cerrno>
#include <fcntl.h>

namespace tk {

int ReserveFileSpace([[maybe_unused]] int fd, [[maybe_unused]] off_t offset, [[maybe_unused]] off_t length)
{
#if defined(__EMSCRIPTEN__)
    return EOPNOTSUPP;
#else
    int result;
    // Retries while a signal interrupts the call.
    do {
        result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, length);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
#endif
}

}  // namespace tk
