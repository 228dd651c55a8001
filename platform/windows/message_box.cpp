// The error box on Windows: the system's own modal message box, which waits
// on its own message loop until OK is pressed.
#include "platform/message_box.h"

#include <windows.h>

#include <string>

void showErrorBox(const char* text)
{
    // The program's narrow strings are in the ANSI code page, as the entry
    // adapter hands them over; every byte sequence converts, at worst to
    // replacement characters.
    std::wstring wide;
    const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (size > 0) {
        wide.resize(static_cast<size_t>(size));
        MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], size);
    }
    MessageBoxW(nullptr, wide.c_str(), L"Error", MB_OK);
}
