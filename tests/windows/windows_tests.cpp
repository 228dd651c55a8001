// The Windows tests, run under Wine: the entry adapter through the probe
// program, started the way the system starts a program, and the platform
// layer's folder and error box.
#include "app/windows/toolkit_window_class.h"
#include "platform/message_box.h"
#include "tests/windows/check.h"
#include "tests/windows/test_support.h"

#include <windows.h>

#include <cstdio>
#include <vector>

// What the recording main returns, and so the probe's exit code when main is
// reached.
static const DWORD probeExitCode = 42;
// Long enough for a slow machine; a hung probe or box fails instead of
// stalling the run.
static const DWORD waitLimit = 20000;

// Spaces, and letters beyond ASCII that the Western code page has; its € is
// where that page and Latin-1 differ.
static const wchar_t oddFolderName[] = L"Ordner mit Leerzeichen äöü €";

// Everything the tests make goes under runs\ beside the driver; each test
// lays out what it needs over whatever an earlier run left there.
static std::wstring workFolder()
{
    const std::wstring folder = driverFolder() + L"runs\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

static std::wstring recordPath()
{
    return workFolder() + L"record.txt";
}

// A folder made of the given names, one inside the other, under the work
// folder; the result has no trailing backslash.
static std::wstring makeFolder(const std::vector<std::wstring>& names)
{
    std::wstring folder = workFolder();
    folder.pop_back();
    for (const std::wstring& name : names) {
        folder += L"\\" + name;
        if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            failCheck("cannot make " + show(folder), __FILE__, __LINE__);
    }
    return folder;
}

// Copies the probe into the folder, with a small bitmap beside it or none;
// the result is the copy's full path.
static std::wstring placeProbe(const std::wstring& folder, bool withBitmap,
                               const wchar_t* name = L"entry-probe.exe")
{
    const std::wstring probe = folder + L"\\" + name;
    if (!CopyFileW((driverFolder() + name).c_str(), probe.c_str(), FALSE))
        failCheck("cannot copy the probe to " + show(probe), __FILE__, __LINE__);
    const std::wstring bitmap = folder + L"\\vemi.bmp";
    DeleteFileW(bitmap.c_str());
    if (withBitmap && !writeBytes(bitmap, testBitmap()))
        failCheck("cannot write " + show(bitmap), __FILE__, __LINE__);
    return probe;
}

static void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Starts the program with the command line the system would build for
// `program arguments`, and waits for its exit code. This thread's windows
// keep answering meanwhile: bringing one of them to the front is carried out
// through their messages.
static DWORD runProgram(const std::wstring& program, const std::wstring& arguments)
{
    PROCESS_INFORMATION process;
    if (!startProgram(program, arguments, process))
        return ~DWORD(0);
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= waitLimit) {
            failCheck("still running: " + show(program) + " " + show(arguments), __FILE__,
                      __LINE__);
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, INFINITE);
            break;
        }
        if (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, waitLimit - elapsed,
                                      QS_ALLINPUT) == WAIT_OBJECT_0)
            break;
        pumpMessages();
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

// What the recording main wrote down; present is false when main never ran.
struct Record {
    bool present = false;
    std::string argc;
    std::vector<std::string> argv;
    std::string argvEnd;
    std::string folder;
    std::string bitmap;
    std::string narrow = "(none)";
};

static std::string decodeBytes(const std::string& value)
{
    if (value.compare(0, 4, "hex:") != 0)
        return value;
    std::string bytes;
    for (size_t i = 4; i + 1 < value.size(); i += 2)
        bytes += static_cast<char>(std::stoi(value.substr(i, 2), nullptr, 16));
    return bytes;
}

static Record readRecord()
{
    Record record;
    FILE* file = _wfopen(recordPath().c_str(), L"rb");
    if (!file)
        return record;
    record.present = true;
    char line[65536];
    while (std::fgets(line, sizeof line, file)) {
        std::string text = line;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        const size_t equals = text.find('=');
        const std::string key = text.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : text.substr(equals + 1);
        if (key == "argc")
            record.argc = value;
        else if (key == "argv")
            record.argv.push_back(decodeBytes(value));
        else if (key == "argvEnd")
            record.argvEnd = value;
        else if (key == "folder")
            record.folder = decodeBytes(value);
        else if (key == "bitmap")
            record.bitmap = value;
        else if (key == "narrow")
            record.narrow = decodeBytes(value);
    }
    std::fclose(file);
    return record;
}

// Runs the probe once and hands back what its main saw, checking on the way
// that the adapter reached main and returned main's result.
static Record runProbe(const std::wstring& probe, const std::wstring& arguments)
{
    DeleteFileW(recordPath().c_str());
    CHECK_EQ(runProgram(probe, arguments), probeExitCode);
    const Record record = readRecord();
    CHECK(record.present);
    return record;
}

static void emptyCommandLine()
{
    // The runtime skips the blanks after the program's name, so a command
    // line of blanks reaches the adapter empty.
    const std::wstring probe = placeProbe(makeFolder({oddFolderName}), false);
    for (const wchar_t* arguments : {L"", L"   "}) {
        const Record record = runProbe(probe, arguments);
        CHECK_EQ(record.argc, std::string("1"));
        CHECK_EQ(record.argv.size(), 1u);
        CHECK_EQ(record.argvEnd, std::string("null"));
    }
}

static void commandLineKeptWhole()
{
    const std::wstring probe = placeProbe(makeFolder({oddFolderName}), false);
    const wchar_t* const commandLines[] = {
        L"two words",
        L"\"quoted words\" and  two spaces",
        L"-geometry 240x320 -display :0",
        L"tab\tinside, and a trailing blank ",
        L"Grüße \"für €\"",
    };
    for (const wchar_t* commandLine : commandLines) {
        const Record record = runProbe(probe, commandLine);
        CHECK_EQ(record.argc, std::string("2"));
        CHECK_EQ(record.argv.size(), 2u);
        if (record.argv.size() == 2)
            CHECK_EQ(fromCodePage(record.argv[1]), std::wstring(commandLine));
        CHECK_EQ(record.argvEnd, std::string("null"));
    }
}

static void argv0IsFullPath()
{
    const std::vector<std::vector<std::wstring>> folders = {
        {L"plain"},
        {oddFolderName},
        {oddFolderName, L"und noch ein Ordner ß"},
    };
    for (const std::vector<std::wstring>& folder : folders) {
        const std::wstring probe = placeProbe(makeFolder(folder), false);
        const Record record = runProbe(probe, L"two words");
        CHECK(!record.argv.empty());
        if (!record.argv.empty())
            CHECK_EQ(fromCodePage(record.argv[0]), probe);
    }
}

// ctest starts the probe from a folder whose path is longer than MAX_PATH
// (CMakeLists.txt). A buffer of MAX_PATH gets that path back cut off, and on
// Wine, as on Windows XP, without its terminator: main must get it whole.
static void entryFromFolderLongerThanMaxPath()
{
    const std::wstring probe = driverFolder() + L"entry-probe.exe";
    CHECK(probe.size() > MAX_PATH);
    const Record record = readRecord();
    CHECK(record.present);
    CHECK_EQ(record.argc, std::string("2"));
    CHECK_EQ(record.argv.size(), 2u);
    if (record.argv.size() == 2) {
        CHECK_EQ(fromCodePage(record.argv[0]), probe);
        CHECK_EQ(record.argv[1], std::string("two words"));
    }
}

// A top-level window of the given class, shown, standing in for the
// toolkit's window or for some other program's.
static HWND openWindow(const wchar_t* className)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    const HWND window =
        CreateWindowW(className, className, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150,
                      nullptr, nullptr, windowClass.hInstance, nullptr);
    pumpMessages();
    return window;
}

// Gives the system a moment to carry out a change of foreground window.
static HWND foregroundAfterMessages(HWND expected)
{
    for (int i = 0; i < 50 && GetForegroundWindow() != expected; ++i) {
        pumpMessages();
        Sleep(20);
    }
    return GetForegroundWindow();
}

static void secondStartBringsRunningWindowForward()
{
    const std::wstring probe = placeProbe(makeFolder({oddFolderName}), false);
    const HWND running = openWindow(toolkitWindowClass);
    const HWND other = openWindow(L"another program");
    CHECK(running != nullptr);
    CHECK(other != nullptr);
    SetForegroundWindow(other);
    CHECK(foregroundAfterMessages(other) == other);

    DeleteFileW(recordPath().c_str());
    CHECK_EQ(runProgram(probe, L"two words"), 0u);
    CHECK(!readRecord().present);
    CHECK(foregroundAfterMessages(running) == running);

    DestroyWindow(other);
    DestroyWindow(running);
    pumpMessages();
}

static void executableFolderOpensBitmap()
{
    const std::wstring folder = makeFolder({oddFolderName});
    const std::wstring probe = placeProbe(folder, true);
    Record record = runProbe(probe, L"");
    CHECK(!record.folder.empty() && record.folder.back() == '\\');
    CHECK_EQ(fromCodePage(record.folder), folder + L"\\");
    CHECK_EQ(record.bitmap, std::string("4x2 ") + testBitmapFirstPixel);

    // Without the file beside it the same path opens nothing, so the check
    // above did find the file.
    placeProbe(folder, false);
    record = runProbe(probe, L"");
    CHECK_EQ(record.bitmap, std::string("unopened"));
}

// Folders named in scripts the Western code page lacks. The probe that
// carries the program's manifest runs, as the program does, with UTF-8 for
// its ANSI code page, and finds its bitmap in each. The plain one runs with
// the system's page, as the program does on Windows before 10 1903, which
// ignore the manifest: that page writes the first names as '?'s, and would
// write "Łódź", left to its best fit, as "Lódz", the folder beside it with a
// bitmap of its own; so the folder is unknown, and the reader reports a
// missing bitmap. The program's name is unknown there too, and main gets ""
// for it, never the look-alike.
static void folderOutsideCodePage()
{
    const std::vector<std::wstring> names = {L"папка", L"文件夹", L"Łódź", L"Noten \U0001D11E"};
    placeProbe(makeFolder({L"Lódz"}), true);
    for (const std::wstring& name : names) {
        const std::wstring folder = makeFolder({name});
        const std::wstring utf8Probe = placeProbe(folder, true, L"entry-probe-utf8.exe");
        Record record = runProbe(utf8Probe, L"");
        CHECK_EQ(widen(CP_UTF8, record.folder), folder + L"\\");
        CHECK_EQ(record.bitmap, std::string("4x2 ") + testBitmapFirstPixel);
        CHECK_EQ(record.argv.size(), 1u);
        if (!record.argv.empty())
            CHECK_EQ(widen(CP_UTF8, record.argv[0]), utf8Probe);
        if (GetACP() == CP_UTF8)
            continue;
        record = runProbe(placeProbe(folder, true), L"");
        CHECK_EQ(record.folder, std::string());
        CHECK_EQ(record.bitmap, std::string("unopened"));
        CHECK_EQ(record.argv.size(), 1u);
        if (!record.argv.empty())
            CHECK_EQ(record.argv[0], std::string());
    }

    // A name UTF-16 cannot write, with an unpaired surrogate, of which Wine
    // makes no folder: its path comes out unknown in either page, never as
    // the folder of some other name.
    SetEnvironmentVariableW(L"ENTRY_NARROW", L"C:\\Noten \xD834\\");
    const std::wstring folder = makeFolder({L"plain"});
    for (const wchar_t* probe : {L"entry-probe-utf8.exe", L"entry-probe.exe"})
        CHECK_EQ(runProbe(placeProbe(folder, false, probe), L"").narrow, std::string());
    SetEnvironmentVariableW(L"ENTRY_NARROW", nullptr);
}

// The box is watched from a second thread, as a person would see it: found
// by its caption, looked over, and dismissed with a click on OK.
struct BoxWatch {
    std::wstring text;
    // The thread the box must come from; 0 for a box of another process.
    DWORD boxThread;
    volatile LONG pressed;
    volatile LONG returned;
};

static BOOL CALLBACK collectButton(HWND child, LPARAM buttons)
{
    wchar_t className[64] = {};
    GetClassNameW(child, className, 64);
    if (lstrcmpiW(className, L"Button") == 0)
        reinterpret_cast<std::vector<HWND>*>(buttons)->push_back(child);
    return TRUE;
}

static std::wstring windowText(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

static void clickOn(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, click, sizeof click[0]);
}

// A box left up would hold the test up for good, so a watch that cannot
// press OK ends the test program.
static void abandonBox(const char* why, int line)
{
    failCheck(why, __FILE__, line);
    std::printf("0 passed, 1 failed\n");
    std::fflush(stdout);
    ExitProcess(1);
}

static DWORD WINAPI watchBox(void* parameter)
{
    BoxWatch& watch = *static_cast<BoxWatch*>(parameter);
    HWND box = nullptr;
    // The box exists a moment before it is shown.
    for (DWORD waited = 0; !box && waited < waitLimit; waited += 50) {
        box = FindWindowW(L"#32770", L"Error");
        if (!box || !IsWindowVisible(box)) {
            box = nullptr;
            Sleep(50);
        }
    }
    if (!box)
        abandonBox("no box captioned \"Error\" came up", __LINE__);
    DWORD boxProcess = 0;
    const DWORD boxThread = GetWindowThreadProcessId(box, &boxProcess);
    if (watch.boxThread)
        CHECK_EQ(boxThread, watch.boxThread);
    else
        CHECK(boxProcess != GetCurrentProcessId());
    CHECK(GetWindow(box, GW_OWNER) == nullptr);
    // A message box's text is the static control of the fixed id 0xFFFF.
    CHECK_EQ(windowText(GetDlgItem(box, 0xFFFF)), watch.text);
    std::vector<HWND> buttons;
    EnumChildWindows(box, collectButton, reinterpret_cast<LPARAM>(&buttons));
    CHECK_EQ(buttons.size(), 1u);
    if (buttons.empty())
        abandonBox("the box has no button", __LINE__);
    CHECK_EQ(GetDlgCtrlID(buttons[0]), IDOK);
    CHECK_EQ(windowText(buttons[0]), std::wstring(L"OK"));

    Sleep(300);
    CHECK(!watch.returned);
    InterlockedExchange(&watch.pressed, 1);
    clickOn(buttons[0]);
    for (DWORD waited = 0; !watch.returned; waited += 50) {
        if (waited >= waitLimit)
            abandonBox("the box stayed up after OK was clicked", __LINE__);
        Sleep(50);
    }
    return 0;
}

static void errorBoxWaitsForOk()
{
    CHECK(FindWindowW(L"#32770", L"Error") == nullptr);
    // Text beyond ASCII shows that the narrow text arrives whole in UTF-16.
    BoxWatch watch;
    watch.text = L"Datei für € fehlt";
    watch.boxThread = GetCurrentThreadId();
    watch.pressed = 0;
    watch.returned = 0;
    const std::string text = toCodePage(watch.text);
    CHECK(!text.empty());

    const HANDLE watcher = CreateThread(nullptr, 0, watchBox, &watch, 0, nullptr);
    showErrorBox(text.c_str());
    InterlockedExchange(&watch.returned, 1);
    WaitForSingleObject(watcher, INFINITE);
    CloseHandle(watcher);

    CHECK(watch.pressed);
    CHECK(FindWindowW(L"#32770", L"Error") == nullptr);
}

// The probe started with a command line the code page cannot say: the
// adapter says so in the box, which waits for OK, and ends with 1 before
// main runs.
static void expectCommandLineRefused(const std::wstring& probe, const wchar_t* commandLine)
{
    BoxWatch watch;
    watch.text = L"Command line outside the code page";
    watch.boxThread = 0;
    watch.pressed = 0;
    watch.returned = 0;
    DeleteFileW(recordPath().c_str());
    const HANDLE watcher = CreateThread(nullptr, 0, watchBox, &watch, 0, nullptr);
    CHECK_EQ(runProgram(probe, commandLine), 1u);
    InterlockedExchange(&watch.returned, 1);
    WaitForSingleObject(watcher, INFINITE);
    CloseHandle(watcher);
    CHECK(watch.pressed);
    CHECK(!readRecord().present);
}

// Words in scripts the Western code page lacks reach main exactly where the
// ANSI code page is UTF-8, as the program's manifest makes it. Under the
// system's page they are refused: left to its best fit, that page would
// hand the toolkit "Lódz" for "Łódź", and '?' for the rest. A command line
// that is not UTF-16 at all, with an unpaired surrogate, is refused in
// either page.
static void commandLineOutsideCodePage()
{
    const std::wstring folder = makeFolder({L"plain"});
    const std::wstring utf8Probe = placeProbe(folder, false, L"entry-probe-utf8.exe");
    const std::wstring plainProbe = placeProbe(folder, false);
    for (const wchar_t* commandLine : {L"Łódź", L"папка 文件夹", L"Noten \U0001D11E"}) {
        const Record record = runProbe(utf8Probe, commandLine);
        CHECK_EQ(record.argc, std::string("2"));
        CHECK_EQ(record.argv.size(), 2u);
        if (record.argv.size() == 2)
            CHECK_EQ(widen(CP_UTF8, record.argv[1]), std::wstring(commandLine));
        if (GetACP() != CP_UTF8)
            expectCommandLineRefused(plainProbe, commandLine);
    }
    for (const std::wstring& probe : {utf8Probe, plainProbe})
        expectCommandLineRefused(probe, L"Noten \xD834");
}

// The real program, with its bitmap, in the folder beside the driver where
// the build puts them.
static std::wstring realProgram()
{
    return driverFolder() + L"program\\texture-mapping.exe";
}

static const wchar_t mainTitle[] = L"17 - Texture Mapping";

static BOOL CALLBACK countToolkitWindow(HWND window, LPARAM count)
{
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (lstrcmpW(className, toolkitWindowClass) == 0 && windowText(window) == mainTitle)
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

static int toolkitWindows()
{
    int count = 0;
    EnumWindows(countToolkitWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Starts the real program with the command line the system would build for
// `program arguments`, and waits for its main window; null if none comes.
static HWND startRealProgram(const std::wstring& arguments, PROCESS_INFORMATION& process)
{
    if (!startProgram(realProgram(), arguments, process))
        return nullptr;
    HWND window = nullptr;
    for (DWORD waited = 0; !window && waited < waitLimit; waited += 50) {
        window = FindWindowW(toolkitWindowClass, mainTitle);
        if (!window || !IsWindowVisible(window)) {
            window = nullptr;
            Sleep(50);
        }
    }
    CHECK(window != nullptr);
    return window;
}

// Closes the window, as its close button does, and checks that the program
// then ends with exit code 0.
static void closeRealProgram(HWND window, PROCESS_INFORMATION& process)
{
    CHECK_EQ(closeProgram(window, process, waitLimit), 0ul);
}

// The toolkit takes -geometry and its size as two arguments; handed the two
// words as one, as the adapter hands them, it leaves the window at its
// default size, which a split command line would have changed.
static void programGetsCommandLineWhole()
{
    PROCESS_INFORMATION process;
    const HWND window = startRealProgram(L"-geometry 240x320", process);
    if (window) {
        RECT client = {};
        GetClientRect(window, &client);
        CHECK_EQ(client.right - client.left, 300l);
        CHECK_EQ(client.bottom - client.top, 300l);
    }
    closeRealProgram(window, process);
}

// The single-instance rule against a window the toolkit really made: the
// second copy finds it, brings it forward and ends with 0, having made no
// window of its own; closing the first then ends it with 0 too.
static void secondCopyOfTheProgram()
{
    PROCESS_INFORMATION first;
    const HWND running = startRealProgram(L"", first);
    if (running) {
        const HWND other = openWindow(L"another program");
        SetForegroundWindow(other);
        CHECK(foregroundAfterMessages(other) == other);

        CHECK_EQ(runProgram(realProgram(), L""), 0u);
        CHECK_EQ(toolkitWindows(), 1);
        CHECK(foregroundAfterMessages(running) == running);
        DestroyWindow(other);
        pumpMessages();
    }
    closeRealProgram(running, first);
}

// ctest runs each case alone, by its name here: CMakeLists.txt reads them
// from this table.
static const TestCase testCases[] = {
    {"empty-command-line", emptyCommandLine},
    {"command-line-kept-whole", commandLineKeptWhole},
    {"argv0-full-path", argv0IsFullPath},
    {"second-start", secondStartBringsRunningWindowForward},
    {"executable-folder", executableFolderOpensBitmap},
    {"folder-outside-code-page", folderOutsideCodePage},
    {"command-line-outside-code-page", commandLineOutsideCodePage},
    {"folder-longer-than-max-path", folderLongerThanMaxPath},
    {"entry-from-folder-longer-than-max-path", entryFromFolderLongerThanMaxPath},
    {"error-box", errorBoxWaitsForOk},
    {"bitmap-past-2-gib", bitmapPast2Gib},
    {"second-copy-of-the-program", secondCopyOfTheProgram},
    {"program-gets-command-line-whole", programGetsCommandLineWhole},
};

int main(int argc, char** argv)
{
    std::printf("ANSI code page %u\n", GetACP());
    SetEnvironmentVariableW(L"ENTRY_RECORD", recordPath().c_str());
    return runTestCases(testCases, sizeof testCases / sizeof testCases[0], argc, argv);
}
