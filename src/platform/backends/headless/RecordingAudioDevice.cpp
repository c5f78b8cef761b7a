/*
 * Simulates sound sources in memory and logs the requests made of them. A request looks its source
 * up by id, changes the stored state and then calls Record, which copies that state into the log,
 * so the order inside each method decides what a log entry shows. Requests for unknown ids are
 * ignored and leave no entry. Update moves the shared clock, which stamps the entries, and ages
 * the playing clips and one-shots.
 */
#include "platform/backends/headless/RecordingAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace zuno {

// Map entries stay where they are when others are added or erased, so the pointer holds until this
// source is destroyed.
RecordingAudioDevice::SourceState* RecordingAudioDevice::Find(SourceId source) {
    auto it = sources.find(source);
    return it == sources.end() ? nullptr : &it->second;
}

const RecordingAudioDevice::SourceState* RecordingAudioDevice::Source(SourceId source) const {
    auto it = sources.find(source);
    return it == sources.end() ? nullptr : &it->second;
}

void RecordingAudioDevice::Record(CallKind kind, SourceId source, const SourceState* state,
                                  const std::string& clipName) {
    Call call;
    call.kind = kind;
    call.source = source;
    call.clipName = clipName;
    call.at = now;
    if (state) {
        // A name passed in wins; otherwise the entry names the clip attached to the source.
        if (clipName.empty() && state->clip) call.clipName = state->clip->name;
        call.volume = state->volume;
        call.pitch = state->pitch;
        call.position = state->position;
        call.time = state->time;
        call.flag = state->loop;
    }
    calls.push_back(std::move(call));
}

std::vector<RecordingAudioDevice::Call> RecordingAudioDevice::CallsOf(CallKind kind) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

AudioDevice::SourceId RecordingAudioDevice::CreateSource() {
    const SourceId id = nextId++;
    sources[id] = SourceState{};
    Record(CallKind::CreateSource, id, &sources[id]);
    return id;
}

void RecordingAudioDevice::DestroySource(SourceId source) {
    // With the state already gone, the entry carries just the id, the time and the default values.
    if (sources.erase(source) == 0) return;
    Record(CallKind::DestroySource, source, nullptr);
}

void RecordingAudioDevice::SetClip(SourceId source, ClipPtr clip) {
    SourceState* s = Find(source);
    // Attaching the clip that is already there does not interrupt it. Another clip, or null to
    // detach, stops play and rewinds, while one-shots sound on.
    if (!s || s->clip == clip) return;
    s->clip = std::move(clip);
    s->playing = false;
    s->time = 0;
    Record(CallKind::SetClip, source, s);
}

void RecordingAudioDevice::Play(SourceId source) {
    SourceState* s = Find(source);
    if (!s) return;
    // Without a clip of some length nothing starts, yet the request is still logged. Play goes on
    // from the stored time, so a SetTime made beforehand counts, unless that time is already at
    // the end.
    s->playing = s->clip && s->clip->Length() > 0;
    if (s->playing && s->time >= s->clip->Length()) s->time = 0;
    Record(CallKind::Play, source, s);
}

void RecordingAudioDevice::Stop(SourceId source) {
    SourceState* s = Find(source);
    if (!s) return;
    s->playing = false;
    s->time = 0;
    s->oneShotsLeft.clear();
    Record(CallKind::Stop, source, s);
}

void RecordingAudioDevice::PlayOneShot(SourceId source, ClipPtr clip, float volume) {
    SourceState* s = Find(source);
    if (!s || !clip) return;
    if (clip->Length() > 0) s->oneShotsLeft.push_back(clip->Length());
    Record(CallKind::PlayOneShot, source, s, clip->name);
    // Record wrote the source's own volume, so the entry just added is corrected to the
    // one-shot's: a source at 0.5 with a scale of 0.5 logs 0.25.
    calls.back().volume = ClampVolume(s->volume * volume);
}

void RecordingAudioDevice::SetVolume(SourceId source, float volume) {
    SourceState* s = Find(source);
    // Comparing after clamping means a request for 3 on a source already at 1 changes nothing and
    // is not logged.
    const float applied = ClampVolume(volume);
    if (!s || s->volume == applied) return;
    s->volume = applied;
    Record(CallKind::SetVolume, source, s);
}

void RecordingAudioDevice::SetPitch(SourceId source, float pitch) {
    SourceState* s = Find(source);
    if (!s || s->pitch == pitch) return;
    s->pitch = pitch;
    Record(CallKind::SetPitch, source, s);
}

void RecordingAudioDevice::SetLooping(SourceId source, bool loop) {
    SourceState* s = Find(source);
    if (!s || s->loop == loop) return;
    s->loop = loop;
    Record(CallKind::SetLooping, source, s);
}

void RecordingAudioDevice::SetPosition(SourceId source, Vector3 position) {
    SourceState* s = Find(source);
    if (!s || s->position == position) return;
    s->position = position;
    Record(CallKind::SetPosition, source, s);
}

float RecordingAudioDevice::GetTime(SourceId source) const {
    const SourceState* s = Source(source);
    return s ? s->time : 0.0f;
}

void RecordingAudioDevice::SetTime(SourceId source, float seconds) {
    SourceState* s = Find(source);
    if (!s) return;
    const float length = s->clip ? s->clip->Length() : 0.0f;
    // On a 2-second clip a request for 5 is held at 2, and a following Play starts from 0; without
    // a clip the time is 0. Each call for a live source is logged, even if the time stays the
    // same.
    s->time = std::clamp(seconds, 0.0f, length);
    Record(CallKind::SetTime, source, s);
}

bool RecordingAudioDevice::IsPlaying(SourceId source) const {
    const SourceState* s = Source(source);
    return s && (s->playing || !s->oneShotsLeft.empty());
}

void RecordingAudioDevice::SetListenerPosition(Vector3 position) {
    if (listenerPosition == position) return;
    listenerPosition = position;
    // The source stays 0, an id CreateSource does not hand out because ids start at 1.
    Call call;
    call.kind = CallKind::SetListenerPosition;
    call.position = position;
    call.at = now;
    calls.push_back(call);
}

// Switch and cutoff are logged together whichever of them changed, so one entry describes the
// whole filter; a cutoff change is logged even while the filter is off.
RecordingAudioDevice::Call& RecordingAudioDevice::RecordFilter(CallKind kind, bool enabled, float hz) {
    Call call;
    call.kind = kind;
    call.flag = enabled;
    call.time = hz;
    call.at = now;
    calls.push_back(call);
    return calls.back();
}

void RecordingAudioDevice::SetLowpassEnabled(bool enabled) {
    if (lowpassEnabled == enabled) return;
    lowpassEnabled = enabled;
    RecordFilter(CallKind::SetLowpass, lowpassEnabled, lowpassCutoff);
}

void RecordingAudioDevice::SetLowpassCutoff(float hz) {
    if (lowpassCutoff == hz) return;
    lowpassCutoff = hz;
    RecordFilter(CallKind::SetLowpass, lowpassEnabled, lowpassCutoff);
}

void RecordingAudioDevice::SetHighpassEnabled(bool enabled) {
    if (highpassEnabled == enabled) return;
    highpassEnabled = enabled;
    RecordFilter(CallKind::SetHighpass, highpassEnabled, highpassCutoff);
}

void RecordingAudioDevice::SetHighpassCutoff(float hz) {
    if (highpassCutoff == hz) return;
    highpassCutoff = hz;
    RecordFilter(CallKind::SetHighpass, highpassEnabled, highpassCutoff);
}

void RecordingAudioDevice::Update(float deltaSeconds) {
    now += deltaSeconds;
    for (auto& [id, s] : sources) {
        // A negative pitch counts as 0, so the sound stands still instead of running backwards.
        const float advance = deltaSeconds * std::max(s.pitch, 0.0f);
        if (s.playing && s.clip) {
            const float length = s.clip->Length();
            s.time += advance;
            if (s.time >= length) {
                if (s.loop && length > 0) {
                    // A clip of 2 seconds at 1.75 with a step of 0.5 and pitch 1.5 reaches 2.5 and
                    // wraps to 0.5; without looping it stops at 0. The remainder also handles a
                    // step longer than several rounds of the clip.
                    s.time = std::fmod(s.time, length);
                } else {
                    s.playing = false;
                    s.time = 0;
                }
            }
        }
        // One-shots age at the source's present pitch, whether or not its clip is playing.
        for (float& left : s.oneShotsLeft) left -= advance;
        std::erase_if(s.oneShotsLeft, [](float left) { return left <= 0; });
    }
}

} // namespace zuno
