// A scripted run: lines of "FRAME COMMAND ARGS", each run at the start of its frame, in file order.
// "#" starts a comment. The whole file is checked before the first frame, so a mistake on line 40
// is reported before anything plays.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct InputScript {
    enum class Kind { Tap, Press, Move, Release, Back, Background, Foreground, Sleep, Screenshot, Quit };

    struct Command {
        int line = 0;
        long frame = 0;
        Kind kind = Kind::Quit;
        float x = 0, y = 0; // touches: design points, origin bottom left
        double seconds = 0; // sleep
        std::string file;   // screenshot
    };

    struct Parse;

    std::vector<Command> commands;

    bool HasQuit() const;
    static Parse FromText(const std::string& text);
    // Reads the file first; an unreadable file is reported as line 0.
    static Parse FromFile(const std::string& path);
};

struct InputScript::Parse {
    std::optional<InputScript> script; // none when a line is malformed
    int errorLine = 0;
    std::string error; // "line 3: ..." without the file name
};
