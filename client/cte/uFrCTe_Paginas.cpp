/*
 * Builds the widget tree of the CT-e edit pages: the constructors create the edits through small
 * helpers, lay them out and then fill the lookups. Widgets get a Qt parent, so the parent chain
 * destroys them and the public member pointers merely refer into the tree. Rules that concern a
 * page's own edits are connected inside it: state to cities, delivery type to its date or time
 * range, service value to tax base, invoice amounts to net value, and replacement document type to
 * the edits it needs. Lookups are loaded before those signals are connected, so filling a list
 * does not set off a rule.
 */
#include "client/cte/uFrCTe_Paginas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrEnderecos.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uFrPessoa_J_F.h"

namespace trandor::client {

namespace {
// Appends a titled box to the page's root layout and returns the form layout inside it. The box
// itself is not returned; a caller that needs it asks the layout for parentWidget(), as the
// documents page does. Boxes are appended in the order of these calls, so moving a call moves the
// group on screen.
QFormLayout* Grupo(TfFrLayoutCtrl* f, const QString& titulo)
{
    auto* g = new QGroupBox(titulo, f);
    auto* l = new QFormLayout(g);
    f->LayoutControlGroup_Root->addWidget(g);
    return l;
}

using cte_tela::Moeda;
using cte_tela::Novo;
using cte_tela::Texto;

TRadioGroup* Radio(QWidget* pai, const char* nome, const QStringList& itens)
{
    auto* r = Novo<TRadioGroup>(pai, nome);
    r->SetItems(itens);
    return r;
}

void Habilita(QWidget* w, bool sim)
{
    w->setEnabled(sim);
}
} // namespace

// The limit restrains the length alone. Nothing here checks the characters, so an edit limited to
// 44 for an access key takes letters as well as digits.
QLineEdit* cte_tela::Texto(QWidget* pai, const char* nome, int max)
{
    auto* e = Novo<QLineEdit>(pai, nome);
    e->setMaxLength(max);
    return e;
}

TCurrencyEdit* cte_tela::Moeda(QWidget* pai, const char* nome)
{
    auto* e = Novo<TCurrencyEdit>(pai, nome);
    // A plain QDoubleSpinBox ends at 99.99 and clamps larger values even when code sets them, so
    // the limit has to be raised before an amount is loaded. No minimum is set here.
    e->setMaximum(999999999999.99);
    return e;
}

// ---------------------------------------------------------------- blocks

TfFrRegionalUF::TfFrRegionalUF(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    auto* l = new QFormLayout;
    LayoutControlGroup_Root->addLayout(l);
    FrUnidadesFederais = Novo<TfFrComboDataset>(this, "FrUnidadesFederais");
    FrCidades = Novo<TfFrEditCombo>(this, "FrCidades");
    l->addRow("UF", FrUnidadesFederais);
    l->addRow("Cidades", FrCidades);
    // Both lists are filled before the signal is connected, so loading the states does not run the
    // city handler. The cities start with state 0, since no state has been chosen yet.
    FrUnidadesFederais->Listar_UnidadesFederais();
    FrCidades->Listar_Cidades(0);
    connect(FrUnidadesFederais, &TfFrComboDataset::valorMudou, this,
            [this] { FrUnidadesFederaiscbDataSetPropertiesEditValueChanged(); });
}

// Replaces the city list with that of the state now selected. The value is passed on without a
// check, so a state value of 0 gives the same listing the constructor starts with.
void TfFrRegionalUF::FrUnidadesFederaiscbDataSetPropertiesEditValueChanged()
{
    FrCidades->Listar_Cidades(FrUnidadesFederais->GetValorToInteger());
}

// One constructor serves both parties, and destinatario changes captions only. The object names
// are the same in the two blocks, so a search by object name must start from the block and not
// from the page that holds both.
TfFrCTe_Remetente::TfFrCTe_Remetente(QWidget* parent, bool destinatario) : TfFrLayoutCtrl(parent)
{
    auto* l = new QFormLayout;
    LayoutControlGroup_Root->addLayout(l);
    FrClientes = Novo<TfFrEditCombo>(this, "FrClientes");
    l->addRow(destinatario ? "Destinatário" : "Remetente", FrClientes);
    rbTemRemet = Radio(this, "rbTemRemet",
                       {destinatario ? "Com Destinatário" : "Com Remetente", "Despacho Intermediário"});
    rbLocalColeta = Radio(this, "rbLocalColeta",
                          {destinatario ? "Endereço do Destinatário" : "Endereço do Remetente", "Outro Local"});
    l->addRow(rbTemRemet);
    l->addRow(rbLocalColeta);
    FrEndereco = Novo<TfFrEnderecos>(this, "FrEndereco");
    l->addRow(FrEndereco);
    FrClientes->Listar_Clientes();
}

// The base class refreshes first, then the customer list is read again so that newly registered
// customers can be picked. The address block is not reloaded here.
void TfFrCTe_Remetente::Atualizar()
{
    TfFrLayoutCtrl::Atualizar();
    FrClientes->Listar_Clientes();
}

// ---------------------------------------------------------------- pages

TfFrCTe_Dados::TfFrCTe_Dados(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    auto* o = Grupo(this, "Orçamentos");
    FrOrcamentos = Novo<TfFrEditCombo>(this, "FrOrcamentos");
    // The quote's "Carregar" does nothing yet: kept off the page.
    BtCarregarOrcamento = new QPushButton("Carregar", this);
    BtCarregarOrcamento->hide();
    o->addRow("Número", FrOrcamentos);
    FrOrcamentos->Listar_Orcamentos();
    FrCteRemetente = Novo<TfFrCTe_Remetente>(this, "FrCteRemetente");
    Grupo(this, "Origem da Carga")->addRow(FrCteRemetente);
    FrCteDestinatario = Novo<TfFrCTe_Destinatario>(this, "FrCteDestinatario");
    Grupo(this, "Destino da Carga")->addRow(FrCteDestinatario);
}

TfFrCTe_Transp::TfFrCTe_Transp(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    auto* e = Grupo(this, "Emissão");
    FrAmbiente = Novo<TfFrComboDataset>(this, "FrAmbiente");
    FrFinalidade = Novo<TfFrComboDataset>(this, "FrFinalidade");
    Ed_Data = Novo<TDateEdit>(this, "Ed_Data");
    Ed_Hora = Novo<TTimeEdit>(this, "Ed_Hora");
    FrIndCteGlobalizado = Novo<TfFrComboDataset>(this, "FrIndCteGlobalizado");
    e->addRow("Ambiente", FrAmbiente);
    e->addRow("Finalidade", FrFinalidade);
    e->addRow("Data", Ed_Data);
    e->addRow("Hora", Ed_Hora);
    e->addRow("CT-e Globalizado", FrIndCteGlobalizado);
    FrAmbiente->Listar_Cte_AmbienteEmissao();
    // The environment is shown but not chosen on this page. GerarBlocoIde takes it from
    // AmbienteConfigurado() and not from the CT-e row, so a choice made here would not reach the
    // document.
    FrAmbiente->SetHabilitado(false);
    FrFinalidade->Listar_Cte_FinalidadeEmissao();
    FrIndCteGlobalizado->Listar_Boolean();

    auto* n = Grupo(this, "Natureza do Transporte");
    edSerie = Texto(this, "edSerie", 3);
    FrCfop = Novo<TfFrEditCombo>(this, "FrCfop");
    FrTipoServ = Novo<TfFrComboDataset>(this, "FrTipoServ");
    n->addRow("Serie", edSerie);
    n->addRow("CFOP", FrCfop);
    n->addRow("Tipo de Serviço", FrTipoServ);
    FrCfop->Listar_NatOpCte();
    FrTipoServ->Listar_Cte_TipoServ();

    // Origin and destination are separate instances, each with its own state-to-city connection,
    // so changing the origin's state leaves the destination's cities alone.
    FrOrigem = Novo<TfFrRegionalUF>(this, "FrOrigem");
    Grupo(this, "Origem do Transporte")->addRow(FrOrigem);
    FrDestino = Novo<TfFrRegionalUF>(this, "FrDestino");
    Grupo(this, "Destino do Transporte")->addRow(FrDestino);

    auto* t = Grupo(this, "Terceiros");
    FrExpedidor = Novo<TfFrEditCombo>(this, "FrExpedidor");
    FrRecebedor = Novo<TfFrEditCombo>(this, "FrRecebedor");
    FrTipoTomador = Novo<TfFrComboDataset>(this, "FrTipoTomador");
    FrTomador = Novo<TfFrEditCombo>(this, "FrTomador");
    t->addRow("Expedidor", FrExpedidor);
    t->addRow("Recebedor", FrRecebedor);
    t->addRow("Quem é o tomador", FrTipoTomador);
    t->addRow("Tomador", FrTomador);
    for (auto* c : {FrExpedidor, FrRecebedor, FrTomador})
        c->Listar_Clientes();
    FrTipoTomador->Listar_Cte_TipoTomador();

    auto* p = Grupo(this, "Previsão para Entrega");
    FrTipoDataPrevEnt = Novo<TfFrComboDataset>(this, "FrTipoDataPrevEnt");
    edDataEntIni = Novo<TDateEdit>(this, "edDataEntIni");
    edDataEntFin = Novo<TDateEdit>(this, "edDataEntFin");
    FrTipoHoraPrevEnt = Novo<TfFrComboDataset>(this, "FrTipoHoraPrevEnt");
    edHoraEntIni = Novo<TTimeEdit>(this, "edHoraEntIni");
    edHoraEntFin = Novo<TTimeEdit>(this, "edHoraEntFin");
    p->addRow("Data", FrTipoDataPrevEnt);
    p->addRow("de", edDataEntIni);
    p->addRow("à", edDataEntFin);
    p->addRow("Hora", FrTipoHoraPrevEnt);
    p->addRow("de", edHoraEntIni);
    p->addRow("à", edHoraEntFin);
    FrTipoDataPrevEnt->Listar_Cte_DataPrevEnt();
    FrTipoHoraPrevEnt->Listar_Cte_HoraPrevEnt();
    // A value of 0 or less means that no type is selected, and both edits then stay as they were.
    // The value serves as this guard only; the range itself is worked out from the combo's
    // position.
    connect(FrTipoDataPrevEnt, &TfFrComboDataset::valorMudou, this, [this] {
        if (FrTipoDataPrevEnt->GetValorToInteger() > 0)
            HabilitaDataEntrega();
    });
    // The time range follows its own type, so a delivery may have, for example, an exact date
    // together with a time interval.
    connect(FrTipoHoraPrevEnt, &TfFrComboDataset::valorMudou, this, [this] {
        if (FrTipoHoraPrevEnt->GetValorToInteger() > 0)
            HabilitaHoraEntrega();
    });

    FrListOrdemColeta = Novo<TfFrListPadrao>(this, "FrListOrdemColeta");
    Grupo(this, "Ordens de Coleta")->addRow(FrListOrdemColeta);
    auto* i = Grupo(this, "Informações adicionais");
    memoCaractAdicionalTransp = Texto(this, "memoCaractAdicionalTransp", 15);
    memoCaractAdicionalTransp->setToolTip("Texto livre: REENTREGA; DEVOLUÇÃO; REFATURAMENTO; etc.");
    memoCaracAdicServ = Texto(this, "memoCaracAdicServ", 30);
    memoCaracAdicServ->setToolTip("Texto livre: ENTREGA EXPRESSA; LOGÍSTICA REVERSA; CONVENCIONAL; EMERGENCIAL; etc.");
    i->addRow("Caracteristicas adicionais do transporte", memoCaractAdicionalTransp);
    i->addRow("Características adicionais do serviço", memoCaracAdicServ);
}

namespace {
// Initial edit for positions 1, 3, 4; final edit for 2 and 4; a disabled edit is cleared.
template <class E>
void HabilitaIntervalo(int posicao, E* ini, E* fim)
{
    // Suppose the first valid item is at combo index 1: index 3 then gives position 2, which
    // enables only the final edit and clears the initial one. Position 0, a negative one or one
    // above 4 disables and clears both. GerarBlocoInfComplementar reads the same meanings from
    // codes 0 to 4, so the order of the lists has to agree with those codes.
    const bool i = posicao == 1 || posicao == 3 || posicao == 4;
    const bool f = posicao == 2 || posicao == 4;
    ini->setEnabled(i);
    fim->setEnabled(f);
    // Clearing touches only an edit that is being disabled. Going from position 1 to 3 therefore
    // keeps the initial value, while going from 4 to 2 drops it and keeps the final one.
    if (!i) ini->Limpar();
    if (!f) fim->Limpar();
}
} // namespace

// Subtracting GetPrimeiroItemValido() discounts the entries that stand before the first real
// choice. The result depends on the order of the items, so a sorted or filtered list would enable
// the wrong edits.
void TfFrCTe_Transp::HabilitaDataEntrega()
{
    HabilitaIntervalo(FrTipoDataPrevEnt->cbDataSet->currentIndex() - FrTipoDataPrevEnt->GetPrimeiroItemValido(),
                      edDataEntIni, edDataEntFin);
}

void TfFrCTe_Transp::HabilitaHoraEntrega()
{
    HabilitaIntervalo(FrTipoHoraPrevEnt->cbDataSet->currentIndex() - FrTipoHoraPrevEnt->GetPrimeiroItemValido(),
                      edHoraEntIni, edHoraEntFin);
}

TfFrCTe_Carga::TfFrCTe_Carga(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    auto* g = Grupo(this, "Informações da Carga");
    edValCarga = Moeda(this, "edValCarga");
    edPesoCarga = Moeda(this, "edPesoCarga");
    // This has to be set before a weight is loaded. QDoubleSpinBox rounds to the decimals in force
    // when the value is set, so 1.2345 set under two decimals stays 1.23 even if the precision is
    // raised later.
    edPesoCarga->setDecimals(4);
    edProdPredom = Texto(this, "edProdPredom", 60);
    edProdOutCarac = Texto(this, "edProdOutCarac", 30);
    FrSeguradora = Novo<TfFrEditCombo>(this, "FrSeguradora");
    g->addRow("Valor da Carga", edValCarga);
    g->addRow("Peso da Carga", edPesoCarga);
    g->addRow("Produto Predominante", edProdPredom);
    g->addRow("Outras carateristicas dos produtos", edProdOutCarac);
    g->addRow("Seguradora", FrSeguradora);
    FrSeguradora->Listar_Seguradora();
    FrListQuantCarga = Novo<TfFrListPadrao>(this, "FrListQuantCarga");
    Grupo(this, "Quantidades de Carga")->addRow(FrListQuantCarga);
    FrListTranspVeic = Novo<TfFrListPadrao>(this, "FrListTranspVeic");
    Grupo(this, "Transporte de Veículos")->addRow(FrListTranspVeic);
}

TfFrCTe_Documentos::TfFrCTe_Documentos(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    auto* g = Grupo(this, "Documentos Relacionados ao Transporte");
    PgDocumentos = Novo<QTabWidget>(this, "PgDocumentos");
    g->addRow(PgDocumentos);
    FrNfe = Novo<TfFrListPadrao>(PgDocumentos, "FrNfe");
    FrNf = Novo<TfFrListPadrao>(PgDocumentos, "FrNf");
    FrOutro = Novo<TfFrListPadrao>(PgDocumentos, "FrOutro");
    // These are second names for the three lists and not further widgets: whatever is done to
    // dxLayoutItem1 is done to FrNfe.
    dxLayoutItem1 = FrNfe;
    dxLayoutItem2 = FrNf;
    dxLayoutItem3 = FrOutro;
    PgDocumentos->addTab(FrNfe, "Documento Fiscal Eletrônico");
    PgDocumentos->addTab(FrNf, "Nota Fiscal");
    PgDocumentos->addTab(FrOutro, "Outros");
    // Both actions carry the same name, each in its own list, so the stored pointers are what
    // tells the two imports apart. The paper invoice list has no such action.
    nbiIncCSVNfe = FrNfe->NovaAcaoDeAlteracao("nbiIncCSV", "Importação CSV");
    nbiIncCSVOutro = FrOutro->NovaAcaoDeAlteracao("nbiIncCSV", "Importação CSV");
    FrDocAnt = Novo<TfFrListPadrao>(this, "FrDocAnt");
    auto* a = Grupo(this, "Documentos Anteriores");
    a->addRow(FrDocAnt);
    // Grupo created the layout on the group box, so parentWidget() is the box. Hiding
    // dxLayoutItem4 therefore hides the title along with the list.
    dxLayoutItem4 = a->parentWidget();
}

TfFrCTe_ImpServ::TfFrCTe_ImpServ(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    cbAutoCalc = new QCheckBox("Cálculo automático", this);
    cbAutoCalc->setObjectName("cbAutoCalc");
    cbAutoCalc->setChecked(true);
    LayoutControlGroup_Root->addWidget(cbAutoCalc);
    auto* p = Grupo(this, "Prestação do Serviço");
    edValTotPrestServ = Moeda(this, "edValTotPrestServ");
    edValReceb = Moeda(this, "edValReceb");
    p->addRow("Valor da Prestação do serviço", edValTotPrestServ);
    p->addRow("Valor a Receber", edValReceb);
    auto* i = Grupo(this, "ICMS");
    FrSitTributaria = Novo<TfFrComboDataset>(this, "FrSitTributaria");
    edValBasCalcIcms = Moeda(this, "edValBasCalcIcms");
    edPercRedBasCalcIcms = Moeda(this, "edPercRedBasCalcIcms");
    edPercAliqIcms = Moeda(this, "edPercAliqIcms");
    // The loop's p hides the form layout p for this statement alone.
    for (auto* p : {edPercRedBasCalcIcms, edPercAliqIcms}) p->SetDecimais(4, 2);   // percentages keep four decimals
    edValIcms = Moeda(this, "edValIcms");
    edValCredOutPres = Moeda(this, "edValCredOutPres");
    edValTotProd = Moeda(this, "edValTotProd");
    memoInfo = Novo<QPlainTextEdit>(this, "memoInfo");
    i->addRow("Situação Tributária", FrSitTributaria);
    i->addRow("R$ Base de Cálc. ICMS", edValBasCalcIcms);
    i->addRow("% Red. Base ICMS", edPercRedBasCalcIcms);
    i->addRow("% ICMS", edPercAliqIcms);
    i->addRow("R$ ICMS", edValIcms);
    i->addRow("R$ Crédito Outorgado/Presumido", edValCredOutPres);
    i->addRow("R$ Total dos Tributos", edValTotProd);
    i->addRow("Informações Adicionais do Interesse do Fisco", memoInfo);
    // The two connections form a chain: a total of 1000 sets the receivable to 1000, and that
    // change sets the ICMS base to 1000. It runs one way, so editing the receivable moves the base
    // but leaves the total. Since valueChanged is emitted only for a real change, setting an equal
    // value ends the chain.
    connect(edValTotPrestServ, &QDoubleSpinBox::valueChanged, this, [this](double v) { edValReceb->setValue(v); });
    connect(edValReceb, &QDoubleSpinBox::valueChanged, this, [this](double v) { edValBasCalcIcms->setValue(v); });
}

// Automatic calculation locks the base, the reduction, the rate and the ICMS value against typing.
// Read-only does not stop setValue, so the chain from the service value still updates a locked
// base.
void TfFrCTe_ImpServ::cbAutoCalcPropertiesChange()
{
    const bool auto_ = cbAutoCalc->isChecked();
    for (auto* e : {edValBasCalcIcms, edPercRedBasCalcIcms, edPercAliqIcms, edValIcms})
        e->setReadOnly(auto_);
}

// Works out the ICMS from base, reduction and rate. With base 1000, reduction 20 and rate 12, the
// base falls by 200 to 800 and the ICMS is 96. A base of 0 or less returns early and leaves the
// present value; otherwise whatever was typed is overwritten.
void TfFrCTe_ImpServ::edValIcmsEnter()
{
    const double base = edValBasCalcIcms->value();
    if (base <= 0)
        return;
    double a = base;
    if (edPercRedBasCalcIcms->value() > 0)
        a -= edPercRedBasCalcIcms->value() * a / 100;
    edValIcms->setValue(edPercAliqIcms->value() * a / 100);
}

TfFrCTe_Fatura::TfFrCTe_Fatura(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    auto* f = Grupo(this, "Fatura");
    edNumFat = Texto(this, "edNumFat", 60);
    edValOrig = Moeda(this, "edValOrig");
    edValDesc = Moeda(this, "edValDesc");
    edValLiq = Moeda(this, "edValLiq");
    // The net value is derived, so typing is blocked; CalculaValorLiquido still writes it through
    // setValue.
    edValLiq->setReadOnly(true);
    FrCondPag = Novo<TfFrEditCombo>(this, "FrCondPag");
    FrFormaPag = Novo<TfFrComboDataset>(this, "FrFormaPag");
    FrCentro_Custos = Novo<TfFrEditCombo>(this, "FrCentro_Custos");
    BtGerarParc = new QPushButton("Gerar Parcelas", this);
    f->addRow("Número da Fatura", edNumFat);
    f->addRow("Valor Original", edValOrig);
    f->addRow("Desconto", edValDesc);
    f->addRow("Valor Líquido", edValLiq);
    f->addRow("Condição de Pagamento", FrCondPag);
    f->addRow("Forma de Pagamento", FrFormaPag);
    f->addRow("Centro de Custos", FrCentro_Custos);
    f->addRow(BtGerarParc);
    FrCondPag->Listar_CondPag();
    FrFormaPag->Listar_Cte_FormaPagto();
    FrCentro_Custos->Listar_Centro_Custos();
    FrListDup = Novo<TfFrListPadrao>(this, "FrListDup");
    Grupo(this, "Duplicatas")->addRow(FrListDup);
    FrListCompValPrest = Novo<TfFrListPadrao>(this, "FrListCompValPrest");
    Grupo(this, "Componentes do Valor da Prestação")->addRow(FrListCompValPrest);
    for (auto* e : {edValOrig, edValDesc})
        connect(e, &QDoubleSpinBox::valueChanged, this, [this] { CalculaValorLiquido(); });
}

// An original value of 500 with a discount of 50 gives 450. The net is written only when the
// original is positive and above the discount, so this method never sets it to zero or below; in
// the other cases it leaves the edit untouched.
void TfFrCTe_Fatura::CalculaValorLiquido()
{
    if (edValOrig->value() > 0 && edValOrig->value() > edValDesc->value())
        edValLiq->setValue(edValOrig->value() - edValDesc->value());
}

TfFrCTe_Subst::TfFrCTe_Subst(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    auto* c = Grupo(this, "Chaves de Acesso dos Conhecimentos Anteriores");
    edChaveOrig = Texto(this, "edChaveOrig", 44);
    edChaveAnulacao = Texto(this, "edChaveAnulacao", 44);
    c->addRow("Chave do CTe Original ", edChaveOrig);
    c->addRow("Chave do CTe de Anulação", edChaveAnulacao);
    FrTipoDocSubst = Novo<TfFrComboDataset>(this, "FrTipoDocSubst");
    LayoutControlGroup_Root->addWidget(FrTipoDocSubst);
    FrTipoDocSubst->Listar_Cte_TipoDoc_Subs();
    edChaveTomNfe = Texto(this, "edChaveTomNfe", 44);
    Grupo(this, "NFe emitida pelo Tomador")->addRow("Chave de Acesso", edChaveTomNfe);
    edChaveTomCte = Texto(this, "edChaveTomCte", 44);
    Grupo(this, "CTe emitido pelo tomador")->addRow("Chave de Acesso", edChaveTomCte);
    auto* n = Grupo(this, "NF ou CT emitido pelo tomador");
    FrTipoPessoa = Novo<TfFrPessoa_J_F>(this, "FrTipoPessoa");
    FrModeloNf = Novo<TfFrComboDataset>(this, "FrModeloNf");
    edSerie = Texto(this, "edSerie", 3);
    edSubSerie = Texto(this, "edSubSerie", 3);
    edNum = Novo<QSpinBox>(this, "edNum");
    // QSpinBox goes from 0 to 99 by default and would clamp a real invoice number. Nine digits
    // still fit in its int.
    edNum->setRange(0, 999999999);
    edDataEmiss = Novo<TDateEdit>(this, "edDataEmiss");
    edValNf = Moeda(this, "edValNf");
    n->addRow(FrTipoPessoa);
    n->addRow("Modelo da NF", FrModeloNf);
    n->addRow("Série", edSerie);
    n->addRow("Subsérie", edSubSerie);
    n->addRow("Número NF", edNum);
    n->addRow("Data de Emissão", edDataEmiss);
    n->addRow("Valor NF", edValNf);
    FrModeloNf->Listar_Cte_ModeloNF_Subs();
    connect(FrTipoDocSubst, &TfFrComboDataset::valorMudou, this, [this] {
        if (FrTipoDocSubst->GetValorToInteger() > 0)
            HabilitaPorTipo(FrTipoDocSubst->GetValor_Texto());
    });
}

// The captions are compared exactly, accents and case included, so renaming an item in the
// register disables the edits meant for it. GerarBlocoSubstituicao compares the same three texts
// and has to change with them. A caption that matches none disables all three sets. Disabled edits
// keep their contents, unlike the delivery ranges above.
void TfFrCTe_Subst::HabilitaPorTipo(const std::string& caption)
{
    edChaveTomNfe->setEnabled(caption == "Nota Fiscal Eletrônica");
    edChaveTomCte->setEnabled(caption == "Conhecimento de Transporte Eletrônico");
    const bool nf = caption == "Nota Fiscal";
    // The list type is spelled out because the edits are of different classes and the compiler
    // cannot deduce a common element type from them.
    for (QWidget* w : std::initializer_list<QWidget*>{FrTipoPessoa, FrModeloNf, edNum, edSerie, edSubSerie,
                                                      edDataEmiss, edValNf})
        Habilita(w, nf);
}

TfFrCTe_Observacoes::TfFrCTe_Observacoes(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    memoObservGeral = Novo<QPlainTextEdit>(this, "memoObservGeral");
    Grupo(this, "Observações Gerais")->addRow(memoObservGeral);
    FrListObsCont = Novo<TfFrListPadrao>(this, "FrListObsCont");
    Grupo(this, "Observações para Uso do Contribuinte")->addRow(FrListObsCont);
    FrListObsFisco = Novo<TfFrListPadrao>(this, "FrListObsFisco");
    Grupo(this, "Observações para Uso do Fisco")->addRow(FrListObsFisco);
}

} // namespace trandor::client
