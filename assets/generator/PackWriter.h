#pragma once
// Makes every file of the manifest inside the pack folder.

#include <map>
#include <string>
#include <vector>

#include "Manifest.h"
#include "PictureJob.h"
#include "Speech.h"
#include "TextPainter.h"

namespace velloria::assets {

struct PackSettings {
    std::string manifestPath;
    std::string outputDirectory;
    std::string fontDirectory;  // holds DejaVuSans.ttf and DejaVuSans-Bold.ttf
    std::string speechProgram = "festival";
};

class PackWriter {
public:
    explicit PackWriter(PackSettings settings);

    // Writes the whole pack; false (with messages in errors()) on any failure.
    bool write();
    const std::vector<std::string>& errors() const { return errors_; }

    // The file whose presence marks a folder as a pack this program may rewrite.
    static const char* markerName() { return ".velloria-assets"; }
    // Written last: the build's sign that the pack is complete.
    static const char* stampName() { return ".velloria-assets.done"; }

private:
    bool prepareOutput();
    bool speakVoiceLines(const Manifest& manifest);
    bool writeEntry(const ManifestEntry& entry);
    bool writePicture(const ManifestEntry& entry, const std::string& path);
    bool writeSound(const ManifestEntry& entry, const std::string& path);
    bool writeParticles(const ManifestEntry& entry, const std::string& path);
    bool copyFile(const std::string& from, const std::string& path);
    void fail(const ManifestEntry& entry, const std::string& message);

    PackSettings settings_;
    std::string sourceDirectory_;  // the manifest's folder
    TextPainter text_;
    RecipeBook recipes_;
    Speaker speaker_;
    std::map<std::string, std::vector<float>> voiceLines_;  // by pack path, until written
    std::vector<std::string> errors_;
};

}  // namespace velloria::assets
