// The running executable's own full path on Windows, never cut at MAX_PATH.
#include "platform/windows/module_path.h"

#include <windows.h>

// The longest path Windows has: a UNICODE_STRING counts its bytes in 16 bits.
static const size_t longestPath = 32767;

std::wstring modulePath()
{
    // GetModuleFileNameW gives no length up front: a path that does not fit
    // comes back cut, with the buffer's whole size as its length. So grow the
    // buffer until the length falls short of it.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() > longestPath)
            return {};
        path.resize(path.size() * 2);
    }
}
