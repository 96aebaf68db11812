/*
 * Builds and runs the screen on which an MDF-e is entered, checked and saved. The constructor lays
 * out four tabs over the data module's tables, On_Create wires the buttons and a timer, and Show
 * attaches the grid columns. Incluir or Modificar puts a record in the module and makes the
 * control set TControlMDFe, which carries values between editors and datasets and holds the
 * required-field rules. Gravar copies the editors to the datasets, has the module save them,
 * offers the emission and closes. On_Close drops the control set and the grids and cancels an
 * unfinished record, so the next opening starts afresh. The module's datasets are the state shared
 * by the lists, the control sets and the totals.
 */
#include "client/mdfe_cteos/uForEditMDFe.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/cte/uAvisoSituacao.h"
#include "client/cte/uForListAverbacao.h"
#include "client/cte/uLeituraCampos.h"
#include "client/cte/uRelogioFiscal.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrCbSelecao.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uFrPessoa_J_F.h"
#include "client/framework/uForListPadrao.h"
#include "client/mdfe_cteos/uDBGridMDFe.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/mdfe_cteos/uForEditMDFeDetalhe.h"
#include "client/mdfe_cteos/uForListMDFe.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "platform/dataset/JsonCodec.h"

namespace trandor::client {

namespace pd = platform::dataset;
using cte_campos::Int;
using cte_campos::Txt;

namespace {

// A register list of the server for a lookup (GET of `caminho`).
std::function<void(pd::Dataset&)> Carrega(const std::string& caminho)
{
    // The path is captured by value, since the loader may run after the caller's string is gone.
    // The reply is checked before the dataset is touched, the old fields are dropped so that the
    // layout comes from the reply, and an empty body is read as an empty list.
    return [caminho](pd::Dataset& ds) {
        const TRespostaRest r = EnviaRequisicao("GET", URLServidor + caminho, "", RestUsuario, RestSenha);
        ExigeResposta(r);
        ds.clearFields();
        pd::fromJson(ds, r.corpo.empty() ? "[]" : r.corpo);
        DescartaLinhaVazia(ds);
    };
}

// campos is an output: it repoints the caller's layout variable to the new group. In the
// constructor one variable serves every group, so an addRow goes to the group made last, and
// moving a Grupo call changes where the following rows land.
QGroupBox* Grupo(const QString& titulo, QWidget* pai, QFormLayout*& campos)
{
    auto* g = new QGroupBox(titulo, pai);
    campos = new QFormLayout(g);
    return g;
}

// A null category leaves the combo without a list; the caller then fills it, as is done with the
// states and the vehicles.
TfFrComboDataset* Itens(QWidget* pai, const char* nome, const char* categoria)
{
    auto* c = new TfFrComboDataset(pai);
    c->setObjectName(nome);
    if (categoria)
        c->Listar_Categoria(categoria);
    return c;
}

// The lower limit of 0 keeps weights and values from going negative; the coordinates pass -180 or
// -90 instead, because west and south are negative.
TCurrencyEdit* Numero(QWidget* pai, const char* nome, int decimais, double minimo = 0)
{
    auto* e = new TCurrencyEdit(pai);
    e->setObjectName(nome);
    e->setDecimals(decimais);
    e->setRange(minimo, 9999999999.0);
    return e;
}

// Five digits, a hyphen and three digits: 12345678 is shown as 12345-678. The doubled backslash is
// one in the mask, where it makes the hyphen a literal.
TMaskEdit* Cep(QWidget* pai, const char* nome)
{
    auto* e = new TMaskEdit(pai);
    e->setObjectName(nome);
    e->SetEditMask("00000\\-000;0; ");
    return e;
}

TfFrListPadrao* Lista(QWidget* pai, const char* nome, pd::Dataset* ds)
{
    auto* l = new TfFrListPadrao(pai);
    l->setObjectName(nome);
    l->DataSourceToGridView(ds);
    return l;
}

} // namespace

// ---------------------------------------------------------------- control sets

TControlMDFeModRod::TControlMDFeModRod(TfForEditMDFe* form, pd::Dataset* ds) : TControlModelo(form, ds), form_(form) {}

// The base goes first because Id is used right after it. The row is tied to its manifest by
// MANIFESTO_ID, the same key field that TControlMDFe uses.
void TControlMDFeModRod::CriaObjetos()
{
    TControlModelo::CriaObjetos();
    Id->FFieldName = "MANIFESTO_ID";
    VEICULOSASSOC_ID = Campo("VEICULOSASSOC_ID", "Veículos Associados", form_->Fr_VeiculoAssoc);
    CARRETA_PRIMARIA_ID = Campo("CARRETA_PRIMARIA_ID", "Carreta Primária", form_->Fr_CarretaPrimaria);
    CARRETA_SECUNDARIA_ID = Campo("CARRETA_SECUNDARIA_ID", "Carreta Secundária", form_->Fr_CarretaSecundaria);
}

// The vehicle keys live in another table, so they get a control set of their own, nested in this
// one. It is made through form->Dm(), which throws when there is no data module.
TControlMDFe::TControlMDFe(TfForEditMDFe* form, pd::Dataset* ds) : TControlModelo(form, ds), form_(form)
{
    ControlMDFeModRod = TControlModelo::Criar<TControlMDFeModRod>(form, form->Dm().FDMemTableMDFeModRod.get());
}

TControlMDFe::~TControlMDFe() = default;

void TControlMDFe::CriaObjetos()
{
    TControlModelo::CriaObjetos();
    auto* f = form_;
    Id->FFieldName = "MANIFESTO_ID";
    DATA_EMISSAO = Campo("DATA_EMISSAO", "Data de Emissão", f->edDataEmissao);
    HORA_EMISSAO = Campo("HORA_EMISSAO", "Hora", f->edHoraEmissao);
    SERIE = Campo("SERIE", "Serie", f->edSerie);
    EAN_PROD = Campo("EAN_PROD", "Código EAN,GTIN ou de Barras", f->Ed_Ean_Prod);
    NCM_PROD = Campo("NCM_PROD", "Código NCM", f->Ed_Ncm_Prod);
    PROD_PRED = Campo("PROD_PRED", "Produto Predominante", f->Ed_Prod_Pred);
    PESO_CARGA = Campo("PESO_CARGA", "Peso Carga", f->edPeso);
    VALOR_CARGA = Campo("VALOR_CARGA", "Valor Carga", f->edValorCarga);
    FORMA_EMISSAO = Campo("FORMA_EMISSAO", "Forma Emissão", f->Fr_FormaEmissao);
    TIPO_EMIT = Campo("TIPO_EMIT", "Tipo Emitente", f->Fr_TipEmit);
    TIPO_CARGA = Campo("TIPO_CARGA", "Tipo da Carga", f->Fr_TipoCarregamento);
    UF_CARGA = Campo("UF_CARGA", "UF para Carga", f->Fr_UFCarga);
    UF_DESCARGA = Campo("UF_DESCARGA", "UF para Descarga", f->Fr_UFDescarga);
    UNID_CARGA = Campo("UNID_CARGA", "Unidade de Carga", f->Fr_UnidMedida);
    CARGA_LONGITUDE = Campo("CARGA_LONGITUDE", "Carga - Longitude", f->Ed_Carga_Longitude);
    CARGA_LATITUDE = Campo("CARGA_LATITUDE", "Carga - Latitude", f->Ed_Carga_Latitude);
    CARGA_CEP = Campo("CARGA_CEP", "Carga - Cep", f->Ed_Carga_CEP);
    DESCARGA_LONGITUDE = Campo("DESCARGA_LONGITUDE", "Descarga - Longitude", f->Ed_Descarga_Longitude);
    DESCARGA_LATITUDE = Campo("DESCARGA_LATITUDE", "Descarga - Latitude", f->Ed_Descarga_Latitude);
    DESCARGA_CEP = Campo("DESCARGA_CEP", "Descarga - Cep", f->Ed_Descarga_CEP);
    RESPONSAVEL_SEGURO = Campo("RESPONSAVEL_SEGURO", "Responsável", f->FrRespSeguro);
    // One editor, edCNPJ, serves both the CNPJ and the CPF; the person type is the parent control
    // that owns the two. They are set up here while p still points to the object, because Guarda
    // takes it over and leaves p null.
    auto p = std::make_unique<TControlBaseTipoPessoa>(FDataset, aControlBase);
    p->FFieldName = "TIPO_PESSOA";
    p->FCaption = "Pessoa Física ou Jurídica";
    p->SetControl(f->FrTipoPessoa->cbTipoPessoa);
    for (auto [filho, nome] : {std::pair{p->CNPJ(), "CNPJ"}, std::pair{p->CPF(), "CPF"}}) {
        filho->FFieldName = nome;
        filho->FCaption = nome;
        filho->SetControl(f->FrTipoPessoa->edCNPJ);
    }
    TIPO_PESSOA = Guarda(std::move(p));
    NOME = Campo("NOME", "Nome", f->FrTipoPessoa->edNome);
    NOME_FANTASIA = Campo("NOME_FANTASIA", "Nome Fantasia", f->FrTipoPessoa->edNomeFan);
}

// The vehicle combos are loaded just when their table is open and has a row; otherwise they keep
// what they show.
void TControlMDFe::CarregarDados()
{
    TControlModelo::CarregarDados();
    if (form_->Dm().FDMemTableMDFeModRod->active() && !form_->Dm().FDMemTableMDFeModRod->isEmpty())
        ControlMDFeModRod->CarregarDados();
}

// Copies the editors into both datasets and answers whether the save may go on. False leaves the
// caller's screen open, and an exception is reported here and turned into false as well. The
// vehicle row is posted at the end, while the manifest's own row is left in its edit state for the
// data module's save.
bool TControlMDFe::GravarDados()
{
    try {
        // Just a record at rest is put in edit. One being inserted, or left in edit by an earlier
        // attempt that failed, is already writable and keeps its state.
        if (FDataset->state() == pd::State::Browse)
            FDataset->edit();
        if (!TControlModelo::GravarDados())
            return false;
        // The time as the editor shows it.
        FDataset->fieldByName("HORA_EMISSAO")
            .setString(form_->edHoraEmissao->time().toString("HH:mm:ss").toStdString());
        // With no vehicle row the manifest's own fields are enough, and the method answers true.
        auto& r = *form_->Dm().FDMemTableMDFeModRod;
        if (r.active() && !r.isEmpty()) {
            if (r.state() == pd::State::Browse)
                r.edit();
            // The vehicle keys not written (the failing one is named): the
            // manifest is not saved.
            if (!ControlMDFeModRod->GravarDados())
                return false;
            r.post();
        }
        return true;
    } catch (const std::exception& e) {
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
        return false;
    }
}

// The rules in order, each on the tab it checks.
bool TControlMDFe::Validar()
{
    // The first rule that fails ends the check, so the user gets one message at a time. The order
    // of the rules is therefore the order in which the faults in a form are reported: with both
    // the series and the drivers lacking, the series is named first.
    auto* f = form_;
    auto& v = *Validador;
    v.WizControlP = f->fFrMDFe;
    auto aba = [&](QWidget* t) { v.CtrlRaizP = t; };
    // A closed table counts as an empty one, so a list never opened fails the minimum just as a
    // list with no rows does.
    auto minimo = [&](pd::Dataset& t, const char* msg) {
        if (t.active() && t.recordCount() > 0)
            return true;
        v.GerarMsg(msg);
        return false;
    };
    aba(f->TabSheet_DadosGerais);
    if (!(v.ValidaTextoEssencial(SERIE) && v.ValidaValorPositivo(DATA_EMISSAO) && v.ValidaValorPositivo(HORA_EMISSAO) &&
          v.ValidaComboBox(TIPO_EMIT) && v.ValidaComboBox(FORMA_EMISSAO) && v.ValidaComboBox(UF_CARGA) &&
          v.ValidaComboBox(UF_DESCARGA) && v.ValidaComboBox(UNID_CARGA) && v.ValidaValorPositivo(PESO_CARGA) &&
          v.ValidaValorPositivo(VALOR_CARGA)))
        return false;
    aba(f->TabSheet_DadosDescarga);
    if (!minimo(*f->Dm().FDMemTableMDFeInfMunicipiosC, "Municipios de Carga Mínimo de 1 registro requerido"))
        return false;
    aba(f->TabSheet_DadosVeiculo);
    if (!v.ValidaEditCombo(ControlMDFeModRod->VEICULOSASSOC_ID))
        return false;
    if (!minimo(*f->Dm().FDMemTableMDFeMotorista, "Motoristas Mínimo de 1 registro requerido"))
        return false;
    aba(f->TabSheet_OutInform);
    if (!v.ValidaComboBox(RESPONSAVEL_SEGURO))
        return false;
    return minimo(*f->Dm().FDMemTableMDFeSeguro, "Seguros Mínimo de 1 registro requerido");
}

// ---------------------------------------------------------------- the screen

TfForEditMDFe::TfForEditMDFe(TfDmMDFe* dm, QWidget* parent) : TfForEditPadrao(parent), dm_(dm ? dm : fDmMDFe)
{
    setObjectName("fForEditMDFe");
    resize(980, 640);
    Lcg_Dados->setTitle("");
    fFrMDFe = new QTabWidget(this);
    fFrMDFe->setObjectName("fFrMDFe");
    Lcg_DadosLayout->addRow(fFrMDFe);
    // Taken before the pages are built because each detail list is bound to one of its tables. The
    // module is the one passed in or, with none passed, the shared fDmMDFe; if neither exists,
    // Dm() throws and the screen is not made.
    TfDmMDFe& d = Dm();
    QFormLayout* c = nullptr;

    // Dados Gerais
    TabSheet_DadosGerais = new QWidget(fFrMDFe);
    TabSheet_DadosGerais->setObjectName("TabSheet_DadosGerais");
    auto* l1 = new QVBoxLayout(TabSheet_DadosGerais);
    auto* g = Grupo("Dados do MDF-e", TabSheet_DadosGerais, c);
    edDataEmissao = new TDateEdit(g);
    edDataEmissao->setObjectName("edDataEmissao");
    edHoraEmissao = new TTimeEdit(g);
    edHoraEmissao->setObjectName("edHoraEmissao");
    edSerie = new QLineEdit(g);
    edSerie->setObjectName("edSerie");
    edSerie->setMaxLength(3);
    // Kept as a real field though the user never sees it: Validar requires FORMA_EMISSAO, and
    // SetaValorDefault fills it with "1 - Normal". Removing the combo would take the control away
    // from that rule.
    Fr_FormaEmissao = Itens(this, "Fr_FormaEmissao", "MDFe_FormaEmissao");
    Fr_FormaEmissao->hide();   // not placed in the layout
    Fr_TipEmit = Itens(g, "Fr_TipEmit", "MDFe_TipoEmit");
    Fr_UFCarga = Itens(g, "Fr_UFCarga", nullptr);
    Fr_UFCarga->Listar_UnidadesFederais();
    Fr_UFDescarga = Itens(g, "Fr_UFDescarga", nullptr);
    Fr_UFDescarga->Listar_UnidadesFederais();
    c->addRow("Data", edDataEmissao);
    c->addRow("Hora", edHoraEmissao);
    c->addRow("Serie", edSerie);
    c->addRow("Tipo de Emitente", Fr_TipEmit);
    c->addRow("UF Carga", Fr_UFCarga);
    c->addRow("UF Descarga", Fr_UFDescarga);
    l1->addWidget(g);
    auto* gp = new QGroupBox("Informações do Percurso", TabSheet_DadosGerais);
    (new QVBoxLayout(gp))->addWidget(FrListMDFeInfPercurso = Lista(gp, "FrListMDFeInfPercurso", d.FDMemTableMDFeInfPercurso.get()));
    l1->addWidget(gp, 1);
    fFrMDFe->addTab(TabSheet_DadosGerais, "Dados Gerais");

    // Dados de Carga e Descarga
    TabSheet_DadosDescarga = new QWidget(fFrMDFe);
    TabSheet_DadosDescarga->setObjectName("TabSheet_DadosDescarga");
    auto* l2 = new QGridLayout(TabSheet_DadosDescarga);
    // coordinates with the four decimals their columns keep (about 11 m)
    auto* gc = Grupo("Lotação - Carga", TabSheet_DadosDescarga, c);
    c->addRow("Longitude", Ed_Carga_Longitude = Numero(gc, "Ed_Carga_Longitude", 4, -180));
    c->addRow("Latitude", Ed_Carga_Latitude = Numero(gc, "Ed_Carga_Latitude", 4, -90));
    c->addRow("CEP", Ed_Carga_CEP = Cep(gc, "Ed_Carga_CEP"));
    auto* gd = Grupo("Lotação - Descarga", TabSheet_DadosDescarga, c);
    c->addRow("Longitude", Ed_Descarga_Longitude = Numero(gd, "Ed_Descarga_Longitude", 4, -180));
    c->addRow("Latitude", Ed_Descarga_Latitude = Numero(gd, "Ed_Descarga_Latitude", 4, -90));
    c->addRow("CEP", Ed_Descarga_CEP = Cep(gd, "Ed_Descarga_CEP"));
    auto* gmc = new QGroupBox("Informações dos Municipios de Carregamento", TabSheet_DadosDescarga);
    (new QVBoxLayout(gmc))->addWidget(FrListMDFeInfMunicipiosC = Lista(gmc, "FrListMDFeInfMunicipiosC", d.FDMemTableMDFeInfMunicipiosC.get()));
    auto* gmd = new QGroupBox("Informações dos Municipios de Descarga", TabSheet_DadosDescarga);
    (new QVBoxLayout(gmd))->addWidget(FrListMDFeInfMunicipiosD = Lista(gmd, "FrListMDFeInfMunicipiosD", d.FDMemTableMDFeInfMunicipiosD.get()));
    l2->addWidget(gc, 0, 0);
    l2->addWidget(gd, 0, 1);
    l2->addWidget(gmc, 1, 0);
    l2->addWidget(gmd, 1, 1);
    fFrMDFe->addTab(TabSheet_DadosDescarga, "Dados de Carga e Descarga");

    // Veículos
    TabSheet_DadosVeiculo = new QWidget(fFrMDFe);
    TabSheet_DadosVeiculo->setObjectName("TabSheet_DadosVeiculo");
    auto* l3 = new QGridLayout(TabSheet_DadosVeiculo);
    auto* gg = Grupo("Informações Gerais da Carga", TabSheet_DadosVeiculo, c);
    Ed_Ean_Prod = new QLineEdit(gg);
    Ed_Ean_Prod->setObjectName("Ed_Ean_Prod");
    Ed_Ean_Prod->setMaxLength(14);
    Ed_Ncm_Prod = new QLineEdit(gg);
    Ed_Ncm_Prod->setObjectName("Ed_Ncm_Prod");
    Ed_Ncm_Prod->setMaxLength(8);
    Ed_Prod_Pred = new QLineEdit(gg);
    Ed_Prod_Pred->setObjectName("Ed_Prod_Pred");
    Ed_Prod_Pred->setMaxLength(120);
    edPeso = Numero(gg, "edPeso", 4);
    edValorCarga = Numero(gg, "edValorCarga", 2);
    Fr_TipoCarregamento = Itens(gg, "Fr_TipoCarregamento", "MDFe_Tipo_Carregamento");
    Fr_UnidMedida = Itens(gg, "Fr_UnidMedida", "MDFe_UnidMedida");
    BtCalcValorPeso = new QToolButton(gg);
    BtCalcValorPeso->setObjectName("BtCalcValorPeso");
    BtCalcValorPeso->setText("Σ");
    BtCalcValorPeso->setToolTip("Recalcula o valor e o peso da carga");
    // Weight, value and the totals button share one form row, since TotalizaCarga writes both
    // numbers together.
    auto* pesoValor = new QWidget(gg);
    auto* lpv = new QHBoxLayout(pesoValor);
    lpv->setContentsMargins(0, 0, 0, 0);
    lpv->addWidget(edPeso);
    lpv->addWidget(new QLabel("Valor Carga", pesoValor));
    lpv->addWidget(edValorCarga);
    lpv->addWidget(BtCalcValorPeso);
    lpv->addStretch();
    c->addRow("Código de Barras", Ed_Ean_Prod);
    c->addRow("Código NCM", Ed_Ncm_Prod);
    c->addRow("Produto Predominante", Ed_Prod_Pred);
    c->addRow("Peso Carga", pesoValor);
    c->addRow("Tipo da Carga", Fr_TipoCarregamento);
    c->addRow("Unidade de Medida", Fr_UnidMedida);
    auto* gv = Grupo("Veiculos Associados", TabSheet_DadosVeiculo, c);
    const std::string veiculos = "TfSMVeiculosAssoc/VeiculosAssoc/" + std::to_string(EmpresaId);
    // Each tuple carries the address of a member pointer, so the loop can store the new combo in
    // the member itself. The combos are still empty here; their register list is attached once all
    // the pages exist.
    for (auto [alvo, nome, rotulo] : {std::tuple{&Fr_VeiculoAssoc, "Fr_VeiculoAssoc", "Veículo Tração"},
                                      std::tuple{&Fr_CarretaPrimaria, "Fr_CarretaPrimaria", "Carreta Primária"},
                                      std::tuple{&Fr_CarretaSecundaria, "Fr_CarretaSecundaria", "Carreta Secundária"}}) {
        *alvo = Itens(gv, nome, nullptr);
        c->addRow(rotulo, *alvo);
    }
    auto* gm = new QGroupBox("Motoristas", TabSheet_DadosVeiculo);
    (new QVBoxLayout(gm))->addWidget(Fr_List_Motoristas = Lista(gm, "Fr_List_Motoristas", d.FDMemTableMDFeMotorista.get()));
    // Drivers are picked from the register and not typed, so a row has nothing to edit; On_Create
    // wires just the inclusion and the exclusion.
    Fr_List_Motoristas->nbiEdit->hide();
    l3->addWidget(gg, 0, 0);
    l3->addWidget(gv, 0, 1);
    l3->addWidget(gm, 1, 0, 1, 2);
    fFrMDFe->addTab(TabSheet_DadosVeiculo, "Veículos");

    // Outras Informações
    TabSheet_OutInform = new QWidget(fFrMDFe);
    TabSheet_OutInform->setObjectName("TabSheet_OutInform");
    auto* l4 = new QVBoxLayout(TabSheet_OutInform);
    auto* gr = new QGroupBox("Responsável pelo Seguro", TabSheet_OutInform);
    auto* lr = new QVBoxLayout(gr);
    FrRespSeguro = Itens(gr, "FrRespSeguro", "MDFe_RespSeguro");
    FrTipoPessoa = new TfFrPessoa_J_F(gr);
    FrTipoPessoa->setObjectName("FrTipoPessoa");
    lr->addWidget(FrRespSeguro);
    lr->addWidget(FrTipoPessoa);
    TabOutras = new QTabWidget(TabSheet_OutInform);
    TabOutras->addTab(FrListMDFeSeguro = Lista(TabOutras, "FrListMDFeSeguro", d.FDMemTableMDFeSeguro.get()), "Seguros");
    TabOutras->addTab(FrListMDFeValePedagio = Lista(TabOutras, "FrListMDFeValePedagio", d.FDMemTableMDFeValePedagio.get()),
                      "Vale Pedágio");
    TabOutras->addTab(FrListMDFeCIOT = Lista(TabOutras, "FrListMDFeCIOT", d.FDMemTableMDFeCIOT.get()), "CIOT");
    TabOutras->addTab(Fr_List_Pg_Oper_InfPag = Lista(TabOutras, "Fr_List_Pg_Oper_InfPag", d.FDMemTablePg_Oper_InfPag.get()),
                      "Grupo de Informações dos Pagamentos do MDF-e");
    l4->addWidget(gr);
    l4->addWidget(TabOutras, 1);
    fFrMDFe->addTab(TabSheet_OutInform, "Outras Informações");

    // The lookups of the vehicles (the company's register).
    for (auto* f : {Fr_VeiculoAssoc, Fr_CarretaPrimaria, Fr_CarretaSecundaria})
        f->Listar_Registro(TListagem_VeicAssoc, "DESC_VEICULO", "DESC_VEICULO", "VEICULOSASSOC_ID", Carrega(veiculos));
    // Answers the ids of the chosen drivers, and an empty list when nothing was picked. It is a
    // replaceable function, and IncluiMotoristas accepts it being unset.
    SelecionaMotoristas = [this] {
        // The drivers register's own list (its columns and title) when the program has it.
        if (auto escolhidos = TfFrCbSelecao::SelecionaRegistros(TListagem_Motorista))
            return *escolhidos;
        // Reached when SelecionaRegistros has no answer to give; an empty choice made there is an
        // answer and does not open this second list.
        std::vector<int> ids;
        // Declared before the list that shows it, so the list is destroyed first and never points
        // to a dataset that is gone.
        auto ds = std::make_shared<pd::Dataset>("FDMemTableMotoristas");
        Carrega("TfSMMotoristas/Motoristas/" + std::to_string(EmpresaId))(*ds);
        TfForListSelecao lista(this);
        lista.CaptionTela = "Motoristas";
        lista.HabilitaCheckSelecao = true;
        lista.HabilitaMultiSelecao = true;
        lista.nbiSelec->show();
        lista.DataSourceToGridView(ds.get());
        Dialogos().ExibeModal(lista);
        // The ids are read just when the list was left through its selection action; closing it
        // another way gives an empty result.
        if (lista.Acao == acaoSelec)
            for (int id : lista.fFrDbGrid->IdSelec())
                ids.push_back(id);
        return ids;
    };
    // Loads the company's drivers and looks for the id among them, giving the name and the CPF in
    // that order. A register that did not open and an id that is not in it give the same empty
    // answer, which the caller takes as "skip this driver". Each call makes its own request to the
    // server.
    LocalizaMotorista = [](int id) -> std::optional<std::pair<std::string, std::string>> {
        pd::Dataset ds("FDMemTableMotoristas");
        Carrega("TfSMMotoristas/Motoristas/" + std::to_string(EmpresaId))(ds);
        if (!ds.active() || !ds.locate({"MOTORISTAS_ID"}, {pd::Value(int64_t{id})}))
            return std::nullopt;
        return std::pair{Txt(ds, "NOME"), Txt(ds, "CPF")};
    };
    lbSituacaoDocumento = NovoAvisoSituacao(this, LayoutControlGroup_Root);
    // Comes last, when the widgets, the lookups and the two driver functions exist for whatever it
    // starts.
    Criado();
}

TfForEditMDFe::~TfForEditMDFe() = default;

// Turns a lacking module into a message instead of a null access. On_Close tests dm_ itself, so
// closing does not throw for that reason.
TfDmMDFe& TfForEditMDFe::Dm() const
{
    if (!dm_)
        throw std::runtime_error("Módulo de dados do MDF-e não criado.");
    return *dm_;
}

// PermitidoEditar is read through a function and not copied, because AplicaSituacaoDocumento may
// change it after the lists were wired.
void TfForEditMDFe::ligaLista(TfFrListPadrao* lista, const std::string& editor, std::function<bool(int)> exclui)
{
    LigaListaDetalhe(this, lista, editor, Dm(), [this] { return PermitidoEditar; }, std::move(exclui));
}

// Wires the lists to the data module's exclusions and the buttons to their actions. It is meant to
// run once for each screen: Qt adds up connections, so a second run would make one click act
// twice.
void TfForEditMDFe::On_Create()
{
    TfForEditPadrao::On_Create();
    // The lambdas keep this raw pointer, so the data module has to outlive the screen.
    TfDmMDFe* d = dm_;
    ligaLista(FrListMDFeInfPercurso, "InfPercurso", [d](int id) { return d->Excluir_MDFeInfPercurso(id); });
    ligaLista(FrListMDFeInfMunicipiosC, "InfMunicipiosC", [d](int id) { return d->Excluir_MDFeInfMunicipiosC(id); });
    ligaLista(FrListMDFeInfMunicipiosD, "InfMunicipiosD", [d](int id) { return d->Excluir_MDFeInfMunicipiosD(id); });
    ligaLista(FrListMDFeSeguro, "Seguro", [d](int id) { return d->Excluir_MDFeSeguro(id); });
    ligaLista(FrListMDFeValePedagio, "ValePedagio", [d](int id) { return d->Excluir_MDFeValePedagio(id); });
    ligaLista(FrListMDFeCIOT, "CIOT", [d](int id) { return d->Excluir_MDFeCIOT(id); });
    ligaLista(Fr_List_Pg_Oper_InfPag, "Pg_Oper_InfPag", [d](int id) { return d->Excluir_Pg_Oper_InfPag(id); });
    connect(Fr_List_Motoristas->nbiInc, &QToolButton::clicked, this,
            [this] { ExecutaProtegido([this] { IncluiMotoristas(); }); });
    // The permission is read at the click, so a document that became read-only since the wiring is
    // respected.
    connect(Fr_List_Motoristas->nbiDel, &QToolButton::clicked, this, [this, d] {
        ExecutaProtegido([&] {
            ExcluiSelecionadosMDFe(*Fr_List_Motoristas, PermitidoEditar, [d](int id) { return d->Excluir_MDFeMotorista(id); });
        });
    });
    // Insurance rows taken in bulk from the endorsements list.
    nbiBuscarAverbacao = FrListMDFeSeguro->NovaAcaoDeAlteracao("nbiBuscarAverbacao", "Buscar Averbação");
    // The endorsements list lives for one click, and its chosen rows are handed over while it
    // still exists.
    connect(nbiBuscarAverbacao, &QToolButton::clicked, this, [this] {
        ExecutaProtegido([this] {
            TfForListAverbacao lista;
            BuscarAverbacao(Dm(), LinhasEscolhidas(lista));
        });
    });
    connect(BtCalcValorPeso, &QToolButton::clicked, this, [this] { ExecutaProtegido([this] { TotalizaCarga(); }); });
    connect(FrRespSeguro->cbDataSet, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { RespSeguroMudou(); });
    // Repeats every 150 ms to keep the lists' buttons in step with the screen. The timer is a
    // child of the screen and stops when the screen is destroyed.
    auto* t = new QTimer(this);
    t->setInterval(150);
    connect(t, &QTimer::timeout, this, [this] { ApplicationEventsIdle(); });
    t->start();
}

// Opens or closes the person block according to who answers for the insurance.
void TfForEditMDFe::RespSeguroMudou()
{
    // Counts from the first valid item, so a blank entry on top does not shift the cases. If the
    // first valid item is at 1, row 1 gives 0 (the block is emptied and disabled), row 2 gives 1
    // (it is enabled) and the blank row gives -1, which changes nothing.
    const int i = FrRespSeguro->cbDataSet->currentIndex() - FrRespSeguro->GetPrimeiroItemValido();
    if (i == 0) {
        FrTipoPessoa->EnableAll(false);
        FrTipoPessoa->LimparCampos();
        FrTipoPessoa->edNome->clear();
        FrTipoPessoa->edNomeFan->clear();
    } else if (i == 1) {
        FrTipoPessoa->EnableAll(true);
    }
}

// The control set is made after the data module has prepared the new record. One that already
// exists is kept; On_Close is what drops it.
void TfForEditMDFe::Incluir()
{
    TfForEditPadrao::Incluir();
    Dm().Incluir();
    if (!ControlMDFe)
        ControlMDFe = TControlModelo::Criar<TControlMDFe>(this, Dm().FDMemTableMDFe.get());
}

// The order matters: the module loads the record, the control set is tied to its tables, and then
// Carregar, which uses that control set, copies the values to the editors.
void TfForEditMDFe::Modificar(int AID)
{
    TfForEditPadrao::Modificar(AID);
    Dm().Modificar(AID);
    if (!ControlMDFe)
        ControlMDFe = TControlModelo::Criar<TControlMDFe>(this, Dm().FDMemTableMDFe.get());
    Carregar(AID);
}

// The id is not used, because the record is already in the datasets. ControlMDFe must exist before
// the call. A failure is shown to the user and goes no further.
void TfForEditMDFe::Carregar(int)
{
    try {
        ControlMDFe->CarregarDados();
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível configurar dados", &e);
    }
}

void TfForEditMDFe::Limpar()
{
    // 1899-12-30 is day zero of Delphi's TDateTime and stands here for "no date".
    edDataEmissao->setDate(QDate(1899, 12, 30));
    edHoraEmissao->setTime(QTime(0, 0));
    edSerie->clear();
    for (auto* f : {Fr_TipEmit, Fr_FormaEmissao, Fr_UFCarga, Fr_UFDescarga, Fr_UnidMedida, Fr_TipoCarregamento,
                    FrRespSeguro, Fr_VeiculoAssoc, Fr_CarretaPrimaria, Fr_CarretaSecundaria})
        f->LimparCampo();
    Ed_Carga_CEP->clear();
    Ed_Descarga_CEP->clear();
    for (auto* e : {Ed_Carga_Longitude, Ed_Carga_Latitude, Ed_Descarga_Longitude, Ed_Descarga_Latitude, edPeso,
                    edValorCarga})
        e->setValue(0);
    Ed_Ncm_Prod->clear();
    Ed_Ean_Prod->clear();
    Ed_Prod_Pred->clear();
    FrTipoPessoa->LimparCampos();
    FrTipoPessoa->edNome->clear();
    FrTipoPessoa->edNomeFan->clear();
}

void TfForEditMDFe::Atualizar()
{
    Fr_VeiculoAssoc->Listar_Registro(TListagem_VeicAssoc, "DESC_VEICULO", "DESC_VEICULO", "VEICULOSASSOC_ID",
                                     Carrega("TfSMVeiculosAssoc/VeiculosAssoc/" + std::to_string(EmpresaId)));
}

void TfForEditMDFe::SetaValorDefault()
{
    // The company's clock, whatever the computer's zone: the time goes to the authority.
    const auto [hoje, agora] = AgoraDaEmpresaNaTela();
    edDataEmissao->setDate(hoje);
    edHoraEmissao->setTime(agora);
    edSerie->setText("1");
    Fr_FormaEmissao->SetIndexByCaption("1 - Normal");
    Fr_TipEmit->SetIndexByCaption("1 - Prestador de serviço de transporte");
    // The company's state is a convenience: if its address can't be read, the two states are left
    // for the user and the other defaults still go in.
    try {
        if (fDmEmpresas && fDmEmpresas->ConsultarEmpresas_Detalhes(EmpresaId))
            if (auto* end = fDmEmpresas->FDMemTableEnderecos.get(); end && end->active() && !end->isEmpty()) {
                // The first address row gives the state for both loading and unloading, so a trip
                // inside one state needs no further choice.
                end->first();
                const auto uf = pd::Value(int64_t{Int(*end, "ESTADOS_ID")});
                Fr_UFCarga->SetValor(uf);
                Fr_UFDescarga->SetValor(uf);
            }
    } catch (...) {
    }
    Fr_UnidMedida->SetIndexByCaption("01 - KG");
    Fr_TipoCarregamento->SetIndexByCaption("01 - Granel Solido");
    FrRespSeguro->SetIndexByCaption("1 - Emitente do MDF-e");
    // Called directly because Qt signals an index change just when the index really changes; a
    // combo already on this item would otherwise leave the person block as it was.
    RespSeguroMudou();
}

// The base sets the title first and this screen adds its own name to it. Each showing goes back to
// the first tab.
void TfForEditMDFe::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle(windowTitle() + "Manifesto de Documentos Fiscais Eletronicos");
    fFrMDFe->setCurrentWidget(TabSheet_DadosGerais);
    // The grids are built at the first showing and kept; On_Close empties the vector, which makes
    // the next showing build them again.
    if (grades_.empty()) {
        TfDmMDFe& d = Dm();
        // The first argument carries no data, just a type: it tells the generic lambda which grid
        // class to create for the dataset and the list. grades_ then owns the grid object, which
        // has to live as long as the list shows its columns.
        auto grade = [this](auto tipo, pd::Dataset* ds, TfFrListPadrao* l) {
            using T = typename decltype(tipo)::type;
            grades_.push_back(TDBGridModelo::Criar<T>(ds, l->fFrDbGrid->GridDBView));
            grades_.back()->MontaColunas();
        };
        grade(std::type_identity<TDBGridMDFe_InfPercurso>{}, d.FDMemTableMDFeInfPercurso.get(), FrListMDFeInfPercurso);
        grade(std::type_identity<TDBGridMDFe_InfMunicipiosC>{}, d.FDMemTableMDFeInfMunicipiosC.get(), FrListMDFeInfMunicipiosC);
        grade(std::type_identity<TDBGridMDFe_InfMunicipiosD>{}, d.FDMemTableMDFeInfMunicipiosD.get(), FrListMDFeInfMunicipiosD);
        grade(std::type_identity<TDBGridMDFe_Motorista>{}, d.FDMemTableMDFeMotorista.get(), Fr_List_Motoristas);
        grade(std::type_identity<TDBGridMDFe_Pg_Oper_InfPag>{}, d.FDMemTablePg_Oper_InfPag.get(), Fr_List_Pg_Oper_InfPag);
        grade(std::type_identity<TDBGridMDFe_CIOT>{}, d.FDMemTableMDFeCIOT.get(), FrListMDFeCIOT);
        grade(std::type_identity<TDBGridMDFe_Seguro>{}, d.FDMemTableMDFeSeguro.get(), FrListMDFeSeguro);
        grade(std::type_identity<TDBGridMDFe_ValePedagio>{}, d.FDMemTableMDFeValePedagio.get(), FrListMDFeValePedagio);
    }
}

// The control set goes first, while the datasets it points to are still untouched. A record left
// in insertion or edition is then cancelled, and after that the manifests are queried again, so
// the query doesn't meet a pending change.
void TfForEditMDFe::On_Close()
{
    ControlMDFe.reset();
    if (dm_ && (dm_->DbState == dbsIncluindo || dm_->DbState == dbsEditando))
        dm_->Cancelar();
    if (dm_)
        dm_->ConsultarMDFe(EmpresaId, 0, 0, 0);
    grades_.clear();
    TfForEditPadrao::On_Close();
}

// Pushes the screen's permission into the eight lists before each one refreshes itself, in that
// order, so the refresh works with the current value. A change of permission reaches the buttons
// at the next tick, about 150 ms later at most.
void TfForEditMDFe::ApplicationEventsIdle()
{
    for (auto* l : {FrListMDFeInfPercurso, FrListMDFeInfMunicipiosC, FrListMDFeInfMunicipiosD, Fr_List_Motoristas,
                    FrListMDFeSeguro, FrListMDFeValePedagio, FrListMDFeCIOT, Fr_List_Pg_Oper_InfPag}) {
        l->PermitidoEditar = PermitidoEditar;
        l->ApplicationEventsIdle();
    }
}

// Replaces the typed weight and value with the sums over the unloading documents.
void TfForEditMDFe::TotalizaCarga()
{
    double valor = 0, peso = 0;
    try {
        // The documents are walked again for each municipality, so the sum relies on the documents
        // table holding the rows of the municipality the outer loop stands on. Two municipalities
        // with one document each, of 1000 and 500 in weight, give 1500.
        pd::Dataset& mun = *Dm().FDMemTableMDFeInfMunicipiosD;
        pd::Dataset& docs = *Dm().FDMemTableMDFeInfDoc;
        if (mun.active())
            for (mun.first(); !mun.eof(); mun.next())
                if (docs.active())
                    for (docs.first(); !docs.eof(); docs.next()) {
                        peso += cte_campos::Moeda(docs, "PESO_CARGA").toDouble();
                        valor += cte_campos::Moeda(docs, "VALOR_CARGA").toDouble();
                    }
    } catch (...) {
    }
    edValorCarga->setValue(valor);
    edPeso->setValue(peso);
}

// Adds one row for each driver chosen. A selection that is unset or empty adds nothing, and an id
// that can't be located is skipped while the others go on.
void TfForEditMDFe::IncluiMotoristas()
{
    pd::Dataset& m = *Dm().FDMemTableMDFeMotorista;
    pd::Dataset& r = *Dm().FDMemTableMDFeModRod;
    try {
        for (int id : SelecionaMotoristas ? SelecionaMotoristas() : std::vector<int>{}) {
            const auto mot = LocalizaMotorista ? LocalizaMotorista(id) : std::nullopt;
            if (!mot)
                continue;
            if (!m.active())
                m.open();
            // The key is worked out before append(), while the table still holds just finished
            // rows; the new blank row must not take part in it.
            const int novo = ProximoIdNegativo(m, "MODALROD_MOTORISTAM_ID");
            m.append();
            m.fieldByName("MODALROD_MOTORISTAM_ID").setInteger(novo);
            // Links the driver to the manifest's road row, or to 0 when there is no such row yet.
            m.fieldByName("MODALRODOVIARIOM_ID").setInteger(r.active() && !r.isEmpty() ? Int(r, "MODALRODOVIARIOM_ID") : 0);
            m.fieldByName("MOTORISTAS_ID").setInteger(id);
            // Name and CPF are copied into the row, so the list can show them without asking the
            // register again.
            m.fieldByName("MOTORISTA_NOME").setString(mot->first);
            m.fieldByName("MOTORISTA_CPF").setString(mot->second);
            m.post();
        }
    } catch (const std::exception& e) {
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
    }
}

// Saves in two steps: the editors into the datasets, then the datasets through the module. If the
// first step fails the method just returns, since the control set has already dealt with the
// message.
void TfForEditMDFe::Gravar()
{
    if (!ControlMDFe || !ControlMDFe->GravarDados())
        return;
    // Turns true as soon as the module has saved and before the emission is offered. An emission
    // that is refused or throws therefore still closes the screen, because the record is stored; a
    // save that throws leaves this false.
    bool gravou = false;
    try {
        gravou = Dm().Gravar();
        if (gravou) {
            Dialogos().Mensagem("Dado gravado com sucesso", TTipoMensagem::Informacao, mbOK, 0, 0);
            // The emission needs the id that the save gave back, so without a positive one the
            // question is not asked.
            if (Dm().Id_Retorno > 0 &&
                Dialogos().Mensagem("Deseja emitir o MDF-e?", TTipoMensagem::Confirmacao, mbSim | mbNao, 0, 0) == mrYes)
                Dm().EmitirMDFe(Dm().Id_Retorno);
        } else if (!Dm().UltimaFalhaAvisada) {
            // Shown just when the module has not told the user about the failure itself, which
            // avoids two messages for one fault.
            Dialogos().Mensagem("Não foi possível gravar dados", TTipoMensagem::Erro, mbOK, 0, 0);
        }
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível gravar dados", &e);
    }
    // A save that did not go through keeps the screen open with what was typed.
    if (!gravou)
        return;
    // Set before closing, so that what runs on the way out, and the caller afterwards, sees that
    // the screen was left by saving.
    Acao = AcaoGravar;
    Fechar();
    // Fechar may leave the screen open; the dialog gets its accepted result just when it is really
    // hidden.
    if (!isVisible())
        done(QDialog::Accepted);
}

bool TfForEditMDFe::AplicaSituacaoDocumento(bool permitido)
{
    // The letter of the MDF-e as it was just loaded, not as the list showed it.
    const std::string letra = DB_Incluindo_Client() ? std::string() : Txt(*dm_->FDMemTableMDFe, "C_STATUS");
    // A record being inserted has no status yet, so an empty letter goes in its place.
    return AplicaSituacao(*this, *lbSituacaoDocumento, "MDF-e", letra, permitido);
}

// An id below 1 opens a new manifest. The status is applied after the load because it reads
// C_STATUS from the loaded row, and Show runs before the modal loop to build the grids. The screen
// is local, so it and its timer end when the function returns.
void AbreEdicaoMDFe(int id, bool permitidoEditar)
{
    TfForEditMDFe f;
    if (id < 1)
        f.Incluir();
    else
        f.Modificar(id);
    f.AplicaSituacaoDocumento(permitidoEditar);
    f.Show();
    Dialogos().ExibeModal(f);
}

namespace {
// The MDF-e list opens this screen.
const bool registrada = [] {
    // Runs while the program's static objects are initialised, which gives the list its opener
    // without the list having to know this screen. The constant just gives the initialiser
    // something to store.
    TfForListMDFe::AbreEdicaoMDFe() = AbreEdicaoMDFe;
    return true;
}();
} // namespace

} // namespace trandor::client
