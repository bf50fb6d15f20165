#include "toolkit/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

class MixerAudio : public AudioBackend {
  public:
    ~MixerAudio() override {
        Stop();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool Start(const std::string& file) override {
        Stop();
        music_ = Mix_LoadMUS(file.c_str());
        if (!music_) return false;
        Mix_VolumeMusic(vol_);
        return Mix_PlayMusic(music_, 0) == 0;
    }
    void Stop() override {
        if (music_) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
    }
    void SetVolume(float v) override {
        vol_ = std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
        Mix_VolumeMusic(vol_);
    }
    void Rewind() override {
        if (!music_) return;
        if (Mix_PlayingMusic())
            Mix_RewindMusic();
        else
            Mix_PlayMusic(music_, 0);
    }
    bool Playing() const override { return music_ && Mix_PlayingMusic(); }

  private:
    Mix_Music* music_ = nullptr;
    int vol_ = MIX_MAX_VOLUME;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenMixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::make_unique<NullAudio>();
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudio>();
    }
    return std::make_unique<MixerAudio>();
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
        backend_->SetVolume(volume_);
        backend_->Start(file_);  // silent if the track is missing or broken
    } else if (!backend_->Playing()) {
        backend_->Rewind();
    }
}

void MediaPlayer::SetVolume(float v) {
    volume_ = v;
    if (backend_) backend_->SetVolume(v);
}

void MediaPlayer::SetCurrentPosition(double) {
    // The game only ever rewinds to the start.
    if (backend_ && !loaded_.empty()) backend_->Rewind();
}

}  // namespace tk
