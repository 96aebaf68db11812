// The registers of parties with addresses: companies, clients, suppliers,
// logistics units (one party table, told apart by the register kind),
// drivers and sellers; the shared address and contact editors and grids.
#include "client/framework/uFrDadosContato.h"
#include "client/framework/uFrPessoa_J_F.h"
#include "client/registers/uConsultaCNPJ.h"
#include "client/registers/uCadastros.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/registers/uForListCadastro.h"
#include "client/registers/uFrListDetalhe.h"
#include "client/registers/uFrLogotipo.h"
#include "client/registers/uPlanoContas.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrEditCombo.h"
#include "common/uFuncoes.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QIcon>
#include <QLineEdit>
#include <QToolButton>

namespace trandor::client {

namespace {

using E = TEditor;
using R = TTipoRegra;

// ---- addresses and contacts

// The delivery-difficulty, restriction and access-difficulty percentages of an address.
const std::vector<std::string> kPercentuais = {"PERC_DIF_ENTREGA", "PERC_RESTRICAO", "PERC_DIF_ACESSO"};

// Builds the address editor for one owner. The dono text only goes into the title, while
// percentuais decides whether the three percentage fields exist; clients and suppliers ask for
// them, the other registers do not.
TDeclEdicao edicaoEnderecos(const QString& dono, bool percentuais)
{
    TDeclEdicao e;
    e.CustomName = "ENDERECOS";
    e.Chave = "ENDERECO_ID";
    e.Titulo = "Endereço de " + dono;
    // Several controls are bound twice: once to the stored column, such as STATUS or ESTADOS_ID,
    // and once in cmExibicao mode to the text column that the address grid shows, such as STATUS_D
    // or UF_SIGLA. Dropping the second binding would leave the grid column without its source in
    // the editor.
    e.Campos = {Cp("STATUS", "Ativo", E::Combo, "Cb_Status", "Ativo?").Itens({"Sim", "Não"}).Modo(cmCb_Padrao3),
                Cp("STATUS_D", "Ativo", E::Externo, "Cb_Status").Modo(cmExibicao),
                Cp("TIPO_ENDERECO_ID", "Tipo", E::ComboItens, "FrTipoEndereco", "Tipo").Cat("Tipo_Endereco"),
                Cp("TIPO_ENDERECO_TXT", "Tipo", E::Externo, "FrTipoEndereco").Modo(cmExibicao),
                Cp("CEP", "CEP", E::Externo, "edCEP"),
                Cp("LOGRADOURO", "Logradouro", E::Externo, "edLogradouro"),
                Cp("NUMERO", "Número", E::Externo, "edNumero"),
                Cp("COMPLEMENTO", "Complemento", E::Externo, "edComplemento"),
                Cp("BAIRRO", "Bairro", E::Externo, "edBairro"),
                Cp("PAISES_ID", "Pais", E::Externo, "FrPaises"),
                Cp("PAISES_NOME", "Pais", E::Externo, "FrPaises").Modo(cmExibicao),
                Cp("ESTADOS_ID", "UF", E::Externo, "FrUnidadesFederais"),
                Cp("UF_SIGLA", "UF", E::Externo, "FrUnidadesFederais").Modo(cmExibicao),
                Cp("MUNICIPIOS_ID", "Município", E::Externo, "FrCidades"),
                Cp("MUNICIPIO_NOME", "Município", E::Externo, "FrCidades").Modo(cmExibicao)};
    // The caption serves as both the field's name and its label. The column names are those of
    // kPercentuais, which the registers hand to their address detail.
    if (percentuais)
        for (auto [col, cap, ctl] : {std::tuple{"PERC_DIF_ENTREGA", "% Dificuldade Entrega", "Ed_Perc_Dif_Entrega"},
                                     std::tuple{"PERC_RESTRICAO", "% Restrição", "Ed_Perc_Restricao"},
                                     std::tuple{"PERC_DIF_ACESSO", "% Dificuldade Acesso", "Ed_Perc_Dif_Acesso"}})
            e.Campos.push_back(Cp(col, cap, E::Moeda, ctl, cap).Dec(4).G("Percentuais"));
    e.Regras = {{R::ItemCombo, "TIPO_ENDERECO_ID"},
                {R::Funcao, "", 0, "", [](TControlCadastro& c) {
                     // The address is checked as a whole, not field by field. The bindings are
                     // looked up by column name, so these seven columns must remain in e.Campos.
                     return c.Validador->ValidaEndereco(c.B("LOGRADOURO"), c.B("NUMERO"), c.B("BAIRRO"), c.B("CEP"),
                                                        c.B("PAISES_ID"), c.B("ESTADOS_ID"), c.B("MUNICIPIOS_ID"));
                 }}};
    e.Grupos = {"Dados"};
    // The E::Externo fields only name their controls, so the address frame is put on the screen by
    // this hook, in the same group that e.Grupos declares.
    e.MontaEdicao = [](TfForEditCadastro& f) { MontaFrEndereco(f, "Dados"); };
    return e;
}

// Builds the contact editor. Unlike the address editor it declares no rules and no hook: its
// controls all come from the field list itself.
TDeclEdicao edicaoContatos(const QString& dono)
{
    TDeclEdicao e;
    e.CustomName = "CONTATOS";
    e.Chave = "CONTATOS_ID";
    e.Titulo = "Contatos de " + dono;
    e.Campos = {Cp("ID_INTERNO", "Código", E::Spin, "EdCodInterno").G(""),
                Cp("DEPARTAMENTO_ID", "Departamento", E::Lookup, "FrDepartamento", "Departamento")
                    .Lista(TListagem_Departamento),
                Cp("DEPARTAMENTO_TXT", "Departamento", E::Externo, "FrDepartamento")
                    .Modo(cmExibicaoValorField)
                    .Cat("DESCRICAO"),
                Cp("NOME_CONTATO", "Nome", E::Texto, "EdNomeContato", "Nome").Tam(80),
                Cp("FONE", "Fone", E::Fone, "EdFone", "Telefone"),
                Cp("EMAIL", "Email", E::Texto, "EdEmail", "Email").Tam(60),
                Cp("OBSERVACAO", "Observação", E::Memo, "MemoObservacao", "Observações")};
    return e;
}

TDeclGrade gradeEnderecos(const std::string& nome, bool percentuais)
{
    // The columns follow the text columns filled by the display bindings of edicaoEnderecos, so a
    // renamed column has to change in both places. STATUS_D is also passed as the closing
    // argument, as in the party and driver grids.
    TDeclGrade g{nome, "ENDERECO_ID",
                 {{"STATUS_D", "Ativo"},
                  {"TIPO_ENDERECO_TXT", "Tipo"},
                  {"LOGRADOURO", "Endereço"},
                  {"NUMERO", "Número", tdNenhum, ta_Direita},
                  {"COMPLEMENTO", "Complemento"},
                  {"BAIRRO", "Bairro"},
                  {"CEP", "CEP", tdCep, ta_Direita},
                  {"MUNICIPIO_NOME", "Município"},
                  {"UF_SIGLA", "UF"},
                  {"PAISES_NOME", "País"}},
                 false,
                 "STATUS_D"};
    // The percentages go at the end, so the position of the fixed columns is the same with and
    // without them.
    if (percentuais)
        for (auto [col, cap] : {std::pair{"PERC_DIF_ENTREGA", "% Dificuldade Entrega"},
                                std::pair{"PERC_DIF_ACESSO", "% Dificuldade Acesso"},
                                std::pair{"PERC_RESTRICAO", "% Restrição"}})
            g.Colunas.push_back({col, cap, tdNumeroReal, ta_Direita});
    return g;
}

const TDeclGrade& gradeContatos()
{
    // Contacts look the same for every owner, so a single grid is shared and returned by
    // reference; being static, it stays valid for any screen that refers to it.
    static const TDeclGrade g{"CONTATOS", "CONTATOS_ID",
                              {{"ID_INTERNO", "Código"},
                               {"NOME_CONTATO", "Nome"},
                               {"DEPARTAMENTO_TXT", "Departamento"},
                               {"FONE", "Telefone"},
                               {"EMAIL", "Email"},
                               {"OBSERVACAO", "Observações"}},
                              false};
    return g;
}

// The detail screens of one owner, kept for the life of the program.
struct Detalhes {
    // The contact editor is left default for drivers and sellers, who have addresses only. There
    // is no contact grid here because gradeContatos supplies a shared one.
    TDeclEdicao enderecos, contatos;
    TDeclGrade gradeEnderecos;
};

// Person frame, contact-data frame and the sub-lists of an owner's screen.
void montaPessoaEContato(TfForEditCadastro& f, const QString& grupoPessoa, const QString& grupoContato)
{
    auto* pessoa = new TfFrPessoa_J_F(&f);
    pessoa->setObjectName("fFrPessoa_J_F");
    f.Grupo(grupoPessoa)->addRow(pessoa);
    // Registering gives each control of the frame the name by which the field declarations find
    // it: a field declared E::Externo with "edNome" is served by pessoa->edNome. The same names
    // are used later by f.Ed, for instance when an account is created from the screen.
    f.RegistraEditor("cbTipoPessoa", pessoa->cbTipoPessoa);
    f.RegistraEditor("edCNPJ", pessoa->edCNPJ);
    f.RegistraEditor("edNome", pessoa->edNome);
    f.RegistraEditor("edNomeFan", pessoa->edNomeFan);
    auto* contato = new TfFrDadosContato(&f);
    contato->setObjectName("fFrDadosContato");
    f.Grupo(grupoContato)->addRow(contato);
    f.RegistraEditor("edFone", contato->edFone);
    f.RegistraEditor("edFax", contato->edFax);
    f.RegistraEditor("edEmail", contato->edEmail);
    f.RegistraEditor("edSite", contato->edSite);
    // The CNPJ search button fills the party from the federal revenue's consultation.
    auto* cnpj = new TManipulaCNPJ;
    // The helper works directly on the controls of both frames, so the two frames are built first
    // and every pointer is set before Config is called.
    cnpj->_edDoc = pessoa->edCNPJ;
    cnpj->_BtPesquisar = pessoa->BtProcuraCNPJ;
    cnpj->_edNome = pessoa->edNome;
    cnpj->_edNomeFan = pessoa->edNomeFan;
    cnpj->_edEmail = contato->edEmail;
    cnpj->_edTelefone = contato->edFone;
    // The address table is looked up when it is asked for, not now, because the screen may have no
    // data module at that moment; the result is then null.
    cnpj->_EnderecoDb = [&f] { return f.Dm ? f.Dm->Detalhe("Enderecos") : nullptr; };
    cnpj->Config(&f);
    // The helper is not handed to a parent when it is created, so its life is tied to the screen
    // here. Without this connection one helper would remain for each screen opened.
    QObject::connect(&f, &QObject::destroyed, [cnpj] { delete cnpj; });
}

void montaListas(TfForEditCadastro& f, const Detalhes& d, const std::string& classe, const QString& grupoEnd,
                 const QString& grupoCont)
{
    (void)classe;
    // "Enderecos" and "Contatos" are the detail names declared in TDeclCadastro::Detalhes;
    // LocalizaEndereco and the CNPJ helper ask for the address table by the same name.
    MontaListaDetalhe(f, grupoEnd, d.enderecos, d.gradeEnderecos, "Enderecos", "CancelEnderecos",
                      "fFrListEnderecos");
    // An empty contact group means an owner without contacts, and the second list is then not
    // built.
    if (!grupoCont.isEmpty())
        MontaListaDetalhe(f, grupoCont, d.contatos, gradeContatos(), "Contatos", "CancelContatos",
                          "fFrListContatos");
}

// ---- clients, suppliers, logistics units

// The flattened principal address and the contact data of a company or party list.
void acrescentaEnderecoEContato(TDeclGrade& g, const QString& numero, const QString& email)
{
    // Only the captions of the number and the e-mail differ between the company list and the party
    // lists, so they are parameters; the column names are common to both.
    for (TColuna c : {TColuna{"E_LOGRADOURO", "Endereço"}, TColuna{"E_NUMERO", numero, tdNenhum, ta_Direita},
                      TColuna{"E_COMPLEMENTO", "Complemento"}, TColuna{"E_BAIRRO", "Bairro"},
                      TColuna{"E_CEP", "CEP", tdCep, ta_Direita}, TColuna{"E_NOME_MUNICIPIO", "Município"},
                      TColuna{"E_UF", "UF"}, TColuna{"E_NOME_PAIS", "País"},
                      TColuna{"inscmunicipal", "Inscrição Municipal"}, TColuna{"fone", "Fone", tdTelefone9},
                      TColuna{"fax", "Fax", tdTelefone8}, TColuna{"email", email}, TColuna{"site", "Site"}})
        g.Colunas.push_back(c);
}

// The ledger side of a party: the company's group column of its accounts, the
// natures and group of a new account, and the message when the group is missing.
struct Contabil {
    // Name of the column, in the selected company's row, that holds the id of the account under
    // which new ones are created, for example CR_GRUPO_CLIENTES for clients.
    const char* grupoEmpresa;
    // The natures and the group are given as labels, not ids: adicionaContaContabil looks each one
    // up when the account is created, so these texts must match the registered descriptions.
    const char* naturezaConta;
    const char* naturezaGrupo;
    const char* grupoContas;
    const char* semGrupo;
};

// The arguments of parte() in one bundle. It is filled by position in DeclaraCadastrosPartes, so
// the order of the members matters. The ledger part comes last with a default because the
// logistics units leave it out; with financeiro false they have no account field that would use
// it.
struct Parte {
    std::string stem, acao, customName, tipoCadastro, categoriaTipo;
    QString titulo;
    TListagem listagem;
    bool percentuais, financeiro;
    Contabil contabil{};
};

// The automatic ledger account of a client or supplier: created at once in the
// working company's chart, under the company's group of such accounts.
void adicionaContaContabil(TfForEditCadastro& f, const Contabil& c)
{
    // Any answer but yes ends the routine before a notice is shown or data is touched.
    if (MensagemConfirmacao("Deseja adicionar uma conta contabil de forma automatica?", mbSim | mbNao) != mrYes)
        return;
    ExibeAvisoEspera("Aguarde\rO sistema está cadastrando a conta contábil.");
    // Declared right after the notice is shown, so its destructor runs on each of the returns
    // below and also when an exception leaves the function.
    TerminaComAviso esconde;
    if (!fDmEmpresas) fDmEmpresas = new TfDmEmpresas();
    // The group account is read from the selected company's row, so that row has to be loaded
    // first.
    if (!fDmEmpresas->LoadEmpSel()) return;
    auto* campoGrupo = fDmEmpresas->FDMemTableEmpresas->findField(c.grupoEmpresa);
    // A missing column counts as zero, the same as a company with no group set, and the routine
    // then stops without creating anything.
    const int grupo = campoGrupo ? static_cast<int>(campoGrupo->asInteger()) : 0;
    if (grupo <= 0) return;
    auto& plano = DmCadastro(DeclCadastro("Plano_Contas"));
    auto& t = plano.Lista();
    // Remembers the group's structure before the list is moved to another row. It stays empty if
    // the group is not in the chart; the second Localiza below reports that case.
    const std::string estruturaGrupo = plano.Localiza(grupo) ? t.fieldByName("ESTRUTURAM").asString() : std::string();
    auto* conta = f.Ed<TfFrEditCombo>("FrContaContab");
    // The document is reduced by SoNumeros before it is used, and the same value serves as search
    // key and as the DOC_CLI_FOR stored in the new account, so a later search finds what was
    // saved.
    const std::string documento = SoNumeros(f.Ed<TMaskEdit>("edCNPJ")->EditText().toStdString());
    // An account counts as already there only if it has this document and also sits directly under
    // the expected group. A party that is both client and supplier therefore gets a second
    // account: its client account is found by document, but its parent is not the supplier group.
    // The order matters, as NiveisDaLinha reads the row on which LocalizaF has just placed the
    // list.
    if (f.Ed<QComboBox>("cbTipoPessoa")->currentIndex() >= 0 && plano.LocalizaF("DOC_CLI_FOR", documento) &&
        RetornaConta_Superior(NiveisDaLinha(t)) == estruturaGrupo) {
        MensagemErro("Conta Contábil ja cadastrada.");
        // The account that exists is put in the field, so the user need not search for it.
        conta->SetValor(t.fieldByName("PLANO_CONTAS_ID").asString());
        return;
    }
    // The search by document may have moved the list, so it is placed on the group again; the next
    // account number is worked out from the current row.
    if (!plano.Localiza(grupo)) {
        MensagemErro(c.semGrupo);
        return;
    }
    // Has to be taken before Incluir, while the list is still on the group's row.
    const std::string proxima = RetornaConta_Seguinte(NiveisDaLinha(t));
    try {
        plano.Incluir();
        // From here there are two tables: n is the record being inserted, t remains the list used
        // for searching.
        auto& n = *plano.FDMemTable;
        // The structure is stored twice, with its separators in ESTRUTURAM and reduced by
        // SoNumeros in ESTRUTURA. Both come from the same value, so they cannot disagree.
        n.fieldByName("ESTRUTURA").setString(SoNumeros(proxima));
        n.fieldByName("ESTRUTURAM").setString(proxima);
        n.fieldByName("REDUZIDO").setString(RetornaProximoNumeroReduzido(EmpresaId));
        n.fieldByName("DOC_CLI_FOR").setString(documento);
        n.fieldByName("DESCRICAO").setString(f.Ed<QLineEdit>("edNome")->text().toStdString());
        n.fieldByName("CONTA_ANALITICA").setString("S");
        // Turns the label into its id within the named category, so no id is fixed in the code.
        n.fieldByName("NATUREZA_CONTA_ID").setInteger(DmItemsCombo().LoadRotulo(c.naturezaConta, "MovContab_TipoLan"));
        n.fieldByName("NATUREZA_GRUPO_ID")
            .setInteger(DmItemsCombo().LoadRotulo(c.naturezaGrupo, "Plano_Contas_NatGrupo"));
        auto& grupos = DmCadastro(DeclCadastro("Plano_Grupos"));
        // If no group has this description, PLANO_GRUPOS_ID is left as Incluir set it and the save
        // still goes ahead.
        if (grupos.LocalizaF("DESCRICAO", c.grupoContas))
            n.fieldByName("PLANO_GRUPOS_ID").setInteger(grupos.Lista().fieldByName("PLANO_GRUPOS_ID").asInteger());
        // Splits the structure at the dots into NIVEL1 to NIVEL10. With 1.1.02.0005, level 1 gets
        // the number 1, level 2 the text 1, level 3 02 and level 4 0005; after that resto is empty
        // and levels 5 to 10 get empty text. Only the first level is numeric, the others stay text
        // so that their leading zeros survive.
        std::string resto = proxima;
        for (int k = 1; k <= 10; ++k) {
            const auto ponto = resto.find('.');
            const std::string parte = resto.substr(0, ponto);
            resto = ponto == std::string::npos ? std::string() : resto.substr(ponto + 1);
            auto& campo = n.fieldByName("NIVEL" + std::to_string(k));
            if (k == 1) campo.setInteger(QString::fromStdString(parte).toLongLong());
            else campo.setString(parte);
        }
        if (plano.Gravar()) {
            // The field's list is loaded again before its value is set, because the list it had
            // was read before this account existed.
            conta->Listar(TListagem_PlanoContas);
            if (plano.LocalizaF("DOC_CLI_FOR", documento)) conta->SetValor(t.fieldByName("PLANO_CONTAS_ID").asString());
        } else {
            MensagemErro("Não foi possível gravar conta.\r\nTente novamente");
        }
    } catch (...) {
        // A failure after Incluir would leave the record open in the chart's data module, so it is
        // cancelled if still being inserted or edited. The exception ends here and does not reach
        // ExecutaProtegido.
        if (plano.DB_Incluindo() || plano.DB_Editando()) plano.Cancelar();
    }
}

TDeclCadastro parte(const Parte& p)
{
    // The screens' hooks keep a plain pointer to their Detalhes. Holding them by unique_ptr keeps
    // that pointer valid when the vector grows for the next register: only the owners move, not
    // the objects.
    static std::vector<std::unique_ptr<Detalhes>> guardados;
    guardados.push_back(std::make_unique<Detalhes>(
        Detalhes{edicaoEnderecos(p.titulo, p.percentuais), edicaoContatos(p.titulo),
                 gradeEnderecos(p.percentuais ? "ENDERECOS_" + p.customName : "ENDERECOS", p.percentuais)}));
    const Detalhes* det = guardados.back().get();

    TDeclCadastro d;
    d.Stem = p.stem;
    // The server class is the stem with a prefix, Clientes becoming TfSMClientes. The activation
    // command below reaches the server through this name.
    d.Classe = "TfSM" + p.stem;
    d.Recurso = p.stem;
    d.Titulo = p.titulo;
    d.Acao = p.acao;
    d.Listagem = p.listagem;
    d.PorEmpresa = true;
    d.DuasTabelas = true;
    d.DetalhesComEmpresa = true;
    // Clients, suppliers and logistics units share this table and its key, hence the fixed
    // CLIENTES_ID in the details too. What separates them is TipoCadastro, so each register must
    // set its own.
    d.Tabela = "CLIENTES";
    d.PropoeCodigo = true;
    d.TipoCadastro = p.tipoCadastro;
    d.Detalhes = {{"Enderecos", "CLIENTES_ID", "CLIENTES_ID", kPercentuais}, {"Contatos", "CLIENTES_ID", "CLIENTES_ID"}};
    // Each name has two parts divided by a bar. The same variables are used for e.Grupos, for the
    // fields and inside the editor hook, so that all three refer to the same place on the screen.
    const QString geral = "Dados|", cadastrais = "Dados|Dados Cadastrais", contato = "Dados|Contato",
                  inscricoes = "Dados|Inscrições", outras = "Outras Informações|",
                  contatos = "Outras Informações|Contatos";
    auto& e = d.Edicao;
    e.CustomName = p.customName;
    e.Chave = "CLIENTES_ID";
    e.Titulo = p.titulo;
    e.Grupos = {geral, cadastrais, contato, inscricoes, outras, contatos};
    e.Campos = {Cp("STATUS", "Status", E::Combo, "Cb_Status", "Status").Itens({"Sim", "Não"}).Modo(cmCb_Padrao3).G(geral),
                Cp("ID_INTERNO", "Código", E::Spin, "EdCodInterno", "Código").G(geral),
                Cp("TIPO_EMPRESA_ID", "Tipo de Empresa", E::ComboItens, "FrTipoEmpresa", "Tipo")
                    .Cat(p.categoriaTipo)
                    .G(geral),
                Cp("TIPO_PESSOA", "Tipo de Pessoa", E::Externo, "cbTipoPessoa").Modo(cmCb_TipoPessoa),
                Cp("NOME", "Nome", E::Externo, "edNome"),
                Cp("NOMEFANTASIA", "Nome Fantasia", E::Externo, "edNomeFan"),
                Cp("INSCESTADUAL", "Inscrição Estadual", E::Texto, "edInscEst", "Inscrição Estadual").Tam(14).G(inscricoes),
                Cp("INSCMUNICIPAL", "Inscrição Municipal", E::Texto, "edInscMun", "Inscrição Municipal").G(inscricoes),
                Cp("FONE", "Telefone", E::Externo, "edFone"),
                Cp("FAX", "Celular", E::Externo, "edFax"),
                Cp("EMAIL", "Email", E::Externo, "edEmail"),
                Cp("SITE", "Site", E::Externo, "edSite")};
    // Payment terms, ledger account and birth date exist only for clients and suppliers. The
    // editor hook tests for the account control instead of this flag, so leaving the field out
    // also leaves out the button.
    if (p.financeiro) {
        e.Campos.push_back(
            Cp("CONDPAG_ID", "Condição de Pagamento", E::Lookup, "FrCondPag", "Condição de Pagamento")
                .Lista(TListagem_CondPag)
                .G(outras));
        e.Campos.push_back(Cp("PLANO_CONTAS_ID", "Conta Contábil", E::Lookup, "FrContaContab", "Conta Contábil")
                               .Lista(TListagem_PlanoContas)
                               .G(outras));
        e.Campos.push_back(Cp("DATA_NASCIMENTO", "Data", E::Data, "EdDataNasc", "Data").G(outras));
    }
    // Copied because p refers to a temporary that is gone once the registers are declared, whereas
    // the hook below runs each time an editor is built.
    const Contabil contabil = p.contabil;
    // The code is checked both for being positive and for being unique. The document is checked
    // for uniqueness only on insertion, so editing an existing record does not trip over this
    // rule.
    e.Regras = {{R::ValorPositivo, "ID_INTERNO"}, {R::Unico, "ID_INTERNO"}, {R::UnicoNaInclusao, "DOCUMENTO"},
                {R::Nome, "NOME"},           {R::LengthMin, "FONE", 10}, {R::LengthMin, "FAX", 10},
                {R::EnderecoPrincipal, "Enderecos", 1}};
    // Everything is captured by value, since the locals end with parte(); det may be a pointer
    // because guardados keeps its object.
    e.MontaEdicao = [det, cadastrais, contato, contatos, outras, contabil](TfForEditCadastro& f) {
        montaPessoaEContato(f, cadastrais, contato);
        montaListas(f, *det, "", cadastrais, contatos);
        // the ledger account follows the company's accounting switch
        if (auto* conta = f.Editor("FrContaContab")) {
            // The switch is read while the screen is being built, so an editor already open does
            // not follow a later change of company.
            conta->setEnabled(EmpresaHabilitaContab);
            auto* bt = new QToolButton(&f);
            bt->setObjectName("BtAdicAutomatico");
            bt->setIcon(QIcon::fromTheme("list-add"));
            bt->setText("+");
            bt->setToolTip("Adicionar conta contábil de forma automática");
            bt->setEnabled(EmpresaHabilitaContab);
            f.Grupo(outras)->addRow(bt);
            f.RegistraEditor("BtAdicAutomatico", bt);
            // The screen is the context object of the connection, so the click handler goes away
            // with it and the captured reference is not used after the screen is destroyed.
            QObject::connect(bt, &QToolButton::clicked, &f,
                             [&f, contabil] { ExecutaProtegido([&f, contabil] { adicionaContaContabil(f, contabil); }); });
        }
    };
    d.Grade = {p.customName, "clientes_id",
               {{"ID_INTERNO", "Código", tdNenhum, ta_Direita},
                {"STATUS_D", "Ativo"},
                {"PESSOA_F_J", "Tipo"},
                {"CNPJ_CPF", "CNPJ/CPF", tdCNPJ},
                {"inscestadual", "Inscrição Estadual"},
                {"nome", "Nome"},
                {"nomefantasia", "Nome Fantasia"}},
               true,
               "STATUS_D"};
    // Must come before the birth date is added, since both append and the order of the calls is
    // the order of the columns.
    acrescentaEnderecoEContato(d.Grade, "Número", "E-Mail");
    if (p.financeiro) d.Grade.Colunas.push_back({"DATA_NASCIMENTO", "Data de Nascimento"});
    // Captures nothing: the server class is read from the list's own declaration, so one hook
    // serves all three party registers.
    d.MontaLista = [](TfForListCadastro& l) {
        l.nbgAcoes = l.NavBar->AddGroup("nbgAcoes", "Ações");
        auto* ativar = l.NavBar->NovoItem("nbiAtivar", "Ativar");
        l.nbgAcoes->Link(ativar);
        QObject::connect(ativar, &QToolButton::clicked, &l, [&l] {
            ExecutaProtegido([&l] {
                auto& dm = l.Dm();
                // One call per selected record, ending at the first refusal. With 3, 7 and 9
                // selected and 7 refused, 3 stays changed and 9 is never asked. The break leaves
                // only the loop, so the list is still read again and shows what did change.
                for (int id : l.fFrDbGrid->IdSelec()) {
                    auto r = TProxyServidor(l.Decl.Classe).Chama("Ativar", {std::to_string(EmpresaId), std::to_string(id)});
                    if (!RespostaBooleana(r)) {
                        MensagemErro("Não foi possível modificar o status do registro " + std::to_string(id));
                        break;
                    }
                }
                dm.Consultar(0);
            });
        });
    };
    return d;
}

// ---- companies

void selecionaEmpresa(TfForListCadastro& l)
{
    const int id = l.RetornaIdSelecionado();
    l.IdSelecionado = id;
    bool gravou = false;
    // The choice is first written to the login file, and the running program switches company only
    // if that worked. Otherwise the file would name one company and the session use another.
    try {
        GravaArqLogin([id](IniFile& ini) { ini.WriteString(kSecaoArqLogin, "EMP_SEL", std::to_string(id)); });
        gravou = true;
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
        MensagemErro("Não foi possível selecionar empresa");
    }
    if (gravou) {
        if (!fDmEmpresas) fDmEmpresas = new TfDmEmpresas();
        // The globals are filled for the new company before the main window is configured, so the
        // window is set up with the company just chosen.
        fDmEmpresas->AbasteceVarGlobal(id);
        fDmEmpresas->Config_fForPrincipal();
    }
    // Runs whether or not the choice was stored; a failure has already been shown to the user.
    l.SelecionarPadrao();
}

TDeclCadastro empresas()
{
    // One object is enough because companies are declared once, and being static it can be used in
    // the editor hook without a capture. Companies do not edit the address percentages.
    static const Detalhes det{edicaoEnderecos("Empresas", false), edicaoContatos("Empresas"),
                              gradeEnderecos("ENDERECOS", false)};
    TDeclCadastro d;
    d.Stem = "Empresas";
    d.ModuloDoShell = true;
    d.Classe = "TfSMEmpresas";
    d.Recurso = "Empresas";
    d.Titulo = "Empresas";
    d.Acao = "ActListEmpresas";
    d.Listagem = TListagem_Empresa;
    // Companies differ from the parties in having no PorEmpresa and no TipoCadastro: they have a
    // table and key of their own and are not kept per working company.
    d.DuasTabelas = true;
    d.Tabela = "EMPRESAS";
    d.PropoeCodigo = true;
    d.Detalhes = {{"Enderecos", "EMPRESAS_ID", "EMPRESAS_ID", kPercentuais}, {"Contatos", "EMPRESAS_ID", "EMPRESAS_ID"}};
    const QString geral = "Dados|", cadastrais = "Dados|Dados Cadastrais", contato = "Dados|Contato",
                  inscricoes = "Dados|Inscrições", contatos = "Contatos|";
    auto& e = d.Edicao;
    e.CustomName = "EMPRESAS";
    e.Chave = "EMPRESAS_ID";
    e.Titulo = "Empresas";
    e.Grupos = {geral, cadastrais, contato, inscricoes, contatos};
    // Here the CNPJ column is bound straight to edCNPJ, and TIPO_PESSOA is not a field at all; the
    // hook below therefore deals with the person type control itself.
    e.Campos = {Cp("ID_INTERNO", "Código", E::Spin, "EdCodInterno", "Código").G(geral),
                Cp("CNPJ", "CNPJ", E::Externo, "edCNPJ"),
                Cp("NOME", "Nome", E::Externo, "edNome"),
                Cp("NOMEFANTASIA", "Nome Fantasia", E::Externo, "edNomeFan"),
                Cp("INSCESTADUAL", "Insc. Estadual", E::Texto, "edInscEst", "Inscrição Estadual").Tam(14).G(inscricoes),
                Cp("INSCMUNICIPAL", "Insc. Municipal", E::Texto, "edInscMun", "Inscrição Municipal").G(inscricoes),
                Cp("FONE", "Fone", E::Externo, "edFone"),
                Cp("FAX", "Fax", E::Externo, "edFax"),
                Cp("EMAIL", "Email", E::Externo, "edEmail"),
                Cp("SITE", "Site", E::Externo, "edSite"),
                Cp("RNTRC", "RNTRC", E::Texto, "edRNTRC", "RNTRC").Tam(8).G(inscricoes),
                Cp("TAF_EMPRESA", "TAF", E::Texto, "EdTaf", "TAF").Tam(12).G(inscricoes).Dica("Termo de Autorização de Fretamento"),
                Cp("NREG_ESTADUAL", "N° Reg. Estadual", E::Texto, "EdNroRegEstadual", "Reg. Estadual")
                    .Tam(25)
                    .G(inscricoes)
                    .Dica("Registro junto a Administração Estadual "),
                Cp("REG_TRIBUTARIO_ID", "Reg.Tributario", E::ComboItens, "Fr_RegimeTributario", "Regime Tributario")
                    .Cat("Reg_Tributario")
                    .G(geral)};
    // The regime decides the tax group of every CT-e the company issues: it is never left to a default.
    e.Regras = {{R::ValorPositivo, "ID_INTERNO"}, {R::ItemCombo, "REG_TRIBUTARIO_ID"},
                {R::Cnpj, "CNPJ"},                {R::Nome, "NOME"},
                {R::LengthMin, "FONE", 10},       {R::LengthMin, "FAX", 10},
                {R::EnderecoPrincipal, "Enderecos", 1}};
    e.MontaEdicao = [cadastrais, contato, contatos](TfForEditCadastro& f) {
        montaPessoaEContato(f, cadastrais, contato);
        // a company is always a legal person: the type is fixed and not shown
        auto* tipo = f.Ed<QComboBox>("cbTipoPessoa");
        // No field is bound to this combo, so loading a record does not set it. Index 0 is chosen
        // by hand before the control is hidden, as the user has no way to change it.
        tipo->setCurrentIndex(0);
        tipo->hide();
        montaListas(f, det, "", cadastrais, contatos);
        // the logo editor is on the screen but hidden, bound to nothing
        auto* logo = new TfFrLogotipo(&f);
        f.Grupo(contato)->addRow(logo);
        // It is registered like the other controls, so f.Ed can find it by name although the user
        // does not see it.
        f.RegistraEditor("FrLogotipo", logo);
        logo->hide();
    };
    // The column names in lower and upper case follow the two sources of this list, the shared
    // address columns being added by the call below.
    d.Grade = {"EMPRESAS", "empresas_id",
               {{"ID_INTERNO", "Código", tdNenhum, ta_Direita},
                {"cnpj", "CNPJ", tdCNPJ},
                {"inscestadual", "Inscrição Estadual"},
                {"nome", "Nome"},
                {"nomefantasia", "Nome Fantasia"}}};
    acrescentaEnderecoEContato(d.Grade, "Numero", "E-mail");
    for (TColuna c : {TColuna{"rntrc", "RNTRC"},
                      TColuna{"TAF_EMPRESA", "Termo de Autorização de Fretamento - TAF"},
                      TColuna{"NREG_ESTADUAL", "Número do Registro Estadual"}})
        d.Grade.Colunas.push_back(c);
    // The select command is shown for companies, the register in this group that sets
    // AoSelecionar; selecionaEmpresa is what then runs.
    d.MontaLista = [](TfForListCadastro& l) { l.nbiSelec->show(); };
    d.AoSelecionar = selecionaEmpresa;
    return d;
}

// ---- drivers and sellers: single-table, addresses only

TDeclCadastro comEndereco(const std::string& stem, const std::string& chave, const std::string& tabela,
                          const QString& titulo, const std::string& acao, TListagem listagem, bool motorista)
{
    // Keeps the detail declarations at a fixed address, for the same reason as in parte(). The
    // contact editor is left empty because this kind of register shows no contacts.
    static std::vector<std::unique_ptr<Detalhes>> guardados;
    guardados.push_back(std::make_unique<Detalhes>(
        Detalhes{edicaoEnderecos(titulo, false), {}, gradeEnderecos("ENDERECOS", false)}));
    const Detalhes* det = guardados.back().get();
    TDeclCadastro d;
    d.Stem = stem;
    d.Classe = "TfSM" + stem;
    d.Recurso = stem;
    d.Titulo = titulo;
    d.Acao = acao;
    d.Listagem = listagem;
    // Kept per working company, but without DuasTabelas, which the parties and companies set: the
    // personal data sit in the one table given as argument.
    d.PorEmpresa = true;
    d.Tabela = tabela;
    d.PropoeCodigo = true;
    // The key name serves on both sides of the relation, so a driver's addresses carry
    // MOTORISTAS_ID and a seller's VENDEDOR_ID.
    d.Detalhes = {{"Enderecos", chave, chave, kPercentuais}};
    d.Decimais = {"PERC_COMISSAO"};
    auto& e = d.Edicao;
    e.CustomName = tabela;
    e.Chave = chave;
    e.Titulo = titulo;
    const QString dados = "Dados", cont = "Contato";
    e.Grupos = {dados, cont};
    e.Campos = {Cp("ID_INTERNO", "Código", E::Spin, "EdCodInterno", "Código"),
                Cp("STATUS", "Ativo", E::Combo, "Cb_Status", "Status").Itens({"Sim", "Não"}).Modo(cmCb_Padrao3),
                Cp("CPF", "CPF", E::Mascara, "edCPF", "CPF").Mask("!999999999-99;0; "),
                Cp("NOME", "Nome", E::Texto, "edNome", "Nome").Tam(60),
                Cp("FONE_1", "Telefone 1", E::Fone, "edFone1", "Telefone 1").G(cont),
                Cp("FONE_2", "Telefone 2", E::Fone, "edFone2", "Telefone 2").G(cont),
                Cp("DATA_NASCIMENTO", "Data de Nascimento", E::Data, "EdDataNasc", "Data de Nascimento").G(cont),
                Cp("EMAIL", "Email", E::Texto, "edEmail", "Email").Tam(60).G(cont)};
    // The licence and identity fields are for drivers only. They are added before the commission,
    // which thus stays the last field for both registers.
    if (motorista) {
        const QString cnh = "Carteira Nacional de Habilitação", rg = "Carteira de Identidade";
        e.Campos.push_back(Cp("CNH_NUM", "Número CNH", E::Texto, "Ed_CNHNumero", "Registro").Tam(60).G(cnh));
        e.Campos.push_back(Cp("CNH_CAT", "Categoria CNH", E::Texto, "Ed_CNHCategoria", "Categoria").Tam(60).G(cnh));
        e.Campos.push_back(Cp("CNH_VAL", "Validade CNH", E::Data, "Ed_CNHValidade", "Validade").G(cnh));
        e.Campos.push_back(Cp("RG_NUMERO", "Número RG", E::Texto, "Ed_RGNumero", "Número").Tam(60).G(rg));
        e.Campos.push_back(Cp("RG_EXPEDIDOR", "Expedidor RG", E::Texto, "Ed_RGExpedidor", "Orgão Expedidor").Tam(60).G(rg));
    }
    e.Campos.push_back(
        Cp("PERC_COMISSAO", "% Comissão", E::Moeda, "edPercComissao", "% Comissão").Dec(4).G("Outras Informações"));
    // The CPF has two rules: one for the number itself and one against duplicates, the latter only
    // on insertion. Both telephones have a minimum length, and the address list is checked for a
    // principal address.
    e.Regras = {{R::ValorPositivo, "ID_INTERNO"}, {R::Unico, "ID_INTERNO"},   {R::Cpf, "CPF"},
                {R::UnicoNaInclusao, "CPF"},      {R::Nome, "NOME"},          {R::LengthMin, "FONE_1", 10},
                {R::LengthMin, "FONE_2", 10},     {R::EnderecoPrincipal, "Enderecos"}};
    e.MontaEdicao = [det](TfForEditCadastro& f) {
        // Calls the list builder directly, since montaListas is written for owners that may also
        // have contacts and the group here is a single name.
        MontaListaDetalhe(f, "Dados", det->enderecos, det->gradeEnderecos, "Enderecos", "CancelEnderecos",
                          "fFrListEnderecos");
    };
    d.Grade = {tabela, chave,
               {{"ID_INTERNO", "Código", tdNenhum, ta_Direita},
                {"STATUS_D", "Ativo"},
                {"CPF", "CPF"},
                {"NOME", "Nome"},
                {"E_LOGRADOURO", "Endereço"},
                {"E_NUMERO", "Número", tdNenhum, ta_Direita},
                {"E_COMPLEMENTO", "Complemento"},
                {"E_BAIRRO", "Bairro"},
                {"E_CEP", "Cep", tdNenhum, ta_Direita},
                {"E_UF", "UF"},
                {"E_NOME_MUNICIPIO", "Município"},
                {"E_NOME_PAIS", "País"},
                {"FONE_1", "Telefone 1"},
                {"FONE_2", "Telefone 2"},
                {"EMAIL", "Email"}},
               true,
               "STATUS_D"};
    // Appended at the end, which leaves the first columns in place; the removal for sellers
    // further down counts on that.
    if (motorista)
        for (TColuna c : {TColuna{"CNH_NUM", "Número CNH"}, TColuna{"CNH_CAT", "Categoria CNH"},
                          TColuna{"RG_NUMERO", "Número RG"}, TColuna{"RG_EXPEDIDOR", "Expedidor RG"},
                          TColuna{"CNH_VAL", "Validade CNH"}})
            d.Grade.Colunas.push_back(c);
    d.Grade.Colunas.push_back({"DATA_NASCIMENTO", "Data de Nascimento", tdNenhum, ta_Centro});
    d.Grade.Colunas.push_back({"PERC_COMISSAO", "% Comissão", tdNenhum, ta_Direita});
    // The removal goes by position: index 0 is the code and index 1 the status. A column inserted
    // ahead of STATUS_D would make this drop the wrong one.
    if (!motorista) d.Grade.Colunas.erase(d.Grade.Colunas.begin() + 1);   // the sellers' list has no STATUS_D
    return d;
}

} // namespace

// Returns the addresses of a party as copies owned by the caller. There are three outcomes: null
// when something threw, an empty list when there is no open address table or no matching row, and
// otherwise the rows found. Callers have to test for null before looking at the list.
std::unique_ptr<TListaEnderecos> LocalizaEndereco(int aid, TTipoEndereco ATipoEndereco)
{
    try {
        // Uses the clients' register, whose table also holds suppliers and logistics units.
        auto& dm = DmCadastro(DeclCadastro("Clientes"));
        // The details must be queried for this party first; without it the table would still hold
        // the addresses of whichever party was read before.
        dm.Consultar_Detalhes(aid);
        auto r = std::make_unique<TListaEnderecos>();
        auto* t = dm.Detalhe("Enderecos");
        if (!t || !t->active()) return r;
        // the address table's views are not told while it is walked
        t->disableControls();
        // Turns the views on again when the function is left, by return or by exception. The
        // object is created right after disableControls, so the two calls stay paired.
        struct Reabre {
            Dataset* t;
            ~Reabre() { t->enableControls(); }
        } reabre{t};
        // Appends every row of one address type to the result. It starts at the first row each
        // time, so it can run a second time with another type.
        auto copia = [&](const char* tipo) {
            // A column missing from the table gives an empty text, and in num a zero, so a table
            // without the percentages can still be read.
            auto txt = [&](const char* c) { return t->findField(c) ? t->fieldByName(c).asString() : std::string(); };
            auto num = [&](const char* c) { return t->findField(c) ? t->fieldByName(c).asCurrency().toDouble() : 0.0; };
            for (t->first(); !t->eof(); t->next()) {
                // Types are compared by their displayed text, so the words passed below must match
                // the registered descriptions exactly, capitals included.
                if (txt("TIPO_ENDERECO_TXT") != tipo) continue;
                auto* e = TDadosEndereco::AdicionaNovaLinha(*r);
                e->STATUS_D = txt("STATUS_D");
                e->TIPO_ENDERECO_TXT = txt("TIPO_ENDERECO_TXT");
                e->CEP = txt("CEP");
                e->LOGRADOURO = txt("LOGRADOURO");
                e->NUMERO = txt("NUMERO");
                e->COMPLEMENTO = txt("COMPLEMENTO");
                e->BAIRRO = txt("BAIRRO");
                e->MUNICIPIO_NOME = txt("MUNICIPIO_NOME");
                e->UF_SIGLA = txt("UF_SIGLA");
                e->PAISES_NOME = txt("PAISES_NOME");
                e->PERC_DIF_ENTREGA = num("PERC_DIF_ENTREGA");
                e->PERC_RESTRICAO = num("PERC_RESTRICAO");
                e->PERC_DIF_ACESSO = num("PERC_DIF_ACESSO");
            }
        };
        // A delivery address is preferred and the principal one is the fallback. With one
        // Principal and two Entrega rows, asking for delivery returns the two; with no Entrega row
        // it returns the principal. Any other type asked for goes straight to the principal.
        if (ATipoEndereco == Tipo_Endereco_Entrega) copia("Entrega");
        if (r->empty()) copia("Principal");
        return r;
    } catch (...) {
        return nullptr;
    }
}

void DeclaraCadastrosPartes(std::vector<const TDeclCadastro*>& r)
{
    // Built once, on the first call, and never moved, because the program keeps pointers to the
    // elements. The detail objects in guardados are constructed while this array is being filled,
    // so at exit they are destroyed after it and the hooks' pointers do not outlive their targets.
    static const TDeclCadastro lista[] = {
        empresas(),
        parte({"Clientes", "ActListClientes", "CLIENTES", "Cliente", "TipoEmpresa_Cliente", "Clientes",
               TListagem_Cliente, true, true,
               {"CR_GRUPO_CLIENTES", "Débito", "01 - Contas de Ativo", "ATIVO",
                "Não há informação de grupo de clientes.\r\nInforme este dado no cadastro de empresa"}}),
        parte({"Fornecedores", "ActListFornecedores", "FORNECEDORES", "Fornecedor", "TipoEmpresa_Cliente",
               "Fornecedores", TListagem_Fornecedor, true, true,
               {"CP_GRUPO_FORNECEDORES", "Crédito", "02 - Contas de Passivo", "PASSIVO",
                "Não há informação de grupo de fornecedores.\r\nInforme este dado no cadastro de empresa"}}),
        parte({"Logistica", "ActListLogistica", "LOGISTICA", "Logistica", "TipoEmpresa_Logistica",
               "Unidades de Logística", TListagem_Logistica, false, false}),
        comEndereco("Motoristas", "MOTORISTAS_ID", "MOTORISTAS", "Motoristas", "ActListMotoristas",
                    TListagem_Motorista, true),
        comEndereco("Vendedores", "VENDEDOR_ID", "VENDEDOR", "Vendedores", "ActListVendedores", TListagem_Vendedores,
                    false)};
    // Hands out the address of each element in the array, in the order declared: companies, the
    // three party registers, drivers and sellers.
    for (const auto& d : lista) r.push_back(&d);
}

} // namespace trandor::client
