// Receivable and payable titles: one declaration on the register engine with
// two natures. A title (TITULO) travels with its one instalment ("TituloMov",
// holding its accounting lines "TituloMovLan") and its driver and vehicle
// links ("MovMotoristas", "MovVeiculos"). The natures differ in the server
// class, the counterpart (client or supplier), the nature of the instalment
// ("Entrada" / "Saída") and the side of the accounting lines ("Débito" /
// "Crédito"); the receivables alone have bank slips.
#pragma once
#include "client/registers/uDeclCadastro.h"
#include "common/Currency.h"
#include "common/DateTime.h"
#include "platform/dataset/Dataset.h"

#include <nlohmann/json.hpp>

namespace trandor::client {

class TfDmCadastro;
class TfForEditCadastro;
class TControlCadastro;
class TCustomValidador;

struct TPerfilTitulos {
    bool receber = true;
    std::string stem;              // "TitulosReceber": TfDmTitulosReceber, FDMemTableTitulosReceber
    std::string classe;            // "TfSMTitulosReceber"
    std::string acao;              // the main window's command of the list
    QString titulo;                // "Títulos a Receber"
    std::string customName;        // "TITULOSRECEBER"
    std::string natureza;          // "A Receber" of "Lan_Tipo"
    std::string natMov;            // "Entrada" of "Mov_NatMov"
    std::string tipoLan;           // "Débito" of "MovContab_TipoLan"
    QString contraParte;           // "Cliente"
    QString filtroContraParte;     // "Clientes"
    TListagem listagem = TListagem_Cliente;
    std::string contaContraParte;  // the account lookup the counterpart's ledger account fills
    int imagemAviso = 86;
};

const TPerfilTitulos& PerfilTitulosReceber();
const TPerfilTitulos& PerfilTitulosPagar();

// The register of a nature (data module, full editor) and the quick title's editor.
const TDeclCadastro& DeclTitulos(const TPerfilTitulos& p);
const TDeclEdicao& EdicaoTitRapid(const TPerfilTitulos& p);
TfDmCadastro& DmTitulos(const TPerfilTitulos& p);

// The accounting-line editor and grid, and the driver and vehicle links,
// shared by the titles and the hand-made accounting entries.
const TDeclEdicao& EdicaoMovVeiculos();
const TDeclEdicao& EdicaoMovMotoristas();
const TDeclGrade& GradeMovVeiculos();
const TDeclGrade& GradeMovMotoristas();
// The columns of a list of accounting movements (a title's lines, the
// hand-made entries).
std::vector<TColuna> ColunasMovimento();
// A finance register kept per company whose open row (with its details)
// comes from <recurso>_Detalhes/<company>/<id>.
TDeclCadastro DeclPorEmpresa(const std::string& stem, const std::string& classe, const QString& titulo,
                             const std::string& tabela);
// Debit and credit accounts go together: a chosen one requires the other.
bool ValidaParContas(TControlCadastro& c);

// Fills the list table (FDMemTableDados) with the titles of the company (0:
// the working one) due between the two day serials, filtered by the JSON
// arrays of counterparts, cost centres and standard histories (empty arrays:
// no filter). False (after telling the user) when the server did not answer.
bool ConsultarTitulos(const TPerfilTitulos& p, int AEmp_Cod, int ADataVencimento_Ini, int ADataVencimento_Fin,
                      const nlohmann::json& Cb_CliFor, const nlohmann::json& Cb_CentroCusto,
                      const nlohmann::json& Cb_HistPad);
// Loads one title with its details into the data module (false when it could not).
bool ConsultarTitulos_Detalhes(const TPerfilTitulos& p, int ATitulo_Id);

// A money column of the current row (money travels as "0,00" text).
Currency MoedaDe(platform::dataset::Dataset& t, const std::string& campo);

// The instalment of the title loaded in the data module that a settlement
// goes to: the first open one in instalment order, with what is still open
// on it; key 0 and the title's open value when none is listed.
struct TParcelaAberta {
    int id = 0;
    Currency restante;
};
TParcelaAberta ParcelaAberta(const TPerfilTitulos& p);

// What a clerk is told when the title was settled meanwhile (by another
// clerk, another workstation): "Título já baixado por outro usuário.".
extern const char* const kMsgTituloJaBaixado;
// The title loaded in the data module has nothing left to settle: every
// instalment is paid (or it reads "Baixado").
bool TituloJaBaixado(const TPerfilTitulos& p);
// After a settlement the server did not take: the title is loaded again and
// the instalment the settlement went to (`parcela`, 0: the first open one) is
// found paid.
bool BaixadoPorOutro(const TPerfilTitulos& p, int ATitulo_Id, int parcela);

// One reminder of a title due soon.
struct TAvisoTitulo {
    Date vencimento;
    std::string nome;
    Currency valor;
    int id = 0;
};
// The open titles of the working company due from today to today + 30
// (both included); the list table is reloaded for it.
std::vector<TAvisoTitulo> AvisosTitulos(const TPerfilTitulos& p);

void RegistraTitulos();

} // namespace trandor::client
