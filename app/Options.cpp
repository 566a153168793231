/*
 * Turns the command line into an Options value and holds the usage text. The arguments are walked
 * once from left to right; an option that takes a value also consumes the argument after it.
 * Fields whose option is absent keep the defaults set in Options, and an option given twice keeps
 * its last value. The first bad argument ends the parse with a message. File and folder names are
 * only copied here, not opened.
 */
#include "app/Options.h"

#include <charconv>

#include "platform/render/WindowDevice.h"

namespace {
// Accepts a number only when it fills the whole string: "12x", " 12" and an empty string are
// refused, and so is a value too large for T.
template <class T>
bool toNumber(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

const char* usageText() {
    return "usage: popit [--headless] [--script FILE] [--data-dir DIR] [--settings FILE] [--seed N]\n"
           "             [--fullscreen] [--size WxH] [--frames N] [--frame-stats FILE]\n"
           "             [--maker W L] [--maker-dir DIR]\n"
           "  --headless      draw offscreen at a fixed 60 frames a second, no window; with a script or\n"
           "                  --frames as fast as it can, alone paced to real time until interrupted\n"
           "  --script FILE   play a script (see README); exit status 0 when every expectation held\n"
           "  --data-dir DIR  where the saved progress lives (default: the user's data folder)\n"
           "  --settings FILE ad kit, device and remote-address settings (see README)\n"
           "  --seed N        seed of the random numbers\n"
           "  --fullscreen    the window fills the screen\n"
           "  --size WxH      the window's size (default 540x960; the game is letterboxed portrait)\n"
           "  --frames N      without a script: stop after N frames\n"
           "  --frame-stats FILE  write every frame's step and draw time, memory and scene, and a summary\n"
           "                  (headless: every frame is drawn)\n"
           "  --maker W L     open the tile puzzle's level maker on world W, level L\n"
           "  --maker-dir DIR where the maker keeps MakeLevels/World_W/Level_L.txt (default: the data folder)\n";
}

// Expects the arguments without the program's name, which would be refused as an unknown argument.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances the loop's own index, so the loop does not read the value as an option. The
        // next argument is taken whatever it looks like, which lets "--frames -5" reach the range
        // check.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--script") { if (!value(o.script)) return fail("--script needs a file"); }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return fail("--data-dir needs a folder"); }
        else if (a == "--settings") { if (!value(o.settings)) return fail("--settings needs a file"); }
        else if (a == "--frame-stats") { if (!value(o.frameStats)) return fail("--frame-stats needs a file"); }
        else if (a == "--seed") {
            if (!value(v) || !toNumber(v, o.seed)) return fail("--seed needs a number");
            // Tells "--seed 1" apart from the default seed, which is also 1.
            o.seedGiven = true;
        } else if (a == "--frames") {
            // Negative counts are refused because -1 stands for no limit.
            if (!value(v) || !toNumber(v, o.frames) || o.frames < 0) return fail("--frames needs a count");
        } else if (a == "--maker") {
            std::string l;
            // The world is read before the level. Both start at 1, so a makerWorld of 0 still
            // means that no maker was asked for.
            if (!value(v) || !value(l) || !toNumber(v, o.makerWorld) || !toNumber(l, o.makerLevel) || o.makerWorld < 1 ||
                o.makerLevel < 1)
                return fail("--maker needs a world and a level, e.g. --maker 1 5");
        } else if (a == "--maker-dir") {
            if (!value(o.makerDir)) return fail("--maker-dir needs a folder");
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs WxH");
            auto s = engine::parseWindowSize(v);
            if (!s) return fail("--size needs WxH, e.g. 720x1280");
            o.width = s->first;
            o.height = s->second;
        } else {
            return fail("unknown argument '" + a + "'");
        }
    }
    return o;
}
