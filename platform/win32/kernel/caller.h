// caller.h - whether memory a program hands to a call can be read or written. Internal.
#pragma once
#include <stddef.h>

namespace zelk {

// Whether the cb bytes at p can be read (written) without a fault, as Windows tells before it
// touches them: an address no mapping holds, or a read-only one for writing, is refused with
// ERROR_NOACCESS instead of ending the process. Neither changes the bytes.
bool CallerCanRead(const void* p, size_t cb);
bool CallerCanWrite(void* p, size_t cb);

} // namespace zelk
