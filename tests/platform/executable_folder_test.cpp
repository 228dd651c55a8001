// The executable-folder lookup run from folders whose paths are as long as
// its first buffer and longer, up to the longest path Linux will start a
// program from. A program's own path cannot be changed while it runs, so a
// small program that prints what it finds is copied there and run.
#include "platform/executable_folder.h"

#include "tests/support/named_case.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

struct PathCase : NamedCase {
    size_t length; // of the copy's folder, with its trailing separator
};

class ExecutableFolderTest : public testing::TestWithParam<PathCase> {
protected:
    void TearDown() override
    {
        if (!top.empty())
            std::filesystem::remove_all(top);
    }
    std::string top; // the first folder made, which holds all the others
};

// Runs command and returns what it printed; fails the test unless it exits 0.
std::string outputOf(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "could not run " << command;
        return output;
    }
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return output;
}

TEST_P(ExecutableFolderTest, IsFoundWhateverThePathsLength)
{
    const size_t length = GetParam().length;
    const std::string name = "print-executable-folder";
    const std::string base = executableFolder();
    ASSERT_FALSE(base.empty());
    top = base + "long-path";
    if (top.size() + 3 > length)
        GTEST_SKIP() << "the build folder's own path is too long for " << length << " bytes";

    // Folders of up to 200 bytes each (a name may have 255) until the copy's
    // folder is exactly length bytes long.
    std::string folder = top + "/d";
    size_t last = 1;
    while (folder.size() + 1 < length) {
        if (last >= 200 && length - (folder.size() + 1) >= 2) {
            folder += "/d";
            last = 1;
        } else {
            folder += 'd';
            ++last;
        }
    }
    folder += '/';
    ASSERT_EQ(folder.size(), length);
    std::filesystem::create_directories(folder);
    const std::string copy = folder + name;
    std::filesystem::copy_file(FOLDER_PRINTER, copy);

    EXPECT_EQ(outputOf(std::string(PROGRAM_LAUNCHER) + " '" + copy + "'"), folder);
}

// The first buffer holds 256 bytes. Cut there, a path whose folder fits
// still gives that folder; one byte more and only the parent is left. Linux
// starts no program whose path, with its terminator, passes 4096 bytes.
INSTANTIATE_TEST_SUITE_P(Lengths, ExecutableFolderTest,
                         testing::Values(PathCase{{"FillsTheFirstBuffer"}, 256},
                                         PathCase{{"OneByteMore"}, 257},
                                         PathCase{{"NearTheLongestLinuxStarts"}, 4000}),
                         testing::PrintToStringParamName());

} // namespace
