// TfForRelGerencial: the management report screens (finance, accounting,
// fleet, CT-e and MDF-e). Each is the standard report screen with its own
// layout file in "Report" (shipped with the program, written there when
// missing, read again at every preparation), its filters in "Opções", its
// in-memory tables under the names the layout reads, and its report request:
// a GET to the server with the path arguments and the selection filters as
// query parameters, the answer (UTF-8 as it came) loaded into the tables,
// nested arrays into the linked detail tables.
#pragma once
#include "client/framework/uForRelPadrao.h"
#include "client/framework/uRegistroFramework.h"

#include <nlohmann/json.hpp>

#include <QDate>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QGroupBox;
class QRadioButton;

class QHBoxLayout;

namespace trandor::client {

class TfFrCbSelecao;
class TfFrDataIniFin;

// A report table: its dataset, the name the layout reads it by, and, for a
// detail, the master it hangs from, the nested array it comes in and the key.
struct TTabelaRelatorio {
    std::shared_ptr<platform::dataset::Dataset> Tabela;
    std::string NomeRelatorio;   // "frDBDataset_TitMov"; empty: not read by the layout
};

class TfForRelGerencial : public TfForRelPadrao {
    Q_OBJECT
public:
    // `modelo`: the layout file under "Report"; `nome`: the report's name
    // after "Relatório de " in the caption and the title.
    TfForRelGerencial(std::string modelo, std::string nome, QWidget* parent = nullptr);

    const std::string ArquivoModelo;
    const std::string NomeRelatorio;
    // Report variables (expression texts such as "'SIM'").
    std::map<std::string, std::string> Variaveis;
    // Columns of money the answers carry as text ("1.234,56"): loaded as money.
    std::set<std::string> CamposMoeda;

    void Show() override;
    // The layout as it will be prepared (for tests and the benchmark).
    using TfForRelPadrao::ModeloRelatorio;

protected:
    void MontaModelo(nlohmann::json& modelo) override;
    void LigaRelatorio(platform::report::Report& rel) override;

    // The main table (frDBDataset) of the screen.
    std::shared_ptr<platform::dataset::Dataset> Principal(const std::string& nome);
    // A detail table of `master`: rows of the nested array `aninhado`, linked by the key fields.
    std::shared_ptr<platform::dataset::Dataset> Detalhe(const std::shared_ptr<platform::dataset::Dataset>& master,
                                                        const std::string& nome, const std::string& aninhado,
                                                        const std::string& campoMaster,
                                                        const std::string& campoDetalhe,
                                                        const std::string& nomeRelatorio);
    // A further table the layout reads by `nomeRelatorio`.
    std::shared_ptr<platform::dataset::Dataset> Tabela(const std::string& nome, const std::string& nomeRelatorio);

    // Filters in "Opções".
    QGroupBox* Grupo(const QString& titulo);
    // The filter groups side by side in one row (screens with several short groups).
    bool GruposEmLinha = false;
    TfFrDataIniFin* Periodo(QGroupBox* grupo, const char* nome, const std::string& campo, bool ultimos30);
    TfFrCbSelecao* Selecao(QGroupBox* grupo, const char* nome, const QString& rotulo, TListagem listagem,
                           const std::string& campo);
    QCheckBox* Caixa(QGroupBox* grupo, const char* nome, const QString& rotulo, bool marcada);
    std::vector<QRadioButton*> Radio(QGroupBox* grupo, const char* nome, const std::vector<QString>& itens);

private:
    std::vector<TTabelaRelatorio> tabelas_;
    QHBoxLayout* linhaGrupos_ = nullptr;
};

// ---- the report request

// Date of a period edit as the day number of the wire (0 when blank).
int DiaRelatorio(const QDate& d);
// A query parameter named after its selection frame: the frame's selection
// as JSON text ("[]" when nothing is chosen or the frame is off).
std::pair<std::string, std::string> ParamSelecao(const std::string& nome, const TfFrCbSelecao* frame);

// GET URLServidor + classe/metodo/args... with the query parameters in the
// given order, the REST account and 25000 ms; the answer as a JSON array.
// Throws when the request fails, the server answers an error status, or the
// answer is not an array. No answer (204) is an empty array.
nlohmann::ordered_json RequisicaoRelatorio(const std::string& classe, const std::string& metodo,
                                           const std::vector<std::string>& args,
                                           const std::vector<std::pair<std::string, std::string>>& query);

// Loads rows into `tabela` and their nested arrays into its linked details
// (each by its link name): each column of the kind that holds every value
// its rows carry (a column of whole numbers becomes decimal when any row has
// a fraction), those of `moeda` (upper case) as money and every "..._ID" as
// an integer. The empty
// form the server sends for no rows (every value 0, "0,00", "" or null) is
// no row. The table is emptied first, also when loading fails.
void CarregaTabela(platform::dataset::Dataset& tabela, const nlohmann::ordered_json& linhas,
                   const std::set<std::string>& moeda);
// The same, taking the rows: each part of them is let go once loaded.
void CarregaTabela(platform::dataset::Dataset& tabela, nlohmann::ordered_json&& linhas,
                   const std::set<std::string>& moeda);

// True for the empty form of a row (every value 0, "0,00", "" or null).
bool LinhaVaziaRelatorio(const nlohmann::ordered_json& linha);

// The load failure message: the first line, a blank, a carriage return and
// the contact line.
std::string MsgFalhaRelatorio(const std::string& primeiraLinha);

// The shipped layout text of a report (empty when the program has none).
std::string ModeloRelatorioEmbutido(const std::string& arquivo);

// Registers the report screens with the main window's commands.
void RegistraRelatorios();

} // namespace trandor::client
