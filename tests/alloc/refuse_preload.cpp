// An allocator for LD_PRELOAD that refuses every block of KESTROM_REFUSE_FROM
// bytes or more, as a heap that has run out of large blocks would: the
// programs must end cleanly, never with "terminate called".
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

bool Refused(size_t size) {
  static const size_t from = [] {
    const char* text = std::getenv("KESTROM_REFUSE_FROM");
    return text ? static_cast<size_t>(std::strtoull(text, nullptr, 10)) : SIZE_MAX;
  }();
  if (size < from) return false;
  errno = ENOMEM;
  return true;
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
  return Refused(size) ? nullptr : __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  return count != 0 && Refused(count * size) ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
  return Refused(size) ? nullptr : __libc_realloc(block, size);
}

void* memalign(size_t alignment, size_t size) {
  return Refused(size) ? nullptr : __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
  return Refused(size) ? nullptr : __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
  if (Refused(size)) return ENOMEM;
  *out = __libc_memalign(alignment, size);
  return *out ? 0 : ENOMEM;
}
}
