/*
 * Turns the argument list into option fields in one pass, then checks the combinations that need
 * the whole line. Work happens on a copy, which replaces the caller's options only when everything
 * was accepted. Each turn of the loop splits off an attached value, tries the plain flags and then
 * the options that take a value. The first error ends the parse, so its message is the one
 * reported. When an option is repeated, the last value wins.
 */
#include "desktop/DesktopOptions.h"

#include <charconv>
#include <optional>

namespace {

// Succeeds only when the whole text is one number: "12x" stops before the end, and an overflowing
// number sets an error. from_chars also refuses leading spaces and a plus sign.
bool readLong(const std::string& text, long& value) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && !text.empty();
}

// Follows the same whole-text rule as readLong. It also accepts exponents ("1e2" is 100) and the
// words "inf" and "nan", so callers must check the range.
bool readDouble(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && !text.empty();
}

}  // namespace

DesktopOptions::Result DesktopOptions::parse(const std::vector<std::string>& args, DesktopOptions& options) {
    DesktopOptions parsed = options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--name=value" is the same as "--name value".
        std::string arg = args[i];
        // An optional keeps "--channel=" (an empty value) apart from "--channel" (no attached
        // value). The split is at the first '=', so a path may contain more of them:
        // "--script=a=b" gives "a=b". Short forms such as "-v" are never split.
        std::optional<std::string> attached;
        if (std::size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            attached = arg.substr(equals + 1);
            arg.resize(equals);
        }
        // Fetches the option's value, preferring the attached one; otherwise it takes the next
        // argument and advances i, so the loop does not read it as an option. Call it at most once
        // per option. The next argument is taken even when it starts with a dash, so "--soak -5"
        // reaches the range check.
        auto value = [&](std::string& out) {
            if (attached) {
                out = *attached;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // Points into the copy, so setting a flag is undone with the rest if a later argument
        // fails. Null means the argument is not a plain flag.
        bool* flag = arg == "--headless"                 ? &parsed.headless
                     : arg == "--fullscreen"             ? &parsed.fullscreen
                     : arg == "--verbose" || arg == "-v" ? &parsed.verbose
                     : arg == "--version"                ? &parsed.version
                     : arg == "--help" || arg == "-h"    ? &parsed.help
                                                         : nullptr;
        std::string text;
        if (flag) {
            // Even "--headless=" is refused, since an empty attached value still counts as one.
            if (attached) return {false, arg + " takes no value"};
            *flag = true;
        } else if (arg == "--lang") {
            long language = 0;
            // The range is checked while the number is still a long, so the cast to int below
            // cannot change it.
            if (!value(text) || !readLong(text, language) || language < 0 || language > 2)
                return {false, "--lang needs 0 (Traditional Chinese), 1 (Simplified Chinese) or 2 (English)"};
            parsed.language = static_cast<int>(language);
        } else if (arg == "--channel") {
            if (!value(text) || text.empty()) return {false, "--channel needs the name of a sales channel"};
            parsed.channel = text;
        } else if (arg == "--frames") {
            long frames = 0;
            if (!value(text) || !readLong(text, frames) || frames < 1)
                return {false, "--frames needs a whole number of frames, at least 1"};
            parsed.frames = frames;
        } else if (arg == "--size") {
            long width = 0, height = 0;
            // Staying at npos covers both a missing value and a value without an 'x'. "450x800"
            // splits at index 3 into 450 and 800; "450x800x2" fails because "800x2" is not a
            // number.
            std::size_t x = std::string::npos;
            if (value(text)) x = text.find('x');
            if (x == std::string::npos || !readLong(text.substr(0, x), width) ||
                !readLong(text.substr(x + 1), height) || width < 1 || height < 1 || width > 16384 || height > 16384)
                return {false, "--size needs WIDTHxHEIGHT in pixels, for example 450x800"};
            parsed.width = static_cast<int>(width);
            parsed.height = static_cast<int>(height);
        } else if (arg == "--soak") {
            long seed = 0;
            if (!value(text) || !readLong(text, seed) || seed < 0)
                return {false, "--soak needs a seed, a whole number of at least 0"};
            parsed.soakSeed = static_cast<unsigned long long>(seed);
        } else if (arg == "--hours") {
            double hours = 0;
            // Written as !(hours > 0) so that "nan", which fails every comparison, is refused too;
            // "inf" falls to the upper limit.
            if (!value(text) || !readDouble(text, hours) || !(hours > 0) || hours > 1000)
                return {false, "--hours needs the hours of play, more than 0 and at most 1000"};
            parsed.soakHours = hours;
        } else if (arg == "--data-dir" || arg == "--assets" || arg == "--screenshot" || arg == "--script") {
            // These four differ only in the field they fill, so they share one check; the last
            // branch below stands for --script.
            if (!value(text) || text.empty()) return {false, arg + " needs a path"};
            std::string& target = arg == "--data-dir"     ? parsed.dataDir
                                  : arg == "--assets"     ? parsed.assetDir
                                  : arg == "--screenshot" ? parsed.screenshot
                                                          : parsed.script;
            target = text;
        } else {
            return {false, "unknown argument '" + arg + "' (see --help)"};
        }
    }
    // Checked after the loop, so the order of the arguments does not matter.
    if (parsed.soakSeed && !parsed.headless) return {false, "--soak runs only with --headless"};
    if (parsed.headless && parsed.fullscreen) return {false, "--fullscreen needs a window, not --headless"};
    options = parsed;
    return {true, ""};
}

// Adjacent literals join into one static string that the caller must not free. The text is kept by
// hand, so a change to an option in parse needs one here.
const char* DesktopOptions::usage() {
    return "usage: orbling [options]\n"
           "  --lang 0|1|2       interface language: 0 Traditional Chinese, 1 Simplified Chinese, 2 English\n"
           "                     (default: the language last chosen in the game, else the locale's)\n"
           "  --data-dir DIR     where the save file goes (default: $XDG_DATA_HOME/orbling,\n"
           "                     else ~/.local/share/orbling)\n"
           "  --assets DIR       the baked content\n"
           "  --channel NAME     the sales channel the store reports (default NoSDK)\n"
           "  --fullscreen       start on the whole screen (F11 or Alt+Enter switches)\n"
           "  --headless         run without a window\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  write the last frame to FILE (PNG)\n"
           "  --script FILE      replay timed clicks and keys from FILE\n"
           "  --soak SEED        with --headless: random play from SEED, checking the game as it goes\n"
           "  --hours H          hours of play for --soak (default 1)\n"
           "  --size WxH         window size in pixels\n"
           "  --verbose, -v      also log what the game is doing, not only warnings and errors\n"
           "  --version          print the version\n"
           "  --help, -h         print this help\n"
           "Every --option VALUE may also be written --option=VALUE.\n"
           "controls: mouse = finger, arrows or WASD = tilt, Esc = back, F11 = full screen;\n"
           "          a game controller: left stick = tilt, right stick or D-pad = pointer, A = tap, B = back;\n"
           "          in the host's dialogs Tab or arrows move, Enter or Space press, Esc cancels\n";
}
