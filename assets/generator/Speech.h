#pragma once
// Spoken lines through festival and its HTS voice "cmu_us_slt_arctic_hts".
//
// The program runs with a bare environment whose home, and the folder it takes
// for the machine's settings, is an empty scratch folder, so no user or machine
// set-up (~/.festivalrc, /etc/festival.scm, locale, caches) reaches the voice;
// the voice and its options are fixed here. Its output depends only on the
// texts, and so the pack is the same bytes on every run and machine. Each line
// is then given a livelier, younger delivery (Intonation.h).

#include <string>
#include <vector>

namespace velloria::assets {

struct SpokenLines {
    std::vector<std::vector<float>> lines;  // one per text, in order, when error is empty
    std::string error;                      // why nothing was spoken
};

class Speaker {
public:
    // `workDirectory` holds the program's script and output files for a
    // moment; it is emptied before and after each run.
    Speaker(std::string program, std::string workDirectory);

    // Speaks every text in one run of the program (the voice loads once).
    // Each line is mono at the pack's rate, trimmed to its sound and made
    // livelier. Any missing
    // or unreadable line fails the whole run.
    SpokenLines speak(const std::vector<std::string>& texts) const;

private:
    std::string program_;
    std::string workDirectory_;
};

}  // namespace velloria::assets
