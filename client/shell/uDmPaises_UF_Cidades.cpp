/*
 * Creates three in-memory lookup tables once and refills them from the server on request. Each
 * table has its own request, so one that returns false does not stop the others.
 */
#include "client/shell/uDmPaises_UF_Cidades.h"

namespace trandor::client {

TfDmPaises_UF_Cidades* fDmPaises_UF_Cidades = nullptr;

TfDmPaises_UF_Cidades::TfDmPaises_UF_Cidades()
{
    FDMemTablePaises = NovaTabela("FDMemTablePaises");
    FDMemTableUF = NovaTabela("FDMemTableUF");
    FDMemTableCidades = NovaTabela("FDMemTableCidades");
}

void TfDmPaises_UF_Cidades::AtualizaDados()
{
    struct Carga {
        Dataset* tabela;
        const char* recurso;
        const char* chave;
    };
    for (const Carga& c : {Carga{FDMemTablePaises.get(), "Paises", ""},
                           Carga{FDMemTableUF.get(), "UnidadesFederais", ""},
                           Carga{FDMemTableCidades.get(), "Cidades", "0"}}) {
        c.tabela->clearFields();
        // Cleared before the request and again when it returns false, so no part of a broken load
        // stays behind.
        if (!Executar_Requisicao("TfServerMethods", c.recurso, c.tabela, std::string(c.chave), nullptr, roGet,
                                 false))
            c.tabela->clearFields();
    }
}

} // namespace trandor::client
