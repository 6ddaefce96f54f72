#pragma once
// How a test starts one of the build's own programs: through the emulator of
// a cross build (VELLORIA_TEST_EMULATOR, its words separated by spaces; empty
// in a native build), since nothing else on the machine would run a program
// built for another CPU.

#include <sstream>
#include <string>
#include <vector>

// The words to exec: the emulator's, then the program.
inline std::vector<std::string> childProgramArgv(const std::string& program) {
    std::vector<std::string> words;
    std::istringstream emulator(VELLORIA_TEST_EMULATOR);
    for (std::string word; emulator >> word;) words.push_back(word);
    words.push_back(program);
    return words;
}

// The same for a shell command line, each word quoted.
inline std::string childProgramCommand(const std::string& program) {
    std::string command;
    for (const std::string& word : childProgramArgv(program)) command += (command.empty() ? "'" : " '") + word + "'";
    return command;
}
