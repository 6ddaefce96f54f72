// Numbers in text read and written with a decimal point under every locale.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

#include "DecimalCommaLocale.h"
#include "engine/core/Numbers.h"

namespace {

// Shared by both tests, so the same table must hold in the C locale and under a decimal comma. A
// comma ends the number: "0,7" reads as 0 with one character used. Skipped leading spaces count as
// used, so "  0.7" uses 5.
void expectCForms() {
    struct Parse {
        const char* text;
        std::optional<double> value;
        std::size_t used;
    } parses[] = {
        {"0.7", 0.7, 3}, {"  0.7", 0.7, 5}, {"+2.5", 2.5, 4}, {"-1e3", -1000, 4}, {"12abc", 12, 2},
        {"0,7", 0, 1},   {"", {}, 0},       {"abc", {}, 0},   {"+-1", {}, 0},     {".5", 0.5, 2},
    };
    for (const auto& p : parses) {
        std::size_t used = 0;
        std::optional<double> got = engine::parseLeadingNumber(p.text, &used);
        EXPECT_EQ(got, p.value) << p.text;
        // A failed parse is checked only for having no value; its used count is left open.
        if (p.value) {
            EXPECT_EQ(used, p.used) << p.text;
        }
    }
    EXPECT_EQ(engine::formatNumber(4.0333333), "4.03333");
    EXPECT_EQ(engine::formatNumber(53), "53");
    EXPECT_EQ(engine::formatNumber(1e-7), "1e-07");
    EXPECT_EQ(engine::formatFixed(0.5, 6), "0.500000");
    // 1.25 is exact in binary, so this is a true tie, and it goes to the even digit.
    EXPECT_EQ(engine::formatFixed(1.25, 1), "1.2");
}

TEST(NumbersTest, ReadAndWriteTheCFormInTheCLocale) { expectCForms(); }

TEST(NumbersTest, ReadAndWriteTheCFormUnderADecimalCommaLocale) {
    DecimalCommaLocale locale;
    ASSERT_FALSE(locale.path().empty()) << "localedef could not build " << DecimalCommaLocale::kName;
    InLocale in(locale);
    ASSERT_TRUE(in.active());
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    // Proves the locale is in force; otherwise the checks below could pass without testing
    // anything.
    ASSERT_STREQ(printed, "0,5") << "the locale writes a decimal comma";
    expectCForms();
}

}  // namespace
