// The error box on the web: the page's modal dialog (page/page.js), captioned
// "Error" with one OK button. The program waits for OK, as it does for a
// desktop's box, through Asyncify, which both Debian releases' Emscripten
// have (3.1.6 has no JavaScript promise integration).
#include "platform/message_box.h"

#include <emscripten.h>

EM_ASYNC_JS(void, showPageErrorBox, (const char* text),
            { await Module['showErrorBox'](UTF8ToString(text)); });

void showErrorBox(const char* text)
{
    showPageErrorBox(text);
}
