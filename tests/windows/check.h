// A small check harness for the test programs that run under Wine, where
// GoogleTest is not available for mingw-w64.
#pragma once

#include <windows.h>

#include <string>

struct TestCase {
    const char* name;
    void (*run)();
};

// Runs the case named by the one argument, or every case without one, and
// ends with the "N passed, N failed" line. The result is the exit code.
int runTestCases(const TestCase* cases, size_t count, int argc, char** argv);

void failCheck(const std::string& what, const char* file, int line);

// Readable forms for failure messages: narrow bytes with anything outside
// printable ASCII escaped, wide text as UTF-8.
std::string show(const std::string& bytes);
std::string show(const std::wstring& text);
std::string show(long long number);

// Starts program with the command line a double-click gives it, the path in
// quotes, then arguments if any; a failed check, and false, when it cannot.
bool startProgram(const std::wstring& program, const std::wstring& arguments,
                  PROCESS_INFORMATION& process);

// Closes window, as its close button does, and waits up to limit
// milliseconds for the program to end, then lets go of it; a failed check,
// and the program ended by force, where it stays. Gives its exit code.
DWORD closeProgram(HWND window, PROCESS_INFORMATION& process, DWORD limit);

// Text between wide and narrow in a code page (CP_ACP, CP_UTF8), as Windows
// converts it: a character the page lacks becomes its best fit or '?'.
std::wstring widen(unsigned codePage, const std::string& bytes);
std::string narrow(unsigned codePage, const std::wstring& text);

#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition))                                                                          \
            failCheck(#condition, __FILE__, __LINE__);                                             \
    } while (0)

#define CHECK_EQ(actual, expected)                                                                 \
    do {                                                                                           \
        const auto& actualValue = (actual);                                                        \
        const auto& expectedValue = (expected);                                                    \
        if (!(actualValue == expectedValue))                                                       \
            failCheck(std::string(#actual) + " is " + show(actualValue) + ", expected " +          \
                          show(expectedValue),                                                     \
                      __FILE__, __LINE__);                                                         \
    } while (0)
