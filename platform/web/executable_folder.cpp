// The executable's folder on the web: the file system's working folder. In
// the page, that is the page's own folder, into which entry.js fetches the
// files beside index.html; under node, with the host's files, it is the
// folder the program was started in, which ctest makes the test's own.
#include "platform/executable_folder.h"

#include <unistd.h>

std::string executableFolder()
{
    std::string path(256, '\0');
    while (!getcwd(path.data(), path.size())) {
        if (path.size() >= 65536)
            return {};
        path.resize(path.size() * 2);
    }
    path.resize(path.find('\0'));
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}
