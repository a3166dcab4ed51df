// undercut: the game. In its window by default (the mouse stands in for touch); with --headless as
// the automation harness; with --demo as a windowless demonstration race that prints what happens.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/undercut/Demo.h"
#include "app/undercut/Harness.h"
#include "app/undercut/Options.h"
#include "app/undercut/Windowed.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    undercut::Options options;
    std::string error;
    if (!undercut::ParseOptions(args, options, error)) {
        std::cerr << "undercut: " << error << "\n" << undercut::Usage();
        return 2;
    }
    // A fault in the content (or anything else thrown on the way) ends the game with one line that
    // says what is wrong, never with an abort.
    try {
        if (options.demo && !options.help && !options.headless)
            return undercut::RunDemo(options, std::cout, std::cerr);
        if (options.help || options.headless) {
            undercut::InstallHeadlessScreenshots();
            return undercut::Run(options, std::cout, std::cerr);
        }
        return undercut::RunWindowed(options);
    } catch (const std::exception& e) {
        std::cerr << "undercut: " << e.what() << "\n";
        return 1;
    }
}
