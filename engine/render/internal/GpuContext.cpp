/*
 * Remembers which GL context is current and deletes GL objects only while the context they came
 * from is still that one.
 */
#include "engine/render/internal/GpuContext.h"

#include <epoxy/gl.h>

namespace engine::detail {

namespace {
std::uint64_t current = 0;
std::uint64_t lastNumber = 0;
} // namespace

std::uint64_t CurrentGpuContext() {
    return current;
}
void SetCurrentGpuContext(std::uint64_t context) {
    current = context;
}
// Counts up before returning, so the first number is 1 and 0 stays free to mean no context.
std::uint64_t NewGpuContextNumber() {
    return ++lastNumber;
}

void ReleaseGpuTexture(unsigned handle, std::uint64_t context) {
    if (handle && context != 0 && context == current) {
        glDeleteTextures(1, &handle);
    }
}

void ReleaseGpuBuffers(const unsigned* handles, int count, std::uint64_t context) {
    if (count > 0 && context != 0 && context == current) {
        glDeleteBuffers(count, handles);
    }
}

void ReleaseGpuVertexArray(unsigned handle, std::uint64_t context) {
    if (handle && context != 0 && context == current) {
        glDeleteVertexArrays(1, &handle);
    }
}

} // namespace engine::detail
