// The CT-e OS and MDF-e edit screens open a document the authority holds,
// or whose number is reserved for a send, read-only and say why above their
// pages; a document still in the company's hands opens for editing.
// Offscreen against the real server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <functional>
#include <memory>

#include "client/framework/uFrListPadrao.h"
#include "client/framework/uNavBar.h"
#include "client/mdfe_cteos/uDmCTeOS.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/mdfe_cteos/uForEditCTeOS.h"
#include "client/mdfe_cteos/uForEditMDFe.h"
#include "common/uSituacaoDocumento.h"
#include "tests/client/shell/CamposDigitaveis.h"
#include "tests/client/mdfe_cteos/MDFeFontesTeste.h"
#include "tests/client/shell/ClienteTeste.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using Json = nlohmann::ordered_json;

namespace {

class EdicaoNaAutoridade : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        EmpresaId = NovaEmpresaTeste(*srv);
    }
    // A document saved on the server; its key.
    int salva(const std::string& recurso, const std::string& chave)
    {
        const Json corpo{{chave, 0}, {"EMPRESAS_ID", EmpresaId}, {"SERIE", "1"}};
        auto r = srv->post("/datasnap/rest/TfSM" + recurso + "/" + recurso, corpo.dump());
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
        return std::stoi(Json::parse(r->body).at(0).at(chave).get<std::string>());
    }
    void numero(const std::string& pool, const std::string& ligacao, int doc, const std::string& letra)
    {
        SqlTeste(*srv, "DELETE FROM " + pool + " WHERE " + ligacao + " = " + std::to_string(doc), false);
        if (letra != "-")
            SqlTeste(*srv,
                     "INSERT INTO " + pool + " (EMPRESAS_ID, " + ligacao + ", NUMERO, C_STATUS, STATUS) VALUES (" +
                         std::to_string(EmpresaId) + ", " + std::to_string(doc) + ", 7, '" + letra + "', 'Teste')",
                     false);
    }
};

TEST_F(EdicaoNaAutoridade, CTeOSEMDFeAbremSomenteParaLeituraEDizemPorque)
{
    TFontesMDFeTeste fontes;
    struct Tela {
        std::string sigla, recurso, chave, pool;
        std::vector<std::string> letras;
        // Opens document `id` as the list does (allowed by the list); the screen's widgets.
        std::function<std::unique_ptr<TfForEditPadrao>(int id, QLabel*& aviso, std::vector<TfFrListPadrao*>& listas)> abre;
    };
    auto dmOS = std::make_unique<TfDmCTeOS>();
    auto dmMDFe = std::make_unique<TfDmMDFe>();
    dmMDFe->SetFontes(&fontes, &fontes);
    const std::vector<Tela> telas{
        {"CT-e OS", "CTeOS", "CONHECIMENTO_OS_ID", "CONHECIMENTO_NUM_OS", {"-", "D", "N", "A", "C", "G", "U"},
         [&](int id, QLabel*& aviso, std::vector<TfFrListPadrao*>& listas) {
             auto t = std::make_unique<TfForEditCTeOS>(dmOS.get());
             t->Modificar(id);
             t->AplicaSituacaoDocumento(true);
             t->Show();
             t->ApplicationEventsIdle();   // the lists take the screen's permission
             aviso = t->lbSituacaoDocumento;
             listas = t->ListasDetalhe();
             return std::unique_ptr<TfForEditPadrao>(std::move(t));
         }},
        {"MDF-e", "MDFe", "MANIFESTO_ID", "MANIFESTO_NUM", {"-", "D", "N", "A", "C", "E", "P", "U"},
         [&](int id, QLabel*& aviso, std::vector<TfFrListPadrao*>& listas) {
             auto t = std::make_unique<TfForEditMDFe>(dmMDFe.get());
             t->Modificar(id);
             t->AplicaSituacaoDocumento(true);
             t->Show();
             t->ApplicationEventsIdle();   // the lists take the screen's permission
             aviso = t->lbSituacaoDocumento;
             listas = {t->FrListMDFeInfPercurso, t->Fr_List_Motoristas, t->FrListMDFeSeguro};
             return std::unique_ptr<TfForEditPadrao>(std::move(t));
         }},
    };
    for (const auto& tela : telas) {
        const int id = salva(tela.recurso, tela.chave);
        for (const auto& letra : tela.letras) {
            SCOPED_TRACE(tela.sigla + " C_STATUS " + letra);
            numero(tela.pool, tela.chave, id, letra);
            QLabel* aviso = nullptr;
            std::vector<TfFrListPadrao*> listas;
            auto t = tela.abre(id, aviso, listas);
            t->show();
            QApplication::processEvents();
            const std::string motivo = trandor::MotivoDocumentoInalteravel(tela.sigla, letra == "-" ? "" : letra);
            EXPECT_EQ(t->PermitidoEditar, motivo.empty());
            EXPECT_EQ(t->nbiGravar->isEnabled(), motivo.empty());
            ASSERT_NE(aviso, nullptr);
            EXPECT_EQ(aviso->isVisible(), !motivo.empty());
            if (!motivo.empty())
                EXPECT_EQ(aviso->text().toStdString(), motivo + ".");
            for (auto* l : listas)
                EXPECT_EQ(l->PermitidoEditar, t->PermitidoEditar) << l->objectName().toStdString();
            // Read-only takes in the fields: nothing can be typed that could not be kept,
            // and no list offers to add or change its rows (a search that fills one included).
            if (motivo.empty()) {
                EXPECT_FALSE(CamposDigitaveis(*t).empty());
                EXPECT_FALSE(AcoesDeAlteracaoOferecidas(*t).empty());
            } else {
                EXPECT_EQ(CamposDigitaveis(*t), std::vector<std::string>{});
                EXPECT_EQ(AcoesDeAlteracaoOferecidas(*t), std::vector<std::string>{});
            }
            // What each list's "Visualizar" opens is read-only too.
            if (letra == "A") {
                // The road data the drivers, tolls and CIOT hang from.
                if (auto& rod = *dmMDFe->FDMemTableMDFeModRod; tela.sigla == "MDF-e" && rod.isEmpty()) {
                    rod.append();
                    rod.fieldByName("MODALRODOVIARIOM_ID").setInteger(-1);
                    rod.post();
                }
                const auto todas = ListasAlcancaveis(*t);
                const auto v = VisualizaCadaLista(*t, dialogos);
                EXPECT_EQ(v.digitaveis, std::vector<std::string>{}) << dialogos.resumo();
                EXPECT_EQ(v.abertas, todas) << dialogos.resumo();
                EXPECT_GE(todas.size(), 5u);
            }
            t->hide();
        }
    }
}

} // namespace
