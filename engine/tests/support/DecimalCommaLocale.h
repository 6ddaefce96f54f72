#pragma once
// A decimal-comma locale (de_DE.UTF-8) compiled by localedef into a folder of
// its own, which LOCPATH names: the machine need have no locale but C, and no
// root is needed. Empty path() when localedef or the locale's sources are missing.

#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "TempDir.h"

class DecimalCommaLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    DecimalCommaLocale() {
        if (dir_.path().empty()) return;
        std::string command = "localedef -i de_DE -f UTF-8 '" + dir_.file(kName) + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) path_ = dir_.path();
    }
    // The folder for LOCPATH.
    const std::string& path() const { return path_; }

private:
    TempDir dir_;
    std::string path_;
};

// This process under the locale while it lives (setlocale reads LOCPATH when it loads one).
class InLocale {
public:
    explicit InLocale(const DecimalCommaLocale& locale) {
        const char* before = std::getenv("LOCPATH");
        hadLocpath_ = before != nullptr;
        if (before) locpath_ = before;
        setenv("LOCPATH", locale.path().c_str(), 1);
        active_ = std::setlocale(LC_ALL, DecimalCommaLocale::kName) != nullptr;
    }
    ~InLocale() {
        std::setlocale(LC_ALL, "C");
        if (hadLocpath_)
            setenv("LOCPATH", locpath_.c_str(), 1);
        else
            unsetenv("LOCPATH");
    }
    InLocale(const InLocale&) = delete;
    InLocale& operator=(const InLocale&) = delete;
    bool active() const { return active_; }

private:
    bool hadLocpath_ = false;
    std::string locpath_;
    bool active_ = false;
};
