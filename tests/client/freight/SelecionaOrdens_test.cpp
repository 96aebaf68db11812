// The pickers of the manifests against the real server: the ten positional
// parameters of the search, what each dialog offers, and the chosen rows
// handed back to the caller.
#include "client/freight/uOrdensColeta.h"
#include "client/freight/uSelecionaOrdens.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrCbSelecao.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uDmCadastro.h"
#include "client/shell/uTrataErros.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/freight/FreteTeste.h"
#include "tests/support/PortaMorta.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <QUrlQuery>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

// Fixture of the pickers: orders 1 and 2 are open and order 3 is already on pickup manifest 9001.
// The order dialog can therefore offer only 1 and 2, and the line dialog only invoice 30.
class SelecionaOrdens : public FreteTeste {
protected:
    void SetUp() override
    {
        FreteTeste::SetUp();
        rem1 = criaCliente(1, "Rua A");
        rem2 = criaCliente(2, "Rua B");
        // The manifest exists before order 3 is made to point to it.
        sql("INSERT INTO ORDCOLETA_SAIDA (ORDCOLETA_SAIDA_ID, EMPRESAS_ID, NUMERO) VALUES (9001, " +
            std::to_string(EmpresaId) + ", 1)");
        ordem(1, rem1, 100, 0);      // open
        ordem(2, rem2, 200, 0);      // open
        ordem(3, rem1, 300, 9001);   // collected: its line goes to delivery
    }
    // Posts an order with one line, addressed to whichever of the two clients is not the sender. A
    // nonzero `saida` then ties it to that manifest by SQL; 0 leaves the order open.
    void ordem(int numero, int remetente, int peso, int saida)
    {
        nlohmann::json o = {{"ORDCOLETA_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"NUMERO", numero},
                            {"REMETENTE_ID", remetente}, {"DATA_EMISSAO", "10/12/2026"}};
        o["OrdColeta_Det"].push_back({{"ORDCOLETA_DET_ID", -1}, {"ORDCOLETA_ID", 0}, {"NUMERO_NF", numero * 10},
                                      {"DESTINATARIO_ID", remetente == rem1 ? rem2 : rem1}, {"PESO", peso},
                                      {"MT_CUBICOS", 0.2}, {"VOLUMES", 1}});
        auto r = srv.post("/datasnap/rest/TfSMOrdColeta/OrdColeta", o.dump());
        ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "sem resposta");
        if (saida)
            sql("UPDATE ORDCOLETA SET ORDCOLETA_SAIDA_ID = " + std::to_string(saida) + " WHERE NUMERO = " +
                std::to_string(numero) + " AND EMPRESAS_ID = " + std::to_string(EmpresaId));
    }
    // The column of every result row.
    static std::vector<std::string> coluna(TfForSeleciona_OrdColeta& d, const char* campo)
    {
        std::vector<std::string> r;
        auto& t = *d.FDMemTableDados;
        for (t.first(); !t.eof(); t.next()) r.push_back(t.fieldByName(campo).asString());
        // Sorted so that the order of the server's answer does not matter. The sort is by text,
        // where "10" comes before "2". The loop leaves the dataset's cursor at the end.
        std::sort(r.begin(), r.end());
        return r;
    }
    int rem1 = 0, rem2 = 0;
};

} // namespace

TEST_F(SelecionaOrdens, ParametrosNaOrdemQueOServidorLe)
{
    // the manifest being edited already holds order 1
    platform::dataset::Dataset noRomaneio;
    // A one-field dataset plays the part of the manifest's own table, from which the dialog takes
    // the numbers already chosen.
    noRomaneio.addField({"NUMERO", platform::dataset::FieldKind::Integer});
    noRomaneio.open();
    noRomaneio.append();
    noRomaneio.fieldByName("NUMERO").setInteger(1);
    noRomaneio.post();
    auto* d = new TfForSeleciona_OrdColeta();
    d->Chamador = &noRomaneio;
    // A postal code of blanks counts as not filled in and must go out as "N"; the district below
    // must lose its outer blanks.
    d->edCEP->setText("     ");
    d->edBairro->setText("  Centro ");
    d->Ed_Peso->setValue(950);
    // Decoded completely, so the expected values can be written as plain text without percent
    // codes.
    const QUrlQuery q(QString::fromStdString(d->ParametrosFiltro()));
    const auto itens = q.queryItems(QUrl::FullyDecoded);
    // A vector and not a map, because the position of each parameter is part of what is checked.
    // Empty lists go out as "[]", empty texts as "N" and numbers with a decimal comma.
    const std::vector<std::pair<const char*, const char*>> esperado = {
        {"lJAOrdColeta", R"([{"NUMERO":"1"}])"}, {"lJARemetente", "[]"}, {"lJAUnidFederal", "[]"},
        {"lJAMunicipio", "[]"},   {"lJAEndereco", "N"},  {"lJACep", "N"},       {"lJABairro", "Centro"},
        {"lJAPeso", "950,00"},    {"lJAMtCubico", "0,00"}, {"lJATipoCarr", "0"}};
    // Fatal, because the loop below indexes `itens` by the positions of `esperado`.
    ASSERT_EQ(itens.size(), static_cast<qsizetype>(esperado.size()));
    for (size_t i = 0; i < esperado.size(); ++i) {
        EXPECT_EQ(itens[static_cast<qsizetype>(i)].first.toStdString(), esperado[i].first) << i;
        EXPECT_EQ(itens[static_cast<qsizetype>(i)].second.toStdString(), esperado[i].second) << i;
    }
    LiberaForm(d);
}

TEST_F(SelecionaOrdens, CadaDialogoOfereceOSeuEDevolveOsEscolhidos)
{
    // Both dialogs run through the same steps: the one for lines derives from the one for orders,
    // so a single pointer type serves.
    struct Caso {
        const char* nome;
        std::function<TfForSeleciona_OrdColeta*()> cria;
        const char* campo;
        std::vector<std::string> oferecidos;
    };
    const Caso casos[] = {
        // orders on no pickup manifest; order 1 is already on the one being edited
        {"ordens", [] { return new TfForSeleciona_OrdColeta(); }, "NUMERO", {"2"}},
        // only the line whose order was collected
        {"linhas", [] { return new TfForSeleciona_OrdColeta_Det(); }, "NUMERO_NF", {"30"}},
    };
    for (const auto& c : casos) {
        platform::dataset::Dataset noRomaneio;
        noRomaneio.addField({c.campo, platform::dataset::FieldKind::Integer});
        noRomaneio.open();
        noRomaneio.append();
        // For the orders, 1 is a real number and takes order 1 out of the offer. For the lines it
        // matches none of the invoices 10, 20 and 30, so nothing is taken out.
        noRomaneio.fieldByName(c.campo).setInteger(1);
        noRomaneio.post();
        auto* d = c.cria();
        d->Chamador = &noRomaneio;
        std::vector<int> escolhidos;
        dialogos.aoExibir = [&](QDialog& f) {
            auto& s = dynamic_cast<TfForSeleciona_OrdColeta&>(f);
            EXPECT_EQ(s.windowTitle(), "Pesquisa de Ordens de Coleta") << c.nome;
            EXPECT_EQ(coluna(s, c.campo), c.oferecidos) << c.nome;
            // the party combo lists the parties of the result
            EXPECT_EQ(s.Fr_Remetente->cbDataSet->count() >= 1, true) << c.nome;
            auto* v = s.fFrDbGrid->GridDBView;
            v->setSelecaoMultipla(true);
            // "Selecionar" with nothing marked says so and the dialog stays.
            v->tabela()->clearSelection();
            s.nbiSelecionar->click();
            EXPECT_EQ(dialogos.ultimaCaixa(), "Nenhum registro selecionado.") << c.nome;
            EXPECT_TRUE(s.isVisible()) << c.nome;
            // A click on the first row (the one the list opens on) marks it.
            QTableView* t = v->tabela();
            // Finds the first visible column; a hidden one has no rectangle on screen to click on.
            int col = 0;
            while (col < t->model()->columnCount() && t->isColumnHidden(col)) ++col;
            // Item views receive their mouse events on the viewport, so the click goes there and
            // not to the table.
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, col)).center());
            QApplication::processEvents();
            EXPECT_TRUE(s.PossuiRegistroSelecionado()) << c.nome;
            // Read before the dialog is closed by the click below.
            escolhidos = s.fFrDbGrid->IdSelec();
            GravaTela(s, std::string("selecao-") + c.nome);
            s.nbiSelecionar->click();
        };
        // Returns after the hook has closed the dialog. The object lives on until LiberaForm, so
        // its result and its rows can still be read.
        ExibeFormModal(d);
        EXPECT_EQ(d->Acao, AcaoSel) << c.nome;
        ASSERT_EQ(escolhidos.size(), 1u) << c.nome;
        // the key the caller reads is the row's own
        const char* chave = c.campo[6] == '_' ? "ORDCOLETA_DET_ID" : "ORDCOLETA_ID";
        // `chave` follows from the seventh character of the field name: '_' in NUMERO_NF, the
        // terminating zero in NUMERO. locate() also moves the cursor to the row that the next
        // check reads.
        EXPECT_TRUE(d->FDMemTableDados->locate({chave}, {int64_t{escolhidos[0]}})) << c.nome;
        EXPECT_EQ(d->FDMemTableDados->fieldByName(c.campo).asString(), c.oferecidos[0]) << c.nome;
        LiberaForm(d);
    }
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
}

TEST_F(SelecionaOrdens, ServidorQueRecusaAvisaENaoCarrega)
{
    InstalaTrataErroCliente();
    auto* d = new TfForSeleciona_OrdColeta();
    // The server's address is global, so it is kept here and put back right after the call, before
    // any check.
    const std::string antes = URLServidor;
    trandor::test::PortaMorta morta;
    URLServidor = MontaURLServidor("127.0.0.1", std::to_string(morta.porta()));
    // Called directly, without showing the dialog.
    d->FiltrarOrdColeta();
    URLServidor = antes;
    // The warning is accepted from either place, the error list or the last message box.
    const std::string aviso = dialogos.erros.empty() ? dialogos.ultimaCaixa() : dialogos.erros.back();
    EXPECT_EQ(aviso.rfind("Não foi possível localizar os dados do filtro de ordens de coleta.", 0), 0u) << aviso;
    EXPECT_EQ(d->FDMemTableDados->recordCount(), 0);
    // The handler is global as well and would otherwise stay installed for the tests that follow.
    trandor::SetTrataErroHandler({});
    LiberaForm(d);
}
