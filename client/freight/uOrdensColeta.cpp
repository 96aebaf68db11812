/*
 * Builds the declarations of the order screen and of its invoice-line screen and hangs the screen
 * logic on them as callbacks that find their controls by name. On the order screen the chosen
 * vehicle's capacities go into labels, and the load summary reads them back from those labels
 * together with the rows of the lines' dataset, so the labels must be written before the summary
 * runs. On the line screen, leaving a measure recomputes the cubage. When the line editor closes
 * or lines are deleted, the embedded list has the order's summary computed again.
 */
#include "client/freight/uOrdensColeta.h"

#include "client/framework/uPreencheVazios.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrRegional.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/registers/uForListCadastro.h"
#include "client/registers/uFrListDetalhe.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"

#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QTime>

namespace trandor::client {

namespace {

using E = TEditor;
using R = TTipoRegra;
namespace pd = platform::dataset;

// One name for the lines' dataset, shared by the register declaration, the embedded list, the
// deletion, the minimum-one-line rule and CalculaResumo. They find the same rows only while they
// all use it.
constexpr const char* kDetalhe = "OrdColeta_Det";

// The lines' dimensions and weights: the controls that recompute the cubage when left.
constexpr const char* kDimensoes[] = {"Ed_Peso_Cubado", "Ed_Mt_Cubicos", "Ed_Altura", "Ed_Largura", "Ed_Comprimento", "Ed_Peso"};

// CalculaResumo parses the capacity labels written with this format back into numbers, so a change
// here must stay readable by Currency::parse.
std::string Formata2(Currency v) { return v.format(2, '.'); }

// Selects a combo item by its caption within a category. When the lookup gives no id above 0, or
// the form has no such control, the control stays as it was and no error is raised.
void PoeItem(TfForEditCadastro& f, const char* controle, const char* caption, const char* categoria)
{
    if (auto* c = f.Ed<TfFrComboDataset>(controle))
        if (const int id = DmItemsCombo().LoadRotulo(caption, categoria); id > 0) c->SetValor(Valor{int64_t{id}});
}

// A control that the form does not have counts as 0, so the cubage can be computed without
// checking each editor first.
double ValorDe(TfForEditCadastro& f, const char* controle)
{
    auto* e = f.Ed<TCurrencyEdit>(controle);
    return e ? e->value() : 0;
}

// ---- the invoice line

void FrDestinatarioChange(TfForEditCadastro& f)
{
    auto* cliente = f.Ed<TfFrEditCombo>("Fr_Destinatario");
    // Without a chosen recipient there is no record to take the place from, and what is already in
    // the three controls stays.
    if (!cliente || cliente->GetValorToInteger() <= 0) return;
    auto* pais = f.Ed<TfFrEditCombo>("FrPaises");
    auto* uf = f.Ed<TfFrComboDataset>("FrUnidadesFederais");
    auto* cidade = f.Ed<TfFrEditCombo>("FrCidades");
    // The recipient's place goes into what the clerk left empty.
    PreencheSeVazio(pais, cliente->ValorField("E_PAISES_ID"));
    // The state comes from the recipient as the text E_UF and not as an id, so it is matched by
    // caption; country and city come as ids.
    PreencheSeVazioPorCaption(uf, cliente->ValorField("E_UF"));
    PreencheSeVazio(cidade, cliente->ValorField("E_MUNICIPIOS_ID"));
}

// Built on the first call and kept until the program ends, so the reference handed to the embedded
// list stays valid however often the order screen is opened.
const TDeclEdicao& EdicaoLinha()
{
    static const TDeclEdicao e = [] {
        TDeclEdicao e;
        e.CustomName = "ORDCOLETA_DET";
        e.Chave = "ORDCOLETA_DET_ID";
        e.Titulo = "Ordens de Coleta - Detalhamento";
        // These captions are also the keys by which the fields (G) and MontaEdicao (f.Grupo) find
        // their group, so a caption has to change in all those places together.
        e.Grupos = {"Dados da NF", "Outras Informações"};
        const QString nf = "Dados da NF", outras = "Outras Informações";
        // The place fields are E::Externo: their editors are not described here but come from the
        // TfFrRegional that MontaEdicao registers under the same names. Each place has two entries
        // on one control, one for the id and one in cmExibicao for the name shown.
        e.Campos = {
            Cp("DATA", "Data", E::Data, "EdDataNF", "Data de Emissão").G(nf),
            Cp("NUMERO_NF", "Número NF", E::Spin, "EdNumNF", "Numero NF").G(nf),
            Cp("CHAVE_ACESSO", "Chave de Acesso", E::Texto, "EdChaveAcessoNF", "Chave de Acesso").Tam(44).Tipo(tdInteiro).G(nf),
            Cp("VALOR_NF", "R$ Valor NF", E::Moeda, "EdValorNF", "Valor NF (R$)").G(nf),
            Cp("DESTINATARIO_ID", "Destinatário", E::Lookup, "Fr_Destinatario", "Destinatário").Lista(TListagem_Cliente).G(nf),
            Cp("PAISES_DESTINO_ID", "País", E::Externo, "FrPaises"),
            Cp("NOME_PAIS_DESTINO", "País", E::Externo, "FrPaises").Modo(cmExibicao),
            Cp("UF_DESTINO_ID", "UF", E::Externo, "FrUnidadesFederais"),
            Cp("UF_DESTINO", "UF", E::Externo, "FrUnidadesFederais").Modo(cmExibicao),
            Cp("MUNICIPIOS_DESTINO_ID", "Município", E::Externo, "FrCidades"),
            Cp("NOME_MUNICIPIO_DESTINO", "Município", E::Externo, "FrCidades").Modo(cmExibicao),
            Cp("PESO", "Peso", E::Moeda, "Ed_Peso", "Peso Bruto (kg)").Dec(4).G(outras),
            Cp("VOLUMES", "Volumes", E::Moeda, "Ed_Volumes", "Volumes").Dec(0, 0).G(outras),
            Cp("COMPRIMENTO", "Comprimento", E::Moeda, "Ed_Comprimento", "Comprimento (cm)").Dec(4).G(outras),
            Cp("LARGURA", "Largura", E::Moeda, "Ed_Largura", "Largura (cm)").Dec(4).G(outras),
            Cp("ALTURA", "Altura", E::Moeda, "Ed_Altura", "Altura (cm)").Dec(4).G(outras),
            Cp("PESO_CUBADO", "Peso Cubado", E::Moeda, "Ed_Peso_Cubado", "Peso Cubado (kg)").Dec(4).G(outras),
            Cp("MT_CUBICOS", "M3", E::Moeda, "Ed_Mt_Cubicos", "Mt³").Dec(4).G(outras),
            Cp("TEMPO_PERMANENCIA_ID", "Permanência Entrega", E::ComboItens, "FrOC_Tempo_Permanencia",
               "Permanência Entrega").Cat("OC_Tempo_Permanencia").G(outras),
        };
        // A key shorter than 44 characters is refused even though it is not empty. The cubed
        // weight has no rule of its own, as CalculaCubagem writes it together with MT_CUBICOS,
        // which must be positive.
        e.Regras = {{R::EditCombo, "DESTINATARIO_ID"}, {R::EditCombo, "PAISES_DESTINO_ID"},
                    {R::ValorPositivo, "DATA"},        {R::ValorPositivo, "NUMERO_NF"},
                    {R::TextoEssencial, "CHAVE_ACESSO"}, {R::LengthMin, "CHAVE_ACESSO", 44},
                    {R::ValorPositivo, "VALOR_NF"},    {R::ValorPositivo, "VOLUMES"},
                    {R::ValorPositivo, "PESO"},        {R::ValorPositivo, "COMPRIMENTO"},
                    {R::ValorPositivo, "LARGURA"},     {R::ValorPositivo, "ALTURA"},
                    {R::ValorPositivo, "MT_CUBICOS"},  {R::ItemCombo, "TEMPO_PERMANENCIA_ID"}};
        e.MontaEdicao = [](TfForEditCadastro& f) {
            // The form is the Qt parent and deletes the frame with itself.
            auto* regional = new TfFrRegional(&f);
            regional->setObjectName("FrRegional");
            f.Grupo("Dados da NF")->addRow(regional);
            // Registration makes the frame's three editors reachable through f.Ed, which both the
            // E::Externo fields and FrDestinatarioChange depend on; the names must equal those in
            // the field list.
            f.RegistraEditor("FrPaises", regional->FrPaises);
            f.RegistraEditor("FrUnidadesFederais", regional->FrUnidadesFederais);
            f.RegistraEditor("FrCidades", regional->FrCidades);
            // Keeps the spin box in step with the ValorPositivo rule on NUMERO_NF: a number below
            // 1 cannot be entered at all.
            if (auto* nf = f.Ed<QSpinBox>("EdNumNF")) nf->setMinimum(1);
            for (const char* c : kDimensoes)
                if (auto* ed = f.Ed<TCurrencyEdit>(c)) {
                    ed->setAlignment(Qt::AlignRight);
                    // The two results, Ed_Mt_Cubicos and Ed_Peso_Cubado, are among these controls,
                    // so a figure typed into one of them is replaced by the computed one on
                    // leaving it. Passing the form as context ends the connection with the form,
                    // which the lambda holds by reference.
                    QObject::connect(ed, &QAbstractSpinBox::editingFinished, &f,
                                     [&f] { ExecutaProtegido([&f] { CalculaCubagem(f); }); });
                }
            if (auto* v = f.Ed<TCurrencyEdit>("EdValorNF")) v->setAlignment(Qt::AlignRight);
            if (auto* c = f.Ed<TfFrEditCombo>("Fr_Destinatario"))
                QObject::connect(c, &TfFrEditComboDataset::textoMudou, &f,
                                 [&f] { ExecutaProtegido([&f] { FrDestinatarioChange(f); }); });
        };
        // The recipient's name shows in the order's list of lines before the server gives it.
        e.AposGravarDados = [](TControlCadastro& c) {
            // Only the row in memory is touched. If the table has no DESTINATARIO_TXT field the
            // step is skipped, and the callback returns true in either case.
            auto& f = *c.Form();
            if (auto* dest = f.Ed<TfFrEditCombo>("Fr_Destinatario"); dest && f.Tabela)
                if (auto* campo = f.Tabela->findField("DESTINATARIO_TXT"))
                    campo->setString(dest->ValorField("NOME"));
            return true;
        };
        // Starting values of a new line: today's date, a stay of five minutes and the key of the
        // order it hangs on. The key has no control on the screen, so it is set straight in the
        // dataset.
        e.AoIncluir = [](TfForEditCadastro& f) {
            if (auto* d = f.Ed<TDateEdit>("EdDataNF")) d->setDate(QDate::currentDate());
            PoeItem(f, "FrOC_Tempo_Permanencia", "5 Minutos", "OC_Tempo_Permanencia");
            // the line belongs to the order being edited
            if (f.Tabela && f.DmDoDono)
                if (auto* k = f.Tabela->findField("ORDCOLETA_ID"))
                    k->setInteger(f.DmDoDono->IdAtual());
        };
        return e;
    }();
    return e;
}

} // namespace

const TDeclGrade& GradeOrdColeta()
{
    static const TDeclGrade g{"ORDCOLETA", "ORDCOLETA_ID",
                              {{"NUMERO", "Número"},
                               {"DATA_EMISSAO", "Data", tdNenhum, ta_Centro},
                               {"HORA_EMISSAO", "Hora", tdNenhum, ta_Centro},
                               {"REMETENTE_TXT", "Remetente"},
                               {"ITEMSCOMBO_TIPO_CARR_TXT", "Tipo Carga"},
                               {"VOLUMES_TOTAL", "Volumes", tdRealMoeda, ta_Direita},
                               {"PESO_CARREGADO", "Peso Total", tdRealMoeda, ta_Direita},
                               {"MT_CUBICOS_CARREGADO", "M³ Total", tdRealMoeda, ta_Direita},
                               {"DATA_PREVISAO", "Previsão"},
                               {"DATA_COLETA", "Coleta"},
                               {"TEMPO_PERMANENCIA_TXT", "Permanência Coleta"}},
                              false};
    return g;
}

// The question is asked once for the whole selection, and the rows then go one at a time without
// undoing earlier ones. With 7, 8 and 9 selected and `impede` true for 8, row 7 is deleted, 8
// stops the loop and 9 is not tried.
void ExcluiDetalhesSelecionados(TfFrListDetalhe& lista, TfForEditCadastro& dono, const std::string& detalhe,
                                const std::string& chave, const std::string& metodo,
                                const std::function<bool(platform::dataset::Dataset&)>& impede,
                                const std::function<void()>& depois)
{
    try {
        auto* t = lista.Tabela();
        // The order of the tests matters: with no table or nothing selected, the user is not asked
        // at all.
        if (t && lista.PossuiRegistroSelecionado() &&
            MensagemConfirmacao("Deseja realmente excluir o(s) registro(s) selecionado(s)?", mbSim | mbNao, 0, mrNo) ==
                mrYes)
            for (int id : lista.ItensSelecionados()) {
                // Moves the dataset to the row, because `impede` judges the current row. An id no
                // longer found is passed over and the loop goes on with the next.
                if (!t->locate({chave}, {int64_t{id}})) continue;
                if (impede && impede(*t)) break;
                // A refused deletion ends the loop as well; the message carries the id where it
                // stopped, and the rows before it stay deleted.
                if (!dono.Dm->ExcluirDetalhe(detalhe, chave, id, metodo)) {
                    MensagemErro("Não foi possível excluir dados do registro: " + std::to_string(id));
                    break;
                }
            }
        // Outside the condition, so it also runs when the user declines, when nothing was selected
        // and after a loop that stopped early.
        if (depois) depois();
    } catch (...) {
        MensagemErro("Não foi possível excluir dados");
    }
}

// The DESTINATARIO_TXT column shows the field that the line editor fills in AposGravarDados, so
// the two names must stay equal.
const TDeclGrade& GradeOrdColeta_Det()
{
    static const TDeclGrade g{"ORDCOLETA_DET", "ORDCOLETA_DET_ID",
                              {{"DATA", "Data", tdNenhum, ta_Centro},
                               {"NUMERO_NF", "Número NF"},
                               {"CHAVE_ACESSO", "Chave de Acesso", tdNenhum, ta_Centro},
                               {"VALOR_NF", "R$ Valor NF", tdRealMoeda, ta_Direita},
                               {"DESTINATARIO_TXT", "Destinatário"},
                               {"NOME_MUNICIPIO_DESTINO", "Município"},
                               {"UF_DESTINO", "UF"},
                               {"NOME_PAIS_DESTINO", "País"},
                               {"PESO", "Peso", tdRealMoeda, ta_Direita},
                               {"VOLUMES", "Volumes", tdRealMoeda, ta_Direita},
                               {"COMPRIMENTO", "Comprimento", tdRealMoeda, ta_Direita},
                               {"LARGURA", "Largura", tdRealMoeda, ta_Direita},
                               {"ALTURA", "Altura", tdRealMoeda, ta_Direita},
                               {"PESO_CUBADO", "Peso Cubado", tdRealMoeda, ta_Direita},
                               {"MT_CUBICOS", "M3", tdRealMoeda, ta_Direita},
                               {"TEMPO_PERMANENCIA_TXT", "Permanência Entrega"}},
                              false};
    return g;
}

namespace {

// The order's lines: after an editor closes or lines are deleted the summary
// is computed again; a line already on a delivery manifest stays.
class TfFrListOrdColeta_Det : public TfFrListDetalhe {
public:
    // Hands the base class references to two function-local statics, which outlive every list
    // built on them.
    explicit TfFrListOrdColeta_Det(TfForEditCadastro* dono)
        : TfFrListDetalhe(dono, EdicaoLinha(), GradeOrdColeta_Det(), kDetalhe, "Cancel_OrdColeta_Det"), dono_(dono)
    {
    }
    void Incluir() override
    {
        // The base call comes first because the summary reads the dataset's rows and has to see
        // the new line. If the editor was cancelled, the same totals are simply computed again.
        TfFrListDetalhe::Incluir();
        CalculaResumo(*dono_);
    }
    void Editar() override
    {
        TfFrListDetalhe::Editar();
        CalculaResumo(*dono_);
    }
    void Deletar() override
    {
        // a line already on a delivery manifest stays
        auto vinculada = [](pd::Dataset& t) {
            // Only the exact text "Sim" blocks the row. The row is the one
            // ExcluiDetalhesSelecionados has just located, and the message has to be given here
            // because the caller stops silently on true.
            if (t.fieldByName("VINCULADO_RE").asString() != "Sim") return false;
            MensagemErro("A Nota Fiscal N°: " + t.fieldByName("NUMERO_NF").asString() +
                         " possui vínculo com algum Romaneio de Entrega\nImpossível excluir registro");
            return true;
        };
        // The last argument refreshes the totals after the loop, also when only part of the
        // selection was deleted. It captures `this`, which is sound because it is called before
        // the function returns.
        ExcluiDetalhesSelecionados(*this, *dono_, kDetalhe, "ORDCOLETA_DET_ID", "Cancel_OrdColeta_Det", vinculada,
                                   [this] { CalculaResumo(*dono_); });
    }

private:
    // Not owned: the order's form, in one of whose groups MontaOrdem places this list.
    TfForEditCadastro* dono_;
};

// ---- the order

QLabel* Rotulo(TfForEditCadastro& f, const char* nome) { return f.findChild<QLabel*>(nome); }

// Green stands for a load that fits, red for one that does not; a label that was not found is
// ignored.
void Pinta(QLabel* l, bool verde)
{
    if (l) l->setStyleSheet(verde ? "color: green;" : "color: red;");
}

// Serves three moments: a change of vehicle, the loading of an order and the defaults of a new
// one. With no vehicle chosen both capacities go back to 0.00, so those of an earlier vehicle do
// not stay on the screen.
void FrVeiculoChange(TfForEditCadastro& f)
{
    auto* v = f.Ed<TfFrEditCombo>("FrVeiculo");
    const bool escolhido = v && v->GetValorToInteger() > 0;
    for (auto [rotulo, campo] : {std::pair{"LbCapacKG", "CAPAC_KG"}, std::pair{"LbCapacM3", "CAPAC_M3"}})
        if (auto* l = Rotulo(f, rotulo))
            l->setText(QString::fromStdString(
                Formata2(escolhido ? Currency::fromDouble(v->ValorFieldToDouble(campo)) : Currency{})));
    // Must follow the loop above, since the summary takes the capacities from the label texts and
    // would otherwise compare with the former vehicle.
    CalculaResumo(f);
}

// Adds what the field list cannot describe: the summary labels, the status line and the embedded
// list of invoice lines.
void MontaOrdem(TfForEditCadastro& f)
{
    if (auto* n = f.Ed<QSpinBox>("EdNumOrdColeta")) n->setMinimum(1);
    auto* resumo = f.Grupo("Dados do Veículo");
    const std::pair<const char*, const char*> rotulos[] = {
        {"LbCapacKG", "Capacidade KG"}, {"LbCapacM3", "Capacidade M³"}, {"LbTotalKG", "Total KG"}, {"LbTotalM3", "Total M³"}};
    for (const auto& [nome, texto] : rotulos) {
        auto* l = new QLabel("0.00", &f);
        // The object name is how Rotulo finds the label again. The initial "0.00" is a text the
        // summary can parse before any vehicle has been loaded.
        l->setObjectName(nome);
        resumo->addRow(texto, l);
    }
    auto* status = new QLabel(&f);
    status->setObjectName("LbStatus");
    status->setAlignment(Qt::AlignCenter);
    resumo->addRow(status);
    auto* linhas = new TfFrListOrdColeta_Det(&f);
    linhas->setObjectName("FrListOrdColeta_Det");
    f.Grupo("Ordem de Coleta - Detalhamento")->addRow(linhas);
    // Makes the list reachable by name through f.Ed, like the editors created from the field list.
    f.RegistraEditor("FrListOrdColeta_Det", linhas);
    linhas->CriaGrade();
    linhas->nbiSair->hide();
    if (auto* v = f.Ed<TfFrEditCombo>("FrVeiculo"))
        QObject::connect(v, &TfFrEditComboDataset::textoMudou, &f, [&f] { ExecutaProtegido([&f] { FrVeiculoChange(f); }); });
}

// Starting values of a new order. The two captions must exist in their categories, or the combos
// stay empty and the clerk meets the ItemCombo rules on saving.
void Defaults(TfForEditCadastro& f)
{
    if (auto* d = f.Ed<TDateEdit>("EdDataEmissao")) d->setDate(QDate::currentDate());
    if (auto* h = f.Ed<TMaskEdit>("EdHoraEmissao")) h->setText(QTime::currentTime().toString("HH:mm:ss"));
    PoeItem(f, "FrTipoCarroceria", "Não aplicável", "VeicAssoc_TipoCarroceria");
    PoeItem(f, "FrOC_Tempo_Permanencia", "5 Minutos", "OC_Tempo_Permanencia");
    int numero = 0;
    try {
        const auto r = TProxyServidor("TfSMOrdColeta").Chama("Retorna_MaxNumeroOrdColeta", {std::to_string(EmpresaId)});
        // The server's answer is accepted as a number or as text, so 17 and "17" both give 17.
        // Other JSON types give 0, and a text that is not a number throws and lands in the catch.
        numero = r.is_number() ? r.get<int>() : r.is_string() ? std::stoi(r.get<std::string>()) : 0;
    } catch (...) {
        // A failed request does not stop the new order from opening; the clerk can still type the
        // number.
        numero = 0;
    }
    // The box has the minimum 1 from MontaOrdem and QSpinBox clamps what it is given, so a 0 from
    // a failed request shows as 1.
    if (auto* n = f.Ed<QSpinBox>("EdNumOrdColeta")) n->setValue(numero);
    // Brings the capacity labels and totals of the new order to a defined state.
    FrVeiculoChange(f);
}

TDeclCadastro ordColeta()
{
    TDeclCadastro d;
    d.Stem = "OrdColeta";
    d.Classe = "TfSMOrdColeta";
    d.Recurso = "OrdColeta";
    d.Titulo = "Ordens de Coleta";
    d.Acao = "ActListOrdColeta";
    d.PorEmpresa = true;
    d.DuasTabelas = true;
    d.DetalhesComEmpresa = true;
    d.Tabela = "ORDCOLETA";
    d.ExclusaoMultipla = true;
    // ORDCOLETA_ID is also the field that the line editor's AoIncluir sets on a new line, so a
    // rename has to cover both.
    d.Detalhes = {{kDetalhe, "ORDCOLETA_ID", "ORDCOLETA_ID",
                   {"VALOR_NF", "PESO", "COMPRIMENTO", "LARGURA", "ALTURA", "PESO_CUBADO", "MT_CUBICOS"}}};
    d.Decimais = {"PESO_CARREGADO", "MT_CUBICOS_CARREGADO"};
    auto& e = d.Edicao;
    e.CustomName = "ORDCOLETA";
    e.Chave = "ORDCOLETA_ID";
    e.Titulo = d.Titulo;
    // MontaOrdem looks up the second and third captions to place the labels and the list, so they
    // must be changed there too.
    e.Grupos = {"Dados da Ordem de Coleta", "Dados do Veículo", "Ordem de Coleta - Detalhamento"};
    const QString dados = "Dados da Ordem de Coleta", veiculo = "Dados do Veículo";
    e.Campos = {
        Cp("NUMERO", "Número", E::Spin, "EdNumOrdColeta", "Número").G(dados),
        Cp("DATA_EMISSAO", "Data", E::Data, "EdDataEmissao", "Data").G(dados),
        Cp("HORA_EMISSAO", "Hora", E::Mascara, "EdHoraEmissao", "Hora").Mask("!90:00:00;1;_").G(dados),
        Cp("REMETENTE_ID", "Remetente", E::Lookup, "FrCliente", "Remetente").Lista(TListagem_Cliente).G(dados),
        Cp("ITEMSCOMBO_TIPO_CARR", "Tipo Carga", E::ComboItens, "FrTipoCarroceria", "Tipo Carga")
            .Cat("VeicAssoc_TipoCarroceria").G(dados),
        Cp("DATA_PREVISAO", "Previsão", E::Data, "EdDataPrevisao", "Coleta prevista para:").G(dados),
        Cp("DATA_COLETA", "Coleta", E::Data, "EdDataColeta", "Coleta efetuada em:").G(dados),
        Cp("TEMPO_PERMANENCIA_ID", "Permanência Coleta", E::ComboItens, "FrOC_Tempo_Permanencia", "Permanência Coleta")
            .Cat("OC_Tempo_Permanencia").G(dados),
        Cp("VEICULOSASSOC_ID", "Véiculo", E::Lookup, "FrVeiculo", "Veículo").Lista(TListagem_VeicAssoc).G(veiculo),
        Cp("MOTORISTAS_ID", "Motorista", E::Lookup, "FrMotorista", "Motorista").Lista(TListagem_Motorista).G(veiculo),
    };
    // The planned and actual pickup dates, the vehicle and the driver have no rule, so an order
    // can be saved before they are known.
    e.Regras = {{R::ValorPositivo, "NUMERO"},
                {R::ValorPositivo, "DATA_EMISSAO"},
                {R::EditCombo, "REMETENTE_ID"},
                {R::ItemCombo, "ITEMSCOMBO_TIPO_CARR"},
                {R::ItemCombo, "TEMPO_PERMANENCIA_ID"},
                {R::Funcao, "", 0, "", [](TControlCadastro& c) {
                     // The lines are not a field of the order, so they need a function rule. A
                     // missing data module, a missing or closed dataset and an empty one all count
                     // as having no line.
                     auto* t = c.Form()->Dm ? c.Form()->Dm->Detalhe(kDetalhe) : nullptr;
                     if (t && t->active() && !t->isEmpty()) return true;
                     c.Validador->GerarMsg("Detalhamento de Ordens de Coleta Mínimo de 1 registro requerido");
                     return false;
                 }}};
    e.MontaEdicao = MontaOrdem;
    e.AoIncluir = Defaults;
    // The capacity labels are not fields of the order, so after loading they have to be filled
    // again from the vehicle.
    e.AoCarregar = FrVeiculoChange;
    // An order already on a pickup manifest stops the deletion of the selection.
    d.ImpedeExclusao = [](TfDmCadastro& dm) {
        // Reads the current row of the list, so the caller must have positioned it on the order
        // about to be deleted. True means that it stays, after the message has named it.
        auto& l = dm.Lista();
        if (l.fieldByName("VINCULADO_RC").asString() != "Sim") return false;
        MensagemErro("A Ordem de Coleta N°: " + l.fieldByName("NUMERO").asString() +
                     " possui vínculo com algum Romaneio de Coleta\nImpossível excluir registro");
        return true;
    };
    d.Grade = GradeOrdColeta();
    // Set on the copy in this declaration only; the shared GradeOrdColeta() keeps its own value
    // for its other users.
    d.Grade.ListMaster = true;
    return d;
}

} // namespace

// Every call returns the same object, so references to the declaration and to its callbacks stay
// valid until the program ends.
const TDeclCadastro& DeclOrdColeta()
{
    static const TDeclCadastro d = ordColeta();
    return d;
}

void RegistraOrdColeta() { RegistraCadastro(DeclOrdColeta()); }

// Moves values between the controls and the overload that takes three Currency values and does the
// arithmetic. Both results are overwritten at each call, and an empty or absent dimension enters
// as 0.
void CalculaCubagem(TfForEditCadastro& f)
{
    const auto c = trandor::client::CalculaCubagem(Currency::fromDouble(ValorDe(f, "Ed_Comprimento")),
                                                   Currency::fromDouble(ValorDe(f, "Ed_Largura")),
                                                   Currency::fromDouble(ValorDe(f, "Ed_Altura")));
    // setValue does not emit editingFinished, so writing the results does not start the handler
    // again.
    if (auto* m3 = f.Ed<TCurrencyEdit>("Ed_Mt_Cubicos")) m3->setValue(c.MT_CUBICOS.toDouble());
    if (auto* p = f.Ed<TCurrencyEdit>("Ed_Peso_Cubado")) p->setValue(c.PESO_CUBADO.toDouble());
}

void CalculaResumo(TfForEditCadastro& f)
{
    try {
        std::vector<TLinhaCarga> linhas;
        // Without a data module, an open dataset or the PESO field, the list of lines stays empty
        // and the summary is that of an unloaded vehicle.
        if (auto* t = f.Dm ? f.Dm->Detalhe(kDetalhe) : nullptr; t && t->active() && t->findField("PESO")) {
            // The loop moves the dataset's cursor, which the visible list shares; the position is
            // kept here and restored below so that the user's current line does not jump.
            const int marca = t->recNo();
            for (t->first(); !t->eof(); t->next())
                linhas.push_back({t->fieldByName("PESO").asCurrency(), t->fieldByName("MT_CUBICOS").asCurrency(), {}});
            // A position of 0 or less means there was no current row to return to.
            if (marca > 0) t->setRecNo(marca);
        }
        // the capacities are those the labels show
        auto capacidade = [&](const char* nome) {
            auto* l = Rotulo(f, nome);
            // A missing label or a text that cannot be parsed counts as capacity 0.
            return l ? Currency::parse(l->text().toStdString()).value_or(Currency{}) : Currency{};
        };
        const auto r = ResumoCarga(linhas, {capacidade("LbCapacKG"), {}, capacidade("LbCapacM3"), {}});
        if (auto* l = Rotulo(f, "LbTotalKG")) l->setText(QString::fromStdString(Formata2(r.Peso.Carregado)));
        if (auto* l = Rotulo(f, "LbTotalM3")) l->setText(QString::fromStdString(Formata2(r.M3.Carregado)));
        // Each capacity label is coloured by its own measure, while LbStatus takes the verdict on
        // the whole load. A load that fits by weight but not by volume thus leaves the KG label
        // green and the M³ label red.
        Pinta(Rotulo(f, "LbCapacKG"), r.Peso.Cabe);
        Pinta(Rotulo(f, "LbCapacM3"), r.M3.Cabe);
        if (auto* s = Rotulo(f, "LbStatus")) {
            s->setText(QString::fromStdString(r.Status()));
            Pinta(s, r.Dentro());
        }
    } catch (const std::exception& e) {
        // The summary is only informative, so an error here is reported and does not break off the
        // edit that triggered it.
        TrataErroForm("Não foi possível calcular resumo", &e);
    }
}

} // namespace trandor::client
