// trandor-exemplos-servicos PASTA: writes the samples of the services files
// (FiscCTeServicos.ini, ZEDuDODiZodivadu.ini, FiscANeServicos.ini) that ship
// beside the client, from the tables built into the fiscal engine.
#include "fiscal/core/FiscServicosRes.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "uso: trandor-exemplos-servicos PASTA\n";
        return 2;
    }
    const std::filesystem::path pasta = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(pasta, ec);
    for (const char* nome : {"FiscCTeServicos", "ZEDuDODiZodivadu", "FiscANeServicos"}) {
        const auto texto = fisc::ExemploArquivoServicos(nome);
        const auto arquivo = pasta / (std::string(nome) + ".ini");
        std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
        if (!texto || !(out << *texto)) {
            std::cerr << "não foi possível escrever " << arquivo << "\n";
            return 1;
        }
    }
    return 0;
}
