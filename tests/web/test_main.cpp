// The web tests' main: GoogleTest's, and the end of its premature-exit
// protocol, which finish-or-fail relies on. GoogleTest 1.16 (Debian 13's)
// keeps that protocol only where it has death tests, which the web has not:
// so the file is removed here, once every test has run, and a program that
// ends before that leaves it.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (const char* marker = std::getenv("TEST_PREMATURE_EXIT_FILE"))
        std::remove(marker);
    return result;
}
