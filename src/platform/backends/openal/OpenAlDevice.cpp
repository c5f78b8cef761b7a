/*
 * Plays sounds through OpenAL, giving each source one AL voice for its clip and a small pool of
 * further voices for one-shots. Open and OpenLoopback create the device and its context, and the
 * constructor sets up the listener and, where EFX exists, one band-pass filter shared by all
 * voices. Clips are converted to 16-bit buffers on first use and cached until the device closes.
 * Volume, pitch and position reach AL at once, but filter changes wait for Update. The AL calls
 * act on the current context, so it must stay current until the destructor has deleted its
 * objects.
 */
#include "platform/backends/openal/OpenAlDevice.h"

#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
#if __has_include(<AL/efx.h>)
#include <AL/efx.h>
#else
// A browser's OpenAL has no EFX and never reports ALC_EXT_EFX, so these only have to compile.
using LPALGENFILTERS = void (*)(ALsizei, ALuint*);
using LPALDELETEFILTERS = void (*)(ALsizei, const ALuint*);
using LPALFILTERI = void (*)(ALuint, ALenum, ALint);
using LPALFILTERF = void (*)(ALuint, ALenum, ALfloat);
constexpr ALenum AL_DIRECT_FILTER = 0x20005, AL_FILTER_TYPE = 0x8001, AL_FILTER_BANDPASS = 0x0003;
constexpr ALenum AL_BANDPASS_GAIN = 0x0001, AL_BANDPASS_GAINLF = 0x0002, AL_BANDPASS_GAINHF = 0x0003;
#endif

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>

#ifdef ZUNO_HAS_ALSA
#include <alsa/asoundlib.h>
#endif

namespace zuno {

namespace {

// AL voices are limited, so one busy source may not take them all.
constexpr std::size_t OneShotsPerSource = 4;

// EFX entry points are fetched at run time; they stay null where the extension is missing. They are
// the loaded OpenAL library's own addresses, the same for every device and engine, so they are
// kept once for the process.
LPALGENFILTERS genFilters = nullptr;
LPALDELETEFILTERS deleteFilters = nullptr;
LPALFILTERI filteri = nullptr;
LPALFILTERF filterf = nullptr;

// Reading the error also clears it, and it belongs to the device, so this has to be called before
// the device is closed.
std::string AlcError(ALCdevice* device) {
    const ALCenum code = alcGetError(device);
    return code == ALC_NO_ERROR ? std::string("unknown error") : "ALC error " + std::to_string(code);
}

// World to AL coordinates: see the class comment for why z flips.
void PutPosition(ALuint al, Vector3 p) { alSource3f(al, AL_POSITION, p.x, p.y, -p.z); }

#ifdef ZUNO_HAS_ALSA
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// The sound libraries write their own error lines to the terminal (ALSA's "cannot find card",
// OpenAL Soft's "(EE)" lines) before the game says in one line that it plays silently. Both are
// quietened before the first device is opened; a log level the player set still counts.
void QuietenSoundLibraries() {
    // A static local is initialized once per process, even if two threads open devices at the same
    // time.
    static const bool done = [] {
        // The last 0 tells setenv to keep a value that is already set.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifdef ZUNO_HAS_ALSA
        // OpenAL Soft loads the same libasound, so its handler is this one.
        snd_lib_error_set_handler(&IgnoreAlsaError);
#endif
        return true;
    }();
    (void)done;
}

} // namespace

// Opens the system's default device. A failure undoes the steps already taken, writes the reason
// if why is given, and returns null, so the caller never gets a half-open device.
std::unique_ptr<AudioDevice> OpenAlDevice::Open(std::string* why) {
    QuietenSoundLibraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (why) *why = "no audio output device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (why) *why = "the audio device refused a context (" + AlcError(device) + ")";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<AudioDevice>(new OpenAlDevice(device, context));
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int sampleRate, std::string* why) {
#ifndef ALC_SOFT_loopback
    // A browser's OpenAL mixes only to its own output.
    (void)sampleRate;
    if (why) *why = "no loopback device (ALC_SOFT_loopback)";
    return nullptr;
#else
    QuietenSoundLibraries();
    // The entry point belongs to an extension and is looked up at run time; a library without it
    // gives null, which ends in the same message as a refused device.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) {
        if (why) *why = "no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    // The list of pairs ends with 0. It fixes the mix at stereo floats, the layout Render sizes
    // its output for.
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (why) *why = "the loopback device refused a context (" + AlcError(device) + ")";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context, true));
#endif
}

std::vector<float> OpenAlDevice::Render(int frames) {
    // Two floats per frame, left and right, so 480 frames give 960 values. They start at zero,
    // which means a device that is not a loopback returns silence, and a negative count returns an
    // empty vector.
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * 2);
#ifdef ALC_SOFT_loopback
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    if (loopback && render && frames > 0) render(device, out.data(), frames);
#endif
    return out;
}

OpenAlDevice::OpenAlDevice(ALCdevice* device, ALCcontext* context, bool loopback)
    : device(device), context(context), loopback(loopback) {
    // Without a distance model a far source is as loud as a near one; its position still decides
    // the direction it is heard from.
    alDistanceModel(AL_NONE);
    alListener3f(AL_POSITION, 0, 0, 0);
    // The first three numbers are the direction faced, the last three are up. Facing AL's negative
    // z is facing positive z in the world, because PutPosition flips z.
    const ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    LoadEfx();
}

// On success filter holds a usable id; where the extension, an entry point or the band-pass type
// is missing, no filter is kept. The other methods test filter before any EFX call, so sound then
// plays unfiltered.
void OpenAlDevice::LoadEfx() {
    if (!alcIsExtensionPresent(device, "ALC_EXT_EFX")) return;
    genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
    deleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
    filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
    filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
    if (!genFilters || !deleteFilters || !filteri || !filterf) return;
    // Clears older errors, so the check below judges only the two filter calls.
    alGetError();
    genFilters(1, &filter);
    filteri(filter, AL_FILTER_TYPE, AL_FILTER_BANDPASS);
    if (alGetError() != AL_NO_ERROR) {
        deleteFilters(1, &filter);
        filter = 0;
        return;
    }
    // Makes the first Update write the gains, even if no filter setting was touched.
    filterDirty = true;
}

// Voices go before buffers because AL refuses to delete a buffer that is still attached to a
// source. The context is released before it is destroyed, and the device closes last.
OpenAlDevice::~OpenAlDevice() {
    for (auto& [id, s] : sources) {
        for (OneShot& o : s.oneShots) alDeleteSources(1, &o.al);
        alDeleteSources(1, &s.al);
    }
    for (auto& [key, entry] : buffers) alDeleteBuffers(1, &entry.second);
    if (filter) deleteFilters(1, &filter);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

// Turns a cutoff into the gain for high frequencies: 22000 Hz gives 1, 5500 Hz gives 0.25 to the
// power 1.5, which is 0.125, and 0 Hz ends at the floor of 0.001.
float OpenAlDevice::LowpassGainHf(float cutoffHz) {
    return std::clamp(std::pow(std::max(cutoffHz, 0.0f) / 22000.0f, 1.5f), 0.001f, 1.0f);
}

// The counterpart for low frequencies: 10 Hz or less gives 1, 40 Hz gives 0.5 and 1000 Hz gives
// 0.1. The inner minimum keeps a cutoff of 0 from dividing by zero.
float OpenAlDevice::HighpassGainLf(float cutoffHz) {
    return std::clamp(std::pow(10.0f / std::max(cutoffHz, 0.01f), 0.5f), 0.001f, 1.0f);
}

OpenAlDevice::Source* OpenAlDevice::Find(SourceId source) {
    auto it = sources.find(source);
    return it == sources.end() ? nullptr : &it->second;
}

const OpenAlDevice::Source* OpenAlDevice::Find(SourceId source) const {
    auto it = sources.find(source);
    return it == sources.end() ? nullptr : &it->second;
}

// The cache is keyed by the clip's address, not its contents, so samples changed after the first
// use are not uploaded again.
ALuint OpenAlDevice::BufferFor(const ClipPtr& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) return it->second.second;
    std::vector<std::int16_t> pcm(clip->samples.size());
    std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(), [](float s) {
        // Clamping does not remove NaN, so non-finite samples become silence first. A sample of
        // 0.5 gives 16383.5 and rounds to 16384; the extremes are 32767 and -32767.
        const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        return static_cast<std::int16_t>(std::lround(c * 32767.0f));
    });
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 clip->sampleRate);
    buffers[clip.get()] = {clip, buffer};
    return buffer;
}

// A new voice takes over the owner's present settings, as later setters only reach voices that
// already exist.
ALuint OpenAlDevice::NewAlSource(const Source& owner) {
    ALuint al = 0;
    alGenSources(1, &al);
    alSourcef(al, AL_GAIN, owner.volume);
    alSourcef(al, AL_PITCH, owner.pitch);
    PutPosition(al, owner.position);
    ApplyFilter(al);
    return al;
}

void OpenAlDevice::ApplyFilter(ALuint al) const {
    if (filter) alSourcei(al, AL_DIRECT_FILTER, static_cast<ALint>(filter));
}

AudioDevice::SourceId OpenAlDevice::CreateSource() {
    Source s;
    // Drops errors left by earlier calls, which would otherwise make a good voice look like a
    // failed one.
    alGetError();
    s.al = NewAlSource(s);
    if (alGetError() != AL_NO_ERROR || s.al == 0) return 0; // out of voices: the caller stays silent
    const SourceId id = nextId++;
    sources[id] = std::move(s);
    return id;
}

void OpenAlDevice::DestroySource(SourceId source) {
    Source* s = Find(source);
    if (!s) return;
    for (OneShot& o : s->oneShots) {
        alSourceStop(o.al);
        alDeleteSources(1, &o.al);
    }
    alSourceStop(s->al);
    alDeleteSources(1, &s->al);
    // Erased last, since s points into this map entry.
    sources.erase(source);
}

void OpenAlDevice::SetClip(SourceId source, ClipPtr clip) {
    Source* s = Find(source);
    if (!s) return;
    // AL does not accept a new buffer on a playing source, so it is stopped first. One-shots have
    // their own voices and keep sounding.
    alSourceStop(s->al);
    alSourcei(s->al, AL_BUFFER, clip ? static_cast<ALint>(BufferFor(clip)) : 0);
}

void OpenAlDevice::Play(SourceId source) {
    if (Source* s = Find(source)) {
        ALint buffer = 0;
        // The attached buffer is asked of AL itself, as Source keeps no clip; with none attached,
        // Play does nothing.
        alGetSourcei(s->al, AL_BUFFER, &buffer);
        if (buffer != 0) alSourcePlay(s->al);
    }
}

void OpenAlDevice::Stop(SourceId source) {
    Source* s = Find(source);
    if (!s) return;
    alSourceStop(s->al);
    alSourceRewind(s->al);
    // The voices stay in the pool, where PlayOneShot finds them idle and uses them again.
    for (OneShot& o : s->oneShots) alSourceStop(o.al);
}

// Looks for a voice in three steps: an idle one from the pool, a new one while the pool has fewer
// than four, and otherwise a busy one that is cut off.
void OpenAlDevice::PlayOneShot(SourceId source, ClipPtr clip, float volume) {
    Source* s = Find(source);
    if (!s || !clip || clip->samples.empty()) return;
    OneShot* slot = nullptr;
    for (OneShot& o : s->oneShots) {
        ALint state = 0;
        alGetSourcei(o.al, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            slot = &o;
            break;
        }
    }
    if (!slot && s->oneShots.size() < OneShotsPerSource) {
        s->oneShots.push_back({NewAlSource(*s), 1});
        slot = &s->oneShots.back();
    }
    if (!slot) { // every voice of this source is busy: the oldest gives way
        slot = &s->oneShots[s->nextOneShot];
        // Busy voices are taken in turn, and after index 3 the next is (3 + 1) % 4 = 0.
        s->nextOneShot = (s->nextOneShot + 1) % s->oneShots.size();
    }
    // Kept so that SetVolume can scale this sound again while it plays.
    slot->volume = volume;
    alSourceStop(slot->al);
    alSourcei(slot->al, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
    alSourcef(slot->al, AL_GAIN, ClampVolume(s->volume * volume));
    alSourcef(slot->al, AL_PITCH, s->pitch);
    // A voice from the pool still has the position of its last sound, because SetPosition does not
    // move one-shots.
    PutPosition(slot->al, s->position);
    alSourcePlay(slot->al);
}

void OpenAlDevice::SetVolume(SourceId source, float volume) {
    Source* s = Find(source);
    if (!s) return;
    s->volume = ClampVolume(volume);
    alSourcef(s->al, AL_GAIN, s->volume);
    // Each one-shot keeps its own scale: one started at 0.8 goes to 0.4 when the source is set to
    // 0.5.
    for (const OneShot& o : s->oneShots) alSourcef(o.al, AL_GAIN, ClampVolume(s->volume * o.volume));
}

void OpenAlDevice::SetPitch(SourceId source, float pitch) {
    Source* s = Find(source);
    if (!s) return;
    // AL rejects a pitch of 0 or less; the slowest it plays stands in for it.
    s->pitch = std::max(pitch, 0.01f);
    alSourcef(s->al, AL_PITCH, s->pitch);
    for (const OneShot& o : s->oneShots) alSourcef(o.al, AL_PITCH, s->pitch);
}

void OpenAlDevice::SetLooping(SourceId source, bool loop) {
    if (Source* s = Find(source)) alSourcei(s->al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// Moves the clip's voice at once; one-shots already sounding stay where they were started.
void OpenAlDevice::SetPosition(SourceId source, Vector3 position) {
    Source* s = Find(source);
    if (!s) return;
    s->position = position;
    PutPosition(s->al, position);
}

float OpenAlDevice::GetTime(SourceId source) const {
    const Source* s = Find(source);
    if (!s) return 0;
    ALfloat seconds = 0;
    alGetSourcef(s->al, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlDevice::SetTime(SourceId source, float seconds) {
    if (Source* s = Find(source)) alSourcef(s->al, AL_SEC_OFFSET, std::max(seconds, 0.0f));
}

// True while the clip or at least one one-shot sounds; a paused or finished voice does not count.
bool OpenAlDevice::IsPlaying(SourceId source) const {
    const Source* s = Find(source);
    if (!s) return false;
    ALint state = 0;
    alGetSourcei(s->al, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return true;
    for (const OneShot& o : s->oneShots) {
        alGetSourcei(o.al, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return true;
    }
    return false;
}

void OpenAlDevice::SetListenerPosition(Vector3 position) {
    // The same flip as in PutPosition, without which listener and sources would be in mirrored
    // spaces.
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
}

void OpenAlDevice::SetLowpassEnabled(bool enabled) {
    // Adding to the flag rather than assigning it keeps a change made earlier in the frame, even
    // when this call changes nothing.
    filterDirty |= lowpassEnabled != enabled;
    lowpassEnabled = enabled;
}

void OpenAlDevice::SetLowpassCutoff(float hz) {
    filterDirty |= lowpassCutoff != hz;
    lowpassCutoff = hz;
}

void OpenAlDevice::SetHighpassEnabled(bool enabled) {
    filterDirty |= highpassEnabled != enabled;
    highpassEnabled = enabled;
}

void OpenAlDevice::SetHighpassCutoff(float hz) {
    filterDirty |= highpassCutoff != hz;
    highpassCutoff = hz;
}

// Needs a valid filter, which Update checks. A switched-off side gets gain 1, so with only the
// low-pass on at 5500 Hz the high gain is 0.125 and the low gain stays 1.
void OpenAlDevice::RefreshFilter() {
    filterf(filter, AL_BANDPASS_GAIN, 1.0f);
    filterf(filter, AL_BANDPASS_GAINHF, lowpassEnabled ? LowpassGainHf(lowpassCutoff) : 1.0f);
    filterf(filter, AL_BANDPASS_GAINLF, highpassEnabled ? HighpassGainLf(highpassCutoff) : 1.0f);
    // A source copies the filter's settings when it is attached, so every source gets it again.
    for (auto& [id, s] : sources) {
        ApplyFilter(s.al);
        for (const OneShot& o : s.oneShots) ApplyFilter(o.al);
    }
}

void OpenAlDevice::Update(float) {
    // Filter changes are gathered over the frame and applied once.
    if (filter && filterDirty) RefreshFilter();
    // Cleared without a filter too, as there is nothing to apply the change to.
    filterDirty = false;
}

} // namespace zuno
