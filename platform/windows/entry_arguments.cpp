// The entry adapter's argv strings, from the platform layer's own path and
// conversion, so that the program's name and its folder follow one rule.
#include "platform/windows/entry_arguments.h"

#include "platform/message_box.h"
#include "platform/windows/module_path.h"
#include "platform/windows/narrow_text.h"

#include <cstdlib>
#include <cstring>
#include <string>

// A copy that outlives every string main is given; NULL once the box has
// said that memory ran out.
static char* heapCopy(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) {
        showErrorBox("Out of Memory");
        return nullptr;
    }
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

char* narrowProgramPath()
{
    return heapCopy(narrowText(modulePath()));
}

char* narrowCommandLine(const wchar_t* commandLine)
{
    const std::wstring wide = commandLine;
    const std::string narrow = narrowText(wide);
    // A look-alike would hand the toolkit words the user never wrote.
    if (narrow.empty() && !wide.empty()) {
        showErrorBox("Command line outside the code page");
        return nullptr;
    }
    return heapCopy(narrow);
}
