#pragma once

#include <exception>
#include <string>

// A failure as a log line may name it: its kind (an HTTP status, a time-out, no connection, an
// answer that could not be read, or the exception's type), never its message, which may repeat
// the request or the answer.
std::string errorKind(const std::exception& error);
