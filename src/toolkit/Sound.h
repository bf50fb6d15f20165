#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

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

    // Short effects over the music, each on a mixer channel of its own.
    // Loads an effect file; -1 if it cannot be played (the effect is then silent).
    virtual int LoadEffect(const std::string& file) = 0;
    // Starts effect `id` at a volume 0..1. At most `maxVoices` of it sound at once: a new one
    // beyond that stops its oldest.
    virtual void PlayEffect(int id, float volume, int maxVoices) = 0;
    // Every effect stops at once.
    virtual void StopEffects() = 0;

    // The music, and every effect that sounds, hold where they are until resumed.
    virtual void PauseMusic() {}
    virtual void ResumeMusic() {}
    virtual void PauseEffects() {}
    virtual void ResumeEffects() {}
};

// No device (headless runs, a machine without sound): the music's state is kept, effects that
// could be played are accepted and make no sound.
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
    // A file that a mixer could play: a readable RIFF WAVE file.
    int LoadEffect(const std::string& file) override;
    void PlayEffect(int, float, int) override {}
    void StopEffects() override {}
    void PauseMusic() override { musicPaused_ = true; }
    void ResumeMusic() override { musicPaused_ = false; }
    void PauseEffects() override { effectsPaused_ = true; }
    void ResumeEffects() override { effectsPaused_ = false; }
    bool MusicPaused() const { return musicPaused_; }
    bool EffectsPaused() const { return effectsPaused_; }

  private:
    bool playing_ = false;
    bool musicPaused_ = false;
    bool effectsPaused_ = false;
    int effects_ = 0;
};

// The mixer plays a track over and over; the application's loop timer rewinds it at about the
// moment it comes round by itself. A rewind that close to the loop point, `position` s into a track
// of `length` s, is left to the loop: the mixer moves in steps of its buffer (46 ms), so
// rewinding there would cut the end short or replay the first moments, with a click. False
// where the decoder cannot tell the position (negative values).
inline constexpr double kLoopSlackSeconds = 0.25;
bool RewindFallsOnLoop(double position, double length);

// SDL_mixer music. If the device cannot be opened everything plays silent; a track that is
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
    // The player's own volume, 0..1 (0 when muted): what sounds is Volume() times this.
    // Volume() still reads back what the application set.
    float MasterVolume() const { return master_; }
    void SetMasterVolume(float m);
    // The track holds where it is, and goes on from there.
    void Pause();
    void Resume();
    bool Paused() const { return paused_; }
    void SetCurrentPosition(double seconds);
    bool Playing() const { return playing_; }
    void SetBackend(AudioBackend* b) { backend_ = b; }

  private:
    AudioBackend* backend_;
    std::string file_;
    std::string loaded_;  // the file the backend holds
    float volume_ = 1.0f;
    float master_ = 1.0f;
    bool playing_ = false;
    bool paused_ = false;
};

// Sound effects by name. Each is loaded once; one that is missing or broken stays
// silent, with no error. Never raises.
class SoundEffects {
  public:
    explicit SoundEffects(AudioBackend* backend) : backend_(backend) {}

    // Loads `file` as effect `name`, at most `maxVoices` of which sound at once. False (and
    // silent from then on) if it cannot be played.
    bool Load(const std::string& name, const std::string& file, int maxVoices);
    // Starts an effect at a volume 0..1; nothing for an unknown or silent one.
    void Play(const std::string& name, float volume = 1.0f);
    // Every effect stops at once: nothing half-played carries over.
    void StopAll();
    // The player's own volume, 0..1 (0 when muted): each effect sounds at its volume times
    // this, from the next one started.
    float MasterVolume() const { return master_; }
    void SetMasterVolume(float m) { master_ = m; }
    // What sounds holds where it is, and goes on from there.
    void PauseAll();
    void ResumeAll();
    // The names of the effects started since the last call, oldest first (for the runner).
    std::vector<std::string> TakeStarted();

  private:
    struct Effect {
        int id = -1;
        int maxVoices = 1;
    };
    AudioBackend* backend_;
    float master_ = 1.0f;
    std::map<std::string, Effect> effects_;
    std::vector<std::string> started_;
};

}  // namespace tk
