#pragma once

#include <cstddef>

// How the kiosk's process takes memory from the system.
namespace ProcessMemory {

// Before the application is made: every thread allocates from one heap, so the buffers Qt's
// network thread fills with a large answer, freed once the answer is read, are reused for the
// records read from it instead of staying with that thread; and a large block is a mapping of its
// own, so a picture or an answer freed goes back to the system at once. Nothing where the C
// library has no such setting.
void prepareProcess();

// Gives the heap's free pages back to the system (after a large store's records are freed);
// nothing where the C library cannot.
void giveBackFreed();

// Gives the whole pages inside [data, data + size) back to the system: of a block that its owner
// frees next and whose bytes are not read again. A large block that the heap served from its free
// memory (and not as a mapping of its own) would stay resident once freed, for as long as blocks
// after it are held.
void giveBackPages(void* data, std::size_t size);

}  // namespace ProcessMemory
