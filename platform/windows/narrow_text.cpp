// Wide text in the ANSI code page, or nothing rather than a look-alike.
#include "platform/windows/narrow_text.h"

#include <windows.h>

// fopen reads a narrow path in the ANSI code page, and the toolkit its
// arguments. A character that page lacks would come out as '?' or as a
// look-alike, and name some other file or say some other word, so such text
// counts as unknown.
std::string narrowText(const std::wstring& text)
{
    // UTF-8 can say everything; there the check is for broken UTF-16 instead,
    // and the flags for the other pages are not allowed.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL lossy = FALSE;
    BOOL* const lossyOut = utf8 ? nullptr : &lossy;
    const int length = static_cast<int>(text.size());

    const int size =
        WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr, lossyOut);
    if (size <= 0 || lossy)
        return {};
    std::string narrow(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_ACP, flags, text.data(), length, &narrow[0], size, nullptr,
                            nullptr) != size)
        return {};
    return narrow;
}
