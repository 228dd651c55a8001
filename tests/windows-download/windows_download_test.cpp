// The Windows downloads under Wine, with the end-to-end checks: what the zip
// holds, its program double-clicked in its folder and unpacked into folders
// named in several scripts, and the installer installed, started from its
// Start-menu shortcut, upgraded and removed.
//
// Usage: windows-download-tests [gtest options] ZIP MSI NEWER_MSI
// NEWER_MSI is the same program packaged with a higher version. WINEPREFIX
// names the prefix, which the tests install into and then leave as it was.
// The package's own tables (msitools' msiinfo) say what an install writes.
#include "tests/e2e/program_fixture.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// main sets these from the command line and the environment.
fs::path zipPath, msiPath, newerMsiPath, prefix;

const char* const programFile = "texture-mapping.exe";
const char* const uninstallKey = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// What a command of this machine's own prints, or nullopt when it fails.
std::optional<std::string> commandOutput(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string output;
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, read);
    return pclose(pipe) == 0 ? std::optional<std::string>(output) : std::nullopt;
}

std::string quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// One of the package's tables, row by row, each a list of its columns:
// msiinfo's export, whose first three lines name the columns, their types
// and the table's keys.
std::vector<std::vector<std::string>> packageTable(const fs::path& msi, const std::string& table)
{
    const std::optional<std::string> text =
        commandOutput("msiinfo export " + quoted(msi) + " " + table);
    std::vector<std::vector<std::string>> rows;
    if (!text)
        return rows;
    std::istringstream lines(*text);
    int header = 3;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (header > 0) {
            --header;
            continue;
        }
        std::vector<std::string> columns;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            columns.push_back(field);
        rows.push_back(columns);
    }
    return rows;
}

// The package's Property table as a map.
std::map<std::string, std::string> packageProperties(const fs::path& msi)
{
    std::map<std::string, std::string> properties;
    for (const std::vector<std::string>& row : packageTable(msi, "Property"))
        if (row.size() >= 2)
            properties[row[0]] = row[1];
    return properties;
}

// A GUID as Windows Installer writes it in its own keys' names: the first
// three groups reversed, then each byte of the rest with its digits swapped.
// {12345678-9ABC-DEF0-1234-56789ABCDEF0} is 87654321CBA90FED2143658709BADCFE.
std::string squished(const std::string& guid)
{
    std::string digits;
    for (char c : guid)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (digits.size() != 32)
        return {};
    std::string out(digits.rbegin() + 24, digits.rend());
    out.append(digits.rbegin() + 20, digits.rbegin() + 24);
    out.append(digits.rbegin() + 16, digits.rbegin() + 20);
    for (size_t at = 16; at < 32; at += 2) {
        out += digits[at + 1];
        out += digits[at];
    }
    return out;
}

// The path a shell link points at: the local base path of its link info,
// as the Shell Link format lays it out (a 76-byte header whose flags say
// whether an item list and the link info follow). Empty for anything else.
std::string shortcutTarget(const fs::path& path)
{
    const std::string link = readFile(path);
    const auto u16 = [&](size_t at) {
        return at + 2 <= link.size() ? uint32_t(uint8_t(link[at]) | uint8_t(link[at + 1]) << 8)
                                     : 0u;
    };
    const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    const uint32_t headerSize = 0x4c, hasItemList = 0x1, hasLinkInfo = 0x2;
    if (u32(0) != headerSize)
        return {};
    const uint32_t flags = u32(0x14);
    size_t info = headerSize;
    if (flags & hasItemList)
        info += 2 + u16(info);
    if (!(flags & hasLinkInfo) || info + 20 > link.size())
        return {};
    const size_t basePath = info + u32(info + 16);
    if (basePath >= link.size())
        return {};
    return link.substr(basePath, link.find('\0', basePath) - basePath);
}

class WindowsDownload : public ProgramTest {
protected:
    // Runs a Wine command such as msiexec to its end; its exit code (the low
    // byte of Windows' own), or -1 when it could not start or did not end.
    // What it printed goes to LOG in the work folder, for report().
    int runWine(const std::string& command, const std::vector<std::string>& args,
                const std::string& log = "wine.log")
    {
        Child child;
        if (!launch(child, command, args, server.display, workFolder + "/" + log))
            return -1;
        return waitForExit(child, exitTimeout).value_or(-1);
    }

    // A log of the work folder, whole, for a failure's message: the folder
    // goes when the test ends.
    std::string report(const std::string& log)
    {
        return "\n--- " + log + " ---\n" + readFile(workFolder + "/" + log) + "--- end of " + log +
               " ---";
    }

    // The lit, textured cube, and Up ends the program with 0.
    void expectCubeThenUpExitsWithZero()
    {
        const std::optional<Window> found = waitForWindow(display, mainTitle, windowTimeout);
        ASSERT_TRUE(found) << "no window titled \"" << mainTitle << "\"";
        window = *found;
        expectLitShippedImageOnTheCube();
        ASSERT_NO_FATAL_FAILURE(movePointerIntoWindow(150, 150));
        pressKey(display, XK_Up);
        EXPECT_EQ(waitForExit(program, exitTimeout), 0);
    }
};

// A folder name in each script, the Western code page's own letters first.
struct FolderCase {
    const char* name;
    const char* folder;
};

void PrintTo(const FolderCase& folder, std::ostream* out)
{
    *out << folder.name;
}

const FolderCase folderCases[] = {
    {"western", "Heruntergeladen für Jérôme & Zoë"},
    {"cyrillic", "Загрузки"},
    {"greek", "Λήψεις"},
    {"chinese", "下载"},
    // U+1D11E, a letter that UTF-16 writes as a surrogate pair.
    {"beyondBasicPlane", "Noten 𝄞"},
};

class UnpackedZip : public WindowsDownload, public testing::WithParamInterface<FolderCase> {};

// Started by its full path from the work folder, so the bitmap it shows was
// found beside it, not in the working folder.
TEST_P(UnpackedZip, RunsTheLitTexturedCubeAndUpExitsWithZero)
{
    const fs::path folder = fs::path(workFolder) / GetParam().folder;
    fs::create_directories(folder);
    const std::string unzip = "unzip -q '" + zipPath.string() + "' -d '" + folder.string() + "'";
    ASSERT_EQ(std::system(unzip.c_str()), 0) << unzip;
    const fs::path program = folder / zipPath.stem() / programFile;
    ASSERT_TRUE(fs::is_regular_file(program));
    ASSERT_NO_FATAL_FAILURE(launchProgram({}, program.string()));
    expectCubeThenUpExitsWithZero();
}

INSTANTIATE_TEST_SUITE_P(Scripts, UnpackedZip, testing::ValuesIn(folderCases),
                         [](const testing::TestParamInfo<FolderCase>& info) {
                             return std::string(info.param.name);
                         });

// A person double-clicks the program in the folder the zip unpacked, so it
// starts with that folder as its working folder.
class DoubleClickedZip : public WindowsDownload {};

TEST_F(DoubleClickedZip, TurnsWithNoErrorBoxAndUpExitsWithZero)
{
    const fs::path folder = fs::path(workFolder) / folderCases[0].folder;
    fs::create_directories(folder);
    const std::string unzip = "unzip -q '" + zipPath.string() + "' -d '" + folder.string() + "'";
    ASSERT_EQ(std::system(unzip.c_str()), 0) << unzip;
    const fs::path unpacked = folder / zipPath.stem();
    ASSERT_TRUE(fs::is_regular_file(unpacked / programFile));
    const fs::path before = fs::current_path();
    fs::current_path(unpacked);
    launchProgram({}, programFile);
    fs::current_path(before);
    ASSERT_FALSE(HasFatalFailure());
    const std::optional<Window> found = waitForWindow(display, mainTitle, windowTimeout);
    ASSERT_TRUE(found) << "no window titled \"" << mainTitle << "\": " << startUpState()
                       << report("program.log");
    window = *found;
    EXPECT_TRUE(mappedTopLevelWindows(display, "Error").empty())
        << "the program put up an error box";
    EXPECT_TRUE(keepsDrawing()) << "the window shows the same picture: the cube does not turn";
    ASSERT_NO_FATAL_FAILURE(movePointerIntoWindow(150, 150));
    pressKey(display, XK_Up);
    EXPECT_TRUE(
        waitUntil([&] { return mappedTopLevelWindows(display, mainTitle).empty(); }, exitTimeout))
        << "the window stays after Up";
    EXPECT_EQ(waitForExit(program, exitTimeout), 0);
}

// The zip's one folder, named as the zip is, holds the program, the bitmap
// it shows and the text that says how to run it.
TEST(Zip, HoldsTheProgramItsBitmapAndItsText)
{
    const std::optional<std::string> listing = commandOutput("unzip -Z1 " + quoted(zipPath));
    ASSERT_TRUE(listing) << "cannot list " << zipPath;
    std::istringstream lines(*listing);
    std::vector<std::string> entries;
    for (std::string line; std::getline(lines, line);)
        entries.push_back(line);
    const std::string folder = zipPath.stem().string() + "/";
    for (const char* file : {programFile, "vemi.bmp", "README.txt"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), folder + file), entries.end())
            << "no " << folder + file << " in " << zipPath << ":\n"
            << *listing;
}

// Linked statically, the program needs only DLLs that every Windows has.
TEST(Zip, ProgramNeedsOnlyDllsThatEveryWindowsHas)
{
    const fs::path program = fs::path(testing::TempDir()) / "zip-imports-test.exe";
    const std::string unzip =
        "unzip -p " + quoted(zipPath) + " '*/" + programFile + "' >" + quoted(program);
    ASSERT_EQ(std::system(unzip.c_str()), 0) << unzip;
    const std::optional<std::string> headers =
        commandOutput("x86_64-w64-mingw32-objdump -p " + quoted(program));
    fs::remove(program);
    ASSERT_TRUE(headers) << "x86_64-w64-mingw32-objdump cannot read the program";
    const std::vector<std::string> everyWindows = {"ADVAPI32.DLL", "GDI32.DLL",  "KERNEL32.DLL",
                                                   "OPENGL32.DLL", "USER32.DLL", "WINMM.DLL",
                                                   "MSVCRT.DLL"};
    std::istringstream lines(*headers);
    int imports = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::string mark = "DLL Name: ";
        const size_t at = line.find(mark);
        if (at == std::string::npos)
            continue;
        std::string dll = line.substr(at + mark.size());
        for (char& c : dll)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ++imports;
        EXPECT_NE(std::find(everyWindows.begin(), everyWindows.end(), dll), everyWindows.end())
            << "the program needs " << dll << ", which Windows does not have";
    }
    EXPECT_GT(imports, 0) << "objdump named no DLL the program imports:\n" << *headers;
}

// Notepad before Windows 10 1809 breaks lines only at CR LF, and shows a
// text written otherwise as one line.
TEST(Zip, ReadmeEndsEveryLineInCrLf)
{
    const std::optional<std::string> text =
        commandOutput("unzip -p " + quoted(zipPath) + " '*/README.txt'");
    ASSERT_TRUE(text && !text->empty()) << "no README.txt in " << zipPath;
    ASSERT_EQ(text->back(), '\n') << "its last line has no end";
    size_t lineStart = 0, number = 1;
    for (size_t at = 0; at < text->size(); ++at) {
        const char c = (*text)[at];
        if (c == '\n' || c == '\r') {
            ASSERT_TRUE(c == '\r' && at + 1 < text->size() && (*text)[at + 1] == '\n')
                << "line " << number
                << " does not end in CR LF: " << text->substr(lineStart, at - lineStart);
            at += c == '\r';
            lineStart = at + 1;
            ++number;
        }
    }
}

const fs::path installFolder()
{
    return prefix / "drive_c/Program Files/Texture Mapping";
}

// Wine 8 puts a per-machine package's shortcuts in the installing user's
// Programs folder, where Windows puts them in the one all users share; so
// either counts.
std::vector<fs::path> shortcuts()
{
    std::vector<fs::path> folders = {prefix /
                                     "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"};
    for (const fs::directory_entry& user : fs::directory_iterator(prefix / "drive_c/users"))
        folders.push_back(user.path() / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs");
    std::vector<fs::path> found;
    for (const fs::path& folder : folders)
        if (fs::is_regular_file(folder / "17 - Texture Mapping.lnk"))
            found.push_back(folder / "17 - Texture Mapping.lnk");
    return found;
}

// Wine writes its registry files out once its server has ended, which it
// does only when no program of the prefix runs: a test ends its own first,
// and waits a minute at most, so that one left running fails the test
// rather than hang it.
bool wineEnded()
{
    return std::system("timeout 60 wineserver -w") == 0;
}

// Every value of the prefix's registry, as its key's line and its own, with
// the keys' time stamps left out.
std::vector<std::string> registryValues()
{
    std::vector<std::string> values;
    for (const char* file : {"system.reg", "user.reg"}) {
        std::istringstream text(readFile(prefix / file));
        std::string key;
        for (std::string line; std::getline(text, line);) {
            if (line.rfind("#time=", 0) == 0 || line.empty())
                continue;
            if (line[0] == '[')
                key = line.substr(0, line.find(']') + 1);
            else if (!key.empty())
                values.push_back(key + " " + line);
        }
    }
    return values;
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// What names a thing of the packages' own in the registry, lower-cased, as
// Wine's registry files write it (every backslash doubled): their product,
// upgrade and component codes, braced and squished, the keys their
// Registry tables write, and the folder they install into. Whatever else
// changes meanwhile is Wine's own doing: its display driver, for one,
// records the screen's device while a program runs.
std::vector<std::string> ownNames(const std::vector<fs::path>& packages)
{
    std::vector<std::string> codes, names = {"c:\\\\program files\\\\texture mapping"};
    for (const fs::path& msi : packages) {
        const std::map<std::string, std::string> properties = packageProperties(msi);
        for (const char* code : {"ProductCode", "UpgradeCode"})
            if (properties.count(code))
                codes.push_back(properties.at(code));
        for (const std::vector<std::string>& row : packageTable(msi, "Component"))
            if (row.size() >= 2 && !row[1].empty())
                codes.push_back(row[1]);
        for (const std::vector<std::string>& row : packageTable(msi, "Registry"))
            if (row.size() >= 3) {
                std::string key;
                for (char c : row[2])
                    key += c == '\\' ? std::string("\\\\") : std::string(1, c);
                names.push_back(lowerCase(key));
            }
    }
    for (const std::string& code : codes) {
        names.push_back(lowerCase(code));
        names.push_back(lowerCase(squished(code)));
    }
    return names;
}

// The version a download's name carries: texture-mapping-VERSION-windows-...
std::string versionOf(const fs::path& download)
{
    const std::string name = download.filename().string();
    const size_t start = std::string("texture-mapping-").size();
    return name.substr(start, name.find("-windows") - start);
}

// The version Apps shows for an installer: its name's in four numbers, a
// release's three and a snapshot's count, RELEASE+gitCOUNT.HASH (0 for a
// release), as docs/packages.md tells.
std::string windowsVersionOf(const fs::path& download)
{
    const std::string version = versionOf(download);
    const size_t plus = version.find('+');
    if (plus == std::string::npos)
        return version + ".0";
    const size_t count = version.find("+git") + 4;
    return version.substr(0, plus) + "." + version.substr(count, version.find('.', count) - count);
}

class Installer : public WindowsDownload {
protected:
    // A copy an earlier test left installed would be upgraded, refuse a
    // downgrade or hide what this test's own install does.
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_FALSE(fs::exists(installFolder()))
            << "a copy is installed already, from an earlier test; remove it with wine msiexec /x";
    }

    // The program goes first, for Wine to end; then whatever the test left
    // installed, and with it every file, shortcut and registry value of the
    // packages'. Windows Installer's own keys may stay, empty.
    void TearDown() override
    {
        stopChild(program);
        if (!installed.empty()) {
            EXPECT_EQ(msiexec("/x", installed, "uninstall"), 0)
                << report("uninstall.log") << report("uninstall.msi.log");
        }
        EXPECT_FALSE(fs::exists(installFolder()));
        EXPECT_TRUE(shortcuts().empty());
        if (wineEnded()) {
            const std::vector<std::string> names = ownNames({msiPath, newerMsiPath});
            std::string leftOver;
            for (const std::string& value : registryValues()) {
                const std::string lower = lowerCase(value);
                if (std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                        return lower.find(name) != std::string::npos;
                    }))
                    leftOver += "\n" + value;
            }
            EXPECT_EQ(leftOver, "") << "registry values left behind";
        } else {
            ADD_FAILURE() << "Wine did not end within a minute: a program still runs";
        }
        ProgramTest::TearDown();
    }

    // msiexec ACTION PACKAGE /qn, with Windows Installer's own verbose log
    // beside what msiexec prints: NAME.log and NAME.msi.log. Wine maps Z: to
    // the root of this machine's files.
    int msiexec(const std::string& action, const fs::path& msi, const std::string& name)
    {
        return runWine(
            "msiexec",
            {action, msi.string(), "/qn", "/l*v", "Z:" + workFolder + "/" + name + ".msi.log"},
            name + ".log");
    }

    void install(const fs::path& msi)
    {
        ASSERT_EQ(msiexec("/i", msi, "install"), 0)
            << "installing " << msi << report("install.log") << report("install.msi.log");
        installed = msi;
    }

    // The Apps entries named after the program, each as its DisplayVersion
    // and Publisher lines.
    std::vector<std::string> appsEntries()
    {
        runWine("reg", {"query", uninstallKey, "/s"}, "reg.log");
        std::istringstream text(readFile(workFolder + "/reg.log"));
        std::vector<std::string> entries;
        std::string entry;
        bool ours = false;
        for (std::string line; std::getline(text, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.rfind("HKEY_", 0) == 0) {
                if (ours)
                    entries.push_back(entry);
                entry.clear();
                ours = false;
            }
            if (line.find("DisplayName    REG_SZ    17 - Texture Mapping") != std::string::npos)
                ours = true;
            if (line.find("DisplayVersion") != std::string::npos ||
                line.find("Publisher") != std::string::npos)
                entry += line.substr(line.find_first_not_of(' ')) + "\n";
        }
        if (ours)
            entries.push_back(entry);
        return entries;
    }

    // What a person's click on the shortcut starts: its target, read from
    // the shortcut itself and started as Windows starts it. Wine's start
    // would follow the shortcut too, but Wine 10's start /wait no longer
    // waits for a shortcut's target (measured: it ended at once while the
    // program ran on), so the exit code it gives is not the program's.
    void startFromShortcut()
    {
        const std::vector<fs::path> found = shortcuts();
        ASSERT_EQ(found.size(), 1u) << "no Start-menu shortcut";
        const std::string target = shortcutTarget(found[0]);
        ASSERT_EQ(target, "C:\\Program Files\\Texture Mapping\\texture-mapping.exe");
        ASSERT_NO_FATAL_FAILURE(launchProgram({}, target));
    }

    // What Windows Installer records of the package's product installed
    // in the registry's HKLM, for every user, or in HKCU, for the installing
    // user alone: its values, as reg prints them; nullopt if nothing.
    std::optional<std::string> productRecord(const fs::path& msi, const std::string& root)
    {
        const std::string products = root == "HKLM"
                                         ? "HKLM\\Software\\Classes\\Installer\\Products\\"
                                         : "HKCU\\Software\\Microsoft\\Installer\\Products\\";
        const std::string code = packageProperties(msi)["ProductCode"];
        if (code.empty() || runWine("reg", {"query", products + squished(code)}, "reg.log") != 0)
            return std::nullopt;
        return readFile(workFolder + "/reg.log");
    }

    // The package last installed, which the teardown removes.
    fs::path installed;
};

// The file a Windows path on drive C: names in the prefix; "PATH,INDEX", as
// an Apps entry's icon may be given, names the file PATH.
fs::path inPrefix(std::string path)
{
    const size_t index = path.rfind(',');
    if (index != std::string::npos && path.find('\\', index) == std::string::npos)
        path.erase(index);
    if (path.size() < 3 || std::toupper(static_cast<unsigned char>(path[0])) != 'C' ||
        path.compare(1, 2, ":\\") != 0)
        return {};
    std::replace(path.begin(), path.end(), '\\', '/');
    return prefix / "drive_c" / path.substr(3);
}

// The value that reg's line "NAME    TYPE    VALUE" gives for NAME.
std::string entryValue(const std::string& entry, const std::string& name)
{
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line.erase(0, line.find_first_not_of(' '));
        if (line.rfind(name + "    ", 0) == 0) {
            const size_t type = line.find_first_not_of(' ', name.size());
            const size_t value = line.find("    ", type);
            return value == std::string::npos ? "" : line.substr(value + 4);
        }
    }
    return {};
}

// Windows installs a package for the installing user alone unless it sets
// ALLUSERS; Wine puts the files under Program Files and the Apps entry under
// HKLM either way, but records the product's scope as Windows does.
TEST_F(Installer, InstallsForEveryUserAndItsShortcutRunsTheLitTexturedCube)
{
    EXPECT_EQ(packageProperties(msiPath)["ALLUSERS"], "1");
    ASSERT_NO_FATAL_FAILURE(install(msiPath));
    const std::optional<std::string> record = productRecord(msiPath, "HKLM");
    EXPECT_TRUE(record) << "not installed for every user";
    EXPECT_FALSE(productRecord(msiPath, "HKCU")) << "installed for the installing user alone";
    EXPECT_TRUE(fs::is_regular_file(installFolder() / programFile));
    EXPECT_TRUE(fs::is_regular_file(installFolder() / "vemi.bmp"));
    const std::vector<std::string> entries = appsEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entryValue(entries[0], "DisplayVersion"), windowsVersionOf(msiPath)) << entries[0];
    EXPECT_EQ(entryValue(entries[0], "Publisher"), "The texture-mapping developers") << entries[0];
    // The icon Apps shows for the product is the program's own: Windows
    // Installer keeps a copy of the file it comes from.
    const fs::path icon = inPrefix(entryValue(record.value_or(""), "ProductIcon"));
    ASSERT_TRUE(fs::is_regular_file(icon)) << "the product has no icon: " << record.value_or("");
    EXPECT_TRUE(readFile(icon) == readFile(installFolder() / programFile))
        << icon << " is not the program";
    ASSERT_NO_FATAL_FAILURE(startFromShortcut());
    expectCubeThenUpExitsWithZero();
}

TEST_F(Installer, InstalledWithoutItsBitmapShowsTwoErrorBoxesThenExitsWithOne)
{
    ASSERT_NO_FATAL_FAILURE(install(msiPath));
    fs::remove(installFolder() / "vemi.bmp");
    ASSERT_NO_FATAL_FAILURE(launchProgram({}, (installFolder() / programFile).string()));
    expectTwoErrorBoxesThenExitWithOne();
}

TEST_F(Installer, NewerVersionUpgradesInPlace)
{
    ASSERT_NO_FATAL_FAILURE(install(msiPath));
    ASSERT_NO_FATAL_FAILURE(install(newerMsiPath));
    const std::vector<std::string> entries = appsEntries();
    ASSERT_EQ(entries.size(), 1u) << "the older version's entry stayed";
    EXPECT_EQ(entryValue(entries[0], "DisplayVersion"), windowsVersionOf(newerMsiPath)) << entries[0];
    ASSERT_NO_FATAL_FAILURE(startFromShortcut());
    expectCubeThenUpExitsWithZero();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const char* const wineprefix = std::getenv("WINEPREFIX");
    if (argc != 4 || !wineprefix || !fs::is_regular_file(argv[1]) ||
        !fs::is_regular_file(argv[2]) || !fs::is_regular_file(argv[3])) {
        std::cerr << "usage: WINEPREFIX=PREFIX windows-download-tests [gtest options] "
                     "ZIP MSI NEWER_MSI\n";
        return 2;
    }
    zipPath = fs::absolute(argv[1]);
    msiPath = fs::absolute(argv[2]);
    newerMsiPath = fs::absolute(argv[3]);
    prefix = wineprefix;
    return RUN_ALL_TESTS();
}
