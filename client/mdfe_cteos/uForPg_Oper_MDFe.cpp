/*
 * Declares, checks and runs the payment events of the transport operation: a list screen, an edit
 * screen, and declarations for the nested payment groups, components and instalments. Both screens
 * normally share one data module, whose tables carry the data between them. The list opens the
 * edit screen on that module after Incluir or Modificar has prepared the tables; on saving, the
 * editors are written to the event's row, checked by ValidaPg_Oper_MDFe and only then stored.
 * Groups are edited through the generic register editor, driven by the declarations. The list
 * queries again after deletes and fiscal operations, and the edit screen does so when it closes.
 */
#include "client/mdfe_cteos/uForPg_Oper_MDFe.h"

#include "client/cte/uDBGridCTe.h"
#include "client/cte/uForEditCTe_Detalhes.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uGridDBView.h"
#include "client/framework/uPoliticaStatus.h"
#include "client/mdfe_cteos/uDmPg_Oper_MDFe.h"
#include "client/mdfe_cteos/uForEditMDFeDetalhe.h"
#include "client/mdfe_cteos/uRegistroMDFe.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uDeclCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/uFuncoes.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace trandor::client {

using namespace cte_campos;
namespace pd = platform::dataset;
using E = TEditor;

namespace {

// Shortens the rule lists in the declarations below: a rule type, the field it checks and an
// optional number. Rules that need a function are built by hand, as in DeclPg_Oper_InfPag.
TRegra R(TTipoRegra tipo, std::string campo, int n = 0)
{
    TRegra r;
    r.tipo = tipo;
    r.campo = std::move(campo);
    r.n = n;
    return r;
}

// Puts together the parts that each of the three declarations has. Groups and callbacks are not
// parameters; DeclPg_Oper_InfPag adds them to the result afterwards.
TDeclEdicao Edicao(std::string nome, std::string chave, QString titulo, std::vector<TCampo> campos,
                   std::vector<TRegra> regras)
{
    TDeclEdicao d;
    d.CustomName = std::move(nome);
    d.Chave = std::move(chave);
    d.Titulo = std::move(titulo);
    d.Campos = std::move(campos);
    d.Regras = std::move(regras);
    return d;
}

// The lists of the event's own payment groups and of their rows.
const TDeclGridCTe& GradeInfPag()
{
    // Each column gives its name, its field and its title, then optionally a format and an
    // alignment. The declaration is a local static, so the returned reference stays valid for the
    // rest of the program.
    static const TDeclGridCTe d{"MDFE_PG_OPER_INFPAG", "PG_OPER_INFPAG_ID",
                                {{"PessoaFJ", "PESSOA_F_J", "Tipo de Pessoa"}, {"CnpjCpf", "CNPJ_CPF", "CNPJ/CPF"},
                                 {"Nome", "NOME", "Nome"}, {"CnpjIpef", "CNPJ_IPEF", "CNPJ da IPEF"},
                                 {"ValContrato", "VAL_CONTRATO", "Valor do Contrato", tdRealMoeda, ta_Direita}}};
    return d;
}
const TDeclGridCTe& GradeComp()
{
    // Shows TIPO_COMP_TXT, the display text, instead of the stored TIPO_COMP; DeclPg_Oper_Comp
    // fills both from one editor.
    static const TDeclGridCTe d{"MDFE_PG_OPER_COMP", "PG_OPER_COMP_ID",
                                {{"Tipo", "TIPO_COMP_TXT", "Tipo de Componente"},
                                 {"Descricao", "DESC_COMP", "Descrição"},
                                 {"Valor", "VALOR_COMP", "Valor", tdRealMoeda, ta_Direita}}};
    return d;
}
const TDeclGridCTe& GradeInfPrazo()
{
    static const TDeclGridCTe d{"MDFE_PG_OPER_INFPRAZO", "PG_OPER_INFPRAZO_ID",
                                {{"Parcela", "NUM_PARCELA", "Parcela", tdNenhum, ta_Direita},
                                 {"Vencimento", "DATA_VENC", "Vencimento", tdNenhum, ta_Centro},
                                 {"Valor", "VAL_PARCELA", "Valor", tdRealMoeda, ta_Direita}}};
    return d;
}
const TDeclGridCTe& GradeEventos()
{
    // Two columns carry the title "Status": C_STATUS holds the letter that decides which actions
    // the list offers, and STATUS the text whose presence colours the row in TDBGridPg_Oper_MDFe.
    static const TDeclGridCTe d{"PG_OPER_MDFE", "PG_OPER_MDFE_ID",
                                {{"Numero", "NUMERO", "Número MDFe", tdNenhum, ta_Direita},
                                 {"Data", "DATA_EMISSAO", "Data", tdNenhum, ta_Centro},
                                 {"Hora", "HORA_EMISSAO", "Hora", tdNenhum, ta_Centro},
                                 {"Chave", "CHAVE_ACESSO", "Chave de Acesso"},
                                 {"Protocolo", "PROTOCOLO", "Protocolo"},
                                 {"CStatus", "C_STATUS", "Status"},
                                 {"Status", "STATUS", "Status"},
                                 {"QtdViagens", "QTD_VIAGENS", "Total de Viagens", tdNenhum, ta_Direita},
                                 {"NroViagem", "NRO_VIAGEM", "Número de Referência", tdNenhum, ta_Direita}},
                                true};
    return d;
}

// The event list: a row whose STATUS is not empty is lime.
class TDBGridPg_Oper_MDFe : public TDBGridCTeDecl {
public:
    TDBGridPg_Oper_MDFe(pd::Dataset* ds, TGridDBView* view) : TDBGridCTeDecl(ds, view, GradeEventos()) {}
    // Reads the row's raw values by index instead of moving the dataset to it, so painting does
    // not disturb the current record that LetraAtual and IdAtual depend on.
    std::optional<std::pair<QColor, QColor>> ColunaGetContentStyle(int linha) override
    {
        auto* ds = DataSet();
        // A missing dataset or field gives -1, and the row then falls through to the base style,
        // as does a row number outside the table.
        const int i = ds ? ds->fieldIndex("STATUS") : -1;
        if (i >= 0 && linha >= 0 && linha < ds->rawRowCount())
            if (const auto* s = std::get_if<std::string>(&ds->rawRow(linha)[static_cast<std::size_t>(i)]))
                if (!Trim(*s).empty())
                    return std::make_pair(*CorDoEstilo(TEstiloLinha::VerdeLime), QColor(Qt::black));
        return TDBGridModelo::ColunaGetContentStyle(linha);
    }
};

} // namespace

// TIPO_COMP and TIPO_COMP_TXT name the same editor and the same catalogue. The second is in mode
// cmExibicao and supplies the column that GradeComp shows, so the two entries must go on naming
// the same editor.
const TDeclEdicao& DeclPg_Oper_Comp()
{
    static const TDeclEdicao d =
        Edicao("PG_OPER_COMP", "PG_OPER_COMP_ID", "Componentes do Pagamento do Frete",
               {Cp("TIPO_COMP", "Tipo de Componente", E::ComboItens, "FrPg_Oper_Tipo_Comp", "Tipo do Componente")
                    .Cat("Pg_Oper_Tp_Comp"),
                Cp("TIPO_COMP_TXT", "Tipo de Componente", E::ComboItens, "FrPg_Oper_Tipo_Comp")
                    .Cat("Pg_Oper_Tp_Comp")
                    .Modo(cmExibicao),
                Cp("DESC_COMP", "Descrição do Componente", E::Texto, "Ed_Desc_Componente",
                   "Descrição do Componente do Tipo \"Outros\"")
                    .Tam(60),
                Cp("VALOR_COMP", "Valor do Componente", E::Moeda, "Ed_Valor_Componente", "Valor do Componente")},
               {R(TTipoRegra::ItemCombo, "TIPO_COMP"), R(TTipoRegra::TextoEssencial, "DESC_COMP"),
                R(TTipoRegra::ValorPositivo, "VALOR_COMP")});
    return d;
}

// An instalment needs a number, a due date and a value; the date goes through the same
// ValorPositivo rule as the two numbers, so an instalment without one is refused.
const TDeclEdicao& DeclPg_Oper_InfPrazo()
{
    static const TDeclEdicao d =
        Edicao("PG_OPER_INFPRAZO", "PG_OPER_INFPRAZO_ID", "Informações do Pagamento a Prazo",
               {Cp("NUM_PARCELA", "Número da Parcela", E::Spin, "Ed_NumeroParcela", "Número"),
                Cp("DATA_VENC", "Data de Vencimento", E::Data, "Ed_Data_Vencimento", "Vencimento"),
                Cp("VAL_PARCELA", "Valor da Parcela", E::Moeda, "Ed_Valor_Parcela", "Valor")},
               {R(TTipoRegra::ValorPositivo, "NUM_PARCELA"), R(TTipoRegra::ValorPositivo, "DATA_VENC"),
                R(TTipoRegra::ValorPositivo, "VAL_PARCELA")});
    return d;
}

// A payment group: the contracting party, the payment institution or bank,
// and its components and instalments on two tabs.
const TDeclEdicao& DeclPg_Oper_InfPag()
{
    // Built by a lambda called on the spot, because the groups and callbacks have to be added
    // before the declaration becomes const. It runs once, on the first call.
    static const TDeclEdicao d = [] {
        const QString c = "Contratante", i = "Instituição de Pagamento Eletrônico do Frete (IPEF)";
        // Paid through an IPEF (its CNPJ) or, without one, through a bank.
        TRegra ipefOuBanco;
        // This rule spans three fields, so it cannot name a single one as R does; it hands the
        // CNPJ of the IPEF, the bank and the branch to ValidaIPEFOuBanco together.
        ipefOuBanco.tipo = TTipoRegra::Funcao;
        ipefOuBanco.funcao = [](TControlCadastro& k) {
            return ValidaIPEFOuBanco(*k.Validador, k.B("CNPJ_IPEF"), k.B("COD_BANCO"), k.B("COD_AGENCIA"));
        };
        auto d = Edicao(
            "PG_OPER_INFPAG", "PG_OPER_INFPAG_ID", "Grupo de Informações dos Pagamentos do MDF-e",
            {Cp("TIPO_PESSOA", "Tipo de Pessoa", E::Combo, "cbTipoPessoa", "Tipo de Pessoa")
                 .Itens({"J", "F"})
                 .G(c),
             Cp("CNPJ", "CNPJ", E::Mascara, "edCNPJ", "CNPJ").Mask("!99.999.999/9999-99;0; ").G(c),
             Cp("CPF", "CPF", E::Mascara, "edCPF", "CPF").Mask("!999.999.999-99;0; ").G(c),
             Cp("NOME", "Nome", E::Texto, "edNome", "Nome").Tam(60).G(c),
             Cp("NOME_FANTASIA", "Nome Fantasia", E::Texto, "edNomeFantasia", "Nome Fantasia").Tam(60).G(c),
             Cp("CNPJ_IPEF", "CNPJ da Ipef", E::Mascara, "Ed_CNPJ_Ipef", "CNPJ da IPEF")
                 .Mask("!99.999.999/9999-99;0; ")
                 .G(i),
             Cp("COD_BANCO", "Banco", E::Texto, "Ed_CodBanco", "Banco").Tam(5).G(i),
             Cp("COD_AGENCIA", "Agência", E::Texto, "Ed_CodAgencia", "Agência").Tam(10).G(i),
             Cp("VAL_CONTRATO", "Valor do Contrato", E::Moeda, "Ed_ValContrato", "Valor do Contrato").G(i),
             Cp("IND_PAG", "Forma de Pagamento", E::ComboItens, "FrPg_Oper_Ind_Pag", "Forma de Pagamento")
                 .Cat("Pg_Oper_Ind_Pag")
                 .G(i)},
            {R(TTipoRegra::TextoEssencial, "NOME"), ipefOuBanco});
        // The same two strings tag the fields through G(), so the group list and the tags cannot
        // drift apart when a title is changed.
        d.Grupos = {c, i};
        // The list of the event's groups shows the person at once.
        d.AposGravarDados = [](TControlCadastro& k) {
            // PESSOA_F_J and CNPJ_CPF have no editor here, but GradeInfPag shows them. They are
            // therefore written from CNPJ or CPF after the group's data; a form without a table is
            // left alone.
            if (auto* t = k.Form()->Tabela) EscrevePessoaExibida(*t, "PESSOA_F_J", "CNPJ_CPF", "CNPJ", "CPF");
            return true;
        };
        d.MontaEdicao = [](TfForEditCadastro& f) {
            // Without the data module there are no tables to show, so the editor opens with the
            // group's own fields and no tabs.
            if (!fDmPg_Oper_MDFe)
                return;
            // The delete callbacks below keep this reference, so the module has to outlive the
            // editor that holds the lists.
            auto& dm = *fDmPg_Oper_MDFe;
            MontaListasNoEditor(
                f, "PgPagamento",
                {{"Fr_List_Pg_Oper_Comp", "Componentes do Pagamento do Frete", DeclPg_Oper_Comp(),
                  dm.FDMemTablePg_Oper_Comp, GradeComp(), [&dm](int id) { return dm.Excluir_Pg_Oper_Comp(id); }},
                 {"Fr_List_Pg_Oper_InfPrazo", "Informações do Pagamento a Prazo", DeclPg_Oper_InfPrazo(),
                  dm.FDMemTablePg_Oper_InfPrazo, GradeInfPrazo(),
                  [&dm](int id) { return dm.Excluir_Pg_Oper_InfPrazo(id); }}},
                {"PG_OPER_INFPAG_ID", dm.FDMemTablePg_Oper_InfPag.get()});
        };
        return d;
    }();
    return d;
}

// Returns the message for the first thing wrong, or nullopt when the event may be stored. The
// fields are tested in the order of the table below and the payment groups last, so the user sees
// one problem at a time.
std::optional<std::string> ValidaPg_Oper_MDFe(pd::Dataset& e, pd::Dataset& grupos)
{
    struct Regra {
        const char* campo;
        const char* caption;
        // Tells how absence is tested: true for text that must not be blank, false for a number
        // that must be above zero. DATA_EMISSAO is the exception among the false ones and must
        // hold a readable date.
        bool texto;
    };
    const Regra regras[] = {{"DATA_EMISSAO", "Data de Emissao", false}, {"HORA_EMISSAO", "Hora de Emissao", true},
                            {"CHAVE_ACESSO", "Chave de Acesso", true},  {"NUMERO", "Número MDF-e", false},
                            {"PROTOCOLO", "Protocolo", true},           {"QTD_VIAGENS", "Qtd. Viagens", false},
                            {"NRO_VIAGEM", "N° Viagens", false}};
    for (const auto& r : regras) {
        const std::string v = Trim(Txt(e, r.campo));
        // A QTD_VIAGENS of 0, the lowest value its editor allows, therefore gives "Qtd. Viagens
        // não informado.", while 1 passes.
        const bool falta = r.texto ? v.empty() : (std::string(r.campo) == "DATA_EMISSAO" ? !Data(e, r.campo)
                                                                                          : Int(e, r.campo) <= 0);
        if (falta)
            return std::string(r.caption) + " não informado.";
        // Only digits are counted, so a key typed with separators can pass, while one with 43
        // digits gives "Chave de Acesso inválida.". A blank key never gets here, as the test above
        // has already reported it.
        if (std::string(r.campo) == "CHAVE_ACESSO" && SoNumeros(v).size() != 44)
            return std::string(r.caption) + " inválida.";
    }
    // A closed table of groups is treated like an empty one: the event needs at least one payment
    // group.
    if (!grupos.active() || grupos.recordCount() == 0)
        return std::string("Grupo de Informações dos Pagamentos do MDF-e  Mínimo de 1 registro requerido");
    return std::nullopt;
}

// ---------------------------------------------------------------- event editor

TfForEditPg_Oper_MDFe::TfForEditPg_Oper_MDFe(TfDmPg_Oper_MDFe* dm, QWidget* parent)
    : TfForEditPadrao(parent), dm_(dm ? dm : fDmPg_Oper_MDFe)
{
    setObjectName("fForEditPg_Oper_MDFe");
    resize(900, 600);
    auto novo = [this](auto* w, const char* nome) {
        w->setObjectName(nome);
        return w;
    };
    Ed_Data_Emissao = novo(new TDateEdit(Lcg_Dados), "Ed_Data_Emissao");
    Ed_Hora_Emissao = novo(new TTimeEdit(Lcg_Dados), "Ed_Hora_Emissao");
    Ed_NumeroMDFe = novo(new QSpinBox(Lcg_Dados), "Ed_NumeroMDFe");
    // Starts at 0 so the editor can stand for a number not yet informed, which ValidaPg_Oper_MDFe
    // then refuses. The upper limit admits nine digits.
    Ed_NumeroMDFe->setRange(0, 999999999);
    Ed_Protocolo = novo(new QLineEdit(Lcg_Dados), "Ed_Protocolo");
    Ed_Protocolo->setMaxLength(30);
    Ed_Chave_Acesso = novo(new QLineEdit(Lcg_Dados), "Ed_Chave_Acesso");
    // The same 44 that ValidaPg_Oper_MDFe demands in digits; separators typed here use up part of
    // that room.
    Ed_Chave_Acesso->setMaxLength(44);
    Ed_Nro_Viagens = novo(new QSpinBox(Lcg_Dados), "Ed_Nro_Viagens");
    Ed_Qtd_Viagens = novo(new QSpinBox(Lcg_Dados), "Ed_Qtd_Viagens");
    // Here too 0 is accepted by the editor and refused on saving.
    for (auto* s : {Ed_Nro_Viagens, Ed_Qtd_Viagens}) s->setRange(0, 99999);
    Lcg_DadosLayout->addRow("Data", Ed_Data_Emissao);
    Lcg_DadosLayout->addRow("Hora", Ed_Hora_Emissao);
    auto* mdfe = new QGroupBox("Informações do Manifesto de Doc. Fiscais Eletrônicos", Lcg_Dados);
    auto* fm = new QFormLayout(mdfe);
    fm->addRow("Número", Ed_NumeroMDFe);
    fm->addRow("Protocolo", Ed_Protocolo);
    BtProcuraDoc = novo(new QToolButton(mdfe), "BtProcuraDoc");
    BtProcuraDoc->setText("...");
    auto* linhaChave = new QWidget(mdfe);
    auto* lc = new QHBoxLayout(linhaChave);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(Ed_Chave_Acesso, 1);
    lc->addWidget(BtProcuraDoc);
    fm->addRow("Chave de Acesso", linhaChave);
    // The default way to choose a manifest, from its list; it can be replaced from outside.
    // nullopt means that nothing was chosen.
    EscolheManifesto = []() -> std::optional<int> {
        auto d = EscolheMDFeNaLista();
        if (!d) return std::nullopt;
        return d->id;
    };
    connect(BtProcuraDoc, &QToolButton::clicked, this, [this] { BtProcuraDocClick(); });
    Lcg_DadosLayout->addRow(mdfe);
    auto* viagens = new QGroupBox("Total de viagens acobertadas pelo Evento", Lcg_Dados);
    auto* fv = new QFormLayout(viagens);
    fv->addRow("Número de Referência", Ed_Nro_Viagens);
    fv->addRow("Total de Viagens", Ed_Qtd_Viagens);
    Lcg_DadosLayout->addRow(viagens);
    auto* grupos = new QGroupBox("Grupo de Informações dos Pagamentos do MDF-e", Lcg_Dados);
    auto* fg = new QVBoxLayout(grupos);
    Fr_List_Pg_Oper_InfPag = novo(new TfFrListPadrao(grupos), "Fr_List_Pg_Oper_InfPag");
    fg->addWidget(Fr_List_Pg_Oper_InfPag);
    Lcg_DadosLayout->addRow(grupos);
    Criado();
}

TfForEditPg_Oper_MDFe::~TfForEditPg_Oper_MDFe() = default;

void TfForEditPg_Oper_MDFe::On_Create()
{
    TfForEditPadrao::On_Create();
    auto& dm = *dm_;
    Fr_List_Pg_Oper_InfPag->DataSourceToGridView(dm.FDMemTablePg_Oper_InfPag.get());
    // Connects the list of groups to its editor, its table and the event's row as parent through
    // PG_OPER_MDFE_ID. The permission goes as a lambda, so it is read when needed and not frozen
    // at its value during On_Create.
    LigaListaDetalheCTe(*Fr_List_Pg_Oper_InfPag, *dm.FDMemTablePg_Oper_InfPag, DeclPg_Oper_InfPag(),
                        {"PG_OPER_MDFE_ID", dm.FDMemTablePg_Oper_MDFe.get()},
                        [this](int id) { return dm_->Excluir_Pg_Oper_InfPag(id); }, [this] { return PermitidoEditar; });
}

void TfForEditPg_Oper_MDFe::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle("Inclusão/Edição de Evento de Pagamento da Operação de Transporte");
    // Show may run more than once, so the columns are built only when On_Close has dropped them or
    // on the first opening.
    if (!grade_) {
        grade_ = TDBGridModelo::Criar<TDBGridCTeDecl>(dm_->FDMemTablePg_Oper_InfPag.get(),
                                                      Fr_List_Pg_Oper_InfPag->fFrDbGrid->GridDBView, GradeInfPag());
        grade_->MontaColunas();
    }
    // Copied on each Show, after the base class has run, so the list of groups follows the
    // permission the screen has at that moment.
    Fr_List_Pg_Oper_InfPag->PermitidoEditar = PermitidoEditar;
}

void TfForEditPg_Oper_MDFe::On_Close()
{
    // Closing in the middle of an insert or an edit discards it, so the shared module is not left
    // in that state for the next screen.
    if (dm_->DB_Incluindo() || dm_->DB_Editando())
        dm_->Cancelar();
    try {
        dm_->ConsultarPg_Oper_MDFe(EmpresaId);
    } catch (...) {
    }
    grade_.reset();
    TfForEditPadrao::On_Close();
}

void TfForEditPg_Oper_MDFe::SetaValorDefault()
{
    // The clock is read once, so date and time belong to the same instant, even around midnight.
    const auto agora = trandor::DateTime::now();
    Ed_Data_Emissao->setDate(QDate(agora.date.year, agora.date.month, agora.date.day));
    Ed_Hora_Emissao->setTime(QTime(agora.time.hour, agora.time.minute, agora.time.second));
}

void TfForEditPg_Oper_MDFe::Incluir()
{
    TfForEditPadrao::Incluir();
    dm_->Incluir();
}

void TfForEditPg_Oper_MDFe::Modificar(int AID)
{
    TfForEditPadrao::Modificar(AID);
    // The module has to load the event first, since Carregar copies the editors' values from the
    // module's current row.
    dm_->Modificar(AID);
    Carregar(AID);
}

// The id is not used: the values come from the row that Modificar has just loaded. An empty date
// or time leaves its editor as it was, and an error is reported without closing the screen.
void TfForEditPg_Oper_MDFe::Carregar(int)
{
    try {
        auto& e = *dm_->FDMemTablePg_Oper_MDFe;
        if (auto d = Data(e, "DATA_EMISSAO"))
            Ed_Data_Emissao->setDate(QDate(d->date.year, d->date.month, d->date.day));
        if (auto h = Hora(e, "HORA_EMISSAO"))
            Ed_Hora_Emissao->setTime(QTime(h->time.hour, h->time.minute, h->time.second));
        Ed_NumeroMDFe->setValue(static_cast<int>(Int(e, "NUMERO")));
        Ed_Protocolo->setText(QString::fromStdString(Txt(e, "PROTOCOLO")));
        Ed_Chave_Acesso->setText(QString::fromStdString(Txt(e, "CHAVE_ACESSO")));
        Ed_Qtd_Viagens->setValue(static_cast<int>(Int(e, "QTD_VIAGENS")));
        Ed_Nro_Viagens->setValue(static_cast<int>(Int(e, "NRO_VIAGEM")));
    } catch (const std::exception& ex) {
        TrataErro("Não foi possível configurar dados", ex);
    }
}

// The editors into the event's row, then the checks in their order.
bool TfForEditPg_Oper_MDFe::escreve()
{
    auto& e = *dm_->FDMemTablePg_Oper_MDFe;
    // Only a row at rest is put into edit mode. One that is being inserted or already edited keeps
    // its state, and an empty table has no row to edit.
    if (e.state() == pd::State::Browse && e.recordCount() > 0)
        e.edit();
    auto texto = [&](const char* campo, const std::string& v) {
        // A field the table does not have is skipped without an error; the same holds for the
        // integers below.
        if (auto* f = e.findField(campo)) f->setString(v);
    };
    auto inteiro = [&](const char* campo, int v) {
        if (auto* f = e.findField(campo)) f->setInteger(v);
    };
    // An empty editor writes an empty string, so the check below finds the date missing and
    // answers "Data de Emissao não informado.". The time works the same way.
    texto("DATA_EMISSAO", Ed_Data_Emissao->Vazio() ? std::string() : Ed_Data_Emissao->text().toStdString());
    texto("HORA_EMISSAO", Ed_Hora_Emissao->Vazio() ? std::string() : Ed_Hora_Emissao->text().toStdString());
    inteiro("NUMERO", Ed_NumeroMDFe->value());
    texto("PROTOCOLO", Ed_Protocolo->text().toStdString());
    texto("CHAVE_ACESSO", Ed_Chave_Acesso->text().toStdString());
    inteiro("QTD_VIAGENS", Ed_Qtd_Viagens->value());
    inteiro("NRO_VIAGEM", Ed_Nro_Viagens->value());
    // The check reads the row and not the editors, so it has to come after the writes. When it
    // fails, the values stay in the row, still not stored, and the user can correct them and save
    // again.
    if (auto erro = ValidaPg_Oper_MDFe(e, *dm_->FDMemTablePg_Oper_InfPag)) {
        MensagemErro(*erro);
        return false;
    }
    return true;
}

void TfForEditPg_Oper_MDFe::Gravar()
{
    try {
        if (!escreve())
            return;   // the editor stays open
        // Reached only with a row that has passed the checks. A false result and an exception are
        // both reported, each with its own message.
        if (dm_->Gravar())
            MensagemInformacao("Dado gravado com sucesso");
        else
            MensagemErro("Não foi possível gravar dados");
    } catch (const std::exception& ex) {
        TrataErroForm("Não foi possível gravar dados", &ex);
    }
    // Runs after a successful store and after a failed or throwing one; only a refused check
    // returns earlier.
    Fechar();
}

// ---------------------------------------------------------------- event list

void TfForEditPg_Oper_MDFe::BtProcuraDocClick()
{
    try {
        // An empty callback is treated like a cancelled choice, and the editors stay as they are.
        const auto id = EscolheManifesto ? EscolheManifesto() : std::nullopt;
        if (!id) return;
        const nlohmann::json r = RegistroXMLAutorizadoMDFe(*id);
        // A null record means there is nothing to copy for that manifest, so the fields already
        // typed are kept.
        if (r.is_null()) return;
        // Turns a JSON value into text whatever its type: a string is trimmed, a null or absent
        // field gives empty text, and a number is written out, so 123 becomes "123".
        auto texto = [&](const char* c) {
            const auto v = r.value(c, nlohmann::json());
            return v.is_string() ? QString::fromStdString(v.get<std::string>()).trimmed()
                                 : (v.is_null() ? QString() : QString::fromStdString(v.dump()));
        };
        Ed_Chave_Acesso->setText(texto("CHAVE_ACESSO"));
        Ed_Protocolo->setText(texto("PROTOCOLO"));
        // toInt gives 0 for text that is not a number, which the check on saving then reports as
        // missing.
        Ed_NumeroMDFe->setValue(texto("NUMERO").toInt());
    } catch (const std::exception& e) {
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
    }
}

TfForListPg_Oper_MDFe::TfForListPg_Oper_MDFe(TfDmPg_Oper_MDFe* dm, QWidget* parent)
    : TfForListPadrao(parent), dm_(dm ? dm : fDmPg_Oper_MDFe)
{
    setObjectName("fForListPg_Oper_MDFe");
    resize(1000, 600);
    nbgEvento = NavBar->AddGroup("nbgEvento", "Evento");
    nbiEmitir = NavBar->NovoItem("nbiEmitir", "Emitir");
    nbiImpEvento = NavBar->NovoItem("nbiImpEvento", "Imprimir Evento");
    nbgEvento->Link(nbiEmitir);
    nbgEvento->Link(nbiImpEvento);
    // Wraps an operation of the data module, given as a member pointer, into a click handler for
    // the focused row. The dataset is moved to the selection first, because IdAtual reads its
    // current record.
    auto naLinha = [this](void (TfDmPg_Oper_MDFe::*op)(int)) {
        return [this, op] {
            if (fFrDbGrid->GridDBView->posicionaNaSelecao())
                ExecutaProtegido([&] { (dm_->*op)(IdAtual()); });
            // Stands outside the test, so the list is queried again even when nothing was selected
            // and the operation did not run.
            dm_->ConsultarPg_Oper_MDFe(0);
        };
    };
    Liga(nbiEmitir, naLinha(&TfDmPg_Oper_MDFe::EmitirPg_Oper_MDFe));
    Liga(nbiImpEvento, naLinha(&TfDmPg_Oper_MDFe::ImpEvento));
    Criado();
}

TfForListPg_Oper_MDFe::~TfForListPg_Oper_MDFe() = default;

void TfForListPg_Oper_MDFe::On_Create()
{
    TfForListPadrao::On_Create();
    // Queried before the table is handed to the grid view, so the list already has its rows when
    // it is connected.
    dm_->ConsultarPg_Oper_MDFe(0);
    DataSourceToGridView(dm_->FDMemTableDados.get());
}

void TfForListPg_Oper_MDFe::Show()
{
    TfForListPadrao::Show();
    setWindowTitle("Listagem de Evento de Pagamento da Operação de Transporte");
    // Built once for each opening; On_Close releases it and the next Show builds it again.
    if (!grade_) {
        grade_ = TDBGridModelo::Criar<TDBGridPg_Oper_MDFe>(dm_->FDMemTableDados.get(), fFrDbGrid->GridDBView);
        grade_->MontaColunas();
    }
}

void TfForListPg_Oper_MDFe::On_Close()
{
    grade_.reset();
    TfForListPadrao::On_Close();
}

void TfForListPg_Oper_MDFe::On_Destroy()
{
    // The module belongs to the caller or to the program and stays alive, so its data is emptied
    // here rather than left for the next screen.
    dm_->LimparDados();
    TfForListPadrao::On_Destroy();
}

// Reads the module's table directly, so it describes the focused row only after posicionaNaSelecao
// has moved the table there. It is empty when the table is closed or has no rows.
std::string TfForListPg_Oper_MDFe::LetraAtual() const
{
    auto& t = *dm_->FDMemTableDados;
    return t.active() && t.recordCount() > 0 ? Trim(Txt(t, "C_STATUS")) : std::string();
}

// Follows the same current record as LetraAtual, and gives 0 when there is none.
int TfForListPg_Oper_MDFe::IdAtual() const
{
    auto& t = *dm_->FDMemTableDados;
    return t.active() && t.recordCount() > 0 ? static_cast<int>(Int(t, "PG_OPER_MDFE_ID")) : 0;
}

// "A", "S", "U": view only; "E", "C": view and print; any other: edit, delete and transmit.
void TfForListPg_Oper_MDFe::ApplicationEventsIdle()
{
    TfForListPadrao::ApplicationEventsIdle();
    auto& t = *dm_->FDMemTableDados;
    const bool linhas = t.active() && t.recordCount() > 0;
    // The table has to be on the focused row before LetraAtual is read; otherwise the items would
    // follow whichever record was current before.
    if (linhas)
        fFrDbGrid->GridDBView->posicionaNaSelecao();
    const std::string l = LetraAtual();
    // A blank letter is not in the list, so an event without a status can still be edited, deleted
    // and transmitted.
    const bool bloqueado = l == "A" || l == "S" || l == "U" || l == "E" || l == "C";
    // With no rows the caption is "Visualizar". For a row with "E" it is also "Visualizar", with
    // delete and emit off and print on; for "A" print is off as well.
    nbiEdit->SetCaption(!linhas || bloqueado ? "Visualizar" : "Editar");
    nbiDel->setEnabled(linhas && !bloqueado);
    nbiEmitir->setEnabled(linhas && !bloqueado);
    nbiImpEvento->setEnabled(linhas && (l == "E" || l == "C"));
}

void TfForListPg_Oper_MDFe::AbreEdicao(int id)
{
    try {
        // The edit screen works on this list's own module and lives only as long as this call, so
        // it has to be shown modally.
        TfForEditPg_Oper_MDFe f(dm_);
        // The module's tables are prepared before the screen is displayed: an id below 1 starts a
        // new event, and any other id loads the stored one.
        if (id < 1)
            f.Incluir();
        else
            f.Modificar(id);
        Dialogos().ExibeModal(f);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
}

void TfForListPg_Oper_MDFe::Incluir()
{
    TfForListPadrao::Incluir();
    AbreEdicao(0);
}

void TfForListPg_Oper_MDFe::Editar()
{
    TfForListPadrao::Editar();
    // Nothing opens without a selection. This also keeps the 0 that IdAtual gives for an empty
    // list from being taken as a request for a new event.
    if (fFrDbGrid->GridDBView->posicionaNaSelecao())
        AbreEdicao(IdAtual());
}

void TfForListPg_Oper_MDFe::Deletar()
{
    try {
        if (PossuiRegistroSelecionado() &&
            MensagemConfirmacao("Deseja realmente excluir o(s) registro(s) selecionado(s)?", mbSim | mbNao, 0, mrNo) ==
                mrYes) {
            auto& t = *dm_->FDMemTableDados;
            for (int id : fFrDbGrid->IdSelec()) {
                // locate does two jobs: it skips ids that are no longer in the table, and it moves
                // the table to the row whose C_STATUS is read next.
                if (!t.locate({"PG_OPER_MDFE_ID"}, {int64_t{id}}))
                    continue;
                const std::string l = Trim(Txt(t, "C_STATUS"));
                if (l == "A" || l == "E" || l == "S" || l == "C")
                    continue;
                if (!dm_->Excluir(id)) {
                    if (!dm_->UltimaFalhaAvisada) MensagemErro("Não foi possível excluir dados");   // not after the server's reason
                    // The first failure ends the loop; rows deleted before it stay deleted, and
                    // the remaining ones are not tried.
                    break;
                }
            }
        }
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    // Runs whether the user confirmed, declined or hit an error, so the list also shows the result
    // of a delete that stopped halfway.
    dm_->ConsultarPg_Oper_MDFe(0);
}

} // namespace trandor::client
