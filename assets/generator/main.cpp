// velloria_assets: writes the game's asset pack from the manifest.
//
//   velloria_assets --manifest FILE --out DIR --fonts DIR [--speech PROGRAM]

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "PackWriter.h"

namespace {

// Status 2 marks a bad command line, apart from the 1 of a failed run.
int usage() {
    std::fprintf(stderr, "usage: velloria_assets --manifest FILE --out DIR --fonts DIR [--speech PROGRAM]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    velloria::assets::PackSettings settings;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Every option takes a value, so a last argument standing alone is an error.
        if (i + 1 >= argc) return usage();
        std::string value = argv[++i];
        if (arg == "--manifest")
            settings.manifestPath = value;
        else if (arg == "--out")
            settings.outputDirectory = value;
        else if (arg == "--fonts")
            settings.fontDirectory = value;
        else if (arg == "--speech")
            settings.speechProgram = value;
        else
            return usage();
    }
    // The speech program is optional and so is not checked here.
    if (settings.manifestPath.empty() || settings.outputDirectory.empty() || settings.fontDirectory.empty())
        return usage();

    IMG_Init(IMG_INIT_PNG);
    int status = 0;
    {
        // The inner block destroys the writer before the SDL libraries are shut down, so whatever
        // it holds goes while they are still up.
        velloria::assets::PackWriter writer(settings);
        bool ok = writer.write();
        // Errors are printed whatever write() returned.
        for (const auto& e : writer.errors()) std::fprintf(stderr, "velloria_assets: error: %s\n", e.c_str());
        status = ok ? 0 : 1;
    }
    IMG_Quit();
    SDL_Quit();
    return status;
}
