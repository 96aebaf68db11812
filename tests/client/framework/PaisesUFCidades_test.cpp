// The region lookups against the real server on 127.0.0.1.
#include "tests/client/shell/ClienteNoServidor.h"
#include "client/framework/uFrRegional.h"
#include "client/framework/uPaises_UF_Cidades.h"
#include "client/shell/uGlobais.h"
#include "tests/client/framework/DialogosTeste.h"
#include "tests/support/server/ServidorTeste.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <tuple>

using namespace trandor::client;
namespace pd = platform::dataset;

namespace {

// Removes rows and fields from the three shared tables, so a test starts without rows left by
// another one and leaves none of its own.
void fechaRegioes()
{
    auto& dm = DmPaises_UF_Cidades();
    for (auto* t : {dm.FDMemTablePaises.get(), dm.FDMemTableUF.get(), dm.FDMemTableCidades.get()}) t->clearFields();
}

} // namespace

// The municipality table is loaded once with every municipality, so each
// federal unit finds its own, whichever unit was listed first.
TEST(Consultar_Cidades, UmaCargaServeQualquerUnidade)
{
    trandor::client::test::DialogosTeste dialogos;
    trandor::test::ServidorTeste srv;
    // The tuple holds copies of the connection globals, taken before they are pointed at the test
    // server, so the tie at the end can put the old values back.
    const auto antes = std::tuple{HostServidor, PortaServidor, URLServidor, RestUsuario, RestSenha};
    trandor::client::teste::ApontaClienteAo(srv);
    fechaRegioes();

    // The state ids come from the server's data, so they are looked up by letters and not written
    // as numbers.
    const int sp = LoadUF("SP"), rj = LoadUF("RJ");
    ASSERT_GT(sp, 0);
    ASSERT_GT(rj, 0);
    // Two separate result sets, so the second query cannot hide an empty first one.
    pd::Dataset primeira("primeira"), segunda("segunda");
    Consultar_Cidades(&primeira, sp);
    Consultar_Cidades(&segunda, rj);
    EXPECT_GT(primeira.recordCount(), 0);
    EXPECT_GT(segunda.recordCount(), 0);
    // A row count alone would pass with the first state's municipalities; checking the state on
    // each row shows that the filter followed the second id.
    for (segunda.first(); !segunda.eof(); segunda.next())
        EXPECT_EQ(segunda.fieldByName("ESTADOS_ID").asInteger(), rj);
    EXPECT_GT(LoadMunicipio("nome_municipio", "CAMPINAS", "SP"), 0);
    EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.ultimaCaixa();

    fechaRegioes();
    std::tie(HostServidor, PortaServidor, URLServidor, RestUsuario, RestSenha) = antes;
}

// Picking the country keeps a state and city that hold for it; a foreign
// country fixes "EX" and "EXTERIOR", and coming back to Brazil clears them.
TEST(Regional, EscolherOPaisMantemUFECidadeQueValemParaEle)
{
    trandor::client::test::DialogosTeste dialogos;
    trandor::test::ServidorTeste srv;
    const auto antes = std::tuple{HostServidor, PortaServidor, URLServidor, RestUsuario, RestSenha};
    trandor::client::teste::ApontaClienteAo(srv);
    fechaRegioes();
    {
        // The form lives in an inner block so that it is gone before the tables it shows are
        // cleared.
        TfFrRegional fr;
        fr.show();
        // Keyboard focus goes to a widget of the active window, and the typing further down needs
        // it.
        QApplication::setActiveWindow(&fr);
        QApplication::processEvents();
        // Sets the value and then emits the signal by hand, so whatever is connected to a pick
        // runs as well.
        auto escolhePais = [&](int id) {
            fr.FrPaises->SetValor(std::to_string(id));
            emit fr.FrPaises->selecionado();
        };
        const int brasil = LoadPais("NOME_PAIS", "BRASIL"), argentina = LoadPais("NOME_PAIS", "ARGENTINA");
        ASSERT_GT(brasil, 0);
        ASSERT_GT(argentina, 0);
        escolhePais(brasil);
        fr.FrUnidadesFederais->LoadUF("SP");
        fr.FrCidades->LoadNomeMunicipio("CAMPINAS");
        const int campinas = fr.FrCidades->GetValorToInteger();
        ASSERT_GT(campinas, 0);
        // The shown text is kept beside the id, because a lookup could hold the right key and
        // still show an emptied field.
        const std::string nomeCampinas = fr.FrCidades->EdCombo->text().toStdString();

        escolhePais(brasil);   // the clerk picks the country again
        EXPECT_EQ(fr.FrUnidadesFederais->GetValor_Texto(), "SP");
        EXPECT_EQ(fr.FrCidades->GetValorToInteger(), campinas);
        EXPECT_EQ(fr.FrCidades->EdCombo->text().toStdString(), nomeCampinas);

        // The country typed again as the clerk does, letter by letter, and picked from the list.
        fr.FrPaises->EdCombo->setFocus();
        QApplication::processEvents();
        // With the old text selected, the typed letters replace it instead of being added to it.
        fr.FrPaises->EdCombo->selectAll();
        QTest::keyClicks(fr.FrPaises->EdCombo, "bras");
        // Down moves from the text into the list, and Return is therefore sent to the grid and not
        // to the edit field.
        QTest::keyClick(fr.FrPaises->EdCombo, Qt::Key_Down);
        QTest::keyClick(fr.FrPaises->Grid, Qt::Key_Return);
        ASSERT_EQ(fr.FrPaises->GetValorToInteger(), brasil);
        EXPECT_EQ(fr.FrUnidadesFederais->GetValor_Texto(), "SP");
        EXPECT_EQ(fr.FrCidades->GetValorToInteger(), campinas);

        escolhePais(argentina);
        EXPECT_EQ(fr.FrUnidadesFederais->GetValor_Texto(), "EX");
        EXPECT_EQ(fr.FrCidades->EdCombo->text().toStdString(), "EXTERIOR");
        escolhePais(brasil);
        EXPECT_EQ(fr.FrUnidadesFederais->GetValor_Texto(), "");
        EXPECT_EQ(fr.FrCidades->GetValorToInteger(), 0);
    }
    EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.ultimaCaixa();
    fechaRegioes();
    std::tie(HostServidor, PortaServidor, URLServidor, RestUsuario, RestSenha) = antes;
}
