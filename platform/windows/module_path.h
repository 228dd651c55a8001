// The running executable's own full path on Windows, however long.
#pragma once

#include <string>

// The whole path, past MAX_PATH too; empty when the system cannot tell.
std::wstring modulePath();
