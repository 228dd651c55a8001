/* The Windows process entry: refuses to start beside a running toolkit
 * window, turns the wide command line into argc and argv, and calls main. */
#include "app/windows/toolkit_window_class.h"

#include <windows.h>

#include <stdlib.h>
#include <string.h>

/* C, unlike C++, lets a program call its own main, so the adapter is C; GCC
 * gives the C++ main the plain symbol name this declaration links to. */
int main(int argc, char** argv);

/* The two Windows toolchains and toolkits differ in three things, all kept here.
 *
 * The handheld's WinMain already takes its command line as a wide string,
 * and there the lowest bit set on a window handle asks SetForegroundWindow to
 * bring the window's owned windows forward with it.
 *
 * Desktop mingw-w64 names the wide entry wWinMain, and its runtime calls it
 * only in a program linked with -municode, which this folder's CMakeLists.txt
 * adds to whatever links the adapter: without it the runtime would call main
 * itself and pass this adapter by. Desktop Windows brings owned windows along
 * by itself, and takes a handle with its lowest bit set for another handle:
 * Wine, where the tests run, finds no window by it. There freeglut also makes
 * each pop-up menu a top-level window of its class, hidden while closed, and
 * FindWindowW may come upon the menu first (measured under Wine: the second
 * copy brought the hidden menu forward, not the main window), so the search
 * passes over hidden windows. */
#ifdef _WIN32_WCE
#define wideEntry WinMain
#define foregroundHandle(window) ((HWND)((ULONG_PTR)(window) | 1))
#define runningToolkitWindow() FindWindowW(toolkitWindowClass, NULL)
#else
#ifndef UNICODE
#error "the desktop entry adapter must be built with -municode"
#endif
#define wideEntry wWinMain
#define foregroundHandle(window) (window)
#define runningToolkitWindow() visibleToolkitWindow()
#endif

#ifndef _WIN32_WCE
static HWND visibleToolkitWindow(void)
{
    HWND window = NULL;
    while ((window = FindWindowExW(NULL, window, toolkitWindowClass, NULL)) != NULL)
        if (IsWindowVisible(window))
            return window;
    return NULL;
}
#endif

/* A copy of text in the ANSI code page on the heap, where it stays until the
 * process ends; NULL when it cannot be made. */
static char* narrowCopy(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, NULL, 0, NULL, NULL);
    if (size <= 0)
        return NULL;
    char* copy = malloc((size_t)size);
    if (!copy)
        return NULL;
    if (WideCharToMultiByte(CP_ACP, 0, text, -1, copy, size, NULL, NULL) != size) {
        free(copy);
        return NULL;
    }
    return copy;
}

int WINAPI wideEntry(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine,
                     int showCommand)
{
    (void)instance;
    (void)previousInstance;
    (void)showCommand;

    /* Any program on the same toolkit counts as already running. */
    const HWND running = runningToolkitWindow();
    if (running) {
        SetForegroundWindow(foregroundHandle(running));
        return 0;
    }

    /* A path too long for the buffer comes back cut, and Windows XP and Wine
     * then leave it unterminated. */
    wchar_t path[MAX_PATH];
    if (GetModuleFileNameW(NULL, path, MAX_PATH) == 0)
        path[0] = L'\0';
    path[MAX_PATH - 1] = L'\0';

    /* The command line stays whole: the toolkit gets it as one argument. */
    char* argv[3] = {narrowCopy(path), narrowCopy(commandLine), NULL};
    if (!argv[0] || !argv[1])
        return 1;
    int argc = 2;
    if (strcmp(argv[1], "") == 0) {
        argv[1] = NULL;
        argc = 1;
    }
    return main(argc, argv);
}
