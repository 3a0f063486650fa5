#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    cauldron::Options options;
    int exitCode = 0;
    if (!cauldron::Options::Parse(argc, argv, options, exitCode))
        return exitCode;
    return cauldron::App::Run(options);
}
