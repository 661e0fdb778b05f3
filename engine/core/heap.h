// How the process's allocator treats freed memory. Loading a scenario builds and frees tens of
// thousands of small records and a few buffers of several megabytes; by default glibc serves a
// large buffer from fresh mmap pages (its threshold starts at 128 KB and only creeps up as such
// buffers are freed) and gives more than 128 KB of freed heap back to the system at once, so
// every load pays the page faults again. Called once at the start of each player and of the
// benchmarks that time them, so the benchmarks measure what the players do.
#pragma once

namespace Engine {

// Every buffer comes from the heap, and up to 256 MB of freed heap stays with the process: the
// records of a scenario of 320,000 assets free more than 128 MB at once, and reading it again
// after they were given back takes half as long again. glibc's mmap threshold cannot go above
// 32 MB, so without turning mmap off a save file of a large scenario (a 55 MB buffer) would be
// written into fresh pages every time: some 13,500 page faults and an munmap per write, a third
// of the write. The peak does not grow (freed memory is reused before the heap grows); what
// stays resident after a large scenario is replaced is at most that peak, and the trim on each
// scene change (World::LoadSceneNow) gives the freed heap back, large buffers included.
void KeepFreedHeap();

}  // namespace Engine
