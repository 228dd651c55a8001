// The Windows downloads under Wine, with the end-to-end checks: the zip
// unpacked into folders named in several scripts, and the installer
// installed, started from its Start-menu shortcut, upgraded and removed.
//
// Usage: windows-download-tests [gtest options] ZIP MSI NEWER_MSI
// NEWER_MSI is the same program packaged with a higher version. WINEPREFIX
// names the prefix, which the tests install into and then leave as it was.
#include "tests/e2e/program_fixture.h"

#include <X11/keysym.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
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

// Every line of the prefix's registry files but the keys' time stamps; Wine
// writes them out once its server has ended.
std::set<std::string> registryLines()
{
    std::system("wineserver -w");
    std::set<std::string> lines;
    for (const char* file : {"system.reg", "user.reg"}) {
        std::istringstream text(readFile(prefix / file));
        for (std::string line; std::getline(text, line);) {
            if (line.rfind("#time=", 0) == 0)
                continue;
            if (!line.empty() && line[0] == '[')
                line = line.substr(0, line.find(']') + 1);
            lines.insert(line);
        }
    }
    return lines;
}

// The version a download's name carries: texture-mapping-VERSION-windows-...
std::string versionOf(const fs::path& download)
{
    const std::string name = download.filename().string();
    const size_t start = std::string("texture-mapping-").size();
    return name.substr(start, name.find("-windows") - start);
}

class Installer : public WindowsDownload {
protected:
    // A copy an earlier run left installed would be upgraded, refuse a
    // downgrade or hide what the test's own install does.
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_FALSE(fs::exists(installFolder()))
            << "a copy is installed already, from an earlier run; remove it with wine msiexec /x";
        before = registryLines();
    }

    // Whatever a test leaves installed goes, and with it every file,
    // shortcut and registry value the installs brought. Windows Installer's
    // own keys may stay, empty; values Wine rewrites each session (its
    // display driver's date) are no install's.
    void TearDown() override
    {
        if (!installed.empty()) {
            EXPECT_EQ(msiexec("/x", installed, "uninstall"), 0)
                << report("uninstall.log") << report("uninstall.msi.log");
        }
        EXPECT_FALSE(fs::exists(installFolder()));
        EXPECT_TRUE(shortcuts().empty());
        std::string leftOver;
        for (const std::string& line : registryLines())
            if (installedLines.count(line) && line[0] != '[')
                leftOver += "\n" + line;
        EXPECT_EQ(leftOver, "") << "registry values left behind";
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
        for (const std::string& line : registryLines())
            if (!before.count(line))
                installedLines.insert(line);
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

    // The registry before the test, and the lines its installs added.
    std::set<std::string> before, installedLines;
    // The package last installed, which the teardown removes.
    fs::path installed;
};

TEST_F(Installer, InstallsForEveryUserAndItsShortcutRunsTheLitTexturedCube)
{
    ASSERT_NO_FATAL_FAILURE(install(msiPath));
    EXPECT_TRUE(fs::is_regular_file(installFolder() / programFile));
    EXPECT_TRUE(fs::is_regular_file(installFolder() / "vemi.bmp"));
    const std::vector<std::string> entries = appsEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].find("DisplayVersion    REG_SZ    " + versionOf(msiPath)),
              std::string::npos)
        << entries[0];
    EXPECT_NE(entries[0].find("Publisher    REG_SZ    The texture-mapping developers"),
              std::string::npos)
        << entries[0];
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
    EXPECT_NE(entries[0].find("REG_SZ    " + versionOf(newerMsiPath)), std::string::npos)
        << entries[0];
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
