// The MDF-e list offscreen against the real server: the actions and the row
// colour by status letter, the delete that leaves emitted manifests alone,
// the first-number wizard before the first manifest, and the export's names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QSpinBox>
#include <QRadioButton>

#include "client/framework/uEditores.h"
#include "client/framework/uFrDataIniFin.h"
#include "client/framework/uPoliticaStatus.h"
#include "client/mdfe_cteos/uDBGridMDFe.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/mdfe_cteos/uNumeracaoMDFe.h"
#include "client/mdfe_cteos/uForListMDFe.h"
#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/mdfe_cteos/MDFeFontesTeste.h"
#include "tests/client/shell/ClienteTeste.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using Json = nlohmann::ordered_json;

namespace {

// Runs the manifest list form against a live test server, with its dialogs answered by the test
// and the edit window replaced by a recorder. Rows come by two routes: linhas writes invented rows
// straight into the data module's table, for checks on the status letter, while salva posts real
// manifests that the list then loads and deletes. Call abre before linhas or foca, as both work on
// the open form. Requests to open the editor end up in aberturas as a key and a permission flag.
class ListaMDFe : public ClienteTeste {
protected:
    // The order matters: the company is posted through srv, so the server must be connected first,
    // and the data module has its sources before a test creates the list.
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        EmpresaId = NovaEmpresaTeste(*srv);
        dm = std::make_unique<TfDmMDFe>();
        dm->SetFontes(&fontes, &fontes);
        // Records the request instead of opening an editor. The lambda holds this, so it must not
        // stay installed after the fixture is gone.
        TfForListMDFe::AbreEdicaoMDFe() = [this](int id, bool permitido) { aberturas.emplace_back(id, permitido); };
    }
    // Undoes SetUp in reverse. The hook is reached through the class and not through a form, so
    // destroying the list would not remove it. The list goes before the data module because its
    // grid may still point at FDMemTableDados.
    void TearDown() override
    {
        TfForListMDFe::AbreEdicaoMDFe() = {};
        lista.reset();
        dm.reset();
        ClienteTeste::TearDown();
    }
    std::string sql(const std::string& s) { return SqlTeste(*srv, s); }
    int salva()
    {
        // The key has 44 digits: 43 ones and a check digit. With weights 2 to 9 repeating from the
        // right the ones add up to 229, which leaves 9 modulo 11, and 11 - 9 = 2. Each manifest
        // saved here uses this same key, and driver 0.
        auto r = srv->post("/datasnap/rest/TfSMMDFe/MDFe", MDFeTeste(EmpresaId, 0, std::string(43, '1') + "2").dump());
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
        // The reply is an array whose first object holds the new key as text.
        return std::stoi(Json::parse(r->body).at(0).at("MANIFESTO_ID").get<std::string>());
    }
    void abre()
    {
        lista = std::make_unique<TfForListMDFe>();
        lista->Show();
    }
    // The list's rows replaced by rows with the given letters (ids 9001…).
    void linhas(const std::vector<std::string>& letras)
    {
        // Starts as an array so that an empty list of letters yields [] and not null.
        Json a = Json::array();
        int id = 9001;
        for (const auto& l : letras)
            a.push_back({{"MANIFESTO_ID", id++}, {"NUMERO_MDFE", 10}, {"C_STATUS", l}, {"STATUS", "x"}});
        dm->FDMemTableDados->clearFields();
        platform::dataset::fromJsonValue(*dm->FDMemTableDados, a);
        lista->fFrDbGrid->GridDBView->setDataset(dm->FDMemTableDados.get());
        // The old grid object is destroyed before its successor is built, so the two never exist
        // on the view together.
        lista->DbGridMDFe.reset();
        lista->CriaDbGridMDFe();
    }
    // Selects the row, moves the dataset to it and then runs the idle handler by hand, so the
    // state of the actions can be checked at once without waiting for the event loop.
    void foca(int linha)
    {
        lista->fFrDbGrid->GridDBView->selecionaLinha(linha);
        lista->fFrDbGrid->GridDBView->posicionaNaSelecao();
        lista->ApplicationEventsIdle();
    }

    // Declared before dm and lista, so it is destroyed after them; dm was given its address.
    TFontesMDFeTeste fontes;
    std::unique_ptr<TfDmMDFe> dm;
    std::unique_ptr<TfForListMDFe> lista;
    std::vector<std::pair<int, bool>> aberturas;
};

} // namespace

TEST_F(ListaMDFe, AcoesECoresPorStatus)
{
    abre();
    struct Caso {
        // ativos is compared as a string, so its letters must follow the order in which the loop
        // below visits the actions: E D C N V M X Q. An authorised manifest is therefore "DCNM".
        // An empty cor means that the row has no style of its own.
        std::string letra;
        std::string ativos;   // E emitir, D DAMDFE, C cancelar, N encerrar, V evento, M e-mail, X deletar, Q consultar
        const char* edicao;
        std::optional<QColor> cor;
    };
    const std::vector<Caso> casos = {
        {"", "EX", "Editar", std::nullopt},
        {"D", "EX", "Editar", QColor(0x84, 0xCA, 0xFD)},
        {"A", "DCNM", "Visualizar", QColor(0xFF, 0xFF, 0xC6)},
        {"S", "DM", "Visualizar", QColor(Qt::lightGray)},
        {"P", "ED", "Visualizar", QColor(0xFF, 0xB0, 0x62)},
        {"C", "DVM", "Visualizar", QColor(0xF4, 0xB3, 0xB3)},
        {"E", "DVM", "Visualizar", QColor(0xCE, 0xFF, 0xCE)},
        {"U", "Q", "Visualizar", std::nullopt},
        // Denied: never emitted again, never deleted, a colour of its own.
        {"G", "", "Visualizar", QColor(0x80, 0x00, 0x80)},
    };
    std::vector<std::string> letras;
    for (const auto& c : casos)
        letras.push_back(c.letra);
    linhas(letras);
    // i is both the index of the case and the grid row, as linhas adds the rows in the order of
    // the letters.
    for (size_t i = 0; i < casos.size(); ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE("letra '" + c.letra + "'");
        foca(static_cast<int>(i));
        std::string ativos;
        // The first element names std::pair so that the list's type can be deduced; the other
        // elements convert to that type.
        for (auto [k, item] : {std::pair{'E', lista->nbiEmitir}, {'D', lista->nbiImpDamdfe}, {'C', lista->nbiCancelar},
                               {'N', lista->nbiEncerrar}, {'V', lista->nbiImpEvento}, {'M', lista->nbiEmail},
                               {'X', lista->nbiDel}, {'Q', lista->nbiConsultar}})
            if (item->isEnabled())
                ativos += k;
        EXPECT_EQ(ativos, c.ativos);
        EXPECT_EQ(lista->nbiEdit->Caption().toStdString(), c.edicao);
        // These three actions do not depend on the status, so they are expected for each letter.
        EXPECT_TRUE(lista->nbiExpArqXML->isEnabled());
        EXPECT_TRUE(lista->nbiImpArqXML->isEnabled());
        EXPECT_TRUE(lista->nbiPendentes->isEnabled());
        const auto estilo = lista->DbGridMDFe->ColunaGetContentStyle(static_cast<int>(i));
        if (c.cor) {
            // Fatal, because the next line reads the optional.
            ASSERT_TRUE(estilo.has_value());
            EXPECT_EQ(estilo->first.rgb(), c.cor->rgb()) << estilo->first.name().toStdString();
        } else {
            EXPECT_FALSE(estilo.has_value());
        }
    }
    // Without rows only the import is offered.
    linhas({});
    // There is no row to select, so the idle handler is called directly and not through foca.
    lista->ApplicationEventsIdle();
    for (auto* item : {lista->nbiEmitir, lista->nbiConsultar, lista->nbiImpDamdfe, lista->nbiCancelar, lista->nbiEncerrar,
                       lista->nbiImpEvento, lista->nbiEmail, lista->nbiExpArqXML, lista->nbiDel})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(lista->nbiImpArqXML->isEnabled());
    EXPECT_EQ(lista->nbiEdit->Caption().toStdString(), "Visualizar");
}

// A selection of mixed letters deletes only the manifests never emitted.
TEST_F(ListaMDFe, DeletarSoOsNaoEmitidos)
{
    const int a = salva(), b = salva(), c = salva();
    {
        // Authorises b directly in the database, leaving a and c without such a number. The block
        // commits and closes the transaction before the list reads the rows.
        auto bd = srv->banco();
        platform::firebird::Transaction tx(*bd);
        platform::firebird::Query q(tx, "INSERT INTO MANIFESTO_NUM (MANIFESTO_NUM_ID, EMPRESAS_ID, MANIFESTO_ID, NUMERO,"
                                        " C_STATUS, STATUS) VALUES (0, " + std::to_string(EmpresaId) + ", " +
                                            std::to_string(b) + ", 7, 'A', 'Autorizado')");
        q.execute();
        tx.commit();
    }
    abre();
    lista->Rg_Status->SetItemIndex(0);
    // A range this wide takes in the manifests' emission date, 15/03/2024, whatever day the test
    // runs.
    lista->FrDataIniFin->edIni->setDate(QDate(2000, 1, 1));
    lista->FrDataIniFin->edFin->setDate(QDate(2100, 1, 1));
    lista->Recarrega();
    ASSERT_EQ(dm->FDMemTableDados->recordCount(), 3);
    auto* v = lista->fFrDbGrid->GridDBView;
    // Passing true keeps the rows already selected, so the deletion gets all three.
    for (int i = 0; i < 3; ++i)
        v->selecionaLinha(i, true);
    // The answer has to be queued first, since the confirmation is asked inside Deletar.
    dialogos.respostas = {mrYes};
    lista->Deletar();
    // Skipping the authorised manifest must not be reported as a failure. The counts that follow
    // are read from the database, so they do not depend on what the list shows.
    EXPECT_FALSE(dialogos.viuMensagem("Não foi possível excluir dados")) << dialogos.resumo();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM MANIFESTO WHERE MANIFESTO_ID IN (" + std::to_string(a) + "," +
                  std::to_string(c) + ")"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM MANIFESTO WHERE MANIFESTO_ID = " + std::to_string(b)), "1");
}

// Before the first manifest of a company the wizard sets the first number;
// leaving it without finishing includes nothing.
TEST_F(ListaMDFe, PrimeiraNumeracao)
{
    abre();
    struct Caso {
        bool finaliza;
        int opcao;
        int ultimo;
        int primeiro;   // the "D" number stored; 0: none
    };
    // The order of the cases matters. The first cancels and stores no number, so the second still
    // finds a company without numbering. The second enters 1234 as the last number used and
    // expects 1235 to be stored, which the check after the loop relies on.
    for (const Caso& c : {Caso{false, 0, 0, 0}, Caso{true, 1, 1234, 1235}}) {
        SCOPED_TRACE(c.primeiro);
        aberturas.clear();
        dialogos.mensagens.clear();
        // The MDF-e form is handed over as its CT-e base type; the window title checked below
        // shows which of the two was built.
        lista->CriaConfigNum = [c] {
            auto w = std::make_unique<TfForEditMDFeConfigNum>();
            return std::unique_ptr<TfForEditCTeConfigNum>(std::move(w));
        };
        // Takes the place of showing the form: it works the controls and returns the dialog's
        // result. It captures c by value because the hook stays installed after the iteration
        // ends.
        dialogos.aoExibirForm = [this, c](QDialog& f) {
            auto* w = qobject_cast<TfForEditCTeConfigNum*>(&f);
            if (!w)
                return int(QDialog::Rejected);
            EXPECT_EQ(w->windowTitle().toStdString(), "Configuração Numeração MDF-e");
            // The last number can be typed only once option 1 is chosen, so the field starts
            // disabled.
            EXPECT_FALSE(w->Ed_UltimoNumero->isEnabled());
            if (c.opcao == 1) {
                w->RgOpcao->SetItemIndex(1);
                EXPECT_TRUE(w->Ed_UltimoNumero->isEnabled());
                w->Ed_UltimoNumero->setValue(c.ultimo);
            }
            if (c.finaliza) {
                w->BtFinalizar->click();
            } else {
                // Queued before the click because the question about leaving comes up while the
                // click is being handled.
                dialogos.respostas = {mrYes};
                w->BtCancelar->click();
            }
            return w->result();
        };
        lista->Incluir();
        if (c.primeiro) {
            ASSERT_EQ(aberturas.size(), 1u);
            // Key 0 stands for a manifest not yet saved, opened with permission to edit.
            EXPECT_EQ(aberturas[0], std::make_pair(0, true));
            // Joining both columns checks number and letter with a single value, "1235D".
            EXPECT_EQ(sql("SELECT NUMERO || C_STATUS FROM MANIFESTO_NUM WHERE EMPRESAS_ID = " +
                          std::to_string(EmpresaId)),
                      std::to_string(c.primeiro) + "D");
        } else {
            EXPECT_TRUE(aberturas.empty());
            EXPECT_TRUE(dialogos.viuMensagem("O sistema não conseguiu gerar uma numeração para o MDF-e."))
                << dialogos.resumo();
        }
    }
    // With a numbering the wizard is not shown again.
    dialogos.aoExibirForm = [](QDialog&) {
        // Any form shown from here on fails the test. The numbering stored by the second case must
        // be enough for Incluir to go straight to the editor.
        ADD_FAILURE() << "o assistente abriu de novo";
        return int(QDialog::Rejected);
    };
    aberturas.clear();
    lista->Incluir();
    EXPECT_EQ(aberturas.size(), 1u);
}
