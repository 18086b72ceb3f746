#pragma once

#include <sys/types.h>

namespace tk {

// Takes disk room for `length` bytes at `offset` of the open file `fd`
// without lengthening it, so that a full disk is found before a byte is
// written: 0, or the errno of the failure; EOPNOTSUPP where the file system
// or the platform (WebAssembly) cannot reserve room ahead.
int ReserveFileSpace(int fd, off_t offset, off_t length);

}  // namespace tk
