// Resident memory for pictures on their way to the software renderer.
//
// The software renderer keeps each texture's pixels in memory of its own, taken and cleared the
// moment the texture is made: for a full-screen picture (1080 x 1920) that is 8 MB faulted in
// page by page inside the frame that makes it, several milliseconds. A thread that prepares a
// picture ahead calls warm() with the size its texture will take: the block is allocated and
// touched there, and the texture made later on the main thread is handed that block, resident.
//
// Large blocks SDL lets go (a texture or surface dropped) are given back to the system on a
// thread of its own, so the frame that drops a picture does not wait on the unmapping.
//
// Works by routing SDL's allocations through here (SDL_SetMemoryFunctions, over the C library's
// malloc and free, which SDL uses by default, so blocks made before and after mix freely). Only
// a request a warmed block fits takes one; everything else goes straight to the C library.
// Thread-safe.
#pragma once

#include <cstddef>

namespace engine::pixel_memory {

// Routes SDL's allocations through here; once per process, any time.
void install();
bool installed();

// Makes a resident block for an allocation of about `bytes` (an SDL surface of that many
// pixel bytes) that is to come. Blocks nobody took are let go once kMaxWarm newer ones wait.
void warm(std::size_t bytes);
constexpr int kMaxWarm = 2;

// Blocks warmed and not taken yet, and letting them all go.
int waiting();
void release();

}  // namespace engine::pixel_memory
