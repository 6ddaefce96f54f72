// Engine overhead and frame budget on the game's real screens, headless at
// 768×1024 with software rendering. For each screen in a representative state:
//   (a) our full frame: update, visit and draw through the Renderer;
//   (b) the frame's recorded draw list replayed with the same SDL calls and no
//       scene graph (the raw baseline);
//   (c) the same list drawn naively, every quad as blended SDL_RenderGeometry.
// Then 600 single frames of (a) and (b), timed one by one, for the budget.
// Prints one table row per measure.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/GameStage.h"
#include "support/SdlReplay.h"
#include "support/Table.h"

using namespace bench;
using engine::Director;

namespace {

constexpr int kBudgetFrames = 600;
constexpr double kFrameMs = 1000.0 / 60;

std::string slug(const std::string& name) {
    std::string out;
    for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

// The open screen: its recorded frame and the two replays of it.
struct Recorded {
    engine::DrawList list;
    std::unique_ptr<SdlReplay> raw, naive;
    engine::RenderStats stats;
};

long differingPixels(engine::Renderer& renderer, const Recorded& rec) {
    renderer.drawFrame(rec.list);
    engine::SurfacePtr ours = renderer.readPixels();
    rec.raw->draw();
    engine::SurfacePtr raw = renderer.readPixels();
    if (!ours || !raw) return -1;
    long differ = 0;
    for (int y = 0; y < ours->h; ++y) {
        auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(ours->pixels) + y * ours->pitch);
        auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(raw->pixels) + y * raw->pitch);
        for (int x = 0; x < ours->w; ++x) differ += a[x] != b[x];
    }
    return differ;
}

template <class F>
std::vector<double> timeEach(int n, F&& f) {
    std::vector<double> ms;
    ms.reserve(n);
    for (int i = 0; i < n; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}
double quantile(const std::vector<double>& sorted, double q) {
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))];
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

}  // namespace

int main(int argc, char** argv) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    prepareGame();
    auto renderer = engine::Renderer::createHeadless(kWidth, kHeight);
    if (!renderer) return 1;
    Director* director = Director::getInstance();
    Recorded rec;

    std::vector<Screen> all = screens();
    for (const Screen& screen : all) {
        std::string s = slug(screen.name);
        benchmark::RegisterBenchmark((s + "/a_full_frame").c_str(), [](benchmark::State& state) {
            for (auto _ : state) Director::getInstance()->mainLoop();
        })->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((s + "/b_raw_sdl").c_str(), [&rec](benchmark::State& state) {
            for (auto _ : state) rec.raw->draw();
        })->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((s + "/c_naive_geometry").c_str(), [&rec](benchmark::State& state) {
            for (auto _ : state) rec.naive->draw();
        })->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
    }

    MedianReporter reporter;
    std::vector<std::string> rows;
    for (const Screen& screen : all) {
        std::string s = slug(screen.name);
        screen.open();
        renderer->attachToDirector();
        frames(3);  // every picture has its renderer copy
        rec.list = director->getDrawList();
        rec.stats = renderer->getLastFrameStats();
        engine::Size win = director->getWinSize();
        SDL_Renderer* sdl = renderer->getSDLRenderer();
        rec.raw = std::make_unique<SdlReplay>(sdl, rec.list, win, SdlReplay::Style::Raw);
        rec.naive = std::make_unique<SdlReplay>(sdl, rec.list, win, SdlReplay::Style::Naive);
        std::printf("== %s: %zu commands (%d copies, %d geometry, %d fills, %d skipped); raw replay differs in %ld "
                    "pixels\n",
                    screen.name.c_str(), rec.list.commands().size(), rec.stats.copies, rec.stats.geometry,
                    rec.stats.fills, rec.stats.skipped, differingPixels(*renderer, rec));
        benchmark::RunSpecifiedBenchmarks(&reporter, "^" + s + "/");

        std::vector<double> full = timeEach(kBudgetFrames, [&] { director->mainLoop(); });
        std::vector<double> raw = timeEach(kBudgetFrames, [&] { rec.raw->draw(); });
        renderer->detachFromDirector();

        double a = reporter.ms(s + "/a_full_frame"), b = reporter.ms(s + "/b_raw_sdl"),
               c = reporter.ms(s + "/c_naive_geometry");
        rows.push_back(row(screen.name + ": full frame (a) / raw SDL (b)", ms(a), ms(b), ratio(a, b), "≤ 1.05",
                           b > 0 && a / b <= 1.05));
        rows.push_back(row(screen.name + ": full frame (a) / naive geometry (c)", ms(a), ms(c), ratio(a, c), "—",
                           std::nullopt));
        double p99 = quantile(full, 0.99) / kFrameMs, rawP99 = quantile(raw, 0.99) / kFrameMs;
        rows.push_back(row(screen.name + ": frame cost ÷ 16.67 ms, median / p99 (raw p99)",
                           fraction(quantile(full, 0.5) / kFrameMs) + " / " + fraction(p99),
                           fraction(rawP99), "", "p99 < 0.5", p99 < 0.5));
    }
    renderer->detachFromDirector();
    director->reset();
    benchmark::Shutdown();

    std::printf("\n");
    printHeader();
    for (const std::string& r : rows) std::printf("%s\n", r.c_str());
    return 0;
}
