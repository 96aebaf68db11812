// Freight quotes against the real server: the status changes of a
// selection, the printed quote written as PDF, the pricing of the edit
// screen and its distance from the route calculation (stub distance service).
#include "client/freight/uDestinos.h"
#include "client/freight/uOrcamentos.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uGridDBView.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uNavBar.h"
#include "client/registers/uDMEmpresas_Config.h"
#include "client/registers/uForEnvioEmail.h"
#include "client/shell/uTrataErros.h"
#include "tests/client/freight/StubDistancia.h"
#include "tests/client/freight/FreteTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <fstream>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;
namespace fs = std::filesystem;

namespace {

// The approval date the user types.
class DialogosComData : public DialogosTeste {
public:
    // Handed back as it stands for every prompt, so a test sets it before the click that asks for
    // a date.
    std::string data;
    std::string InputData(const std::string&, const std::string&) override { return data; }
};

// Each test starts from the state FreteTeste::SetUp leaves, plus the id of the "Pendente" status.
// Tests post quotes straight to the server, drive the client forms, then read the server or the
// list back to see what really changed.
class Orcamentos : public FreteTeste {
protected:
    void SetUp() override
    {
        FreteTeste::SetUp();
        // Looked up by caption, so no test depends on a fixed status id.
        pendente = DmItemsCombo().LoadRotulo("Pendente", "Orc_Status");
        ASSERT_GT(pendente, 0);
    }
    // The fatal assertion ends only this helper, not the calling test, so callers check the record
    // count or load result afterwards.
    void criaOrcamento(int numero)
    {
        // The key goes out as 0 for a new record; tests that need the real ORCAMENTOS_ID read it
        // from the list.
        nlohmann::json o = {{"ORCAMENTOS_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", numero},
                            {"STATUS", pendente}, {"DATA_VALIDADE", "31/12/2099"}, {"VALOR_TOTAL", 991.31},
                            {"OBSERVACOES", "Orçamento " + std::to_string(numero)}};
        // Integer division accepts any 2xx status, for example 201 / 100 == 2. The response is
        // tested first because it may be empty.
        auto r = srv.post("/datasnap/rest/TfSMOrcamentos/Orcamentos", o.dump());
        ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "sem resposta");
    }
    // Status caption and approval date of each quote, by number.
    std::map<int, std::pair<std::string, std::string>> situacao()
    {
        // Each call asks the server again, so the result is independent of what the grid shows. A
        // null approval date becomes "", and a deleted quote simply has no entry.
        std::map<int, std::pair<std::string, std::string>> r;
        for (auto& x : lista("/datasnap/rest/TfSMOrcamentos/Orcamentos/" + std::to_string(EmpresaId)))
            r[x["ID_INTERNO"].get<int>()] = {x.value("STATUS_TXT", std::string()),
                                             x["DATA_APROVACAO"].is_string() ? x["DATA_APROVACAO"].get<std::string>() : ""};
        return r;
    }
    static void selecionaTodas(TfForListCadastro& l)
    {
        auto* v = l.fFrDbGrid->GridDBView;
        v->setSelecaoMultipla(true);
        // With three rows the calls are (0, false), (1, true), (2, true): row 0 starts a new
        // selection and the others are added to it. With an empty list nothing is called.
        for (int i = 0; i < l.Dm().Lista().recordCount(); ++i) v->selecionaLinha(i, i > 0);
    }
    // Presses a toolbar item found by its object name. The click runs its handlers before
    // returning, so callers can look at the message boxes and the server state straight away.
    static void clica(TfForListCadastro& l, const char* item)
    {
        auto* b = l.findChild<QToolButton*>(item);
        ASSERT_NE(b, nullptr) << item;
        // The items follow the selection once the list is idle again (a
        // loaded machine takes a moment): a click on a disabled one is lost.
        ASSERT_TRUE(QTest::qWaitFor([b] { return b->isEnabled(); }, 10000)) << item;
        b->click();
    }
    int pendente = 0;
};

} // namespace

// Takes the same three quotes from pending through refused approvals to approved, back to pending
// and on to reproved. Each stage relies on the status left by the one before, so the order
// matters.
TEST_F(Orcamentos, StatusDaSelecaoAprovarPedeAData)
{
    for (int n : {1, 2, 3}) criaOrcamento(n);
    DialogosComData dlg;
    auto* l = new TfForListCadastro(DeclOrcamentos());
    l->show();
    ASSERT_EQ(l->Dm().Lista().recordCount(), 3);
    selecionaTodas(*l);
    ASSERT_EQ(l->GetJSON_Selecionados().size(), 3u);
    // the enabling follows the current row once the list is idle again
    auto habilitado = [&](const char* item, bool esperado) {
        auto* b = l->findChild<QToolButton*>(item);
        return QTest::qWaitFor([&] { return b->isEnabled() == esperado; }, 5000);
    };
    EXPECT_TRUE(habilitado("nbiAprovar", true));
    EXPECT_TRUE(habilitado("nbiPendente", false));

    // an empty or invalid date sends nothing
    for (const char* data : {"", "31/02/2026", "amanhã"}) {
        dlg.data = data;
        // Emptied on each pass so the count below covers this click only.
        dlg.caixas.clear();
        selecionaTodas(*l);
        clica(*l, "nbiAprovar");
        // The specific reason comes first, then the general failure. This check is fatal because
        // the next lines index both boxes.
        ASSERT_EQ(dlg.caixas.size(), 2u) << data;
        EXPECT_EQ(dlg.caixas[0].texto, "Data de Aprovação não informada ou inválida");
        EXPECT_EQ(dlg.caixas[1].texto, "Não foi possível efetuar a operação desejada");
        // Quote 2 stands for the selection. Were it absent, operator[] would give an empty caption
        // and the comparison would fail.
        EXPECT_EQ(situacao()[2].first, "Pendente");
    }

    dlg.data = "10/12/2026";
    selecionaTodas(*l);
    clica(*l, "nbiAprovar");
    for (auto& [n, s] : situacao()) {
        EXPECT_EQ(s.first, "Aprovado") << n;
        EXPECT_EQ(s.second, "10/12/2026") << n;
    }
    // the list shows the server's state
    ASSERT_TRUE(l->Dm().Lista().locate({"ID_INTERNO"}, {int64_t{3}}));
    EXPECT_EQ(l->Dm().Lista().fieldByName("STATUS_TXT").asString(), "Aprovado");
    EXPECT_TRUE(habilitado("nbiAprovar", false));
    EXPECT_TRUE(habilitado("nbiPendente", true));
    // With an approved quote as the current row, the edit button offers viewing instead.
    EXPECT_EQ(l->nbiEdit->text(), "Visualizar");

    selecionaTodas(*l);
    clica(*l, "nbiPendente");
    for (auto& [n, s] : situacao()) {
        EXPECT_EQ(s.first, "Pendente") << n;
        // Going back to pending also removes the approval date; situacao() reports the null as "".
        EXPECT_EQ(s.second, "") << n;
    }
    EXPECT_TRUE(habilitado("nbiReprovar", true));
    selecionaTodas(*l);
    clica(*l, "nbiReprovar");
    for (auto& [n, s] : situacao()) EXPECT_EQ(s.first, "Reprovado") << n;
    // The refused dates were reported through message boxes, so even after them the error list
    // must be empty.
    EXPECT_TRUE(dlg.erros.empty()) << (dlg.erros.empty() ? "" : dlg.erros[0]);
    LiberaForm(l);
}

// Deletes a selection of three in which only quote 2 is approved: 1 and 3 go, 2 stays, and the
// user is told nothing about it.
TEST_F(Orcamentos, ExcluiSoOsNaoAprovados)
{
    for (int n : {1, 2, 3}) criaOrcamento(n);
    DialogosComData dlg;
    dlg.data = "01/12/2026";
    auto* l = new TfForListCadastro(DeclOrcamentos());
    l->show();
    // the second one approved
    ASSERT_TRUE(l->Dm().Lista().locate({"ID_INTERNO"}, {int64_t{2}}));
    const int aprovado = static_cast<int>(l->Dm().Lista().fieldByName("ORCAMENTOS_ID").asInteger());
    // Approves directly, without the toolbar button. The nested braces build an array holding one
    // object, such as [{"ORCAMENTOS_ID":"2"}], with the id as text.
    ASSERT_TRUE(MudaStatus(Orc_Status_Aprovado, nlohmann::json::array({{{"ORCAMENTOS_ID", std::to_string(aprovado)}}})));
    // Reloads the list so its rows carry the approval just made on the server.
    l->Dm().Consultar(0);
    selecionaTodas(*l);
    // One answer is enough, as a single question is expected.
    dlg.respostas = {mrYes};
    dlg.caixas.clear();
    l->Deletar();
    ASSERT_EQ(dlg.caixas.size(), 1u);   // the question only: nothing said of the approved one
    EXPECT_EQ(dlg.caixas[0].texto, "Deseja realmente excluir o(s) registro(s) selecionado(s)?");
    auto s = situacao();
    // Fatal, since begin() is dereferenced next.
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s.begin()->first, 2);
    EXPECT_EQ(s.begin()->second.first, "Aprovado");
    LiberaForm(l);
}

TEST_F(Orcamentos, EmailDeUmOrcamentoAoClienteQuePaga)
{
    nlohmann::json conta = {{"EMPRESAS_CONFIG_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"SMTP_HOST", "127.0.0.1"},
                            {"SMTP_PORT", 2525},        {"SMTP_USER", "envio@exemplo.com.br"}, {"SMTP_PASS", "segredo"}};
    ASSERT_EQ(srv.post("/datasnap/rest/TfSMEmpresas_Config/Empresas_Config", conta.dump())->status / 100, 2);
    // The two clients get different addresses, so the one shown in the e-mail form tells which of
    // them was chosen.
    const int rem = criaCliente(1, "Rua A", "remetente@exemplo.com.br");
    const int dest = criaCliente(2, "Rua B", "destinatario@exemplo.com.br");
    for (int n : {1, 2}) {
        nlohmann::json o = {{"ORCAMENTOS_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", n},
                            {"STATUS", pendente}, {"REMETENTE_ID", rem}, {"DESTINATARIO_ID", dest},
                            {"QUEM_PAGA", DmItemsCombo().LoadRotulo("Destinatário", "Orc_Quem_Paga")}};
        ASSERT_EQ(srv.post("/datasnap/rest/TfSMOrcamentos/Orcamentos", o.dump())->status / 100, 2);
    }
    auto* l = new TfForListCadastro(DeclOrcamentos());
    l->show();
    selecionaTodas(*l);
    clica(*l, "nbiEmail");
    // Both quotes are selected here, and the e-mail is refused before any form opens.
    EXPECT_EQ(dialogos.ultimaCaixa(), "Escolha apenas 1 registro");
    fs::path anexo;
    int exibidos = 0;
    // Runs when a dialog would be displayed. Its assertions end only the lambda, so exibidos is
    // counted to prove outside that the e-mail form came up exactly once.
    dialogos.aoExibir = [&](QDialog& f) {
        auto* e = dynamic_cast<TfForEnvioEmail*>(&f);
        ASSERT_NE(e, nullptr);
        ++exibidos;
        EXPECT_EQ(e->Ed_Email->text().toStdString(), "destinatario@exemplo.com.br");
        EXPECT_EQ(e->Ed_Assunto->text().toStdString(), "Orçamento de Transporte - Cliente 2");
        ASSERT_EQ(e->listArquivos->count(), 1);
        // Kept outside the lambda so the file can be checked again after the form has closed.
        anexo = e->listArquivos->item(0)->text().toStdString();
        EXPECT_TRUE(fs::exists(anexo)) << anexo;
    };
    selecionaTodas(*l);
    // Called without the second argument, this replaces the full selection by row 0, as the next
    // assertion confirms.
    l->fFrDbGrid->GridDBView->selecionaLinha(0);   // only the first one
    ASSERT_EQ(l->GetJSON_Selecionados().size(), 1u);
    clica(*l, "nbiEmail");
    EXPECT_EQ(exibidos, 1);
    // rfind with position 0 tests the prefix: it gives 0 only when the name starts with
    // "Orcamento_". It also shows that the path was filled in, which the check for the missing
    // file needs.
    EXPECT_EQ(anexo.filename().string().rfind("Orcamento_", 0), 0u) << anexo;
    EXPECT_FALSE(fs::exists(anexo));   // the file goes once the e-mail is done
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    LiberaForm(l);
    // This global outlives the form. Deleting it and resetting the pointer keeps the mail account
    // of this test from reaching the next one.
    delete fDMEmpresas_Config;
    fDMEmpresas_Config = nullptr;
}

TEST_F(Orcamentos, ImpressoGravadoEmPdf)
{
    criaOrcamento(7);
    auto& dm = DmCadastro(DeclOrcamentos());
    ASSERT_TRUE(dm.Consultar(0));
    // Only one quote exists, so the current row is the one just created.
    const int id = static_cast<int>(dm.Lista().fieldByName("ORCAMENTOS_ID").asInteger());
    auto* r = new TfForRelOrcamentos();
    r->AJSON_Selecionados = nlohmann::json::array({{{"ORCAMENTOS_ID", std::to_string(id)}}});
    r->AOrcamentos_Id = id;
    EXPECT_EQ(r->NomeArquivoPDF(), "Orcamento_" + std::to_string(id) + ".pdf");
    ASSERT_TRUE(r->ExportaOrcamentoPDF());
    EXPECT_EQ(r->FDMemTableOrcamentos->recordCount(), 1);
    const auto pdf = r->CaminhoArquivoPDF();
    EXPECT_EQ(pdf.parent_path().filename(), "Exportacoes");
    std::ifstream in(pdf, std::ios::binary);
    // Starts as five NUL bytes, so a missing or shorter file cannot match the PDF signature.
    std::string inicio(5, '\0');
    in.read(inicio.data(), 5);
    EXPECT_EQ(inicio, "%PDF-");
    // Optional: with the variable set, the PDF is also copied to that folder for viewing. The
    // folder must exist, as copy_file does not create it.
    if (const char* telas = std::getenv("TRANDOR_TELAS"))
        std::filesystem::copy_file(pdf, std::filesystem::path(telas) / "orcamento.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    LiberaForm(r);
}

TEST_F(Orcamentos, EdicaoCalculaOPisoEAKmPelaRota)
{
    const int rem = criaCliente(1, "Rua A"), dest = criaCliente(2, "Rua B");
    StubDistanciaEnderecos stub;
    auto& destinos = DmDestinos();
    // Both clients must be among the destinations before localiza looks them up, because its
    // results are dereferenced at once.
    ASSERT_TRUE(ChecaDestinos(destinos, rem));
    ASSERT_TRUE(ChecaDestinos(destinos, dest));
    auto localiza = LocalizaLugarDestinos(destinos);
    // Linked by the same full addresses the destinations hold, so the route between these two
    // clients measures 100 km.
    stub.Liga(localiza(rem, TCalculaRotas::TIdLugar::Cliente)->EnderecoCompleto,
              localiza(dest, TCalculaRotas::TIdLugar::Cliente)->EnderecoCompleto, 100);

    auto* l = new TfForListCadastro(DeclOrcamentos());
    dialogos.aoExibir = [&](QDialog& f) {
        // A cast to a reference throws if some other dialog appears, instead of going on with a
        // null pointer.
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(Le(e.Editor("Ed_Numero_Orc")), "1");
        EXPECT_EQ(Le(e.Editor("Fr_CTe_Orc_Status")), std::to_string(pendente));
        auto* km = e.Ed<TCurrencyEdit>("Ed_Km_Verif");
        auto* piso = e.Ed<TCurrencyEdit>("Ed_Valor_Piso_Frete");
        ASSERT_TRUE(km && piso);
        // checks before anything is computed
        e.Ed<QPushButton>("BtCalcAutomatico")->click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Remetente não informado");
        Preenche(e.Editor("Fr_Remetente"), std::to_string(rem));
        // Sender and recipient are made the same client on purpose, to provoke the refusal below.
        Preenche(e.Editor("Fr_Destinatario"), std::to_string(rem));
        e.Ed<QPushButton>("BtMapas")->click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Remetente não pode ser igual ao destinatário");
        Preenche(e.Editor("Fr_Destinatario"), std::to_string(dest));

        e.Ed<QPushButton>("BtMapas")->click();
        EXPECT_DOUBLE_EQ(km->value(), 100.0);
        Preenche(e.Editor("Fr_CTe_Categoria_Transp"),
                 std::to_string(DmItemsCombo().LoadRotulo("TRANSPORTE RODOVIÁRIO DE CARGA LOTAÇÃO", "CTe_Categoria_Transp")));
        Preenche(e.Editor("Fr_CTe_Tipo_Carregamento"),
                 std::to_string(DmItemsCombo().LoadRotulo("05 - Carga Geral", "CTe_Tipo_Carregamento")));
        Preenche(e.Editor("FrNum_Eixos"), std::to_string(DmItemsCombo().LoadRotulo("5", "VeicAssoc_Num_Eixos")));
        Preenche(e.Editor("Ed_Perc_Tributos"), "10");
        Preenche(e.Editor("Ed_Valor_Desconto"), "50");
        e.Ed<QPushButton>("BtCalcAutomatico")->click();
        EXPECT_DOUBLE_EQ(piso->value(), 991.31);
        // No weight rate was entered, so the total is the floor price alone.
        EXPECT_DOUBLE_EQ(e.Ed<TCurrencyEdit>("Ed_Valor_Total")->value(), 991.31);
        // 10% of 991.31 is 99.131, rounded to 99.13.
        EXPECT_DOUBLE_EQ(e.Ed<TCurrencyEdit>("Ed_Valor_Tributos")->value(), 99.13);
        // Taxes are added and the discount taken off: 991.31 + 99.13 - 50.00 = 1040.44.
        EXPECT_DOUBLE_EQ(e.Ed<TCurrencyEdit>("Ed_Valor_Liquido")->value(), 1040.44);

        // a distance service that cannot answer leaves the km as it was
        Preenche(e.Editor("Ed_Km_Verif"), "42");
        stub.Inalcancavel();
        e.Ed<QPushButton>("BtMapas")->click();
        EXPECT_DOUBLE_EQ(km->value(), 42.0);
        // Only the first line of the message is fixed; what follows it is not compared.
        EXPECT_EQ(dialogos.ultimaCaixa().rfind("Não foi possível gerar dados da rota\n", 0), 0u) << dialogos.ultimaCaixa();
        GravaTela(e, "orcamento-edicao");
        e.nbiGravar->Click();
    };
    // Opens the edit dialog, which runs the hook above; the lines below see the record it saved.
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    auto& t = l->Dm().Lista();
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName("VALOR_PISO_FRETE").asCurrency().format2(), "991,31");
    EXPECT_EQ(t.fieldByName("STATUS_TXT").asString(), "Pendente");
    l->show();
    GravaTela(*l, "orcamento-lista");
    LiberaForm(l);
}

// The clerk picks the price model by typing its name: the category, load type,
// axles and rates come from it, and "Calcular" prices the floor and the weight.
TEST_F(Orcamentos, ModeloDePrecosDigitadoPreencheEPrecificaOFrete)
{
    const int rem = criaCliente(1, "Rua A"), dest = criaCliente(2, "Rua B");
    const int categoria = DmItemsCombo().LoadRotulo("TRANSPORTE RODOVIÁRIO DE CARGA LOTAÇÃO", "CTe_Categoria_Transp");
    const int carga = DmItemsCombo().LoadRotulo("05 - Carga Geral", "CTe_Tipo_Carregamento");
    const int eixos = DmItemsCombo().LoadRotulo("5", "VeicAssoc_Num_Eixos");
    ASSERT_GT(categoria, 0);
    ASSERT_GT(carga, 0);
    ASSERT_GT(eixos, 0);
    // Models 1 to 12: the one typed is the 10th, whose key only partly matches the others'.
    for (int n = 1; n <= 12; ++n) {
        // Only model 10 has 5 axles and the 0,10 rate. The others carry 2 axles and 9,99, so
        // picking a wrong one shows in the fields and in the price.
        nlohmann::json p = {{"PRECOS_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", n},
                            {"DESCRICAO", n == 10 ? "Lotação geral 5 eixos" : "Tabela " + std::to_string(n)},
                            {"CATEGORIA_TRANSP", categoria}, {"TIPO_CARGA", carga},
                            {"NUM_EIXOS_ID", n == 10 ? eixos : DmItemsCombo().LoadRotulo("2", "VeicAssoc_Num_Eixos")},
                            {"FRETE_PESO", n == 10 ? "0,10" : "9,99"}, {"DESP_ADICIONAL", "0,00"},
                            {"PERC_GRIS", "0,00"}, {"PERC_TRIBUTOS", "0,00"}, {"PERC_AD_VALOREM", "0,00"}};
        auto r = srv.post("/datasnap/rest/TfSMPrecos/Precos", p.dump());
        ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "sem resposta");
    }

    auto* l = new TfForListCadastro(DeclOrcamentos());
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        // Shown for real, with its events processed, because the typing below needs widgets that
        // can take the focus.
        e.show();
        QApplication::processEvents();
        // Types as a user would: Ctrl+A makes the text replace the old content, and Tab leaves the
        // field so that its exit handling runs.
        auto digita = [&](QWidget* w, const char* texto) {
            ASSERT_NE(w, nullptr);
            w->setFocus();
            QApplication::processEvents();
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w, texto);
            QTest::keyClick(w, Qt::Key_Tab);
        };
        auto* preco = e.Ed<TfFrEditCombo>("Fr_Precos");
        ASSERT_NE(preco, nullptr);
        preco->EdCombo->setFocus();
        QApplication::processEvents();
        // The typed piece lies in the middle of "Lotação geral 5 eixos", so the search has to
        // match inside the name and not just at its start.
        QTest::keyClicks(preco->EdCombo, "geral 5");
        QTest::keyClick(preco->EdCombo, Qt::Key_Return);
        EXPECT_EQ(preco->EdCombo->text().toStdString(), "Lotação geral 5 eixos");
        EXPECT_EQ(Le(e.Editor("Fr_CTe_Categoria_Transp")), std::to_string(categoria));
        EXPECT_EQ(e.Ed<TfFrEditCombo>("Fr_CTe_Categoria_Transp")->GetValor_Texto(),
                  "TRANSPORTE RODOVIÁRIO DE CARGA LOTAÇÃO");
        EXPECT_EQ(Le(e.Editor("Fr_CTe_Tipo_Carregamento")), std::to_string(carga));
        EXPECT_EQ(Le(e.Editor("FrNum_Eixos")), std::to_string(eixos));
        EXPECT_DOUBLE_EQ(e.Ed<TCurrencyEdit>("Ed_Frete_Peso")->value(), 0.10);

        Preenche(e.Editor("Fr_Remetente"), std::to_string(rem));
        Preenche(e.Editor("Fr_Destinatario"), std::to_string(dest));
        digita(e.Editor("Ed_Km_Verif"), "100");
        digita(e.Editor("Ed_Peso"), "1000");
        e.Ed<QPushButton>("BtCalcAutomatico")->click();
        EXPECT_DOUBLE_EQ(e.Ed<TCurrencyEdit>("Ed_Valor_Piso_Frete")->value(), 991.31);
        // Weight times the model's rate: 1000 x 0.10 = 100.00. Added to the floor of 991.31 it
        // gives the total of 1091.31.
        EXPECT_DOUBLE_EQ(e.Ed<TCurrencyEdit>("Ed_Valor_Frete_Peso")->value(), 100.00);
        EXPECT_DOUBLE_EQ(e.Ed<TCurrencyEdit>("Ed_Valor_Total")->value(), 1091.31);
        GravaTela(e, "orcamento-modelo-precos");

        // The model cleared with the frame's button clears what it filled.
        preco->BtEdicao->click();
        EXPECT_EQ(Le(e.Editor("Fr_CTe_Categoria_Transp")), "");
        // Once cleared, the axles read "0" while the category reads as empty text.
        EXPECT_EQ(Le(e.Editor("FrNum_Eixos")), "0");
        EXPECT_DOUBLE_EQ(e.Ed<TCurrencyEdit>("Ed_Frete_Peso")->value(), 0.0);
        // Closes without saving; this test is about the fields, not the stored quote.
        e.Fechar();
    };
    l->Incluir();
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    LiberaForm(l);
}
