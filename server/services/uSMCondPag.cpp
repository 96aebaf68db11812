/*
 * Keeps a company's payment terms and their instalments consistent when a term is saved. The
 * declaration gives the engine the list and the nested instalment rows; AjustaRegistro drops the
 * instalments an edit leaves out, and AposGravar checks the percentages stored for the term,
 * refusing the save by throwing.
 */
#include "server/services/uSMCondPag.h"

#include "platform/firebird/Query.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMCondPag::DeclaracaoCondPag()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMCondPag";
        d.area = "CondPag";
        d.tabela = "CONDPAG";
        d.chave = "CONDPAG_ID";
        d.alias = "C";
        d.colunaEmpresa = "EMPRESAS_ID";
        d.sqlLista =
            "SELECT C.*,"
            " I1.CAPTION AS PRAZO_PRI_PARC_TIPO_TXT, I2.CAPTION AS PRAZO_PARC_TIPO_TXT,"
            " CASE C.TIPO WHEN 'V' THEN 'À VISTA' WHEN 'P' THEN 'A PRAZO' END AS TIPO_CAPTION"
            " FROM CONDPAG C"
            " LEFT JOIN ITEMSCOMBO I1 ON I1.ITEMSCOMBO_ID = C.PRAZO_PRI_PARC_TIPO_INTERVAL_ID"
            " LEFT JOIN ITEMSCOMBO I2 ON I2.ITEMSCOMBO_ID = C.PRAZO_PARC_TIPO_INTERVAL_ID"
            " WHERE C.EMPRESAS_ID = :EMPRESAS_ID";
        d.listaComFilhos = true;

        DeclaracaoFilho parcelas;
        // AjustaRegistro looks for this same name in the body, so the two must change together.
        parcelas.nome = "CondPagDet";
        parcelas.tabela = "CONDPAG_DET";
        parcelas.chave = "CONDPAG_DET_ID";
        parcelas.ligacao = "CONDPAG_ID";
        parcelas.alias = "D";
        parcelas.sql =
            "SELECT D.*, CASE D.PAGO WHEN 'S' THEN 'BAIXADO' WHEN 'N' THEN 'PROVISÃO' END AS STATUS"
            " FROM CONDPAG_DET D";
        // Instalments are never deleted one by one: no child delete method.
        d.filhos = {parcelas};
        return d;
    }();
    return d;
}

TfSMCondPag::TfSMCondPag() : TfSMCadastro(DeclaracaoCondPag()) {}

void TfSMCondPag::AjustaRegistro(platform::dataset::Dataset&, const nlohmann::ordered_json& corpo, ModoGravacao modo)
{
    // A new term has no earlier instalments to remove, so the clean-up applies to edits alone.
    if (modo != ModoGravacao::Edicao)
        return;
    const auto termo = InteiroDoCorpo(corpo, "CONDPAG_ID");
    auto it = corpo.find("CondPagDet");
    // A body without the array is told apart from one with an empty array: the first removes
    // nothing, the second reaches RemoveFilhosOmitidos with no keys to keep.
    if (termo && *termo > 0 && it != corpo.end())
        RemoveFilhosOmitidos(FDTransaction(), "CONDPAG_DET", "CONDPAG_DET_ID", "CONDPAG_ID", *termo, *it);
}

void TfSMCondPag::AposGravar(int64_t id, ModoGravacao)
{
    // COUNT tells a term without instalments from one whose percentages add up to 0; the sum alone
    // would be the same for both.
    platform::firebird::Query q(FDTransaction(), "SELECT COUNT(*), COALESCE(SUM(PERC_AMORTIZACAO), 0) FROM CONDPAG_DET"
                                                 " WHERE CONDPAG_ID = :ID");
    q.set("ID", platform::dataset::Value{id});
    auto ds = q.open();
    if (ds.isEmpty() || ds.field(0).asInteger() == 0)
        return;
    const trandor::Currency soma = ds.field(1).asCurrency();
    // Currency counts in ten-thousandths, so 100 * 10000 stands for 100.0000 and the comparison is
    // exact: 33.33 three times makes 99.99 and is refused, while 33.33 + 33.33 + 33.34 passes.
    if (soma != trandor::Currency::fromRaw(100 * 10000))
        throw ErroRequisicao("A soma dos percentuais de amortização das parcelas deve ser 100,00% (está em " +
                             soma.format(2, ',') + "%).");
}

bool TfSMCondPag::CarregaDadosDefault(int)
{
    return false;
}

namespace {
const bool registrado = [] {
    RegistraCadastro<TfSMCondPag>(TfSMCondPag::DeclaracaoCondPag());
    RegistraMetodos<TfSMCondPag> metodos("TfSMCondPag", [](auto& m) {
        m("CarregaDadosDefault", &TfSMCondPag::CarregaDadosDefault);
    });
    return true;
}();
} // namespace

} // namespace trandor::server
