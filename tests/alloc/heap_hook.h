// The global operator new and delete of the allocation checks, which are
// binaries of their own: every allocation is counted, and one chosen
// allocation can be refused, as a heap that has run out would.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

struct HeapHook {
  std::atomic<uint64_t> Allocations{0};  // every allocation of the process
  // While Watching, the allocations of at least MinSize bytes are numbered
  // from 1 in Watched, and the one numbered Refuse is refused.
  std::atomic<bool> Watching{false};
  std::atomic<uint64_t> Watched{0};
  std::atomic<uint64_t> Refuse{0};
  std::atomic<size_t> MinSize{0};
};

extern HeapHook Heap;
