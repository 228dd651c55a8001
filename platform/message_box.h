// The modal error report: caption "Error", the text and one OK button, with
// no owner window. It returns once the user has dismissed it.
#pragma once

void showErrorBox(const char* text);
