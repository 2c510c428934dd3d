// layering_check ROOT MANIFEST: prints every include that reaches a library
// the includer does not link, and fails when there is one.
#include "tools/layering/LayeringCheck.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: layering_check ROOT MANIFEST\n";
        return 2;
    }
    try {
        const auto libraries = Layering::readManifest(argv[2]);
        const auto violations = Layering::checkLayering(argv[1], libraries);
        for (const auto& violation : violations)
            std::cerr << violation.message() << '\n';
        if (!violations.empty()) {
            std::cerr << violations.size() << " include(s) break the downward layering\n";
            return 1;
        }
        std::cout << libraries.size() << " libraries, every include downward\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 2;
    }
}
