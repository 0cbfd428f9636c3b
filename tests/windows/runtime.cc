// Calls into each of the C and C++ runtimes where Debian's builds hold code a Pentium cannot run:
// MinGW-w64's start-up and pow, libstdc++'s strings and its exception support, which takes
// libgcc_eh's thread-local storage. tests/windows/checks.sh links it against Debian's prebuilt
// runtimes and shows the processor check refusing it. Built, never run.
#include <cmath>
#include <stdexcept>
#include <string>

int main(int argc, char** argv)
{
    std::string name(argv[0]);
    double power = std::pow(argc + 0.5, 1.5);
    try {
        if (argc > 5)
            throw std::runtime_error(name);
    } catch (const std::exception& e) {
        name = e.what();
    }
    return static_cast<int>(name.find("exe") + power);
}
