// Engine overhead: the same 2000 textured 64×64 quads, a quarter of them
// turned, drawn through the scene graph (nodes → visit → Renderer) and by
// hand-written SDL calls, headless at 768×1024. Prints ours ÷ raw.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "render/SdlAccess.h"

using namespace engine;

namespace {

constexpr int kQuads = 2000;
constexpr int kWidth = 768, kHeight = 1024, kSide = 64;

// The y runs upwards from the bottom edge, as the scene graph takes it; drawByHand turns it over
// for SDL.
struct Placement {
    float x, y, angle;  // centre in window points, degrees clockwise
};

// Uses no random source, so each call gives the same list; Stage relies on this when it builds the
// sprites from one call and spots from another. For i = 4 the centre is (180, 244) and the angle
// 28.
std::vector<Placement> placements() {
    std::vector<Placement> out;
    for (int i = 0; i < kQuads; ++i) {
        // Centres run from 32 to 735 across and from 32 to 991 up, so an unturned quad stays
        // inside the window.
        float x = 32 + float((i * 37) % (kWidth - kSide));
        float y = 32 + float((i * 53) % (kHeight - kSide));
        // Every 360th quad falls in the turned quarter but gets angle 0, so drawByHand copies it
        // without rotation.
        out.push_back({x, y, i % 4 == 0 ? float((i * 7) % 360) : 0.f});
    }
    return out;
}

// A disc on a transparent ground: a typical sprite with soft edges.
Pixels disc() {
    // The colour is not multiplied by alpha, which suits SDL_BLENDMODE_BLEND.
    Pixels s(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        uint32_t* row = s.row(y);
        for (int x = 0; x < kSide; ++x) {
            float d = std::hypot(x + 0.5f - kSide / 2.f, y + 0.5f - kSide / 2.f);
            // Opaque up to radius 28, then a linear fall to 0 at 32: at d = 30 alpha is 127.
            Uint32 a = d < 28 ? 255 : d < 32 ? Uint32((32 - d) / 4 * 255) : 0;
            row[x] = (a << 24) | (Uint32(x * 4) << 16) | (Uint32(y * 4) << 8) | 0x80;
        }
    }
    return s;
}

struct Stage {
    Stage() {
        auto* director = Director::getInstance();
        director->setOpenGLView(GLView::create({float(kWidth), float(kHeight)}));
        director->setContentScaleFactor(1);
        director->setFixedStep(true);
        // SDL's software renderer on both sides: this is the scene graph's cost alone.
        renderer = Renderer::createHeadless(kWidth, kHeight, Renderer::Software::Sdl);
        texture = Texture2D::createWithPixels(disc(), "disc");
        scene = Scene::create();
        // Sprites are added in the order drawByHand walks spots; quads overlap, so blending in
        // another order would change the picture.
        for (const Placement& p : placements()) {
            Sprite* s = Sprite::createWithTexture(texture);
            s->setPosition(p.x, p.y);
            s->setRotation(p.angle);
            scene->addChild(s);
        }
        director->runWithScene(scene);
    }

    void drawByHand() {
        SDL_Renderer* r = SdlAccess::rendererOf(*renderer);
        SDL_Texture* t = SdlAccess::textureFor(*texture, r);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const Placement& p : spots) {
            // Converts a centre measured from the bottom into SDL's top left corner: p.y = 32
            // gives a top of 1024 - 32 - 32 = 960, the lowest place a quad can take.
            SDL_FRect dst{p.x - kSide / 2.f, kHeight - p.y - kSide / 2.f, float(kSide), float(kSide)};
            if (p.angle == 0)
                SDL_RenderCopyF(r, t, nullptr, &dst);
            else
                SDL_RenderCopyExF(r, t, nullptr, &dst, p.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
    }

    // Members are destroyed in reverse order, so the scene and texture references go before the
    // renderer.
    std::unique_ptr<Renderer> renderer;
    Ptr<Texture2D> texture;
    Ptr<Scene> scene;
    std::vector<Placement> spots = placements();
};

// Built on the first call, which main makes through differingPixels, so the setup falls outside
// the timed loops.
Stage& stage() {
    static Stage s;
    return s;
}

void BM_RawSdl(benchmark::State& state) {
    for (auto _ : state) stage().drawByHand();
    state.SetItemsProcessed(state.iterations() * kQuads);
}

void BM_SceneGraph(benchmark::State& state) {
    // Attaching and detaching stay outside the loop and so are not timed.
    stage().renderer->attachToDirector();
    for (auto _ : state) Director::getInstance()->mainLoop();
    stage().renderer->detachFromDirector();
    state.SetItemsProcessed(state.iterations() * kQuads);
}

// Repeated and (see main) randomly interleaved, so drift and the load of
// other programs fall on both sides alike.
BENCHMARK(BM_RawSdl)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_SceneGraph)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// Both ways must draw the same picture, or the comparison means nothing.
long differingPixels() {
    Stage& s = stage();
    s.drawByHand();
    // Both ways draw with the same renderer, so the first picture is read out before the second is
    // drawn.
    Pixels raw = s.renderer->readPixels();
    s.renderer->drawFrame([&] {
        DrawList list;
        s.scene->visit(list, AffineTransform::identity());
        return list;
    }());
    Pixels ours = s.renderer->readPixels();
    long differ = 0;
    for (int y = 0; y < kHeight; ++y) {
        const uint32_t* a = raw.row(y);
        const uint32_t* b = ours.row(y);
        // Whole 32-bit pixels are compared, so a difference of one step in one channel counts.
        for (int x = 0; x < kWidth; ++x) differ += a[x] != b[x];
    }
    return differ;
}

// Keeps the real time of each benchmark (the median when repeated).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // The function name leaves out suffixes such as the repetition count, so printRatio
            // can look it up by the plain name. A later run of the same name overwrites an earlier
            // one.
            if (run.run_type == Run::RT_Iteration || median)
                seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void printRatio() const {
        auto raw = seconds_.find("BM_RawSdl"), ours = seconds_.find("BM_SceneGraph");
        // Prints nothing when a command-line filter left out either benchmark, or when the raw
        // time would make the division meaningless.
        if (raw == seconds_.end() || ours == seconds_.end() || raw->second <= 0) return;
        std::printf("engine overhead: scene graph %.2f ms / raw SDL %.2f ms = %.3f (target <= 1.15)\n", ours->second,
                    raw->second, ours->second / raw->second);
    }

private:
    // Time per iteration in the unit set on the benchmark, here milliseconds, keyed by function
    // name.
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    // A default the command line can still override.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    // Placed right after the program name: flags are read from left to right, so the same flag
    // given by the user comes later and wins.
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    // Takes the flags it knows out of args and lowers count; whatever is left over ends the
    // program with 1.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    std::printf("%d quads of %dx%d, one in four turned, headless %dx%d; frames differ in %ld pixels\n", kQuads, kSide,
                kSide, kWidth, kHeight, differingPixels());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
