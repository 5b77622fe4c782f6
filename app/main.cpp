#include <iostream>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/Launcher.h"

// Built with AddressSanitizer (the asan preset) the game keeps leak reports off: Mesa holds on
// to a few bytes of its GL context for good. Other builds never call this.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseLaunchOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "lanechase: " << parsed.error << "\n" << app::LaunchOptionsHelp();
        return 2;
    }
    if (parsed.options.showHelp) {
        std::cout << app::LaunchOptionsHelp();
        return 0;
    }
    return app::RunLauncher(parsed.options, std::cout, std::cerr);
}
