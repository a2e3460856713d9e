/*
 * Replaces the global operator new and delete with versions over the C heap that count each
 * request in Heap and can fail a chosen one. The new forms go through Allocate, which asks Refused
 * first; a refusal becomes std::bad_alloc, or null in the nothrow forms.
 */
#include "alloc/heap_hook.h"

#include <cstdlib>
#include <new>

HeapHook Heap;

namespace {

// Small requests do not advance Watched. With MinSize 16384 and Refuse 3, only the third request
// of that size fails and the fourth succeeds; Refuse 0 matches none, as numbering starts at 1.
bool Refused(std::size_t n) {
  ++Heap.Allocations;
  if (!Heap.Watching.load() || n < Heap.MinSize.load()) return false;
  return ++Heap.Watched == Heap.Refuse.load();
}

void* Allocate(std::size_t n, std::size_t align) {
  if (Refused(n)) return nullptr;
  // malloc(0) may return null, which would pass for a failure.
  if (align <= alignof(std::max_align_t)) return std::malloc(n ? n : 1);
  // Rounds the size up to a multiple of align: 100 bytes at 64 become 128.
  return std::aligned_alloc(align, (n + align - 1) / align * align);
}

void* AllocateOrThrow(std::size_t n, std::size_t align) {
  if (void* p = Allocate(n, align)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) {
  return AllocateOrThrow(n, 0);
}
void* operator new[](std::size_t n) {
  return AllocateOrThrow(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return Allocate(n, 0);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return Allocate(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(n, static_cast<std::size_t>(a));
}
// free takes blocks of both malloc and aligned_alloc, so the delete forms ignore size and
// alignment.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
