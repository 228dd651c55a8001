// The check harness: failures are counted per case, from any thread, and
// reported as they happen.
#include "tests/windows/check.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Runs a table of test cases in order, turns the outcome into an exit code, and gives the cases
// printable values, text conversion and a way to start and end another program. A case returns
// nothing: it fails by raising this counter through failCheck, and runTestCases compares the
// counter before and after it. startProgram and closeProgram are a pair, as the second closes the
// handles the first obtained.
static volatile LONG failures;

void failCheck(const std::string& what, const char* file, int line)
{
    InterlockedIncrement(&failures);
    std::printf("%s:%d: failed: %s\n", file, line, what.c_str());
    std::fflush(stdout);
}

std::string show(const std::string& bytes)
{
    std::string out = "\"";
    // Unsigned, so that byte 0xE9 prints as \xE9; a negative char would widen to FFFFFFE9 and be
    // cut to \xFF.
    for (const unsigned char c : bytes) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    return out + "\"";
}

std::string show(const std::wstring& text)
{
    return "L\"" + narrow(CP_UTF8, text) + "\"";
}

std::string show(long long number)
{
    return std::to_string(number);
}

int runTestCases(const TestCase* cases, size_t count, int argc, char** argv)
{
    // GoogleTest's way of telling a finished run from one that ended early,
    // whatever its exit code: the file is there for as long as cases run.
    const char* runningMark = std::getenv("TEST_PREMATURE_EXIT_FILE");
    if (runningMark) {
        FILE* mark = std::fopen(runningMark, "w");
        if (mark)
            std::fclose(mark);
    }
    const char* only = argc > 1 ? argv[1] : nullptr;
    int passed = 0;
    int failed = 0;
    bool found = false;
    for (size_t i = 0; i < count; ++i) {
        if (only && std::strcmp(only, cases[i].name) != 0)
            continue;
        found = true;
        // The counter is not reset between cases, so only its change counts: 3 before and 5 after
        // is one failed case. A thread still running after its case would charge its failures to a
        // later one.
        const LONG before = failures;
        cases[i].run();
        const bool ok = failures == before;
        std::printf("%s %s\n", ok ? "PASS" : "FAIL", cases[i].name);
        ++(ok ? passed : failed);
    }
    // Without this a misspelt name would run nothing and still exit with 0.
    if (only && !found) {
        std::printf("no test case named %s\n", only);
        ++failed;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    if (runningMark)
        std::remove(runningMark);
    return failed == 0 ? 0 : 1;
}

std::wstring widen(unsigned codePage, const std::string& bytes)
{
    const int length = static_cast<int>(bytes.size());
    // The first call only measures. The explicit length carries embedded nulls through and adds no
    // terminator; empty input, or a failed conversion, measures 0 and gives an empty string.
    const int size = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    std::wstring text(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(codePage, 0, bytes.data(), length, &text[0], size);
    return text;
}

std::string narrow(unsigned codePage, const std::wstring& text)
{
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(codePage, 0, text.data(), length, &bytes[0], size, nullptr, nullptr);
    return bytes;
}

bool startProgram(const std::wstring& program, const std::wstring& arguments,
                  PROCESS_INFORMATION& process)
{
    // Kept in a local string because CreateProcessW may write to the command line it is given.
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    process = {};
    if (CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &process))
        return true;
    failCheck("cannot start " + show(commandLine), __FILE__, __LINE__);
    return false;
}

DWORD closeProgram(HWND window, PROCESS_INFORMATION& process, DWORD limit)
{
    if (window)
        PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, limit) != WAIT_OBJECT_0) {
        failCheck("the program is still running", __FILE__, __LINE__);
        TerminateProcess(process.hProcess, 1);
        // TerminateProcess returns before the process has ended, so without this wait the exit
        // code could read as STILL_ACTIVE.
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}
