// The MDF-e edit screen offscreen against the real server: the defaults of a
// new manifest, the save rules in their order each on its tab, the save that
// sends the whole manifest, and the payment information with its
// components and instalments (temporary keys, rules, a closed editor that
// takes its rows with it).
#include <gtest/gtest.h>

#include <QLabel>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTime>

#include "client/cte/uLeituraCampos.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uFrPessoa_J_F.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/mdfe_cteos/uForEditMDFe.h"
#include "client/mdfe_cteos/uForEditMDFeDetalhe.h"
#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/cte/RecusaGravacaoTeste.h"
#include "tests/client/mdfe_cteos/MDFeFontesTeste.h"
#include "tests/client/shell/ClienteTeste.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using Json = nlohmann::ordered_json;
namespace pd = platform::dataset;

namespace {

// Each test gets its own company, one associated vehicle and a data module fed by test sources. A
// test opens the screen itself, either directly or through novoValido(), and reads the outcome in
// two places: the messages recorded in dialogos and the rows that SQL finds in the server's
// database.
class EdicaoMDFe : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        // Needs the running server, so it comes after ligaServidor(). The vehicle below is stored
        // under this company, and the payment test expects the same key in the rows it creates.
        EmpresaId = NovaEmpresaTeste(*srv);
        exec("INSERT INTO VEICULOSASSOC (VEICULOSASSOC_ID, EMPRESAS_ID, PLACA, DESCRICAO) VALUES (0, " +
             std::to_string(EmpresaId) + ", 'ABC1D23', 'Cavalo mecânico')");
        // The insert passes 0 as key, so the key the row really has is read back. novoValido()
        // selects the vehicle by it and the tests look for it in the road rows.
        veiculo = std::stoi(sql("SELECT MAX(VEICULOSASSOC_ID) FROM VEICULOSASSOC"));
        dm = std::make_unique<TfDmMDFe>();
        // One object serves as both sources. The fixture keeps owning it, and it is declared
        // before dm so that it is still alive when dm is destroyed.
        dm->SetFontes(&fontes, &fontes);
    }
    void TearDown() override
    {
        // The screen was built on a raw pointer to dm, so it has to go before dm does. The base
        // class takes down the rest last.
        tela.reset();
        dm.reset();
        ClienteTeste::TearDown();
    }
    std::string sql(const std::string& s) { return SqlTeste(*srv, s); }
    // The false tells SqlTeste that the statement has no result to bring back; sql() above returns
    // its result as text, which is why counts are compared with "0" and "1".
    void exec(const std::string& s) { SqlTeste(*srv, s, false); }
    // A row appended to a detail table of the open manifest.
    static void linha(pd::Dataset& t, const Json& campos)
    {
        if (!t.active())
            t.open();
        t.append();
        for (auto it = campos.begin(); it != campos.end(); ++it) {
            // Only JSON integers are written as numbers. Everything else is read as a string, so a
            // JSON decimal or null would throw here; amounts are therefore passed as text with a
            // decimal comma, such as "100,50".
            if (it.value().is_number_integer())
                t.fieldByName(it.key()).setInteger(it.value().get<int64_t>());
            else
                t.fieldByName(it.key()).setString(it.value().get<std::string>());
        }
        t.post();
    }
    // A new manifest with every rule satisfied.
    void novoValido()
    {
        // The assignment builds the new screen before it destroys an earlier one, so a test that
        // calls this repeatedly resets tela and cancels the manifest in dm first.
        tela = std::make_unique<TfForEditMDFe>(dm.get());
        tela->Incluir();
        tela->Show();
        auto& t = *tela;
        t.Fr_UFCarga->SetValor(pd::Value(int64_t{20}));
        t.Fr_UFDescarga->SetValor(pd::Value(int64_t{19}));
        t.edPeso->setValue(1200.5);
        t.edValorCarga->setValue(25000);
        t.Fr_VeiculoAssoc->SetValor(pd::Value(int64_t{veiculo}));
        // The municipality, driver and insurance lists each require at least one row. Each gets
        // exactly one, so emptying a single list breaks a single rule. The rows carry negative
        // keys because nothing has been saved yet.
        linha(*dm->FDMemTableMDFeInfMunicipiosC, {{"INFMUNICIPIOSC_ID", -1}, {"MANIFESTO_ID", 0}, {"MUNICIPIOS_ID", 3830}});
        linha(*dm->FDMemTableMDFeMotorista, {{"MODALROD_MOTORISTAM_ID", -1}, {"MODALRODOVIARIOM_ID", 0}, {"MOTORISTAS_ID", 0}});
        linha(*dm->FDMemTableMDFeSeguro, {{"SEGUROMANIFESTO_ID", -1}, {"MANIFESTO_ID", 0}, {"APOLICE", "1"}, {"AVERBACAO", "2"}});
        // The road row and the manifest are made current again after the detail rows were added,
        // so the test starts from the first row of both.
        dm->FDMemTableMDFeModRod->first();
        dm->FDMemTableMDFe->first();
    }

    // Members are destroyed in reverse order of declaration, which gives screen, data module,
    // sources: the same order TearDown() follows.
    TFontesMDFeTeste fontes;
    std::unique_ptr<TfDmMDFe> dm;
    std::unique_ptr<TfForEditMDFe> tela;
    int veiculo = 0;
};

} // namespace

TEST_F(EdicaoMDFe, ValoresPadraoDeUmNovoManifesto)
{
    tela = std::make_unique<TfForEditMDFe>(dm.get());
    tela->Incluir();
    tela->Show();
    auto& t = *tela;
    EXPECT_EQ(t.edDataEmissao->date(), QDate::currentDate());
    EXPECT_EQ(t.edSerie->text().toStdString(), "1");
    for (auto [f, caption] : {std::pair{t.Fr_TipEmit, "1 - Prestador de serviço de transporte"},
                              std::pair{t.Fr_FormaEmissao, "1 - Normal"}, std::pair{t.Fr_UnidMedida, "01 - KG"},
                              std::pair{t.Fr_TipoCarregamento, "01 - Granel Solido"},
                              std::pair{t.FrRespSeguro, "1 - Emitente do MDF-e"}})
        EXPECT_EQ(f->GetValor_Texto(), caption);
    // The insurance responsible's person is off for the issuer and on for the contracting party.
    EXPECT_FALSE(t.FrTipoPessoa->edNome->isEnabled());
    // The choice itself must switch the person's fields on; nothing else is called between the
    // selection and the check.
    t.FrRespSeguro->SetIndexByCaption("2 - Responsável pela Contratação do Serviço de Transporte");
    EXPECT_TRUE(t.FrTipoPessoa->edNome->isEnabled());
    // A name is typed only to prove that going back to the issuer erases it, so that no
    // contracting party's name stays behind in a disabled field.
    t.FrTipoPessoa->edNome->setText("Contratante");
    t.FrRespSeguro->SetIndexByCaption("1 - Emitente do MDF-e");
    EXPECT_TRUE(t.FrTipoPessoa->edNome->text().isEmpty());
    // A company without address leaves both states cleared.
    EXPECT_EQ(t.Fr_UFCarga->GetValorToInteger(), 0);
    EXPECT_EQ(t.fFrMDFe->currentWidget(), t.TabSheet_DadosGerais);
    EXPECT_EQ(t.windowTitle().toStdString(), "Inclusão/Edição de Manifesto de Documentos Fiscais Eletronicos");
    // Pictures are taken only when the variable names a folder. The folder must already exist,
    // because saving a picture does not create it and the expectation would fail.
    if (const char* pasta = std::getenv("TRANDOR_CAPTURAS")) {
        t.resize(1100, 700);
        t.show();
        for (QWidget* aba : {t.TabSheet_DadosGerais, t.TabSheet_DadosVeiculo, t.TabSheet_OutInform}) {
            t.fFrMDFe->setCurrentWidget(aba);
            // Lets Qt lay out and paint the tab just selected; without it the picture could show
            // the page before it was ready.
            QApplication::processEvents();
            EXPECT_TRUE(t.grab().save(QString(pasta) + "/edicao_mdfe_" + aba->objectName() + ".png"));
        }
        t.hide();
    }
}

// The rules of the save in their order: each case breaks one thing of a
// valid manifest and expects its message on its tab; nothing is sent.
TEST_F(EdicaoMDFe, RegrasDaGravacaoEmOrdemComSuasAbas)
{
    // A case holds the expected message, the change that breaks the valid manifest, and the index
    // of the tab that must be in front after the refused save.
    struct Caso {
        std::string mensagem;
        std::function<void(TfForEditMDFe&, TfDmMDFe&)> quebra;
        int aba;
    };
    // The cases follow the order of the rules. Two values count as not informed although the
    // editors accept them: the date 30/12/1899 and the time 00:00, so a manifest cannot be issued
    // at exactly midnight.
    const std::vector<Caso> casos = {
        {"Serie Está vazio.", [](auto& t, auto&) { t.edSerie->clear(); }, 0},
        {"Serie Contém somente espaços.", [](auto& t, auto&) { t.edSerie->setText("  "); }, 0},
        {"Data de Emissão inválido ou não informado.", [](auto& t, auto&) { t.edDataEmissao->setDate(QDate(1899, 12, 30)); }, 0},
        {"Hora inválido ou não informado.", [](auto& t, auto&) { t.edHoraEmissao->setTime(QTime(0, 0)); }, 0},
        {"Tipo Emitente não informado.", [](auto& t, auto&) { t.Fr_TipEmit->LimparCampo(); }, 0},
        {"Forma Emissão não informado.", [](auto& t, auto&) { t.Fr_FormaEmissao->LimparCampo(); }, 0},
        {"UF para Carga não informado.", [](auto& t, auto&) { t.Fr_UFCarga->LimparCampo(); }, 0},
        {"UF para Descarga não informado.", [](auto& t, auto&) { t.Fr_UFDescarga->LimparCampo(); }, 0},
        {"Unidade de Carga não informado.", [](auto& t, auto&) { t.Fr_UnidMedida->LimparCampo(); }, 0},
        {"Peso Carga inválido ou não informado.",
         [](auto& t, auto&) {
             // Weight and value are both zeroed, yet the weight's message must be the first one.
             // This is the case that shows the order between two broken rules; the next one zeroes
             // the value alone.
             t.edPeso->setValue(0);
             t.edValorCarga->setValue(0);
         },
         0},
        {"Valor Carga inválido ou não informado.", [](auto& t, auto&) { t.edValorCarga->setValue(0); }, 0},
        {"Municipios de Carga Mínimo de 1 registro requerido",
         [](auto&, auto& d) { d.FDMemTableMDFeInfMunicipiosC->emptyDataset(); }, 1},
        {"Veículos Associados não informado.", [](auto& t, auto&) { t.Fr_VeiculoAssoc->LimparCampo(); }, 2},
        {"Motoristas Mínimo de 1 registro requerido", [](auto&, auto& d) { d.FDMemTableMDFeMotorista->emptyDataset(); }, 2},
        {"Responsável não informado.", [](auto& t, auto&) { t.FrRespSeguro->LimparCampo(); }, 3},
        {"Seguros Mínimo de 1 registro requerido", [](auto&, auto& d) { d.FDMemTableMDFeSeguro->emptyDataset(); }, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        novoValido();
        c.quebra(*tela, *dm);
        // Emptied after the manifest was prepared, so that the first message found below comes
        // from this save.
        dialogos.mensagens.clear();
        tela->Gravar();
        // Has to be an ASSERT: front() on an empty list is undefined behaviour.
        ASSERT_FALSE(dialogos.mensagens.empty());
        EXPECT_EQ(dialogos.mensagens.front().texto, c.mensagem) << dialogos.resumo();
        EXPECT_EQ(tela->fFrMDFe->currentIndex(), c.aba);
        // The whole table is counted, which works because no case before the valid manifest at the
        // end may store anything.
        EXPECT_EQ(sql("SELECT COUNT(*) FROM MANIFESTO"), "0");
        tela.reset();
        // Drops the pending manifest with its detail rows, so the next novoValido() starts a new
        // one instead of adding to the broken one. The screen that shows those rows is already
        // gone by then.
        dm->Cancelar();
    }
    // Everything in place: saved, and the emission is offered.
    novoValido();
    // A fixed time, seconds included, lets the stored text be compared exactly with "10:30:15"
    // below.
    tela->edHoraEmissao->setTime(QTime(10, 30, 15));
    dialogos.mensagens.clear();
    // The answers are given in the order of the dialogs: OK to the notice that the data was saved,
    // No to the offer to emit, so the test ends with the manifest saved but not emitted.
    dialogos.respostas = {mrOk, mrNo};
    tela->Gravar();
    EXPECT_TRUE(dialogos.viuMensagem("Dado gravado com sucesso")) << dialogos.resumo();
    EXPECT_TRUE(dialogos.viuMensagem("Deseja emitir o MDF-e?")) << dialogos.resumo();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM MANIFESTO"), "1");
    EXPECT_EQ(sql("SELECT HORA_EMISSAO FROM MANIFESTO"), "10:30:15");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM MODALRODOVIARIOM WHERE VEICULOSASSOC_ID = " + std::to_string(veiculo)), "1");
}

// A save the server refuses keeps the screen and what was typed, rows of the
// lists included; the same screen saves it once the server accepts.
TEST_F(EdicaoMDFe, GravacaoRecusadaMantemODigitado)
{
    // The refusal on MANIFESTO is in place before the first save and lasts until Libera(), which
    // lets the same screen try twice under different conditions.
    RecusaGravacao recusa(*srv, "MANIFESTO");
    novoValido();
    tela->edHoraEmissao->setTime(QTime(11, 5, 0));
    // Differs from the 1200.5 that novoValido() sets, so finding 1500.25 after the refusal proves
    // that the typed weight survived and not the initial one.
    tela->edPeso->setValue(1500.25);
    dialogos.mensagens.clear();
    tela->Gravar();
    EXPECT_FALSE(dialogos.viuMensagem("Dado gravado com sucesso"));
    // The refusal is told in the server's words.
    EXPECT_NE(dialogos.resumo().find("Gravação recusada pelo banco de dados"), std::string::npos) << dialogos.resumo();
    EXPECT_NE(tela->Acao, trandor::AcaoGravar);
    // The data module must still be inserting. If it had left that state, the second save would no
    // longer create the manifest.
    EXPECT_EQ(dm->DbState, trandor::dbsIncluindo);
    EXPECT_DOUBLE_EQ(tela->edPeso->value(), 1500.25);
    EXPECT_EQ(dm->FDMemTableMDFeInfMunicipiosC->recordCount(), 1);
    EXPECT_EQ(dm->FDMemTableMDFeMotorista->recordCount(), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM MANIFESTO"), "0");
    recusa.Libera();
    // Messages and errors of the refused attempt are cleared, since the checks below require the
    // second save to run without a single error.
    dialogos.mensagens.clear();
    dialogos.erros.clear();
    dialogos.respostas = {mrOk, mrNo};
    tela->Gravar();
    EXPECT_TRUE(dialogos.viuMensagem("Dado gravado com sucesso")) << dialogos.resumo();
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    EXPECT_EQ(tela->Acao, trandor::AcaoGravar);
    // Exactly one row: the refused attempt left nothing behind and the repeated one did not store
    // the manifest twice.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM MANIFESTO"), "1");
    EXPECT_EQ(sql("SELECT HORA_EMISSAO FROM MANIFESTO"), "11:05:00");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM INFMUNICIPIOSC"), "1");
}

// The vehicle keys that cannot be written into the road row stop the save,
// named to the user: the manifest is never sent without its vehicle.
TEST_F(EdicaoMDFe, VeiculoNaoGravadoNaLinhaRodoviariaParaAGravacao)
{
    novoValido();
    auto& r = *dm->FDMemTableMDFeModRod;
    // Simulates a road row that rejects the vehicle: the listener throws as soon as the row, while
    // being inserted or edited, holds this vehicle's key. In Browse state it stays quiet, so
    // merely moving through the table does not set it off. It is attached after novoValido() so
    // that only the save meets it.
    const int recusa = r.subscribe([&](pd::Dataset::Change c) {
        if (c == pd::Dataset::Change::Record && r.state() != pd::State::Browse &&
            cte_campos::Int(r, "VEICULOSASSOC_ID") == veiculo)
            throw std::runtime_error("a linha rodoviária não aceita o veículo");
    });
    dialogos.mensagens.clear();
    dialogos.erros.clear();
    tela->Gravar();
    // Removed before the checks so that the second save below can write the vehicle. It also
    // captures locals by reference and must not outlive the test body.
    r.unsubscribe(recusa);
    EXPECT_TRUE(dialogos.viuErro("Não foi possível gravar o campo Veículos Associados.")) << dialogos.resumo();
    EXPECT_FALSE(dialogos.viuMensagem("Dado gravado com sucesso"));
    EXPECT_NE(tela->Acao, trandor::AcaoGravar);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM MANIFESTO"), "0");
    // Written the next time: saved with its vehicle.
    dialogos.respostas = {mrOk, mrNo};
    tela->Gravar();
    EXPECT_TRUE(dialogos.viuMensagem("Dado gravado com sucesso")) << dialogos.resumo();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM MODALRODOVIARIOM WHERE VEICULOSASSOC_ID = " + std::to_string(veiculo)), "1");
}

// The recalculation adds the documents of every unloading municipality.
TEST_F(EdicaoMDFe, RecalculoDaCarga)
{
    novoValido();
    auto& d = *dm->FDMemTableMDFeInfMunicipiosD;
    // Each document is added right after its municipality, while that row is current, and repeats
    // its key: document 1 belongs to -1, document 2 to -2.
    linha(d, {{"INFMUNICIPIOSCD_ID", -1}, {"MANIFESTO_ID", 0}, {"MUNICIPIOS_ID", 3243}});
    linha(*dm->FDMemTableMDFeInfDoc, {{"INFDOCMANIFESTO_ID", -1}, {"INFMUNICIPIOSCD_ID", -1}, {"CHAVE", "1"},
                                      {"VALOR_CARGA", "100,50"}, {"PESO_CARGA", "10,2500"}});
    linha(d, {{"INFMUNICIPIOSCD_ID", -2}, {"MANIFESTO_ID", 0}, {"MUNICIPIOS_ID", 3830}});
    linha(*dm->FDMemTableMDFeInfDoc, {{"INFDOCMANIFESTO_ID", -2}, {"INFMUNICIPIOSCD_ID", -2}, {"CHAVE", "2"},
                                      {"VALOR_CARGA", "200,00"}, {"PESO_CARGA", "5,0000"}});
    // The second municipality is the current one here. Adding only the documents visible under it
    // would give 200,00 and 5,0000; the right totals are 100,50 + 200,00 = 300,50 and 10,2500 +
    // 5,0000 = 15,2500. They replace the 25000 and 1200.5 of novoValido() instead of being added
    // to them.
    tela->TotalizaCarga();
    EXPECT_DOUBLE_EQ(tela->edValorCarga->value(), 300.5);
    EXPECT_DOUBLE_EQ(tela->edPeso->value(), 15.25);
    EXPECT_EQ(tela->edPeso->decimals(), 4);
    // With no municipality left there is nothing to total, and the value must go down to zero
    // instead of keeping the 300,50 of before.
    d.emptyDataset();
    tela->TotalizaCarga();
    EXPECT_DOUBLE_EQ(tela->edValorCarga->value(), 0);
}

// Payment information: the payment's rules in order; components and
// instalments under a new payment take its negative key; closing the new
// payment without saving removes it with them.
TEST_F(EdicaoMDFe, InformacoesDePagamentoEParcelas)
{
    novoValido();
    auto& pag = *dm->FDMemTablePg_Oper_InfPag;
    struct Caso {
        std::string mensagem;   // empty: saved
        std::function<void(TfForEditMDFeDetalhe&)> preenche;
    };
    // The editors come back under their common type, so their fields are reached by object name.
    // Renaming a field in the editor breaks these lookups only at run time.
    auto campo = [](TfForEditMDFeDetalhe& e, const char* nome) { return e.findChild<QWidget*>(nome); };
    auto pessoa = [](TfForEditMDFeDetalhe& e) { return e.findChild<TfFrPessoa_J_F*>("FrTipoPessoa"); };
    // Each case fills just enough to get past the rules before the one it expects. The CNPJ cases
    // hang on the check digits: 112223330001 yields 81, so the number ending in 80 is refused and
    // the one ending in 81 is accepted; 114447770001 yields 61, so the IPEF's number ending in 60
    // is refused too.
    const std::vector<Caso> casos = {
        {"Está vazio.", [](auto&) {}},
        {"inválido ou não informado.", [&](auto& e) { pessoa(e)->edCNPJ->setText("11222333000180"); }},
        {"Nome Está vazio.", [&](auto& e) { pessoa(e)->edCNPJ->setText("11222333000181"); }},
        // Paid through a bank (no IPEF): bank and agency; through an IPEF: its CNPJ.
        {"Banco Está vazio.",
         [&](auto& e) {
             pessoa(e)->edCNPJ->setText("11222333000181");
             pessoa(e)->edNome->setText("Contratante Ltda");
         }},
        {"Agência Está vazio.",
         [&](auto& e) {
             pessoa(e)->edCNPJ->setText("11222333000181");
             pessoa(e)->edNome->setText("Contratante Ltda");
             qobject_cast<QLineEdit*>(campo(e, "Ed_CodBanco"))->setText("001");
         }},
        {"CNPJ da Ipef inválido ou não informado.",
         [&](auto& e) {
             pessoa(e)->edCNPJ->setText("11222333000181");
             pessoa(e)->edNome->setText("Contratante Ltda");
             // Bank and agency stay empty here, yet the message is about the IPEF: once its CNPJ
             // is filled in, the bank is no longer asked for.
             qobject_cast<QLineEdit*>(campo(e, "Ed_CNPJ_Ipef"))->setText("11444777000160");
         }},
        {"",
         [&](auto& e) {
             pessoa(e)->edCNPJ->setText("11222333000181");
             pessoa(e)->edNome->setText("Contratante Ltda");
             qobject_cast<QLineEdit*>(campo(e, "Ed_CodBanco"))->setText("001");
             qobject_cast<QLineEdit*>(campo(e, "Ed_CodAgencia"))->setText("4321");
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        auto e = CriaEditorMDFe("Pg_Oper_InfPag", *dm, tela.get());
        e->Incluir();
        // The key is -1 in every round, because the refused payment of the round before was
        // removed when its editor closed. A row left behind would already hold that key.
        EXPECT_EQ(cte_campos::Int(pag, "PG_OPER_INFPAG_ID"), -1);
        // Comparing addresses works because the loop takes the cases by reference; the label is
        // checked once, in the first round.
        if (&c == &casos.front()) {
            // The payment form's box has its label beside it, as every other box.
            QWidget* forma = campo(*e, "FrPg_Oper_Ind_Pag");
            ASSERT_NE(forma, nullptr);
            QString rotulo;
            for (auto* l : e->findChildren<QLabel*>())
                if (l->buddy() == forma) rotulo = l->text();
            EXPECT_EQ(rotulo.toStdString(), "Forma de Pagamento");
        }
        // The company is already in the new row before anything is typed.
        EXPECT_EQ(cte_campos::Int(pag, "EMPRESAS_ID"), EmpresaId);
        c.preenche(*e);
        dialogos.mensagens.clear();
        e->Gravar();
        if (c.mensagem.empty()) {
            EXPECT_TRUE(dialogos.mensagens.empty()) << dialogos.resumo();
        } else {
            ASSERT_FALSE(dialogos.mensagens.empty());
            const auto& t = dialogos.mensagens.front().texto;
            // Only the end of the message is compared, so a case may leave out the field's name at
            // the start. The min() keeps the start position from wrapping below zero when the
            // message is shorter than the expected text, which would make substr() throw.
            EXPECT_EQ(t.substr(t.size() - std::min(t.size(), c.mensagem.size())), c.mensagem) << t;
        }
        // Closes the editor in both outcomes: a payment that was refused leaves the table, the
        // saved one stays.
        e->Finaliza();
    }
    ASSERT_EQ(pag.recordCount(), 1);   // only the saved payment stays
    // The IPEF's number typed in the refused case must not turn up in the payment saved after it.
    EXPECT_EQ(cte_campos::Txt(pag, "CNPJ_IPEF"), "");
    EXPECT_EQ(cte_campos::Txt(pag, "COD_BANCO") + "/" + cte_campos::Txt(pag, "COD_AGENCIA"), "001/4321");

    // Instalments of the saved payment: the rules, then two saved.
    struct Parcela {
        int numero;
        QDate venc;
        double valor;
        std::string mensagem;
    };
    // The first three break one rule each (number, due date, value) and the last two are valid, so
    // two rows must remain. All are added while the saved payment is the current one.
    for (const Parcela& p : {Parcela{0, QDate(2024, 4, 15), 450, "Número da Parcela inválido ou não informado."},
                             Parcela{1, QDate(1899, 12, 30), 450, "Data de Vencimento inválido ou não informado."},
                             Parcela{1, QDate(2024, 4, 15), 0, "Valor da Parcela inválido ou não informado."},
                             Parcela{1, QDate(2024, 4, 15), 450, ""}, Parcela{2, QDate(2024, 5, 15), 450, ""}}) {
        auto e = CriaEditorMDFe("Pg_Oper_InfPrazo", *dm, tela.get());
        e->Incluir();
        e->findChild<QSpinBox*>("Ed_NumeroParcela")->setValue(p.numero);
        e->findChild<TDateEdit*>("Ed_Data_Vencimento")->setDate(p.venc);
        e->findChild<TCurrencyEdit*>("Ed_Valor_Parcela")->setValue(p.valor);
        dialogos.mensagens.clear();
        e->Gravar();
        if (p.mensagem.empty())
            EXPECT_TRUE(dialogos.mensagens.empty()) << dialogos.resumo();
        else
            EXPECT_TRUE(dialogos.viuMensagem(p.mensagem)) << dialogos.resumo();
        e->Finaliza();
    }
    auto& prazo = *dm->FDMemTablePg_Oper_InfPrazo;
    EXPECT_EQ(prazo.recordCount(), 2);
    // Every instalment must carry the temporary key of its payment, the only link between them
    // before the manifest is saved.
    for (prazo.first(); !prazo.eof(); prazo.next())
        EXPECT_EQ(cte_campos::Int(prazo, "PG_OPER_INFPAG_ID"), -1);

    // A second payment gets -2; its component is its own, and leaving the
    // payment without saving takes both away.
    auto e = CriaEditorMDFe("Pg_Oper_InfPag", *dm, tela.get());
    // The saved payment still holds -1, so the next temporary key goes one further down.
    e->Incluir();
    EXPECT_EQ(cte_campos::Int(pag, "PG_OPER_INFPAG_ID"), -2);
    {
        // The component's editor is opened from the payment's editor, whose row is not saved yet.
        // The inner block destroys it before that payment is closed.
        auto comp = CriaEditorMDFe("Pg_Oper_Comp", *dm, e.get());
        comp->Incluir();
        comp->findChild<QLineEdit*>("Ed_Desc_Componente")->setText("Pedagio");
        comp->findChild<TCurrencyEdit*>("Ed_Valor_Componente")->setValue(10);
        dialogos.mensagens.clear();
        comp->Gravar();
        // The type is required first.
        EXPECT_TRUE(dialogos.viuMensagem("Tipo de Componente não informado.")) << dialogos.resumo();
        // The missing type is filled in and the same editor saves again: a refused save leaves it
        // open with the description and value already typed.
        comp->findChild<TfFrComboDataset*>("FrPg_Oper_Tipo_Comp")->SetIndexByCaption("01 - Vale Pedágio");
        dialogos.mensagens.clear();
        comp->Gravar();
        EXPECT_TRUE(dialogos.mensagens.empty()) << dialogos.resumo();
        comp->Finaliza();
    }
    EXPECT_EQ(dm->FDMemTablePg_Oper_Comp->recordCount(), 1);
    EXPECT_EQ(cte_campos::Int(*dm->FDMemTablePg_Oper_Comp, "PG_OPER_INFPAG_ID"), -2);
    EXPECT_EQ(prazo.recordCount(), 0);   // the instalments of the first payment are not shown here
    // Closed without Gravar(), so the payment goes, and the component goes with it although it had
    // been saved in its own editor.
    e->Finaliza();
    EXPECT_EQ(pag.recordCount(), 1);
    // rawRowCount() is used because recordCount() shows only the rows of the current payment: it
    // could give 0 here even if an orphan of payment -2 were still in the table.
    EXPECT_EQ(dm->FDMemTablePg_Oper_Comp->rawRowCount(), 0);
    // Back on the first payment its two instalments show again, so the 0 seen above came from the
    // change of payment and not from a deletion.
    pag.first();
    EXPECT_EQ(prazo.recordCount(), 2);
}
