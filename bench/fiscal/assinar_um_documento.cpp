// One document per process, as a program that signs only one would do it:
// loads the PKCS#12 file, compiles the schema, signs the element, validates
// the signed tree and writes it. Arguments: pfx password schema input output.
#include "fiscal/core/FiscSSLCertificado.h"
#include "fiscal/core/FiscSSLXmlSign.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "uso: " << argv[0] << " arquivo.pfx senha schema.xsd entrada.xml saida.xml\n";
        return 2;
    }
    std::ifstream in(argv[4], std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto cert = fisc::TCertificadoPFX::CarregarArquivo(argv[1], argv[2]);
    bool valido = false;
    std::string msg;
    std::string assinado = fisc::AssinarEValidarXml(ss.str(), "CTe", "infCte", *cert, argv[3], valido, msg);
    std::ofstream(argv[5], std::ios::binary) << assinado;
    if (!valido) {
        std::cerr << msg << "\n";
        return 1;
    }
    return 0;
}
