// Wide Windows text, a path or the command line, in the narrow form that the
// program's fopen opens and the toolkit reads.
#pragma once

#include <string>

// The text in the ANSI code page; empty when that page cannot say it
// exactly, or when the text is not well-formed UTF-16.
std::string narrowText(const std::wstring& text);
