// A wide Windows path in the narrow form that the program's fopen opens.
#pragma once

#include <string>

// The path in the ANSI code page; empty when that page cannot say it
// exactly, or when the path is not well-formed UTF-16.
std::string narrowPath(const std::wstring& path);
