// The executable's folder on Linux, read from the /proc/self/exe link.
#include "platform/executable_folder.h"

#include <unistd.h>

std::string executableFolder()
{
    // readlink gives no length up front, so grow the buffer until the whole
    // path fits with room to spare: a full buffer may mean a cut-off path.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    path.resize(slash + 1);
    return path;
}
