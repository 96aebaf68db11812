// Template part of FiscImpressaoReport.h.
#include <cstdio>
#include <filesystem>

#include "fiscal/core/FiscTextoUtil.h"

namespace fisc::impressao {

template <class Erro>
void CarregarModelo(platform::report::Report& r, const std::string& valor, const std::string& erroVazio,
                    const std::string& erroInvalido, bool soArquivo)
{
    if (fisc::Trim(valor).empty()) throw Erro(erroVazio);
    if (soArquivo || EhArquivoModelo(valor)) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(valor, ec)) {
            std::string msg = erroInvalido;
            if (auto p = msg.find("%s"); p != std::string::npos) msg.replace(p, 2, valor);
            throw Erro(msg);
        }
        r.loadFromFile(valor);
    } else {
        r.loadFromJson(valor);
    }
}

} // namespace fisc::impressao
