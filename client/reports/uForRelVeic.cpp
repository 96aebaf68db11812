/*
 * Runs three fleet reports over one shared set of filters: a period and a vehicle selection built
 * in On_Create. CarregaEmpresa turns those filters into server requests, adds computed cells to
 * the JSON answer and loads it into the tables the layout reads. Computed columns have to be in
 * the rows before CarregaTabela, because the table's columns come from what the rows carry. The
 * expense chart also adjusts its layout in MontaModelo. The expenses report hands its choices on
 * through Variaveis, which LigaRelatorio reads to show or hide bands.
 */
#include "client/reports/uForRelVeic.h"

#include "client/framework/uFrCbSelecao.h"
#include "client/framework/uFrDataIniFin.h"
#include "client/shell/uGlobais.h"
#include "common/Quorvel.h"
#include "platform/report/ReportValue.h"

#include <QCheckBox>
#include <QGroupBox>

#include <cmath>
#include <functional>
#include <map>

namespace pr = platform::report;
using Json = nlohmann::ordered_json;

namespace trandor::client {

namespace {

// A column of a row whatever the case of its name; null when absent.
Json Coluna(const Json& linha, const std::string& nome)
{
    // The first matching key wins, and the value is returned as a copy, so callers may change the
    // row afterwards.
    if (linha.is_object())
        for (const auto& [k, v] : linha.items())
            if (pr::upperAscii(k) == pr::upperAscii(nome)) return v;
    // Becomes a JSON null, so an absent column and a null one look the same to the callers: Numero
    // reads both as 0 and NumeroOuNada as no value.
    return nullptr;
}

// Accepts a column whether it came as a number or as text; null, booleans and nested values count
// as 0.
double Numero(const Json& v)
{
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return pr::toDouble(v.get<std::string>());
    return 0;
}

// Keeps "no value" apart from 0, which MediaLinha needs to choose between an empty cell and
// "0,00".
std::optional<double> NumeroOuNada(const Json& v)
{
    if (v.is_null()) return std::nullopt;
    return Numero(v);
}

std::string DuasCasas(double v) { return pr::formatFloatMask("#0.00", v); }

// The average cell of every row of a fuel or oil-change answer (MEDIA_TXT).
void MediasDasLinhas(Json& linhas)
{
    // Works on the rows in place. A row lacking KM_ANTERIOR or QUANT_LITROS reads as 0 there and
    // so gets "0,00", even if it carries an average.
    for (auto& l : linhas)
        if (l.is_object())
            l["MEDIA_TXT"] = MediaLinha(static_cast<int64_t>(Numero(Coluna(l, "KM_ANTERIOR"))),
                                        Numero(Coluna(l, "QUANT_LITROS")), NumeroOuNada(Coluna(l, "MEDIA_CONSUMO")));
}

// The section totals of each vehicle (prefix + KM, LITROS, MEDIA) added to the vehicle rows.
void TotaisPorVeiculo(Json& veiculos, const Json& linhas, const std::string& prefixo)
{
    // Groups the section's rows by vehicle first, so each vehicle is totalled from its own list. A
    // null answer, as for a kind that was not requested, loops zero times and leaves the map
    // empty.
    std::map<int64_t, std::vector<TLinhaConsumo>> porVeiculo;
    for (const auto& l : linhas)
        porVeiculo[static_cast<int64_t>(Numero(Coluna(l, "VEICULOSASSOC_ID")))].push_back(
            {static_cast<int64_t>(Numero(Coluna(l, "KM_ANTERIOR"))), static_cast<int64_t>(Numero(Coluna(l, "KM_VERIF"))),
             Numero(Coluna(l, "QUANT_LITROS"))});
    for (auto& v : veiculos) {
        // The map's operator[] creates an empty list for a vehicle without rows, so it still gets
        // the three columns, with 0 and "0,00".
        const auto t = TotaisConsumo(porVeiculo[static_cast<int64_t>(Numero(Coluna(v, "VEICULOSASSOC_ID")))]);
        // The kilometres stay a whole number, while litres and average go in as already formatted
        // text.
        v[prefixo + "_KM"] = t.Km;
        v[prefixo + "_LITROS"] = DuasCasas(t.Litros);
        v[prefixo + "_MEDIA"] = t.Media;
    }
}

} // namespace

// Sums first and divides once at the end, so the average is weighted by distance and not a mean of
// the row averages. Rows (previous 0, now 1000, 50 litres) and (1000, 1400, 40 litres) give 400
// km, 90 litres and "4,44".
TTotaisConsumo TotaisConsumo(const std::vector<TLinhaConsumo>& linhas)
{
    TTotaisConsumo t;
    for (const auto& l : linhas) {
        // Without a previous reading the difference would be the whole odometer value, 1000 km in
        // a row that goes from 0 to 1000. The litres of such a row still count below.
        if (l.KmAnterior > 0) t.Km += l.KmVerif - l.KmAnterior;
        t.Litros += l.Litros;
    }
    // The test on the litres keeps the division away from 0.
    t.Media = DuasCasas(t.Litros > 0 ? static_cast<double>(t.Km) / t.Litros : 0.0);
    return t;
}

std::string MediaLinha(int64_t kmAnterior, double litros, const std::optional<double>& media)
{
    // Tested before the average is looked at, so a row with previous reading 0 and no average
    // prints "0,00" and not an empty cell. With a reading of 1000, 40 litres and an average of
    // 10.256 the result is "10,26".
    if (kmAnterior == 0 || litros <= 0) return DuasCasas(0);
    return media ? DuasCasas(*media) : std::string();
}

// ---- common to the three

TfForRelVeic::TfForRelVeic(std::string modelo, std::string nome, QWidget* parent)
    : TfForRelGerencial(std::move(modelo), std::move(nome), parent)
{
}

// The derived screens call this first and then add their tables. Argumentos dereferences
// FrDataIniFin without a test, so it may run only after this method.
void TfForRelVeic::On_Create()
{
    TfForRelGerencial::On_Create();
    FrDataIniFin = Periodo(Grupo("Data"), "FrDataIniFin", "DATA", true);
    FrCb_Veiculo = Selecao(Grupo("Filtrar por:"), "FrCb_Veiculo", "Veículos", TListagem_VeicAssoc, "VEICULOSASSOC_ID");
}

// These become path segments of the request, so their order is part of the call: company, first
// day, last day, the dates as day numbers.
std::vector<std::string> TfForRelVeic::Argumentos() const
{
    return {std::to_string(EmpresaId), std::to_string(FrDataIniFin->DataInicial()),
            std::to_string(FrDataIniFin->DataFinal())};
}

std::pair<std::string, std::string> TfForRelVeic::ParamVeiculo() const
{
    return ParamSelecao("FrCb_Veiculo", FrCb_Veiculo);
}

// ---- expense chart

TfForRelVeicDespGrafico::TfForRelVeicDespGrafico(QWidget* parent)
    : TfForRelVeic("RelVeicDespGrafico.json", "Grafico de Despesas por Veiculo", parent)
{
    // Called in each concrete screen's constructor and not in TfForRelVeic's: while a base
    // constructor runs, virtual calls do not reach the overrides of the derived class.
    Criado();
}

void TfForRelVeicDespGrafico::On_Create()
{
    TfForRelVeic::On_Create();
    FDMemTableRelVeicDespGrafico = Principal("FDMemTableRelVeicDespGrafico");
    CamposMoeda = {"VALOR_TOTAL"};
}

void TfForRelVeicDespGrafico::CarregaEmpresa()
{
    TfForRelVeic::CarregaEmpresa();
    try {
        // Closed before the request, since CarregaTabela, which empties the table, is not reached
        // when the request throws.
        FDMemTableRelVeicDespGrafico->close();
        // The answer is passed as a temporary, which selects the overload that lets go of each
        // part once it is loaded.
        CarregaTabela(*FDMemTableRelVeicDespGrafico,
                      RequisicaoRelatorio("TfSMRelControleFrota", "RelVeicDespGrafico", Argumentos(), {ParamVeiculo()}),
                      CamposMoeda);
    } catch (...) {
        TrataErro(MsgFalhaRelatorio("Não foi possível localizar os dados do Grafico de Despesas."),
                  std::current_exception());
    }
}

// Walks the whole band tree: group headers and footers, the band's own header and footer, and
// detail bands at any depth. The function is held in a std::function so that it can call itself.
void TfForRelVeicDespGrafico::MontaModelo(nlohmann::json& modelo)
{
    TfForRelVeic::MontaModelo(modelo);
    // Whatever the layout in "Report" says (one written by an older version
    // kept the vehicle collapsed and the slices bare).
    std::function<void(nlohmann::json&)> ajusta = [&](nlohmann::json& banda) {
        if (!banda.is_object()) return;
        if (auto g = banda.find("groups"); g != banda.end() && g->is_array())
            for (auto& grupo : *g) {
                if (!grupo.is_object()) continue;
                // Removed whatever its value, unlike the chart settings below, which only fill in
                // what the layout leaves out.
                grupo.erase("drillDown");
                for (const char* b : {"header", "footer"})
                    if (auto x = grupo.find(b); x != grupo.end()) ajusta(*x);
            }
        if (auto o = banda.find("objects"); o != banda.end() && o->is_array())
            for (auto& obj : *o)
                if (obj.is_object() && obj.value("type", "") == "chart") {
                    // A format or percent setting already in the layout is kept, even a percent of
                    // false.
                    if (!obj.contains("valueFormat")) obj["valueFormat"] = "%2.2m";
                    if (!obj.contains("percent")) obj["percent"] = true;
                }
        for (const char* b : {"header", "footer"})
            if (auto x = banda.find(b); x != banda.end()) ajusta(*x);
        if (auto d = banda.find("details"); d != banda.end() && d->is_array())
            for (auto& x : *d) ajusta(x);
    };
    // A layout without "bands" gets a null entry from operator[], and looping over null does
    // nothing.
    for (auto& b : modelo["bands"]) ajusta(b);
}

// ---- average consumption

TfForRelVeicMediaConsumo::TfForRelVeicMediaConsumo(QWidget* parent)
    : TfForRelVeic("RelVeicMediaConsumo.json", "Média de Consumo por Veiculo", parent)
{
    Criado();
}

void TfForRelVeicMediaConsumo::On_Create()
{
    TfForRelVeic::On_Create();
    FDMemTableRelVeicMediaConsumo = Principal("FDMemTableRelVeicMediaConsumo");
}

void TfForRelVeicMediaConsumo::CarregaEmpresa()
{
    TfForRelVeic::CarregaEmpresa();
    try {
        FDMemTableRelVeicMediaConsumo->close();
        auto linhas = RequisicaoRelatorio("TfSMRelControleFrota", "RelVeicMediaConsumo", Argumentos(), {ParamVeiculo()});
        // Has to come before the load, or the table would have no MEDIA_TXT column.
        MediasDasLinhas(linhas);
        CarregaTabela(*FDMemTableRelVeicMediaConsumo, linhas, CamposMoeda);
    } catch (...) {
        TrataErro(MsgFalhaRelatorio("Não foi possível localizar os dados da Média de Consumo."),
                  std::current_exception());
    }
}

// ---- expenses and occurrences

const std::array<TfForRelVeicRecDesp::TTipoDespesa, 9>& TfForRelVeicRecDesp::Tipos()
{
    // In the order of the flags the server reads.
    static const std::array<TTipoDespesa, 9> tipos{{
        {"CbVisConsumo", "Consumo", "B_CONSUMO", "bVisConsumo", "RelVeicRecDesp_ConsumoCombust",
         "FDMemTableConsumoCombust", "frDBDatasetConsumoCombust", "MasterDataConsumoCombust"},
        {"CbVisManutencao", "Manutenção", "B_MANUT", "bVisManutencao", "RelVeicRecDesp_Manutencao",
         "FDMemTableManutencao", "frDBDatasetManutencao", "MasterDataManutencao"},
        {"CbVisRevisao", "Revisão", "B_REVISAO", "bVisRevisao", "RelVeicRecDesp_Revisao", "FDMemTableRevisao",
         "frDBDatasetRevisao", "MasterDataRevisao"},
        {"CbVisTrocaPneu", "Troca de Pneu", "B_PNEU", "bVisTrocaPneu", "RelVeicRecDesp_TrocaPneu",
         "FDMemTableTrocaPneu", "frDBDatasetTrocaPneu", "MasterDataTrocaPneu"},
        {"CbVisTrocaOleo", "Troca de Óleo", "B_OLEO", "bVisTrocaOleo", "RelVeicRecDesp_TrocaOleo",
         "FDMemTableTrocaOleo", "frDBDatasetTrocaOleo", "MasterDataTrocaOleo"},
        {"CbVisLicenciamento", "Licenciamento", "B_LICEN", "bVisLicenciamento", "RelVeicRecDesp_Licenciamento",
         "FDMemTableLicenciamento", "frDBDatasetLicenciamento", "MasterDataLicenciamento"},
        {"CbVisSeguro", "Seguro", "B_SEGURO", "bVisSeguro", "RelVeicRecDesp_Seguro", "FDMemTableSeguro",
         "frDBDatasetSeguro", "MasterDataSeguro"},
        {"CbVisMulta", "Multa", "B_MULTA", "bVisMulta", "RelVeicRecDesp_Multa", "FDMemTableMulta", "frDBDatasetMulta",
         "MasterDataMulta"},
        {"CbVisPedagio", "Pedágio", "B_PEDAGIO", "bVisPedagio", "RelVeicRecDesp_Pedagio", "FDMemTablePedagio",
         "frDBDatasetPedagio", "MasterDataPedagio"},
    }};
    return tipos;
}

namespace {
// The order in which the kinds are asked for: fuel, fines, revisions,
// maintenance, insurance, licensing, oil changes, tyre changes, tolls.
constexpr int kOrdemChamadas[9] = {0, 7, 2, 1, 6, 5, 4, 3, 8};
// Positions in Tipos(). The same index also selects the check box, the table, the answer and the
// entries of kOrdemChamadas, so moving a kind in Tipos() means changing these constants and that
// order too.
constexpr int kConsumo = 0, kTrocaOleo = 4;
} // namespace

TfForRelVeicRecDesp::TfForRelVeicRecDesp(QWidget* parent)
    : TfForRelVeic("RelVeicRecDesp.json", "Gastos/Ocorrência com Veículos", parent)
{
    Criado();
}

void TfForRelVeicRecDesp::On_Create()
{
    TfForRelVeic::On_Create();
    FDMemTableRelVeicRecDesp = Principal("FDMemTableRelVeicRecDesp");
    CamposMoeda = {"TOTAL_DESPESA", "VALOR_TOTAL", "VALOR", "VALOR_MULTA", "VALOR_IPVA", "VALOR_FRANQUIA",
                   "VALOR_PREMIO", "VALOR_FIXO", "VALOR_EIXO"};
    auto* vis = Grupo("Visualizar");
    // Fills CbVis and Tabelas in step with Tipos(); every kind starts ticked.
    for (size_t i = 0; i < Tipos().size(); ++i) {
        const auto& t = Tipos()[i];
        CbVis[i] = Caixa(vis, t.caixa, QString::fromUtf8(t.rotulo), true);
        Tabelas[i] = Tabela(t.tabela, t.dataset);
    }
}

void TfForRelVeicRecDesp::CarregaEmpresa()
{
    TfForRelVeic::CarregaEmpresa();
    // The vehicle selection goes first, then one "S" or "N" flag per kind in the order of Tipos().
    std::vector<std::pair<std::string, std::string>> query{ParamVeiculo()};
    for (size_t i = 0; i < Tipos().size(); ++i) query.emplace_back(Tipos()[i].bandeira, CbVis[i]->isChecked() ? "S" : "N");
    FDMemTableRelVeicRecDesp->close();
    // Closes the tables of unticked kinds too; otherwise they would keep the rows of an earlier
    // load, as only ticked ones are loaded again.
    for (auto& t : Tabelas) t->close();
    // One error scope: a failure stops the remaining calls and the variables.
    try {
        auto veiculos = RequisicaoRelatorio("TfSMRelControleFrota", "RelVeicRecDesp", Argumentos(), query);
        std::array<Json, 9> linhas;
        for (int i : kOrdemChamadas) {
            // A skipped kind leaves its entry in linhas null, which the totals below accept as no
            // rows.
            if (!CbVis[i]->isChecked()) continue;
            linhas[i] = RequisicaoRelatorio("TfSMRelControleFrota", Tipos()[i].metodo, Argumentos(), {ParamVeiculo()});
            if (i == kConsumo || i == kTrocaOleo) MediasDasLinhas(linhas[i]);
        }
        // Both sets of totals go into the vehicle rows before these are loaded. With fuel unticked
        // every vehicle gets CONSUMO_KM 0 and "0,00" for litres and average.
        TotaisPorVeiculo(veiculos, linhas[kConsumo], "CONSUMO");
        TotaisPorVeiculo(veiculos, linhas[kTrocaOleo], "OLEO");
        CarregaTabela(*FDMemTableRelVeicRecDesp, veiculos, CamposMoeda);
        for (size_t i = 0; i < Tabelas.size(); ++i)
            if (CbVis[i]->isChecked()) CarregaTabela(*Tabelas[i], linhas[i], CamposMoeda);
        // Variables are expression texts, so the date needs its own single quotes to be read as a
        // string.
        Variaveis["dDataIni"] = "'" + FrDataIniFin->edIni->text().toStdString() + "'";
        Variaveis["dDataFin"] = "'" + FrDataIniFin->edFin->text().toStdString() + "'";
        for (size_t i = 0; i < Tipos().size(); ++i)
            Variaveis[Tipos()[i].variavel] = CbVis[i]->isChecked() ? "'SIM'" : "'NAO'";
    } catch (...) {
        TrataErro(MsgFalhaRelatorio("Não foi possível localizar os dados de Despesas."), std::current_exception());
    }
}

// Relies on the variables set by CarregaEmpresa, not on the check boxes, so a box changed after
// loading does not alter which sections print. A band the layout lacks is skipped.
void TfForRelVeicRecDesp::LigaRelatorio(pr::Report& rel)
{
    TfForRelVeic::LigaRelatorio(rel);
    // A kind's section prints only when its variable reads SIM (a kind never loaded has none).
    for (size_t i = 0; i < Tipos().size(); ++i)
        if (auto* banda = rel.findObject(Tipos()[i].banda)) {
            // Uses find and not operator[], which would add an empty variable for a kind that has
            // none.
            auto it = Variaveis.find(Tipos()[i].variavel);
            // The quotes are part of the stored value, so they belong in the comparison.
            banda->visible = it != Variaveis.end() && it->second == "'SIM'";
        }
}

} // namespace trandor::client
