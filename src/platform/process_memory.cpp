#include "platform/process_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ProcessMemory {

void prepareProcess() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
  // Large blocks (pictures, answers, the reader's buffers) are mappings of their own, given back
  // to the system when freed; the C library would otherwise raise this bound to the largest block
  // freed so far (up to 32 MiB), after which such blocks stay in the heap when freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void giveBackFreed() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void giveBackPages(void* data, std::size_t size) {
  const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

}  // namespace ProcessMemory
