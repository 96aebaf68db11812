// trandor-client: the carrier staff's desktop program.
// Home folder: --home DIR, else $TRANDOR_HOME, else beside the program.
#include "client/app/uRegistroPrograma.h"
#include "client/shell/uPrograma.h"

int main(int argc, char** argv)
{
    trandor::client::RegistraAreasDoPrograma();
    return trandor::client::ExecutaPrograma(argc, argv);
}
