#include "Speech.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "Intonation.h"
#include "WavFile.h"

namespace fs = std::filesystem;

namespace velloria::assets {

namespace {

// Slow: the livelier delivery (Intonation.h) speeds the line up again, to
// about 0.9 of the voice's own pace, a little slower for young listeners.
constexpr const char* kSpeakingRate = "0.72";

// A festival string literal: only the quote and the backslash need escaping.
std::string schemeString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string lineFile(const fs::path& dir, std::size_t index) {
    return (dir / ("line" + std::to_string(index) + ".wav")).string();
}

// festival's start-up reads the machine's /etc/festival.scm and the user's
// ~/.festivalrc; pointing both places at the empty `home` keeps them out.
std::string script(const std::vector<std::string>& texts, const fs::path& dir, const fs::path& home) {
    std::string s = "(set! sysconfdir " + schemeString(home.string()) +
                    ")\n"
                    "(load (path-append datadir \"init.scm\"))\n"
                    "(voice_cmu_us_slt_arctic_hts)\n"
                    "(set! hts_engine_params (append hts_engine_params '((\"-r\" " +
                    std::string(kSpeakingRate) + "))))\n";
    for (std::size_t i = 0; i < texts.size(); ++i)
        s += "(let ((utt (utt.synth (Utterance Text " + schemeString(texts[i]) +
             "))))\n"
             "  (utt.wave.resample utt " +
             std::to_string(kSampleRate) + ")\n  (utt.save.wave utt " + schemeString(lineFile(dir, i)) + " 'riff))\n";
    return s;
}

// Runs `program --script scriptPath` in a bare environment whose home is `home`;
// its messages go to `log`. False when it cannot be started or exits badly.
bool runFestival(const std::string& program, const std::string& scriptPath, const std::string& home,
                 const std::string& log) {
    std::vector<std::string> args = {program, "--script", scriptPath};
    std::vector<std::string> env = {"HOME=" + home, "TMPDIR=" + home, "LC_ALL=C"};
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    // The program is looked up on the generator's own PATH; the child gets none.
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The program's first few messages, to say why it failed; "" when it said nothing.
std::string firstMessages(const std::string& logPath) {
    std::ifstream in(logPath);
    std::string line, out;
    for (int kept = 0; kept < 3 && std::getline(in, line);) {
        if (line.empty()) continue;
        out += (out.empty() ? ": " : " / ") + line;
        ++kept;
    }
    return out;
}

std::vector<float> toFloats(const WavData& wav) {
    std::vector<float> out;
    out.reserve(wav.samples.size());
    for (std::int16_t s : wav.samples) out.push_back(s / 32768.0f);
    return out;
}

// Cuts the silence around the words, keeping a short margin, and fades the
// ends so the cut never clicks.
void trim(std::vector<float>& s) {
    const float quiet = 0.01f;
    const std::size_t margin = kSampleRate / 50;
    auto first = std::find_if(s.begin(), s.end(), [&](float v) { return std::fabs(v) > quiet; });
    if (first == s.end()) {
        s.clear();
        return;
    }
    auto last = std::find_if(s.rbegin(), s.rend(), [&](float v) { return std::fabs(v) > quiet; }).base();
    std::size_t begin = std::size_t(first - s.begin());
    std::size_t end = std::size_t(last - s.begin());
    begin = begin > margin ? begin - margin : 0;
    end = std::min(s.size(), end + margin);
    s = std::vector<float>(s.begin() + long(begin), s.begin() + long(end));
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

SpokenLines Speaker::speak(const std::vector<std::string>& texts) const {
    SpokenLines result;
    const fs::path dir(workDirectory_);
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "home", ec);
    const std::string scriptPath = (dir / "lines.scm").string();
    const std::string log = (dir / "festival.log").string();
    {
        std::ofstream out(scriptPath);
        out << script(texts, dir, dir / "home");
        if (!out) {
            result.error = "cannot write " + scriptPath;
            return result;
        }
    }
    if (!runFestival(program_, scriptPath, (dir / "home").string(), log)) {
        result.error = "cannot run '" + program_ + "' (install festival and festvox-us-slt-hts: scripts/setup)" +
                       firstMessages(log);
        fs::remove_all(dir, ec);
        return result;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto wav = readWav(lineFile(dir, i));
        if (!wav || wav->channels != 1 || wav->sampleRate != kSampleRate) {
            // festival reports a missing voice or a bad script on its output but exits with 0.
            result.error = "'" + program_ + "' wrote no speech for \"" + texts[i] + "\"" + firstMessages(log);
            result.lines.clear();
            break;
        }
        std::vector<float> samples = toFloats(*wav);
        trim(samples);
        if (samples.empty()) {
            result.error = "'" + program_ + "' spoke silence for \"" + texts[i] + "\"";
            result.lines.clear();
            break;
        }
        result.lines.push_back(livelier(samples, kSampleRate));
    }
    fs::remove_all(dir, ec);
    return result;
}

}  // namespace velloria::assets
