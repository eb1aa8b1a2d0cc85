#pragma once

#include <string>

// A new record id: a version-1 UUID without its hyphens, 32 lowercase hexadecimal characters.
std::string newId();
