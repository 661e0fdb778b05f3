// How the process's allocator treats freed memory. Loading a scenario builds and frees tens of
// thousands of small records and a few buffers of several megabytes; by default glibc serves a
// large buffer from fresh mmap pages (its threshold starts at 128 KB and only creeps up as such
// buffers are freed) and gives more than 128 KB of freed heap back to the system at once, so
// every load pays the page faults again. Called once at the start of each player and of the
// benchmarks that time them, so the benchmarks measure what the players do.
#pragma once

namespace Engine {

// Buffers up to 32 MB (the most glibc allows) come from the heap, and up to 256 MB of freed heap
// stays with the process: the records of a scenario of 320,000 assets free more than 128 MB at
// once, and reading it again after they were given back takes half as long again. The peak does
// not grow (freed memory is reused before the heap grows); what stays resident after a large
// scenario is replaced is at most that peak.
void KeepFreedHeap();

}  // namespace Engine
