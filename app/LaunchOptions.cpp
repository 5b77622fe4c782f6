/*
 * Turns the command line into a set of options or one error text. Arguments are read from left to
 * right; an option that needs a value takes the next argument, which is then checked and stored. A
 * bad value or an unknown option ends the parsing at once, while clashes between options are
 * looked for after the last argument. The help text is built separately and shares the limit on
 * seconds with the parser.
 */
#include "app/LaunchOptions.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <utility>

namespace app {
namespace {

// A whole number that fits T, written in decimal digits only.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    // Reports an empty value as a failure before any parsing.
    if (text.empty()) {
        return false;
    }
    // The end pointer must reach the end of the text, so "12x" fails although 12 was read. A
    // number too large for T fails through the error code.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

// Digits with at most one decimal point: no sign, exponent, hexadecimal, "inf" or "nan",
// which strtod would all take.
bool ParseDecimal(const std::string& text, double& out) {
    // The scan settles which characters are allowed before from_chars sees the text: "1.2.3" stops
    // at the second point and "-1" at the sign.
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // Catches the empty text and a lone ".", which pass the loop.
    if (!digit) {
        return false;
    }
    // The scan does not limit the length, so a value out of range for a double is still caught by
    // the error code here.
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

// Empty when the game can keep its data in path (a folder, or a path where one can be made);
// else why not. The game would otherwise run and silently save nothing.
std::string DataDirProblem(const std::string& path) {
    if (path.empty()) {
        return "--data-dir needs a folder, got ''";
    }
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as a folder.
    const bool exists = ::stat(path.c_str(), &info) == 0;
    // ENOTDIR means that a part of the path before the last is not a folder, as in
    // "notes.txt/save" where notes.txt is a file. A path that merely does not exist yet passes.
    // errno is read only after a failed stat, when it has a meaning.
    if ((exists && !S_ISDIR(info.st_mode)) || (!exists && errno == ENOTDIR)) {
        return "--data-dir needs a folder, got '" + path + "', which is a file or lies under one";
    }
    return {};
}

}  // namespace

// Callers must check the error before using the options, because those read before the failure
// stay set. When an option is repeated the last value wins, except for console actions, which add
// up.
ParseResult ParseLaunchOptions(const std::vector<std::string>& args) {
    ParseResult result;
    LaunchOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves the loop index past the value, so it is not read again as an option. The next
        // argument is taken whatever it looks like: in "--seed --headless" the seed's text is
        // "--headless", which then fails as a number.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--editor") {
            o.editor = true;
        } else if (arg == "--help" || arg == "-h") {
            o.showHelp = true;
        } else if (arg == "--frames") {
            int frames = 0;
            if (!value(text))
                return result;
            // ParseNumber accepts a minus sign for signed types, so negative counts need their own
            // test.
            if (!ParseNumber(text, frames) || frames < 0) {
                result.error = "--frames needs a whole number of frames, got '" + text + "'";
                return result;
            }
            o.frames = frames;
        } else if (arg == "--seconds") {
            double seconds = 0;
            if (!value(text))
                return result;
            // Only the upper limit is tested, since ParseDecimal admits no sign. Zero is accepted.
            if (!ParseDecimal(text, seconds) || seconds > LaunchOptions::kMaxSeconds) {
                result.error = "--seconds needs a number of seconds from 0 to " +
                               std::to_string(static_cast<long>(LaunchOptions::kMaxSeconds)) +
                               ", got '" + text + "'";
                return result;
            }
            o.seconds = seconds;
        } else if (arg == "--frame-time") {
            // Read with ParseNumber, which for a double also takes exponents, "inf" and "nan".
            // Writing the lower test as !(x > 0) rejects nan too, because comparisons with it are
            // false; inf fails the upper limit.
            double frameTime = 0;
            if (!value(text))
                return result;
            // Longer frames than a second would be cut to a third of one by the game's clock.
            if (!ParseNumber(text, frameTime) || !(frameTime > 0.0) || frameTime > 1.0) {
                result.error =
                    "--frame-time needs a frame length in seconds above 0 and at most 1, got '" +
                    text + "'";
                return result;
            }
            o.frameTime = static_cast<float>(frameTime);
        } else if (arg == "--real-time") {
            o.realTime = true;
        } else if (arg == "--seed") {
            // An unsigned target makes from_chars refuse a minus sign, so no range test follows.
            unsigned seed = 0;
            if (!value(text))
                return result;
            if (!ParseNumber(text, seed)) {
                result.error = "--seed needs a whole number, got '" + text + "'";
                return result;
            }
            o.seed = seed;
        } else if (arg == "--data-dir") {
            // The path goes straight into the options and is checked there, so after an error the
            // field still holds the refused path.
            if (!value(o.dataDir))
                return result;
            if (std::string problem = DataDirProblem(o.dataDir); !problem.empty()) {
                result.error = std::move(problem);
                return result;
            }
        } else if (arg == "--screenshot") {
            if (!value(o.screenshotFile))
                return result;
        } else if (arg == "--at-frame") {
            if (!value(text))
                return result;
            // Frames are counted from 1 here, so 0 is refused.
            if (!ParseNumber(text, o.screenshotFrame) || o.screenshotFrame < 1) {
                result.error = "--at-frame needs a frame number from 1 on, got '" + text + "'";
                return result;
            }
        } else if (arg == "--console-action") {
            std::string action;
            if (!value(action))
                return result;
            // Kept in command-line order, repeats included.
            o.consoleActions.push_back(action);
        } else if (arg == "--quality") {
            int level = 0;
            if (!value(text))
                return result;
            if (!ParseNumber(text, level) || level < 0) {
                result.error =
                    "--quality needs a quality level number from 0 on, got '" + text + "'";
                return result;
            }
            o.quality = level;
        } else {
            result.error = "unknown option '" + arg + "' (see --help)";
            return result;
        }
    }
    // Tested after the loop so that the order of the options does not matter: "--real-time
    // --headless" and the reverse give the same error. If both clashes apply, the message about
    // the window is the one reported.
    if (o.realTime && (o.headless || o.frameTime)) {
        result.error = o.headless ? "--real-time needs a window; leave out --headless"
                                  : "--real-time and --frame-time both set the frame length; "
                                    "give one of them";
    }
    return result;
}

std::string LaunchOptionsHelp() {
    // The cast to long drops the six decimals that to_string prints for a floating-point value.
    // The parser's error message formats the limit the same way, so the two texts agree.
    const std::string maxSeconds = std::to_string(static_cast<long>(LaunchOptions::kMaxSeconds));
    return "usage: lanechase [options]\n"
           "  --headless              run without a window or GL (fixed 1/60 s frames)\n"
           "  --autoplay              let the autopilot play through the real input path\n"
           "  --frames N              stop after N frames\n"
           "  --seconds S             stop after S seconds of real (headless and offscreen:\n"
           "                          simulated) time,\n"
           "                          S a decimal number from 0 to " +
           maxSeconds +
           "\n"
           "  --seed N                fix the random seed so a run repeats\n"
           "  --frame-time S          every frame lasts S seconds, in the window too, so a\n"
           "                          window run repeats frame for frame (and the frame rate\n"
           "                          the quality levels see is 1/S); an offscreen window\n"
           "                          (no display) steps 1/60 s frames without it\n"
           "  --real-time             an offscreen window steps the real frame time, as on a\n"
           "                          display, so the quality levels see the real frame rate\n"
           "  --data-dir DIR          keep the save file and the analytics log in folder DIR\n"
           "  --screenshot FILE       write a PNG of the composed frame ...\n"
           "  --at-frame N            ... at frame N (default 1)\n"
           "  --editor                keep the save file as plain JSON\n"
           "  --console-action NAME   run a developer-console action at start-up\n"
           "  --quality N             play at quality level N (0 = best) and hold it for the\n"
           "                          run; it is saved, so later runs start there too\n"
           "  --help                  show this text\n";
}

}  // namespace app
