// velloria_contact_sheet: one look at every picture of the asset pack.
//
//   velloria_contact_sheet [--manifest FILE] [--pack DIR] [--fonts DIR] [--max-height PX] OUT.png
//
// Writes OUT.png, and OUT-2.png, OUT-3.png, ... when the pictures need more
// pages than one; the defaults are this build's manifest, pack and fonts.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ContactSheet.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: velloria_contact_sheet [--manifest FILE] [--pack DIR] [--fonts DIR] [--max-height PX] "
                 "OUT.png\n");
    return 2;
}

}  // namespace

// The three defaults are macros that the build has to define as string literals.
int main(int argc, char** argv) {
    std::string manifestPath = VELLORIA_ASSETS_MANIFEST;
    std::string packDirectory = VELLORIA_ASSETS_DIR;
    std::string fontDirectory = VELLORIA_FONT_DIR;
    std::string output;
    velloria::assets::SheetLayout layout;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Anything not starting with "--" is the output path, and a second one is refused.
        if (arg.rfind("--", 0) != 0) {
            if (!output.empty()) return usage();
            output = arg;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (arg == "--manifest")
            manifestPath = value;
        else if (arg == "--pack")
            packDirectory = value;
        else if (arg == "--fonts")
            fontDirectory = value;
        else if (arg == "--max-height")
            layout.maxPageHeight = std::atoi(value.c_str());
        else
            return usage();
    }
    // atoi gives 0 for text that is not a number, so a malformed height ends here as well. A small
    // positive height is accepted, because the layout keeps at least one row per page.
    if (output.empty() || layout.maxPageHeight <= 0) return usage();

    const velloria::assets::Manifest manifest = velloria::assets::loadManifest(manifestPath);
    for (const auto& e : manifest.errors)
        std::fprintf(stderr, "velloria_contact_sheet: %s: %s\n", manifestPath.c_str(), e.c_str());
    // A manifest with errors stops the run before any page is drawn.
    if (!manifest.ok()) return 1;

    IMG_Init(IMG_INIT_PNG);
    // Starts as failure, so the branch for missing fonts has nothing to set.
    int status = 1;
    {
        // Declared before the sheet, which keeps a reference to it and must therefore be destroyed
        // first. Both are gone before the libraries shut down.
        velloria::assets::TextPainter text(fontDirectory);
        namespace fs = std::filesystem;
        if (!text.ready() || !fs::exists(text.fontPath(true)) || !fs::exists(text.fontPath(false))) {
            std::fprintf(stderr, "velloria_contact_sheet: no DejaVu Sans fonts in %s\n", fontDirectory.c_str());
        } else {
            velloria::assets::ContactSheet sheet(layout, packDirectory, text);
            status = sheet.write(manifest, output) ? 0 : 1;
            // Page paths go to standard output and errors to standard error, so a script can read
            // the list of pages by itself. Pages that were saved are listed even when the run
            // fails.
            for (const auto& page : sheet.pagesWritten()) std::printf("%s\n", page.c_str());
            for (const auto& e : sheet.errors()) std::fprintf(stderr, "velloria_contact_sheet: error: %s\n", e.c_str());
        }
    }
    IMG_Quit();
    SDL_Quit();
    return status;
}
