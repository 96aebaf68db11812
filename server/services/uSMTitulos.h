// TfSMTitulos: the receivable and payable titles, one declaration on the
// nested-document engine with two instances (TfSMTitulosReceber and
// TfSMTitulosPagar). A title (TITULO) has its instalments (TITULO_MOV, each
// with its accounting lines in MOV_CONTABIL) and its driver and vehicle
// links (MOV_MOT, MOV_VEIC), nested as "TituloMov" (with "TituloMovLan"),
// "MovMotoristas" and "MovVeiculos". The nature of the class ("A Receber",
// "A Pagar") restricts every title it reads, changes or creates.
//
// Besides the list, detail, save and deletes, the class settles an
// instalment and undoes its settlements, generates series of titles, writes
// the titles of a CT-e's duplicates and of fleet-cost instalments, and gives
// the data of the titles report. Settling: the instalment chosen, else the
// first open one in instalment order, judged by its own open value; an
// instalment already paid is not settled again (the call answers false and
// writes nothing), so a repeated request settles once. Undoing: the chosen
// instalment, else the last one with settlements. Amounts to settle must be
// above zero.
//
// Receivables also keep what went to the bank: the remittance records the
// title's "nosso número" and wallet, and the bank's return settles the title
// it finds by that number with the amount the bank reports as paid.
#pragma once
#include "server/services/uSMDocumento.h"
#include "server/services/uSMFinanceiro.h"

#include "common/Currency.h"
#include "common/DateTime.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trandor::server {

// What differs between the two natures.
struct PerfilTitulos {
    std::string classe;            // "TfSMTitulosReceber"
    std::string area;              // "TitulosReceber": the names of the published methods
    std::string consulta;          // "FDQueryTitulosReceber"
    std::string natureza;          // "A Receber" of "Lan_Tipo"
    std::string natMov;            // "Entrada" / "Saída" of "Mov_NatMov"
    std::string ladoGerado;        // side of a generated gross line: "Débito" / "Crédito"
    std::string ladoBaixa;         // side of every settlement line: "Crédito" / "Débito"
    std::string prefixoContas;     // "CR_" / "CP_": the company's settlement accounts
    std::string histDesconto;      // history prefix of a discount line
    bool receber = true;           // receivable: money account on the debit side of a settlement
};

const PerfilTitulos& PerfilReceber();
const PerfilTitulos& PerfilPagar();

// A generated title: one instalment (INDICE 1) with its gross line, and,
// when it was paid, a settlement line.
struct TituloGerado {
    int64_t empresa = 0;
    int64_t cliente = 0, centroCusto = 0, histPad = 0;    // 0: none
    int64_t numeroDocumento = -1, numeroPedido = -1;      // < 0: not written
    std::string numeroDuplicata;
    int64_t duplicataId = 0, parcelamentoId = 0;          // 0: not written
    trandor::Date dataLan, vencimento;
    std::optional<trandor::Date> pagamento;               // payment date of the instalment
    trandor::Date dataLinha;                              // date of the gross line
    trandor::Currency valor;
    int64_t contaDeb = 0, contaCred = 0;                  // gross line (0: empty side)
    int64_t baixaDeb = 0, baixaCred = 0;                  // settlement line, when paid
    // What is missing when one side of a line above is empty while the
    // company keeps accounts (the save is then refused, financeiro::ExigeContas).
    std::string faltaDeb, faltaCred, faltaBaixaDeb, faltaBaixaCred;
    std::string histVar, observacao;                      // of the gross line
    int64_t motorista = 0, veiculo = 0;                   // links (0: none)
};

// Writes a generated title in `tx`; answers its key. Throws on any failure,
// when an items-combo entry the rows need is missing, or (400) when the
// company keeps accounts and a line would have one side without account.
int64_t GravaTituloGerado(platform::firebird::Transaction& tx, const PerfilTitulos& perfil, const TituloGerado& t);

// The bank-slip number as stored and compared: its digits without leading zeros.
std::string NossoNumeroNormalizado(const std::string& numero);

// A title as the user knows it: "título 12 (documento 77, duplicata 1/1)".
std::string DescreveTitulo(platform::firebird::Transaction& tx, int64_t titulo);
// Why a title may not be deleted: it has a settlement, in part or whole
// (its reversal comes first), or it went to the bank in a remittance (the
// bank's write-off comes first). Empty when it may: open and never sent.
std::string ImpedimentoExclusao(platform::firebird::Transaction& tx, int64_t titulo);

// Answers of the return's settlement of one title.
constexpr int kRetornoNaoEncontrado = 0;   // no title sent under that number (or the bank's key disagrees)
constexpr int kRetornoBaixado = 1;         // settled in full
constexpr int kRetornoBaixaParcial = 2;    // settled in part; the title stays open for the rest
constexpr int kRetornoJaBaixado = 3;       // already settled (or this payment already read)

// The most titles one call of the generator makes.
constexpr int kMaximoGerador = 360;

class TfSMTitulos : public TfSMDocumento {
public:
    explicit TfSMTitulos(const PerfilTitulos& perfil);

    // The one declaration of the titles, for a nature.
    static const DeclaracaoDocumento& DeclaracaoTitulos(const PerfilTitulos& perfil);
    const PerfilTitulos& Perfil() const { return perfil_; }

    // <Area>: the company's titles, due range (both above 0) and the three
    // id lists of the query string (counterparts, cost centres, histories).
    JsonText Titulos(int AEmp_Cod, int ADataVencimento_Ini, int ADataVencimento_Fin);
    JsonText Titulos_Detalhes(int AEmp_Cod, int ATitulo_Id);
    void UpdateTitulos();
    void AcceptTitulos(int ATitulo_Id);
    void CancelTitulos(int AEmp_Cod, int ATitulo_Id);

    bool BaixaManual(int AEmp_Cod, int ATitulo_Id, trandor::Date DataLan, int Id_Conta_Baixa, int Id_CentroCustos,
                     trandor::Currency ValBaixa, trandor::Currency ValDescontos, trandor::Currency ValCorrecao,
                     trandor::Currency ValMulta, trandor::Currency ValTaxas, trandor::Currency ValJuros,
                     int ATituloMov_Id);
    bool BaixaAutomatica(int AEmp_Cod, int ATitulo_Id, trandor::Date DataLan, int Id_CentroCustos,
                         trandor::Currency ValBaixa, int ATituloMov_Id);
    bool BaixaExclusao(int AEmp_Cod, int ATitulo_Id, int ATituloMov_Id);

    // <Area>_Remessa: the title went to the bank in a remittance under that
    // number and wallet (sent again: the same number). False for a title not
    // of this company and nature; 400 for another number or wallet.
    bool Remessa(int AEmp_Cod, int ATitulo_Id, int ACarteira_Id, std::string ANossoNumero);
    // <Area>_BaixaRetorno: one payment the bank's return reports, for the
    // title sent under that number in the wallet (all wallets of the
    // registered billing when 0); ATitulo_Id the key the bank echoed (0
    // none). Answers kRetorno*.
    int BaixaRetorno(int AEmp_Cod, int ACobrancaRegistrada_Id, int ACarteira_Id, std::string ANossoNumero,
                     int ATitulo_Id, trandor::Date DataLan, int Id_Conta_Baixa, int Id_CentroCustos,
                     trandor::Currency ValPago, trandor::Currency ValDescontos, trandor::Currency ValJuros,
                     trandor::Currency ValTarifa, bool AParcial);

    bool GeradorMultiplos(int AEmp_Cod, int Quantidade, int Intervalo, trandor::Date DataLan, trandor::Date DataVenc,
                          trandor::Currency Valor, int Id_Cli_For, int Id_Conta_Deb, int Id_Conta_Cred,
                          int Id_Motorista, int Id_Veiculo, int Id_CentroCustos, int Id_HistPadrao,
                          std::string HistVariavel, std::string Observacao);

    // Rel_Fin_<Area>: launch, due and payment periods; 204 without a query string.
    JsonText Rel_Fin_Titulos(int AEmp_Cod, int ADataEmissao_Ini, int ADataEmissao_Fin, int ADataVencimento_Ini,
                             int ADataVencimento_Fin, int ADataPagamento_Ini, int ADataPagamento_Fin);

    // The company's title of this nature (an empty dataset when none).
    platform::dataset::Dataset AbreTitulo(int64_t empresa, int64_t id);

    // Cancel_<Detail>: an instalment with settlements, or a settlement line
    // (its reversal removes it), is never deleted on its own (400).
    bool CancelaGrupo(const std::string& nome, int64_t id, int64_t empresa);

protected:
    // The titles' SELECT with their totals, for a condition and an order.
    std::string sqlTitulos(const std::string& condicao, const std::string& ordem) const;
    platform::dataset::Dataset abreTitulos(const std::string& condicao, const financeiro::Parametros& params,
                                           const std::string& ordem);
    financeiro::Parametros parametrosBase(int64_t empresa);
    bool localiza(int64_t empresa, int64_t id);

private:
    struct Parcela;
    enum class EscolhaParcela { Aberta, ComBaixas };
    struct Acrescimos {
        trandor::Currency descontos, correcao, multa, taxas, juros;
    };
    std::optional<Parcela> abreBaixa(int64_t empresa, int64_t titulo, int64_t parcela, EscolhaParcela escolha);
    // Runs `passo` on the instalment (the chosen one, else the one `escolha`
    // picks) in the call's transaction; false (rolled back) when there is
    // none, when one to settle is already paid, or on any failure.
    bool naParcela(int64_t empresa, int64_t titulo, int64_t parcela, EscolhaParcela escolha,
                   const std::function<void(platform::firebird::Transaction&, const Parcela&)>& passo);
    struct LinhaDeBaixa;   // a line of a settlement, with what to say of a side without account
    // The settlement line of `valBaixa` (net of the discount, plus the
    // surcharges) and one line per discount or surcharge above zero.
    std::vector<LinhaDeBaixa> linhasBaixa(platform::firebird::Transaction& tx, const Parcela& p, int64_t empresa,
                                          trandor::Date data, int64_t contaBaixa, int64_t centro,
                                          trandor::Currency valBaixa, const Acrescimos& extras,
                                          const std::string& observacao);
    // Writes them; with the company keeping accounts, none when any would
    // have one side without account (400).
    static void gravaLinhas(platform::firebird::Transaction& tx, int64_t empresa,
                            const std::vector<LinhaDeBaixa>& linhas);
    // A settlement of more than the instalment's open value is refused
    // (400), the open value in the message.
    static void exigeSaldo(const Parcela& p, trandor::Currency valBaixa);
    void grava(ModoGravacao modo);

    const PerfilTitulos& perfil_;
};

// Publishes the methods of a titles class under its area's names.
template <class T>
void RegistraTitulos(const PerfilTitulos& p)
{
    auto& r = RegistroClasses::instancia();
    auto publica = [&](const std::string& nome, auto metodo, bool leitura = false) {
        r.registraMetodo(p.classe, nome, detail::fazMetodo(metodo), leitura);
    };
    publica(p.area, &TfSMTitulos::Titulos);
    publica(p.area + "_Detalhes", &TfSMTitulos::Titulos_Detalhes, true);
    publica("Accept" + p.area, &TfSMTitulos::AcceptTitulos);
    publica("Update" + p.area, &TfSMTitulos::UpdateTitulos);
    publica("Cancel" + p.area, &TfSMTitulos::CancelTitulos);
    publica(p.area + "_GeradorMultiplos", &TfSMTitulos::GeradorMultiplos);
    publica(p.area + "_BaixaManual", &TfSMTitulos::BaixaManual);
    publica(p.area + "_BaixaAutomatica", &TfSMTitulos::BaixaAutomatica);
    publica(p.area + "_BaixaExclusao", &TfSMTitulos::BaixaExclusao);
    publica("Rel_Fin_" + p.area, &TfSMTitulos::Rel_Fin_Titulos);
    if (p.receber) {
        publica(p.area + "_Remessa", &TfSMTitulos::Remessa);
        publica(p.area + "_BaixaRetorno", &TfSMTitulos::BaixaRetorno);
    }
    RegistraGruposDocumento<T>(TfSMTitulos::DeclaracaoTitulos(p));
}

} // namespace trandor::server
