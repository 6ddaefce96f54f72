#include "Speech.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "WavFile.h"

extern char** environ;

namespace velloria::assets {

namespace {

bool run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<float> toPackFormat(const WavData& wav) {
    std::vector<float> mono;
    const int ch = std::max(1, wav.channels);
    for (std::size_t i = 0; i + std::size_t(ch) <= wav.samples.size(); i += std::size_t(ch)) {
        float sum = 0;
        for (int c = 0; c < ch; ++c) sum += wav.samples[i + std::size_t(c)] / 32768.0f;
        mono.push_back(sum / float(ch));
    }
    if (wav.sampleRate == kSampleRate || wav.sampleRate <= 0 || mono.empty()) return mono;
    std::vector<float> out(std::size_t(double(mono.size()) * kSampleRate / wav.sampleRate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double src = double(i) * wav.sampleRate / kSampleRate;
        std::size_t j = std::min(mono.size() - 1, std::size_t(src));
        std::size_t k = std::min(mono.size() - 1, j + 1);
        float f = float(src - double(j));
        out[i] = mono[j] * (1 - f) + mono[k] * f;
    }
    return out;
}

void trimAndLevel(std::vector<float>& s) {
    const float quiet = 0.01f;
    const std::size_t margin = kSampleRate / 50;
    auto first = std::find_if(s.begin(), s.end(), [&](float v) { return std::fabs(v) > quiet; });
    if (first == s.end()) return;
    auto last = std::find_if(s.rbegin(), s.rend(), [&](float v) { return std::fabs(v) > quiet; }).base();
    std::size_t begin = std::size_t(first - s.begin());
    std::size_t end = std::size_t(last - s.begin());
    begin = begin > margin ? begin - margin : 0;
    end = std::min(s.size(), end + margin);
    s = std::vector<float>(s.begin() + long(begin), s.begin() + long(end));
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    for (float& v : s) v *= 0.85f / peak;
    const std::size_t fade = std::min(s.size() / 2, std::size_t(kSampleRate / 100));
    for (std::size_t i = 0; i < fade; ++i) {
        float k = float(i) / float(fade);
        s[i] *= k;
        s[s.size() - 1 - i] *= k;
    }
}

}  // namespace

Speaker::Speaker(std::string program, std::string workDirectory)
    : program_(std::move(program)), workDirectory_(std::move(workDirectory)) {}

std::optional<std::vector<float>> Speaker::speak(const std::string& text, const Voice& voice) const {
    std::error_code ec;
    std::filesystem::create_directories(workDirectory_, ec);
    const std::string out = workDirectory_ + "/line.wav";
    std::filesystem::remove(out, ec);
    if (!run({program_, "-v", voice.name, "-p", std::to_string(voice.pitch), "-s", std::to_string(voice.speed), "-w",
              out, text}))
        return std::nullopt;
    auto wav = readWav(out);
    std::filesystem::remove(out, ec);
    if (!wav || wav->samples.empty()) return std::nullopt;
    std::vector<float> samples = toPackFormat(*wav);
    trimAndLevel(samples);
    if (samples.empty()) return std::nullopt;
    return samples;
}

}  // namespace velloria::assets
