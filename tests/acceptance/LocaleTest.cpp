// The launcher under a decimal-comma locale (the host's runtime takes the
// process locale from the environment) behaves as under C: its script's
// numbers read the same, its dumps are the same JSON, its settings the same
// file, and the built-in demo (whose script the launcher writes itself) runs.

#include <gtest/gtest.h>

#include <string>

#include "DecimalCommaLocale.h"
#include "LauncherJson.h"
#include "LauncherRun.h"

namespace {

const char* const kScript =
    "wait 1.5\n"
    "dump \"{dir}/menu.json\"\n"
    "tap-image 0_MainMenuScene/button_play.png\n"
    "wait 2.25\n"
    "dump \"{dir}/selection.json\"\n";

struct Outcome {
    LauncherResult result;
    std::string menu, selection, settings;
};

Outcome runIn(const DecimalCommaLocale* locale) {
    LauncherRun run;
    if (locale) {
        run.setEnvironment("LOCPATH", locale->path());
        run.setEnvironment("LC_ALL", DecimalCommaLocale::kName);
    } else {
        run.setEnvironment("LC_ALL", "C");
    }
    std::string script = kScript;
    for (size_t at; (at = script.find("{dir}")) != std::string::npos;) script.replace(at, 5, run.dir().path());
    Outcome o;
    o.result = run.run(script, {"--seed", "7", "--now-ms", "1700000000000", "--ads", "none"});
    o.menu = run.dir().read("menu.json");
    o.selection = run.dir().read("selection.json");
    o.settings = run.dir().read("data/UserDefault.json");
    return o;
}

TEST(LocaleTest, ADecimalCommaLocaleChangesNothingTheLauncherReadsOrWrites) {
    DecimalCommaLocale locale;
    ASSERT_FALSE(locale.path().empty()) << "localedef could not build " << DecimalCommaLocale::kName;
    Outcome c = runIn(nullptr);
    Outcome comma = runIn(&locale);
    ASSERT_EQ(c.result.exitCode, 0) << c.result.errors;
    ASSERT_EQ(comma.result.exitCode, 0) << comma.result.errors;

    for (const std::string* dump : {&comma.menu, &comma.selection}) {
        EXPECT_TRUE(parse(*dump)) << "not JSON: " << dump->substr(0, 80);
    }
    EXPECT_TRUE(comma.menu.starts_with("{\"time\":1.5")) << comma.menu.substr(0, 40);
    EXPECT_EQ(comma.menu, c.menu);
    EXPECT_EQ(comma.selection, c.selection);
    EXPECT_FALSE(c.settings.empty());
    EXPECT_EQ(comma.settings, c.settings);
}

TEST(LocaleTest, TheDemoRunsUnderADecimalCommaLocale) {
    DecimalCommaLocale locale;
    ASSERT_FALSE(locale.path().empty()) << "localedef could not build " << DecimalCommaLocale::kName;
    LauncherRun run;
    run.setEnvironment("LOCPATH", locale.path());
    run.setEnvironment("LC_ALL", DecimalCommaLocale::kName);
    LauncherResult r = run.runDemo({"--seed", "3"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(r.errors.find("demo screenshots are in"), std::string::npos) << r.errors;
}

}  // namespace
