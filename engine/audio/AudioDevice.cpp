/*
 * Drives OpenAL for the whole game through one shared AudioState: the device and context, the list
 * of live sources and one buffer per clip played. EnsureAudio opens the device on demand, and
 * StartVoice uploads a clip's samples the first time it is played. Each frame AudioClock calls
 * Advance, which looks for a lost device and then moves the sources' clocks on. Without a context
 * the voice functions do nothing, yet the clocks keep running, so a silent game behaves like an
 * audible one. Voices and buffers belong to the context and must be gone before Close destroys it.
 */
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/internal/OpenAlLibrary.h"
#include "engine/core/App.h"
#include "engine/core/AppFocus.h"
#include "engine/core/Log.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// Moves every source's clock on at the start of each frame, before anything reads it.
class AudioClock : public Subsystem {
public:
    // Unscaled time, so slowing or stopping the game's own time does not shift the clocks against
    // the sound.
    void BeginFrame() override { AudioDevice::Advance(Time::unscaledDeltaTime()); }
};

struct AudioState {
    // Means that opening was tried, not that it worked; `context` tells whether anything can be
    // heard. This keeps EnsureAudio from trying a missing device again on every call.
    bool opened = false;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool canDetectLoss = false;
    std::string name = "silent";
    float listenerVolume = 1.0f;
    // Nothing is heard while the game is out of focus.
    bool listenerSilenced = false;
    // Limits the warning about missing voices to one per Open.
    bool voicesExhaustedLogged = false;
    // Not owned; sources enter and leave through RegisterSource and UnregisterSource.
    std::vector<AudioSource*> sources;
    // Clips may be made and dropped on other threads (sounds are synthesised in parallel at start).
    std::mutex buffersMutex;
    // Keyed by address, so an entry must not outlive its clip; ReleaseClipBuffer sees to that.
    std::unordered_map<const AudioClip*, ALuint> buffers;
    AudioClock clock;
};

// Never destroyed: sources and clips freed during the program's exit still find it.
AudioState& State() {
    static AudioState* state = new AudioState;
    return *state;
}

bool Audible() {
    return State().context != nullptr;
}

// Clears OpenAL's error flag and reports whether the calls since the last check went wrong.
bool Failed(const char* what) {
    // Reading the flag also clears it, so an error is reported once, by the first check that
    // follows it.
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) {
        return false;
    }
    Log::Warning(std::string("audio: ") + what + " failed (OpenAL error " + std::to_string(error) + ")");
    return true;
}

// Returns the clip's buffer, uploading it on first use; a clip never changes, so the copy stays
// right. The lock is held throughout, so a clip cannot get two buffers. On failure it returns 0
// and stores nothing, and the next play tries again.
ALuint BufferFor(const AudioClip& clip) {
    AudioState& s = State();
    std::lock_guard lock(s.buffersMutex);
    auto found = s.buffers.find(&clip);
    if (found != s.buffers.end()) {
        return found->second;
    }
    // Drops any older error, which the check below would otherwise blame on this buffer.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (Failed("making a buffer")) {
        return 0;
    }
    const auto& samples = clip.samples();
    ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes over both channels: 44100 mono samples make 88200.
    alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
                 clip.frequency());
    if (Failed(("loading clip " + clip.name()).c_str())) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    s.buffers.emplace(&clip, buffer);
    return buffer;
}

// On failure both `device` and `context` are null again, which is what Audible relies on.
bool OpenDevice() {
    AudioState& s = State();
    if (!detail::OpenAlLibrary().Available()) {
        Log::Warning("audio: no sound library (" + detail::OpenAlLibrary().error() +
                     "); the game plays silently");
        return false;
    }
    s.device = alcOpenDevice(nullptr);
    if (!s.device) {
        Log::Warning("audio: no sound device could be opened; the game plays silently");
        return false;
    }
    s.context = alcCreateContext(s.device, nullptr);
    if (!s.context || alcMakeContextCurrent(s.context) != ALC_TRUE) {
        Log::Warning("audio: the sound device did not start; the game plays silently");
        // A context can exist and still fail to become current; it has to go before its device is
        // closed.
        if (s.context) {
            alcDestroyContext(s.context);
            s.context = nullptr;
        }
        alcCloseDevice(s.device);
        s.device = nullptr;
        return false;
    }
    const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
    s.name = name ? name : "OpenAL";
    // ALC_CONNECTED may only be asked for where this extension exists.
    s.canDetectLoss = alcIsExtensionPresent(s.device, "ALC_EXT_disconnect") == ALC_TRUE;
    // Every sound is heard as it is, in the middle: sources sit on the listener.
    alListenerf(AL_GAIN, s.listenerSilenced ? 0.0f : s.listenerVolume);
    alDistanceModel(AL_NONE);
    alGetError();
    return true;
}

} // namespace

// Returns true only if sound can be heard. When muted or without a device it returns false but
// still counts as open, with the clocks running.
bool AudioDevice::Open(const AudioDeviceSettings& settings) {
    AudioState& s = State();
    if (s.opened) {
        Close();
    }
    s.opened = true;
    s.voicesExhaustedLogged = false;
    App::AddSubsystem(&s.clock);
    // Nothing is heard while the game is out of focus, from the moment the window says so (a minimised
    // window stops the frame loop at once).
    AppFocus::SetPlatformHook([](bool focused) { AudioListener::SetSilenced(!focused); });
    // No context exists at this point, so this only stores the flag; OpenDevice applies it to the
    // listener's gain.
    AudioListener::SetSilenced(!AppFocus::focused());
    if (settings.mute) {
        Log::Message("audio: muted; the game plays silently");
        return false;
    }
    if (!OpenDevice()) {
        return false;
    }
    Log::Message("audio: playing on " + s.name);
    // OpenAL's own teardown at exit complains about a device still open.
    static const bool closesAtExit = std::atexit([] { AudioDevice::Close(); }) == 0;
    (void)closesAtExit;
    // Sources made before the device opened, or stripped of their voices by Close, get them back
    // here. The loop runs over a copy, so it holds even if the list changes meanwhile.
    std::vector<AudioSource*> list = s.sources;
    for (AudioSource* source : list) {
        source->RestoreVoice();
    }
    return true;
}

// The order matters: voices, buffers, context, device. OpenAL refuses to delete a buffer that a
// source still holds, and neither can be deleted once the context is gone. The sources stay in the
// list for a later Open.
void AudioDevice::Close() {
    AudioState& s = State();
    if (s.context) {
        for (AudioSource* source : s.sources) {
            source->DropVoice();
        }
        {
            std::lock_guard lock(s.buffersMutex);
            for (auto& [clip, buffer] : s.buffers) {
                alDeleteBuffers(1, &buffer);
            }
            s.buffers.clear();
        }
        // A context must not be current when it is destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
        s.context = nullptr;
    }
    if (s.device) {
        alcCloseDevice(s.device);
        s.device = nullptr;
    }
    s.name = "silent";
    s.opened = false;
}

bool AudioDevice::isOpen() {
    return State().opened;
}
bool AudioDevice::silent() {
    return !Audible();
}
const std::string& AudioDevice::deviceName() {
    return State().name;
}

void AudioDevice::Advance(float seconds) {
    AudioState& s = State();
    if (s.canDetectLoss && s.device) {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(s.device, ALC_CONNECTED, 1, &connected);
        if (connected == ALC_FALSE) {
            Log::Warning("audio: the sound device was lost; the game plays silently");
            Close();
            // Close has cleared the flag; setting it again keeps EnsureAudio from reopening, so
            // the game stays silent until Open is called.
            s.opened = true;
        }
    }
    // Written this way round so that NaN is turned away too. The loss check above still runs on
    // frames of zero length.
    if (!(seconds > 0.0f)) {
        return;
    }
    for (AudioSource* source : s.sources) {
        source->Advance(seconds);
    }
}

float AudioListener::volume() {
    return State().listenerVolume;
}

// While silenced the gain stays 0 and the new volume is only remembered.
void AudioListener::SetVolume(float volume) {
    State().listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    if (Audible()) {
        alListenerf(AL_GAIN, State().listenerSilenced ? 0.0f : State().listenerVolume);
    }
}

void AudioListener::SetSilenced(bool silenced) {
    State().listenerSilenced = silenced;
    // Setting the volume to itself pushes the right gain to the device: at volume 0.5 silencing
    // sends 0 and lifting it sends 0.5, while volume() reports 0.5 throughout.
    SetVolume(State().listenerVolume);
}

bool AudioListener::silenced() {
    return State().listenerSilenced;
}

namespace detail {

void EnsureAudio() {
    AudioState& s = State();
    if (!s.opened) {
        AudioDevice::Open();
    }
    // Idempotent; keeps the clocks driven even after the app forgot its subsystems.
    App::AddSubsystem(&s.clock);
}

void RegisterSource(AudioSource* source) {
    State().sources.push_back(source);
}

// Removes every entry for the source and does nothing if there is none.
void UnregisterSource(AudioSource* source) {
    std::erase(State().sources, source);
}

// Called from the clip's destructor, on whatever thread that runs. A clip that was never played
// has no entry.
void ReleaseClipBuffer(const AudioClip* clip) {
    AudioState& s = State();
    std::lock_guard lock(s.buffersMutex);
    auto found = s.buffers.find(clip);
    if (found == s.buffers.end()) {
        return;
    }
    if (Audible()) {
        alDeleteBuffers(1, &found->second);
        alGetError();
    }
    s.buffers.erase(found);
}

// Devices offer a limited number of voices, so failure is expected here and gives 0, which the
// other voice functions ignore.
unsigned CreateVoice() {
    AudioState& s = State();
    if (!Audible()) {
        return 0;
    }
    alGetError();
    ALuint voice = 0;
    alGenSources(1, &voice);
    if (alGetError() != AL_NO_ERROR || voice == 0) {
        if (!s.voicesExhaustedLogged) {
            Log::Warning("audio: the sound device has no voice free; some sounds play silently");
            s.voicesExhaustedLogged = true;
        }
        return 0;
    }
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
    return voice;
}

void DeleteVoice(unsigned voice) {
    if (voice == 0 || !Audible()) {
        return;
    }
    ALuint id = voice;
    alSourceStop(id);
    // Lets go of the clip's buffer so that it can be deleted later. The stop comes first because
    // OpenAL will not change the buffer of a playing source.
    alSourcei(id, AL_BUFFER, 0);
    alDeleteSources(1, &id);
    alGetError();
}

void StartVoice(unsigned voice, const AudioClip& clip, float offset, float gain, float pitch, bool loop) {
    if (voice == 0 || !Audible()) {
        return;
    }
    ALuint buffer = BufferFor(clip);
    if (buffer == 0) {
        return;
    }
    ALint current = 0;
    alGetSourcei(voice, AL_BUFFER, &current);
    // Replaying the same clip keeps its buffer; a different one needs the voice stopped before the
    // swap.
    if (static_cast<ALuint>(current) != buffer) {
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    }
    alSourcef(voice, AL_GAIN, gain);
    alSourcef(voice, AL_PITCH, pitch);
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Playing a playing source restarts it; the offset then moves it to where the source stands.
    alSourcePlay(voice);
    if (offset > 0.0f) {
        alSourcef(voice, AL_SEC_OFFSET, offset);
    }
    // Only logs and clears the flag; the caller is not told.
    Failed("playing a sound");
}

void StopVoice(unsigned voice) {
    if (voice != 0 && Audible()) {
        alSourceStop(voice);
    }
}

void PauseVoice(unsigned voice) {
    if (voice != 0 && Audible()) {
        alSourcePause(voice);
    }
}

void ResumeVoice(unsigned voice) {
    if (voice == 0 || !Audible()) {
        return;
    }
    ALint state = 0;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    // Playing a voice that is already playing would restart it, and a stopped one would begin
    // again, so only a paused voice is touched.
    if (state == AL_PAUSED) {
        alSourcePlay(voice);
    }
}

void SetVoiceGain(unsigned voice, float gain) {
    if (voice != 0 && Audible()) {
        alSourcef(voice, AL_GAIN, gain);
    }
}

void SetVoicePitch(unsigned voice, float pitch) {
    if (voice != 0 && Audible()) {
        alSourcef(voice, AL_PITCH, pitch);
    }
}

void SetVoiceLoop(unsigned voice, bool loop) {
    if (voice != 0 && Audible()) {
        alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void SeekVoice(unsigned voice, float offset) {
    if (voice != 0 && Audible()) {
        alSourcef(voice, AL_SEC_OFFSET, offset);
        // OpenAL rejects an offset beyond the clip's end; the error is dropped so that a later
        // check does not report it as its own.
        alGetError();
    }
}

} // namespace detail

} // namespace engine
