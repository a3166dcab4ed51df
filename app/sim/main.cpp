// undercut-sim: the game's simulations without a window, faster than real time and repeatable from a
// seed. --drive runs the drive testbed, --race whole races, --race with --compare the strategy lab.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/sim/Drive.h"
#include "app/sim/Lab.h"
#include "app/sim/RaceRun.h"
#include "app/sim/SimOptions.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    sim::SimOptions options;
    std::string error;
    if (!sim::ParseOptions(args, options, error)) {
        std::cerr << "undercut-sim: " << error << "\n" << sim::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << sim::Usage();
        return 0;
    }
    engine::Log::SetConsoleEnabled(false);
    try {
        if (!options.compare.empty()) return sim::RunLab(options, std::cout, std::cerr);
        if (options.race) return sim::RunRace(options, std::cout, std::cerr);
        return sim::RunDrive(options, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "undercut-sim: " << e.what() << "\n";
        return 1;
    }
}
