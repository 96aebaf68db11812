// The sender picked for a new CT-e in the clients' list (the lookup's search
// button) is a choice as one picked while typing: its address fills the
// sender's block and the start of the service ("Origem do Transporte").
#include "tests/client/cte/BaseCTeTeste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QLineEdit>
#include <QToolButton>

#include "client/cte/uForEditCTe.h"
#include "client/cte/uFrCTe.h"
#include "client/cte/uFrCTe_Paginas.h"
#include "client/framework/uForListPadrao.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrEnderecos.h"
#include "client/framework/uFrRegional.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uCadastros.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

// Checks that a party's address reaches the CT-e edit screen, both when the sender is picked in
// the clients' list and when a stored CT-e is opened again. Each test posts a client to the real
// server and adds its principal address by SQL, before the screen looks either of them up. The
// first test then drives the search button and the modal list through aoExibirForm; the second
// writes the parties straight into the CT-e and reopens it on a screen already used. Expected
// municipalities are compared by database id.
class OrigemDoRemetente : public BaseCTeTeste {};

TEST_F(OrigemDoRemetente, RemetenteEscolhidoNaListaTrazAOrigemDoTransporte)
{
    RegistraCadastrosDeclarados();
    // The id depends on the database, so it is looked up from the municipality's official code. It
    // serves both to store the address and to check the screen.
    const std::string campinas = sql("SELECT MUNICIPIOS_ID FROM MUNICIPIOS WHERE COD_MUNICIPIO = 3509502");
    // CLIENTES_ID 0 asks for a new record; the id the server gave it is read back below.
    nlohmann::ordered_json cliente{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", 71}, {"TIPO_PESSOA", "J"},
                                   {"CNPJ", "11222333000181"}, {"NOME", "Remetente de Campinas"}, {"STATUS", "S"}};
    auto r = srv->post("/datasnap/rest/TfSMClientes/Clientes", cliente.dump());
    // Any 2xx status passes, since 201 / 100 is 2. The result is tested first because a failed
    // request has no status to read.
    ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "");
    const std::string id = sql("SELECT MAX(CLIENTES_ID) FROM CLIENTES");
    // The address type and the country are looked up by their texts, as their ids may differ from
    // one database to another. The state isn't stored here: only the municipality implies it.
    executa("INSERT INTO ENDERECO (CLIENTES_ID, TIPO_ENDERECO_ID, STATUS, LOGRADOURO, NUMERO, BAIRRO, CEP, PAISES_ID,"
            " MUNICIPIOS_ID) VALUES (" + id + ", (SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = "
            "'Tipo_Endereco' AND CAPTION = 'Principal'), 'S', 'Rua Barão de Jaguara', '100', 'Centro', '13015000',"
            " (SELECT MIN(PAISES_ID) FROM PAISES WHERE NOME_PAIS = 'BRASIL'), " + campinas + ")");

    TfForEditCTe tela(dm.get());
    tela.Incluir();
    tela.show();
    QApplication::processEvents();
    auto* remetente = tela.fFrCte->fFrCTe_Dados->FrCteRemetente;
    bool escolheu = false;
    // Must be set before the search button is clicked, because the list opens inside that click.
    dialogos.aoExibirForm = [&](QDialog& d) {
        auto* lista = dynamic_cast<TfForListPadrao*>(&d);
        // Any other dialog is rejected, leaving escolheu false so that the test stops at its
        // assertion.
        if (!lista) return int(QDialog::Rejected);
        d.show();
        QApplication::processEvents();
        auto* grade = lista->fFrDbGrid->GridDBView;
        auto* ds = grade->dataset();
        // Finds the client by id instead of by position, so other clients in the list do no harm.
        // Record i + 1 is grid row i.
        for (int i = 0; ds && i < ds->rawRowCount(); ++i) {
            ds->setRecNo(i + 1);
            if (ds->fieldByName("CLIENTES_ID").asString() == id) grade->selecionaLinha(i);
        }
        lista->nbiSelec->click();
        // Accepted is returned in any case, so this flag is what proves that the list itself took
        // the selection.
        escolheu = lista->Acao == trandor::acaoSelec;
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(remetente->FrClientes->BtProcura, Qt::LeftButton);
    ASSERT_TRUE(escolheu) << dialogos.resumo();
    EXPECT_EQ(remetente->FrClientes->GetValor(), id);
    auto* origem = tela.fFrCte->fFrCTe_Transp->FrOrigem;
    // "SP" follows from the municipality of the sender's address, which shows that the whole
    // region was filled in and not just the city.
    EXPECT_EQ(origem->FrUnidadesFederais->GetValor_Texto(), "SP");
    EXPECT_EQ(origem->FrCidades->GetValor(), campinas);
    tela.hide();
}

// A stored CT-e opened again ("Editar" or "Visualizar") shows the parties'
// addresses the document holds: the sender's own address (its client's
// principal one, locked) and the recipient's other delivery place (open), on
// the screen the program keeps for the whole run, used before.
TEST_F(OrigemDoRemetente, CTeGuardadoMostraOsEnderecosDasPartes)
{
    RegistraCadastrosDeclarados();
    const std::string campinas = sql("SELECT MUNICIPIOS_ID FROM MUNICIPIOS WHERE COD_MUNICIPIO = 3509502");
    const std::string rio = sql("SELECT MUNICIPIOS_ID FROM MUNICIPIOS WHERE COD_MUNICIPIO = 3304557");
    nlohmann::ordered_json cliente{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", 72}, {"TIPO_PESSOA", "J"},
                                   {"CNPJ", "11222333000181"}, {"NOME", "Remetente de Campinas"}, {"STATUS", "S"}};
    auto r = srv->post("/datasnap/rest/TfSMClientes/Clientes", cliente.dump());
    ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "");
    const std::string id = sql("SELECT MAX(CLIENTES_ID) FROM CLIENTES");
    executa("INSERT INTO ENDERECO (CLIENTES_ID, TIPO_ENDERECO_ID, STATUS, LOGRADOURO, NUMERO, BAIRRO, CEP, PAISES_ID,"
            " MUNICIPIOS_ID) VALUES (" + id + ", (SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = "
            "'Tipo_Endereco' AND CAPTION = 'Principal'), 'S', 'Rua Barão de Jaguara', '100', 'Centro', '13015000',"
            " (SELECT MIN(PAISES_ID) FROM PAISES WHERE NOME_PAIS = 'BRASIL'), " + campinas + ")");
    const int cte = novoCTe();
    // Both parties are the same client, so their addresses can differ only through the indicators:
    // 'N' keeps the sender on the client's own address, 'S' sends the recipient to another place.
    executa("UPDATE CONHECIMENTO SET CLI_REMETENTE_ID = " + id + ", IND_REMET = 'S', IND_LOC_DIF_REMET = 'N', "
            "CLI_DESTINATARIO_ID = " + id + ", IND_DESTIN = 'S', IND_LOC_DIF_DESTIN = 'S' WHERE CONHECIMENTO_ID = " +
            std::to_string(cte));
    // The other place is tied to the recipient by 'D'. Its city, street and number all differ from
    // the client's, so an address shown in the wrong block can't pass unnoticed.
    executa("INSERT INTO LOCALDIF (LOCALDIF_ID, CONHECIMENTO_ID, ORIGEM_LOCAL, CEP, ENDER, NUMERO, BAIRRO, PAISES_ID, "
            "MUNICIPIOS_ID) VALUES (0, " + std::to_string(cte) + ", 'D', '21020000', 'Avenida Brasil', '500', 'Penha', "
            "(SELECT MIN(PAISES_ID) FROM PAISES WHERE NOME_PAIS = 'BRASIL'), " + rio + ")");

    TfForEditCTe tela(dm.get());
    // The screen was used for a new CT-e before (its choices already on "the party's own address").
    tela.Incluir();
    // Closed but not destroyed: the same object goes on to open the stored CT-e twice.
    tela.Fechar();
    // Editing comes first and viewing second, so the second pass also shows that a reopened screen
    // fills the addresses again.
    for (bool somenteLeitura : {false, true}) {
        SCOPED_TRACE(somenteLeitura ? "Visualizar" : "Editar");
        tela.Modificar(cte);
        ASSERT_TRUE(tela.PreparadoParaEdicao()) << dialogos.resumo();
        // Set after Modificar() has loaded the CT-e and before the screen is shown, so the fields
        // appear in the right mode.
        tela.PermitidoEditar = !somenteLeitura;
        tela.show();
        QApplication::processEvents();
        auto* rem = tela.fFrCte->fFrCTe_Dados->FrCteRemetente;
        auto* dest = tela.fFrCte->fFrCTe_Dados->FrCteDestinatario;
        EXPECT_EQ(rem->FrEndereco->edLogradouro->text().toStdString(), "Rua Barão de Jaguara");
        EXPECT_EQ(rem->FrEndereco->edNumero->text().toStdString(), "100");
        EXPECT_EQ(rem->FrEndereco->edBairro->text().toStdString(), "Centro");
        EXPECT_EQ(rem->FrEndereco->FrRegional->FrCidades->GetValor(), campinas);
        EXPECT_EQ(dest->FrEndereco->edLogradouro->text().toStdString(), "Avenida Brasil");
        EXPECT_EQ(dest->FrEndereco->edNumero->text().toStdString(), "500");
        EXPECT_EQ(dest->FrEndereco->FrRegional->FrCidades->GetValor(), rio);
        // The sender's own address is shown locked; the other place stays open while editing.
        EXPECT_FALSE(rem->FrEndereco->edLogradouro->isEnabled());
        // The open field is expected only while editing; the sender's lock above is checked in
        // both modes.
        if (!somenteLeitura)
            EXPECT_TRUE(dest->FrEndereco->edLogradouro->isEnabled());
        tela.Fechar();
    }
}

} // namespace
