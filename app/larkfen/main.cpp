// The Larkfen program.
#include "app/startup/LarkfenStartup.h"

int main(int argc, char** argv)
{
    return Qorva::runLarkfen(argc, argv);
}
