#include <iostream>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/Launcher.h"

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
