// DesktopOptions: what the command line of `orbling` asks for. parse() reads the arguments after
// the program name; anything it cannot use (an unknown option, a missing or malformed value)
// makes it fail with a message naming the argument, and nothing is half applied.
//
//   --lang 0|1|2       the interface language the host reports (default: the one last chosen
//                      in the game, else from the locale)
//   --data-dir DIR     the writable directory (save file, screenshots)
//   --assets DIR       the baked content (default: the build's asset directory)
//   --channel NAME     the sales channel the host reports (default "NoSDK")
//   --fullscreen       the window covers the screen (not with --headless)
//   --headless         no window: frames are stepped as fast as they can be drawn off screen
//   --frames N         stop after N frames (N >= 1)
//   --screenshot FILE  write the last frame to FILE as PNG
//   --script FILE      replay the timed input of FILE (see InputScript)
//   --size WxH         the window's size in pixels
//   --verbose, -v      informational log lines too (default: warnings and errors)
//   --version          print the version
//   --help, -h         print the usage
// Each option with a value also takes the form --option=VALUE; a flag given a value is refused.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct DesktopOptions {
    std::optional<int> language;
    std::string dataDir;
    std::string assetDir;
    std::string channel = "NoSDK";
    bool headless = false;
    std::optional<long> frames;
    std::string screenshot;
    std::string script;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool verbose = false;
    bool version = false;
    bool help = false;

    struct Result {
        bool ok = false;
        std::string error;
    };
    // Fills `options` from `args`; on failure `options` is left as it was.
    static Result parse(const std::vector<std::string>& args, DesktopOptions& options);
    static const char* usage();
};
