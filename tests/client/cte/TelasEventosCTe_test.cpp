// The lists of the correction letters and of the proofs of delivery: the
// items offered by the current row's status, against the real server; the
// letter editor's key rules.
#include "tests/client/cte/BaseCTeTeste.h"

#include <QLineEdit>

#include "client/cte/uDmCTe_Carta_Correcao.h"
#include "client/cte/uDmCTe_Comp_Entrega.h"
#include "client/cte/uForListCTe_Carta_Correcao.h"
#include "client/cte/uForListCTe_Comp_Entrega.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uGridDBView.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

class TelasEventosCTe : public BaseCTeTeste {
protected:
    // Selects the grid row whose key is `id`.
    static void seleciona(TfForListPadrao& lista, platform::dataset::Dataset& t, const char* chave, int id)
    {
        for (int i = 0; i < t.rawRowCount(); ++i) {
            t.setRecNo(i + 1);
            if (cte_campos::Int(t, chave) == id) {
                lista.fFrDbGrid->GridDBView->selecionaLinha(i);
                lista.ApplicationEventsIdle();
                return;
            }
        }
        ADD_FAILURE() << id << " not in the list";
    }
};

} // namespace

TEST_F(TelasEventosCTe, ListaDeCartasPorStatus)
{
    struct Caso {
        std::string letra;
        const char* edicao;
        bool deletar, emitir, imprimir;
    };
    const std::vector<Caso> casos = {{"", "Editar", true, true, false},
                                     {"E", "Visualizar", false, false, true},
                                     {"X", "Editar", false, true, false}};
    TfDmCTe_Carta_Correcao carta(dm.get());
    std::vector<int> ids;
    for (const auto& c : casos) {
        carta.ConsultarCTe_Carta_Correcao(0);
        carta.Incluir();
        carta.FDMemTableCTe_Carta_Correcao->fieldByName("CHAVE").setValue(cte_teste::ChaveNFe(1));
        ASSERT_TRUE(carta.Gravar()) << dialogos.resumo();
        ids.push_back(std::stoi(sql("SELECT MAX(CARTA_CORR_CTE_ID) FROM CARTA_CORR_CTE")));
        executa("UPDATE CARTA_CORR_CTE SET C_STATUS = " + (c.letra.empty() ? std::string("NULL") : "'" + c.letra + "'") +
                " WHERE CARTA_CORR_CTE_ID = " + std::to_string(ids.back()));
    }
    TfForListCTe_Carta_Correcao lista(&carta);
    lista.Show();
    for (std::size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE("letra '" + casos[i].letra + "'");
        seleciona(lista, *carta.FDMemTableCTe_Carta_Correcao, "CARTA_CORR_CTE_ID", ids[i]);
        EXPECT_EQ(lista.nbiEdit->Caption().toStdString(), casos[i].edicao);
        EXPECT_EQ(lista.nbiDel->isEnabled(), casos[i].deletar);
        EXPECT_EQ(lista.nbiEmitir->isEnabled(), casos[i].emitir);
        EXPECT_EQ(lista.nbiImpEvento->isEnabled(), casos[i].imprimir);
    }
    const auto vazia = HabilitacaoCarta(false, "");
    EXPECT_FALSE(vazia.editar || vazia.deletar || vazia.emitir || vazia.imprimir);
}

TEST_F(TelasEventosCTe, ListaDeComprovantesPorStatus)
{
    struct Caso {
        std::string letra;
        const char* edicao;
        bool deletar, emitir, impEvento, cancelar, impEveCanc;
    };
    const std::vector<Caso> casos = {{"", "Editar", true, true, false, false, false},
                                     {"E", "Visualizar", false, false, true, true, false},
                                     {"C", "Visualizar", false, false, true, false, true},
                                     {"X", "Editar", false, true, false, false, false}};
    TfDmCTe_Comp_Entrega comp(dm.get());
    std::vector<int> ids;
    for (const auto& c : casos) {
        comp.ConsultarCTe_Comp_Entrega(0);
        comp.Incluir();
        comp.FDMemTableCTe_Comp_Entrega->fieldByName("CHAVE_ACESSO").setValue(cte_teste::ChaveNFe(1));
        ASSERT_TRUE(comp.Gravar()) << dialogos.resumo();
        ids.push_back(comp.Id_Retorno);
        executa("UPDATE COMP_ENTREGA SET C_STATUS = " + (c.letra.empty() ? std::string("NULL") : "'" + c.letra + "'") +
                " WHERE COMP_ENTREGA_ID = " + std::to_string(ids.back()));
    }
    TfForListCTe_Comp_Entrega lista(&comp);
    lista.Show();
    for (std::size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE("letra '" + casos[i].letra + "'");
        seleciona(lista, *comp.FDMemTableCTe_Comp_Entrega, "COMP_ENTREGA_ID", ids[i]);
        const auto& c = casos[i];
        EXPECT_EQ(lista.nbiEdit->Caption().toStdString(), c.edicao);
        EXPECT_EQ(lista.nbiDel->isEnabled(), c.deletar);
        EXPECT_EQ(lista.nbiEmitir->isEnabled(), c.emitir);
        EXPECT_EQ(lista.nbiImpEvento->isEnabled(), c.impEvento);
        EXPECT_EQ(lista.nbiCancelar->isEnabled(), c.cancelar);
        EXPECT_EQ(lista.nbiImpEveCanc->isEnabled(), c.impEveCanc);
    }
}

TEST_F(TelasEventosCTe, ChaveDaCartaNoEditor)
{
    const std::string chave = importaAutorizado(5401);
    TfDmCTe_Carta_Correcao carta(dm.get());
    carta.ConsultarCTe_Carta_Correcao(0);
    carta.Incluir();
    carta.NovaLinha(0, "Natureza", 0, "X");
    carta.FDMemTableCTe_Carta_Correcao->fieldByName("CHAVE").setValue(chave);
    ASSERT_TRUE(carta.Gravar());   // a letter of the key with one line
    TfForEditCTe_CartaCorrecao editor(&carta);
    editor.Incluir();
    // An empty key and a short key are refused by the rules; nothing is saved.
    for (const std::string& k : {std::string(), chave.substr(0, 43)}) {
        dialogos.mensagens.clear();
        editor.edChave->setText(QString::fromStdString(k));
        editor.Gravar();
        EXPECT_NE(dialogos.resumo().find("Chave de Acesso CT-e"), std::string::npos) << dialogos.resumo();
        EXPECT_EQ(sql("SELECT COUNT(*) FROM CARTA_CORR_CTE"), "1");
    }
    // 43 characters load nothing; the 44th loads the key's last letter.
    EXPECT_EQ(carta.FDMemTableCTe_Carta_Correcao_Det->recordCount(), 0);
    editor.edChave->setText(QString::fromStdString(chave));
    EXPECT_EQ(carta.FDMemTableCTe_Carta_Correcao_Det->recordCount(), 1)
        << dialogos.resumo();
}
