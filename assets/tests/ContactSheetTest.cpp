// The contact sheet: its pages follow from the number of pictures, stay under
// the height limit, and every picture of the manifest fills one cell.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ChildProgram.h"
#include "Manifest.h"
#include "SheetLayout.h"

namespace fs = std::filesystem;
using namespace velloria::assets;

namespace {

// Checks the page arithmetic of SheetLayout and the page file names on their own, then runs the
// contact sheet program into a scratch folder and holds its PNG files against the same arithmetic.
// The run test sets its own layout to the height limit it passes on the command line, so sizes,
// cell positions and file names are predicted rather than read back. Pictures are told from bare
// page by comparing single pixels with the page's corner.
TEST(ContactSheetLayout, PagesHoldEveryPictureOnceAndStayUnderTheLimit) {
    struct Case {
        int maxHeight, pictures;
    };
    const Case cases[] = {{4096, 1}, {4096, 9}, {4096, 148}, {4096, 211}, {1500, 148}, {100, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE("limit " + std::to_string(c.maxHeight) + ", " + std::to_string(c.pictures) + " pictures");
        SheetLayout layout;
        layout.maxPageHeight = c.maxHeight;
        const int pages = layout.pageCount(c.pictures);
        int placed = 0;
        for (int p = 0; p < pages; ++p) {
            const int cells = layout.cellsOnPage(c.pictures, p);
            EXPECT_GT(cells, 0) << "page " << p << " is empty";
            placed += cells;
            // A limit below one row still gets one row per page.
            EXPECT_LE(layout.pageHeight(c.pictures, p), std::max(c.maxHeight, layout.gap + layout.pitchY()));
            // The highest index sits in the lowest used row, so its caption and gap are the last
            // things the page height has to contain.
            const CellBox last = layout.cell(cells - 1);
            EXPECT_LE(last.x + layout.cellSize + layout.gap, layout.pageWidth());
            EXPECT_LE(last.y + layout.cellSize + layout.captionHeight + layout.gap, layout.pageHeight(c.pictures, p));
        }
        EXPECT_EQ(placed, c.pictures);
        // Page indexes start at 0, so this one is the first past the end; it must give 0, not a
        // negative remainder.
        EXPECT_EQ(layout.cellsOnPage(c.pictures, pages), 0);
    }
    SheetLayout layout;
    EXPECT_EQ(layout.pageCount(0), 0);
    EXPECT_EQ(layout.pageCount(layout.cellsPerPage()), 1);
    EXPECT_EQ(layout.pageCount(layout.cellsPerPage() + 1), 2);
}

TEST(ContactSheetLayout, LaterPagesAreNumberedBeforeTheExtension) {
    // The index counts from 0 but the file number from 1, and the first page keeps the plain name:
    // index 1 gives -2, index 9 gives -10.
    EXPECT_EQ(sheetPagePath("out/sheet.png", 0), "out/sheet.png");
    EXPECT_EQ(sheetPagePath("out/sheet.png", 1), "out/sheet-2.png");
    EXPECT_EQ(sheetPagePath("out/sheet.png", 9), "out/sheet-10.png");
    // The dot in the folder name is not an extension, so the number goes at the very end.
    EXPECT_EQ(sheetPagePath("build.v2/sheet", 2), "build.v2/sheet-3");
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// RGBA32 puts the bytes in memory as red, green, blue, alpha on either byte order, which pixelAt
// relies on. The result is null if loading or converting fails.
Surface loadRgba(const std::string& path) {
    Surface raw(IMG_Load(path.c_str()));
    return raw ? Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0)) : nullptr;
}

// Rows are stepped by pitch, in bytes, because SDL may pad them beyond width * 4. Alpha is
// dropped: bytes 255, 128, 0 give 0xFF8000.
Uint32 pixelAt(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return Uint32(p[0]) << 16 | Uint32(p[1]) << 8 | p[2];
}

class ContactSheetRun : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        IMG_Init(IMG_INIT_PNG);
        dir_ = fs::temp_directory_path() /
               ("velloria-sheet-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
        // A folder left by a killed run with the same process id would upset the file count at the
        // end.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        IMG_Quit();
    }
    fs::path dir_;
};

// The centre of a cell always lies on its fitted picture, so it never shows
// the bare page; a slot past the last picture does.
TEST_P(ContactSheetRun, WritesOneCellPerPictureOnTheExpectedPages) {
    const Manifest manifest = loadManifest(VELLORIA_ASSETS_MANIFEST);
    ASSERT_TRUE(manifest.ok()) << manifest.errors[0];
    int pictures = 0;
    for (const auto& e : manifest.entries) pictures += e.kind == EntryKind::Picture;
    ASSERT_GT(pictures, 100);

    SheetLayout layout;
    layout.maxPageHeight = GetParam();
    const std::string first = (dir_ / "sheet.png").string();
    const std::string command = childProgramCommand(VELLORIA_CONTACT_SHEET) + " --max-height " +
                                std::to_string(GetParam()) + " '" + first + "' >/dev/null";
    // Fatal, because without a successful run there are no pages to load.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const int pages = layout.pageCount(pictures);
    for (int p = 0; p < pages; ++p) {
        const std::string path = sheetPagePath(first, p);
        SCOPED_TRACE(path);
        Surface page = loadRgba(path);
        ASSERT_TRUE(page) << IMG_GetError();
        ASSERT_EQ(page->w, layout.pageWidth());
        ASSERT_EQ(page->h, layout.pageHeight(pictures, p));
        EXPECT_LE(page->h, GetParam());
        const Uint32 background = pixelAt(page.get(), 0, 0);
        const int cells = layout.cellsOnPage(pictures, p);
        for (int i = 0; i < cells; ++i) {
            const CellBox box = layout.cell(i);
            EXPECT_NE(pixelAt(page.get(), box.x + layout.cellSize / 2, box.y + layout.cellSize / 2), background)
                << "cell " << i << " shows no picture";
        }
        // Only the rest of the last used row is looked at, since the page ends below it and a
        // lower slot would be read outside the surface. With 4 columns and 6 cells, slots 6 and 7
        // are checked; slot 8 is in row 2, not row 1, and stops the loop.
        for (int i = cells; i < layout.cellsPerPage() && i / layout.columns == (cells - 1) / layout.columns; ++i) {
            const CellBox box = layout.cell(i);
            EXPECT_EQ(pixelAt(page.get(), box.x + layout.cellSize / 2, box.y + layout.cellSize / 2), background)
                << "slot " << i << " past the last picture is drawn";
        }
    }
    EXPECT_FALSE(fs::exists(sheetPagePath(first, pages))) << "a page too many";
    // Counting the whole folder also catches stray files under other names.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), pages);
}

// The default limit, and one low enough to need several pages.
INSTANTIATE_TEST_SUITE_P(PageLimits, ContactSheetRun, ::testing::Values(4096, 1500));

}  // namespace
