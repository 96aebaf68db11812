/*
 * Describes the VEICULOSASSOC register as data (table, key, company column, list query) and hands
 * that description to the TfSMCadastro base through the constructor. A static initializer
 * registers the class with the same declaration and adds Apura_Km under its name.
 */
#include "server/services/uSMVeiculosAssoc.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMVeiculosAssoc::DeclaracaoVeiculosAssoc()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMVeiculosAssoc";
        d.area = "VeiculosAssoc";
        d.tabela = "VEICULOSASSOC";
        d.chave = "VEICULOSASSOC_ID";
        d.alias = "V";
        d.colunaEmpresa = "EMPRESAS_ID";
        // ESTADOS is joined twice and ITEMSCOMBO five times, one alias per code column, since each
        // code needs its own match. The LEFT JOINs keep a vehicle whose codes are unset, with null
        // captions. In Firebird || gives null when either side is null, so a vehicle without
        // DESCRICAO has a null DESC_VEICULO.
        d.sqlLista =
            "SELECT V.*,"
            " V.PLACA || ' - ' || V.DESCRICAO AS DESC_VEICULO,"
            " UL.UF AS ESTADOS_LICEN, UP.UF AS ESTADOS_PROP,"
            " IC.CAPTION AS TIPO_CARROCERIA, IV.CAPTION AS TIPO_VEICULO, IR.CAPTION AS TIPO_RODADO,"
            " IP.CAPTION AS TIPO_PROPRIETARIO, IPV.CAPTION AS TIPO_PROP_VEICULO"
            " FROM VEICULOSASSOC V"
            " LEFT JOIN ESTADOS UL ON UL.ESTADOS_ID = V.ESTADOS_ID_LICEN"
            " LEFT JOIN ESTADOS UP ON UP.ESTADOS_ID = V.ESTADOS_ID_PROP"
            " LEFT JOIN ITEMSCOMBO IC ON IC.ITEMSCOMBO_ID = V.ITEMSCOMBO_TIPO_CARR"
            " LEFT JOIN ITEMSCOMBO IV ON IV.ITEMSCOMBO_ID = V.ITEMSCOMBO_TIPO_VEIC"
            " LEFT JOIN ITEMSCOMBO IR ON IR.ITEMSCOMBO_ID = V.ITEMSCOMBO_TIPO_RODA"
            " LEFT JOIN ITEMSCOMBO IP ON IP.ITEMSCOMBO_ID = V.ITEMSCOMBO_TIPO_PROP"
            " LEFT JOIN ITEMSCOMBO IPV ON IPV.ITEMSCOMBO_ID = V.ITEMSCOMBO_TIPO_PROP_VEIC"
            " WHERE V.EMPRESAS_ID = :EMPRESAS_ID";
        d.temAbreDataSet = true;
        return d;
    }();
    return d;
}

TfSMVeiculosAssoc::TfSMVeiculosAssoc() : TfSMCadastro(DeclaracaoVeiculosAssoc()) {}

int TfSMVeiculosAssoc::Apura_Km(int AVeiculosAssoc_Id)
{
    try {
        platform::firebird::Query q(FDTransaction(), "EXECUTE PROCEDURE PC_VERIFICA_KM(:VEICULO)");
        q.set("VEICULO", platform::dataset::Value{int64_t{AVeiculosAssoc_Id}});
        platform::dataset::Value km = q.scalar();
        // Only an integer answer counts: a null, or a value of another type, falls through to 0,
        // so 0 covers both "no reading" and a failed query.
        if (auto n = std::get_if<int64_t>(&km))
            return static_cast<int>(*n);
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
}

namespace {
const bool registrado = [] {
    RegistraCadastro<TfSMVeiculosAssoc>(TfSMVeiculosAssoc::DeclaracaoVeiculosAssoc());
    RegistraMetodos<TfSMVeiculosAssoc> metodos("TfSMVeiculosAssoc", [](auto& m) {
        m("Apura_Km", &TfSMVeiculosAssoc::Apura_Km);
    });
    return true;
}();
} // namespace

} // namespace trandor::server
