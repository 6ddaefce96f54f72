// Frame cost and frame budget on the game's real screens, headless at
// 768×1024 with software rendering. For each screen in a representative state:
//   (a) our full frame: update, visit and draw through the Renderer (pixman);
//   (b) that frame's draw list replayed on SDL's software renderer with the
//       calls the Renderer makes there and no scene graph (the raw baseline),
//       pre-scaled copies where that Renderer has them;
//   (c) the same list drawn naively, every quad as blended SDL_RenderGeometry.
// Screens move (particles, actions), so (b) and (c) replay the very frame the
// game has just made: each iteration runs a frame untimed, turns its list into
// SDL calls untimed, and times only their replay. All three thus cover the
// same run of frames. Then 600 frames, each timed as (a) and as (b), for the
// budget. Then (a) and (b) again at phone and tablet frames other than
// 768×1024, where every picture is drawn scaled, with (a)'s cost per pixel
// against its cost at 768×1024. Prints one table row per measure.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "render/ScaledCopies.h"
#include "support/GameStage.h"
#include "support/SdlReplay.h"
#include "support/Table.h"

using namespace bench;
using engine::Director;

namespace {

constexpr int kBudgetFrames = 600;
constexpr int kWholeFrames = 300;
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kGoal = 0.3;          // (a) ÷ (b), at every frame size
constexpr double kPerPixelGoal = 1.3;  // (a) per pixel ÷ (a) per pixel at 768×1024

struct FrameSize {
    int width = 0, height = 0;
};

// "480x800,1080x2340": the frames; entries that are not WxH are left out.
std::vector<FrameSize> parseFrames(const std::string& text) {
    std::vector<FrameSize> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = std::min(text.find(',', at), text.size());
        FrameSize f;
        if (std::sscanf(text.substr(at, end - at).c_str(), "%dx%d", &f.width, &f.height) == 2 && f.width > 0 &&
            f.height > 0)
            out.push_back(f);
        at = end + 1;
    }
    return out;
}

std::string slug(const std::string& name) {
    std::string out;
    for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// One frame of the game, untimed, and its list ready to replay on SDL.
SdlReplay nextFrameAs(SDL_Renderer* sdl, SdlReplay::Style style, engine::ScaledCopies& copies) {
    Director* director = Director::getInstance();
    director->mainLoop();
    return SdlReplay(sdl, director->getDrawList(), director->getWinSize(), style, &copies);
}

// (a): the game's whole frame, timed as the median of nine runs.
void registerFullFrame(const std::string& name) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [](benchmark::State& state) {
                                     for (auto _ : state) {
                                         auto t0 = Clock::now();
                                         Director::getInstance()->mainLoop();
                                         state.SetIterationTime(msSince(t0) / 1000);
                                     }
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
}

// (b) or (c): the frame's list replayed on SDL in `style`, timed alike.
void registerReplay(const std::string& name, SDL_Renderer* sdl, SdlReplay::Style style, engine::ScaledCopies& copies) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [sdl, &copies, style](benchmark::State& state) {
                                     for (auto _ : state) {
                                         SdlReplay replay = nextFrameAs(sdl, style, copies);
                                         auto t0 = Clock::now();
                                         replay.draw();
                                         state.SetIterationTime(msSince(t0) / 1000);
                                     }
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
}

// How far our drawing of a frame is from its raw replay on SDL, once the
// replay has had the frames to make its pre-scaled copies.
struct Parity {
    long differ = 0, beyondTwo = 0;  // pixels with any channel apart; more than 2 levels apart
    int most = 0;                    // the largest channel difference
};

Parity parity(engine::Renderer& ours, engine::Renderer& sdl, engine::ScaledCopies& copies) {
    SdlReplay replay = nextFrameAs(engine::SdlAccess::rendererOf(sdl), SdlReplay::Style::Raw, copies);
    for (int i = 0; i < engine::ScaledCopies::kSettleFrames; ++i)
        replay = nextFrameAs(engine::SdlAccess::rendererOf(sdl), SdlReplay::Style::Raw, copies);
    engine::Pixels a = ours.readPixels();
    replay.draw();
    engine::Pixels b = sdl.readPixels();
    Parity p;
    if (a.empty() || b.empty()) return {-1, -1, -1};
    for (int y = 0; y < a.height(); ++y) {
        const uint32_t* pa = a.row(y);
        const uint32_t* pb = b.row(y);
        for (int x = 0; x < a.width(); ++x) {
            if (pa[x] == pb[x]) continue;
            int most = 0;
            for (int shift : {0, 8, 16, 24})
                most = std::max(most, std::abs(int((pa[x] >> shift) & 0xFF) - int((pb[x] >> shift) & 0xFF)));
            ++p.differ;
            p.beyondTwo += most > 2;
            p.most = std::max(p.most, most);
        }
    }
    return p;
}

double quantile(const std::vector<double>& sorted, double q) {
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))];
}

// The median cost of painting the list whole, each time after a frame of
// nothing: what a frame costs when all of it has changed (a screen's first
// frame, a fade over it).
double paintedWholeMs(engine::Renderer& renderer, const engine::DrawList& list) {
    const engine::DrawList nothing;
    std::vector<double> times;
    for (int i = 0; i < kWholeFrames; ++i) {
        renderer.drawFrame(nothing);
        auto t0 = Clock::now();
        renderer.drawFrame(list);
        times.push_back(msSince(t0));
    }
    std::sort(times.begin(), times.end());
    return quantile(times, 0.5);
}

// Keeps the median real time of each benchmark, by name.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                ms_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    double ms(const std::string& name) const {
        auto it = ms_.find(name);
        return it == ms_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> ms_;
};

// (a) and (b) of every screen at another frame: the game launched for that
// frame, its pictures drawn scaled by the content scale it sets. Rows: (a)
// against (b), and (a)'s cost per pixel against its cost at 768×1024.
bool measureAt(FrameSize frame, const std::vector<Screen>& all, const std::map<std::string, double>& designMs,
               MedianReporter& reporter, std::vector<std::string>& rows) {
    // As a device launches at its frame: no picture cached yet, none copied at another scale.
    Director::getInstance()->reset();
    engine::TextureCache::getInstance()->removeAllTextures();
    setFrameSize(frame.width, frame.height);
    auto ours = engine::Renderer::createHeadless(frame.width, frame.height);
    auto theirs = engine::Renderer::createHeadless(frame.width, frame.height, engine::Renderer::Software::Sdl);
    if (!ours || !theirs) return false;
    SDL_Renderer* sdl = engine::SdlAccess::rendererOf(*theirs);
    engine::ScaledCopies copies(sdl);
    const std::string at = std::to_string(frame.width) + "x" + std::to_string(frame.height);
    const std::string label = std::to_string(frame.width) + "×" + std::to_string(frame.height);
    const double pixelsRatio = double(kWidth) * kHeight / (double(frame.width) * frame.height);
    for (const Screen& screen : all) {
        std::string s = slug(screen.name) + "@" + at;
        registerFullFrame(s + "/a_full_frame");
        registerReplay(s + "/b_raw_sdl", sdl, SdlReplay::Style::Raw, copies);

        screen.open();
        ours->attachToDirector();
        frames(3);
        const engine::RenderStats stats = ours->getLastFrameStats();
        double wholeMs = paintedWholeMs(*ours, Director::getInstance()->getDrawList());
        auto* cache = engine::TextureCache::getInstance();
        std::printf(
            "== %s at %s: %d drawings, %d of them kept from the frame before; painted whole in %.3f ms; the texture "
            "cache holds %zu pictures, %.1f MB, and %.1f MB of their pre-scaled copies\n",
            screen.name.c_str(), label.c_str(), stats.drawings, stats.kept, wholeMs, cache->getTextureCount(),
            double(cache->getPixelBytes()) / 1048576.0, double(cache->getScaledCopyBytes()) / 1048576.0);
        std::fflush(stdout);
        benchmark::RunSpecifiedBenchmarks(&reporter, "^" + s + "/");
        ours->detachFromDirector();

        double a = reporter.ms(s + "/a_full_frame"), b = reporter.ms(s + "/b_raw_sdl");
        rows.push_back(row(screen.name + " at " + label + ": full frame (a) / raw SDL (b)", ms(a), ms(b), ratio(a, b),
                           "≤ 0.30", b > 0 && a / b <= kGoal));
        auto design = designMs.find(screen.name);
        if (design == designMs.end() || design->second <= 0) continue;
        // Both as the cost of 768×1024 pixels: (a) here scaled by the pixels, against (a) there.
        double perPixel = a * pixelsRatio;
        rows.push_back(
            row(screen.name + " at " + label + ": (a) per pixel / (a) per pixel at 768×1024 (as ms a 768×1024 frame)",
                number(perPixel, 3, " ms"), number(design->second, 3, " ms"), ratio(perPixel, design->second), "≤ 1.30",
                perPixel / design->second <= kPerPixelGoal));
    }
    Director::getInstance()->reset();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    // --screen=TEXT: only the screens whose name holds TEXT (for profiling one).
    // --shots=DIR: each screen's state saved as DIR/<name>.png, to look at.
    // --frames=WxH,...: the other frame sizes measured (none: "--frames=").
    std::string only, shots;
    std::vector<FrameSize> otherFrames = {{480, 800}, {1080, 2340}, {1536, 2048}};
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--screen=", 0) == 0)
            only = arg.substr(9);
        else if (arg.rfind("--shots=", 0) == 0)
            shots = arg.substr(8);
        else if (arg.rfind("--frames=", 0) == 0)
            otherFrames = parseFrames(arg.substr(9));
        else
            args.push_back(argv[i]);
    }
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    prepareGame();
    auto renderer = engine::Renderer::createHeadless(kWidth, kHeight);
    // The baselines draw here, on SDL's software renderer.
    auto sdlRenderer = engine::Renderer::createHeadless(kWidth, kHeight, engine::Renderer::Software::Sdl);
    if (!renderer || !sdlRenderer) return 1;
    Director* director = Director::getInstance();
    SDL_Renderer* sdl = engine::SdlAccess::rendererOf(*sdlRenderer);
    // The raw replay's own pre-scaled copies, kept over its frames.
    engine::ScaledCopies replayCopies(sdl);

    std::vector<Screen> all;
    for (Screen& screen : screens())
        if (screen.name.find(only) != std::string::npos) all.push_back(std::move(screen));
    for (const Screen& screen : all) {
        std::string s = slug(screen.name);
        registerFullFrame(s + "/a_full_frame");
        registerReplay(s + "/b_raw_sdl", sdl, SdlReplay::Style::Raw, replayCopies);
        registerReplay(s + "/c_naive_geometry", sdl, SdlReplay::Style::Naive, replayCopies);
    }

    MedianReporter reporter;
    std::vector<std::string> rows;
    // Quads drawn and the cost of painting them whole, by screen: how cost
    // grows with work. The frames as they run keep the add-ons that did not
    // change, so their cost grows by some 0.1 µs a quad: less than the
    // medians move from run to run.
    std::map<std::string, std::pair<int, double>> work;
    // (a)'s median at 768×1024, by screen: the cost per pixel the other frames are held to.
    std::map<std::string, double> fullFrameMs;
    for (const Screen& screen : all) {
        std::string s = slug(screen.name);
        screen.open();
        renderer->attachToDirector();
        frames(3);  // every picture has its renderer texture
        Parity same = parity(*renderer, *sdlRenderer, replayCopies);
        const engine::RenderStats stats = renderer->getLastFrameStats();
        double wholeMs = paintedWholeMs(*renderer, director->getDrawList());
        std::printf(
            "== %s: %zu commands (%d drawings, %d of them kept from the frame before; %d composites, %d triangle "
            "lists, %d fills, %d skipped; painted whole in %.3f ms; the SDL replay holds %zu pre-scaled copies, %.1f "
            "MB); against it %ld pixels differ, %ld by more than 2 levels (at most %d)\n",
            screen.name.c_str(), director->getDrawList().commands().size(), stats.drawings, stats.kept, stats.copies,
            stats.geometry, stats.fills, stats.skipped, wholeMs, replayCopies.count(),
            double(replayCopies.bytes()) / 1048576.0, same.differ, same.beyondTwo, same.most);
        std::fflush(stdout);
        if (!shots.empty()) {
            frames(1);
            if (!renderer->saveScreenshot(shots + "/" + s + ".png"))
                std::fprintf(stderr, "screen_bench: cannot save %s/%s.png\n", shots.c_str(), s.c_str());
        }
        benchmark::RunSpecifiedBenchmarks(&reporter, "^" + s + "/");

        std::vector<double> full, raw;
        for (int i = 0; i < kBudgetFrames; ++i) {
            auto t0 = Clock::now();
            director->mainLoop();
            full.push_back(msSince(t0));
            SdlReplay replay(sdl, director->getDrawList(), director->getWinSize(), SdlReplay::Style::Raw,
                             &replayCopies);
            t0 = Clock::now();
            replay.draw();
            raw.push_back(msSince(t0));
        }
        std::sort(full.begin(), full.end());
        std::sort(raw.begin(), raw.end());
        renderer->detachFromDirector();

        double a = reporter.ms(s + "/a_full_frame"), b = reporter.ms(s + "/b_raw_sdl"),
               c = reporter.ms(s + "/c_naive_geometry");
        fullFrameMs[screen.name] = a;
        rows.push_back(row(screen.name + ": full frame (a) / raw SDL (b)", ms(a), ms(b), ratio(a, b), "≤ 0.30",
                           b > 0 && a / b <= kGoal));
        rows.push_back(
            row(screen.name + ": full frame (a) / naive geometry (c)", ms(a), ms(c), ratio(a, c), "—", std::nullopt));
        double fullMedian = quantile(full, 0.5), rawMedian = quantile(raw, 0.5);
        work[screen.name] = {stats.drawings, wholeMs};
        rows.push_back(row(screen.name + ": same, frame by frame a b a b over 600 frames (medians)", ms(fullMedian),
                           ms(rawMedian), ratio(fullMedian, rawMedian), "≤ 0.30",
                           rawMedian > 0 && fullMedian / rawMedian <= kGoal));
        double p99 = quantile(full, 0.99) / kFrameMs, rawP99 = quantile(raw, 0.99) / kFrameMs;
        rows.push_back(row(screen.name + ": frame cost ÷ 16.67 ms, median / p99 (raw p99)",
                           fraction(fullMedian / kFrameMs) + " / " + fraction(p99), fraction(rawP99), "", "p99 < 0.5",
                           p99 < 0.5));
    }
    // Cost per added quad from 10 to 50 add-ons, then from 50 to 200: linear growth keeps it.
    auto slope = [&work](const std::string& from, const std::string& to) {
        auto a = work.find(from), b = work.find(to);
        if (a == work.end() || b == work.end() || b->second.first <= a->second.first) return 0.0;
        return (b->second.second - a->second.second) / (b->second.first - a->second.first);
    };
    double early = slope("shoe making + ten add-ons", "shoe making + 50 add-ons");
    double late = slope("shoe making + 50 add-ons", "shoe making + 200 add-ons");
    if (early > 0 && late > 0)
        rows.push_back(
            row("shoe making: cost per added quad of a frame painted whole, medians, 50 → 200 add-ons "
                "(baseline: 10 → 50)",
                fraction(late * 1000) + " µs", fraction(early * 1000) + " µs", ratio(late, early), "≤ 1.25 (linear: 1)",
                late / early <= 1.25));

    renderer->detachFromDirector();
    for (const FrameSize& frame : otherFrames)
        if (!measureAt(frame, all, fullFrameMs, reporter, rows)) return 1;
    setFrameSize(kWidth, kHeight);
    director->reset();
    benchmark::Shutdown();

    std::printf("\n");
    printHeader();
    for (const std::string& r : rows) std::printf("%s\n", r.c_str());
    return 0;
}
