#pragma once

#include <cstdint>

namespace engine::detail {

// The GL context the renderer draws with. Every context gets a new number, so resources uploaded to a
// context that has gone are uploaded again rather than used through stale handles. 0 means none.
std::uint64_t CurrentGpuContext();
void SetCurrentGpuContext(std::uint64_t context);
std::uint64_t NewGpuContextNumber();

// Frees a GL texture or buffer of the current context; does nothing for another context's handles.
void ReleaseGpuTexture(unsigned handle, std::uint64_t context);
void ReleaseGpuBuffers(const unsigned* handles, int count, std::uint64_t context);
void ReleaseGpuVertexArray(unsigned handle, std::uint64_t context);

} // namespace engine::detail
