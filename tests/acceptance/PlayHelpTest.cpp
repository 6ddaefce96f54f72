// `scripts/play --help` answers from the source, before any setup or build.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "ChildProgram.h"
#include "TempDir.h"

namespace {

struct Output {
    int status = -1;
    std::string text;
};

Output runShell(const std::string& command) {
    Output out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.text.append(buffer, n);
    out.status = pclose(pipe);
    return out;
}

// A PATH holding only the tools the help needs: a setup (dpkg-query, apt-get)
// or a build (cmake) would not be found.
std::string bareToolsPath(const TempDir& dir) {
    for (const char* tool : {"bash", "dirname", "awk"}) {
        for (const char* folder : {"/usr/bin/", "/bin/"}) {
            std::string found = std::string(folder) + tool;
            if (!std::filesystem::exists(found)) continue;
            std::filesystem::create_symlink(std::filesystem::canonical(found), dir.file(tool));
            break;
        }
    }
    return dir.path();
}

TEST(PlayHelpTest, TheScriptPrintsTheLaunchersUsageWithoutSetupOrBuild) {
    Output launcher = runShell(childProgramCommand(VELLORIA_LAUNCHER) + " --help");
    ASSERT_EQ(launcher.status, 0);
    ASSERT_NE(launcher.text.find("usage: velloria"), std::string::npos);

    TempDir tools;
    std::string path = bareToolsPath(tools);
    std::string play = std::string("'") + VELLORIA_SOURCE_DIR + "/scripts/play'";
    for (const char* flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        Output script = runShell("PATH='" + path + "' " + play + " --headless " + flag + " 2>&1");
        EXPECT_EQ(script.status, 0) << script.text;
        EXPECT_EQ(script.text, launcher.text);
    }
}

}  // namespace
