/*
 * Builds the financial settings screen from three tables of ledger accounts and hooks it, with
 * some neighbouring screens, to the commands of the main window. The tables feed both the
 * declaration of the edit form, made once and kept, and the rule that enables the account editors,
 * so one row added there reaches both. Opening the screen loads the working company's row into a
 * shared data module and shows the form modally. Loading a row wires the accounting check box and
 * applies the enabling rule; saving it warns about empty group accounts and then refreshes the
 * main window.
 */
#include "client/registers/uConfigEmpresa.h"

#include "client/framework/uFrEditCombo.h"
#include "client/registers/uAgenda.h"
#include "client/registers/uForLembretesAgenda.h"
#include "client/registers/uCadastros.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/registers/uForEditConfigCert.h"
#include "client/registers/uForExportaDC.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uTrataErros.h"

#include <QCheckBox>

namespace trandor::client {

namespace {

using E = TEditor;

// One account setting: campo is the column of the company row, controle the name under which the
// form finds the editor, rotulo the label beside it, and caption the longer text that also says
// which area the account belongs to. The warning about empty groups prints both texts, so they
// must make sense to the user.
struct TConta {
    const char* campo;
    const char* controle;
    const char* rotulo;
    const char* caption;
};

// The accounts, by group, as the screen shows them.
const TConta kContasReceber[] = {
    {"CR_CONTA_CAIXA", "Fr_Cr_Conta_Caixa_Id", "Caixa", "Contas a Receber - Conta Caixa"},
    {"CR_CONTA_JUROS", "Fr_Cr_Conta_Juros_Id", "Juros Recebidos", "Contas a Receber - Conta Juros"},
    {"CR_CONTA_MULTAS", "Fr_Cr_Conta_Multas_Id", "Multas Recebidas", "Contas a Receber - Conta Multas"},
    {"CR_CONTA_CORRECAO", "Fr_Cr_Conta_Correcao_Id", "Correção Monetária", "Contas a Receber - Conta Correção"},
    {"CR_CONTA_DESCONTO", "Fr_Cr_Conta_Desconto_Id", "Descontos Concedidos", "Contas a Receber - Conta Desconto"},
    {"CR_CONTA_TAXAS", "Fr_Cr_Conta_Taxas_Id", "Taxas Bancárias", "Contas a Receber - Conta Taxas"},
    {"CR_CONTA_CTE", "Fr_Cr_Conta_CTe_Id", "Prestação do Serviço CT-e", "Contas a Receber - Conta CTe"},
    {"CR_GRUPO_CLIENTES", "Fr_Cr_Grupo_Clientes_Id", "Grupo de Contas de Clientes", "Contas a Receber - Grupo de Clientes"},
};
// The supplier group has to stay at index 6 here, as the client group has to stay at index 7 of
// the table above: GruposContabeisVazios picks the two by position. An account added before either
// of them shifts it, and the index there must follow.
const TConta kContasPagar[] = {
    {"CP_CONTA_CAIXA", "Fr_Cp_Conta_Caixa_Id", "Caixa", "Contas a Pagar - Conta Caixa"},
    {"CP_CONTA_JUROS", "Fr_Cp_Conta_Juros_Id", "Juros Pagos", "Contas a Pagar - Conta Juros"},
    {"CP_CONTA_MULTAS", "Fr_Cp_Conta_Multas_Id", "Multas Pagas", "Contas a Pagar - Conta Multas"},
    {"CP_CONTA_CORRECAO", "Fr_Cp_Conta_Correcao_Id", "Correção Monetária", "Contas a Pagar - Conta Correção"},
    {"CP_CONTA_DESCONTO", "Fr_Cp_Conta_Desconto_Id", "Descontos Obtidos", "Contas a Pagar - Conta Desconto"},
    {"CP_CONTA_TAXAS", "Fr_Cp_Conta_Taxas_Id", "Taxas Bancárias", "Contas a Pagar - Conta Taxas"},
    {"CP_GRUPO_FORNECEDORES", "Fr_Cp_Grupo_Fornecedores_Id", "Grupo de Contas de Fornecedores",
     "Contas a Pagar - Grupo de Fornecedores"},
};
// The vehicle group that closes this table is not looked at by the empty-account warning, which
// covers the client and supplier groups.
const TConta kContasFrota[] = {
    {"CF_COMBUSTIVEIS", "Fr_Cf_Combustiveis_Id", "Combustíveis", "Controle de Frota - Conta Combustiveis"},
    {"CF_SEGUROS", "Fr_Cf_Seguros_Id", "Seguros", "Controle de Frota - Conta Seguros"},
    {"CF_LICENCIAMENTO", "Fr_Cf_Licenciamento_Id", "Licenciamento", "Controle de Frota - Conta Licenciamento"},
    {"CF_MULTAS", "Fr_Cf_Multas_Id", "Multas", "Controle de Frota - Conta Multas"},
    {"CF_TROCAPNEUS", "Fr_Cf_TrocaPneus_Id", "Troca de Pneus", "Controle de Frota - Conta Troca de Pneus"},
    {"CF_TROCAOLEO", "Fr_Cf_TrocaOleo_Id", "Troca de Óleo", "Controle de Frota - Conta Troca de Oleo"},
    {"CF_REVISAO", "Fr_Cf_Revisao_Id", "Revisão", "Controle de Frota - Conta Revisão"},
    {"CF_MANUTENCAO", "Fr_Cf_Manutencao_Id", "Manutenção", "Controle de Frota - Conta Manutenção"},
    {"CF_PEDAGIO", "Fr_Cf_Pedagio_Id", "Pedágio", "Controle de Frota - Conta Pedágio"},
    {"CF_GRUPO_VEICULOS", "Fr_Cf_Grupo_Veiculos_Id", "Grupo de Contas dos Veículos",
     "Controle de Frota - Grupo de Véiculos"},
};

// Walks the three tables in screen order, 8 + 7 + 10 = 25 accounts, handing over each row with the
// path of its group. The paths must be spelled as in the Grupos list of Declaracao, since the
// editors are assigned to their groups by this text.
template <class F>
void CadaConta(F&& f)
{
    for (const auto& c : kContasReceber) f(c, "Financeiro|Contas a Receber");
    for (const auto& c : kContasPagar) f(c, "Financeiro|Contas a Pagar");
    for (const auto& c : kContasFrota) f(c, "Financeiro|Controle de Frota");
}

// The company's own row, through the company register: the row travels with
// its addresses and contacts as they were loaded, so a save changes nothing
// but the settings.
const TDeclCadastro& Declaracao()
{
    // Built on the first call and kept until the program ends, so the references given to the data
    // module and to every form stay valid.
    static const TDeclCadastro d = [] {
        const TDeclCadastro& empresas = DeclCadastro("Empresas");
        TDeclCadastro c;
        c.Stem = "ConfigEmp";
        c.ModuloDoShell = true;
        c.Classe = empresas.Classe;
        c.Recurso = empresas.Recurso;
        c.Titulo = "Configurações Gerais de Uso da Empresa";
        c.DuasTabelas = true;
        c.Tabela = empresas.Tabela;
        c.Detalhes = empresas.Detalhes;
        c.Decimais = empresas.Decimais;
        c.Grade.Chave = "EMPRESAS_ID";
        auto& e = c.Edicao;
        e.CustomName = "EMPRESAS";
        e.Chave = "EMPRESAS_ID";
        e.Titulo = "Configurações Gerais de Uso da Empresa";
        e.Grupos = {"Financeiro|", "Financeiro|Contas a Receber", "Financeiro|Contas a Pagar",
                    "Financeiro|Controle de Frota"};
        // The check box sits in the group with nothing after the bar, apart from the three account
        // groups.
        e.Campos.push_back(Cp("HABILITAR_CONTAB", "Habilitar Contas Contabeis", E::Check, "Cb_Habilitar_Contab")
                               .Itens({"Habilitar Contas Contabeis no Sistema Financeiro"})
                               .Modo(cmCheckB_Boolean)
                               .G("Financeiro|"));
        // The editors follow the check box in the order of the tables; a new table row gets its
        // lookup in the chart of accounts without further code here.
        CadaConta([&](const TConta& k, const char* grupo) {
            e.Campos.push_back(
                Cp(k.campo, k.caption, E::Lookup, k.controle, k.rotulo).Lista(TListagem_PlanoContas).G(grupo));
        });
        // Runs for a loaded row, possibly more than once on the same form. The property set on the
        // check box marks it as wired, so a second load does not connect the signal again. Passing
        // the form as context ends the connection with the form.
        e.AoCarregar = [](TfForEditCadastro& f) {
            auto* cb = f.Ed<QCheckBox>("Cb_Habilitar_Contab");
            if (cb && !cb->property("regraContabil").toBool()) {
                cb->setProperty("regraContabil", true);
                QObject::connect(cb, &QCheckBox::toggled, &f, [&f] { AplicaHabilitacaoContabil(f); });
            }
            // Needed besides the signal: toggled is emitted only on a change, so a row whose value
            // equals the state the box already had would leave the editors as they were.
            AplicaHabilitacaoContabil(f);
        };
        e.AposGravar = [](TfForEditCadastro& f) {
            AvisaGruposContabeis(f);
            // The accounting switch takes effect at once in the main window.
            if (!fDmEmpresas) return;
            fDmEmpresas->AbasteceVarGlobal(EmpresaId);
            fDmEmpresas->Config_fForPrincipal();
        };
        return c;
    }();
    return d;
}

// Created at first use and never deleted, so its destructor does not run during the teardown of
// statics. Every opening of the screen works on this same module and its one table.
TfDmCadastro& Modulo()
{
    static TfDmCadastro* dm = new TfDmCadastro(Declaracao());
    return *dm;
}

class TfForEditConfigEmp : public TfForEditCadastro {
public:
    // The form gets a plain pointer to the module's table and does not own it; the module outlives
    // the form.
    TfForEditConfigEmp() : TfForEditCadastro(Declaracao().Edicao, &Modulo(), Modulo().FDMemTable.get())
    {
        setObjectName("fForEditConfigEmp");
    }
    void Show() override
    {
        // The title is set after the base class has shown the form, so this text stands over one
        // given there.
        TfForEditCadastro::Show();
        setWindowTitle("Configurações Gerais de Uso da Empresa");
    }
};

} // namespace

// Reads the editors, not the table, so it reflects what the form holds at the moment of the call.
// A missing check box counts as accounting off.
std::string GruposContabeisVazios(TfForEditCadastro& f)
{
    auto* cb = f.Ed<QCheckBox>("Cb_Habilitar_Contab");
    if (!cb || !cb->isChecked()) return {};
    std::string faltam;
    for (const auto* grupo : {&kContasReceber[7], &kContasPagar[6]}) {
        auto* fr = f.Ed<TfFrEditCombo>(grupo->controle);
        // An id of zero or below means empty, and so does an editor the form does not have. With
        // clients at 0 and suppliers at 12, the list names just the client group.
        if (fr && fr->GetValorToInteger() > 0) continue;
        faltam += std::string("\n- \"") + grupo->rotulo + "\" (" + grupo->caption + ")";
    }
    if (faltam.empty()) return {};
    return "A contabilidade está habilitada, mas estas contas estão vazias:" + faltam +
           "\n\nSem elas os clientes e fornecedores ficam sem conta contábil, e os lançamentos automáticos dos seus "
           "títulos (CT-e, baixas, custos de frota) não são gravados até que sejam informadas.";
}

// Informs and nothing more: it neither undoes the save nor keeps the form from closing.
void AvisaGruposContabeis(TfForEditCadastro& f)
{
    const std::string aviso = GruposContabeisVazios(f);
    if (!aviso.empty()) MensagemAviso(aviso);
}

// Without the check box the accounts are disabled, and an editor the form lacks is skipped. Only
// the enabled state changes here; an account already chosen is not cleared when accounting is
// switched off.
void AplicaHabilitacaoContabil(TfForEditCadastro& f)
{
    auto* cb = f.Ed<QCheckBox>("Cb_Habilitar_Contab");
    const bool ligado = cb && cb->isChecked();
    CadaConta([&](const TConta& k, const char*) {
        if (QWidget* w = f.Editor(k.controle)) w->setEnabled(ligado);
    });
}

void AbreConfigEmp()
{
    try {
        TfForEditConfigEmp f;
        // The row must be loaded before the form is shown; when the form reports that it is not
        // ready for editing, it is dropped without being displayed.
        f.Modificar(EmpresaId);
        if (!f.PreparadoParaEdicao()) return;
        Dialogos().ExibeModal(f);
    } catch (const std::exception& e) {
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
    }
}

// Nothing opens at this point: the functions are handed over to run later, the screens on their
// command and the reminders at the initial creation.
void RegistraConfigEmpresa()
{
    RegistraTela("ActConfigCert", [] { AbreConfigCert(); });
    RegistraTela("ActConfigEmp", [] { AbreConfigEmp(); });
    RegistraTela("ActExpDataCempro", [] { AbreExportaDC(); });
    RegistraTela("ActListAgenda", [] { AbreAgenda(); });
    RegistraCriacaoInicial([] { IniciaLembretesAgenda(); });
}

} // namespace trandor::client
