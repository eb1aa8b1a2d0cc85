#pragma once

// How the kiosk's process takes memory from the system.
namespace ProcessMemory {

// Before the application is made: every thread allocates from one heap, so the buffers Qt's
// network thread fills with a large answer, freed once the answer is read, are reused for the
// records read from it instead of staying with that thread. Nothing where the C library has no
// such setting.
void prepareProcess();

}  // namespace ProcessMemory
