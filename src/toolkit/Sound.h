#pragma once
#include <memory>
#include <string>

namespace tk {

// Where the media player's sound goes. The null backend (no audio device, headless runs)
// only keeps the state.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Loads the file and starts it from the beginning; false if it cannot be played.
    virtual bool Start(const std::string& file) = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(float v) = 0;
    virtual void Rewind() = 0;
    virtual bool Playing() const = 0;
};

class NullAudio : public AudioBackend {
  public:
    bool Start(const std::string&) override {
        playing_ = true;
        return true;
    }
    void Stop() override { playing_ = false; }
    void SetVolume(float) override {}
    void Rewind() override {}
    bool Playing() const override { return playing_; }

  private:
    bool playing_ = false;
};

// SDL_mixer music. If the device cannot be opened the game runs silent; a track that is
// missing or does not decode is silent too. Never raises.
std::unique_ptr<AudioBackend> OpenMixerAudio();

// Plays one music file at a time: file name, play, volume, rewind.
class MediaPlayer {
  public:
    explicit MediaPlayer(AudioBackend* backend) : backend_(backend) {}

    const std::string& FileName() const { return file_; }
    // Choosing a file stops what plays; Play then starts the new file.
    void SetFileName(const std::string& f);
    void Play();
    float Volume() const { return volume_; }  // 0..1, reads back exactly as set
    void SetVolume(float v);
    void SetCurrentPosition(double seconds);
    bool Playing() const { return playing_; }
    void SetBackend(AudioBackend* b) { backend_ = b; }

  private:
    AudioBackend* backend_;
    std::string file_;
    std::string loaded_;  // the file the backend holds
    float volume_ = 1.0f;
    bool playing_ = false;
};

}  // namespace tk
