/*
 * Builds and runs the edit screen of the CT-e OS: four tabs of editors, seven detail lists and an
 * ICMS calculation, over the tables of one TfDmCTeOS. The list form enters through
 * AbreEdicaoCTeOS, which keeps one form for reuse, has the record loaded or inserted, applies the
 * document's situation and only then shows the screen. The constructor creates the widgets,
 * On_Create fills the combos and ties the lists to their tables, and Show builds the grids that
 * On_Close drops. Carregar copies the header row into the editors and Gravar copies it back. While
 * Carregar runs, a loading flag here and another in the ICMS calculator hold back the reactions
 * meant for typing.
 */
#include "client/mdfe_cteos/uForEditCTeOS.h"

#include "client/cte/uAvisoSituacao.h"
#include "client/cte/uSituacoesTributarias.h"
#include "client/cte/uForEditCTe_Detalhes.h"
#include "client/cte/uFrCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrListPadrao.h"
#include "client/mdfe_cteos/uDBGridCTeOS.h"
#include "client/mdfe_cteos/uDmCTeOS.h"
#include "client/mdfe_cteos/uForListCTeOS.h"
#include "client/registers/uDeclCadastro.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace trandor::client {

using namespace cte_campos;
using trandor::Currency;
namespace pd = platform::dataset;

// The one instance AbreEdicaoCTeOS creates and reuses. The destructor sets it back to null, so the
// next opening builds a new form instead of using a dead pointer.
TfForEditCTeOS* fForEditCTeOS = nullptr;

// A base of zero or less gives no value at all, which a caller can tell apart from a computed ICMS
// of 0,00. Any other base goes to the calculation shared with the CT-e.
std::optional<Currency> ValorICMSCTeOS(Currency base, Currency reducao, Currency aliquota)
{
    if (base <= Currency{})
        return std::nullopt;
    return ICMSEsperado({}, base, reducao, aliquota);
}

namespace {

// The parent given here owns the widget, so nothing in this form deletes its editors by hand. The
// object name lets a widget be found by name, as with findChild.
template <class W>
W* Novo(QWidget* pai, const char* nome)
{
    auto* w = new W(pai);
    w->setObjectName(nome);
    return w;
}

// Adding the content to the box's layout makes the box its new parent, although callers create it
// with the tab as parent.
QGroupBox* Grupo(QWidget* pai, const QString& titulo, QWidget* conteudo)
{
    auto* g = new QGroupBox(titulo, pai);
    auto* l = new QVBoxLayout(g);
    l->addWidget(conteudo);
    return g;
}

// The range stops at zero, so a negative amount set from code becomes 0. This overload creates an
// editor; Moeda(dataset, field), used further down, reads a value from a table.
TCurrencyEdit* Moeda(QWidget* pai, const char* nome)
{
    auto* e = Novo<TCurrencyEdit>(pai, nome);
    e->setRange(0, 999999999999.99);
    return e;
}

// Quantities and percentages written and typed as the money fields are ("12,50").
QDoubleSpinBox* Numero(QWidget* pai, const char* nome, int decimais)
{
    auto* e = Novo<TCurrencyEdit>(pai, nome);
    // setRange rounds its limits to the decimals in force, so the precision is set first: with 4
    // decimals the top stays 999999999.9999, with 2 it becomes 1000000000.00.
    e->setDecimals(decimais);
    e->setRange(0, 999999999.9999);
    return e;
}

// Fills in the kind of rule and its field only; the other members of TRegra keep their defaults.
TRegra Regra(TTipoRegra tipo, std::string campo)
{
    TRegra r;
    r.tipo = tipo;
    r.campo = std::move(campo);
    return r;
}

// Lets each detail list be declared in a single expression. The arguments are taken by value and
// moved in, and leaving out the rules gives an empty rule vector.
TDeclEdicao Edicao(std::string nome, std::string chave, QString titulo, std::vector<TCampo> campos,
                   std::vector<TRegra> regras = {})
{
    TDeclEdicao d;
    d.CustomName = std::move(nome);
    d.Chave = std::move(chave);
    d.Titulo = std::move(titulo);
    d.Campos = std::move(campos);
    d.Regras = std::move(regras);
    return d;
}

using E = TEditor;

// The editors of the seven detail lists, as declarations of the register
// engine's detail-row editor.
const TDeclEdicao& DeclCompValPrest()
{
    // A function static: built on the first call and the same object on later ones. The reference
    // returned therefore stays valid after ligaListas has ended. The other six declarations work
    // the same way.
    static const TDeclEdicao d = Edicao(
        "CTEOS_COMPVALPREST", "COMP_VALPREST_OS_ID", "Componentes do Valor da Prestação",
        {Cp("DESCRICAO", "Descrição", E::Texto, "EdDescricao", "Descrição").Tam(20),
         Cp("VALOR_COMP", "Valor", E::Moeda, "EdValorComp", "Valor")});
    return d;
}
const TDeclEdicao& DeclDuplicata()
{
    static const TDeclEdicao d =
        Edicao("CTEOS_DUPLICATA", "DUPLICATA_OS_ID", "Duplicatas do CT-e OS",
               {Cp("NUM_DUPLICATA", "Número", E::Texto, "edDupNumero", "Número").Tam(60),
                Cp("DATA_VENC", "Vencimento", E::Data, "edDupDataVenc", "Vencimento"),
                Cp("VALOR", "Valor", E::Moeda, "edDupValor", "Valor")});
    return d;
}
const TDeclEdicao& DeclInfDoc()
{
    static const TDeclEdicao d =
        Edicao("CTEOS_INFDOC", "INFDOC_OS_ID", "Informações dos Documentos Referenciados",
               {Cp("NUMERO_DOC", "Número", E::Texto, "edNumero", "Número").Tam(20),
                Cp("SERIE_NF", "Série", E::Texto, "edSerie", "Série").Tam(3),
                Cp("SUBSERIE_NF", "Subsérie", E::Texto, "edSubSerie", "Subsérie").Tam(3),
                Cp("DATA_EMISSAO", "Data Emissão", E::Data, "edDataEmissao", "Data Emissão"),
                Cp("VALOR_DOC", "Valor", E::Moeda, "edValNF", "Valor")});
    return d;
}
// The route: the state's id and its abbreviation written as shown; a state must be chosen.
const TDeclEdicao& DeclInfPercurso()
{
    // Both fields name the same editor, Fr_UFPercurso, so one choice by the clerk fills two
    // columns. A change of that editor's name has to be made in both.
    static const TDeclEdicao d =
        Edicao("CTEOS_INFPERCURSO", "INFPERCURSO_OS_ID", "Informações do Percurso do CT-e OS",
               {Cp("ESTADOS_ID", "UF", E::ComboItens, "Fr_UFPercurso", "UF").Cat(kCategoriaUF),
                Cp("UF_PERCURSO", "UF", E::ComboItens, "Fr_UFPercurso", "UF").Cat(kCategoriaUF).Modo(cmExibicao)},
               {Regra(TTipoRegra::ItemCombo, "ESTADOS_ID")});
    return d;
}
const TDeclEdicao& DeclSeguro()
{
    static const TDeclEdicao d =
        Edicao("CTEOS_SEGURO", "SEGURO_OS_ID", "Informações de Seguro da Carga",
               {Cp("RESP_SEGURO_ID", "Responsável pelo Seguro", E::ComboItens, "Fr_RespSeguro",
                   "Responsável pelo Seguro")
                    .Cat("CTeOS_RespSeguro"),
                Cp("NOME_SEGURADORA", "Nome da Seguradora", E::Texto, "edNomeSeguradora", "Nome da Seguradora").Tam(30),
                Cp("APOLICE", "Apolice", E::Texto, "edNumApolice", "Apolice")
                    .Tam(20)
                    .Dica("Obrigatório pela lei 11.442/07 (RCTRC)")},
               // the document names the issuer or the taker as responsible: an insurance row needs one
               {Regra(TTipoRegra::ItemCombo, "RESP_SEGURO_ID")});
    return d;
}
// Shared by the contributor's and the tax authority's remarks, so both keep the same columns and
// the same limits of 20 and 60 characters. Each call returns a new vector, as Edicao moves it into
// the declaration.
std::vector<TCampo> CamposObs()
{
    return {Cp("CAMPO", "Campo", E::Texto, "EdCampo", "Campo").Tam(20),
            Cp("TEXTO", "Texto", E::Texto, "EdTexto", "Texto").Tam(60)};
}
const TDeclEdicao& DeclObsCont()
{
    static const TDeclEdicao d =
        Edicao("CTEOS_OBSCONT", "OBSERVCONT_OS_ID", "Observações de Interesse do Contribuinte", CamposObs());
    return d;
}
const TDeclEdicao& DeclObsFisco()
{
    static const TDeclEdicao d =
        Edicao("CTEOS_OBSFISCO", "OBSERVFISCO_OS_ID", "Observações de Interesse do Fisco", CamposObs());
    return d;
}

// The spin boxes hold doubles; the amounts, percentages and load quantity become Currency here,
// before Gravar writes them to the table.
Currency DoEdit(const QDoubleSpinBox* e) { return Currency::fromDouble(e->value()); }

// A column the table does not have is skipped without an error, here and in the two helpers below.
// A misspelt field name therefore shows up as a value that is not saved, not as an exception.
void EscreveInteiro(pd::Dataset& t, const char* campo, int v)
{
    if (auto* f = t.findField(campo)) f->setInteger(v);
}
void EscreveTexto(pd::Dataset& t, const char* campo, const std::string& v)
{
    if (auto* f = t.findField(campo)) f->setString(v);
}
void EscreveMoeda(pd::Dataset& t, const char* campo, Currency v)
{
    if (auto* f = t.findField(campo)) f->setCurrency(v);
}

std::string TextoMemo(const QPlainTextEdit* m) { return Trim(m->toPlainText().toStdString()); }
// The memo is cleared first because appendPlainText adds a paragraph after the text already there.
// The form is reused, so without this the text of one record would be followed by that of the
// next.
void LinhaMemo(QPlainTextEdit* m, const std::string& s)
{
    m->clear();
    m->appendPlainText(QString::fromStdString(s));
}

} // namespace

// A null dm falls back to the shared fDmCTeOS, which is the case when AbreEdicaoCTeOS creates the
// form. The tabs are built before any connection, because the connections and the ICMS calculator
// take the editors' pointers, which the monta methods assign.
TfForEditCTeOS::TfForEditCTeOS(TfDmCTeOS* dm, QWidget* parent) : TfForEditPadrao(parent), dm_(dm ? dm : fDmCTeOS)
{
    setObjectName("fForEditCTeOS");
    resize(1000, 680);
    fFrCTeOS = Novo<QTabWidget>(Lcg_Dados, "fFrCTeOS");
    const std::pair<const char*, const char*> abas[] = {{"TabSheetCTeOS_Dados", "Dados Gerais"},
                                                        {"TabSheetCTeOS_ImpServ", "Impostos e Serviços"},
                                                        {"TabSheetCTeOS_OutrasInform", "Outras Informações"},
                                                        {"TabSheetCTeOS_Observacoes", "Observações"}};
    std::vector<QWidget*> paginas;
    for (const auto& [nome, titulo] : abas) {
        auto* p = Novo<QWidget>(fFrCTeOS, nome);
        fFrCTeOS->addTab(p, QString::fromUtf8(titulo));
        paginas.push_back(p);
    }
    // The pages are taken by position, so these four calls must follow the order of the abas array
    // above.
    montaDados(paginas[0]);
    montaImpServ(paginas[1]);
    montaOutras(paginas[2]);
    montaObservacoes(paginas[3]);
    Lcg_DadosLayout->addRow(fFrCTeOS);

    // The first two connections form a chain. Typing 1000,00 as the value of the service sets the
    // amount to receive to 1000,00, and that change sets the ICMS base to 1000,00. An amount to
    // receive typed afterwards, say 900,00, moves the base to 900,00 and leaves the service value
    // alone.
    connect(EdValPrestServ, &QDoubleSpinBox::valueChanged, this, [this] { EdValPrestServPropertiesChange(); });
    connect(EdValReceber, &QDoubleSpinBox::valueChanged, this, [this] { EdValReceberPropertiesChange(); });
    connect(CbAutoCalc, &QCheckBox::toggled, this, [this] { CbAutoCalcPropertiesChange(); });
    // The ICMS block's rules are those of the CT-e's screens, the rate of the
    // two states from the tax table (connected after the two propagations
    // above: the value follows the final base).
    icms_ = new TCalculoICMS({CbAutoCalc, EdValReceber, EdValBasCalc, EdPercRedBasCalc, EdPercAliqICMS, EdValICMS,
                              EdValTotTrib, Fr_ST},
                             this);
    // Looks up the ICMS rate between two states. An id of zero or less means a state is not chosen
    // yet, and the answer is empty without a query.
    AliquotaICMS = [this](int origem, int destino) -> std::optional<Currency> {
        if (origem <= 0 || destino <= 0)
            return std::nullopt;
        // The data module is created at the first lookup with two valid states and kept for the
        // later ones.
        if (!aliq_)
            aliq_ = std::make_unique<TfDmICMSAliq>();
        aliq_->Consultar_ICMSAliq(origem, destino);
        auto& t = *aliq_->FDMemTableICMSAliq;
        // No row means no known rate, which is answered as empty and so stays distinct from a rate
        // of 0.
        if (!t.active() || t.recordCount() == 0)
            return std::nullopt;
        t.first();
        return Moeda(t, "VALOR");
    };
    // The states are read when the calculator asks, not when this is set up, so it works with the
    // current choice. The lookup goes through the AliquotaICMS member, which can be replaced; if
    // it is empty there is no rate.
    icms_->AliquotaDosEstados = [this]() -> std::optional<Currency> {
        if (!AliquotaICMS)
            return std::nullopt;
        return AliquotaICMS(Fr_UFOrigem->GetValorToInteger(), Fr_UFDestino->GetValorToInteger());
    };
    // The rate depends on both states and the calculation on the tax situation, so a change in any
    // of these three combos leads to the same recalculation.
    for (TfFrComboDataset* c : {Fr_ST, Fr_UFOrigem, Fr_UFDestino})
        connect(c, &TfFrComboDataset::valorMudou, this, [this] { ExecutaProtegido([this] { icms_->TributacaoMudou(); }); });
    // Ticks every 200 ms for as long as the form exists, shown or not. A change of PermitidoEditar
    // thus reaches the detail lists within about a fifth of a second, with no explicit call.
    auto* ocioso = new QTimer(this);
    connect(ocioso, &QTimer::timeout, this, [this] { ApplicationEventsIdle(); });
    ocioso->start(200);
    lbSituacaoDocumento = NovoAvisoSituacao(this, LayoutControlGroup_Root);
    Criado();
}

TfForEditCTeOS::~TfForEditCTeOS()
{
    // Compared first, so that destroying some other instance does not clear the pointer to the
    // shared one.
    if (fForEditCTeOS == this)
        fForEditCTeOS = nullptr;
}

// Lays the tab out as a grid of two columns. Rows 0 to 2 hold the general data, origin and
// destination on the left, with transport, chartering and route on the right; row 3 holds the two
// memos across both columns.
void TfForEditCTeOS::montaDados(QWidget* aba)
{
    auto* l = new QGridLayout(aba);
    auto* f = new QFormLayout;
    Ed_Serie = Novo<QLineEdit>(aba, "Ed_Serie");
    Ed_Serie->setMaxLength(3);
    Fr_Cb_Fin = Novo<TfFrComboDataset>(aba, "Fr_Cb_Fin");
    Fr_Tomador = Novo<TfFrEditCombo>(aba, "Fr_Tomador");
    Fr_Motoristas = Novo<TfFrEditCombo>(aba, "Fr_Motoristas");
    Fr_Natop = Novo<TfFrEditCombo>(aba, "Fr_Natop");
    Fr_VeiculosAssoc = Novo<TfFrEditCombo>(aba, "Fr_VeiculosAssoc");
    f->addRow("Serie", Ed_Serie);
    f->addRow("Finalidade", Fr_Cb_Fin);
    f->addRow("Tomador do Serviço", Fr_Tomador);
    f->addRow("Motorista", Fr_Motoristas);
    f->addRow("Natureza de Operação", Fr_Natop);
    f->addRow("Veículos", Fr_VeiculosAssoc);
    l->addLayout(f, 0, 0);

    auto* transp = new QWidget(aba);
    auto* ft = new QFormLayout(transp);
    Fr_TipoServico = Novo<TfFrComboDataset>(transp, "Fr_TipoServico");
    Ed_Desc_Carga = Novo<QLineEdit>(transp, "Ed_Desc_Carga");
    Ed_Desc_Carga->setMaxLength(30);
    Ed_QuantCarga = Numero(transp, "Ed_QuantCarga", 4);
    ft->addRow("Tipo do Serviço", Fr_TipoServico);
    ft->addRow("Descrição da Carga", Ed_Desc_Carga);
    ft->addRow("Quantidade de Carga", Ed_QuantCarga);
    l->addWidget(Grupo(aba, "Informações sobre o Transporte", transp), 0, 1);

    auto* fret = new QWidget(aba);
    auto* ff = new QFormLayout(fret);
    Fr_TipoFretamento = Novo<TfFrComboDataset>(fret, "Fr_TipoFretamento");
    EdDataFretamento = Novo<TDateEdit>(fret, "EdDataFretamento");
    EdHoraFretamento = Novo<TTimeEdit>(fret, "EdHoraFretamento");
    ff->addRow("Tipo de Fretamento", Fr_TipoFretamento);
    ff->addRow("Data", EdDataFretamento);
    ff->addRow("Hora", EdHoraFretamento);
    l->addWidget(Grupo(aba, "Dados do fretamento (apenas para Transporte de Pessoas)", fret), 1, 1);

    // Builds one group of state and city, for the origin and again for the destination. The two
    // combos come in as references to the member pointers, because the lambda assigns the members
    // themselves.
    auto lugar = [&](const char* titulo, TfFrComboDataset*& uf, TfFrEditCombo*& cidade, const char* nomeUf,
                     const char* nomeCidade, int linha) {
        auto* w = new QWidget(aba);
        auto* fl = new QFormLayout(w);
        uf = Novo<TfFrComboDataset>(w, nomeUf);
        cidade = Novo<TfFrEditCombo>(w, nomeCidade);
        fl->addRow("UF", uf);
        fl->addRow("Cidade", cidade);
        l->addWidget(Grupo(aba, titulo, w), linha, 0);
    };
    lugar("Origem do Transporte", Fr_UFOrigem, Fr_CidadeOrigem, "Fr_UFOrigem", "Fr_CidadeOrigem", 1);
    lugar("Destino do Transporte", Fr_UFDestino, Fr_CidadeDestino, "Fr_UFDestino", "Fr_CidadeDestino", 2);

    Fr_InfPercurso = Novo<TfFrListPadrao>(aba, "Fr_InfPercurso");
    l->addWidget(Grupo(aba, "Informações do Percurso", Fr_InfPercurso), 2, 1);
    auto* memos = new QFormLayout;
    MemoCaractAdicionalTransp = Novo<QPlainTextEdit>(aba, "MemoCaractAdicionalTransp");
    MemoCaracAdicServ = Novo<QPlainTextEdit>(aba, "MemoCaracAdicServ");
    for (auto* m : {MemoCaractAdicionalTransp, MemoCaracAdicServ}) m->setMaximumHeight(48);
    memos->addRow("Características Adicionais do Transporte", MemoCaractAdicionalTransp);
    memos->addRow("Característica Adicional do Serviço", MemoCaracAdicServ);
    l->addLayout(memos, 3, 0, 1, 2);
}

void TfForEditCTeOS::montaImpServ(QWidget* aba)
{
    auto* l = new QGridLayout(aba);
    auto* tot = new QWidget(aba);
    auto* g = new QGridLayout(tot);
    CbAutoCalc = Novo<QCheckBox>(tot, "CbAutoCalc");
    CbAutoCalc->setText("Cálculo automático");
    EdValPrestServ = Moeda(tot, "EdValPrestServ");
    EdValReceber = Moeda(tot, "EdValReceber");
    Fr_ST = Novo<TfFrComboDataset>(tot, "Fr_ST");
    EdValBasCalc = Moeda(tot, "EdValBasCalc");
    EdPercRedBasCalc = Numero(tot, "EdPercRedBasCalc", 2);
    EdPercAliqICMS = Numero(tot, "EdPercAliqICMS", 2);
    EdValICMS = Moeda(tot, "EdValICMS");
    EdValCredPresumido = Moeda(tot, "EdValCredPresumido");
    EdValTotTrib = Moeda(tot, "EdValTotTrib");
    const std::pair<const char*, QWidget*> campos[] = {
        {"Valor Total da Prest. do Serviço", EdValPrestServ}, {"Valor a Receber", EdValReceber},
        {"Situação Tributária", Fr_ST},                        {"R$ Base de Cálculo ICMS", EdValBasCalc},
        {"% Red. Base ICMS", EdPercRedBasCalc},                {"% ICMS", EdPercAliqICMS},
        {"R$ ICMS", EdValICMS},                                {"R$ Cred. Outorgado/Presumido", EdValCredPresumido},
        {"R$ Total Tributos", EdValTotTrib}};
    g->addWidget(CbAutoCalc, 0, 0);
    int i = 0;
    for (const auto& [rotulo, w] : campos) {
        // Five fields to a line, each label one row above its editor; row 0 belongs to the check
        // box. For "R$ ICMS", i is 6: 6 / 5 gives 1, so the label goes to row 3, column 1, and the
        // editor to row 4. Nine fields end at row 4, which leaves row 6 free for the note; an
        // eleventh field would put its label on row 5 and its editor on the note's row.
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), tot), 1 + (i / 5) * 2, i % 5);
        g->addWidget(w, 2 + (i / 5) * 2, i % 5);
        ++i;
    }
    auto* nota = new QLabel("Nota: Valor aproximado total de tributos federais, estaduais e municipais conforme "
                            "disposto na Lei n° 12.741/12.",
                            tot);
    g->addWidget(nota, 6, 0, 1, 5);
    l->addWidget(Grupo(aba, "Totais do CT-e", tot), 0, 0, 1, 2);

    auto* fin = new QWidget(aba);
    auto* fl = new QGridLayout(fin);
    Fr_CTeOS_CompValPrest = Novo<TfFrListPadrao>(fin, "Fr_CTeOS_CompValPrest");
    Fr_CTeOS_Duplicatas = Novo<TfFrListPadrao>(fin, "Fr_CTeOS_Duplicatas");
    Fr_CondPag = Novo<TfFrEditCombo>(fin, "Fr_CondPag");
    fl->addWidget(new QLabel("Componentes do Valor da Prestação", fin), 0, 0);
    fl->addWidget(new QLabel("Duplicatas", fin), 0, 1);
    fl->addWidget(Fr_CTeOS_CompValPrest, 1, 0);
    fl->addWidget(Fr_CTeOS_Duplicatas, 1, 1);
    fl->addWidget(new QLabel("Condições de Pagamento", fin), 2, 0);
    fl->addWidget(Fr_CondPag, 3, 0);
    l->addWidget(Grupo(aba, "Financeiro", fin), 1, 0, 1, 2);
    MemoInfoAdic = Novo<QPlainTextEdit>(aba, "MemoInfoAdic");
    MemoInfoAdic->setMaximumHeight(60);
    l->addWidget(Grupo(aba, "Informações Adicionais de Interesse do Fisco", MemoInfoAdic), 2, 0, 1, 2);
}

void TfForEditCTeOS::montaOutras(QWidget* aba)
{
    auto* l = new QVBoxLayout(aba);
    Fr_CTeOS_InfDoc = Novo<TfFrListPadrao>(aba, "Fr_CTeOS_InfDoc");
    Fr_CTeOS_Seguro = Novo<TfFrListPadrao>(aba, "Fr_CTeOS_Seguro");
    l->addWidget(Grupo(aba, "Informações dos Documentos Referenciados", Fr_CTeOS_InfDoc));
    l->addWidget(Grupo(aba, "Informações do Seguro da Carga", Fr_CTeOS_Seguro));
}

void TfForEditCTeOS::montaObservacoes(QWidget* aba)
{
    auto* l = new QVBoxLayout(aba);
    FrCTeOS_ObsCont = Novo<TfFrListPadrao>(aba, "FrCTeOS_ObsCont");
    FrCTeOS_ObsFisco = Novo<TfFrListPadrao>(aba, "FrCTeOS_ObsFisco");
    memoObservGeral = Novo<QPlainTextEdit>(aba, "memoObservGeral");
    memoObservGeral->setMaximumHeight(80);
    l->addWidget(Grupo(aba, "Observações de Interesse do Contribuinte", FrCTeOS_ObsCont));
    l->addWidget(Grupo(aba, "Observações de Interesse do Fisco", FrCTeOS_ObsFisco));
    l->addWidget(Grupo(aba, "Observações Gerais", memoObservGeral));
    // Upper case, at most 2000 characters.
    connect(memoObservGeral, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = memoObservGeral->toPlainText();
        // The cut comes after the upper-casing because that can lengthen the text: "ß" becomes
        // "SS".
        const QString u = t.toUpper().left(2000);
        if (t != u) {
            // Setting the text would fire textChanged again from inside its own handler, so the
            // memo's signals are held until the block ends. setPlainText also sends the cursor to
            // the start, hence the move to the end, where typing goes on.
            QSignalBlocker b(memoObservGeral);
            memoObservGeral->setPlainText(u);
            memoObservGeral->moveCursor(QTextCursor::End);
        }
    });
}

// ApplicationEventsIdle walks this set to pass on the edit permission. A new detail list has to be
// added here as well as in ligaListas and Show.
std::vector<TfFrListPadrao*> TfForEditCTeOS::ListasDetalhe() const
{
    return {Fr_InfPercurso,  Fr_CTeOS_CompValPrest, Fr_CTeOS_Duplicatas, Fr_CTeOS_InfDoc,
            Fr_CTeOS_Seguro, FrCTeOS_ObsCont,       FrCTeOS_ObsFisco};
}

void TfForEditCTeOS::On_Create()
{
    TfForEditPadrao::On_Create();
    Fr_Cb_Fin->Listar_Cte_FinalidadeEmissao();
    Fr_Tomador->Listar_Clientes();
    Fr_Motoristas->Listar_Motorista();
    Fr_Natop->Listar_NatOpCte();
    Fr_VeiculosAssoc->Listar_VeicAssoc();
    Fr_TipoServico->Listar_CTeOSTipoServ();
    Fr_TipoFretamento->Listar_CTeOSTipoFretamento();
    Fr_UFOrigem->Listar_UnidadesFederais();
    Fr_UFDestino->Listar_UnidadesFederais();
    Fr_CondPag->Listar_CondPag();
    // A failure to load the tax situations is reported and goes no further: the remaining
    // connections and the detail lists are still set up.
    try {
        ListarSituacoesTributarias(*Fr_ST,
                                   ConsultaServidorCTe("TfSMSitTributaria/SitTributaria/" + std::to_string(EmpresaId)));
    } catch (const std::exception& e) {
        TrataErro("Não foi possível carregar as situações tributárias.", e);
    }
    // Connected after the state combos are filled, so filling them does not request cities. From
    // here on, a change of state lists the cities of that state in the combo beside it.
    connect(Fr_TipoFretamento->cbDataSet, &QComboBox::currentIndexChanged, this, [this] { Fr_TipoFretamentoChange(); });
    connect(Fr_UFOrigem->cbDataSet, &QComboBox::currentIndexChanged, this,
            [this] { Fr_CidadeOrigem->Listar_Cidades(Fr_UFOrigem->GetValorToInteger()); });
    connect(Fr_UFDestino->cbDataSet, &QComboBox::currentIndexChanged, this,
            [this] { Fr_CidadeDestino->Listar_Cidades(Fr_UFDestino->GetValorToInteger()); });
    ligaListas();
}

// Ties each list frame to its table, its row editor and the method that deletes its rows. All are
// linked to the header table through CONHECIMENTO_OS_ID.
void TfForEditCTeOS::ligaListas()
{
    auto& dm = *dm_;
    auto* os = dm.FDMemTableCTeOS.get();
    struct Def {
        TfFrListPadrao* frame;
        pd::Dataset* tabela;
        const TDeclEdicao& decl;
        bool (TfDmCTeOS::*exclui)(int);
    };
    const Def defs[] = {
        {Fr_InfPercurso, dm.FDMemTableCTeOSInfPercurso.get(), DeclInfPercurso(), &TfDmCTeOS::Excluir_CTeOSInfPercurso},
        {Fr_CTeOS_CompValPrest, dm.FDMemTableCTeOSCompValPrest.get(), DeclCompValPrest(),
         &TfDmCTeOS::Excluir_CTeOSCompValPrest},
        {Fr_CTeOS_Duplicatas, dm.FDMemTableCTeOSDuplicata.get(), DeclDuplicata(), &TfDmCTeOS::Excluir_CTeOSDuplicata},
        {Fr_CTeOS_InfDoc, dm.FDMemTableCTeOSInfDoc.get(), DeclInfDoc(), &TfDmCTeOS::Excluir_CTeOSInfDoc},
        {Fr_CTeOS_Seguro, dm.FDMemTableCTeOSSeguro.get(), DeclSeguro(), &TfDmCTeOS::Excluir_CTeOSSeguro},
        {FrCTeOS_ObsCont, dm.FDMemTableCTeOSObsCont.get(), DeclObsCont(), &TfDmCTeOS::Excluir_CTeOSObsCont},
        {FrCTeOS_ObsFisco, dm.FDMemTableCTeOSObsFisco.get(), DeclObsFisco(), &TfDmCTeOS::Excluir_CTeOSObsFisco},
    };
    for (const auto& d : defs) {
        // Copied out of the local array because the lambda below runs later, when defs no longer
        // exists. PermitidoEditar is read through this at the time of the call, so the list sees
        // its current value.
        auto exclui = d.exclui;
        LigaListaDetalheCTe(*d.frame, *d.tabela, d.decl, {"CONHECIMENTO_OS_ID", os},
                            [this, exclui](int id) { return (dm_->*exclui)(id); }, [this] { return PermitidoEditar; });
    }
}

void TfForEditCTeOS::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle("Inclusão/Edição de Conhecimento de Transporte Eletrônico - OS");
    // The form is reused, so without this it would reopen on the tab where it was last left.
    fFrCTeOS->setCurrentIndex(0);
    // Grids still held in grades_ mean they were built by an earlier Show with no On_Close since;
    // building them again would double them.
    if (!grades_.empty())
        return;
    auto& dm = *dm_;
    // The grid class travels as an empty type_identity argument, from which the lambda takes G.
    // Each grid works on the raw pointer of its table, so the data module has to outlive the
    // grids, which stay in grades_ until On_Close.
    auto grade = [&](auto tipo, TfFrListPadrao* fr, const std::shared_ptr<pd::Dataset>& ds) {
        using G = typename decltype(tipo)::type;
        auto g = TDBGridModelo::Criar<G>(ds.get(), fr->fFrDbGrid->GridDBView);
        g->MontaColunas();
        grades_.push_back(std::move(g));
    };
    grade(std::type_identity<TDBGridCTeOS_InfPercurso>{}, Fr_InfPercurso, dm.FDMemTableCTeOSInfPercurso);
    grade(std::type_identity<TDBGridCTeOS_CompValPrest>{}, Fr_CTeOS_CompValPrest, dm.FDMemTableCTeOSCompValPrest);
    grade(std::type_identity<TDBGridCTeOS_Duplicata>{}, Fr_CTeOS_Duplicatas, dm.FDMemTableCTeOSDuplicata);
    grade(std::type_identity<TDBGridCTeOS_InfDoc>{}, Fr_CTeOS_InfDoc, dm.FDMemTableCTeOSInfDoc);
    grade(std::type_identity<TDBGridCTeOS_Seguro>{}, Fr_CTeOS_Seguro, dm.FDMemTableCTeOSSeguro);
    grade(std::type_identity<TDBGridCTeOS_ObsCont>{}, FrCTeOS_ObsCont, dm.FDMemTableCTeOSObsCont);
    grade(std::type_identity<TDBGridCTeOS_ObsFisco>{}, FrCTeOS_ObsFisco, dm.FDMemTableCTeOSObsFisco);
}

void TfForEditCTeOS::On_Close()
{
    // An insertion or edit still pending is cancelled before the query below, so that it does not
    // linger in the data module shared with the next opening.
    if (dm_->DB_Incluindo() || dm_->DB_Editando())
        dm_->Cancelar();
    // Whatever this query throws is dropped on purpose: the grids must still be released and the
    // base class must still close the form.
    try {
        dm_->ConsultarCTeOS(0, 0, 0, 0, "", "", "");
    } catch (...) {
    }
    grades_.clear();
    TfForEditPadrao::On_Close();
}

void TfForEditCTeOS::ApplicationEventsIdle()
{
    for (auto* l : ListasDetalhe()) {
        // The form's permission is copied before the list's own idle step runs, so that step
        // already works with the current value.
        l->PermitidoEditar = PermitidoEditar;
        l->ApplicationEventsIdle();
    }
}

// ---------------------------------------------------------------- record life cycle

void TfForEditCTeOS::Incluir()
{
    // Cleared because the form is reused: a true left by an earlier save would make Gravar close
    // the screen even when the new save fails. Modificar does the same.
    gravou_ = false;
    TfForEditPadrao::Incluir();
    dm_->Incluir();
}

void TfForEditCTeOS::Modificar(int AID)
{
    gravou_ = false;
    TfForEditPadrao::Modificar(AID);
    // The data module has to load the record before Carregar, which takes its values from the
    // header table.
    dm_->Modificar(AID);
    Carregar(AID);
}

// The change handlers stay active here, unlike in Carregar. Clearing the service value also clears
// the amount to receive and the base, which is harmless as the loop sets all of them to zero.
void TfForEditCTeOS::Limpar()
{
    Ed_Desc_Carga->clear();
    Ed_QuantCarga->setValue(0);
    Ed_Serie->setText("1");
    Fr_Cb_Fin->SetValor(pd::Value{int64_t{0}});
    Fr_TipoServico->SetValor(pd::Value{int64_t{0}});
    Fr_UFOrigem->SetValor(pd::Value{int64_t{0}});
    Fr_UFDestino->SetValor(pd::Value{int64_t{0}});
    for (auto* c : {Fr_CidadeOrigem, Fr_CidadeDestino, Fr_Motoristas, Fr_Natop, Fr_Tomador, Fr_VeiculosAssoc,
                    Fr_CondPag})
        c->SetValor("");
    MemoCaractAdicionalTransp->clear();
    MemoCaracAdicServ->clear();
    for (auto* e : {EdValPrestServ, EdValReceber, EdValBasCalc, EdValICMS, EdValCredPresumido, EdValTotTrib})
        e->setValue(0);
    EdPercRedBasCalc->setValue(0);
    EdPercAliqICMS->setValue(0);
    Fr_ST->SetValor(pd::Value{int64_t{0}});
    MemoInfoAdic->clear();
    memoObservGeral->clear();
}

void TfForEditCTeOS::SetaValorDefault()
{
    Ed_Serie->setText("1");
    Fr_TipoFretamento->SetIndexByCaption("Eventual");
    // Called directly because the combo signals only a change of index: if "Eventual" was already
    // selected, nothing else would set the date and time editors.
    Fr_TipoFretamentoChange();
    if (!fDmEmpresas)
        return;
    try {
        fDmEmpresas->ConsultarEmpresas_Detalhes(EmpresaId);
        auto& end = *fDmEmpresas->FDMemTableEnderecos;
        if (end.active() && end.recordCount() > 0) {
            // The first address of the company gives the state, used for both origin and
            // destination. With no address, or a state id of 0, both combos stay as they are.
            end.first();
            const int uf = static_cast<int>(Int(end, "ESTADOS_ID"));
            if (uf > 0) {
                Fr_UFOrigem->SetValor(pd::Value{int64_t{uf}});
                Fr_UFDestino->SetValor(pd::Value{int64_t{uf}});
            }
        }
    } catch (const std::exception& e) {
        TrataErro("Não foi possível configurar dados", e);
    }
}

// The id is not used: the values come from the row the data module has just loaded.
void TfForEditCTeOS::Carregar(int)
{
    // Both flags go up before the first editor is touched. Errors are caught inside, so the method
    // goes on to lower them; left up, they would stop typed values from being carried on.
    carregando_ = true;
    icms_->SetCarregando(true);
    try {
        auto& c = *dm_->FDMemTableCTeOS;
        Ed_Desc_Carga->setText(QString::fromStdString(Txt(c, "DESC_SERVICO")));
        Ed_QuantCarga->setValue(Moeda(c, "QUANT_CARGA").toDouble());
        Ed_Serie->setText(QString::fromStdString(Txt(c, "SERIE")));
        Fr_Cb_Fin->SetValor(pd::Value{Int(c, "FINALIDADE_ID")});
        // Each state is set before its city, because a change of state lists the cities again; a
        // city set first would have its list replaced afterwards.
        Fr_UFOrigem->SetValor(pd::Value{Int(c, "UF_ORIG_ID")});
        Fr_CidadeOrigem->SetValor(Txt(c, "MUNICIPIOS_ID_ORIGEM"));
        Fr_UFDestino->SetValor(pd::Value{Int(c, "UF_DEST_ID")});
        Fr_CidadeDestino->SetValor(Txt(c, "MUNICIPIOS_ID_DESTINO"));
        Fr_Motoristas->SetValor(Txt(c, "MOTORISTAS_ID"));
        Fr_Natop->SetValor(Txt(c, "NATOP_ID"));
        Fr_TipoServico->SetValor(pd::Value{Int(c, "TIPO_SERVICO")});
        Fr_Tomador->SetValor(Txt(c, "TOMADOR_ID"));
        Fr_VeiculosAssoc->SetValor(Txt(c, "VEICULOSASSOC_ID"));
        Fr_TipoFretamento->SetValor(pd::Value{Int(c, "TIPO_FRETAMENTO_ID")});
        if (auto d = Data(c, "DATA_FRETAMENTO"))
            EdDataFretamento->setDate(QDate(d->date.year, d->date.month, d->date.day));
        if (auto h = Hora(c, "HORA_FRETAMENTO"))
            EdHoraFretamento->setTime(QTime(h->time.hour, h->time.minute, h->time.second));
        LinhaMemo(MemoCaracAdicServ, Txt(c, "CARAC_SERV"));
        LinhaMemo(MemoCaractAdicionalTransp, Txt(c, "CARAC_TRANS"));
        EdValReceber->setValue(Moeda(c, "VAL_RECEB").toDouble());
        // Set after the amount to receive, and here the loading flag matters. For a record with
        // 1000,00 of service and 900,00 to receive, the change handler would otherwise overwrite
        // the 900,00 with 1000,00.
        EdValPrestServ->setValue(Moeda(c, "VAL_TOTPREST").toDouble());
        Fr_ST->SetValor(pd::Value{Int(c, "ST_ID")});
        EdPercAliqICMS->setValue(Moeda(c, "PERC_ALIQUOTA_ICMS").toDouble());
        EdValCredPresumido->setValue(Moeda(c, "VAL_CRED").toDouble());
        EdValICMS->setValue(Moeda(c, "VAL_ICMS").toDouble());
        EdPercRedBasCalc->setValue(Moeda(c, "PERC_RED_BC").toDouble());
        EdValBasCalc->setValue(Moeda(c, "VAL_BASE_CALC_ICMS").toDouble());
        EdValTotTrib->setValue(Moeda(c, "VAL_TOTTRIB").toDouble());
        Fr_CondPag->SetValor(Txt(c, "CONDPAG_ID"));
        LinhaMemo(MemoInfoAdic, Txt(c, "INF_ADFISCO"));
        LinhaMemo(memoObservGeral, Txt(c, "OBSERV_GERAL"));
    } catch (const std::exception& e) {
        TrataErro("Não foi possível configurar dados", e);
    }
    carregando_ = false;
    icms_->SetCarregando(false);
}

void TfForEditCTeOS::Gravar()
{
    try {
        auto& c = *dm_->FDMemTableCTeOS;
        // Fields can be written only in edit or insert state. A loaded row still in browse is put
        // into edit; a record from Incluir that is already being inserted is left as it is.
        if (c.state() == pd::State::Browse && c.recordCount() > 0)
            c.edit();
        EscreveTexto(c, "DESC_SERVICO", Ed_Desc_Carga->text().toStdString());
        EscreveMoeda(c, "QUANT_CARGA", DoEdit(Ed_QuantCarga));
        EscreveTexto(c, "SERIE", Ed_Serie->text().toStdString());
        EscreveInteiro(c, "FINALIDADE_ID", Fr_Cb_Fin->GetValorToInteger());
        EscreveInteiro(c, "MUNICIPIOS_ID_ORIGEM", Fr_CidadeOrigem->GetValorToInteger());
        EscreveInteiro(c, "MUNICIPIOS_ID_DESTINO", Fr_CidadeDestino->GetValorToInteger());
        EscreveInteiro(c, "MOTORISTAS_ID", Fr_Motoristas->GetValorToInteger());
        EscreveInteiro(c, "NATOP_ID", Fr_Natop->GetValorToInteger());
        EscreveInteiro(c, "TIPO_SERVICO", Fr_TipoServico->GetValorToInteger());
        EscreveInteiro(c, "TOMADOR_ID", Fr_Tomador->GetValorToInteger());
        EscreveInteiro(c, "VEICULOSASSOC_ID", Fr_VeiculosAssoc->GetValorToInteger());
        EscreveInteiro(c, "TIPO_FRETAMENTO_ID", Fr_TipoFretamento->GetValorToInteger());
        // An empty date or time is written as an empty string; otherwise the text goes as the
        // editor shows it.
        EscreveTexto(c, "DATA_FRETAMENTO", EdDataFretamento->Vazio() ? std::string() : EdDataFretamento->text().toStdString());
        EscreveTexto(c, "HORA_FRETAMENTO", EdHoraFretamento->Vazio() ? std::string() : EdHoraFretamento->text().toStdString());
        EscreveTexto(c, "CARAC_SERV", TextoMemo(MemoCaracAdicServ));
        EscreveTexto(c, "CARAC_TRANS", TextoMemo(MemoCaractAdicionalTransp));
        EscreveMoeda(c, "VAL_RECEB", DoEdit(EdValReceber));
        EscreveMoeda(c, "VAL_TOTPREST", DoEdit(EdValPrestServ));
        EscreveInteiro(c, "ST_ID", Fr_ST->GetValorToInteger());
        EscreveMoeda(c, "PERC_ALIQUOTA_ICMS", DoEdit(EdPercAliqICMS));
        EscreveMoeda(c, "VAL_CRED", DoEdit(EdValCredPresumido));
        EscreveMoeda(c, "VAL_ICMS", DoEdit(EdValICMS));
        EscreveMoeda(c, "PERC_RED_BC", DoEdit(EdPercRedBasCalc));
        EscreveMoeda(c, "VAL_BASE_CALC_ICMS", DoEdit(EdValBasCalc));
        EscreveMoeda(c, "VAL_TOTTRIB", DoEdit(EdValTotTrib));
        EscreveInteiro(c, "CONDPAG_ID", Fr_CondPag->GetValorToInteger());
        EscreveTexto(c, "INF_ADFISCO", TextoMemo(MemoInfoAdic));
        EscreveTexto(c, "OBSERV_GERAL", TextoMemo(memoObservGeral));
        if (dm_->Gravar()) {
            // Set before the question about issuing: if issuing throws, the record is already
            // saved and the screen still closes.
            gravou_ = true;
            MensagemInformacao("Dado gravado com sucesso");
            const int id = dm_->Id_Retorno;
            // Issuing is offered only when the save returned an id, and "No" is the default
            // answer. The state of the automatic calculation box goes along with the request.
            if (id > 0 &&
                MensagemConfirmacao("Deseja emitir o CT-e OS agora?", mbSim | mbNao, 0, mrNo) == mrYes)
                dm_->EmitirCTeOS(id, CbAutoCalc->isChecked());
        } else if (!dm_->UltimaFalhaAvisada) {
            // Shown only when the data module has not already told the user about the failure, so
            // that one failure does not give two messages.
            MensagemErro("Não foi possível gravar dados");
        }
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível gravar dados", &e);
    }
    // A save that did not go through keeps the screen open with what was typed.
    if (gravou_)
        Fechar();
}

// ---------------------------------------------------------------- the rules of the screen

// Typing the values carries them on; loading a record keeps its own.
void TfForEditCTeOS::EdValPrestServPropertiesChange()
{
    if (!carregando_)
        EdValReceber->setValue(EdValPrestServ->value());
}

void TfForEditCTeOS::EdValReceberPropertiesChange()
{
    if (!carregando_)
        EdValBasCalc->setValue(EdValReceber->value());
}

// Entering "R$ ICMS" (the box unticked): computed unless the clerk typed it
// after the last change of what it comes from.
void TfForEditCTeOS::EdValICMSEnter() { icms_->AoEntrarNoICMS(); }

// With the box ticked, the base, reduction, rate and ICMS value turn read-only and grey, and Tab
// passes over them. Unticking restores typing and the normal look. The amount to receive and the
// tax situation stay open in both cases.
void TfForEditCTeOS::CbAutoCalcPropertiesChange()
{
    const bool auto_ = CbAutoCalc->isChecked();
    for (QAbstractSpinBox* e : std::initializer_list<QAbstractSpinBox*>{EdValBasCalc, EdPercRedBasCalc, EdPercAliqICMS,
                                                                       EdValICMS}) {
        e->setReadOnly(auto_);
        e->setFocusPolicy(auto_ ? Qt::NoFocus : Qt::StrongFocus);
        e->setStyleSheet(auto_ ? "background-color: #e0e0e0;" : "");
    }
}

void TfForEditCTeOS::Fr_TipoFretamentoChange()
{
    // Decided by the caption shown, not by the id, so it depends on the list using exactly the
    // text "Eventual", as SetaValorDefault does.
    const bool eventual = Fr_TipoFretamento->GetValor_Texto() == "Eventual";
    EdDataFretamento->setEnabled(eventual);
    EdHoraFretamento->setEnabled(eventual);
}

// ---------------------------------------------------------------- opening

bool TfForEditCTeOS::AplicaSituacaoDocumento(bool permitido)
{
    // The letter of the CT-e OS as it was just loaded, not as the list showed it.
    const std::string letra = DB_Incluindo_Client() ? std::string() : Txt(*dm_->FDMemTableCTeOS, "C_STATUS");
    // A record being inserted has no situation yet and passes an empty letter. For the others the
    // letter comes from the header table, so this must run after Modificar has loaded it.
    return AplicaSituacao(*this, *lbSituacaoDocumento, "CT-e OS", letra, permitido);
}

// A code above zero opens that record; zero or less starts a new one. Exceptions from creating,
// loading or showing the form are reported here and do not reach the list that called.
void AbreEdicaoCTeOS(int codigo, bool somenteLeitura)
{
    try {
        if (!fForEditCTeOS)
            fForEditCTeOS = new TfForEditCTeOS();
        auto& f = *fForEditCTeOS;
        if (codigo > 0)
            f.Modificar(codigo);
        else
            f.Incluir();
        f.AplicaSituacaoDocumento(!somenteLeitura);
        ExibeFormModal(fForEditCTeOS);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
}

namespace {
// Runs during static initialisation and gives the list form its way to open this screen, so the
// list's code need not know this form. The constant exists only to make the assignment happen.
const bool instalado = [] {
    TfForListCTeOS::AbreEdicaoCTeOS = AbreEdicaoCTeOS;
    return true;
}();
} // namespace

} // namespace trandor::client
