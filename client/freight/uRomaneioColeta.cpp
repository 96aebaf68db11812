/*
 * Builds the list and edit screens of the pickup and the delivery manifest from one declaration,
 * with the differing table, column and widget names held in a TTipo. Work rows come from a picker
 * and the vehicle brings capacities and margins; after such a change CalculaResumoRomaneio
 * recomputes totals, balances and status. GerarRotas validates the manifest, computes a route
 * through the stops of the work rows and replaces the trip legs. The functions share their state
 * through the form: its editors, its detail tables and the properties "bResumo" and
 * "bGerandoRotas".
 */
#include "client/freight/uRomaneioColeta.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uNavBar.h"
#include "client/freight/uCalculaRotas.h"
#include "client/freight/uDestinos.h"
#include "client/freight/uOrdensColeta.h"
#include "client/freight/uPernasViagem.h"
#include "client/freight/uRelRomaneio.h"
#include "client/freight/uResumoCarga.h"
#include "client/freight/uSelecionaOrdens.h"
#include "client/registers/uCadastros.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/registers/uForListCadastro.h"
#include "client/registers/uFrListDetalhe.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/DateTime.h"
#include "common/uFuncoes.h"

#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTime>
#include <QTimer>

namespace trandor::client {

namespace {

using E = TEditor;
using R = TTipoRegra;
namespace pd = platform::dataset;

// The leg table is found by this name in the declaration, the leg list, the summary and
// GerarRotas, so all of them have to go through the constant.
constexpr const char* kPernas = "ContViagens";

// What tells the pickup manifest (orders, senders) from the delivery manifest
// (invoice lines, recipients); the rest is one screen.
struct TTipo {
    std::string area;             // "Saida": TfSMOrdColeta_Saida, OrdColeta_Saida, Cancel_OrdColeta_Saida_Det, …
    const char* titulo;           // "Romaneio de Coleta"
    const char* chave;            // the manifest's key
    const char* trabalho;         // detail table of the work carried
    // The picker's rows are located by this same column name, so the picker's table and the work
    // table must both have it.
    const char* chaveTrabalho;
    const char* parte;            // the stop of each work row
    // The columns of a work row that the summary adds up: an order brings its loaded totals, an
    // invoice line its own figures.
    const char *peso, *m3, *volumes;
    const char* motivo;           // trip reason of the legs
    const char *dataFim, *horaFim;
    // The group that receives the work list. romaneio() also puts this text into Edicao.Grupos,
    // and MontaEdicao asks for the group by it.
    const char* grupoTrabalho;
    const char* listaTrabalho;
    // Shown by Minimo when the work table or the leg table has no row.
    const char *msgTrabalho, *msgPernas;
    bool entrega;
    // (field of the work row, field of the picker's row)
    std::vector<std::pair<const char*, const char*>> copia;
    std::string Classe() const { return "TfSMOrdColeta_" + area; }
    std::string Recurso() const { return "OrdColeta_" + area; }
    std::string Cancela() const { return "Cancel_OrdColeta_" + area + "_Det"; }
};

// Pairs each name with itself, for columns called the same in the picker and in the work table:
// "NUMERO" becomes {"NUMERO", "NUMERO"}.
std::vector<std::pair<const char*, const char*>> iguais(std::initializer_list<const char*> campos)
{
    std::vector<std::pair<const char*, const char*>> r;
    for (const char* c : campos) r.emplace_back(c, c);
    return r;
}

// The values are positional and follow the member order of TTipo. Most members are plain strings,
// so moving or inserting one there shifts the values here and the compiler may well accept it;
// change both kinds together with the struct.
const TTipo& Coleta()
{
    static const TTipo t{"Saida", "Romaneio de Coleta", "ORDCOLETA_SAIDA_ID", "OrdColeta", "ORDCOLETA_ID",
                         "REMETENTE_ID", "PESO_CARREGADO", "MT_CUBICOS_CARREGADO", "VOLUMES_TOTAL", "COLETA",
                         "DATA_RETORNO", "HORA_RETORNO", "Romaneio|Ordens de Coleta", "FrListOrdColeta",
                         "Detalhamento do Romaneio de Coleta Mínimo de 1 registro requerido",
                         "Detalhamento das Rotas do Romaneio de Coleta Mínimo de 1 registro requerido", false,
                         iguais({"ORDCOLETA_ID", "NUMERO", "DATA_EMISSAO", "HORA_EMISSAO", "REMETENTE_ID",
                                 "REMETENTE_TXT", "VEICULOSASSOC_ID", "MOTORISTAS_ID", "DATA_PREVISAO", "DATA_COLETA",
                                 "VOLUMES_TOTAL", "PESO_CARREGADO", "MT_CUBICOS_CARREGADO", "ITEMSCOMBO_TIPO_CARR",
                                 "ITEMSCOMBO_TIPO_CARR_TXT", "TEMPO_PERMANENCIA_ID", "TEMPO_PERMANENCIA_TXT"})};
    return t;
}

// Built inside a lambda because the copy list has two parts: columns with equal names, then the
// renamed ones appended below. The lambda runs once, at the first call, and the finished object is
// kept.
const TTipo& Entrega()
{
    static const TTipo t = [] {
        TTipo t{"Entrega", "Romaneio de Entrega", "ORDCOLETA_ENTREGA_ID", "OrdColeta_Det", "ORDCOLETA_DET_ID",
                "DESTINATARIO_ID", "PESO", "MT_CUBICOS", "VOLUMES", "ENTREGA", "DATA_ENTREGA", "HORA_ENTREGA",
                "Romaneio|Ordens de Coleta - Detalhamento", "FrListOrdColeta_Det",
                "Detalhamento do Romaneio de Entrega Mínimo de 1 registro requerido",
                "Detalhamento do Romaneio de Entrega Mínimo de 1 registro requerido", true,
                iguais({"ORDCOLETA_DET_ID", "ORDCOLETA_ID", "DATA", "NUMERO_NF", "CHAVE_ACESSO", "VALOR_NF",
                        "DESTINATARIO_ID", "DESTINATARIO_TXT", "PAISES_DESTINO_ID", "PESO", "VOLUMES", "COMPRIMENTO",
                        "LARGURA", "ALTURA", "PESO_CUBADO", "MT_CUBICOS", "TEMPO_PERMANENCIA_ID",
                        "TEMPO_PERMANENCIA_TXT"})};
        // The picker names these columns after the recipient and the work row after the
        // destination, so the value of MUNICIPIOS_DESTINATARIO_ID lands in MUNICIPIOS_DESTINO_ID.
        // The first name of a pair is the target, the second the source.
        t.copia.insert(t.copia.end(), {{"MUNICIPIOS_DESTINO_ID", "MUNICIPIOS_DESTINATARIO_ID"},
                                       {"NOME_MUNICIPIO_DESTINO", "MUNICIPIOS_DESTINATARIO_TXT"},
                                       {"UF_DESTINO_ID", "UF_DESTINATARIO_ID"},
                                       {"UF_DESTINO", "UF_DESTINATARIO_TXT"},
                                       {"NOME_PAIS_DESTINO", "PAISES_DESTINO_TXT"}});
        return t;
    }();
    return t;
}

// Tells the kind from the stem of the form's declaration. Whatever is not the delivery stem counts
// as pickup, and so does a form that has no data module yet; a third kind would need its own case
// here.
const TTipo& TipoDe(const TfForEditCadastro& f)
{
    return f.Dm && f.Dm->Decl.Stem == "OrdColeta_Entrega" ? Entrega() : Coleta();
}
constexpr const char* kAbaRomaneio = "Romaneio";
constexpr const char* kAbaRotas = "Rotas";

// Null when the form has no data module, so callers test the result before they use the table.
pd::Dataset* Detalhe(TfForEditCadastro& f, const char* nome) { return f.Dm ? f.Dm->Detalhe(nome) : nullptr; }
// Gives 0 when the form has no lookup of that name, which reads like an empty choice to code that
// tests for id > 0.
int IdDe(TfForEditCadastro& f, const char* nome)
{
    auto* l = f.Ed<TfFrEditCombo>(nome);
    return l ? l->GetValorToInteger() : 0;
}
// The editors work in double; the value becomes a fixed-point decimal here, before it enters any
// sum or comparison. A missing editor counts as zero.
Currency ValorDe(TfForEditCadastro& f, const char* nome)
{
    auto* e = f.Ed<TCurrencyEdit>(nome);
    return e ? Currency::fromDouble(e->value()) : Currency{};
}
void PoeValor(TfForEditCadastro& f, const char* nome, Currency v)
{
    if (auto* e = f.Ed<TCurrencyEdit>(nome)) e->setValue(v.toDouble());
}
// Searches by Qt object name and not by the name given to RegistraEditor, so the line edits of the
// trip summary need their setObjectName in MontaEdicao. A name that is not found is skipped.
void PoeTexto(TfForEditCadastro& f, const char* nome, const std::string& t)
{
    if (auto* e = f.findChild<QLineEdit*>(nome)) e->setText(QString::fromStdString(t));
}
// setStyleSheet replaces the widget's whole own sheet, so another style set on the same widget
// would be lost at the next summary.
void Pinta(QWidget* w, bool verde)
{
    if (w) w->setStyleSheet(verde ? "color: green;" : "color: red;");
}

// The orders on the manifest: "Incluir" opens the picker, "Deletar" takes the
// selected orders off (on the server at once while an existing manifest is
// edited); there is no editing of an order here.
class TfFrListOrdensRomaneio : public TfFrListDetalhe {
public:
    TfFrListOrdensRomaneio(TfForEditCadastro* dono, const TTipo& t, const TDeclEdicao& e, const TDeclGrade& g)
        : TfFrListDetalhe(dono, e, g, t.trabalho, t.Cancela()), dono_(dono), tipo_(t)
    {
        nbiEdit->hide();
        nbiSair->hide();
    }
    // Emptied as well as hidden, so that a call reaching Editar by a way other than the button
    // changes nothing.
    void Editar() override {}
    void Incluir() override;
    void Deletar() override
    {
        // The summary is handed over as a callback because the totals depend on the rows left in
        // the table once the removal is through.
        ExcluiDetalhesSelecionados(*this, *dono_, tipo_.trabalho, tipo_.chaveTrabalho, tipo_.Cancela(), {},
                                   [this] { CalculaResumoRomaneio(*dono_); });
    }

private:
    TfForEditCadastro* dono_;
    // Kept by reference: it has to be one of the static objects of Coleta() or Entrega(), which
    // outlive the widget.
    const TTipo& tipo_;
};

// The legs are only generated: "Gerar Rotas", nothing edited by hand.
class TfFrListPernas : public TfFrListDetalhe {
public:
    TfFrListPernas(TfForEditCadastro* dono, const TDeclEdicao& e, const TDeclGrade& g)
        : TfFrListDetalhe(dono, e, g, kPernas, ""), dono_(dono)
    {
        // The inherited include button gets a new meaning: it does not add one leg but rebuilds
        // the whole set through GerarRotas.
        nbiInc->setText("Gerar Rotas");
        nbiEdit->hide();
        nbiDel->hide();
        nbiSair->hide();
    }
    void Incluir() override { GerarRotas(*dono_); }
    void Editar() override {}
    void Deletar() override {}

private:
    TfForEditCadastro* dono_;
};

// Hands out one declaration for each name, for lists whose rows have no edit fields. A std::map
// does not move its nodes, so a returned reference stays valid when further names are added; a
// second call with the same name returns the same object and rewrites its key.
const TDeclEdicao& EdicaoSemCampos(const char* nome, const char* chave)
{
    static std::map<std::string, TDeclEdicao> m;
    auto& e = m[nome];
    e.CustomName = nome;
    e.Chave = chave;
    return e;
}

// The column names must match the fields GerarRotas fills. The grid shows the texts VEICULO,
// PARTIDA or MOTIVO, while the ids stored beside them in the same row have no column here.
const TDeclGrade& GradePernas()
{
    static const TDeclGrade g{"CONTVIAGENSROTAS", "CONT_VIAGENS_ID",
                              {{"VEICULO", "Veículo"},
                               {"MOTORISTA", "Motorista"},
                               {"KM_PREVISTA", "Km Prevista", tdNumeroReal_3, ta_Direita},
                               {"TEMPO_DECORRIDO", "Tempo Previsto", tdNenhum, ta_Centro},
                               {"DATA_PARTIDA", "Data Partida", tdNenhum, ta_Centro},
                               {"HORA_PARTIDA", "Hora Partida", tdNenhum, ta_Centro},
                               {"PARTIDA", "Partida"},
                               {"ENDERECO_ORIGEM", "Endereço Partida"},
                               {"KM_PARTIDA", "Km Inicial", tdNumeroReal_3, ta_Direita},
                               {"DATA_CHEGADA", "Data Chegada", tdNenhum, ta_Centro},
                               {"HORA_CHEGADA", "Hora Chegada", tdNenhum, ta_Centro},
                               {"CHEGADA", "Chegada"},
                               {"ENDERECO_DESTINO", "Endereço Chegada"},
                               {"KM_CHEGADA", "Km Final", tdNumeroReal_3, ta_Direita},
                               {"MOTIVO", "Motivo"},
                               {"OBSERVACAO", "Observação"}},
                              false};
    return g;
}

// Opens the picker that suits the kind and appends the chosen rows to the work table, linked to
// the current manifest. The new rows change the load, so the summary is recomputed at the end.
void TfFrListOrdensRomaneio::Incluir()
{
    // Declared outside the try because it is released after the catch, whether the copying came to
    // its end or threw.
    TfForSeleciona_OrdColeta* d = nullptr;
    try {
        auto& f = *dono_;
        auto* ordens = Tabela();
        d = tipo_.entrega ? new TfForSeleciona_OrdColeta_Det() : new TfForSeleciona_OrdColeta();
        d->Chamador = ordens;
        // The picker is told the balances as the editors show them, so these are the figures of
        // the last CalculaResumoRomaneio.
        d->Ed_M3->setValue(ValorDe(f, "EdMt_CubicosSaldos").toDouble());
        d->Ed_Peso->setValue(ValorDe(f, "EdPesoSaldos").toDouble());
        if (auto* v = f.Ed<TfFrEditCombo>("FrVeiculo"); v && v->GetValorToInteger() > 0) {
            d->Ed_TipoCarga->setText(QString::fromStdString(v->ValorField("TIPO_CARROCERIA")));
            d->TipoCargaTag = v->ValorFieldToInteger("ITEMSCOMBO_TIPO_CARR");
        }
        ExibeFormModal(d);
        // When the picker closes without the select action, or with no row selected, the work
        // table stays as it was and just the summary below runs.
        if (d->Acao == AcaoSel && d->PossuiRegistroSelecionado()) {
            auto& r = *d->FDMemTableDados;
            const int saida = f.Dm->IdAtual();
            for (int id : d->fFrDbGrid->IdSelec()) {
                // Ids that are not positive or not among the picker's rows are passed over. The
                // locate also places r on the row whose fields are copied next, so it has to come
                // before the copy and nothing in between may move r.
                if (id <= 0 || !r.locate({tipo_.chaveTrabalho}, {int64_t{id}})) continue;
                ordens->append();
                // A column missing on either side is skipped without an error, so the pair list
                // may name more columns than a dataset really has. A misspelt name in TTipo
                // therefore shows up as an empty cell and not as a failure.
                for (const auto& [destino, origem] : tipo_.copia)
                    if (auto* fd = ordens->findField(destino))
                        if (const auto* fo = r.findField(origem)) fd->setValue(fo->value());
                // The company comes from the session and not from the picked order. Invoice lines
                // of a delivery do not get the column written here.
                if (!tipo_.entrega) ordens->fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
                ordens->fieldByName(tipo_.chave).setInteger(saida);
                ordens->post();
            }
        }
        CalculaResumoRomaneio(f);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    LiberaForm(d);
}

// The trailers of the vehicle's last manifest.
void BuscarUltConfVeiculo(TfForEditCadastro& f, int veiculo)
{
    try {
        // The class and the method name both depend on the kind: a pickup calls
        // BuscarUltConfVeiculos_Saida on TfSMOrdColeta_Saida.
        const auto& t = TipoDe(f);
        const auto r = TProxyServidor(t.Classe())
                           .Chama("BuscarUltConfVeiculos_" + t.area, {std::to_string(EmpresaId), std::to_string(veiculo)});
        // An answer that is not an array counts as no rows. The two trailer lookups are then
        // emptied, so the trailers of a vehicle chosen before do not remain next to the new one.
        const auto linhas = r.is_array() ? r : nlohmann::json::array();
        auto poe = [&](const char* lookup, const char* campo) {
            if (auto* l = f.Ed<TfFrEditCombo>(lookup)) {
                std::string v;
                // A string is taken as it stands, because dump() would keep its quotes; other
                // values go through dump(), so the number 12 becomes the text 12. A missing or
                // null column leaves v empty.
                if (!linhas.empty() && linhas[0].is_object() && linhas[0].contains(campo) && !linhas[0][campo].is_null())
                    v = linhas[0][campo].is_string() ? linhas[0][campo].get<std::string>() : linhas[0][campo].dump();
                l->SetValor(v);
            }
        };
        poe("Fr_CarretaPrimaria", "CARRETA_PRIMARIA_ID");
        poe("Fr_CarretaSecundaria", "CARRETA_SECUNDARIA_ID");
    } catch (...) {
        TrataErro("Não foi possível localizar os dados do filtro de ordens de coleta. \rEntre em contato com a Quorvel "
                  "Sistemas.",
                  std::current_exception());
    }
}

// Takes over what belongs to the chosen vehicle. The margins must be in their editors before
// CalculaResumoRomaneio runs, because the summary reads them back from there; the capacities it
// takes from the lookup row, and it overwrites the capacity editors with the values less margin.
void FrVeiculoChange(TfForEditCadastro& f)
{
    auto* v = f.Ed<TfFrEditCombo>("FrVeiculo");
    const int id = v ? v->GetValorToInteger() : 0;
    // The lookup is touched only when id > 0, which implies that v is not null; without a vehicle
    // the capacities and margins become zero.
    auto campo = [&](const char* c) { return id > 0 ? Currency::fromDouble(v->ValorFieldToDouble(c)) : Currency{}; };
    PoeValor(f, "EdPesoMargem", campo("CAPAC_KG_MARGEM"));
    PoeValor(f, "EdPesoCapacidade", campo("CAPAC_KG"));
    PoeValor(f, "EdMt_CubicosMargem", campo("CAPAC_M3_MARGEM"));
    PoeValor(f, "EdMt_CubicosCapacidade", campo("CAPAC_M3"));
    if (auto* m = f.Ed<TfFrEditCombo>("FrMotorista")) {
        // No vehicle clears the driver. A vehicle that has no driver of its own leaves the present
        // choice alone, since the user may already have picked one.
        if (id <= 0) m->SetValor("");
        else if (const int mot = v->ValorFieldToInteger("MOTORISTAS_ID"); mot > 0) m->SetValor(std::to_string(mot));
    }
    // Only while a manifest is being inserted: on an existing one the trailers already saved must
    // not give way to those of the vehicle's last manifest.
    if (id > 0 && f.Dm && f.Dm->DB_Incluindo()) BuscarUltConfVeiculo(f, id);
    CalculaResumoRomaneio(f);
}

// Adds to the form what the field list does not declare: balances, status, the two lists, the trip
// summary and the signal connections. The names given here are a contract, since the summary and
// the vehicle change find the widgets by them and pass over a name they do not find.
void MontaEdicao(TfForEditCadastro& f)
{
    // Both properties get a value before anything reads them: the timer below takes "bResumo" and
    // the rule on the minimum of legs takes "bGerandoRotas".
    f.setProperty("bResumo", true);
    f.setProperty("bGerandoRotas", false);
    if (auto* n = f.Ed<QSpinBox>("EdNumOrdColeta")) n->setMinimum(1);
    // the balances of weight and m³, captioned by whether the load fits
    for (auto [grupo, nome] : {std::pair{"Romaneio|Peso", "EdPesoSaldos"}, std::pair{"Romaneio|M³", "EdMt_CubicosSaldos"}}) {
        auto* e = new TCurrencyEdit(&f);
        e->setObjectName(nome);
        e->setDecimals(2);
        // "Saldo/Excesso" is just the starting caption. The summary finds the label through its
        // editor and changes it to "Restante" or "Excedente", which works because both were added
        // as one form row.
        f.Grupo(grupo)->addRow("Saldo/Excesso", e);
        f.RegistraEditor(nome, e);
    }
    for (const char* ro : {"EdVolumesTotal", "EdPesoCarregado", "EdPesoCapacidade", "EdPesoSaldos",
                           "EdMt_CubicosCarregado", "EdMt_CubicosCapacidade", "EdMt_CubicosSaldos"})
        if (auto* e = f.Ed<TCurrencyEdit>(ro)) {
            // These editors are outputs of the summary, and a typed value would be lost at the
            // next calculation. The two margins are not in the list because the user may set them
            // for a single manifest.
            e->setReadOnly(true);
            e->setButtonSymbols(QAbstractSpinBox::NoButtons);
        }
    // editingFinished comes when the user leaves the field or presses Enter, not when code calls
    // setValue. The summary thus runs once for an entry and not again when FrVeiculoChange writes
    // the margins.
    for (const char* m : {"EdPesoMargem", "EdMt_CubicosMargem"})
        if (auto* e = f.Ed<TCurrencyEdit>(m))
            QObject::connect(e, &QAbstractSpinBox::editingFinished, &f,
                             [&f] { ExecutaProtegido([&f] { CalculaResumoRomaneio(f); }); });
    auto* status = new QLabel(&f);
    // The summary looks the label up by this object name, as it is not registered as an editor.
    status->setObjectName("LbStatus");
    status->setAlignment(Qt::AlignCenter);
    f.Grupo("Romaneio|Situação")->addRow(status);
    const auto& t = TipoDe(f);
    // The grid follows the kind: invoice lines for a delivery, whole orders for a pickup. The work
    // table's own name serves as the name of its declaration.
    auto* ordens = new TfFrListOrdensRomaneio(&f, t, EdicaoSemCampos(t.trabalho, t.chaveTrabalho),
                                              t.entrega ? GradeOrdColeta_Det() : GradeOrdColeta());
    ordens->setObjectName(t.listaTrabalho);
    f.Grupo(t.grupoTrabalho)->addRow(ordens);
    f.RegistraEditor(t.listaTrabalho, ordens);
    ordens->CriaGrade();
    auto* pernas = new TfFrListPernas(&f, EdicaoSemCampos("CONTVIAGENSROTAS", "CONT_VIAGENS_ID"), GradePernas());
    pernas->setObjectName("FrListContViagens");
    f.Grupo("Rotas|Rotas")->addRow(pernas);
    f.RegistraEditor("FrListContViagens", pernas);
    pernas->CriaGrade();
    // Plain read-only texts and not date editors, because the first two hold a date and an hour
    // joined by a blank and the others hold finished totals.
    const std::pair<const char*, const char*> resumo[] = {{"EdDataHoraIni", "Partida"},
                                                          {"EdDataHoraFin", "Chegada"},
                                                          {"EdTotalHorasPercurso", "Horas do Percurso"},
                                                          {"EdTotalHorasViagem", "Horas de Viagem"},
                                                          {"EdTotalKmViagem", "Total Km"}};
    for (const auto& [nome, rotulo] : resumo) {
        auto* e = new QLineEdit(&f);
        e->setObjectName(nome);
        e->setReadOnly(true);
        f.Grupo("Rotas|Resumo")->addRow(rotulo, e);
        f.RegistraEditor(nome, e);
    }
    if (auto* v = f.Ed<TfFrEditCombo>("FrVeiculo"))
        QObject::connect(v, &TfFrEditComboDataset::textoMudou, &f, [&f] { ExecutaProtegido([&f] { FrVeiculoChange(f); }); });
    // "Gravar" only while the load fits, re-evaluated while the screen is idle
    auto* ocioso = new QTimer(&f);
    // The button follows "bResumo" within about 150 ms. Since the state is set at each tick, it
    // also wins over other code that switches the button: with a load that does not fit, an
    // enabled button is disabled again at the next tick. Timer and connection end with the form.
    ocioso->setInterval(150);
    QObject::connect(ocioso, &QTimer::timeout, &f,
                     [&f] { if (f.nbiGravar) f.nbiGravar->setEnabled(f.property("bResumo").toBool()); });
    ocioso->start();
}

// Prepares a new manifest with the current date and time and a number asked from the server, then
// computes a first summary. With no rows and no vehicle, load and capacity are both 0 and count as
// fitting, so saving is not blocked by the load.
void Defaults(TfForEditCadastro& f)
{
    if (auto* d = f.Ed<TDateEdit>("EdDataEmissao")) d->setDate(QDate::currentDate());
    if (auto* h = f.Ed<TMaskEdit>("EdHoraEmissao")) h->setText(QTime::currentTime().toString("HH:mm:ss"));
    int numero = 0;
    try {
        const auto& t = TipoDe(f);
        const auto r = TProxyServidor(t.Classe())
                           .Chama("Retorna_MaxNumeroOrdColeta_" + t.area, {std::to_string(EmpresaId)});
        // The number may arrive as a JSON number or as text; another type gives 0. std::stoi
        // throws on text that does not start with a number, and the catch below turns that into 0
        // too.
        numero = r.is_number() ? r.get<int>() : r.is_string() ? std::stoi(r.get<std::string>()) : 0;
    } catch (...) {
        numero = 0;
    }
    // The spin box has the minimum 1 from MontaEdicao and setValue clamps to it, so a failed call,
    // which leaves 0, shows 1.
    if (auto* n = f.Ed<QSpinBox>("EdNumOrdColeta")) n->setValue(numero);
    CalculaResumoRomaneio(f);
}

// The rule behind "at least one row". A table that is missing or not open counts as empty, and the
// message goes to the validator of the record being checked.
bool Minimo(TControlCadastro& c, const char* tabela, const char* msg)
{
    auto* t = Detalhe(*c.Form(), tabela);
    if (t && t->active() && !t->isEmpty()) return true;
    c.Validador->GerarMsg(msg);
    return false;
}

// The rules and the list button capture t by reference, so it has to outlive the declaration: pass
// Coleta() or Entrega(), not a temporary copy.
TDeclCadastro romaneio(const TTipo& t)
{
    TDeclCadastro d;
    d.Stem = t.Recurso();
    d.Classe = t.Classe();
    d.Recurso = t.Recurso();
    d.Titulo = t.titulo;
    d.Acao = "ActList" + t.Recurso();
    d.PorEmpresa = true;
    d.DuasTabelas = true;
    d.DetalhesComEmpresa = true;
    // ORDCOLETA_SAIDA_ID becomes ORDCOLETA_SAIDA. The cut goes by length and not by content, so a
    // key with another ending would yield a wrong table name; the same text later names the edit
    // form and the grid.
    d.Tabela = t.chave;
    d.Tabela.resize(d.Tabela.size() - 3);   // the key less its "_ID"
    d.ExclusaoMultipla = true;
    // Both details hang on the manifest's key, which has the same name in the manifest and in its
    // detail tables. The numeric columns of the work rows differ by kind, those of the legs do
    // not.
    d.Detalhes = {{t.trabalho, t.chave, t.chave,
                   t.entrega ? std::vector<std::string>{"VALOR_NF", "PESO", "COMPRIMENTO", "LARGURA", "ALTURA",
                                                        "PESO_CUBADO", "MT_CUBICOS"}
                             : std::vector<std::string>{"PESO_CARREGADO", "MT_CUBICOS_CARREGADO", "VOLUMES_TOTAL"}},
                  {kPernas, t.chave, t.chave,
                   {"KM_PARTIDA", "KM_CHEGADA", "KM_PREVISTA", "TEMPO_PREVISTO"}}};
    d.Decimais = {"VOLUMES_TOTAL", "MT_CUBICOS_CAPACIDADE", "MT_CUBICOS_CARREGADO", "MT_CUBICOS_MARGEM_QUEBRA",
                  "PESO_CAPACIDADE", "PESO_CARREGADO", "PESO_MARGEM_QUEBRA"};
    // EmpresaId is read when the lambda runs and not when the declaration is built. That matters
    // because the declaration is made once and kept, while the arguments must carry the company
    // current at the deletion.
    d.ArgsExcluirDetalhe = [](int id) { return std::vector<std::string>{std::to_string(EmpresaId), std::to_string(id)}; };
    auto& e = d.Edicao;
    e.CustomName = d.Tabela;
    e.Chave = t.chave;
    e.Titulo = t.titulo;
    // Fields and MontaEdicao address the groups by exactly these texts, so a renamed group has to
    // change here, in the G() calls, in TTipo and in the Grupo() calls.
    e.Grupos = {"Romaneio|Dados", "Romaneio|Volumes", "Romaneio|Peso", "Romaneio|M³", "Romaneio|Situação",
                t.grupoTrabalho, "Rotas|Rotas", "Rotas|Resumo"};
    const QString dados = "Romaneio|Dados", peso = "Romaneio|Peso", m3 = "Romaneio|M³";
    // Ties each column to the editor name the rest of the code asks for, such as VEICULOSASSOC_ID
    // to "FrVeiculo". The end date and hour take their column from t but keep the names
    // "EdDataRetorno" and "EdHoraRetorno" in both kinds, so GerarRotas can fill them without
    // asking for the kind.
    e.Campos = {
        Cp("NUMERO", "Número", E::Spin, "EdNumOrdColeta", "Número").G(dados),
        Cp("DATA_SAIDA", "Data Saída", E::Data, "EdDataEmissao", "Data Saida").G(dados),
        Cp("HORA_SAIDA", "Hora Saída", E::Mascara, "EdHoraEmissao", "Hora Saida").Mask("!90:00:00;1;_").G(dados),
        Cp("VEICULOSASSOC_ID", "Veículo", E::Lookup, "FrVeiculo", "Veículo Tração").Lista(TListagem_VeicAssoc).G(dados),
        Cp("MOTORISTAS_ID", "Motorista", E::Lookup, "FrMotorista", "Motorista").Lista(TListagem_Motorista).G(dados),
        Cp("DESTINOS_PARTIDA_ID", "Partida", E::Lookup, "FrDestinoPartida", "Partida").Lista(TListagem_Destino).G(dados),
        Cp("DESTINOS_CHEGADA_ID", "Chegada", E::Lookup, "FrDestinoChegada", "Chegada").Lista(TListagem_Destino).G(dados),
        Cp(t.dataFim, "Data Retorno", E::Data, "EdDataRetorno", "Data Retorno").G(dados),
        Cp(t.horaFim, "Hora Retorno", E::Mascara, "EdHoraRetorno", "Hora Retorno").Mask("!90:00:00;1;_").G(dados),
        Cp("VOLUMES_TOTAL", "Volumes Total", E::Moeda, "EdVolumesTotal", "Total").Dec(0, 0).G("Romaneio|Volumes"),
        Cp("MT_CUBICOS_CAPACIDADE", "M³ Capacidade", E::Moeda, "EdMt_CubicosCapacidade", "Capacidade").Dec(4).G(m3),
        Cp("MT_CUBICOS_CARREGADO", "M³ Carregados", E::Moeda, "EdMt_CubicosCarregado", "Carregado").Dec(4).G(m3),
        Cp("MT_CUBICOS_MARGEM_QUEBRA", "M³ % Quebra", E::Moeda, "EdMt_CubicosMargem", "% Quebra").Dec(4).G(m3),
        Cp("PESO_CAPACIDADE", "Peso Capacidade", E::Moeda, "EdPesoCapacidade", "Capacidade").Dec(4).G(peso),
        Cp("PESO_CARREGADO", "Peso Carregados", E::Moeda, "EdPesoCarregado", "Carregado").Dec(4).G(peso),
        Cp("PESO_MARGEM_QUEBRA", "Peso % Quebra", E::Moeda, "EdPesoMargem", "% Quebra").Dec(4).G(peso),
        Cp("CARRETA_PRIMARIA_ID", "Carreta Primária", E::Lookup, "Fr_CarretaPrimaria", "Carreta Primária")
            .Lista(TListagem_VeicAssoc).G(dados),
        Cp("CARRETA_SECUNDARIA_ID", "Carreta Secundária", E::Lookup, "Fr_CarretaSecundaria", "Carreta Secundária")
            .Lista(TListagem_VeicAssoc).G(dados),
    };
    // GerarRotas runs these same rules through ValidarDados, so the number, the date, the vehicle,
    // the driver, both ends of the trip and at least one work row are demanded there as well. The
    // last two entries check tables and not fields, hence functions with no column.
    e.Regras = {{R::ValorPositivo, "NUMERO"},
                {R::ValorPositivo, "DATA_SAIDA"},
                {R::EditCombo, "VEICULOSASSOC_ID"},
                {R::EditCombo, "MOTORISTAS_ID"},
                {R::EditCombo, "DESTINOS_PARTIDA_ID"},
                {R::EditCombo, "DESTINOS_CHEGADA_ID"},
                {R::Funcao, "", 0, "",
                 [&t](TControlCadastro& c) { return Minimo(c, t.trabalho, t.msgTrabalho); }},
                {R::Funcao, "", 0, "", [&t](TControlCadastro& c) {
                     // the route generation checks the manifest before there are legs
                     if (c.Form()->property("bGerandoRotas").toBool()) return true;
                     return Minimo(c, kPernas, t.msgPernas);
                 }}};
    e.MontaEdicao = MontaEdicao;
    e.AoIncluir = Defaults;
    // The balances, the status and the trip summary are not among Campos, so they have to be
    // worked out from the loaded rows.
    e.AoCarregar = [](TfForEditCadastro& f) { CalculaResumoRomaneio(f); };
    // Passes on whether the load fits, which is false as well when the summary could not be
    // computed.
    e.AposGravarDados = [](TControlCadastro& c) { return CalculaResumoRomaneio(*c.Form()); };
    // "Imprimir": the selected manifests on paper
    d.MontaLista = [&t](TfForListCadastro& l) {
        auto* grupo = l.NavBar->AddGroup("nbgRomaneio", "Romaneio");
        auto* item = l.NavBar->NovoItem(t.entrega ? "nbiImprimirOrdColeta_Entrega" : "nbiImprimirOrdColeta_Saida",
                                        "Imprimir");
        grupo->Link(item);
        QObject::connect(item, &QToolButton::clicked, &l, [&l, &t] {
            ExecutaProtegido([&l, &t] {
                // Nothing chosen (or nothing listed): said, instead of a page with only its header.
                const auto escolhidos = l.GetJSON_Selecionados();
                if (escolhidos.empty()) {
                    MensagemAviso(std::string("Nenhum romaneio selecionado para imprimir. Selecione na lista o(s) ") +
                                  (t.entrega ? "romaneio(s) de entrega." : "romaneio(s) de coleta."));
                    return;
                }
                // The delivery report derives from the pickup report, so one pointer serves both.
                // The selection has to be set before the form is shown, because it tells the
                // report which manifests to print.
                TfForRelOrdColeta_Saida* r =
                    t.entrega ? new TfForRelOrdColeta_Entrega() : new TfForRelOrdColeta_Saida();
                r->AJSON_Selecionados = escolhidos;
                ExibeFormModal(r);
                LiberaForm(r);
            });
        });
    };
    d.Grade.CustomName = d.Tabela;
    d.Grade.Chave = t.chave;
    // Both kinds list the same columns apart from the end date and hour, whose names come from t;
    // for the others just some captions change.
    d.Grade.Colunas = {{"NUMERO", "Número"},
                       {"DATA_SAIDA", "Data Saída", tdNenhum, ta_Centro},
                       {"HORA_SAIDA", "Hora Saída", tdNenhum, ta_Centro},
                       {"VEICULOSASSOC_TXT", t.entrega ? "Veículo Tração" : "Veículo"},
                       {"ITEMSCOMBO_TIPO_CARR_TXT", t.entrega ? "Tipo" : "Tipo Carga"},
                       {"MOTORISTAS_TXT", "Motorista"},
                       {t.dataFim, t.entrega ? "Data Entrega" : "Data Retorno", tdNenhum, ta_Centro},
                       {t.horaFim, t.entrega ? "Hora Entrega" : "Hora Retorno", tdNenhum, ta_Centro},
                       {"VOLUMES_TOTAL", "Volumes Total", tdRealMoeda, ta_Direita},
                       {"MT_CUBICOS_CAPACIDADE", "M³ Capacidade", tdRealMoeda, ta_Direita},
                       {"MT_CUBICOS_CARREGADO", "M³ Carregados", tdRealMoeda, ta_Direita},
                       {"MT_CUBICOS_MARGEM_QUEBRA", "M³ % Quebra", tdPercentual, ta_Direita},
                       {"PESO_CAPACIDADE", "Peso Capacidade", tdRealMoeda, ta_Direita},
                       {"PESO_CARREGADO", "Peso Carregados", tdRealMoeda, ta_Direita},
                       {"PESO_MARGEM_QUEBRA", "Peso % Quebra", tdPercentual, ta_Direita},
                       {"DESTINOS_PARTIDA_TXT", "Partida"},
                       {"DESTINOS_CHEGADA_TXT", "Chegada"},
                       {"CARRETA_PRIMARIA_TXT", "Carreta Primária"},
                       {"TIPO_CARRETA_PRIMARIA_TXT", "Tipo Primária"},
                       {"CARRETA_SECUNDARIA_TXT", "Carreta Secundária"},
                       {"TIPO_CARRETA_SECUNDARIA_TXT", "Tipo Secundária"}};
    return d;
}

} // namespace

const TDeclCadastro& DeclOrdColeta_Saida()
{
    // Built at the first call and kept from then on, so callers get the same object each time and
    // may hold a reference to it.
    static const TDeclCadastro d = romaneio(Coleta());
    return d;
}

const TDeclCadastro& DeclOrdColeta_Entrega()
{
    static const TDeclCadastro d = romaneio(Entrega());
    return d;
}

// Registers the delivery manifest too, not just the pickup one its name suggests.
void RegistraOrdColeta_Saida()
{
    RegistraCadastro(DeclOrdColeta_Saida());
    RegistraCadastro(DeclOrdColeta_Entrega());
}

// Collects the work rows and the vehicle's figures, has ResumoCarga compute the balance and writes
// the result to the editors, the status label and "bResumo"; the trip totals follow from the legs.
// Returns true when both weight and m³ fit, and false when they do not or when an exception
// stopped the calculation.
bool CalculaResumoRomaneio(TfForEditCadastro& f)
{
    try {
        std::vector<TLinhaCarga> linhas;
        const auto& tipo = TipoDe(f);
        if (auto* t = Detalhe(f, tipo.trabalho); t && t->active() && t->findField(tipo.peso)) {
            // The walk moves the cursor of the table itself, so the record number is kept and put
            // back afterwards. Without a current row there is nothing to restore.
            const int marca = t->recNo();
            for (t->first(); !t->eof(); t->next())
                linhas.push_back({t->fieldByName(tipo.peso).asCurrency(), t->fieldByName(tipo.m3).asCurrency(),
                                  t->fieldByName(tipo.volumes).asCurrency()});
            if (marca > 0) t->setRecNo(marca);
        }
        // With no vehicle the capacities stay 0, so a load above zero exceeds them, while an empty
        // manifest fits because 0 ≥ 0.
        TCapacidadeVeiculo veiculo;
        if (auto* v = f.Ed<TfFrEditCombo>("FrVeiculo"); v && v->GetValorToInteger() > 0) {
            veiculo.CAPAC_KG = Currency::fromDouble(v->ValorFieldToDouble("CAPAC_KG"));
            veiculo.CAPAC_M3 = Currency::fromDouble(v->ValorFieldToDouble("CAPAC_M3"));
            // The margins come from the editors because the user may change them. The capacities
            // must not: their editors receive the value less margin further down, so with 1000 and
            // 10 % the editor holds 900, and reading that back would give 810 at the next summary.
            veiculo.CAPAC_KG_MARGEM = ValorDe(f, "EdPesoMargem");
            veiculo.CAPAC_M3_MARGEM = ValorDe(f, "EdMt_CubicosMargem");
        }
        const auto r = ResumoCarga(linhas, veiculo);
        // Weight and m³ go through the same steps and differ just in these names, so a new output
        // for one measure belongs in the tuple for both.
        const std::tuple<const TMedidaCarga*, const char*, const char*, const char*, const char*> medidas[] = {
            {&r.Peso, "EdPesoCapacidade", "EdPesoCarregado", "EdPesoSaldos", "Romaneio|Peso"},
            {&r.M3, "EdMt_CubicosCapacidade", "EdMt_CubicosCarregado", "EdMt_CubicosSaldos", "Romaneio|M³"}};
        for (const auto& [m, cap, carr, saldo, grupo] : medidas) {
            PoeValor(f, cap, m->Capacidade);
            PoeValor(f, carr, m->Carregado);
            PoeValor(f, saldo, m->Saldo);
            for (const char* n : {cap, carr, saldo}) Pinta(f.Editor(n), m->Cabe);
            if (auto* l = qobject_cast<QLabel*>(f.Grupo(grupo)->labelForField(f.Editor(saldo))))
                l->setText(QString::fromStdString(m->Legenda()));
        }
        PoeValor(f, "EdVolumesTotal", r.Volumes);
        // The timer of MontaEdicao reads this property to enable or disable "Gravar".
        f.setProperty("bResumo", r.Dentro());
        if (auto* s = f.findChild<QLabel*>("LbStatus")) {
            s->setText(QString::fromStdString(r.Status()));
            Pinta(s, r.Dentro());
        }
        // the legs: first departure, last arrival, hours and km
        if (auto* p = Detalhe(f, kPernas); p && p->active() && !p->isEmpty() && p->findField("KM_PREVISTA")) {
            std::string horas = "00:00:00";
            Currency km;
            p->first();
            // The departure is read from the first leg before the loop, while the arrival is
            // overwritten at each leg so that the last one stays. Both rely on the rows standing
            // in trip order, the order in which GerarRotas appends them.
            const std::string dIni = p->fieldByName("DATA_PARTIDA").asString(),
                              hIni = p->fieldByName("HORA_PARTIDA").asString();
            std::string dFim, hFim;
            for (; !p->eof(); p->next()) {
                horas = SomaHoras(horas, p->fieldByName("TEMPO_DECORRIDO").asString());
                km += p->fieldByName("KM_PREVISTA").asCurrency();
                dFim = p->fieldByName("DATA_CHEGADA").asString();
                hFim = p->fieldByName("HORA_CHEGADA").asString();
            }
            PoeTexto(f, "EdDataHoraIni", dIni + " " + hIni);
            PoeTexto(f, "EdDataHoraFin", dFim + " " + hFim);
            PoeTexto(f, "EdTotalHorasPercurso", horas);
            // This is the span between the first departure and the last arrival and not a sum over
            // the legs, so the time between an arrival and the next departure counts here.
            PoeTexto(f, "EdTotalHorasViagem", DiferencaHoras(dIni, hIni, dFim, hFim));
            PoeTexto(f, "EdTotalKmViagem", km.format(3, ',', '.'));
        } else {
            PoeTexto(f, "EdTotalKmViagem", Currency{}.format(3, ',', '.'));
            PoeTexto(f, "EdTotalHorasPercurso", "");
            PoeTexto(f, "EdTotalHorasViagem", "");
        }
        return r.Dentro();
    } catch (...) {
        TrataErro("Não foi possível calcular resumo", std::current_exception());
        return false;
    }
}

// Rebuilds the legs in steps: validate the manifest, see that each stop exists as a destination,
// compute the route, and only then delete the old legs and write the new ones. The exits before
// that deletion leave the old legs in place. From the validation on, the ways out recompute the
// summary, so the form agrees with the rows in the tables.
void GerarRotas(TfForEditCadastro& f)
{
    const auto& tipo = TipoDe(f);
    auto* ordens = Detalhe(f, tipo.trabalho);
    auto* pernas = Detalhe(f, kPernas);
    if (!ordens || !pernas || !f.Control()) return;
    // Must be set before ValidarDados: the rule that asks for at least one leg lets the manifest
    // pass while this is true, as the legs are what is about to be made.
    f.setProperty("bGerandoRotas", true);
    if (!f.Control()->ValidarDados()) {
        CalculaResumoRomaneio(f);
        return;
    }
    try {
        ExibeAvisoEspera(std::string("Calculando as Rotas para o ") + tipo.titulo);
        auto& destinos = DmDestinos();
        // The senders or recipients are checked in a pass of their own, before the route is
        // computed. The first one that cannot be made a destination ends the generation while the
        // existing legs are still untouched.
        for (ordens->first(); !ordens->eof(); ordens->next())
            if (!ChecaDestinos(destinos, static_cast<int>(ordens->fieldByName(tipo.parte).asInteger()))) {
                ExibeAvisoEspera("");
                Mensagem("Não foi possível cadastrar o cliente como destino", TTipoMensagem::Erro);
                CalculaResumoRomaneio(f);
                return;
            }
        // The places are looked up in the same destinations module that the loop above has just
        // checked, which is why that check comes first.
        TCalculaRotas rotas(LocalizaLugarDestinos(destinos));
        rotas.LimparVetores();
        // The order of these calls is the order handed to the calculation: the departure with
        // false, the stops in the order of the table, each with its length of stay, and last the
        // arrival with true. Two orders of one sender hand that stop over twice.
        rotas.AdicionaEndereco(IdDe(f, "FrDestinoPartida"), false);
        for (ordens->first(); !ordens->eof(); ordens->next())
            rotas.AdicionaEndereco(static_cast<int>(ordens->fieldByName(tipo.parte).asInteger()),
                                   DmItemsCombo().RetornaTempoPermanencia(
                                       static_cast<int>(ordens->fieldByName("TEMPO_PERMANENCIA_ID").asInteger())),
                                   TCalculaRotas::TIdLugar::Cliente);
        rotas.AdicionaEndereco(IdDe(f, "FrDestinoChegada"), true);
        rotas.CalculoRotasAPIDinamica();
        const int veiculo = IdDe(f, "FrVeiculo");
        double odometro = 0;
        // The inner try keeps a failed odometer query from ending the whole generation. Without a
        // usable answer the starting reading is 0.
        try {
            const auto km = TProxyServidor("TfSMVeiculosAssoc").Chama("Apura_Km", {std::to_string(veiculo)});
            odometro = km.is_number() ? km.get<double>() : km.is_string() ? std::stod(km.get<std::string>()) : 0;
        } catch (...) {
            odometro = 0;
        }
        // A date or hour that cannot be parsed becomes the default value of its type instead of
        // stopping the calculation.
        const auto data = Date::parseBr(f.Ed<TDateEdit>("EdDataEmissao")->date().toString("dd/MM/yyyy").toStdString());
        const auto hora = Time::parse(f.Ed<TMaskEdit>("EdHoraEmissao")->text().toStdString());
        const DateTime saida{data.value_or(Date{}), hora.value_or(Time{})};
        const auto geradas = PernasDaRota(rotas, saida, odometro);
        // a distance service that gave no leg leaves the legs as they were
        if (geradas.empty()) {
            ExibeAvisoEspera("");
            Mensagem("Não foi possível gerar dados da rota" +
                         (rotas.UltimoErro.empty() ? std::string() : "\n" + rotas.UltimoErro),
                     TTipoMensagem::Erro);
            CalculaResumoRomaneio(f);
            return;
        }
        // Goes back to the first row before each deletion, so the loop does not depend on where
        // deleteRow leaves the cursor. Since the table is emptied first, generating twice replaces
        // the legs and does not add to them.
        while (!pernas->isEmpty()) {
            pernas->first();
            pernas->deleteRow();
        }
        auto& motivos = DmCadastro(DeclCadastro("MotViag"));
        // The trip reasons are fetched only when the list is not open yet or has no columns.
        if (!motivos.Lista().active() || motivos.Lista().fieldCount() == 0) motivos.Consultar(0);
        // The locate also leaves the list on the matching reason, and the loop below reads
        // MOTIVOS_VIAGENS_ID from that row. Nothing in between may move this list.
        const bool temMotivo = motivos.Lista().active() && motivos.Lista().findField("DESCRICAO") &&
                               motivos.Lista().locate({"DESCRICAO"}, {std::string(tipo.motivo)});
        // Writes one end of the current leg: id, description and address. EnderecoCompleto gets
        // the module and no id, so the locate has to put the list on the right destination first.
        // A place that is not found clears all three fields and the leg is still written.
        auto lugar = [&](int id, const char* chave, const char* nome, const char* endereco) {
            auto& l = destinos.Lista();
            if (id > 0 && l.locate({"DESTINOS_ID"}, {int64_t{id}})) {
                pernas->fieldByName(chave).setInteger(id);
                pernas->fieldByName(nome).setString(l.fieldByName("DESCRICAO").asString());
                pernas->fieldByName(endereco).setString(EnderecoCompleto(destinos));
            } else {
                pernas->fieldByName(chave).clear();
                pernas->fieldByName(nome).setString("");
                pernas->fieldByName(endereco).setString("");
            }
        };
        auto texto = [&](const char* lookup) {
            auto* l = f.Ed<TfFrEditCombo>(lookup);
            return l ? l->EdCombo->text().toStdString() : std::string();
        };
        for (const auto& p : geradas) {
            // The provisional id is fetched before the append, so that the new, still unfilled row
            // is not among those already in the table.
            const int id = ProximoIdNegativo(*pernas, "CONT_VIAGENS_ID");
            pernas->append();
            pernas->fieldByName("CONT_VIAGENS_ID").setInteger(id);
            pernas->fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
            pernas->fieldByName(tipo.chave).setInteger(f.Dm->IdAtual());
            pernas->fieldByName("VEICULOSASSOC_ID").setInteger(veiculo);
            pernas->fieldByName("VEICULO").setString(texto("FrVeiculo"));
            pernas->fieldByName("MOTORISTAS_ID").setInteger(IdDe(f, "FrMotorista"));
            pernas->fieldByName("MOTORISTA").setString(texto("FrMotorista"));
            pernas->fieldByName("DATA_PARTIDA").setString(p.DATA_PARTIDA);
            pernas->fieldByName("HORA_PARTIDA").setString(p.HORA_PARTIDA);
            pernas->fieldByName("KM_PARTIDA").setCurrency(Currency::fromDouble(p.KM_PARTIDA));
            lugar(p.DESTINOS_PARTIDA_ID, "DESTINOS_PARTIDA_ID", "PARTIDA", "ENDERECO_ORIGEM");
            pernas->fieldByName("DATA_CHEGADA").setString(p.DATA_CHEGADA);
            pernas->fieldByName("HORA_CHEGADA").setString(p.HORA_CHEGADA);
            pernas->fieldByName("KM_CHEGADA").setCurrency(Currency::fromDouble(p.KM_CHEGADA));
            lugar(p.DESTINOS_CHEGADA_ID, "DESTINOS_CHEGADA_ID", "CHEGADA", "ENDERECO_DESTINO");
            // A reason missing from the register does not stop the generation: the leg is written
            // with a null reason id.
            if (temMotivo) {
                pernas->fieldByName("MOTIVOS_VIAGENS_ID").setInteger(motivos.Lista().fieldByName("MOTIVOS_VIAGENS_ID").asInteger());
                pernas->fieldByName("MOTIVO").setString(tipo.motivo);
            } else {
                pernas->fieldByName("MOTIVOS_VIAGENS_ID").clear();
                pernas->fieldByName("MOTIVO").setString("");
            }
            pernas->fieldByName("OBSERVACAO").setString("");
            pernas->fieldByName("KM_PREVISTA").setCurrency(Currency::fromDouble(p.KM_PREVISTA));
            // The numeric duration is optional and is written only if the table has the column,
            // while the columns set through fieldByName are expected to exist.
            if (auto* t = pernas->findField("TEMPO_PREVISTO")) t->setCurrency(Currency::fromDouble(p.TEMPO_PREVISTO));
            pernas->fieldByName("TEMPO_DECORRIDO").setString(p.TEMPO_DECORRIDO);
            pernas->post();
        }
        // the return is the last leg's arrival
        const auto& ultima = geradas.back();
        // The arrival date is text and has to be read with this same day-first pattern. In a
        // delivery this editor and the next are bound to DATA_ENTREGA and HORA_ENTREGA. geradas is
        // not empty at this point, so its last element exists.
        if (auto* d = f.Ed<TDateEdit>("EdDataRetorno"))
            d->setDate(QDate::fromString(QString::fromStdString(ultima.DATA_CHEGADA), "dd/MM/yyyy"));
        if (auto* h = f.Ed<TMaskEdit>("EdHoraRetorno")) h->setText(QString::fromStdString(ultima.HORA_CHEGADA));
        ExibeAvisoEspera("");
        CalculaResumoRomaneio(f);
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErroForm("Não foi possível gerar dados da rota", &e);
        // The totals are recomputed after a failure too, because the tables may have changed
        // before the exception.
        CalculaResumoRomaneio(f);
    }
}

} // namespace trandor::client
