// The fleet-cost family: fuel, licensing, insurance, tolls, fines, tyre
// changes, oil changes, revisions and maintenance, and trip control beside
// them. Each kind is one declaration on the register engine (data module,
// control set, grid column set, edit and list screens); what the kinds share
// is here: the payment fields, the single "1/1" instalment of the kinds paid
// at once, the vehicle's proposals, the quantity/price/total computation and
// the validation steps that bring their tab page into view.
#pragma once
#include "client/registers/uDeclCadastro.h"
#include "client/registers/uFrListDetalhe.h"
#include "common/Currency.h"

#include <string>
#include <vector>

namespace platform::dataset {
class Dataset;
}

namespace trandor::client {

class TfDmCadastro;
class TfForEditCadastro;
class TControlCadastro;
class TfFrEditCombo;

// The declaration of a fleet kind by its stem ("ConsumoComb", "Pedagio",
// "ContViagens", …); std::out_of_range for an unknown one.
const TDeclCadastro& DeclFrota(const std::string& stem);
// Every fleet kind, in the order of the fleet menu.
const std::vector<const TDeclCadastro*>& DeclsFrota();
// The data module of a fleet kind (made on first use).
TfDmCadastro& DmFrota(const std::string& stem);

// Registers the fleet screens, their lookups, the odometer look-up of the
// validator and the reminder window of the "Controle de Frota" tab.
void RegistraFrota();

// ---------------------------------------------------------------- values

// Quantity, unit price and total of an entry, and which of them was left.
struct TValoresCalculo {
    Currency quant, unit, total;
};
enum class TCampoCalculo { Quantidade, Unitario, Total };
// The recomputation when one of the three is left. Fuel: leaving the total
// fills the missing factor only; oil changes (`totalPeloProduto`): leaving the
// total with both or neither factor gives it their product. A division by a
// zero factor changes nothing.
TValoresCalculo CalculaValores(TValoresCalculo v, TCampoCalculo saiu, bool totalPeloProduto = false);

// The vehicle's latest odometer reading (0 when the server has none or fails).
int ApuraKm(int veiculo);

// A column of the lookup's row with that key (the lookup's own rows); empty
// when the key is not listed.
std::string ValorLinhaLookup(TfFrEditCombo* fr, int chave, const std::string& campo);

// ---------------------------------------------------------------- the kinds' shared steps

// A validation step of a kind: the rule on the field, with the tab page that
// is brought into view when it fails (empty: no page).
enum class TValida {
    Data,          // date greater than zero
    Hora,          // time greater than zero
    Lookup,        // lookup value not zero ("não informado")
    Positivo,      // greater than zero ("inválido ou não informado")
    Texto,         // not empty, not only blanks
    Item,          // an item of the items table
    Km,            // not lower than the vehicle's latest reading
    ContaPag,      // the payment account, when accounting is on and a payment date is given
    DataSeGarantia,  // a date, only when the warranty item (GARANTIA_SN) reads "Sim"
};
TRegra V(TValida tipo, std::string campo, QString aba = {});

// The payment date and account (every kind with a payment): the account item
// enabled only with a payment date and while the company keeps accounts; the
// account cleared without a date.
void LigaPagamento(TfForEditCadastro& f);
// After the bindings were written: DATA_PAG and CONTA_PAG_ID null without a
// payment date.
void GravaPagamento(TControlCadastro& c);
// The single instalment "1/1" of the kinds paid at once, built from the
// record: kept in place while editing, made anew (negative key) while including.
void PreparaParcelaUnica(TControlCadastro& c, const std::string& chave, const std::string& campoVenc,
                         const std::string& campoValor);

// What choosing a vehicle proposes in a kind's editor.
struct TPropostaVeiculo {
    std::string km;              // odometer editor ("" none)
    std::string proximoKm;       // next-mark editor: reading + 5000 ("" none)
    std::string combustivel;     // fuel lookup ("" none)
    std::string centroCusto;     // cost-centre lookup ("" none)
    std::string motorista;       // driver lookup ("" none)
    bool limpaSemVeiculo = false;   // no vehicle: odometer 0 and the lookups cleared
    bool soPositivos = false;       // an empty value keeps the lookup (else clears it)
};
void LigaVeiculo(TfForEditCadastro& f, const std::string& lookup, TPropostaVeiculo p);

// The quantity/price/total editors of a kind: leaving one recomputes the others.
void LigaCalculo(TfForEditCadastro& f, const std::string& quant, const std::string& unit, const std::string& total,
                 bool totalPeloProduto);

// A detail list inside a kind's editor (instalments, toll passages): a row
// deleted while a stored record is edited is deleted on the server at once
// (`metodo` with the row's key and the company); the local row goes in any
// case. `AposAlterar` runs after every include, edit or delete.
class TfFrListDetalheFrota : public TfFrListDetalhe {
public:
    TfFrListDetalheFrota(TfForEditCadastro* dono, const TDeclEdicao& edicao, const TDeclGrade& grade,
                         std::string stem, std::string detalhe, std::string metodo);
    void Incluir() override;
    void Editar() override;
    void Deletar() override;
    std::function<void()> AposAlterar;

private:
    bool excluir(int id);
    std::string stem_, detalhe_, metodo_, chave_;
};
// Places a kind's detail list in a group of its editor, with its grid.
TfFrListDetalheFrota* MontaListaFrota(TfForEditCadastro& f, const QString& grupo, const std::string& nome,
                                      TfFrListDetalheFrota* lista);

// While a payable of the open entry is paid, in part or whole (an
// instalment or, for tolls, a passage reads TITULO_PAGO "S"), the editors
// of its amounts (and the instalment and passage lists, the payment term
// and "Gerar Parcelas") are disabled and the label "LbValoresPagos" above
// them says why; the rest of the entry stays editable. The server refuses
// such a change too.
bool TemParcelaPaga(TfDmCadastro& dm);
void TravaValoresPagos(TfForEditCadastro& f, TfDmCadastro& dm, const std::vector<std::string>& editores);
// The text of that label.
extern const char* const kMsgValoresPagos;

// A kind's declaration with what every kind shares (list, open record with
// its instalments nested, the company's rows).
TDeclCadastro CustoFrota(const std::string& stem, const QString& titulo, const std::string& acao,
                         const std::string& chave, const std::string& tabela, bool comParcelas = true);

} // namespace trandor::client
