#pragma once
// Stand-in pictures, sounds and particles for the files the home screens load,
// written into folders of the test's own. Pictures are searched after the
// asset pack, so a real picture wins wherever there is one; each is a framed
// block of a colour of its own, at a size that resembles the game's art.
// Sounds are three seconds of silence searched before the pack: the audio
// engine plays in real time, and a short real sound could end before a test
// looks for it.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace placeholder {

// Does not own its path: the characters behind file must outlive every copy of the entry.
struct Picture {
    const char* file;  // under the search root
    int width, height;
};

inline std::vector<Picture> pictures() {
    std::vector<Picture> list = {
        {"Images/0_MainMenuScene/background.png", 768, 1024},
        {"Images/0_MainMenuScene/title.png", 560, 240},
        {"Images/0_MainMenuScene/button_play.png", 240, 240},
        {"Images/0_MainMenuScene/button_feedback.png", 150, 150},
        {"Images/0_MainMenuScene/button_morefun.png", 200, 130},
        {"Images/0_MainMenuScene/button_daily_dailybonus.png", 200, 130},
        {"Images/TovlaParentalControls/ppx_showBtn.png", 100, 100},
        {"Images/1_CharacterSelectionScene/background.png", 768, 1024},
        {"Images/1_CharacterSelectionScene/title.png", 480, 120},
        {"Images/Grid/Characters/Character_1/selection.png", 320, 340},
        {"Images/Grid/Characters/Character_2/selection.png", 320, 340},
        {"Images/BaseScene/button_camera.png", 96, 96},
        {"Images/BaseScene/button_menu.png", 96, 96},
        {"Images/BaseScene/button_home.png", 96, 96},
        {"Images/BaseScene/button_sound.png", 96, 96},
        {"Images/BaseScene/button_mute.png", 96, 96},
        {"Images/BaseScene/button_replay.png", 96, 96},
        {"Images/BaseScene/button_fb.png", 96, 96},
        {"Images/BaseScene/button_next.png", 110, 110},
        {"Images/BaseScene/button_back.png", 110, 110},
        {"Images/DailyBonus/background.png", 620, 180},
        {"Images/DailyBonus/Popup/background.png", 620, 420},
        {"Images/DailyBonus/Popup/okay.png", 170, 70},
        {"Images/DailyBonus/StatusBoard/background.png", 720, 520},
        {"Images/DailyBonus/StatusBoard/cross.png", 64, 64},
        {"Images/DailyBonus/StatusBoard/day_box.png", 120, 150},
        {"Images/DailyBonus/StatusBoard/box_last.png", 170, 210},
        {"Images/DailyBonus/StatusBoard/tick.png", 56, 56},
        {"Images/Popup/background.png", 520, 300},
        {"Images/Popup/yes.png", 130, 70},
        {"Images/Popup/no.png", 130, 70},
        {"Images/TovlaParentalControls/pgx_background.png", 700, 620},
        {"Images/TovlaParentalControls/pgx_keypad_base.png", 700, 330},
        {"Images/TovlaParentalControls/pgx_btn_default.png", 84, 62},
        {"Images/TovlaParentalControls/pgx_btn_pressed.png", 84, 62},
        {"Images/TovlaParentalControls/pgx_edit_box.png", 170, 84},
        {"Images/Icon@2x.png", 114, 114},
    };
    // Static because the entries keep bare c_str() pointers; with a local vector they would dangle
    // once the function returned.
    static std::vector<std::string> grids;
    // Filled on the first call only. Appending again could move the strings and invalidate
    // pointers in lists already handed out, as well as duplicate the 27 paths.
    if (grids.empty()) {
        for (int n = 1; n <= 9; ++n) {
            std::string k = std::to_string(n);
            grids.push_back("Images/4_ShoesMaker/grid_items/heels/heel_" + k + "_grid.png");
            grids.push_back("Images/4_ShoesMaker/grid_items/straps/straps_" + k + "_grid.png");
            grids.push_back("Images/5_StockingScene/leg_decorations/decoration_" + k + "_grid.png");
        }
    }
    for (const auto& g : grids) list.push_back({g.c_str(), 110, 110});
    return list;
}

// Bare names; writeSounds adds the folder and the .wav ending.
inline const char* const kSounds[] = {"background_loop", "click", "spring", "camera", "select", "welcome"};

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    // An output stream does not create missing folders, so this has to come first.
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the WAV bytes from newline translation. The temporary stream closes at the
    // end of the statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void writePicture(const std::filesystem::path& path, int w, int h) {
    std::filesystem::create_directories(path.parent_path());
    // Only the file name is hashed, not its folder, so all the background.png files share one
    // colour.
    uint32_t hash = static_cast<uint32_t>(std::hash<std::string>{}(path.filename().string()));
    // Each channel lands in 96 to 255, which fits a byte and stays lighter than the frame. A hash
    // of 1000 gives r = 96 + 40 = 136, g = 96 + 3 = 99 and b = 96.
    Uint8 r = static_cast<Uint8>(96 + hash % 160), g = static_cast<Uint8>(96 + (hash >> 8) % 160),
          b = static_cast<Uint8>(96 + (hash >> 16) % 160);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 40, 60, 255));
    // A twentieth of the shorter side, but at least 2 pixels: 768 by 1024 gets 38, 84 by 62 gets
    // 3.
    int frame = std::max(2, std::min(w, h) / 20);
    SDL_Rect inner{frame, frame, w - 2 * frame, h - 2 * frame};
    SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, r, g, b, 255));
    IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
}

// Three seconds of silence: 8-bit mono PCM at 8 kHz.
inline std::string silentWav() {
    // At one byte per sample this count, 24000, is also the size of the data in bytes.
    const uint32_t samples = 8000 * 3;
    std::string w;
    // Low byte first whatever the host's byte order, as RIFF requires: 24000 (0x5DC0) becomes C0
    // 5D 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        for (int i = 0; i < 2; ++i) w.push_back(static_cast<char>(v >> (8 * i)));
    };
    w += "RIFF";
    // Counts what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data header,
    // then the samples, 24036 in all.
    u32(36 + samples);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    // Bytes per second: 8000 samples of one channel and one byte.
    u32(8000);
    u16(1);
    u16(8);
    w += "data";
    u32(samples);
    // 8-bit WAV samples are unsigned, so silence is the midpoint 0x80; zeros would be the lowest
    // level.
    w.append(samples, static_cast<char>(0x80));
    return w;
}

inline std::string particles() {
    // The XML declaration must be the very first text, so nothing, not even a newline, may come
    // before it.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>60</integer>
<key>particleLifespan</key><real>3</real>
<key>speed</key><real>30</real><key>speedVariance</key><real>10</real>
<key>angle</key><real>90</real><key>angleVariance</key><real>30</real>
<key>sourcePositionVariancex</key><real>380</real><key>sourcePositionVariancey</key><real>500</real>
<key>startParticleSize</key><real>14</real><key>finishParticleSize</key><real>4</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.9</real>
<key>startColorBlue</key><real>0.6</real><key>startColorAlpha</key><real>0.9</real>
<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>
<key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>0</real>
</dict></plist>
)";
}

// The pictures and particles above, under `root`.
inline void writePictures(const std::filesystem::path& root) {
    for (const auto& p : pictures()) writePicture(root / p.file, p.width, p.height);
    writeBytes(root / "Particles/endgameParticle.plist", particles());
}

// The sounds above, under `root`.
inline void writeSounds(const std::filesystem::path& root) {
    std::string wav = silentWav();
    for (const char* name : kSounds) writeBytes(root / "Sounds" / (std::string(name) + ".wav"), wav);
}

}  // namespace placeholder
