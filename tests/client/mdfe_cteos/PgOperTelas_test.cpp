// The screens of the payment of the transport operation against the real
// server: the list's items by the focused event's letter, the delete of a
// mixed selection (registered events stay), the event editor's checks in
// their order, the last one the payment groups' minimum of one, and a
// payment group paid through an IPEF or, without one, through a bank.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>

#include "client/cte/uLeituraCampos.h"
#include "client/framework/uEditores.h"
#include "client/framework/uGridDBView.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/mdfe_cteos/uDmPg_Oper_MDFe.h"
#include "client/mdfe_cteos/uForPg_Oper_MDFe.h"
#include "client/framework/uFrListPadrao.h"
#include "client/registers/uForEditCadastro.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/shell/ClienteTeste.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using Json = nlohmann::ordered_json;

namespace {

// Drives the payment screens with one company posted to a live server and checks the outcome in
// the dialogs, the in-memory tables and the database. SetUp leaves the two data modules ready, and
// dm works on top of mdfe. Events come from novoEvento, which stores them before the list window
// is opened, and focaliza then puts the focus on one of them. The list test creates the window
// itself, and TearDown frees it.
class TelasPgOper : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        Json corpo{{"NOME", "Transportes Trandor Ltda"}, {"CNPJ", "12345678000195"}, {"ID_INTERNO", 1}};
        // A failed post ends SetUp here and gtest then skips the test body. TearDown still runs,
        // and both delete and reset accept the pointers that are still null.
        auto r = srv->post("/datasnap/rest/TfSMEmpresas/Empresas", corpo.dump());
        ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
        // The company was inserted just now, so the highest id is its id. novoEvento puts it in
        // each event it posts.
        EmpresaId = std::stoi(sql("SELECT MAX(EMPRESAS_ID) FROM EMPRESAS"));
        mdfe = std::make_unique<TfDmMDFe>();
        dm = std::make_unique<TfDmPg_Oper_MDFe>(mdfe.get());
    }
    void TearDown() override
    {
        // The window goes first because it was built over dm, then dm because it was built over
        // mdfe. In the tests that open no list the pointer is null and delete does nothing.
        delete lista;
        dm.reset();
        mdfe.reset();
        ClienteTeste::TearDown();
    }
    std::string sql(const std::string& comando, bool ler = true) { return srv->sql(comando, ler); }
    // Posts an event over REST and, for a non-empty letter, writes the status straight to the
    // table, so no real emission is needed. The id is read back as the highest one, which holds
    // because the events are created one after another.
    int novoEvento(const std::string& letra)
    {
        Json e{{"PG_OPER_MDFE_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"NUMERO", 42}, {"QTD_VIAGENS", 1}};
        auto r = srv->post("/datasnap/rest/TfSMPg_Oper_MDFe/Pg_Oper_MDFe", e.dump());
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
        const std::string id = sql("SELECT MAX(PG_OPER_MDFE_ID) FROM PG_OPER_MDFE");
        if (!letra.empty())
            sql("UPDATE PG_OPER_MDFE SET C_STATUS = '" + letra + "', STATUS = 'Evento registrado' WHERE "
                "PG_OPER_MDFE_ID = " + id, false);
        return std::stoi(id);
    }
    // Finds the record by id and selects the grid row at the same position. Record numbers count
    // from 1 and grid rows from 0, so i = 2 reads record 3 and selects row 2.
    void focaliza(int id)
    {
        auto& t = *dm->FDMemTableDados;
        for (int i = 0; i < t.rawRowCount(); ++i) {
            t.setRecNo(i + 1);
            if (cte_campos::Int(t, "PG_OPER_MDFE_ID") == id) {
                lista->fFrDbGrid->GridDBView->selecionaLinha(i);
                // Called by hand so that the items already follow the new focus when the test
                // reads them.
                lista->ApplicationEventsIdle();
                return;
            }
        }
        // FAIL returns from this helper alone; the calling test goes on with whatever row had the
        // focus.
        FAIL() << "event " << id << " not in the list";
    }

    std::unique_ptr<TfDmMDFe> mdfe;
    std::unique_ptr<TfDmPg_Oper_MDFe> dm;
    TfForListPg_Oper_MDFe* lista = nullptr;
};

} // namespace

TEST_F(TelasPgOper, ItensPorLetraEExclusaoDeSelecaoMista)
{
    // Expected state of the items for one letter; deletarEmitir serves both nbiDel and nbiEmitir,
    // which are enabled together.
    struct Caso {
        std::string letra;
        bool editar, deletarEmitir, imprimir;
    };
    const std::vector<Caso> casos = {
        {"", true, true, false}, {"E", false, false, true}, {"C", false, false, true},
        {"A", false, false, false}, {"U", false, false, false},
    };
    std::vector<int> ids;
    for (const auto& c : casos)
        ids.push_back(novoEvento(c.letra));
    lista = new TfForListPg_Oper_MDFe(dm.get());
    lista->Show();
    EXPECT_EQ(lista->windowTitle().toStdString(), "Listagem de Evento de Pagamento da Operação de Transporte");
    // An ASSERT, because the loops below need a row for each id created above.
    ASSERT_EQ(dm->FDMemTableDados->recordCount(), static_cast<int>(casos.size())) << dialogos.resumo();
    for (std::size_t i = 0; i < casos.size(); ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE("letra '" + c.letra + "'");
        focaliza(ids[i]);
        EXPECT_EQ(lista->nbiEdit->Caption().toStdString(), c.editar ? "Editar" : "Visualizar");
        EXPECT_EQ(lista->nbiDel->isEnabled(), c.deletarEmitir);
        EXPECT_EQ(lista->nbiEmitir->isEnabled(), c.deletarEmitir);
        EXPECT_EQ(lista->nbiImpEvento->isEnabled(), c.imprimir);
    }
    // Passing true adds the row to the selection instead of replacing it, so the five events end
    // up selected together.
    for (int i = 0; i < dm->FDMemTableDados->rawRowCount(); ++i)
        lista->fFrDbGrid->GridDBView->selecionaLinha(i, true);
    // The answer is queued before the call because Deletar asks for confirmation while it runs.
    dialogos.respostas = {mrYes};
    lista->Deletar();
    // The unlettered event and the one with U are gone, while E, C and A keep their row. U is
    // deleted here although focusing it disables nbiDel, since Deletar is called directly on the
    // selection.
    for (std::size_t i = 0; i < casos.size(); ++i)
        EXPECT_EQ(sql("SELECT COUNT(*) FROM PG_OPER_MDFE WHERE PG_OPER_MDFE_ID = " + std::to_string(ids[i])),
                  casos[i].letra.empty() || casos[i].letra == "U" ? "0" : "1")
            << "letra '" << casos[i].letra << "'";
}

// The steps build on one another: each fills what the previous message asked for, so the next save
// gets one check further. Reordering them, or the editor's checks, breaks the sequence.
TEST_F(TelasPgOper, EditorConfereEmOrdemEExigeUmGrupo)
{
    TfForEditPg_Oper_MDFe f(dm.get());
    f.Incluir();
    f.Show();
    struct Passo {
        std::function<void()> preenche;
        std::string mensagem;
    };
    // The first step clears the date so that its check fails whatever Incluir put there. The key
    // is tried empty, then with 4 digits, then with 44, which lets the save reach the MDF-e
    // number.
    const std::vector<Passo> passos = {
        {[&] { f.Ed_Data_Emissao->Limpar(); }, "Data de Emissao não informado."},
        {[&] { f.Ed_Data_Emissao->setDate(QDate(2024, 3, 16)); f.Ed_Hora_Emissao->setTime(QTime(10, 0)); },
         "Chave de Acesso não informado."},
        {[&] { f.Ed_Chave_Acesso->setText("1234"); }, "Chave de Acesso inválida."},
        {[&] { f.Ed_Chave_Acesso->setText(QString(44, '3')); }, "Número MDF-e não informado."},
        {[&] { f.Ed_NumeroMDFe->setValue(42); }, "Protocolo não informado."},
        {[&] { f.Ed_Protocolo->setText("935240000000001"); }, "Qtd. Viagens não informado."},
        {[&] { f.Ed_Qtd_Viagens->setValue(2); }, "N° Viagens não informado."},
        {[&] { f.Ed_Nro_Viagens->setValue(1); },
         "Grupo de Informações dos Pagamentos do MDF-e  Mínimo de 1 registro requerido"},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.mensagem);
        p.preenche();
        // Without this, a message left from an earlier step could satisfy the check below.
        dialogos.mensagens.clear();
        f.Gravar();
        EXPECT_TRUE(dialogos.viuMensagem(p.mensagem)) << dialogos.resumo();
        EXPECT_FALSE(dialogos.viuMensagem("Dado gravado com sucesso"));
    }
    // Eight refused saves have left no row behind.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM PG_OPER_MDFE"), "0");
}

// A payment group names the payment institution (IPEF) it is paid through,
// with a valid CNPJ, or, without one, the bank and agency.
TEST_F(TelasPgOper, GrupoPagoPorIPEFOuPorBanco)
{
    TfForEditPg_Oper_MDFe f(dm.get());
    f.Incluir();
    f.Show();
    // One attempt at saving a group: the three texts typed and the message that refuses it.
    struct Caso {
        const char *ipef, *banco, *agencia;
        const char* mensagem;   // nullptr: saved
    };
    // The first CNPJ ends in 60 where its check digits work out to 61, so it is refused although
    // it has 14 digits. The two cases that are saved give the two rows checked at the end.
    for (const Caso& c : {Caso{"", "", "", "Banco Está vazio."}, Caso{"", "001", "", "Agência Está vazio."},
                          Caso{"11444777000160", "", "", "CNPJ da Ipef inválido ou não informado."},
                          Caso{"", "001", "4321", nullptr}, Caso{"33041062000109", "", "", nullptr}}) {
        SCOPED_TRACE(c.mensagem ? c.mensagem : "gravado");
        dialogos.mensagens.clear();
        // Set before the click, because the editor opens and is handled inside it.
        dialogos.aoExibirForm = [&](QDialog& d) {
            d.show();
            auto& e = dynamic_cast<TfForEditCadastro&>(d);
            e.Ed<QLineEdit>("edNome")->setText("Contratante Ltda");
            e.Ed<QLineEdit>("Ed_CNPJ_Ipef")->setText(c.ipef);
            e.Ed<QLineEdit>("Ed_CodBanco")->setText(c.banco);
            e.Ed<QLineEdit>("Ed_CodAgencia")->setText(c.agencia);
            e.nbiGravar->click();
            // A refused save leaves the editor open, and it has to be closed before the next case
            // opens another.
            if (e.isVisible())
                e.Fechar();
            return QDialog::Accepted;
        };
        f.Fr_List_Pg_Oper_InfPag->nbiInc->click();
        if (c.mensagem)
            EXPECT_TRUE(dialogos.viuMensagem(c.mensagem)) << dialogos.resumo();
        else
            EXPECT_TRUE(dialogos.mensagens.empty()) << dialogos.resumo();
    }
    auto& g = *dm->FDMemTablePg_Oper_InfPag;
    // Five attempts, two rows: the refused ones added nothing, and the rows come in the order they
    // were saved.
    ASSERT_EQ(g.recordCount(), 2) << dialogos.resumo();
    g.first();
    EXPECT_EQ(cte_campos::Txt(g, "COD_BANCO") + "/" + cte_campos::Txt(g, "COD_AGENCIA"), "001/4321");
    g.next();
    EXPECT_EQ(cte_campos::Txt(g, "CNPJ_IPEF"), "33041062000109");
}
