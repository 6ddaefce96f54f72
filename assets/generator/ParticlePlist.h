#pragma once
// Particle definitions as XML property lists, with every key the engine's
// particle system reads.

#include <string>

#include "Manifest.h"

namespace velloria::assets {

// The plist text for a manifest entry; parameters override the defaults.
std::string particlePlist(const ManifestEntry& entry);

}  // namespace velloria::assets
