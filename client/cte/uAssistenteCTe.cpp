/*
 * Runs a four-page wizard that enters one new CT-e into the shared data module. The constructor
 * only builds the controls; On_Create fills the lists and connects the events, and Show adds the
 * grids. AbreAssistenteCTe drives the cycle: Incluir opens a new record, the form is shown
 * modally, Gravar moves the controls into the record through ControlCTe and saves it, and On_Close
 * cancels what is still pending. The ICMS figures are left to a TCalculoICMS object, which asks
 * this form for the rate between the two states. The form in use is kept in fForEditCTe_Rapid.
 */
#include "client/cte/uAssistenteCTe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "client/cte/uSituacoesTributarias.h"
#include "client/cte/uControlCTe.h"
#include "client/cte/uDBGridCTe.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uForEditCTe_Detalhes.h"
#include "client/cte/uFrCTe.h"
#include "client/cte/uImportaCSVDialogo.h"
#include "client/cte/uLeituraCampos.h"
#include "client/cte/uRelogioFiscal.h"
#include "client/cte/uRegrasFrCTe.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrListPadrao.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

TfForEditCTe_Rapid* fForEditCTe_Rapid = nullptr;

namespace {
struct TPaginaAssistente {
    const char* titulo;
    const char* descricao;
    const char* info;
};
// Indexed by the tab position in WzCTe, so the rows must stay in the order in which the
// constructor adds the pages. A fifth page needs a row here and new limits in WzCTePageChanged.
const TPaginaAssistente kPaginas[] = {
    {"Dados do Transporte", "Insira os dados relativos à origem e destino dos transporte", "Transporte"},
    {"Dados da Carga", "Informe os dados relativos à quantidade de carga transportada", "Carga"},
    {"Dados do Transporte", "Informe os dados pertinentes aos documentos transportados", "Documentos"},
    {"Dados dos Valores ", "Insira os dados relativos ao valor de transporte e tributos", "Valores"},
};

using cte_tela::Moeda;
using cte_tela::Novo;
using cte_tela::Texto;

// The page must already have a QVBoxLayout: the cast is not checked, and a page without a layout
// would be a null pointer here. Groups appear in the order of the calls.
QFormLayout* Grupo(QWidget* pagina, const QString& titulo)
{
    auto* g = new QGroupBox(titulo, pagina);
    auto* l = new QFormLayout(g);
    static_cast<QVBoxLayout*>(pagina->layout())->addWidget(g);
    return l;
}

} // namespace

// Without a `dm` the form works on the global data module fDmCTe; when that is missing too, it
// throws before any control of the wizard is built.
TfForEditCTe_Rapid::TfForEditCTe_Rapid(TfDmCTe* dm, QWidget* parent)
    : TfForEditPadrao(parent), dm_(dm ? dm : fDmCTe)
{
    if (!dm_)
        throw std::runtime_error("O módulo de dados do CT-e não foi criado.");
    // The first instance takes the global pointer and a later one leaves it alone, which is why
    // the destructor clears it only when it points to itself.
    if (!fForEditCTe_Rapid)
        fForEditCTe_Rapid = this;
    setObjectName("fForEditCTe_Rapid");
    resize(900, 640);
    Lcg_Dados->hide();
    NavBar->hide();   // the wizard's buttons take the place of the options panel

    auto* raiz = new QWidget(this);
    auto* v = new QVBoxLayout(raiz);
    lbTituloPagina = Novo<QLabel>(raiz, "lbTituloPagina");
    lbTituloPagina->setTextFormat(Qt::RichText);
    lbInfo = Novo<QLabel>(raiz, "lbInfo");
    v->addWidget(lbTituloPagina);
    v->addWidget(lbInfo);
    WzCTe = Novo<QTabWidget>(raiz, "WzCTe");
    // With the tabs hidden, the user moves with the wizard's buttons and the headings above take
    // the place of the tab captions.
    WzCTe->tabBar()->hide();
    v->addWidget(WzCTe, 1);
    // Takes the member pointer by reference, so the call both creates the page and assigns the
    // field.
    auto pagina = [&](QWidget*& p, const char* nome) {
        p = Novo<QWidget>(WzCTe, nome);
        // A layout built with a widget as parent installs itself on it; Grupo depends on this one.
        new QVBoxLayout(p);
        WzCTe->addTab(p, QString::fromUtf8(nome));
    };
    pagina(PageTransp, "PageTransp");
    pagina(PageCarga, "PageCarga");
    pagina(PageDocumentos, "PageDocumentos");
    pagina(PageFinal, "PageFinal");

    // Page 1: transport
    auto* e = Grupo(PageTransp, "Emissão");
    Ed_Data = Novo<TDateEdit>(PageTransp, "Ed_Data");
    Ed_Hora = Novo<TTimeEdit>(PageTransp, "Ed_Hora");
    edSerie = Texto(PageTransp, "edSerie", 3);
    FrAmbiente = Novo<TfFrComboDataset>(PageTransp, "FrAmbiente");
    FrCfop = Novo<TfFrEditCombo>(PageTransp, "FrCfop");
    e->addRow("Data", Ed_Data);
    e->addRow("Hora", Ed_Hora);
    e->addRow("Série", edSerie);
    e->addRow("Ambiente", FrAmbiente);
    e->addRow("CFOP", FrCfop);
    auto* p = Grupo(PageTransp, "Partes");
    FrRemetente = Novo<TfFrEditCombo>(PageTransp, "FrRemetente");
    FrDestinatario = Novo<TfFrEditCombo>(PageTransp, "FrDestinatario");
    FrExpedidor = Novo<TfFrEditCombo>(PageTransp, "FrExpedidor");
    FrRecebedor = Novo<TfFrEditCombo>(PageTransp, "FrRecebedor");
    FrTipoTomador = Novo<TfFrComboDataset>(PageTransp, "FrTipoTomador");
    FrTomador = Novo<TfFrEditCombo>(PageTransp, "FrTomador");
    p->addRow("Remetente", FrRemetente);
    p->addRow("Destinatário", FrDestinatario);
    p->addRow("Expedidor", FrExpedidor);
    p->addRow("Recebedor", FrRecebedor);
    p->addRow("Quem é o tomador?", FrTipoTomador);
    p->addRow("Tomador", FrTomador);
    FrOrigem = Novo<TfFrRegionalUF>(PageTransp, "FrOrigem");
    Grupo(PageTransp, "Origem")->addRow(FrOrigem);
    FrDestino = Novo<TfFrRegionalUF>(PageTransp, "FrDestino");
    Grupo(PageTransp, "Destino")->addRow(FrDestino);

    // Page 2: cargo
    auto* c = Grupo(PageCarga, "Carga");
    edProdPredom = Texto(PageCarga, "edProdPredom", 60);
    edProdOutCarac = Texto(PageCarga, "edProdOutCarac", 30);
    edValCarga = Moeda(PageCarga, "edValCarga");
    FrSeguradora = Novo<TfFrEditCombo>(PageCarga, "FrSeguradora");
    c->addRow("Produto Predominante", edProdPredom);
    c->addRow("Outras Caracteristicas", edProdOutCarac);
    c->addRow("Valor Carga", edValCarga);
    c->addRow("Seguradora", FrSeguradora);
    FrListQuantCarga = Novo<TfFrListPadrao>(PageCarga, "FrListQuantCarga");
    Grupo(PageCarga, "Quantidades de Carga")->addRow(FrListQuantCarga);

    // Page 3: documents (the three kinds may hold rows together here)
    TabDocumentos = Novo<QTabWidget>(PageDocumentos, "TabDocumentos");
    Grupo(PageDocumentos, "Documentos Relacionados ao Transporte")->addRow(TabDocumentos);
    FrNfe = Novo<TfFrListPadrao>(TabDocumentos, "FrNfe");
    FrNf = Novo<TfFrListPadrao>(TabDocumentos, "FrNf");
    FrOutro = Novo<TfFrListPadrao>(TabDocumentos, "FrOutro");
    TabDocumentos->addTab(FrNfe, "NF-e");
    TabDocumentos->addTab(FrNf, "NF");
    TabDocumentos->addTab(FrOutro, "Outros");

    // Page 4: values
    auto* s = Grupo(PageFinal, "Prestação do Serviço");
    edValTotPrestServ = Moeda(PageFinal, "edValTotPrestServ");
    edValReceb = Moeda(PageFinal, "edValReceb");
    edValTotProd = Moeda(PageFinal, "edValTotProd");
    s->addRow("Valor da Prestação do Serviço", edValTotPrestServ);
    s->addRow("Valor a Receber", edValReceb);
    FrFormaPag = Novo<TfFrComboDataset>(PageFinal, "FrFormaPag");
    s->addRow("Forma de Pagamento", FrFormaPag);
    s->addRow("R$ Total dos Tributos", edValTotProd);
    auto* nota = new QLabel("Nota: Valor aproximado total de tributos federais, estaduais e municipais, conforme "
                            "disposto na Lei n° 12.741/12.",
                            PageFinal);
    nota->setWordWrap(true);
    s->addRow(nota);
    auto* i = Grupo(PageFinal, "ICMS");
    FrSitTributaria = Novo<TfFrComboDataset>(PageFinal, "FrSitTributaria");
    cbAutoCalc = new QCheckBox("Cálculo automático", PageFinal);
    cbAutoCalc->setObjectName("cbAutoCalc");
    edPercAliqIcms = Moeda(PageFinal, "edPercAliqIcms");
    edPercRedBasCalcIcms = Moeda(PageFinal, "edPercRedBasCalcIcms");
    for (auto* p : {edPercAliqIcms, edPercRedBasCalcIcms}) p->SetDecimais(4, 2);   // percentages keep four decimals
    edValBasCalcIcms = Moeda(PageFinal, "edValBasCalcIcms");
    edValIcms = Moeda(PageFinal, "edValIcms");
    edValCredOutPres = Moeda(PageFinal, "edValCredOutPres");
    memoInfo = Novo<QPlainTextEdit>(PageFinal, "memoInfo");
    i->addRow("Situação Tributária", FrSitTributaria);
    i->addRow(cbAutoCalc);
    i->addRow("% ICMS", edPercAliqIcms);
    i->addRow("% Red. Base ICMS", edPercRedBasCalcIcms);
    i->addRow("R$ Base de Cálculo ICMS", edValBasCalcIcms);
    i->addRow("R$ ICMS", edValIcms);
    i->addRow("R$ Crédito Outorgado/Presumido", edValCredOutPres);
    i->addRow("Informações Adicionais de Interesse do Fisco", memoInfo);

    // The wizard's buttons under the pages, outside what scrolls: a page taller
    // than the screen scrolls and the buttons stay in view.
    auto* botoes = new QHBoxLayout;
    btVoltar = new QPushButton("&Voltar", this);
    btProximo = new QPushButton("&Próximo", this);
    btCancelar = new QPushButton("&Cancelar", this);
    btGravar = new QPushButton("&Gravar", this);
    botoes->addStretch(1);
    for (auto* b : {btVoltar, btProximo, btCancelar, btGravar})
        botoes->addWidget(b);
    LayoutControlGroup_Root->insertWidget(0, raiz, 1);
    LayoutControl->removeWidget(AreaRolagem);
    auto* coluna = new QVBoxLayout;
    // The stretch of 1 gives the spare height to the scroll area, while the button row below keeps
    // its natural height.
    coluna->addWidget(AreaRolagem, 1);
    coluna->addLayout(botoes);
    LayoutControl->insertLayout(0, coluna, 1);
    // Stays last, when all the controls that On_Create fills and connects exist.
    Criado();
}

TfForEditCTe_Rapid::~TfForEditCTe_Rapid()
{
    if (fForEditCTe_Rapid == this)
        fForEditCTe_Rapid = nullptr;
}

void TfForEditCTe_Rapid::On_Create()
{
    TfForEditPadrao::On_Create();
    // Turns a handler into a slot that runs through ExecutaProtegido, because an exception must
    // not escape from a slot into Qt's event loop. Used for the handlers that look up data,
    // calculate or save.
    auto protegido = [](std::function<void()> f) { return [f] { ExecutaProtegido(f); }; };
    FrAmbiente->Listar_Cte_AmbienteEmissao();
    // The clerk sees the environment but does not choose it; SetaValorDefault fills it in.
    FrAmbiente->SetHabilitado(false);
    FrCfop->Listar_NatOpCte();
    for (auto* c : {FrRemetente, FrDestinatario, FrExpedidor, FrRecebedor, FrTomador})
        c->Listar_Clientes();
    FrTipoTomador->Listar_Cte_TipoTomador();
    FrFormaPag->Listar_Cte_FormaPagto();
    FrSeguradora->Listar_Seguradora();
    // A failure here is reported and the form still opens, with the tax situations not loaded.
    try {
        ListarSituacoesTributarias(*FrSitTributaria,
                                   ConsultaServidorCTe("TfSMSitTributaria/SitTributaria/" + std::to_string(EmpresaId)));
    } catch (const std::exception& e) {
        TrataErro("Não foi possível carregar as situações tributárias.", e);
    }
    aliq_ = std::make_unique<TfDmICMSAliq>();
    // Kept as a replaceable function so that the rate can come from another source. This one
    // queries the register for the pair of states and takes VALOR from the first row.
    AliquotaICMS = [this](int o, int d) -> std::optional<trandor::Currency> {
        aliq_->Consultar_ICMSAliq(o, d);
        auto& t = *aliq_->FDMemTableICMSAliq;
        if (!t.active() || t.recordCount() == 0)
            return std::nullopt;
        t.first();
        return cte_campos::Moeda(t, "VALOR");
    };
    cbAutoCalc->setChecked(true);
    // Called by hand because the box was ticked before its signal was connected; otherwise the
    // fields would start out editable.
    cbAutoCalcPropertiesChange();
    connect(cbAutoCalc, &QCheckBox::toggled, this, [this] { cbAutoCalcPropertiesChange(); });
    // The values cascade one way: 1000 typed as the service value goes to the value to receive,
    // and from there to the ICMS base. Changing the value to receive alone moves the base but
    // leaves the service value as typed.
    connect(edValTotPrestServ, &QDoubleSpinBox::valueChanged, this, [this](double v) { edValReceb->setValue(v); });
    // Qt runs the slots of a signal in the order they were connected, so the base already holds
    // the new value when a handler connected later calculates with it.
    connect(edValReceb, &QDoubleSpinBox::valueChanged, this, [this](double v) { edValBasCalcIcms->setValue(v); });
    // The ICMS block's rules are those of the family's screens (connected
    // after the copy of the value into the base).
    icms_ = new TCalculoICMS({cbAutoCalc, edValReceb, edValBasCalcIcms, edPercRedBasCalcIcms, edPercAliqIcms,
                              edValIcms, edValTotProd, FrSitTributaria},
                             this);
    // The states are read at the moment of each calculation, origin first and destination second,
    // as AliquotaICMS expects them.
    icms_->AliquotaDosEstados = [this]() -> std::optional<trandor::Currency> {
        // Calling an empty std::function would throw, so a missing rate source counts as no rate.
        if (!AliquotaICMS)
            return std::nullopt;
        return AliquotaICMS(FrOrigem->FrUnidadesFederais->GetValorToInteger(),
                            FrDestino->FrUnidadesFederais->GetValorToInteger());
    };
    // A change of either state can change the rate, so it recalculates just as a new tax situation
    // does.
    for (auto* c : {FrOrigem->FrUnidadesFederais, FrDestino->FrUnidadesFederais, FrSitTributaria})
        connect(c, &TfFrComboDataset::valorMudou, this, protegido([this] { icms_->TributacaoMudou(); }));
    connect(FrRemetente, &TfFrEditComboDataset::selecionado, this, protegido([this] { Remetente_Change(); }));
    connect(FrDestinatario, &TfFrEditComboDataset::selecionado, this, protegido([this] { Destinatario_Change(); }));
    connect(FrTipoTomador, &TfFrComboDataset::valorMudou, this, protegido([this] { AtualizaTomador(); }));
    connect(WzCTe, &QTabWidget::currentChanged, this, [this] { WzCTePageChanged(); });
    connect(btVoltar, &QPushButton::clicked, this, [this] { IrParaPagina(WzCTe->currentIndex() - 1); });
    connect(btProximo, &QPushButton::clicked, this, [this] { IrParaPagina(WzCTe->currentIndex() + 1); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { Fechar(); });
    connect(btGravar, &QPushButton::clicked, this, protegido([this] { Gravar(); }));

    auto& dm = *dm_;
    auto* cte = dm.FDMemTableCTe.get();
    auto sempre = [] { return true; };
    // Ties each list on screen to its detail table, its edit declaration and the data module's
    // method that deletes one of its rows.
    struct Lista {
        TfFrListPadrao* frame;
        platform::dataset::Dataset* tabela;
        const TDeclEdicao& decl;
        bool (TfDmCTe::*exclui)(int);
    };
    for (const Lista& l : {Lista{FrListQuantCarga, dm.FDMemTableCTeQuantCarga.get(), DeclCTeQuantCarga(),
                                 &TfDmCTe::Excluir_CTeQuantCarga},
                           Lista{FrNfe, dm.FDMemTableCTeInfDocNFe.get(), DeclCTeInfDocNFe(), &TfDmCTe::Excluir_CTeInfDocNFe},
                           Lista{FrNf, dm.FDMemTableCTeInfDocNF.get(), DeclCTeInfDocNF(), &TfDmCTe::Excluir_CTeInfDocNF},
                           Lista{FrOutro, dm.FDMemTableCTeInfDocOutros.get(), DeclCTeInfDocOutros(),
                                 &TfDmCTe::Excluir_CTeInfDocOutros}}) {
        // Copied out of the loop element because the callback runs long after the loop has ended.
        auto exclui = l.exclui;
        // The main CT-e table is passed along with CONHECIMENTO_ID, the field that links the
        // detail rows to it.
        LigaListaDetalheCTe(*l.frame, *l.tabela, l.decl, {"CONHECIMENTO_ID", cte},
                            [this, exclui](int id) { return (dm_->*exclui)(id); }, sempre);
    }
    // Adds the import button to a list; `abre` is a plain function pointer, so capturing it by
    // value is enough. The NF list gets no such button.
    auto csv = [this](TfFrListPadrao* l, void (*abre)()) {
        auto* item = l->NovaAcaoDeAlteracao("nbiIncCSV", "Importação CSV");
        connect(item, &QToolButton::clicked, this, [abre] { ExecutaImportaCSV(abre); });
    };
    csv(FrNfe, AbreImportacaoCSVNFe);
    csv(FrOutro, AbreImportacaoCSVOutros);
    // Sets the first page's headings and button states, since no page change has fired yet.
    WzCTePageChanged();
}

void TfForEditCTe_Rapid::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle(windowTitle() + "Conhecimento de Transporte Eletrônico");
    // On_Close empties this vector, so the grids are built once per opening and not again when an
    // open form is shown a second time.
    if (grades_.empty()) {
        auto& dm = *dm_;
        // A lambda cannot be called with just a type, so std::type_identity carries the grid class
        // in as an empty argument and G unpacks it.
        auto cria = [this](auto tipo, TfFrListPadrao* l, platform::dataset::Dataset* ds) {
            using G = typename decltype(tipo)::type;
            auto g = TDBGridModelo::Criar<G>(ds, l->fFrDbGrid->GridDBView);
            g->MontaColunas();
            grades_.push_back(std::move(g));
        };
        cria(std::type_identity<TDBGridCTe_InfDoc_NF>{}, FrNf, dm.FDMemTableCTeInfDocNF.get());
        cria(std::type_identity<TDBGridCTe_InfDoc_NFe>{}, FrNfe, dm.FDMemTableCTeInfDocNFe.get());
        cria(std::type_identity<TDBGridCTe_InfDoc_Outro>{}, FrOutro, dm.FDMemTableCTeInfDocOutros.get());
        cria(std::type_identity<TDBGridCTe_QuantCarga>{}, FrListQuantCarga, dm.FDMemTableCTeQuantCarga.get());
    }
    // A form shown again starts on the first page, wherever it was left.
    IrParaPagina(0);
}

// Positions outside the pages are ignored, so the buttons can ask for the current index minus or
// plus one without checking: -1 on the first page and 4 on the last do nothing.
void TfForEditCTe_Rapid::IrParaPagina(int pagina)
{
    if (pagina < 0 || pagina >= WzCTe->count())
        return;
    WzCTe->setCurrentIndex(pagina);
    // setCurrentIndex emits no signal when the page is already the current one, so the headings
    // are refreshed here as well.
    WzCTePageChanged();
}

void TfForEditCTe_Rapid::WzCTePageChanged()
{
    // The index is -1 when the tab widget has no pages, and this guard keeps it from reaching
    // kPaginas.
    const int i = WzCTe->currentIndex();
    if (i < 0 || i > 3)
        return;
    const auto& p = kPaginas[i];
    lbTituloPagina->setText(QString("<b>%1</b><br>%2").arg(QString::fromUtf8(p.titulo), QString::fromUtf8(p.descricao)));
    lbInfo->setText(QString::fromUtf8(p.info));
    btVoltar->setEnabled(i > 0);
    btProximo->setEnabled(i < 3);
}

// Read-only stops the clerk's typing but not setValue, so the calculation can still fill these
// four fields. The credit field stays editable in both modes.
void TfForEditCTe_Rapid::cbAutoCalcPropertiesChange()
{
    const bool automatico = cbAutoCalc->isChecked();
    for (auto* e : {edValBasCalcIcms, edPercRedBasCalcIcms, edPercAliqIcms, edValIcms})
        e->setReadOnly(automatico);
}

// Entering "R$ ICMS" (the box unticked): computed unless the clerk typed it
// after the last change of what it comes from.
void TfForEditCTe_Rapid::edValIcmsEnter() { icms_->AoEntrarNoICMS(); }

// Needs the object that On_Create makes; icms_ is null before that.
void TfForEditCTe_Rapid::CalculaImpostos() { icms_->TributacaoMudou(); }

// Copies the sender's state and city into the origin. With no sender chosen the origin stays as it
// was, but the payer is still worked out again, because it may be the sender.
void TfForEditCTe_Rapid::Remetente_Change()
{
    if (FrRemetente->GetValorToInteger() > 0) {
        FrOrigem->FrUnidadesFederais->SetIndexByCaption(FrRemetente->ValorField("E_UF"));
        FrOrigem->FrCidades->SetValor(FrRemetente->ValorField("E_MUNICIPIOS_ID"));
    }
    AtualizaTomador();
}

// The same for the recipient and the destination.
void TfForEditCTe_Rapid::Destinatario_Change()
{
    if (FrDestinatario->GetValorToInteger() > 0) {
        FrDestino->FrUnidadesFederais->SetIndexByCaption(FrDestinatario->ValorField("E_UF"));
        FrDestino->FrCidades->SetValor(FrDestinatario->ValorField("E_MUNICIPIOS_ID"));
    }
    AtualizaTomador();
}

// Works out who pays for the transport. The chosen type's id is looked up in the item register,
// CTE_LEGENDA gives its code, and TomadorPorCodigo turns that code into one of the four parties. A
// result that is missing or not positive empties the field.
void TfForEditCTe_Rapid::AtualizaTomador()
{
    // Counts from the first valid item, skipping any before it: with the first valid item at 1 and
    // the fifth choice selected at index 5, the position is 4 and the payer field opens for
    // typing.
    const int posicao = FrTipoTomador->cbDataSet->currentIndex() - FrTipoTomador->GetPrimeiroItemValido();
    FrTomador->setEnabled(posicao == 4);
    const int tipo = FrTipoTomador->GetValorToInteger();
    if (tipo <= 0)
        return;
    // Stays at -1 when the register does not have the item, so it cannot be confused with code 0.
    int codigo = -1;
    if (DmItemsCombo().Localiza(tipo))
        codigo = cte_campos::CodigoOuZero(cte_campos::Txt(*DmItemsCombo().FDMemTableItemsCombo, "CTE_LEGENDA"));
    // The order is sender, shipper, receiver, recipient. All four are plain integers, so swapping
    // two would compile and quietly pick the wrong party.
    const auto toma = TomadorPorCodigo(codigo, FrRemetente->GetValorToInteger(), FrExpedidor->GetValorToInteger(),
                                       FrRecebedor->GetValorToInteger(), FrDestinatario->GetValorToInteger());
    FrTomador->SetValor(toma && *toma > 0 ? std::to_string(*toma) : std::string());
}

void TfForEditCTe_Rapid::Incluir()
{
    // Cleared first, so a form that is used again does not report the save of the previous CT-e.
    gravou_ = false;
    TfForEditPadrao::Incluir();
    // Made once per opening, since On_Close releases it, and before the data module starts the new
    // record.
    if (!ControlCTe)
        ControlCTe = TControlModelo::Criar<TControlCTe>(this, dm_->FDMemTableCTe.get(), *dm_, nullptr);
    dm_->Incluir();
    // The data module may return without being in insert mode. Marking the failure here is what
    // lets AbreAssistenteCTe skip showing the form.
    if (!dm_->DB_Incluindo())
        FalhouPreparacao();
}

void TfForEditCTe_Rapid::SetaValorDefault()
{
    TfForEditPadrao::SetaValorDefault();
    const auto [hoje, agora] = AgoraDaEmpresaNaTela();   // the company's clock
    Ed_Data->setDate(hoje);
    Ed_Hora->setTime(agora);
    edSerie->setText("1");
    // When the query fails the error is shown and the remaining defaults are still filled in.
    try {
        FrAmbiente->SetValor(platform::dataset::Value(int64_t{RetornaAmbienteCTe()}));
    } catch (const std::exception& e) {
        TrataErro("Não foi possível consultar o ambiente de emissão da empresa.", e);
    }
    FrTipoTomador->SetIndexByCaption("Remetente");
    // Only a starting point: choosing a sender or a recipient replaces the place on its side.
    PoeLocalDaEmpresa({FrOrigem, FrDestino});
}

// Two stages, each able to stop the save: GravarDados takes the controls into the record, then
// GravaCTeEOfereceEmissao saves it and is told whether the taxes were calculated automatically.
void TfForEditCTe_Rapid::Gravar()
{
    if (!ControlCTe || !ControlCTe->GravarDados())
        return;   // the message is shown on the page of the offending control
    gravou_ = GravaCTeEOfereceEmissao(*dm_, cbAutoCalc->isChecked());
    // A save that did not go through keeps the screen open with what was typed.
    if (gravou_)
        Fechar();
}

// Releases the control set first, then cancels a record still being inserted or edited, so that
// closing without saving does not leave the shared data module in the middle of an edit. The grids
// go while the form and its lists still exist.
void TfForEditCTe_Rapid::On_Close()
{
    ControlCTe.reset();
    if (dm_->DB_Incluindo() || dm_->DB_Editando())
        dm_->Cancelar();
    grades_.clear();
    TfForEditPadrao::On_Close();
}

bool AbreAssistenteCTe(QWidget* pai)
{
    bool gravou = false;
    try {
        // The result of `new` is not kept because the constructor stores the form in
        // fForEditCTe_Rapid. The null data module makes it use the global one.
        if (!fForEditCTe_Rapid)
            new TfForEditCTe_Rapid(nullptr, pai);
        fForEditCTe_Rapid->Incluir();
        if (fForEditCTe_Rapid->PreparadoParaEdicao())
            ExibeFormModal(fForEditCTe_Rapid);
        // The pointer is tested again because closing the modal form may have destroyed it, and
        // the destructor sets it to null.
        gravou = fForEditCTe_Rapid && fForEditCTe_Rapid->Gravou();
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    // Reached after an error as well, because the catch above does not rethrow; `gravou` is then
    // still false.
    LiberaForm(fForEditCTe_Rapid);
    return gravou;
}

} // namespace trandor::client
