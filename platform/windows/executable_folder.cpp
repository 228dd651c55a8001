// The executable's folder on Windows, from the module's own path, in the
// narrow form that the program's fopen opens.
#include "platform/executable_folder.h"

#include <windows.h>

// The longest path Windows has: a UNICODE_STRING counts its bytes in 16 bits.
static const size_t longestPath = 32767;

static std::wstring modulePath()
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

// fopen reads a narrow path in the ANSI code page. A character that page
// lacks would come out as '?' or as a look-alike and name some other file, so
// such a path counts as unknown.
static std::string narrowPath(const std::wstring& path)
{
    // UTF-8 can say everything; there the check is for broken UTF-16 instead,
    // and the flags for the other pages are not allowed.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL lossy = FALSE;
    BOOL* const lossyOut = utf8 ? nullptr : &lossy;
    const int length = static_cast<int>(path.size());

    const int size =
        WideCharToMultiByte(CP_ACP, flags, path.data(), length, nullptr, 0, nullptr, lossyOut);
    if (size <= 0 || lossy)
        return {};
    std::string narrow(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_ACP, flags, path.data(), length, &narrow[0], size, nullptr,
                            nullptr) != size)
        return {};
    return narrow;
}

std::string executableFolder()
{
    std::wstring path = modulePath();
    const size_t backslash = path.rfind(L'\\');
    if (backslash == std::wstring::npos)
        return {};
    path.resize(backslash + 1);
    return narrowPath(path);
}
