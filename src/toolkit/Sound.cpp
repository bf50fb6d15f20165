#include "toolkit/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "toolkit/Error.h"
#include "toolkit/Files.h"

namespace tk {

namespace {

// Mixer channels for the effects: enough for a quick combo, a chime and a tick at once.
constexpr int kEffectChannels = 16;
// The most of a track or an effect read (bytes): ours are about 2.5 MiB and 200 KiB.
constexpr std::size_t kMusicLimit = 64u << 20;
constexpr std::size_t kEffectLimit = 16u << 20;

class MixerAudio : public AudioBackend {
  public:
    ~MixerAudio() override {
        Stop();
        FreeEffects();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool Start(const std::string& file) override {
        Stop();
        // Read whole by us and played from memory: SDL would open a FIFO or a device there and
        // wait on it for good.
        try {
            musicBytes_ = ReadFileUpTo(file, kMusicLimit);
        } catch (const Error&) {
            return false;
        }
        SDL_RWops* rw =
            SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
        music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
        if (!music_) return false;
        Mix_VolumeMusic(vol_);
        return Begin();
    }
    void Stop() override {
        if (music_) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
        musicBytes_.clear();
    }
    void SetVolume(float v) override {
        vol_ = std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
        Mix_VolumeMusic(vol_);
    }
    void Rewind() override {
        if (!music_) return;
        if (!Mix_PlayingMusic()) {
            Begin();
            return;
        }
        if (RewindFallsOnLoop(Mix_GetMusicPosition(music_), Mix_MusicDuration(music_))) return;
        Mix_RewindMusic();
    }
    bool Playing() const override { return music_ && Mix_PlayingMusic(); }

    int LoadEffect(const std::string& file) override {
        std::vector<unsigned char> bytes;
        try {
            bytes = ReadFileUpTo(file, kEffectLimit);
        } catch (const Error&) {
            return -1;  // silent, as a missing effect is
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;  // decoded into its own memory
        if (!chunk) return -1;
        chunks_.push_back(chunk);
        voices_.emplace_back();
        return static_cast<int>(chunks_.size()) - 1;
    }
    void PlayEffect(int id, float volume, int maxVoices) override {
        if (id < 0 || id >= static_cast<int>(chunks_.size())) return;
        std::vector<int>& mine = voices_[static_cast<std::size_t>(id)];
        // Forget the channels that have finished or now play something else.
        std::erase_if(mine, [&](int ch) {
            return !Mix_Playing(ch) || Mix_GetChunk(ch) != chunks_[static_cast<std::size_t>(id)];
        });
        if (static_cast<int>(mine.size()) >= std::max(1, maxVoices)) {
            Mix_HaltChannel(mine.front());
            mine.erase(mine.begin());
        }
        const int ch = Mix_PlayChannel(-1, chunks_[static_cast<std::size_t>(id)], 0);
        if (ch < 0) return;  // every channel busy: this one is skipped
        Mix_Volume(ch, std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0,
                                  MIX_MAX_VOLUME));
        mine.push_back(ch);
    }
    void StopEffects() override {
        Mix_HaltChannel(-1);
        for (auto& v : voices_) v.clear();
    }
    void PauseMusic() override { Mix_PauseMusic(); }
    void ResumeMusic() override { Mix_ResumeMusic(); }
    void PauseEffects() override { Mix_Pause(-1); }
    void ResumeEffects() override { Mix_Resume(-1); }
    void FreeEffects() {
        Mix_HaltChannel(-1);
        for (Mix_Chunk* c : chunks_) Mix_FreeChunk(c);
        chunks_.clear();
        voices_.clear();
    }

  private:
    // The track repeats by itself, seamlessly: a rewind due at its end finds it there. It
    // fades in over a few ms from silence, as its start carries its end's ring.
    bool Begin() { return Mix_FadeInMusic(music_, -1, kMusicFadeInMs) == 0; }
    static constexpr int kMusicFadeInMs = 10;
    Mix_Music* music_ = nullptr;
    std::vector<unsigned char> musicBytes_;  // the track music_ plays from
    int vol_ = MIX_MAX_VOLUME;
    std::vector<Mix_Chunk*> chunks_;
    std::vector<std::vector<int>> voices_;  // per effect: the channels it sounds on, oldest first
};

}  // namespace

bool RewindFallsOnLoop(double position, double length) {
    if (position < 0.0 || length <= 0.0) return false;  // the decoder cannot tell
    return position < kLoopSlackSeconds || length - position < kLoopSlackSeconds;
}

std::unique_ptr<AudioBackend> OpenMixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::make_unique<NullAudio>();
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudio>();
    }
    Mix_AllocateChannels(kEffectChannels);
    return std::make_unique<MixerAudio>();
}

int NullAudio::LoadEffect(const std::string& file) {
    std::string why;
    const int fd = OpenForReading(file, why);
    if (fd < 0) return -1;
    char head[12] = {};
    std::size_t n = 0;
    while (n < sizeof head) {
        const ssize_t got = ::read(fd, head + n, sizeof head - n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        n += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (n != sizeof head || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return -1;
    return effects_++;
}

bool SoundEffects::Load(const std::string& name, const std::string& file, int maxVoices) {
    Effect e;
    e.id = backend_ ? backend_->LoadEffect(file) : -1;
    e.maxVoices = maxVoices;
    effects_[name] = e;
    return e.id >= 0;
}

void SoundEffects::Play(const std::string& name, float volume) {
    auto it = effects_.find(name);
    if (it == effects_.end() || it->second.id < 0) return;
    backend_->PlayEffect(it->second.id, volume * master_, it->second.maxVoices);
    started_.push_back(name);
}

void SoundEffects::StopAll() {
    if (backend_) backend_->StopEffects();
}

void SoundEffects::PauseAll() {
    if (backend_) backend_->PauseEffects();
}

void SoundEffects::ResumeAll() {
    if (backend_) backend_->ResumeEffects();
}

std::vector<std::string> SoundEffects::TakeStarted() {
    std::vector<std::string> out;
    out.swap(started_);
    return out;
}

void MediaPlayer::SetFileName(const std::string& f) {
    if (f == file_) return;
    file_ = f;
    if (backend_ && !loaded_.empty()) backend_->Stop();
    loaded_.clear();
    playing_ = false;
}

void MediaPlayer::Play() {
    if (file_.empty()) return;
    playing_ = true;
    if (!backend_) return;
    if (loaded_ != file_) {
        loaded_ = file_;
        backend_->SetVolume(volume_ * master_);
        backend_->Start(file_);  // silent if the track is missing or broken
    } else if (!backend_->Playing()) {
        backend_->Rewind();
    }
}

void MediaPlayer::SetVolume(float v) {
    volume_ = v;
    if (backend_) backend_->SetVolume(v * master_);
}

void MediaPlayer::SetMasterVolume(float m) {
    master_ = m;
    if (backend_) backend_->SetVolume(volume_ * master_);
}

void MediaPlayer::Pause() {
    paused_ = true;
    if (backend_) backend_->PauseMusic();
}

void MediaPlayer::Resume() {
    paused_ = false;
    if (backend_) backend_->ResumeMusic();
}

void MediaPlayer::SetCurrentPosition(double) {
    // Only a rewind to the start is asked for (the loop timer's).
    if (backend_ && !loaded_.empty()) backend_->Rewind();
}

}  // namespace tk
