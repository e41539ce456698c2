// The pennow program: the game on the desktop (or, with --demo, the engine demo).
#include "host/desktop/DesktopProgram.h"

int main(int argc, char** argv) {
    return DesktopProgram::Main(argc, argv);
}
