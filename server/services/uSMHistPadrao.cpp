/*
 * Describes the HIST_PAD register to TfSMCadastro and adds one method of its own,
 * CarregaDadosDefault, to those clients can call.
 */
#include "server/services/uSMHistPadrao.h"

#include "server/db/uDadosPadrao.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMHistPadrao::DeclaracaoHistPadrao()
{
    // Built on first use, because the registration below already asks for it during static
    // initialisation.
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMHistPadrao";
        d.area = "HistPadrao";
        d.tabela = "HIST_PAD";
        d.chave = "HIST_PAD_ID";
        d.alias = "H";
        d.colunaEmpresa = "EMPRESAS_ID";
        d.sqlLista = "SELECT H.* FROM HIST_PAD H WHERE H.EMPRESAS_ID = :EMPRESAS_ID";
        return d;
    }();
    return d;
}

TfSMHistPadrao::TfSMHistPadrao() : TfSMCadastro(DeclaracaoHistPadrao()) {}

bool TfSMHistPadrao::CarregaDadosDefault(int AEmp_Cod)
{
    // A failure reaches the client as false, not as an exception. The loader gets the connection,
    // not the call's transaction.
    try {
        return serverdb::CarregaHistoricosPadrao(FDConnection(), AEmp_Cod);
    } catch (const std::exception&) {
        return false;
    }
}

namespace {
const bool registrado = [] {
    RegistraCadastro<TfSMHistPadrao>(TfSMHistPadrao::DeclaracaoHistPadrao());
    RegistraMetodos<TfSMHistPadrao> metodos("TfSMHistPadrao", [](auto& m) {
        m("CarregaDadosDefault", &TfSMHistPadrao::CarregaDadosDefault);
    });
    return true;
}();
} // namespace

} // namespace trandor::server
