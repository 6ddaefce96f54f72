/*
 * Builds the property list text of one particle entry. numericDefaults serves both as the list of
 * numeric keys and as their fallback values: particlePlist walks it, lets the entry's parameters
 * replace values, then adds the texture name and the blend flag. Each key of the table is written
 * whether given or not, and parameters under other keys are ignored without a message.
 */
#include "ParticlePlist.h"

#include <cstdio>
#include <map>

namespace velloria::assets {

namespace {

// Defaults: a gentle white puff that lasts one second.
const std::map<std::string, float>& numericDefaults() {
    static const std::map<std::string, float> d = {
        {"maxParticles", 60},
        {"duration", 1},
        {"emissionRate", 60},
        {"particleLifespan", 1},
        {"particleLifespanVariance", 0.3f},
        {"speed", 80},
        {"speedVariance", 20},
        {"angle", 90},
        {"angleVariance", 30},
        {"gravityx", 0},
        {"gravityy", 0},
        {"sourcePositionVariancex", 0},
        {"sourcePositionVariancey", 0},
        {"startParticleSize", 24},
        {"startParticleSizeVariance", 6},
        {"finishParticleSize", 8},
        {"finishParticleSizeVariance", 2},
        {"startColorRed", 1},
        {"startColorGreen", 1},
        {"startColorBlue", 1},
        {"startColorAlpha", 1},
        {"startColorVarianceRed", 0},
        {"startColorVarianceGreen", 0},
        {"startColorVarianceBlue", 0},
        {"startColorVarianceAlpha", 0},
        {"finishColorRed", 1},
        {"finishColorGreen", 1},
        {"finishColorBlue", 1},
        {"finishColorAlpha", 0},
        {"finishColorVarianceRed", 0},
        {"finishColorVarianceGreen", 0},
        {"finishColorVarianceBlue", 0},
        {"finishColorVarianceAlpha", 0},
        {"rotationStart", 0},
        {"rotationStartVariance", 0},
        {"rotationEnd", 0},
        {"rotationEndVariance", 0},
    };
    return d;
}

// Six significant digits hide the tail of a float widened to double, so 0.3f prints as 0.3 instead
// of 0.300000012.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", double(v));
    return buf;
}

}  // namespace

std::string particlePlist(const ManifestEntry& entry) {
    std::map<std::string, std::string> values;  // key -> XML element, sorted by key
    for (const auto& [key, fallback] : numericDefaults()) {
        std::string given = entry.param(key);
        float v = fallback;
        // On text that does not start with a number, sscanf leaves v alone and the default stands;
        // 12px is read as 12.
        if (!given.empty()) std::sscanf(given.c_str(), "%f", &v);
        values[key] = "<real>" + number(v) + "</real>";
    }
    values["textureFileName"] = "<string>" + entry.param("textureFileName") + "</string>";
    // Only the exact word true switches it on; absent or spelled otherwise, it is off.
    values["blendAdditive"] = entry.param("blendAdditive") == "true" ? "<true/>" : "<false/>";
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, element] : values) xml += "\t<key>" + key + "</key>\n\t" + element + "\n";
    xml += "</dict>\n</plist>\n";
    return xml;
}

}  // namespace velloria::assets
