// A small check harness for the test programs that run under Wine, where
// GoogleTest is not available for mingw-w64.
#pragma once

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
