// Prints the folder the executable-folder lookup finds for this program: the
// lookup's test copies it into folders of chosen lengths and runs it there.
#include "platform/executable_folder.h"

#include <cstdio>

int main()
{
    const std::string folder = executableFolder();
    std::fwrite(folder.data(), 1, folder.size(), stdout);
    return folder.empty() ? 1 : 0;
}
