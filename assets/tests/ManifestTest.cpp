// The manifest format: ranges, choices, quoting and the errors that stop a build.

#include <gtest/gtest.h>

#include "Manifest.h"

using velloria::assets::EntryKind;
using velloria::assets::parseManifest;

// Feeds short manifest texts to parseManifest and checks the entries that good text gives and the
// message that bad text gives. Each test asserts ok() or the number of errors and entries before
// it indexes them, so a failed parse ends the test instead of reading past a vector.
TEST(Manifest, RangeExpandsNamesNumbersAndChoices) {
    auto m = parseManifest(
        "dir Images\n"
        "png heels/heel_{4..6}_grid.png size=10x20 recipe=heel color=#111111|#222222 caption=\"heel {}\"\n");
    ASSERT_TRUE(m.ok()) << m.errors[0];
    ASSERT_EQ(m.entries.size(), 3u);
    EXPECT_EQ(m.entries[0].name, "heels/heel_4_grid.png");
    EXPECT_EQ(m.entries[2].packPath(), "Images/heels/heel_6_grid.png");
    EXPECT_EQ(m.entries[1].number, 5);
    EXPECT_EQ(m.entries[1].param("caption"), "heel 5");
    // Choices cycle from the range's first number.
    EXPECT_EQ(m.entries[0].param("color"), "#111111");
    // Number 5 is one past the first, so it takes choice 1; number 6 is two past, and 2 mod 2
    // wraps to choice 0.
    EXPECT_EQ(m.entries[1].param("color"), "#222222");
    EXPECT_EQ(m.entries[2].param("color"), "#111111");
    ASSERT_TRUE(m.entries[0].pictureSize());
    EXPECT_EQ(m.entries[0].pictureSize()->width, 10);
    EXPECT_EQ(m.entries[0].pictureSize()->height, 20);
}

TEST(Manifest, QuotesCommentsDirectoriesAndKinds) {
    auto m = parseManifest(
        "# a comment line\n"
        "dir Images\n"
        "png a.png size=4x4 recipe=tile  # trailing comment\n"
        "dir .\n"
        "wav Sounds/x.wav recipe=speech text=\"Hello there!\\nBye\"\n"
        "plist Particles/p.plist textureFileName=Particles/star.png\n"
        "font Fonts/F.ttf from=DejaVuSans.ttf\n"
        "copy SampleJson.txt from=SampleJson.txt\n");
    ASSERT_TRUE(m.ok()) << m.errors[0];
    ASSERT_EQ(m.entries.size(), 5u);
    EXPECT_EQ(m.entries[0].packPath(), "Images/a.png");
    // Just size and recipe: the words after # must not be read as parameters.
    EXPECT_EQ(m.entries[0].params.size(), 2u);
    // "dir ." returns to the pack's root and adds no "./" to the path.
    EXPECT_EQ(m.entries[1].packPath(), "Sounds/x.wav");
    EXPECT_EQ(m.entries[1].kind, EntryKind::Sound);
    // The parser receives a backslash and an n, and must turn them into one newline.
    EXPECT_EQ(m.entries[1].param("text"), "Hello there!\nBye");
    EXPECT_EQ(m.entries[2].kind, EntryKind::Particles);
    EXPECT_EQ(m.entries[3].kind, EntryKind::Font);
    EXPECT_EQ(m.entries[4].kind, EntryKind::Copy);
    // Lookup goes by the full pack path, and comparing addresses shows that the stored entry
    // itself is returned.
    EXPECT_EQ(m.find("Sounds/x.wav"), &m.entries[1]);
    EXPECT_EQ(m.find("x.wav"), nullptr);
}

TEST(Manifest, MistakesAreReportedWithTheirLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Blank lines count towards the line number, as the range case shows. Duplicates are found
    // after ranges are expanded and the directory is added, so a_{1..2} clashes with a later a_2.
    const Case cases[] = {
        {"png a.png recipe=tile\n", "line 1: picture a.png needs size=WxH"},
        {"png a.png size=0x4\n", "line 1: picture a.png needs size=WxH"},
        {"\npng a_{3..1}.png size=4x4\n", "line 2: malformed range in a_{3..1}.png"},
        {"png a_{1..2}_{1..2}.png size=4x4\n", "line 1: more than one range in a_{1..2}_{1..2}.png"},
        {"gif a.gif size=4x4\n", "line 1: unknown kind gif"},
        {"png a.png size=4x4 broken\n", "line 1: expected key=value, got broken"},
        {"png a.png size=4x4 text=\"open\n", "line 1: unclosed quote"},
        {"png a.png size=4x4\npng a.png size=8x8\n", "line 2: duplicate file a.png"},
        {"dir Images\npng a_{1..2}.png size=4x4\npng a_2.png size=4x4\n", "line 3: duplicate file Images/a_2.png"},
    };
    for (const auto& c : cases) {
        auto m = parseManifest(c.text);
        // One mistake must give exactly one error, with no follow-up errors from the same line.
        ASSERT_EQ(m.errors.size(), 1u) << c.text;
        EXPECT_EQ(m.errors[0], c.expected) << c.text;
    }
}
