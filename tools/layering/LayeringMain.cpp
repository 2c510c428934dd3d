// layering_check ROOT MANIFEST LEVELS README: prints every include that
// reaches a library the includer does not link, every link that does not go
// to a lower level or that goes to a higher tier, and every difference of
// the README's layer and folder lists from the build and the tiers, and
// fails when there is one.
// layering_check --update-readme MANIFEST LEVELS README: writes the layer
// list the build gives into the README.
#include "tools/layering/LayeringCheck.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

std::string readText(const std::string& path)
{
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--update-readme") {
        try {
            const std::string readme = Layering::withLayerList(
                readText(argv[4]), Layering::readManifest(argv[2]), Layering::readLevels(argv[3]));
            std::ofstream(argv[4]) << readme;
            return 0;
        } catch (const std::exception& error) {
            std::cerr << error.what() << '\n';
            return 2;
        }
    }
    if (argc != 5) {
        std::cerr << "usage: layering_check ROOT MANIFEST LEVELS README\n"
                     "       layering_check --update-readme MANIFEST LEVELS README\n";
        return 2;
    }
    try {
        const auto libraries = Layering::readManifest(argv[2]);
        const auto tiers = Layering::readTiers(argv[3]);
        const auto levels = Layering::levelsOf(tiers);
        const std::string readme = readText(argv[4]);

        const auto violations = Layering::checkLayering(argv[1], libraries);
        for (const auto& violation : violations)
            std::cerr << violation.message() << '\n';
        std::vector<std::string> faults;
        for (const auto& more :
             {Layering::checkLevels(libraries, levels), Layering::checkTiers(libraries, tiers),
              Layering::checkLayerList(readme, libraries, levels), Layering::checkFolderList(readme, tiers)})
            faults.insert(faults.end(), more.begin(), more.end());
        for (const auto& fault : faults)
            std::cerr << fault << '\n';
        // Test and benchmark programs are judged by their includes alone:
        // some run under the application object, above their folder's tier.
        static const char* const kTestPrograms =
            "(the test and benchmark programs may link above their folder's tier)";
        if (!violations.empty() || !faults.empty()) {
            std::cerr << violations.size() << " include(s) and " << faults.size()
                      << " link(s) or list entries break the downward layering " << kTestPrograms << "\n";
            return 1;
        }
        std::cout << libraries.size() << " libraries on " << levels.size() << " levels in " << tiers.size()
                  << " tiers, every include and link downward, the README's lists as built " << kTestPrograms
                  << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 2;
    }
}
