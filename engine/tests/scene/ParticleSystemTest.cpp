/*
 * Loads particle systems from property lists and checks the values read, the particles counted
 * over time and the triangles drawn. Most tests add a system to the running scene, step the clock
 * with frames() or wait(), then read the particle count or the director's draw list. The draw list
 * describes the latest frame, so a frame has to run between a change and the check of what is
 * drawn. File search paths, cached textures and the random seed are shared by the whole process;
 * the fixture resets the first two after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DecimalCommaLocale.h"
#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/storage/FileUtils.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ParticleSystemTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        FileUtils::getInstance()->setSearchPaths({ENGINE_TEST_DATA});
    }
    // Undoes the process-wide state before the base fixture shuts down, so that neither search
    // paths nor textures reach the next test.
    void TearDown() override {
        FileUtils::getInstance()->reset();
        TextureCache::getInstance()->removeAllTextures();
        // dir_ is empty unless the test called tempDir(), so the other tests delete nothing.
        if (!dir_.empty()) fs::remove_all(dir_);
        EngineFixture::TearDown();
    }

    // Reports a failed load but still returns the null, since EXPECT does not stop the test. Tests
    // that check the loaded values add an ASSERT of their own.
    static ParticleSystem* load(const std::string& name) {
        auto* system = ParticleSystem::create("particles/" + name);
        EXPECT_NE(system, nullptr) << name;
        return system;
    }

    // The frame's triangle lists (particle systems), in draw order.
    std::vector<const DrawCommand*> triangleCommands() {
        // The pointers lead into the director's draw list, so use them before the next frame is
        // drawn.
        std::vector<const DrawCommand*> found;
        for (const DrawCommand& c : director().getDrawList().commands())
            if (c.kind == DrawCommand::Kind::Triangles) found.push_back(&c);
        return found;
    }
    // The only particle system drawn this frame.
    const DrawCommand& onlyTriangles() {
        // EXPECT does not stop the test, so a reference must be returned even when nothing was
        // drawn. The static object outlives the call and stands in for the absent command.
        static const DrawCommand none;
        auto found = triangleCommands();
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? none : *found[0];
    }

    fs::path tempDir() {
        // The process id keeps test programs that run at the same time out of each other's
        // directory. Setting dir_ is also what makes TearDown delete it.
        dir_ = fs::temp_directory_path() / ("particle-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        return dir_;
    }
    fs::path dir_;
};

// Centre of the k-th particle's quad (its six vertices: TL, BL, TR, TR, BL, BR).
Vec2 centreOf(const DrawCommand& cmd, size_t k) {
    // Vertices 0 and 5 are the top-left and bottom-right corners. Their midpoint is the centre
    // however the quad is turned, because they lie opposite each other.
    const auto& v = cmd.vertices;
    return {(v[6 * k].position.x + v[6 * k + 5].position.x) / 2, (v[6 * k].position.y + v[6 * k + 5].position.y) / 2};
}
// Measures from the top-left to the bottom-left corner as a distance, so a turned quad gives the
// same side as an upright one.
float sideOf(const DrawCommand& cmd, size_t k) {
    return cmd.vertices[6 * k].position.distance(cmd.vertices[6 * k + 1].position);
}

Texture2D* makeTexture(int w, int h) {
    Pixels s(w, h);
    // All bits set makes each pixel opaque white, whatever the order of the channels.
    std::ranges::fill(s.words(), 0xFFFFFFFFu);
    return Texture2D::createWithPixels(std::move(s), "dot");
}

TEST_F(ParticleSystemTest, ReadsEveryDocumentedKey) {
    auto* system = load("full.plist");
    ASSERT_NE(system, nullptr);
    const ParticleConfig& c = system->getConfig();
    EXPECT_EQ(c.maxParticles, 120);  // the nested dictionary's value does not leak out
    EXPECT_FLOAT_EQ(c.duration, 2.5f);
    EXPECT_FLOAT_EQ(c.emissionRate, 48);
    EXPECT_FLOAT_EQ(c.lifespan, 1.5f);
    EXPECT_FLOAT_EQ(c.lifespanVariance, 0.25f);
    EXPECT_FLOAT_EQ(c.speed, 80);
    EXPECT_FLOAT_EQ(c.speedVariance, 12);
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_FLOAT_EQ(c.angleVariance, 15);
    EXPECT_EQ(c.gravity, Vec2(-3, -40));
    EXPECT_EQ(c.sourcePositionVariance, Vec2(20, 5));
    EXPECT_FLOAT_EQ(c.startSize, 24);
    EXPECT_FLOAT_EQ(c.startSizeVariance, 4);
    EXPECT_FLOAT_EQ(c.finishSize, 6);
    EXPECT_FLOAT_EQ(c.finishSizeVariance, 1);
    EXPECT_EQ(c.startColor, (ParticleColor{1, 0.5f, 0.25f, 0.75f}));
    EXPECT_EQ(c.startColorVariance, (ParticleColor{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(c.finishColor, (ParticleColor{0.125f, 0.25f, 1, 0}));
    EXPECT_EQ(c.finishColorVariance, (ParticleColor{0.05f, 0.06f, 0.07f, 0.08f}));
    EXPECT_FLOAT_EQ(c.rotationStart, 10);
    EXPECT_FLOAT_EQ(c.rotationStartVariance, 5);
    // An angle above 360 must be kept as it is: from 10 to 370 is one full turn, while a value
    // wrapped to 10 would mean no turn at all.
    EXPECT_FLOAT_EQ(c.rotationEnd, 370);
    EXPECT_FLOAT_EQ(c.rotationEndVariance, 30);
    EXPECT_EQ(c.textureFileName, "star.png");
    EXPECT_TRUE(c.blendAdditive);
    EXPECT_FLOAT_EQ(system->getDuration(), 2.5f);
}

// The host's runtime sets the process locale from the environment: a
// decimal-comma one must not read 0.25 as 0.
TEST_F(ParticleSystemTest, RealsReadTheSameUnderADecimalCommaLocale) {
    DecimalCommaLocale locale;
    // Without the locale the test would pass and prove nothing, so failing to build it is an error
    // and not a skip.
    ASSERT_FALSE(locale.path().empty()) << "localedef could not build " << DecimalCommaLocale::kName;
    // Must be in force before the file is loaded, because the numbers are parsed during load. A
    // parser that follows the locale would stop at the point and read 2.5 as 2.
    InLocale in(locale);
    ASSERT_TRUE(in.active());
    auto* system = load("full.plist");
    ASSERT_NE(system, nullptr);
    const ParticleConfig& c = system->getConfig();
    EXPECT_FLOAT_EQ(c.duration, 2.5f);
    EXPECT_FLOAT_EQ(c.lifespanVariance, 0.25f);
    EXPECT_EQ(c.startColor, (ParticleColor{1, 0.5f, 0.25f, 0.75f}));
}

TEST_F(ParticleSystemTest, DefaultsFillWhatTheFileLeavesOut) {
    auto* system = load("defaults.plist");
    ASSERT_NE(system, nullptr);
    const ParticleConfig& c = system->getConfig();
    // A file with no duration gets -1, which means emission has no end; the "forever" case further
    // down relies on it.
    EXPECT_FLOAT_EQ(c.duration, -1);
    EXPECT_FLOAT_EQ(c.emissionRate, 20);  // maxParticles ÷ particleLifespan
    EXPECT_FLOAT_EQ(c.finishSize, 16);    // the start size
    EXPECT_FALSE(c.blendAdditive);
    EXPECT_EQ(c.textureFileName, "");
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_EQ(system->getPositionType(), ParticleSystem::PositionType::Free);
    EXPECT_STREQ(system->kindName(), "ParticleSystem");
}

TEST_F(ParticleSystemTest, UnusableFilesGiveNullAndSayWhy) {
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"particles/nope.plist", "cannot read"},
        {"particles/broken.plist", "no property list"},
        {"particles/not-a-plist.plist", "no <plist> root"},
        {"particles/no-max.plist", "maxParticles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new capture for each file, so a message logged for an earlier one cannot satisfy this
        // one's checks.
        LogCapture log;
        EXPECT_EQ(ParticleSystem::create(c.file), nullptr);
        // The log must name both the file and the reason, since the null result alone tells the
        // caller neither.
        EXPECT_TRUE(log.contains(c.file));
        EXPECT_TRUE(log.contains(c.why));
    }
}

TEST_F(ParticleSystemTest, EmitsForItsDurationThenNoMore) {
    auto* scene = runScene();
    auto* system = load("stream.plist");  // 100 a second, each living 10 s
    // Replaces the file's duration before the system starts. As the particles live 10 s, none dies
    // during the test and the live count equals the number emitted.
    system->setDuration(0.5f);
    scene->addChild(system);
    wait(0.25);
    // 100 a second for 0.25 s makes 25. The tolerance of 1 allows for a particle that falls just
    // before or after a frame boundary.
    EXPECT_NEAR(system->getParticleCount(), 25, 1);
    EXPECT_TRUE(system->isActive());
    wait(0.25);
    EXPECT_NEAR(system->getParticleCount(), 50, 1);
    EXPECT_FALSE(system->isActive());
    size_t emitted = system->getParticleCount();
    wait(1);
    EXPECT_EQ(system->getParticleCount(), emitted);
}

TEST_F(ParticleSystemTest, LiveParticlesNeverExceedMaxParticles) {
    auto* scene = runScene();
    auto* system = load("burst.plist");  // 1000 a second wanted, 5 at most
    scene->addChild(system);
    // 90 frames are 1.5 s, several times the 0.25 s life in this file, so the limit is tested
    // while particles die and are replaced, not only during the first fill.
    for (int i = 0; i < 90; ++i) {
        frames(1);
        ASSERT_LE(system->getParticleCount(), 5u) << "frame " << i;
    }
    EXPECT_EQ(system->getParticleCount(), 5u);
    EXPECT_TRUE(system->isActive());
}

// Rates too large for a float become infinite: such a system fills what room it
// has at once, and a frame with no emission time left (0 × ∞) emits nothing
// rather than a count made from NaN.
TEST_F(ParticleSystemTest, InfiniteEmissionRateFillsTheRoomAndNeverCountsFromNaN) {
    // 1e39 is above the largest float, about 3.4e38, so it becomes infinite. In the last case
    // 1e-45 survives only as the smallest float, and 7 divided by it overflows to infinity. With a
    // duration of 0 there is no time to emit in, so the expected count is 0; without one, all 7
    // places fill in the first frame.
    const struct {
        const char* name;
        std::string keys;
        size_t afterOneFrame;
        bool activeAfter;
    } cases[] = {
        {"rate past the float range, no duration",
         "<key>emissionRate</key><real>1e39</real><key>duration</key><real>0</real>", 0, false},
        {"rate past the float range, forever", "<key>emissionRate</key><real>1e39</real>", 7, true},
        {"default rate from a life too short for a float",
         "<key>particleLifespan</key><real>1e-45</real>"
         "<key>duration</key><real>0</real>",
         0, false},
    };
    fs::path dir = tempDir();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before create() reads it. Opening it again for the next case cuts off the old
        // content. The case's own keys follow the fixed ones, so the last case gives
        // particleLifespan twice.
        std::ofstream(dir / "rate.plist") << "<plist><dict><key>maxParticles</key><integer>7</integer>"
                                             "<key>particleLifespan</key><real>10</real>"
                                          << c.keys << "</dict></plist>";
        Ptr<ParticleSystem> system = ParticleSystem::create((dir / "rate.plist").string());
        ASSERT_NE(system, nullptr);
        for (int frame = 0; frame < 3; ++frame) {
            // Steps the system by hand, with no scene, so the frame length and the number of
            // updates are exact.
            system->update(1.0f / 60);
            EXPECT_LE(system->getParticleCount(), 7u);
            if (frame == 0) {
                EXPECT_EQ(system->getParticleCount(), c.afterOneFrame);
            }
        }
        EXPECT_EQ(system->isActive(), c.activeAfter);
    }
}

TEST_F(ParticleSystemTest, AutoRemoveLeavesTheParentAfterTheLastParticleDied) {
    auto* scene = runScene();
    // Held here, so its state can still be read after it has taken itself out of the scene. The
    // second system differs only in not asking to be removed.
    Ptr<ParticleSystem> removing = load("burst.plist");  // lives of 0.25 s
    Ptr<ParticleSystem> staying = load("burst.plist");
    for (ParticleSystem* s : {removing.get(), staying.get()}) {
        s->setDuration(0.1f);
        scene->addChild(s);
    }
    removing->setAutoRemoveOnFinish(true);
    // Held by its parent only: released from inside its own update.
    auto* unheld = load("burst.plist");
    unheld->setDuration(0.1f);
    unheld->setAutoRemoveOnFinish(true);
    // From the moment the clock runs, unheld may be deleted, so the test does not use the pointer
    // again. Its removal shows only in the scene's child count.
    scene->addChild(unheld);

    // Emission ended at 0.1 s, but the particles live 0.25 s. The system must therefore wait in
    // the scene, inactive, with particles left.
    wait(0.15);
    EXPECT_FALSE(removing->isActive());
    EXPECT_GT(removing->getParticleCount(), 0u);
    EXPECT_EQ(removing->getParent(), scene);
    // Now at 0.35 s: even a particle emitted at the very end of the 0.1 s has lived out its 0.25
    // s.
    wait(0.2);
    EXPECT_EQ(removing->getParticleCount(), 0u);
    EXPECT_EQ(removing->getParent(), nullptr);
    EXPECT_FALSE(removing->isRunning());
    EXPECT_EQ(staying->getParent(), scene);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    // Runs on after the removals, so a scheduler that still held a deleted system would call into
    // it here.
    frames(3);
}

TEST_F(ParticleSystemTest, DrawsAllLiveParticlesAsOneTriangleList) {
    auto* scene = runScene();
    auto* system = load("stream.plist");
    Ptr<Texture2D> texture = makeTexture(8, 8);
    system->setTexture(texture);
    system->setPosition(300, 400);
    system->setOpacity(128);
    scene->addChild(system);
    // About 20 particles at 100 a second, enough for one shared list to differ clearly from one
    // command per particle.
    wait(0.2);

    // Counts commands of any kind, so a separate command for a single particle would be noticed.
    ASSERT_EQ(director().getDrawList().commands().size(), 1u);
    const DrawCommand& cmd = onlyTriangles();
    size_t live = system->getParticleCount();
    ASSERT_GT(live, 10u);
    ASSERT_EQ(cmd.vertices.size(), 6 * live);
    EXPECT_EQ(cmd.texture, texture.get());
    EXPECT_EQ(cmd.blend, BlendMode::Additive);
    for (size_t k = 0; k < live; ++k) {
        // The particles in this file neither move nor change size, so each quad has side 4 and its
        // centre on the emitter.
        EXPECT_NEAR(sideOf(cmd, k), 4, 1e-3);
        Vec2 c = centreOf(cmd, k);
        EXPECT_NEAR(c.x, 300, 1e-3);
        EXPECT_NEAR(c.y, 400, 1e-3);
    }
    for (const Vertex& v : cmd.vertices) {
        // The system's opacity of 128 must reach the vertices' alpha and leave the white
        // untouched.
        EXPECT_EQ(v.color, (Color4B{255, 255, 255, 128}));
        EXPECT_TRUE(v.texCoord.x == 0 || v.texCoord.x == 1);
        EXPECT_TRUE(v.texCoord.y == 0 || v.texCoord.y == 1);
    }
}

TEST_F(ParticleSystemTest, ParticlesMoveGrowTurnAndChangeColourOverTheirLife) {
    auto* scene = runScene();
    auto* system = load("single.plist");  // up at 60/s, pushed right at 120/s², 1 s life
    system->setPosition(100, 100);
    scene->addChild(system);
    frames(1);  // emitted, age 0
    {
        // The command is fetched again in each block, because a reference from before the last
        // frames() would point into an outdated draw list.
        const DrawCommand& cmd = onlyTriangles();
        ASSERT_EQ(cmd.vertices.size(), 6u);
        EXPECT_NEAR(sideOf(cmd, 0), 10, 1e-3);
        EXPECT_EQ(cmd.vertices[0].color, (Color4B{255, 0, 0, 255}));
        EXPECT_EQ(cmd.texture, nullptr);
        EXPECT_EQ(cmd.blend, BlendMode::Alpha);
    }
    frames(30);  // age 0.5 s
    {
        const DrawCommand& cmd = onlyTriangles();
        ASSERT_EQ(cmd.vertices.size(), 6u);
        Vec2 c = centreOf(cmd, 0);
        // Upward motion has no acceleration: 60 a second for 0.5 s lifts it from 100 to 130.
        // Sideways the speed grows by one step before each move, so the drift is 120 / 3600 × 465
        // = 15.5, against 15 from the exact formula. Changing the order of those two steps would
        // change this number.
        EXPECT_NEAR(c.y, 130, 1e-2);
        // Stepwise: gravity · dt² · n(n+1)/2 after n = 30 steps.
        EXPECT_NEAR(c.x, 100 + 120.0 / 3600 * 465, 1e-2);
        // At half its life the particle is halfway between its start and finish values: the side
        // has gone from 10 to 20, and red, blue and alpha stand near 128.
        EXPECT_NEAR(sideOf(cmd, 0), 20, 1e-2);
        // Turned 90° clockwise: the top-left corner now sits top-right.
        Vec2 topLeft = cmd.vertices[0].position;
        // Half the side is 10, so the corner that began at (-10, 10) from the centre is at (10,
        // 10) after a quarter turn clockwise.
        EXPECT_NEAR(topLeft.x - c.x, 10, 1e-2);
        EXPECT_NEAR(topLeft.y - c.y, 10, 1e-2);
        Color4B color = cmd.vertices[0].color;
        EXPECT_NEAR(color.r, 128, 1);
        EXPECT_EQ(color.g, 0);
        EXPECT_NEAR(color.b, 128, 1);
        EXPECT_NEAR(color.a, 128, 1);
    }
    // The particle reaches its full life of 1 s in the last of these frames, and the freed place
    // is filled in the same frame. That is why there is still one quad, with start size and start
    // height.
    frames(30);  // the first died; its successor starts over
    {
        const DrawCommand& cmd = onlyTriangles();
        ASSERT_EQ(cmd.vertices.size(), 6u);
        EXPECT_NEAR(sideOf(cmd, 0), 10, 1e-3);
        EXPECT_NEAR(centreOf(cmd, 0).y, 100, 1e-2);
    }
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereEmittedRelativeOnesFollowTheEmitter) {
    auto* scene = runScene();
    auto* tool = Node::create();
    scene->addChild(tool);
    auto* free = load("single.plist");
    auto* relative = load("single.plist");
    relative->setPositionType(ParticleSystem::PositionType::Relative);
    auto* scaled = load("single.plist");
    scaled->setScale(0.5f);
    // Added in this order, the systems are drawn in this order, so drawn[0], drawn[1] and drawn[2]
    // are free, relative and scaled.
    for (ParticleSystem* s : {free, relative, scaled}) {
        s->setPosition(100, 100);
        tool->addChild(s);
    }
    frames(1);
    // Moves the emitters' parent after the particles were emitted. The free one must stay near x
    // 100, and the relative one must be carried along to about 300.
    tool->setPosition(200, 0);
    frames(1);
    auto drawn = triangleCommands();
    ASSERT_EQ(drawn.size(), 3u);
    Vec2 f = centreOf(*drawn[0], 0), r = centreOf(*drawn[1], 0);
    EXPECT_NEAR(r.x - f.x, 200, 1e-3);
    EXPECT_NEAR(r.y - f.y, 0, 1e-3);
    // Without this bound the difference of 200 could also come from both having moved. One step of
    // gravity shifts the particle only about 0.03, so 101 leaves room.
    EXPECT_LT(f.x, 101);
    // A scaled emitter scales its particles and their paths.
    EXPECT_NEAR(sideOf(*drawn[2], 0), 0.5f * sideOf(*drawn[0], 0), 1e-3);
    // After one step the unscaled particle has risen by 1 and the scaled one by 0.5, so speed is
    // scaled along with size.
    EXPECT_NEAR(centreOf(*drawn[2], 0).y - 100, 0.5f * (f.y - 100), 1e-3);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndResetStartsAgain) {
    auto* scene = runScene();
    auto* system = load("stream.plist");
    scene->addChild(system);
    wait(0.1);
    size_t before = system->getParticleCount();
    EXPECT_NEAR(before, 10, 1);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    wait(0.1);
    EXPECT_EQ(system->getParticleCount(), before);  // they live on
    // Unlike stopSystem(), this discards the live particles at once and then starts emission
    // again, so the next count begins from 0.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
    wait(0.1);
    EXPECT_NEAR(system->getParticleCount(), 10, 1);

    // Stopped, with its last particle gone, it draws nothing.
    auto* burst = load("burst.plist");
    scene->addChild(burst);
    // One frame is enough for the burst to emit, so it has particles to draw when it is stopped.
    frames(1);
    burst->stopSystem();
    // The stream from the first half is still in the scene, so it accounts for one of the two
    // lists here and for the one left at the end.
    EXPECT_EQ(triangleCommands().size(), 2u);
    wait(0.25);
    EXPECT_EQ(burst->getParticleCount(), 0u);
    EXPECT_EQ(triangleCommands().size(), 1u);
}

TEST_F(ParticleSystemTest, RunsOnlyWhileInTheRunningScene) {
    auto* scene = runScene();
    Ptr<ParticleSystem> kept = load("stream.plist");
    wait(0.1);
    EXPECT_EQ(kept->getParticleCount(), 0u);  // not running yet
    scene->addChild(kept);
    wait(0.1);
    size_t count = kept->getParticleCount();
    EXPECT_GT(count, 0u);
    // The Ptr keeps the system alive outside the scene. Its particles must freeze there, neither
    // growing in number nor ageing, and go on from the same count when it is added back.
    kept->removeFromParent();
    wait(0.2);
    EXPECT_EQ(kept->getParticleCount(), count);
    scene->addChild(kept);
    wait(0.1);
    EXPECT_GT(kept->getParticleCount(), count);

    // Removed and released: the scheduler must not call into it again.
    kept->removeFromParent();
    // Drops the last reference held here. The frames run below would reach the deleted system if
    // the scheduler still listed it.
    kept.reset();
    auto* dropped = load("stream.plist");
    scene->addChild(dropped);
    frames(2);
    dropped->removeFromParent();
    frames(5);
}

TEST_F(ParticleSystemTest, TheSameSeedRepeatsTheSameParticles) {
    auto* scene = runScene();
    auto run = [&](unsigned seed) {
        // The seed is shared by all systems, so it is set just before each run; any other system
        // drawing random numbers in between would change the result.
        ParticleSystem::seedRandom(seed);
        auto* system = load("spread.plist");
        system->setPosition(300, 300);
        scene->addChild(system);
        frames(3);
        std::vector<Vec2> centres;
        const DrawCommand& cmd = onlyTriangles();
        for (size_t k = 0; k < cmd.vertices.size() / 6; ++k) centres.push_back(centreOf(cmd, k));
        // Takes the system away so that the next run finds only its own triangles in the draw
        // list. The centres were copied before this, so they stay valid.
        system->removeFromParent();
        return centres;
    };
    std::vector<Vec2> a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), 20u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Guards against a pass with no randomness at all, where equal seeds would agree trivially.
    EXPECT_NE(a[0], a[1]);  // the variances spread them out
}

TEST_F(ParticleSystemTest, TheTextureIsLoadedBesideThePlistOrLeftOut) {
    fs::path root = tempDir();
    fs::create_directories(root / "fx");
    Pixels dot(8, 4);
    // The picture is 8 × 4 and not square, so a swap of width and height would be seen.
    std::ranges::fill(dot.words(), 0xFFFFFFFFu);
    ASSERT_TRUE(Image::savePng(dot, (root / "fx" / "dot.png").string(), true));
    std::ofstream(root / "fx" / "dots.plist") << "<plist><dict><key>maxParticles</key><integer>4</integer>"
                                                 "<key>textureFileName</key><string>dot.png</string></dict></plist>";
    // Only the root is added, not fx. The plist names just "dot.png", so the picture can be found
    // only by looking in the plist's own directory.
    FileUtils::getInstance()->addSearchPath(root.string());

    auto* textured = ParticleSystem::create("fx/dots.plist");
    ASSERT_NE(textured, nullptr);
    ASSERT_NE(textured->getTexture(), nullptr);
    EXPECT_EQ(textured->getTexture()->getPixelsWide(), 8);
    EXPECT_EQ(textured->getTexture()->getPixelsHigh(), 4);
    // Through the texture cache: every system of the file shares the one picture.
    EXPECT_EQ(ParticleSystem::create("fx/dots.plist")->getTexture(), textured->getTexture());
    // The full path gives the same texture object, so the loader must have cached it under the
    // joined name and not under the bare one in the plist.
    EXPECT_EQ(TextureCache::getInstance()->addImage("fx/dot.png"), textured->getTexture());

    // Starts after the successful loads, so it holds only messages from the file whose picture is
    // absent.
    LogCapture log;
    auto* plain = load("missing-texture.plist");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTexture(), nullptr);
    EXPECT_TRUE(log.contains("nothere.png"));
    auto* scene = runScene();
    scene->addChild(plain);
    wait(0.5);
    // The system still runs and draws its quads, only without a texture: a missing picture must
    // not make the load fail or stop the drawing.
    EXPECT_EQ(onlyTriangles().texture, nullptr);
    EXPECT_EQ(onlyTriangles().vertices.size(), 6 * plain->getParticleCount());
}

}  // namespace
