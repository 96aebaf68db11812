/*
 * Builds report screens from a layout file, filter widgets and in-memory tables, and fills those
 * tables from JSON rows. Principal, Tabela and Detalhe create the tables and keep them in
 * tabelas_; from there LigaRelatorio gives the named ones to the report, while MontaModelo merges
 * the layout with the standard page. RequisicaoRelatorio fetches a list of rows, and CarregaTabela
 * drops the blank ones, works out the columns from all that remain and only then stores them.
 * Details have to be linked before CarregaTabela runs, because the columns of nested rows are set
 * by walking the details the table already has.
 */
#include "client/reports/uForRelGerencial.h"

#include "client/framework/uFrCbSelecao.h"
#include "client/framework/uFrDataIniFin.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "common/DateTime.h"
#include "platform/dataset/JsonCodec.h"
#include "platform/report/ReportValue.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;
namespace pd = platform::dataset;
namespace pr = platform::report;
using Json = nlohmann::ordered_json;

namespace trandor::client {

namespace {

// The layout file under "Report", written from the shipped text when missing.
fs::path ArquivoModelo(const std::string& nome)
{
    const fs::path arquivo = ArquivoModeloRelPadrao().parent_path() / nome;
    // A file already on disk is used as it stands, so a layout changed there keeps its changes and
    // the shipped text does not replace it.
    if (!fs::exists(arquivo)) {
        const std::string texto = ModeloRelatorioEmbutido(nome);
        // Thrown before the file is created: an empty file left behind would pass the exists test
        // on the next run and then fail to parse.
        if (texto.empty()) throw std::runtime_error("modelo de relatório ausente do programa: " + nome);
        std::ofstream out(arquivo, std::ios::binary);
        out << texto;
        if (!out) throw std::runtime_error("não foi possível gravar " + arquivo.string());
    }
    return arquivo;
}

// Widens the standard page's header and footer to the width of a landscape page.
void AlargaBanda(nlohmann::json& banda, double extra)
{
    for (auto& o : banda["objects"]) {
        const double left = o.value("left", 0.0), width = o.value("width", 0.0);
        // With extra 87, a box at left 0 and width 190 becomes 277 wide, and a text at left 150
        // moves to 237. An object at left 50, or a narrow one at left 0, stays where it is.
        if (left < 1 && width >= 180) o["width"] = width + extra;        // full-width boxes and lines
        else if (left >= 100) o["left"] = left + extra;                   // right-hand texts
    }
}

} // namespace

// True when no plain field carries a value: {"A_ID": 0, "NOME": "", "VALOR": "0,00"} is blank,
// while a VALOR of "0,01" makes the row count. An object without keys is blank too; anything that
// is not an object is not, and so is kept.
bool LinhaVaziaRelatorio(const Json& linha)
{
    if (!linha.is_object()) return false;
    for (const auto& [k, v] : linha.items()) {
        // Nested lists do not count as content, so a row whose own fields are all blank is dropped
        // together with its nested rows.
        if (v.is_null() || v.is_array()) continue;
        if (v.is_number() && v.get<double>() == 0) continue;
        if (v.is_boolean() && !v.get<bool>()) continue;
        if (v.is_string()) {
            const auto& s = v.get_ref<const std::string&>();
            if (s.empty() || s == "0,00" || s == "0.00" || s == "0") continue;
        }
        return false;
    }
    return true;
}

namespace {

std::string Maiusculas(std::string s)
{
    // toupper is undefined for negative values, which accented bytes are where char is signed;
    // hence the cast to unsigned char.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

pd::FieldKind TipoDoValor(const Json& v)
{
    if (v.is_boolean()) return pd::FieldKind::Boolean;
    // Has to come before the is_number test, which is true for integers as well and would make
    // every whole number a Float.
    if (v.is_number_integer()) return pd::FieldKind::LargeInt;
    if (v.is_number()) return pd::FieldKind::Float;
    return pd::FieldKind::String;
}

// Expects the name already in upper case, and at least one character before the suffix: "CLI_ID"
// matches, "_ID" alone does not.
bool ColunaDeId(const std::string& chave)
{
    return chave.size() > 3 && chave.compare(chave.size() - 3, 3, "_ID") == 0;
}

// The kind a column takes from one more of its values: the first value
// gives it, an integer column widens to decimal at the first fraction
// (a percentage of 0 first, 50,0506 later), and values of different sorts
// (a number and a text) make it text, which holds them all.
pd::FieldKind Alarga(std::optional<pd::FieldKind> atual, const Json& v)
{
    const pd::FieldKind k = TipoDoValor(v);
    if (!atual || *atual == k) return k;
    // Text is final: once a column is String, a later number is not numeric against it and falls
    // through to String again. A boolean mixed with a number also ends as String.
    const auto numero = [](pd::FieldKind x) { return x == pd::FieldKind::LargeInt || x == pd::FieldKind::Float; };
    if (numero(*atual) && numero(k)) return pd::FieldKind::Float;
    return pd::FieldKind::String;
}

// The structure of `tabela` (and of its linked details) from every row
// given: each column holds every value its rows carry.
void Estrutura(pd::Dataset& tabela, const std::vector<const Json*>& linhas, const std::set<std::string>& moeda)
{
    // Columns keep the order and spelling in which they first appear. Names are compared in upper
    // case, so "Valor" in one row and "VALOR" in another give one column.
    std::vector<std::string> nomes;
    std::map<std::string, std::optional<pd::FieldKind>> tipos;   // upper-case name -> kind (none: only nulls)
    std::map<std::string, std::vector<const Json*>> aninhadas;   // upper-case array name -> rows
    for (const Json* l : linhas) {
        if (!l->is_object()) continue;
        for (const auto& [k, v] : l->items()) {
            const std::string chave = Maiusculas(k);
            if (v.is_array()) {
                // Gathers the nested rows of all master rows under one name, so a detail's columns
                // fit every master and not just the first. These are pointers into the caller's
                // rows, which must stay in place until the structure is done.
                for (const auto& d : v) aninhadas[chave].push_back(&d);
                continue;
            }
            auto it = tipos.find(chave);
            if (it == tipos.end()) {
                nomes.push_back(k);
                it = tipos.emplace(chave, std::nullopt).first;
                // Money and id columns get their kind from the name alone, and their values are
                // skipped below, so a text value cannot turn them into String. `moeda` must hold
                // upper-case names, and it wins over the "_ID" suffix.
                if (moeda.count(chave)) it->second = pd::FieldKind::Money;
                else if (ColunaDeId(chave)) it->second = pd::FieldKind::LargeInt;
            }
            if (v.is_null() || moeda.count(chave) || ColunaDeId(chave)) continue;
            it->second = Alarga(it->second, v);
        }
    }
    tabela.close();
    tabela.clearFields();
    // A column that held only nulls has no kind yet and becomes String.
    for (const auto& n : nomes) tabela.addField({n, tipos[Maiusculas(n)].value_or(pd::FieldKind::String)});
    tabela.open();
    for (const auto& d : tabela.details()) {
        // A detail is matched to its nested list by name, ignoring case. When no row brought that
        // list, the detail is still rebuilt, with no columns, so none remain from an earlier load.
        auto it = aninhadas.find(Maiusculas(d.name));
        Estrutura(*d.detail, it == aninhadas.end() ? std::vector<const Json*>{} : it->second, moeda);
    }
}

// Returns a copy without the blank rows, at every depth of nested lists. Anything that is not a
// list gives an empty list.
Json SemLinhasVazias(const Json& linhas)
{
    Json r = Json::array();
    if (!linhas.is_array()) return r;
    for (const auto& l : linhas) {
        if (LinhaVaziaRelatorio(l)) continue;
        Json c = l;
        if (c.is_object())
            for (auto& [k, v] : c.items())
                if (v.is_array()) v = SemLinhasVazias(v);
        r.push_back(std::move(c));
    }
    return r;
}

// True when SemLinhasVazias would leave something out (rows of nested lists too).
bool TemLinhasVazias(const Json& linhas)
{
    for (const auto& l : linhas) {
        if (LinhaVaziaRelatorio(l)) return true;
        if (l.is_object())
            for (const auto& [k, v] : l.items())
                if (v.is_array() && TemLinhasVazias(v)) return true;
    }
    return false;
}

// Closes the details from the innermost outwards, so no rows of the previous load stay open under
// a table about to be rebuilt.
void EsvaziaDetalhes(pd::Dataset& t)
{
    for (const auto& d : t.details()) {
        EsvaziaDetalhes(*d.detail);
        d.detail->close();
    }
}

} // namespace

// Reads a layout from the Qt resources compiled into the program. An empty result means it could
// not be opened, which ArquivoModelo turns into an exception.
std::string ModeloRelatorioEmbutido(const std::string& arquivo)
{
    QFile f(QString::fromStdString(":/relatorios/" + arquivo));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

TfForRelGerencial::TfForRelGerencial(std::string modelo, std::string nome, QWidget* parent)
    : TfForRelPadrao(parent), ArquivoModelo(std::move(modelo)), NomeRelatorio(std::move(nome))
{
}

void TfForRelGerencial::Show()
{
    TfForRelPadrao::Show();
    setWindowTitle(windowTitle() + QString::fromStdString(NomeRelatorio));
}

void TfForRelGerencial::MontaModelo(nlohmann::json& modelo)
{
    // The namespace prefix is needed: inside the class, ArquivoModelo alone names the member
    // holding the file name, which hides the function.
    std::ifstream in(client::ArquivoModelo(ArquivoModelo), std::ios::binary);
    auto proprio = nlohmann::json::parse(in);
    nlohmann::json cabecalho, rodape;
    // Copies are taken, since both bands are changed below and the list they come from is replaced
    // at the end. If there are several of a type, the last one counts.
    for (auto& b : modelo["bands"]) {
        if (b.value("type", "") == "pageHeader") cabecalho = b;
        if (b.value("type", "") == "pageFooter") rodape = b;
    }
    // The layout's own page and bands, between the standard page header and footer.
    if (proprio.contains("page")) {
        auto& pagina = modelo["page"];
        for (auto& [k, v] : proprio["page"].items()) pagina[k] = v;
        // Read after the layout's page settings are copied in, so its own orientation decides, and
        // the standard one only where the layout gives none.
        if (pagina.value("orientation", "portrait") == "landscape") {
            AlargaBanda(cabecalho, 87);
            AlargaBanda(rodape, 87);
        }
    }
    for (const char* k : {"name", "title", "variables", "font"})
        if (proprio.contains(k)) modelo[k] = proprio[k];
    auto bandas = nlohmann::json::array();
    if (!cabecalho.is_null()) {
        // A header of the layout's own adds its objects under the standard one.
        for (const auto& b : proprio["bands"])
            if (b.value("type", "") == "pageHeader") {
                // With a standard header 30 high, an object at top 5 lands at 35, and an added
                // header 12 high makes the band 42. The base is read again for each header, so a
                // second one goes below the first.
                const double base = cabecalho.value("height", 0.0);
                for (auto o : b["objects"]) {
                    o["top"] = o.value("top", 0.0) + base;
                    cabecalho["objects"].push_back(o);
                }
                cabecalho["height"] = base + b.value("height", 0.0);
            }
        bandas.push_back(cabecalho);
    }
    // Page headers were merged above, and a footer of the layout's own is left out in favour of
    // the standard one.
    for (const auto& b : proprio["bands"])
        if (b.value("type", "") != "pageHeader" && b.value("type", "") != "pageFooter") bandas.push_back(b);
    if (!rodape.is_null()) bandas.push_back(rodape);
    modelo["bands"] = std::move(bandas);
}

void TfForRelGerencial::LigaRelatorio(pr::Report& rel)
{
    // The main table has no report name and is skipped here; the report reaches it through
    // frDataset. The report gets plain pointers, and the shared ones in tabelas_ keep the tables
    // alive.
    for (const auto& t : tabelas_)
        if (!t.NomeRelatorio.empty()) rel.setDataset(t.NomeRelatorio, t.Tabela.get());
    for (const auto& [nome, expr] : Variaveis) rel.setVariableExpression(nome, expr);
}

std::shared_ptr<pd::Dataset> TfForRelGerencial::Principal(const std::string& nome)
{
    auto t = Tabela(nome, "");
    frDataset.DataSet = t.get();
    return t;
}

std::shared_ptr<pd::Dataset> TfForRelGerencial::Tabela(const std::string& nome, const std::string& nomeRelatorio)
{
    std::shared_ptr<pd::Dataset> t;
    CriaMemTable(t, nome);
    tabelas_.push_back({t, nomeRelatorio});
    return t;
}

std::shared_ptr<pd::Dataset> TfForRelGerencial::Detalhe(const std::shared_ptr<pd::Dataset>& master,
                                                        const std::string& nome, const std::string& aninhado,
                                                        const std::string& campoMaster, const std::string& campoDetalhe,
                                                        const std::string& nomeRelatorio)
{
    auto t = Tabela(nome, nomeRelatorio);
    master->addDetail(aninhado, t, {{campoMaster, campoDetalhe}});
    return t;
}

QGroupBox* TfForRelGerencial::Grupo(const QString& titulo)
{
    auto* g = new QGroupBox(titulo, lcgPageOpcoes);
    // Periodo, Selecao, Caixa and Radio add their widgets through grupo->layout(), so the group
    // needs its layout from the start.
    new QVBoxLayout(g);
    if (!GruposEmLinha) {
        lcgPageOpcoesLayout->addWidget(g);
        return g;
    }
    // Side by side, each as high as its content, so the preview keeps the height of the window.
    if (!linhaGrupos_) {
        linhaGrupos_ = new QHBoxLayout();
        linhaGrupos_->addStretch(1);
        lcgPageOpcoesLayout->addLayout(linhaGrupos_);
    }
    // The stretch stays last and pushes the groups to the left: the first group goes in at index
    // 0, the second at 1.
    linhaGrupos_->insertWidget(linhaGrupos_->count() - 1, g, 0, Qt::AlignTop);
    return g;
}

TfFrDataIniFin* TfForRelGerencial::Periodo(QGroupBox* grupo, const char* nome, const std::string& campo,
                                           bool ultimos30)
{
    auto* f = new TfFrDataIniFin(grupo);
    f->setObjectName(nome);
    f->NomeCampo = campo;
    if (ultimos30) f->Ins_Ult30Dias();
    grupo->layout()->addWidget(f);
    return f;
}

TfFrCbSelecao* TfForRelGerencial::Selecao(QGroupBox* grupo, const char* nome, const QString& rotulo,
                                          TListagem listagem, const std::string& campo)
{
    auto* f = new TfFrCbSelecao(grupo);
    f->setObjectName(nome);
    f->CbSelecao->setText(rotulo);
    f->Listagem = listagem;
    f->NomeCampo = campo;
    grupo->layout()->addWidget(f);
    return f;
}

QCheckBox* TfForRelGerencial::Caixa(QGroupBox* grupo, const char* nome, const QString& rotulo, bool marcada)
{
    auto* c = new QCheckBox(rotulo, grupo);
    c->setObjectName(nome);
    c->setChecked(marcada);
    grupo->layout()->addWidget(c);
    return c;
}

std::vector<QRadioButton*> TfForRelGerencial::Radio(QGroupBox* grupo, const char* nome,
                                                    const std::vector<QString>& itens)
{
    std::vector<QRadioButton*> r;
    for (size_t i = 0; i < itens.size(); ++i) {
        auto* b = new QRadioButton(itens[i], grupo);
        b->setObjectName(QString("%1_%2").arg(nome).arg(i));
        // Qt makes radio buttons with the same parent exclusive, so one starts checked, and two
        // lists in the same group would share a single choice.
        b->setChecked(i == 0);
        grupo->layout()->addWidget(b);
        r.push_back(b);
    }
    return r;
}

// ---- the report request

int DiaRelatorio(const QDate& d)
{
    // An invalid date gives 0 instead of a day number; for CarregaLinhasSemContas, 0 and 0 mean
    // all days.
    if (!d.isValid()) return 0;
    return static_cast<int>(trandor::Date{d.year(), d.month(), d.day()}.serial());
}

std::pair<std::string, std::string> ParamSelecao(const std::string& nome, const TfFrCbSelecao* frame)
{
    // Without a frame the parameter is still sent, as an empty JSON list.
    return {nome, frame ? frame->GetJSON_Selecionados().dump() : std::string("[]")};
}

Json RequisicaoRelatorio(const std::string& classe, const std::string& metodo, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& query)
{
    std::string url = URLServidor + classe + "/" + metodo;
    // Arguments become path segments in the order given, then the query follows: args 1 and 2 with
    // x=y end the address in "/1/2?x=y". Each piece is escaped, so a slash or the JSON text from
    // ParamSelecao cannot break it up.
    for (const auto& a : args) url += "/" + EscapaSegmento(a);
    char sep = '?';
    for (const auto& [nome, valor] : query) {
        url += sep + EscapaSegmento(nome) + "=" + EscapaSegmento(valor);
        sep = '&';
    }
    const auto r = EnviaRequisicao("GET", url, "", RestUsuario, RestSenha, 25000);
    ExigeResposta(r);
    if (r.corpo.empty()) return Json::array();
    auto j = Json::parse(r.corpo);
    // The list may come bare, as the first item of "result", or as JSON text in either place:
    // {"result": ["[{...}]"]} is unwrapped here and parsed on the next line. An object with an
    // empty "result" stays an object and is refused below.
    if (j.is_object() && j.contains("result") && j["result"].is_array() && !j["result"].empty()) j = j["result"][0];
    if (j.is_string()) j = Json::parse(j.get<std::string>());
    if (!j.is_array()) throw std::runtime_error("a resposta do servidor não é uma lista");
    return j;
}

void CarregaTabela(pd::Dataset& tabela, const Json& linhas, const std::set<std::string>& moeda)
{
    // Works on a copy, because the overload it calls empties the rows it is given.
    CarregaTabela(tabela, Json(linhas), moeda);
}

void CarregaTabela(pd::Dataset& tabela, Json&& linhas, const std::set<std::string>& moeda)
{
    tabela.close();
    EsvaziaDetalhes(tabela);
    // The filtered copy is made only when there is something to drop. It must come before the
    // pointers below are taken, as it replaces the rows they would point to.
    if (!linhas.is_array() || TemLinhasVazias(linhas)) linhas = SemLinhasVazias(linhas);
    std::vector<const Json*> todas;
    for (const auto& l : linhas) todas.push_back(&l);
    // Needs all rows still in place: the loop below moves them out, and a fraction in the last row
    // has to widen its column before the first row is stored.
    Estrutura(tabela, todas, moeda);
    tabela.disableControls();
    try {
        // In parts, each part's rows let go once in the table: a long report
        // is never held twice.
        constexpr size_t kParte = 1000;
        // 2500 rows go in as parts of 1000, 1000 and 500.
        for (size_t i = 0; i < linhas.size(); i += kParte) {
            Json parte = Json::array();
            for (size_t j = i; j < std::min(linhas.size(), i + kParte); ++j) parte.push_back(std::move(linhas[j]));
            pd::fromJsonValue(tabela, parte);
        }
    } catch (...) {
        // Controls are enabled again on failure as well, otherwise the table would stay cut off
        // from its widgets after the exception.
        tabela.enableControls();
        throw;
    }
    linhas = Json::array();
    tabela.enableControls();
    tabela.first();
}

std::string MsgFalhaRelatorio(const std::string& primeiraLinha)
{
    return primeiraLinha + " \rEntre em contato com a Quorvel Sistemas.";
}

} // namespace trandor::client
