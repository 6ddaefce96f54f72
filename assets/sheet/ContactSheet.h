#pragma once
// A contact sheet of the asset pack: every picture of the manifest, fitted
// into a cell of a grid with its name under it, in manifest order, on as many
// pages as the layout's height limit needs.

#include <string>
#include <vector>

#include "Manifest.h"
#include "SheetLayout.h"
#include "TextPainter.h"

namespace velloria::assets {

class ContactSheet {
public:
    ContactSheet(SheetLayout layout, std::string packDirectory, TextPainter& text);

    // Writes the pages, the first at `firstPagePath`; false when a picture is
    // missing or a page cannot be saved (the pages are still written).
    bool write(const Manifest& manifest, const std::string& firstPagePath);
    const std::vector<std::string>& pagesWritten() const { return pages_; }
    const std::vector<std::string>& errors() const { return errors_; }

private:
    struct Page;
    void drawCell(Page& page, CellBox box, const ManifestEntry& entry);
    bool drawPicture(Page& page, CellBox box, const std::string& path);
    void drawCaption(Page& page, CellBox box, const ManifestEntry& entry);

    SheetLayout layout_;
    std::string packDirectory_;
    TextPainter& text_;
    std::vector<std::string> pages_;
    std::vector<std::string> errors_;
};

}  // namespace velloria::assets
