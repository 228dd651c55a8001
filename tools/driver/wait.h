// Waiting for something another process does: the X server, the programs the
// driver starts, the windows they map. Everything that waits polls through
// here, with one kind of timeout.
#pragma once

#include <chrono>
#include <functional>

using Timeout = std::chrono::milliseconds;

// Polls condition until it holds or timeout passes; says whether it held.
bool waitUntil(const std::function<bool()>& condition, Timeout timeout);
