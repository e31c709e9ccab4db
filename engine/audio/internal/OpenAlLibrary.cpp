/*
 * Defines the OpenAL functions the engine calls, each as a forward into one library object, so
 * callers use the ordinary al.h and alc.h names. The forwards stand outside the namespace because
 * they must match the headers' global declarations, which is also why FORWARD spells out
 * OpenAlLibrary in full. The arguments are wrapped in parentheses to pass as one macro argument,
 * while the parameter list, with its own commas, comes last as the variadic part. To call another
 * OpenAL function, add a FORWARD line that repeats its header declaration.
 */
#include "engine/audio/internal/OpenAlLibrary.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace engine::detail {

// The library object is made on the first call and shared by the forwards, so one called during
// another file's static initialisation still finds it constructed. The name is that of the shared
// library on Linux.
OnDemandLibrary& OpenAlLibrary() {
    static OnDemandLibrary library("libopenal.so.1");
    return library;
}

} // namespace engine::detail

// A line per function: what it returns, its name, the arguments handed on, its parameters as declared.
#define FORWARD(returns, name, arguments, ...)                                                               \
    ENGINE_ON_DEMAND_FUNCTION(engine::detail::OpenAlLibrary(), returns, name, arguments, __VA_ARGS__)

// Devices and contexts.
FORWARD(ALCdevice*, alcOpenDevice, (devicename), const ALCchar* devicename)
FORWARD(ALCboolean, alcCloseDevice, (device), ALCdevice* device)
FORWARD(ALCcontext*, alcCreateContext, (device, attrlist), ALCdevice* device, const ALCint* attrlist)
FORWARD(void, alcDestroyContext, (context), ALCcontext* context)
FORWARD(ALCboolean, alcMakeContextCurrent, (context), ALCcontext* context)
FORWARD(const ALCchar*, alcGetString, (device, param), ALCdevice* device, ALCenum param)
FORWARD(ALCboolean, alcIsExtensionPresent, (device, extname), ALCdevice* device, const ALCchar* extname)
FORWARD(void, alcGetIntegerv, (device, param, size, values), ALCdevice* device, ALCenum param, ALCsizei size,
        ALCint* values)

// The listener and errors.
FORWARD(ALenum, alGetError, (), void)
FORWARD(void, alListenerf, (param, value), ALenum param, ALfloat value)
FORWARD(void, alDistanceModel, (distanceModel), ALenum distanceModel)

// Buffers.
FORWARD(void, alGenBuffers, (n, buffers), ALsizei n, ALuint* buffers)
FORWARD(void, alDeleteBuffers, (n, buffers), ALsizei n, const ALuint* buffers)
FORWARD(void, alBufferData, (buffer, format, data, size, freq), ALuint buffer, ALenum format,
        const ALvoid* data, ALsizei size, ALsizei freq)

// Sources.
FORWARD(void, alGenSources, (n, sources), ALsizei n, ALuint* sources)
FORWARD(void, alDeleteSources, (n, sources), ALsizei n, const ALuint* sources)
FORWARD(void, alSourcePlay, (source), ALuint source)
FORWARD(void, alSourcePause, (source), ALuint source)
FORWARD(void, alSourceStop, (source), ALuint source)
FORWARD(void, alSourcef, (source, param, value), ALuint source, ALenum param, ALfloat value)
FORWARD(void, alSource3f, (source, param, value1, value2, value3), ALuint source, ALenum param,
        ALfloat value1, ALfloat value2, ALfloat value3)
FORWARD(void, alSourcei, (source, param, value), ALuint source, ALenum param, ALint value)
FORWARD(void, alGetSourcei, (source, param, value), ALuint source, ALenum param, ALint* value)

#undef FORWARD
