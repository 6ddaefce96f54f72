#pragma once
// A point emitter of textured, coloured square particles, defined by an XML
// property list.
//
// The file is a property list whose top level is one <dict>: each <key> is
// followed by its value, <real> or <integer> for numbers, <string>, <true/> or
// <false/>. Unknown keys are ignored. Every "X" with an "XVariance" is picked
// per particle as X + XVariance × r, r uniform in [−1, 1].
//
//   maxParticles               integer, required: live particles at most (1..10000)
//   duration                   seconds of emission; −1 (the default): forever
//   emissionRate               particles per second; default maxParticles ÷ particleLifespan
//   particleLifespan (+Variance)        seconds
//   speed (+Variance)                   points per second, along the angle
//   angle (+Variance)                   degrees counter-clockwise from +x: 90 is up
//   gravityx, gravityy                  acceleration, points per second²
//   sourcePositionVariancex, sourcePositionVariancey
//                                       points around the emitter a particle may start
//   startParticleSize (+Variance)       side of the square, points
//   finishParticleSize (+Variance)      at the end of its life; default: the start size
//   startColorRed, startColorGreen, startColorBlue, startColorAlpha (0..1)
//   startColorVarianceRed, ...Green, ...Blue, ...Alpha
//   finishColorRed ... finishColorAlpha, finishColorVarianceRed ... (as the start)
//   rotationStart (+Variance), rotationEnd (+Variance)
//                                       degrees clockwise, over each life; default 0
//   textureFileName            picture of one particle, looked up beside the property
//                              list first, then as it stands; none: plain coloured squares
//   blendAdditive              true: colours add up (glows); false (default): alpha blend
//
// All distances are in the emitter's own space, so scaling the node scales the
// whole effect. Size and colour move linearly from start to finish over each
// particle's life.
//
// Position type: Free (the default) leaves particles where they were emitted in
// the world when the emitter (or anything it hangs on) moves, as a jet behind a
// dragged tool should; Relative carries them along with the emitter.
//
// The simulation runs while the node is running (it is part of the running
// scene), and not at all once it has been removed.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ParticleColor&) const = default;
};

// The definition read from the property list.
struct ParticleConfig {
    int maxParticles = 0;
    float duration = -1;
    float emissionRate = 0;
    float lifespan = 0, lifespanVariance = 0;
    float speed = 0, speedVariance = 0;
    float angle = 0, angleVariance = 0;
    Vec2 gravity;
    Vec2 sourcePositionVariance;
    float startSize = 0, startSizeVariance = 0;
    float finishSize = 0, finishSizeVariance = 0;
    ParticleColor startColor, startColorVariance;
    ParticleColor finishColor, finishColorVariance;
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    std::string textureFileName;
    bool blendAdditive = false;
};

class ParticleSystem : public Node {
public:
    enum class PositionType { Free, Relative };

    // Null, with a line in the log, when the file is missing or is no valid
    // definition. A texture that cannot be loaded is logged and the particles
    // are drawn as plain coloured squares.
    static ParticleSystem* create(const std::string& plistFile);
    ~ParticleSystem() override;

    const ParticleConfig& getConfig() const { return config_; }

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }

    // Seconds of emission counted from the start (or the last reset); −1: forever.
    void setDuration(float seconds) { config_.duration = seconds; }
    // Points around the emitter (its own space) where a particle may start:
    // the area an effect covers, fitted to where it is shown.
    void setSourcePositionVariance(Vec2 variance) { config_.sourcePositionVariance = variance; }
    float getDuration() const { return config_.duration; }
    // Ends the emission; the live particles play out their lives.
    void stopSystem();
    // Drops every particle and starts emitting again from the beginning.
    void resetSystem();
    // Still emitting.
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }

    // Removes the system from its parent once the emission has ended and the
    // last particle has died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }

    // Makes the random picks of every particle system repeat from this seed.
    static void seedRandom(unsigned seed);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // All live particles as one list of triangles, six vertices a particle.
    void draw(DrawList& list, const AffineTransform& world) override;
    const char* kindName() const override { return "ParticleSystem"; }

protected:
    explicit ParticleSystem(ParticleConfig config);

private:
    struct Particle {
        Vec2 position;  // the emitter's space, from its origin
        Vec2 velocity;
        Vec2 origin;  // Free: the emitter's origin in the world when emitted
        ParticleColor color, colorPerSecond;
        float size = 0, sizePerSecond = 0;
        float rotation = 0, rotationPerSecond = 0;
        double timeToLive = 0;  // double: lives end on the frame they should
    };

    void emit(int count);
    void advance(float dt);
    void finishIfDone();

    ParticleConfig config_;
    Ptr<Texture2D> texture_;
    std::vector<Particle> particles_;
    bool active_ = true;
    double elapsed_ = 0;
    double emitCounter_ = 0;  // seconds of emission not yet turned into particles
    bool autoRemove_ = false;
    PositionType positionType_ = PositionType::Free;
};

}  // namespace engine
