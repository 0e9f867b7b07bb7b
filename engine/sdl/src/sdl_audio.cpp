/*
 * Plays music and effects through SDL_mixer, or records them silently when no device opens. One
 * class talks to the mixer and keeps loaded files by name until it is destroyed. The other wraps
 * any Audio: its calls go into a queue, and a worker thread opens the device and then runs them in
 * order. One mutex guards the queue and its flags, and one condition variable wakes both the
 * worker and those waiting for it. Asking whether music plays is the call that waits for the queue
 * to drain.
 */
#include "engine/backend/sdl_audio.h"

#include <SDL.h>

#include <algorithm>

#include "engine/backend/recording_audio.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

namespace {
constexpr int kFrequency = 44100;
// Sample frames per buffer: 1024 at 44100 Hz is about 23 ms. A larger buffer delays sounds, a
// smaller one leaves less time to fill it.
constexpr int kChunkSize = 1024;
constexpr int kEffectChannels = 16;

// The added half rounds to nearest: 0.7 gives 89.6 of 128, then 90.1, cut to 90.
int mixerVolume(float volume) {
    return int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// The mixer when a device opens, else the recording stand-in; one log line says which.
std::unique_ptr<Audio> openMixerOrSilence() {
    std::string error;
    if (std::unique_ptr<SdlMixerAudio> mixer = SdlMixerAudio::open(&error)) {
        log("audio: sound device open (%s)", SDL_GetCurrentAudioDriver());
        return mixer;
    }
    log("audio: no sound device (%s); playing silently", error.c_str());
    return std::make_unique<RecordingAudio>();
}
}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // Missing decoders only matter for the files that need them; those log when loaded.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        // The message is copied before the shutdown calls, which could replace it.
        if (error) *error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kEffectChannels);
    return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio());
}

// Playback stops before the sounds it reads are freed, and they are freed while the mixer is still
// open. Files that failed to load are null entries and are skipped.
SdlMixerAudio::~SdlMixerAudio() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& m : music_) {
        if (m.second) Mix_FreeMusic(m.second);
    }
    for (auto& e : effects_) {
        if (e.second) Mix_FreeChunk(e.second);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* SdlMixerAudio::music(const std::string& file) {
    auto it = music_.find(file);
    if (it != music_.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(FileUtils::instance().fullPath(file).c_str());
    if (m == nullptr) log("audio: cannot load music %s: %s", file.c_str(), Mix_GetError());
    // A failed load is stored as null too, so a missing file is tried and logged once, not at each
    // play. The map owns the pointer; callers must not free it.
    music_[file] = m;
    return m;
}

Mix_Chunk* SdlMixerAudio::effect(const std::string& file) {
    auto it = effects_.find(file);
    if (it != effects_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(FileUtils::instance().fullPath(file).c_str());
    if (c == nullptr) log("audio: cannot load effect %s: %s", file.c_str(), Mix_GetError());
    effects_[file] = c;
    return c;
}

void SdlMixerAudio::preloadBackgroundMusic(const std::string& file) {
    music(file);
}

void SdlMixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    Mix_Music* m = music(file);
    if (m == nullptr) return;
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    // Here 1 means played once, while Mix_PlayChannel below counts the extra repeats and takes 0
    // for that.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        log("audio: cannot play music %s: %s", file.c_str(), Mix_GetError());
    }
}

void SdlMixerAudio::stopBackgroundMusic() {
    Mix_HaltMusic();
}

bool SdlMixerAudio::isBackgroundMusicPlaying() const {
    return Mix_PlayingMusic() != 0;
}

void SdlMixerAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlMixerAudio::preloadEffect(const std::string& file) {
    effect(file);
}

unsigned SdlMixerAudio::playEffect(const std::string& file, bool loop) {
    Mix_Chunk* c = effect(file);
    if (c == nullptr) return 0;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel busy: the effect is dropped
    // A channel keeps the volume it was last given, so it is set again for each effect.
    Mix_Volume(channel, mixerVolume(effectsVolume_));
    // Shifted by one because channel 0 is valid, while 0 returned from here means nothing was
    // played.
    return unsigned(channel) + 1;
}

void SdlMixerAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlMixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(-1, mixerVolume(effectsVolume_));
}

// The thread starts during construction and uses the mutex, the condition variable and the queue
// at once, so thread_ must be declared after them.
ThreadedAudio::ThreadedAudio(std::function<std::unique_ptr<Audio>()> open)
    : thread_([this, open = std::move(open)] { run(open); }) {}

ThreadedAudio::~ThreadedAudio() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        // Calls not yet begun are dropped; one already running, or the opening of the device, is
        // still waited for by the join.
        calls_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

void ThreadedAudio::run(const std::function<std::unique_ptr<Audio>()>& open) {
    // Opened without the lock, so callers can queue calls during a slow opening instead of
    // blocking on it.
    std::unique_ptr<Audio> audio = open();
    std::unique_lock<std::mutex> lock(mutex_);
    audio_ = std::move(audio);
    for (;;) {
        // Reached with the lock held, first once audio_ is set and then after each call, so a
        // waiter woken here sees a finished state.
        busy_ = false;
        changed_.notify_all();
        changed_.wait(lock, [this] { return closing_ || !calls_.empty(); });
        // Checked before the queue is read, so closing wins over calls still waiting.
        if (closing_) break;
        Call call = std::move(calls_.front());
        calls_.pop_front();
        busy_ = true;
        // Unlocked, so the game's thread can queue more meanwhile.
        lock.unlock();
        call(*audio_);
        lock.lock();
    }
    lock.unlock();
    // SDL keeps an error message for this thread, which is not one of its own.
    SDL_TLSCleanup();
}

void ThreadedAudio::queue(Call call) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(std::move(call));
    }
    changed_.notify_all();
}

void ThreadedAudio::waitUntilIdle() const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Both tests are needed: a call being run has already left the queue, and only busy_ still
    // tells of it.
    changed_.wait(lock, [this] { return !busy_ && calls_.empty(); });
}

void ThreadedAudio::preloadBackgroundMusic(const std::string& file) {
    // The name is captured by value, since the caller's string may be gone when the worker gets to
    // it.
    queue([file](Audio& a) { a.preloadBackgroundMusic(file); });
}

void ThreadedAudio::playBackgroundMusic(const std::string& file, bool loop) {
    queue([file, loop](Audio& a) { a.playBackgroundMusic(file, loop); });
}

void ThreadedAudio::stopBackgroundMusic() {
    queue([](Audio& a) { a.stopBackgroundMusic(); });
}

bool ThreadedAudio::isBackgroundMusicPlaying() const {
    // Lets a play or stop queued just before take effect first, so the answer reflects it. It can
    // block for as long as the queued loading takes.
    waitUntilIdle();
    return audio_->isBackgroundMusicPlaying();
}

void ThreadedAudio::setBackgroundMusicVolume(float volume) {
    // The clamped value is kept here at once, while the wrapped Audio gets the volume when its
    // turn in the queue comes.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    queue([volume](Audio& a) { a.setBackgroundMusicVolume(volume); });
}

void ThreadedAudio::preloadEffect(const std::string& file) {
    queue([file](Audio& a) { a.preloadEffect(file); });
}

unsigned ThreadedAudio::playEffect(const std::string& file, bool loop) {
    queue([file, loop](Audio& a) { a.playEffect(file, loop); });
    // Counts requests (1, 2, 3 and so on) without waiting for the worker. It is not a mixer
    // channel, and it is not 0 when the effect is later dropped.
    return ++effectsAsked_;
}

void ThreadedAudio::stopAllEffects() {
    queue([](Audio& a) { a.stopAllEffects(); });
}

void ThreadedAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    queue([volume](Audio& a) { a.setEffectsVolume(volume); });
}

void installAudio(bool mute) {
    if (mute) {
        log("audio: muted; sounds are recorded, not played");
        Audio::setInstance(std::make_unique<RecordingAudio>());
        return;
    }
#if defined(__EMSCRIPTEN__)
    // A page's Web Audio belongs to its main thread (and most pages have no other).
    Audio::setInstance(openMixerOrSilence());
#else
    // The function is handed over, not called, so the device opens on the worker and startup does
    // not wait for it.
    Audio::setInstance(std::make_unique<ThreadedAudio>(openMixerOrSilence));
#endif
}

}  // namespace engine
