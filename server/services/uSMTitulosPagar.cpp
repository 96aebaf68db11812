/*
 * Turns one fleet-cost instalment into a payable title. IncluiTituloParcelamento collects dates,
 * document number and accounts into a TituloGerado, with two switches deciding what depends on the
 * kind of cost, and hands it to GravaTituloGerado in the transaction it was given. The class
 * method takes the same path on the instance's own transaction and turns an exception into a
 * rollback and false. The constants at the end publish the class and the shared titles methods
 * when the program loads.
 */
#include "server/services/uSMTitulosPagar.h"
#include "server/services/RelogioEmpresa.h"

#include "platform/firebird/Query.h"

#include <limits>
#include <optional>

namespace trandor::server {

using platform::dataset::Value;
namespace fin = financeiro;

namespace {

// The company's cost account of each fleet-cost kind (columns of EMPRESAS).
const char* contaCusto(TControleFrota k)
{
    // The result is spliced into SQL as a column name, so it has to stay a literal of this switch.
    // A null answer makes IncluiTituloParcelamento skip its whole account block.
    switch (k) {
    case TControleFrota::TControleFrota_ConsumoCombust: return "CF_COMBUSTIVEIS";
    case TControleFrota::TControleFrota_Seguro: return "CF_SEGUROS";
    case TControleFrota::TControleFrota_Licenciamento: return "CF_LICENCIAMENTO";
    case TControleFrota::TControleFrota_Pedagio: return "CF_PEDAGIO";
    case TControleFrota::TControleFrota_Multa: return "CF_MULTAS";
    case TControleFrota::TControleFrota_TrocaPneus: return "CF_TROCAPNEUS";
    case TControleFrota::TControleFrota_TrocaOleo: return "CF_TROCAOLEO";
    case TControleFrota::TControleFrota_Revisao: return "CF_REVISAO";
    case TControleFrota::TControleFrota_Manutencao: return "CF_MANUTENCAO";
    default: return nullptr;
    }
}

// The record of each fleet-cost kind and the column of its document (the
// invoice, the fine's notice, the insurance policy); licensing and tolls
// have none.
struct DocumentoCusto {
    const char* tabela;
    // Also the name of the foreign key in VEIC_PARCELAMENTOS: the join uses this one name on both
    // sides.
    const char* chave;
    const char* documento;
};

std::optional<DocumentoCusto> documentoCusto(TControleFrota k)
{
    switch (k) {
    case TControleFrota::TControleFrota_ConsumoCombust: return DocumentoCusto{"VEIC_CONSUMO", "VEIC_CONSUMO_ID", "NUM_DOC"};
    case TControleFrota::TControleFrota_Seguro: return DocumentoCusto{"VEIC_SEGUROS", "VEIC_SEGUROS_ID", "APOLICE"};
    case TControleFrota::TControleFrota_Multa: return DocumentoCusto{"VEIC_MULTAS", "VEIC_MULTAS_ID", "NUM_NOTIFICACAO"};
    case TControleFrota::TControleFrota_TrocaPneus: return DocumentoCusto{"VEIC_PNEUS", "VEIC_PNEUS_ID", "NUM_DOCUM"};
    case TControleFrota::TControleFrota_TrocaOleo: return DocumentoCusto{"VEIC_OLEO", "VEIC_OLEO_ID", "NUM_DOC"};
    case TControleFrota::TControleFrota_Revisao: return DocumentoCusto{"VEIC_REVISAO", "VEIC_REVISAO_ID", "NUM_DOC"};
    case TControleFrota::TControleFrota_Manutencao:
        return DocumentoCusto{"VEIC_MANUTENCAO", "VEIC_MANUTENCAO_ID", "NUM_DOC"};
    default: return std::nullopt;
    }
}

// The document number of the cost an instalment belongs to (-1: none).
int64_t numeroDocumentoCusto(platform::firebird::Transaction& tx, TControleFrota k, int parcela)
{
    const auto d = documentoCusto(k);
    // Without a document column or a real instalment key there is nothing to query; -1 tells
    // GravaTituloGerado to write no number.
    if (!d || parcela <= 0)
        return -1;
    // The names are this unit's own.
    platform::firebird::Query q(tx, std::string("SELECT C.") + d->documento + " FROM VEIC_PARCELAMENTOS VP JOIN " +
                                        d->tabela + " C ON C." + d->chave + " = VP." + d->chave +
                                        " WHERE VP.VEIC_PARCELAMENTOS_ID = :ID");
    q.set("ID", Value{int64_t{parcela}});
    const Value v = q.scalar();
    // A NULL column, or a value that is not text, holds no string in the variant and also ends as
    // -1.
    const auto* texto = std::get_if<std::string>(&v);
    return texto ? NumeroDoDocumento(*texto) : -1;
}

} // namespace

int64_t NumeroDoDocumento(const std::string& documento)
{
    // A separator ends the run, so "12.345" gives 12; leading zeros vanish, so "0007/B" gives 7.
    const size_t ini = documento.find_first_of("0123456789");
    if (ini == std::string::npos)
        return -1;
    const size_t fim = documento.find_first_not_of("0123456789", ini);
    const std::string digitos = documento.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
    int64_t n = 0;
    for (char c : digitos) {
        n = n * 10 + (c - '0');
        // Checked after each digit, so n is at most 2147483647 before the next multiplication and
        // a run of any length cannot overflow 64 bits. For "2147483648", n is 214748364 after nine
        // digits, then 2147483648, one above the limit, and the answer is -1.
        if (n > std::numeric_limits<int32_t>::max())
            return -1;   // more than the title's number holds: none rather than another number
    }
    return n;
}

int64_t IncluiTituloParcelamento(platform::firebird::Transaction& tx, int AEmp_Cod, TControleFrota ControleFrota,
                                 int Id_Parcelamento, trandor::Date DataVenc_Parcelamento,
                                 trandor::Date DataPag_Parcelamento, trandor::Currency Valor_Parcelamento,
                                 trandor::Date DataPag, int Id_ContaPag, int Id_Cli_For, int Id_Motorista,
                                 int Id_Veiculo, int Id_CentroCustos)
{
    const fin::Parametros emp{{"EMP", Value{int64_t{AEmp_Cod}}}};
    TituloGerado t;
    t.empresa = AEmp_Cod;
    t.parcelamentoId = Id_Parcelamento;
    t.cliente = Id_Cli_For;
    t.centroCusto = Id_CentroCustos;
    t.dataLan = AgoraDaEmpresa(tx, AEmp_Cod).date;
    t.vencimento = DataVenc_Parcelamento;
    t.dataLinha = DataVenc_Parcelamento;
    // A payment date given for the call wins over the instalment's own. With both serials at 0 or
    // below, pagamento stays empty and the title is left open.
    if (DataPag.serial() > 0)
        t.pagamento = DataPag;
    else if (DataPag_Parcelamento.serial() > 0)
        t.pagamento = DataPag_Parcelamento;
    t.valor = Valor_Parcelamento;
    // The title carries the document of the cost it comes from.
    t.numeroDocumento = numeroDocumentoCusto(tx, ControleFrota, Id_Parcelamento);
    t.motorista = Id_Motorista;
    t.veiculo = Id_Veiculo;
    if (const char* coluna = contaCusto(ControleFrota)) {
        // The lookups by id also filter on the company, so an id of another company cannot bring
        // its account into these entries.
        const int64_t fornecedor =
            Id_Cli_For > 0 ? fin::Inteiro(tx, "SELECT PLANO_CONTAS_ID FROM CLIENTES WHERE CLIENTES_ID = :ID"
                                              " AND EMPRESAS_ID = :EMP",
                                          {{"ID", Value{int64_t{Id_Cli_For}}}, {"EMP", Value{int64_t{AEmp_Cod}}}})
                           : 0;
        t.contaDeb = fin::Inteiro(tx, std::string("SELECT ") + coluna + " FROM EMPRESAS WHERE EMPRESAS_ID = :EMP", emp);
        // The supplier's account takes the credit of the gross line and the debit of the
        // settlement, so paying clears what the cost left owing there. For a cost of 500.00, the
        // cost account is debited against the supplier, then the supplier against the payment
        // account.
        t.contaCred = fornecedor;
        t.baixaDeb = fornecedor;
        // Selects the very id it was given: the query serves to confirm that the account belongs
        // to the company's chart.
        if (Id_ContaPag > 0)
            t.baixaCred = fin::Inteiro(tx, "SELECT PLANO_CONTAS_ID FROM PLANO_CONTAS WHERE PLANO_CONTAS_ID = :ID"
                                           " AND EMPRESAS_ID = :EMP",
                                       {{"ID", Value{int64_t{Id_ContaPag}}}, {"EMP", Value{int64_t{AEmp_Cod}}}});
        // What to say when the company keeps accounts and a side is empty.
        if (t.contaDeb <= 0)
            t.faltaDeb = fin::FaltaContaEmpresa(coluna);
        if (fornecedor <= 0)
            t.faltaCred = t.faltaBaixaDeb = fin::FaltaContaContraparte(tx, AEmp_Cod, Id_Cli_For, false);
        if (t.baixaCred <= 0)
            t.faltaBaixaCred = Id_ContaPag > 0 ? "a conta de pagamento informada não é do plano de contas da empresa"
                                               : "a conta de pagamento do lançamento não foi informada";
    }
    return GravaTituloGerado(tx, PerfilPagar(), t);
}

bool TfSMTitulosPagar::TitulosPagar_IncluirParcelamentos(int AEmp_Cod, TControleFrota ControleFrota,
                                                         int Id_Parcelamento, trandor::Date DataVenc_Parcelamento,
                                                         trandor::Date DataPag_Parcelamento,
                                                         trandor::Currency Valor_Parcelamento, trandor::Date DataPag,
                                                         int Id_ContaPag, int Id_Cli_For, int Id_Motorista,
                                                         int Id_Veiculo, int Id_CentroCustos)
{
    try {
        // The key is dropped, and success commits nothing here: the title stays in the instance's
        // open transaction.
        IncluiTituloParcelamento(FDTransaction(), AEmp_Cod, ControleFrota, Id_Parcelamento, DataVenc_Parcelamento,
                                 DataPag_Parcelamento, Valor_Parcelamento, DataPag, Id_ContaPag, Id_Cli_For,
                                 Id_Motorista, Id_Veiculo, Id_CentroCustos);
        return true;
    } catch (const std::exception&) {
        // Undoes everything pending on this instance, so a caller must not keep other unsaved work
        // in it.
        FDTransaction().rollback();
        return false;
    }
}

namespace {

const RegistraClasse<TfSMTitulosPagar> classe("TfSMTitulosPagar");
// RegistraTitulos returns nothing; the comma expression supplies the bool that lets the call run
// as an initialiser, after the class constant above it.
const bool metodos = (RegistraTitulos<TfSMTitulosPagar>(PerfilPagar()), true);

} // namespace

} // namespace trandor::server
