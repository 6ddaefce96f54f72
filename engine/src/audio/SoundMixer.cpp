/*
 * Adds the music and the playing channels into 32-bit sums, a buffer at a time, and lets the
 * limiter turn those into 16-bit output. SDL's callback enters through fill() and other callers
 * through mix(); both end in mixLocked(). Calls that change channels or music share that state
 * with the callback under Lock. Files are read before the lock is taken, and replaced sounds and
 * music are freed after it is let go, so neither holds the callback up.
 */
#include "audio/SoundMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {
namespace {

// In the machine's own byte order, so the bytes can be read as int16_t as they stand.
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kFrameBytes = kOutputChannels * static_cast<int>(sizeof(int16_t));

}  // namespace

// --- mixing

void mixing::accumulate(std::span<int32_t> sum, std::span<const int16_t> in, int volume) {
    assert(in.size() >= sum.size());
    // The product is an int of at most 32768 * 128, far from overflow. Dividing last keeps the
    // precision and rounds towards zero: -3 at volume 64 adds -192 / 128 = -1.
    for (size_t i = 0; i < sum.size(); ++i) sum[i] += in[i] * volume / SoundMixer::kMaxVolume;
}

// --- music

// A WAV file's samples as read, converted a piece at a time while it plays.
class SoundMixer::Music {
public:
    // Plays once until setLoop() says otherwise.
    static std::unique_ptr<Music> load(const std::string& path) {
        // Owned from the start, so an early return below frees through the destructor whatever was
        // already made.
        auto music = std::unique_ptr<Music>(new Music());
        SDL_AudioSpec spec;
        if (!SDL_LoadWAV(path.c_str(), &spec, &music->data_, &music->length_)) return nullptr;
        const auto frameBytes = static_cast<Uint32>(SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels);
        // A trailing part of a frame is dropped, so position_ meets length_ on a frame's edge and
        // a loop restarts with its channels in order.
        music->length_ -= music->length_ % frameBytes;
        // Pieces hold whole frames too: with six 16-bit channels a frame is 12 bytes and a piece
        // 8184.
        music->pieceBytes_ = kPieceBytes - kPieceBytes % frameBytes;
        // As long as the sound loadSound() makes of the file.
        music->samples_ =
            static_cast<Uint64>(music->length_ / frameBytes) * kRate / static_cast<Uint64>(spec.freq) * kOutputChannels;
        // Unsigned 8-bit samples rest at 0x80; zeros there would be a full negative swing, not
        // silence.
        music->silence_.assign(music->pieceBytes_, SDL_AUDIO_ISSIGNED(spec.format) ? 0 : 0x80);
        music->stream_ =
            SDL_NewAudioStream(spec.format, spec.channels, spec.freq, kFormat, kOutputChannels, SoundMixer::kRate);
        if (!music->stream_) return nullptr;
        return music;
    }
    ~Music() {
        if (stream_) SDL_FreeAudioStream(stream_);
        SDL_FreeWAV(data_);
    }
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Fills out; fewer samples only once the music has ended.
    size_t read(std::span<int16_t> out) {
        size_t done = 0;
        while (done < out.size()) {
            size_t wanted = out.size() - done;
            // Caps a single play at its computed length, so the silence fed in after the end does
            // not lengthen the music.
            if (!loop_) wanted = static_cast<size_t>(std::min<Uint64>(wanted, samples_ - produced_));
            if (wanted == 0) break;
            int got = SDL_AudioStreamGet(stream_, out.data() + done, static_cast<int>(wanted * sizeof(int16_t)));
            if (got < 0) break;
            done += static_cast<size_t>(got) / sizeof(int16_t);
            produced_ += static_cast<size_t>(got) / sizeof(int16_t);
            // Input is added below only when the stream had nothing ready.
            if (got > 0) continue;
            // The stream holds the last samples back for its resampling, and
            // SDL 2.26 can lose them in a flush: silence after the end pushes
            // them out instead. A loop is fed on round, so it closes without a gap.
            if (position_ == length_ && loop_ && length_ > 0) position_ = 0;
            // A loop with data was just wound back, so this holds for a single play that has run
            // out, or for an empty file, which gets silence even when looped.
            bool ended = position_ == length_;
            const Uint8* piece = ended ? silence_.data() : data_ + position_;
            Uint32 bytes = ended ? pieceBytes_ : std::min(pieceBytes_, length_ - position_);
            if (SDL_AudioStreamPut(stream_, piece, static_cast<int>(bytes)) != 0) break;
            if (!ended) position_ += bytes;
        }
        return done;
    }
    bool ended() const { return !loop_ && produced_ == samples_; }
    // Before it first plays.
    void setLoop(bool loop) { loop_ = loop; }

private:
    // Some hundred milliseconds of a mono file at 22 kHz.
    static constexpr Uint32 kPieceBytes = 8192;

    Music() = default;

    Uint8* data_ = nullptr;
    Uint32 length_ = 0;  // whole frames
    Uint32 pieceBytes_ = kPieceBytes;
    Uint32 position_ = 0;  // the next byte to convert
    Uint64 samples_ = 0;   // of the whole music once converted
    Uint64 produced_ = 0;
    std::vector<Uint8> silence_;
    SDL_AudioStream* stream_ = nullptr;
    bool loop_ = false;
};

// --- the device's lock

// Holds the device's lock, when there is a device, for one scope.
class SoundMixer::Lock {
public:
    // device_ stays 0 in a mixer built without open(), and then nothing is locked.
    explicit Lock(const SoundMixer& mixer) : device_(mixer.device_) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~Lock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

// --- mixer

SoundMixer::SoundMixer(int channels, FinishedHandler onFinished, int lookaheadFrames)
    : onFinished_(onFinished),
      channels_(static_cast<size_t>(channels)),
      sum_(kBufferFrames * kOutputChannels),
      musicSamples_(sum_.size()),
      limiter_(lookaheadFrames, kReleaseFrames, kCeiling) {}

std::unique_ptr<SoundMixer> SoundMixer::open(int channels, FinishedHandler onFinished) {
    auto mixer = std::make_unique<SoundMixer>(channels, onFinished);
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = kFormat;
    want.channels = kOutputChannels;
    want.samples = kBufferFrames;
    want.callback = fill;
    // The mixer stays at this address when the unique_ptr is returned, so the callback's pointer
    // holds until the destructor closes the device.
    want.userdata = mixer.get();
    // No changes allowed: SDL converts for a device that wants another format,
    // so sounds are loaded in this one.
    mixer->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (mixer->device_ == 0) return nullptr;
    // SDL opens the device paused, so the callback first runs after this, with device_ already
    // set.
    SDL_PauseAudioDevice(mixer->device_, 0);
    return mixer;
}

// The body runs before the members are destroyed, so a callback still running finds its channels
// and buffers intact.
SoundMixer::~SoundMixer() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for the callback to return
}

std::shared_ptr<const SoundMixer::Sound> SoundMixer::loadSound(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) return nullptr;
    SDL_AudioCVT cvt;
    int needed = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, kFormat, kOutputChannels, kRate);
    // Negative means SDL has no such conversion; 0 means the file is already in the mix's format
    // and its samples are copied unchanged.
    if (needed < 0) {
        SDL_FreeWAV(data);
        return nullptr;
    }
    int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    cvt.len = static_cast<int>(length) - static_cast<int>(length) % frameBytes;
    // The conversion works in place in a buffer len_mult times the size.
    std::vector<Uint8> buffer(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult));
    std::copy_n(data, cvt.len, buffer.begin());
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    if (needed > 0 && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    int bytes = needed > 0 ? cvt.len_cvt : cvt.len;
    auto sound = std::make_shared<Sound>();
    // Rounded down to whole frames: 4002 bytes make 1000 frames, so 2000 samples.
    sound->samples.resize(static_cast<size_t>(bytes / kFrameBytes * kOutputChannels));
    std::copy_n(buffer.data(), sound->samples.size() * sizeof(int16_t),
                reinterpret_cast<Uint8*>(sound->samples.data()));
    return sound;
}

// The cast comes first so the divisions keep the fraction: 44100 samples are 22050 frames, half a
// second.
double SoundMixer::secondsOf(const Sound& sound) {
    return static_cast<double>(sound.samples.size()) / kOutputChannels / kRate;
}

// --- effects

void SoundMixer::stop(int index) {
    Channel& channel = channels_[static_cast<size_t>(index)];
    if (!channel.playing) return;
    // Cleared before the handler runs, so the handler finds the channel idle and a repeated stop()
    // reports nothing. Callers hold the lock, so the handler runs inside it.
    channel.playing = false;
    if (onFinished_) onFinished_(index);
}

void SoundMixer::play(int channel, std::shared_ptr<const Sound> sound, bool loop) {
    assert(channel >= 0 && channel < static_cast<int>(channels_.size()) && sound && "play: no such channel or sound");
    Lock lock(*this);
    // Reports the old sound while the channel still holds it. The volume is not reset, so a level
    // set earlier applies to the new sound.
    stop(channel);
    Channel& c = channels_[static_cast<size_t>(channel)];
    std::swap(c.sound, sound);  // the old one is freed after the lock is let go
    c.position = 0;
    c.loop = loop;
    c.playing = true;
}

void SoundMixer::halt(int channel) {
    // Declared before the lock and so destroyed after it: the references are dropped once the
    // callback can run again.
    std::vector<std::shared_ptr<const Sound>> released;
    Lock lock(*this);
    int first = channel == kAllChannels ? 0 : channel;
    int last = channel == kAllChannels ? static_cast<int>(channels_.size()) - 1 : channel;
    for (int c = first; c <= last; ++c) {
        stop(c);
        // Idle channels give up their last sound here too. stop() comes first, so no channel is
        // left marked as playing without a sound.
        released.push_back(std::move(channels_[static_cast<size_t>(c)].sound));
    }
}

bool SoundMixer::isPlaying(int channel) const {
    Lock lock(*this);
    return channels_[static_cast<size_t>(channel)].playing;
}

int SoundMixer::playingChannels() const {
    Lock lock(*this);
    return static_cast<int>(
        std::count_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.playing; }));
}

void SoundMixer::setVolume(int channel, int volume) {
    Lock lock(*this);
    volume = std::clamp(volume, 0, kMaxVolume);
    if (channel == kAllChannels)
        for (Channel& c : channels_) c.volume = volume;
    else
        channels_[static_cast<size_t>(channel)].volume = volume;
}

int SoundMixer::volume(int channel) const {
    Lock lock(*this);
    return channels_[static_cast<size_t>(channel)].volume;
}

// --- music

bool SoundMixer::playMusic(const std::string& path, bool loop) {
    // A preload counts only for the same path. It is dropped below either way, even when the load
    // then fails.
    std::unique_ptr<Music> next = preloaded_ && preloadedPath_ == path ? std::move(preloaded_) : Music::load(path);
    preloaded_.reset();
    preloadedPath_.clear();
    if (!next) return false;
    next->setLoop(loop);
    Lock lock(*this);
    // Now next holds the old music; declared before the lock, it is freed after the unlock.
    std::swap(music_, next);
    musicPlaying_ = true;
    musicPaused_ = false;
    return true;
}

bool SoundMixer::preloadMusic(const std::string& path) {
    // Needs no lock, as the callback does not touch preloaded_. A failed read also drops an
    // earlier preload.
    preloaded_ = Music::load(path);
    preloadedPath_ = preloaded_ ? path : "";
    return preloaded_ != nullptr;
}

void SoundMixer::haltMusic() {
    std::unique_ptr<Music> released;
    Lock lock(*this);
    std::swap(music_, released);
    musicPlaying_ = false;
    musicPaused_ = false;
}

void SoundMixer::pauseMusic() {
    Lock lock(*this);
    // Without music this stays false, so musicPaused_ is never true while musicPlaying_ is false.
    musicPaused_ = musicPlaying_;
}

void SoundMixer::resumeMusic() {
    Lock lock(*this);
    musicPaused_ = false;
}

bool SoundMixer::isMusicPlaying() const {
    Lock lock(*this);
    return musicPlaying_;
}

bool SoundMixer::isMusicPaused() const {
    Lock lock(*this);
    return musicPaused_;
}

void SoundMixer::setMusicVolume(int volume) {
    Lock lock(*this);
    musicVolume_ = std::clamp(volume, 0, kMaxVolume);
}

int SoundMixer::musicVolume() const {
    Lock lock(*this);
    return musicVolume_;
}

// --- mixing on the audio thread

void SDLCALL SoundMixer::fill(void* mixer, Uint8* stream, int bytes) {
    // SDL holds the device's lock around the callback.
    auto* samples = reinterpret_cast<int16_t*>(stream);
    static_cast<SoundMixer*>(mixer)->mixLocked({samples, static_cast<size_t>(bytes) / sizeof(int16_t)});
}

void SoundMixer::mix(std::span<int16_t> out) {
    Lock lock(*this);
    mixLocked(out);
}

// A request longer than sum_ is mixed in rounds: 5000 samples take 2048, 2048 and 904. Positions
// and the limiter's state carry over from one round to the next.
void SoundMixer::mixLocked(std::span<int16_t> out) {
    while (!out.empty()) {
        std::span<int32_t> sum(sum_.data(), std::min(out.size(), sum_.size()));
        std::fill(sum.begin(), sum.end(), 0);
        mixMusic(sum);
        for (size_t c = 0; c < channels_.size(); ++c)
            if (channels_[c].playing) mixChannel(static_cast<int>(c), sum);
        // Runs on silence too, because the last frames of a sound leave the limiter's delay only
        // after the sound has ended.
        limiter_.process(sum, out);
        out = out.subspan(sum.size());
    }
}

// Copies runs up to the end of the sound or of the buffer, whichever is nearer. A loop of 1500
// samples at position 1000 fills 2048 with runs of 500, 1500 and 48, and stays at position 48.
void SoundMixer::mixChannel(int index, std::span<int32_t> sum) {
    Channel& c = channels_[static_cast<size_t>(index)];
    std::span<const int16_t> samples(c.sound->samples);
    size_t done = 0;
    while (c.playing && done < sum.size()) {
        size_t n = std::min(sum.size() - done, samples.size() - c.position);
        mixing::accumulate(sum.subspan(done, n), samples.subspan(c.position, n), c.volume);
        done += n;
        c.position += n;
        if (c.position < samples.size()) break;  // the buffer is full
        // Reached also when sound and buffer end together, so the sound stops in this round. An
        // empty sound that does not loop stops at once; an empty loop must leave the while, since
        // it would never fill the buffer.
        if (!c.loop)
            stop(index);
        else if (samples.empty())
            break;  // loops silence
        else
            c.position = 0;
    }
}

void SoundMixer::mixMusic(std::span<int32_t> sum) {
    if (!musicPlaying_ || musicPaused_) return;
    std::span<int16_t> samples(musicSamples_.data(), sum.size());
    size_t got = music_->read(samples);
    mixing::accumulate(sum.first(got), samples, musicVolume_);
    // A short read means the end or a stream error. ended() catches music whose last sample
    // exactly fills the buffer, which would otherwise count as playing for one more round. music_
    // itself is kept, so the audio thread does not free it.
    if (got < sum.size() || music_->ended()) musicPlaying_ = false;
}

}  // namespace engine
