/*
 * Registers the game's content types, then runs the checker and returns its exit code.
 */
#include <iostream>

#include "engine/assets/ContentChecker.h"
#include "tools/content_check/ContentTypes.h"

int main(int argc, char** argv) {
    engine::ContentChecker checker;
    RegisterContentTypes(checker);
    return checker.Run(argc, argv, std::cout, std::cerr);
}
