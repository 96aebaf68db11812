// The pickup manifest against the real server and a stub distance service:
// orders picked through the selection dialog, the load against the vehicle's
// capacity less its margin, the legs of the shortest tour with clock and
// odometer, a failed distance answer that changes nothing, and the save that
// puts the orders on the manifest.
#include "tests/support/Pdf.h"
#include "client/freight/uDestinos.h"
#include "client/freight/uRomaneioColeta.h"
#include "client/freight/uSelecionaOrdens.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/registers/uForListCadastro.h"
#include "client/registers/uFrListDetalhe.h"
#include "client/shell/uTrataErros.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/freight/FreteTeste.h"
#include "tests/client/freight/StubDistancia.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

// Fixture of both manifest tests: four clients and two orders, each with one invoice line
// addressed to `fim`. The weights are chosen around the vehicle's 950 kg: order 1 (900) fits
// alone, orders 1 and 2 together (1000) exceed it by 50, and with no margin they fill the 1000 kg
// exactly.
class RomaneioColeta : public FreteTeste {
protected:
    void SetUp() override
    {
        FreteTeste::SetUp();
        // 1000 kg less 5 % leaves 950 kg
        motoristaEVeiculo(1000, 5, 10);
        base = criaCliente(1, "Rua Base");
        s1 = criaCliente(2, "Rua S1");
        s2 = criaCliente(3, "Rua S2");
        fim = criaCliente(4, "Rua Fim");
        ordem(1, s1, 900);
        ordem(2, s2, 100);
    }
    void TearDown() override
    {
        // The data modules go before the base teardown, so the rows one test left in them are not
        // there when the next one opens its forms.
        for (const char* stem : {"OrdColeta_Saida", "OrdColeta_Entrega", "MotViag"}) delete DmCadastroExistente(stem);
        FreteTeste::TearDown();
    }
    // Posts one order with a single line through the server's own REST route. The invoice number
    // is ten times the order number, so order 1 carries invoice 10, which the tests look for
    // later. The keys sent are 0 and -1, so the tests find the order again by NUMERO.
    void ordem(int numero, int remetente, int peso)
    {
        nlohmann::json o = {{"ORDCOLETA_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"NUMERO", numero},
                            {"REMETENTE_ID", remetente}, {"DATA_EMISSAO", "10/12/2026"}};
        // The key does not exist yet: operator[] creates it as null and push_back turns that into
        // an array of one line.
        o["OrdColeta_Det"].push_back({{"ORDCOLETA_DET_ID", -1}, {"ORDCOLETA_ID", 0}, {"NUMERO_NF", numero * 10},
                                      {"DESTINATARIO_ID", fim}, {"PESO", peso}, {"MT_CUBICOS", 1}, {"VOLUMES", 2},
                                      {"VALOR_NF", 1234.56}, {"CHAVE_ACESSO", std::string(43, '3') + "6"}});
        auto r = srv.post("/datasnap/rest/TfSMOrdColeta/OrdColeta", o.dump());
        // A fatal failure here leaves only this helper, and SetUp goes on to its next line;
        // googletest then skips the test body because SetUp failed.
        ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "sem resposta");
    }
    static double valor(TfForEditCadastro& e, const char* nome) { return e.Ed<TCurrencyEdit>(nome)->value(); }
    // Reads the text as displayed, found by object name. The name must exist on the form, since
    // the pointer findChild gives is used as it comes.
    static std::string texto(TfForEditCadastro& e, const char* nome)
    {
        return e.findChild<QLineEdit*>(nome)->text().toStdString();
    }
    // The caption is the label the group's form layout pairs with the editor. Without such a label
    // the result is empty, so the comparison fails instead of the test crashing.
    static std::string legenda(TfForEditCadastro& e, const char* grupo, const char* nome)
    {
        auto* l = qobject_cast<QLabel*>(e.Grupo(grupo)->labelForField(e.Editor(nome)));
        return l ? l->text().toStdString() : "";
    }
    // Picks in the dialog the orders of these numbers.
    void escolhe(std::vector<int> numeros)
    {
        escolher = std::move(numeros);
    }
    int base = 0, s1 = 0, s2 = 0, fim = 0;
    // Read at the moment the selection dialog opens, so escolhe() has to come before the Incluir()
    // that opens it.
    std::vector<int> escolher;
    // Rows the last selection dialog had, counted before anything was picked in it.
    int oferecidos = 0;
};

} // namespace

TEST_F(RomaneioColeta, CargaPelaCapacidadeRotasEGravacao)
{
    auto& destinos = DmDestinos();
    // The places must be known before `localiza` is used below, where its result is dereferenced
    // at once.
    for (int c : {base, s1, s2, fim}) ASSERT_TRUE(ChecaDestinos(destinos, c));
    auto localiza = LocalizaLugarDestinos(destinos);
    StubDistanciaEnderecos stub;
    // The stub matches pairs by address text, so its keys have to be the very texts kept in the
    // destinations; a pair it does not know answers NOT_FOUND.
    auto end = [&](int c) { return localiza(c, TCalculaRotas::TIdLugar::Cliente)->EnderecoCompleto; };
    // The route is asked for with order 1 alone: base, s1, fim, 10 + 50 = 60 km, although base to
    // fim direct is 40. Had order 2 stayed on, base, s1, s2, fim would give 10 + 20 + 15 = 45, so
    // the totals further down also tell whether its removal reached the route.
    stub.Liga(end(base), end(s1), 10);
    stub.Liga(end(base), end(s2), 30);
    stub.Liga(end(s1), end(s2), 20);
    stub.Liga(end(s1), end(fim), 50);
    stub.Liga(end(s2), end(fim), 15);
    stub.Liga(end(base), end(fim), 40);
    // The manifest's departure and arrival take destination ids, not client ids.
    const int partida = localiza(base, TCalculaRotas::TIdLugar::Cliente)->DESTINOS_ID, chegada = localiza(fim, TCalculaRotas::TIdLugar::Cliente)->DESTINOS_ID;

    auto* l = new TfForListCadastro(DeclOrdColeta_Saida());
    auto& dm = DmCadastro(DeclOrdColeta_Saida());
    int edicoes = 0;
    // One hook serves both dialogs. l->Incluir() below shows the edit form and enters the second
    // half; from there ordens->Incluir() shows the selection dialog and enters the hook again,
    // this time in the first branch. An ASSERT in here leaves only the current call of the hook,
    // not the test.
    dialogos.aoExibir = [&](QDialog& f) {
        if (auto* s = dynamic_cast<TfForSeleciona_OrdColeta*>(&f)) {
            auto& r = *s->FDMemTableDados;
            auto* v = s->fFrDbGrid->GridDBView;
            v->setSelecaoMultipla(true);
            // the grid rows of the wanted numbers, found by the key each one selects
            std::vector<int> linhas;
            // Grid rows and dataset records are not assumed to be in the same order. Each row is
            // selected alone, its key read back, and the record with that key tells the order
            // number.
            for (int i = 0; i < r.recordCount(); ++i) {
                v->selecionaLinha(i, false);
                const auto ids = s->fFrDbGrid->IdSelec();
                if (ids.size() == 1 && r.locate({"ORDCOLETA_ID"}, {int64_t{ids[0]}}) &&
                    std::count(escolher.begin(), escolher.end(), static_cast<int>(r.fieldByName("NUMERO").asInteger())))
                    linhas.push_back(i);
            }
            v->setSelecaoMultipla(true);
            // The first wanted row replaces the selection left by the search above, and the others
            // are added to it.
            for (size_t k = 0; k < linhas.size(); ++k) v->selecionaLinha(linhas[k], k > 0);
            oferecidos = r.recordCount();

            s->nbiSelecionar->click();
            return;
        }
        // The cast to a reference throws on any other dialog, so an unexpected one cannot pass
        // unnoticed.
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        ++edicoes;
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Romaneio de Coleta");
        EXPECT_EQ(Le(e.Editor("EdNumOrdColeta")), "1");
        // Choosing the vehicle brings its driver and its margin along; the 5 is the percentage
        // given in SetUp.
        Preenche(e.Editor("FrVeiculo"), "9001");
        EXPECT_EQ(Le(e.Editor("FrMotorista")), "9001");   // the vehicle's driver
        EXPECT_DOUBLE_EQ(valor(e, "EdPesoMargem"), 5);
        auto* ordens = dynamic_cast<TfFrListDetalhe*>(e.Editor("FrListOrdColeta"));
        ASSERT_NE(ordens, nullptr);
        auto margem = [&](const char* m) {
            Preenche(e.Editor("EdPesoMargem"), m);
            // In Qt this signal comes from Enter or from losing the focus, not from a value set in
            // code, so it is emitted by hand to have the summary recalculated.
            emit e.Ed<TCurrencyEdit>("EdPesoMargem")->editingFinished();
        };
        // with no margin the whole 1000 kg: 900, then the 100 that the 100 left still allows
        margem("0");
        escolhe({1});
        ordens->Incluir();
        ASSERT_EQ(dm.Detalhe("OrdColeta")->recordCount(), 1);
        EXPECT_DOUBLE_EQ(valor(e, "EdPesoCarregado"), 900);
        EXPECT_DOUBLE_EQ(valor(e, "EdPesoSaldos"), 100);
        escolhe({2});
        ordens->Incluir();
        ASSERT_EQ(dm.Detalhe("OrdColeta")->recordCount(), 2);
        EXPECT_DOUBLE_EQ(valor(e, "EdPesoCarregado"), 1000);
        EXPECT_EQ(legenda(e, "Romaneio|Peso", "EdPesoSaldos"), "Restante");   // equal to the capacity fits
        // the vehicle's 5 %: 1000 of 950 does not fit and the save is off
        margem("5");
        EXPECT_DOUBLE_EQ(valor(e, "EdPesoCapacidade"), 950);
        // The balance has no sign: 1000 - 950 shows as 50, and after order 2 is removed 950 - 900
        // shows as 50 too. Only the caption tells excess from remainder, which is why both are
        // checked each time.
        EXPECT_DOUBLE_EQ(valor(e, "EdPesoSaldos"), 50);
        EXPECT_EQ(legenda(e, "Romaneio|Peso", "EdPesoSaldos"), "Excedente");
        EXPECT_EQ(e.findChild<QLabel*>("LbStatus")->text().toStdString(),
                  "Carga extrapolando a capacidade física de transporte do véiculo");
        EXPECT_FALSE(e.property("bResumo").toBool());
        // The button may change state only once the event loop runs, so the wait processes events
        // for up to five seconds instead of checking at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !e.nbiGravar->isEnabled(); }, 5000));
        // nothing more is offered: the 0 left is no ceiling, but every open order is on the manifest
        escolhe({});
        ordens->Incluir();
        EXPECT_EQ(oferecidos, 0);
        // order 2 off: 900 of 950
        auto* g = ordens->fFrDbGrid->GridDBView;
        g->setSelecaoMultipla(true);
        auto& t = *dm.Detalhe("OrdColeta");
        // Same search by key as in the dialog. The break leaves order 2 as the only selected row,
        // and that is the row Deletar() works on.
        for (int i = 0; i < t.recordCount(); ++i) {
            g->selecionaLinha(i, false);
            const auto ids = ordens->fFrDbGrid->IdSelec();
            if (ids.size() == 1 && t.locate({"ORDCOLETA_ID"}, {int64_t{ids[0]}}) &&
                t.fieldByName("NUMERO").asInteger() == 2)
                break;
        }
        // The answer to the confirmation has to be queued before Deletar() asks for it.
        dialogos.respostas = {mrYes};
        ordens->Deletar();

        ASSERT_EQ(t.recordCount(), 1);
        EXPECT_DOUBLE_EQ(valor(e, "EdPesoCarregado"), 900);
        EXPECT_DOUBLE_EQ(valor(e, "EdPesoSaldos"), 50);
        EXPECT_EQ(legenda(e, "Romaneio|Peso", "EdPesoSaldos"), "Restante");
        EXPECT_EQ(e.findChild<QLabel*>("LbStatus")->text().toStdString(),
                  "Carga dentro dos limites físicos de transporte do veículo");
        EXPECT_TRUE(QTest::qWaitFor([&] { return e.nbiGravar->isEnabled(); }, 5000));

        auto* pernas = dynamic_cast<TfFrListDetalhe*>(e.Editor("FrListContViagens"));
        ASSERT_NE(pernas, nullptr);
        // In this list the include button generates the legs: Incluir() runs the route calculation
        // rather than opening a form for one row.
        EXPECT_EQ(pernas->nbiInc->text().toStdString(), "Gerar Rotas");
        // without departure and arrival nothing is asked
        pernas->Incluir();
        EXPECT_EQ(stub.pedidos.load(), 0);
        Preenche(e.Editor("FrDestinoPartida"), std::to_string(partida));
        Preenche(e.Editor("FrDestinoChegada"), std::to_string(chegada));
        Preenche(e.Editor("EdDataEmissao"), "17/12/2026");
        // Start of the clock for the legs; the first one departs at exactly this time.
        Preenche(e.Editor("EdHoraEmissao"), "08:00:00");
        pernas->Incluir();
        auto& p = *dm.Detalhe("ContViagens");
        // The stub answers 60 seconds for each km, so minutes equal km: 10 km take the clock from
        // 08:00 to 08:10 and 50 km on to 09:00. A 0 marks the stop at s1, whose destination id is
        // not compared.
        struct {
            int de, para;
            const char *partida, *chegada;
            double km;
        } esperado[] = {
            {partida, 0, "17/12/2026 08:00:00", "17/12/2026 08:10:00", 10},
            {0, chegada, "17/12/2026 08:10:00", "17/12/2026 09:00:00", 50},
        };
        ASSERT_EQ(p.recordCount(), 2);
        p.first();
        // The odometer starts at 0 and each leg begins where the previous one ended: 0 to 10, then
        // 10 to 60.
        double odometro = 0;
        for (const auto& x : esperado) {
            EXPECT_EQ(p.fieldByName("DATA_PARTIDA").asString() + " " + p.fieldByName("HORA_PARTIDA").asString(), x.partida);
            EXPECT_EQ(p.fieldByName("DATA_CHEGADA").asString() + " " + p.fieldByName("HORA_CHEGADA").asString(), x.chegada);
            EXPECT_DOUBLE_EQ(p.fieldByName("KM_PREVISTA").asCurrency().toDouble(), x.km);
            EXPECT_DOUBLE_EQ(p.fieldByName("KM_PARTIDA").asCurrency().toDouble(), odometro);
            odometro += x.km;
            EXPECT_DOUBLE_EQ(p.fieldByName("KM_CHEGADA").asCurrency().toDouble(), odometro);
            if (x.de) EXPECT_EQ(p.fieldByName("DESTINOS_PARTIDA_ID").asInteger(), x.de);
            if (x.para) EXPECT_EQ(p.fieldByName("DESTINOS_CHEGADA_ID").asInteger(), x.para);
            // Legs that were not saved yet carry negative keys.
            EXPECT_LT(p.fieldByName("CONT_VIAGENS_ID").asInteger(), 0);
            p.next();
        }
        // The return is the arrival of the last leg.
        EXPECT_EQ(e.Ed<TDateEdit>("EdDataRetorno")->date().toString("dd/MM/yyyy").toStdString(), "17/12/2026");
        EXPECT_EQ(Le(e.Editor("EdHoraRetorno")), "09:00:00");
        // Sixty km with three decimals, the comma being the decimal separator.
        EXPECT_EQ(texto(e, "EdTotalKmViagem"), "60,000");
        EXPECT_EQ(texto(e, "EdTotalHorasViagem"), "01:00:00");

        // a distance service that refuses leaves the legs as they are and its answer is shown
        stub.statusForcado = "OVER_QUERY_LIMIT";
        pernas->Incluir();
        EXPECT_EQ(p.recordCount(), 2);
        EXPECT_EQ(dialogos.ultimaCaixa(), "Não foi possível gerar dados da rota\nOVER_QUERY_LIMIT");
        stub.statusForcado.clear();
        // one that cannot be reached likewise
        stub.Inalcancavel();
        // Both failures begin with the same sentence. Without clearing the list, the message of
        // the refusal above could pass for this one.
        dialogos.caixas.clear();
        pernas->Incluir();
        EXPECT_EQ(p.recordCount(), 2);
        // Only the beginning is compared, since what follows it depends on how the connection
        // failed; rfind from position 0 is a test for a prefix.
        EXPECT_EQ(dialogos.ultimaCaixa().rfind("Não foi possível gerar dados da rota\n", 0), 0u) << dialogos.ultimaCaixa();
        GravaTela(e, "romaneio-coleta-edicao");
        // Saved last, after the two failed attempts, so the two legs read back from the server
        // below are those of the one successful calculation.
        e.nbiGravar->Click();
    };
    // Everything in the hook happens inside this call; what follows runs once the edit form is
    // closed.
    l->Incluir();
    // Guards against a hook that never reached the edit form, in which case none of its checks
    // would have run.
    EXPECT_EQ(edicoes, 1);
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    ASSERT_EQ(l->Dm().Lista().recordCount(), 1);
    const int id = static_cast<int>(l->Dm().Lista().fieldByName("ORDCOLETA_SAIDA_ID").asInteger());
    // Read back through the server, not from the form's tables, so it shows what was really
    // stored.
    auto det = lista("/datasnap/rest/TfSMOrdColeta_Saida/OrdColeta_Saida_Detalhes/" + std::to_string(EmpresaId) + "/" +
                     std::to_string(id));
    ASSERT_EQ(det.size(), 1u);
    EXPECT_EQ(det[0]["OrdColeta"].size(), 1u);
    EXPECT_EQ(det[0]["ContViagens"].size(), 2u);
    // Order 2 was put on the manifest and taken off before the save, so it must come back as not
    // linked.
    for (auto& o : lista("/datasnap/rest/TfSMOrdColeta/OrdColeta/" + std::to_string(EmpresaId)))
        EXPECT_EQ(o["VINCULADO_RC"], Inteiro(o["NUMERO"]) == 1 ? "Sim" : "Não") << o.dump();
    l->show();
    GravaTela(*l, "romaneio-coleta-lista");
    LiberaForm(l);

    // printed: the invoice line of the manifest's order, written as PDF
    auto* rel = new TfForRelOrdColeta_Saida();
    // The report receives the selected manifests as JSON rows, with the id as text.
    rel->AJSON_Selecionados = nlohmann::json::array({{{"ORDCOLETA_SAIDA_ID", std::to_string(id)}}});
    rel->Show();
    rel->CarregaEmpresa();
    auto& t = *rel->FDMemTableOrdColeta_Saida;
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName("NUMERO_NF").asString(), "10");
    // Runs before the export because the export takes the report's prepared pages.
    rel->MostraRelatorio();
    const auto pdf = pasta / "romaneio.pdf";
    platform::report::exportReport(rel->Report->prepared(), platform::report::formatForExtension(".pdf"), pdf, {});
    const std::string textoPdf = trandor::test::pdfText(pdf);
    EXPECT_NE(textoPdf.find("Romaneio de Coleta"), std::string::npos) << textoPdf;
    // Printed with a thousands separator, unlike the 1234,56 of the datasets.
    EXPECT_NE(textoPdf.find("1.234,56"), std::string::npos) << textoPdf;
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    LiberaForm(rel);
}

// The delivery side: what is offered are invoice lines instead of orders, and the form is saved
// three times, twice to be refused and once for good.
TEST_F(RomaneioColeta, EntregaDasLinhasColetadasAosDestinatarios)
{
    // order 1 was collected; order 2 was not, so its line is never offered
    sql("INSERT INTO ORDCOLETA_SAIDA (ORDCOLETA_SAIDA_ID, EMPRESAS_ID, NUMERO) VALUES (9001, " +
        std::to_string(EmpresaId) + ", 1)");
    // An order counts as collected when it points to a pickup manifest. That is set directly in
    // the database, without going through the pickup form.
    sql("UPDATE ORDCOLETA SET ORDCOLETA_SAIDA_ID = 9001 WHERE NUMERO = 1 AND EMPRESAS_ID = " + std::to_string(EmpresaId));
    auto& destinos = DmDestinos();
    for (int c : {base, s2, fim}) ASSERT_TRUE(ChecaDestinos(destinos, c));
    auto localiza = LocalizaLugarDestinos(destinos);
    StubDistanciaEnderecos stub;
    auto end = [&](int c) { return localiza(c, TCalculaRotas::TIdLugar::Cliente)->EnderecoCompleto; };
    // The recipient has to be visited on the way: base, fim, s2 is 40 + 25 = 65 km and as many
    // minutes, so a departure at 08:00 arrives at 09:05. The 80 of the direct way is there to be
    // answered, not to be travelled.
    stub.Liga(end(base), end(fim), 40);
    stub.Liga(end(fim), end(s2), 25);
    stub.Liga(end(base), end(s2), 80);
    const int partida = localiza(base, TCalculaRotas::TIdLugar::Cliente)->DESTINOS_ID, chegada = localiza(s2, TCalculaRotas::TIdLugar::Cliente)->DESTINOS_ID;

    auto* l = new TfForListCadastro(DeclOrdColeta_Entrega());
    auto& dm = DmCadastro(DeclOrdColeta_Entrega());
    std::vector<std::string> oferecidas;
    // Filled inside the hook and compared after the save, when the form is gone.
    std::string chegou;
    dialogos.aoExibir = [&](QDialog& f) {
        if (auto* s = dynamic_cast<TfForSeleciona_OrdColeta_Det*>(&f)) {
            auto& r = *s->FDMemTableDados;
            for (r.first(); !r.eof(); r.next()) oferecidas.push_back(r.fieldByName("NUMERO_NF").asString());
            auto* v = s->fFrDbGrid->GridDBView;
            v->setSelecaoMultipla(true);
            // Marks every offered row: the first replaces the selection, the rest add to it.
            for (int i = 0; i < r.recordCount(); ++i) v->selecionaLinha(i, i > 0);
            s->nbiSelecionar->click();
            return;
        }
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Romaneio de Entrega");
        Preenche(e.Editor("FrVeiculo"), "9001");
        auto* linhas = dynamic_cast<TfFrListDetalhe*>(e.Editor("FrListOrdColeta_Det"));
        ASSERT_NE(linhas, nullptr);
        // with nothing on it the load check refuses no save; the rules do
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Partida não informado.");
        linhas->Incluir();
        // Invoice 20 belongs to order 2, which is still open, so only 10 may appear.
        EXPECT_EQ(oferecidas, (std::vector<std::string>{"10"}));
        auto& d = *dm.Detalhe("OrdColeta_Det");
        ASSERT_EQ(d.recordCount(), 1);
        EXPECT_EQ(d.fieldByName("VALOR_NF").asCurrency().format2(), "1234,56");
        EXPECT_EQ(d.fieldByName("DESTINATARIO_ID").asInteger(), fim);
        EXPECT_DOUBLE_EQ(valor(e, "EdPesoCapacidade"), 950);
        EXPECT_DOUBLE_EQ(valor(e, "EdPesoCarregado"), 900);
        EXPECT_EQ(legenda(e, "Romaneio|Peso", "EdPesoSaldos"), "Restante");
        Preenche(e.Editor("FrDestinoPartida"), std::to_string(partida));
        Preenche(e.Editor("FrDestinoChegada"), std::to_string(chegada));
        Preenche(e.Editor("EdDataEmissao"), "17/12/2026");
        Preenche(e.Editor("EdHoraEmissao"), "08:00:00");
        // the legs are required of a save
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Detalhamento do Romaneio de Entrega Mínimo de 1 registro requerido");
        dynamic_cast<TfFrListDetalhe*>(e.Editor("FrListContViagens"))->Incluir();
        auto& p = *dm.Detalhe("ContViagens");
        // Arrival at s2 differs from the recipient fim, hence one leg to the recipient and one to
        // the end.
        ASSERT_EQ(p.recordCount(), 2);
        p.first();
        EXPECT_EQ(p.fieldByName("HORA_PARTIDA").asString(), "08:00:00");
        EXPECT_EQ(p.fieldByName("MOTIVO").asString(), "");   // no trip reason "ENTREGA" registered
        p.last();
        chegou = p.fieldByName("HORA_CHEGADA").asString();
        EXPECT_EQ(p.fieldByName("DESTINOS_CHEGADA_ID").asInteger(), chegada);
        // the delivery ends with the last leg's arrival
        EXPECT_EQ(Le(e.Editor("EdHoraRetorno")), chegou);
        GravaTela(e, "romaneio-entrega-edicao");
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    ASSERT_EQ(l->Dm().Lista().recordCount(), 1);
    // Cut to the eight characters of HH:MM:SS, the form in which the editor showed it.
    EXPECT_EQ(l->Dm().Lista().fieldByName("HORA_ENTREGA").asString().substr(0, 8), chegou);
    // the line is on the manifest with its value kept
    for (auto& o : lista("/datasnap/rest/TfSMOrdColeta/OrdColeta/" + std::to_string(EmpresaId))) {
        auto det = lista("/datasnap/rest/TfSMOrdColeta/OrdColeta_Detalhes/" + std::to_string(EmpresaId) + "/" +
                         std::to_string(Inteiro(o["ORDCOLETA_ID"])));
        auto& linha = det.at(0)["OrdColeta_Det"].at(0);
        EXPECT_EQ(linha["VINCULADO_RE"], Inteiro(o["NUMERO"]) == 1 ? "Sim" : "Não");
        // dump() keeps the quotes of a JSON string, so this also checks that the value travels as
        // text and not as a number.
        EXPECT_EQ(Campo(linha, "VALOR_NF").dump(), "\"1234,56\"");
    }
    LiberaForm(l);
}
