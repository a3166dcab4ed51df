// undercut: the game. For now it runs headless: with --headless as the automation harness, without it
// as a demonstration that prints what happens.
#include <iostream>
#include <string>
#include <vector>

#include "app/undercut/Harness.h"
#include "app/undercut/Options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    undercut::Options options;
    std::string error;
    if (!undercut::ParseOptions(args, options, error)) {
        std::cerr << "undercut: " << error << "\n" << undercut::Usage();
        return 2;
    }
    return undercut::Run(options, std::cout, std::cerr);
}
