#pragma once
// Where the contact sheet puts its cells: a fixed grid of square picture cells
// with a caption under each, in pages no taller than a limit.

#include <algorithm>
#include <string>

namespace velloria::assets {

struct CellBox {
    int x = 0, y = 0;  // top-left corner of the picture square on its page
};

struct SheetLayout {
    int columns = 10;
    int cellSize = 160;  // pictures are fitted into this square
    int captionHeight = 30;
    int gap = 10;
    int maxPageHeight = 4096;

    int pitchX() const { return cellSize + gap; }
    int pitchY() const { return cellSize + captionHeight + gap; }
    // Always at least one row, however small the limit.
    int rowsPerPage() const { return std::max(1, (maxPageHeight - gap) / pitchY()); }
    int cellsPerPage() const { return rowsPerPage() * columns; }
    int pageCount(int pictures) const { return pictures <= 0 ? 0 : (pictures + cellsPerPage() - 1) / cellsPerPage(); }
    int cellsOnPage(int pictures, int page) const {
        return std::clamp(pictures - page * cellsPerPage(), 0, cellsPerPage());
    }
    int pageWidth() const { return gap + columns * pitchX(); }
    int pageHeight(int pictures, int page) const {
        const int rows = (cellsOnPage(pictures, page) + columns - 1) / columns;
        return gap + rows * pitchY();
    }
    // The cell of the index-th picture of a page.
    CellBox cell(int indexOnPage) const {
        return {gap + (indexOnPage % columns) * pitchX(), gap + (indexOnPage / columns) * pitchY()};
    }
};

// "sheet.png", "sheet-2.png", "sheet-3.png", ... for pages 0, 1, 2, ...
inline std::string sheetPagePath(const std::string& first, int page) {
    if (page == 0) return first;
    const std::size_t slash = first.find_last_of('/');
    const std::size_t dot = first.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string suffix = "-" + std::to_string(page + 1);
    return hasExtension ? first.substr(0, dot) + suffix + first.substr(dot) : first + suffix;
}

}  // namespace velloria::assets
