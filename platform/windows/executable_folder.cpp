// The executable's folder on Windows, from the module's own path, in the
// narrow form that the program's fopen opens.
#include "platform/executable_folder.h"

#include "platform/windows/module_path.h"
#include "platform/windows/narrow_text.h"

std::string executableFolder()
{
    std::wstring path = modulePath();
    const size_t backslash = path.rfind(L'\\');
    if (backslash == std::wstring::npos)
        return {};
    path.resize(backslash + 1);
    return narrowText(path);
}
