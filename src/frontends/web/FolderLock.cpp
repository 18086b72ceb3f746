#include <cerrno>
#include <sys/file.h>

#include "frontends/web/Page.h"

// The C library's flock only pretends under Emscripten. The page makes the
// lock of the score folder a Web Lock held until the handle is closed, so
// that a save in one tab is a whole read-modify-write of the table that no
// other tab's save can come between, as the native game's lock makes it.
extern "C" int flock(int fd, int operation)
{
    const int error = kavrel_page_lock(fd, operation);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}
