// The screens of books that balance, against the real server: the company's
// financial settings warn when accounting is switched on with the client or
// supplier group account empty; the accounting export writes the entries
// that have both accounts and lists apart, naming their titles, the lines
// written while the company kept no accounts.
#include "tests/client/finance/FinanceiroTeste.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/registers/uConfigEmpresa.h"
#include "client/registers/uForExportaDC.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uTrataErros.h"

#include <QCheckBox>
#include <fstream>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

// SetUp registers the settings screen so that a test can open it by its action name.
class ContabilidadeTelas : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        RegistraConfigEmpresa();
    }
    void TearDown() override
    {
        // Only the first test creates this global module; for the other the delete acts on null.
        // The pointer is reset so that nothing later reaches the freed object.
        delete fDmEmpresas;
        fDmEmpresas = nullptr;
        FinanceiroTeste::TearDown();
    }
    // Inserts the account straight into the table and returns the key the database reports through
    // RETURNING, not the 0 that was sent. The structure code doubles as the reduced code.
    int conta(const std::string& estrutura, const std::string& descricao)
    {
        return std::stoi(srv.sql("INSERT INTO PLANO_CONTAS (PLANO_CONTAS_ID, EMPRESAS_ID, ESTRUTURAM, DESCRICAO,"
                                 " CONTA_ANALITICA, REDUZIDO) VALUES (0, " + std::to_string(EmpresaId) + ", '" +
                                     estrutura + "', '" + descricao + "', 'S', '" + estrutura +
                                     "') RETURNING PLANO_CONTAS_ID",
                                 true));
    }
};

// Used both to build the expected texts and to pick the warning out of the boxes shown, so the two
// cannot drift apart.
const char* const kAviso =
    "A contabilidade está habilitada, mas estas contas estão vazias:";

} // namespace

TEST_F(ContabilidadeTelas, TheSettingsWarnWhenAccountingIsOnWithoutTheGroupAccounts)
{
    // The module is global and must hold the test company's data before the settings screen is
    // opened.
    fDmEmpresas = new TfDmEmpresas();
    ASSERT_TRUE(fDmEmpresas->AbasteceVarGlobal(EmpresaId));
    const int grupo = conta("1.02.000", "Clientes");
    struct Caso {
        const char* nome;
        bool contabilidade;
        int grupoClientes;
        // Only the beginning of the box is compared, up to the length of this text. The second
        // case can thus stop after the supplier line, and since that line follows the heading
        // directly, it also proves that the client group is not listed.
        std::string aviso;   // empty: none
    } casos[] = {
        {"ligada sem os grupos", true, 0,
         std::string(kAviso) +
             "\n- \"Grupo de Contas de Clientes\" (Contas a Receber - Grupo de Clientes)"
             "\n- \"Grupo de Contas de Fornecedores\" (Contas a Pagar - Grupo de Fornecedores)"
             "\n\nSem elas os clientes e fornecedores ficam sem conta contábil, e os lançamentos automáticos dos seus "
             "títulos (CT-e, baixas, custos de frota) não são gravados até que sejam informadas."},
        {"ligada sem o de fornecedores", true, grupo,
         std::string(kAviso) + "\n- \"Grupo de Contas de Fornecedores\" (Contas a Pagar - Grupo de Fornecedores)"},
        {"desligada", false, 0, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without this, a warning from the previous case would be counted again.
        dialogos.caixas.clear();
        dialogos.aoExibir = [&](QDialog& d) {
            auto* f = qobject_cast<TfForEditCadastro*>(&d);
            ASSERT_NE(f, nullptr);
            f->Ed<QCheckBox>("Cb_Habilitar_Contab")->setChecked(c.contabilidade);
            // Zero becomes an empty text, which leaves the group blank. Both groups are written in
            // every case because the one before it saved its own settings for the same company.
            Preenche(f->Editor("Fr_Cr_Grupo_Clientes_Id"), c.grupoClientes > 0 ? std::to_string(c.grupoClientes) : "");
            Preenche(f->Editor("Fr_Cp_Grupo_Fornecedores_Id"), "");
            f->nbiGravar->Click();
        };
        TelaRegistrada("ActConfigEmp")();
        std::vector<std::string> avisos;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // starts-with test and the box confirming the save is skipped.
        for (const auto& x : dialogos.caixas)
            if (x.texto.rfind(kAviso, 0) == 0) avisos.push_back(x.texto);
        if (c.aviso.empty()) {
            // The streamed part is evaluated only when the expectation fails, so front() is never
            // called on an empty list.
            EXPECT_TRUE(avisos.empty()) << avisos.front();
        } else {
            // Two missing groups must still give a single box.
            ASSERT_EQ(avisos.size(), 1u);
            EXPECT_EQ(avisos[0].substr(0, c.aviso.size()), c.aviso);
        }
        EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");   // a warning: the settings are saved
    }
}

TEST_F(ContabilidadeTelas, TheExportWritesTheEntriesWithAccountsAndListsTheOthersApart)
{
    // The error handler is global, so it is taken out again on the last line of the test.
    InstalaTrataErroCliente();
    const int caixa = conta("1.01.001", "Caixa");
    const int receita = conta("3.01.001", "Receita");
    const std::string ontem = Date::today().addDays(-1).formatBr();
    // Posts an entry with both accounts. The nature and type ids are looked up from their
    // captions, so no id is fixed here. Any 2xx status counts as success: 201 / 100 is 2 in
    // integer division.
    auto lanca = [&](int deb, int cred, const std::string& valor) {
        nlohmann::json l = {{"MOV_CONTABIL_ID", 0},
                            {"EMPRESAS_ID", EmpresaId},
                            {"DATA_LAN", ontem},
                            {"VALOR", valor},
                            {"PLANO_CONTAS_DEB_ID", deb},
                            {"PLANO_CONTAS_CRED_ID", cred},
                            {"NAT_VALOR_ID", DmItemsCombo().LoadRotulo("Valor bruto", "MovContab_NatValor")},
                            {"TIPO_LAN_CONTAB_ID", DmItemsCombo().LoadRotulo("Débito", "MovContab_TipoLan")}};
        auto r = srv.post("/datasnap/rest/TfSMMovContabil/MovContabil", l.dump());
        ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "");
    };
    lanca(caixa, receita, "100,00");
    // Receivables typed before accounting was switched on: one line with its
    // debit only (its client had no account), one with no account at all.
    auto titulo = [&](int doc, const std::string& valor, int deb) {
        nlohmann::json linha = {{"MOV_CONTABIL_ID", -1}, {"EMPRESAS_ID", EmpresaId}, {"DATA_LAN", ontem},
                                {"VALOR", valor}};
        // The debit key is left out, not sent as 0, when there is no account. The credit is never
        // sent, so neither title's line is complete.
        if (deb > 0) linha["PLANO_CONTAS_DEB_ID"] = deb;
        // The title nests an instalment, which nests the accounting line. json::array is spelled
        // out so that a list of one item is sure to be sent as an array.
        nlohmann::json t{{"TITULO_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"CLIENTES_ID", cliente},
                         {"NUMERO_DOCUMENTO", doc}, {"NUMERO_DUPLICATA", "1/2"},
                         {"TituloMov", nlohmann::json::array({{{"TITULO_MOV_ID", -1}, {"EMPRESAS_ID", EmpresaId},
                                                               {"INDICE", 1}, {"DATA_LAN", ontem}, {"DATA_VENC", ontem},
                                                               {"TituloMovLan", nlohmann::json::array({linha})}}})}};
        auto r = srv.post("/datasnap/rest/TfSMTitulosReceber/TitulosReceber", t.dump());
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
        // Taking the highest id as the new title's relies on titles being created one at a time.
        // Both ids are kept as text because they are spliced into the expected message and the
        // later updates.
        const std::string id =
            srv.sql("SELECT MAX(TITULO_ID) FROM TITULO WHERE EMPRESAS_ID = " + std::to_string(EmpresaId), true);
        return std::make_pair(id, srv.sql("SELECT M.MOV_CONTABIL_ID FROM MOV_CONTABIL M JOIN TITULO_MOV TM ON "
                                          "TM.TITULO_MOV_ID = M.TITULO_MOV_ID WHERE TM.TITULO_ID = " + id,
                                          true));
    };
    const auto [t1, l1] = titulo(345, "4100,00", receita);
    const auto [t2, l2] = titulo(346, "500,00", 0);
    // Switched on only after the titles are stored, since their lines must date from a company
    // without accounts.
    ContabilidadeServidor(true);

    const auto destino = pasta.path() / "contabil";
    std::filesystem::create_directories(destino);
    // Leaves an older file in the way. The temporary stream closes at the end of the statement, so
    // the text is on disk before the export starts.
    std::ofstream(destino / "CWLANC.EXP") << "anterior";
    TfForExportaDC f;
    f.Ed_Diretorio->setText(QString::fromStdString(destino.string()));
    f.cbPlanCont->setChecked(true);
    f.cbMov->setChecked(true);
    dialogos.caixas.clear();
    f.nbiExportar->Click();
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros.front());
    ASSERT_EQ(dialogos.caixas.size(), 1u);   // one box: done, and what was left out
    const std::string cliNome = "Cliente Pagador";
    // The lines left out are listed in the order they were created, each with the side it lacks,
    // and the amount posted as 4100,00 appears as 4.100,00.
    EXPECT_EQ(dialogos.ultimaCaixa(),
              "Processo Concluido com Sucesso\n\nFicaram fora do arquivo de movimentações 2 lançamento(s) sem conta "
              "contábil a débito ou a crédito, feitos quando a empresa não tinha as contas contábeis (não são "
              "lançamentos contábeis):\n- título " + t1 + " (documento 345, duplicata 1/2, " + cliNome +
                  "), lançamento " + l1 + " de " + ontem + ", R$ 4.100,00: sem conta a crédito\n- título " + t2 +
                  " (documento 346, duplicata 1/2, " + cliNome + "), lançamento " + l2 + " de " + ontem +
                  ", R$ 500,00: sem conta a débito e a crédito\n\nPara levá-los à contabilidade, informe as contas do "
                  "lançamento no título (Financeiro › Títulos a Receber / Títulos a Pagar) ou em Financeiro › "
                  "Movimentos Contábeis e exporte de novo.");
    // The file holds the entry with both accounts, and only it.
    auto linhas = [&] {
        // Binary mode keeps the CR LF pairs as written; text mode on Windows would turn them into
        // LF and the search would find no line.
        std::ifstream in(destino / "CWLANC.EXP", std::ios::binary);
        std::string c((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> r;
        // Only text ended by CR LF counts as a line. For "ab\r\ncd\r\n" p goes 0, 4, 8 and the
        // result is ab and cd.
        for (size_t p = 0, q; (q = c.find("\r\n", p)) != std::string::npos; p = q + 2) r.push_back(c.substr(p, q - p));
        return r;
    };
    auto l = linhas();
    ASSERT_EQ(l.size(), 1u);
    // The value fills 17 columns from offset 36: six characters and eleven spaces. Had the old
    // 8-letter content stayed in front, the columns would be shifted and this would fail.
    EXPECT_EQ(l[0].substr(36, 17), "100,00           ");
    EXPECT_TRUE(std::filesystem::exists(destino / "CWPlanoContas.EXP"));

    // Given their accounts, they go to the file and nothing is left out.
    srv.sql("UPDATE MOV_CONTABIL SET PLANO_CONTAS_CRED_ID = " + std::to_string(caixa) + " WHERE MOV_CONTABIL_ID = " + l1);
    // Both corrections go directly to the database while the form stays open, so the second export
    // must read the entries afresh.
    srv.sql("UPDATE MOV_CONTABIL SET PLANO_CONTAS_DEB_ID = " + std::to_string(caixa) + ", PLANO_CONTAS_CRED_ID = " +
            std::to_string(receita) + " WHERE MOV_CONTABIL_ID = " + l2);
    f.nbiExportar->Click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Processo Concluido com Sucesso");
    // The first entry plus the two completed ones. A file that was appended to would hold four
    // lines, so this also shows that it is rewritten.
    EXPECT_EQ(linhas().size(), 3u);
    SetTrataErroHandler({});
}
