// A fresh folder for one test's files, under the system's temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Its path, the name made from prefix; empty when it cannot be made.
inline std::string makeWorkFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// The fixture of a test that keeps its files in workFolder, made before the
// test and removed after it.
class WorkFolderTest : public testing::Test {
protected:
    explicit WorkFolderTest(std::string prefix) : prefix(std::move(prefix)) {}
    void SetUp() override
    {
        workFolder = makeWorkFolder(prefix);
        ASSERT_FALSE(workFolder.empty()) << "cannot make a work folder";
    }
    void TearDown() override
    {
        if (!workFolder.empty())
            std::filesystem::remove_all(workFolder);
    }

    std::string workFolder;

private:
    std::string prefix;
};
