#pragma once
// The launcher's script language: one command a line, '#' starts a comment.
//
//   wait S | tap X Y | down X Y | move X Y | up X Y | cancel
//   finger N down X Y | finger N move X Y | finger N up X Y | finger N cancel
//   drag X1 Y1 X2 Y2 N | tap-image FILE [K] | tap-text TEXT [K] | drag-image FILE X Y N
//   down-image FILE FX FY | move-image FILE FX FY | up-image FILE FX FY
//   scroll-to-image FILE | close-ad
//   key back|menu | pause | resume | host NAME ARGS... | clock +MS
//   screenshot FILE | dump FILE | quit
//   window-size W H | click X Y      (with --window)
//
// Points are window points (origin bottom-left, y up). Words may be quoted with "".
// Fingers are numbered from 0: down, move, up and cancel, and every command
// that touches, use finger 0; `finger N ...` moves finger N alone, so several
// can be down at once. pause sends the game to the background as hiding the
// window does, which cancels the touches of every finger that is down.
// tap-image, tap-text and drag-image start at the centre of the part of the
// first shown node (the K-th) that a player sees; a node is shown when some
// part of its box lies inside the window and inside every scroll view above
// it. down-image, move-image and up-image touch at the fraction (FX, FY) of
// the first shown node's whole box, (0, 0) its lower-left corner and (1, 1)
// its upper-right, so a script follows the scene at any frame size.
// scroll-to-image drags the list holding the picture until the picture lies
// in its view; close-ad taps the close button of a shown ad, and does
// nothing when none shows.
// window-size resizes the launcher's window as a player dragging its edge
// would, and click presses and releases the mouse at a window position (the
// window system's units from its top-left corner): both reach the game
// through the window's own events, letterbox and all.
// A wait is at most a day of game time and a clock step at most kMaxClockStepMs,
// so every count and time the runner derives from them is in range.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct Command {
    enum class Kind {
        Wait,
        Tap,
        Down,
        Move,
        Up,
        Cancel,
        Drag,
        TapImage,
        TapText,
        DragImage,
        DownImage,
        MoveImage,
        UpImage,
        ScrollToImage,
        CloseAd,
        Key,
        Pause,
        Resume,
        Host,
        Clock,
        Screenshot,
        Dump,
        Quit,
        WindowSize,
        Click
    };
    Kind kind = Kind::Wait;
    int line = 0;
    std::vector<double> numbers;    // coordinates, seconds, counts, milliseconds
    std::string text;               // file, label text, key name, callback name
    std::vector<std::string> args;  // host callback arguments
    int index = 0;                  // K of tap-image / tap-text
    int finger = 0;                 // N of finger N down|move|up|cancel
};

constexpr int kMaxFinger = 9;

constexpr double kMaxWaitSeconds = 86400;
constexpr double kMaxClockStepMs = 1e13;  // some 300 years
constexpr int kMaxWindowSide = 16384;

struct ScriptError {
    int line;
    std::string message;
    std::string text;  // the whole line as written
};

// Text for a terminal: each NUL byte as the two characters \0, which a C
// string would otherwise end at.
std::string withNulShown(std::string_view text);

// Parses a whole script; stops at the first bad line.
std::optional<std::vector<Command>> parseScript(const std::string& source, ScriptError& error);

}  // namespace desktop
