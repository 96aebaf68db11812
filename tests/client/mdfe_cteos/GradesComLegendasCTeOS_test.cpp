// The CT-e OS screens show captions, not the ids the rows hold, against the
// real server offscreen: the list's CFOP (the code the DACTE OS prints), tax
// situation, taker and payment condition; the edit screen's tax-situation
// choice by code and caption.
#include <gtest/gtest.h>

#include <QApplication>

#include "client/cte/uLeituraCampos.h"
#include "client/mdfe_cteos/uDmCTeOS.h"
#include "client/mdfe_cteos/uForEditCTeOS.h"
#include "client/mdfe_cteos/uForListCTeOS.h"
#include "tests/client/mdfe_cteos/CTeOSTeste.h"
#include "tests/client/mdfe_cteos/GradesTeste.h"
#include "tests/client/shell/ClienteTeste.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using Json = nlohmann::ordered_json;
namespace pd = platform::dataset;

namespace {

class GradesCTeOS : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        Json corpo{{"NOME", "Transportes Trandor Ltda"}, {"CNPJ", "12345678000195"}, {"ID_INTERNO", 1}};
        auto r = srv->post("/datasnap/rest/TfSMEmpresas/Empresas", corpo.dump());
        ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
        EmpresaId = std::stoi(sql("SELECT MAX(EMPRESAS_ID) FROM EMPRESAS"));
        dm = std::make_unique<TfDmCTeOS>();
        dm->SetFontes(&fontes);
    }
    void TearDown() override
    {
        delete lista;
        dm.reset();
        ClienteTeste::TearDown();
    }
    std::string sql(const std::string& comando, bool ler = true) { return srv->sql(comando, ler); }

    TFontesCTeOSTeste fontes;
    std::unique_ptr<TfDmCTeOS> dm;
    TfForListCTeOS* lista = nullptr;
};

} // namespace

// The CT-e OS list: the CFOP by its code, as the DACTE OS prints it, the tax
// situation by code and caption, the taker and the payment condition by name.
TEST_F(GradesCTeOS, ListaMostraCFOPSituacaoTomadorECondicao)
{
    const std::string natop = sql("SELECT FIRST 1 NATOP_ID FROM NATOP WHERE CFOP = '5357'");
    const std::string st = sql("SELECT FIRST 1 ST_ID FROM ST WHERE CODIGO = '40'");
    ASSERT_FALSE(natop.empty());
    ASSERT_FALSE(st.empty());
    sql("INSERT INTO CONDPAG (CONDPAG_ID, EMPRESAS_ID, NOME) VALUES (0, " + std::to_string(EmpresaId) + ", '30 dias')",
        false);
    const std::string condpag = sql("SELECT MAX(CONDPAG_ID) FROM CONDPAG");
    sql("INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, NOME, TIPO_PESSOA, CNPJ) VALUES (0, " +
            std::to_string(EmpresaId) + ", 'Associação dos Servidores', 'J', '11222333000181')",
        false);
    const std::string tomador = sql("SELECT MAX(CLIENTES_ID) FROM CLIENTES");
    Json c{{"CONHECIMENTO_OS_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"SERIE", "1"}, {"VAL_TOTPREST", "800,00"},
           {"NATOP_ID", std::stoi(natop)}, {"ST_ID", std::stoi(st)}, {"CONDPAG_ID", std::stoi(condpag)},
           {"TOMADOR_ID", std::stoi(tomador)}};
    auto r = srv->post("/datasnap/rest/TfSMCTeOS/CTeOS", c.dump());
    ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");

    lista = new TfForListCTeOS(dm.get());
    lista->Show();
    lista->show();
    QApplication::processEvents();
    ASSERT_EQ(Linhas(lista).size(), 1u) << dialogos.resumo();
    const QStringList linha = Linhas(lista)[0];
    EXPECT_EQ(Celula(lista, "CFOP").toStdString(), "5357") << linha.join(" | ").toStdString();
    EXPECT_EQ(Celula(lista, "Sit. Tributaria").toStdString(), "40 - ICMS isenção");
    EXPECT_EQ(Celula(lista, "Cond. Pagamento").toStdString(), "30 dias");
    EXPECT_EQ(Celula(lista, "Tomador", 0, 1).toStdString(), "Associação dos Servidores");
    EXPECT_EQ(Celula(lista, "Tomador", 0, 2).toStdString(), "Associação dos Servidores");
}

// The tax-situation choice of the CT-e OS by code and caption; the choice
// made is still the situation's id.
TEST_F(GradesCTeOS, SituacaoTributariaPorCodigoELegenda)
{
    auto tela = std::make_unique<TfForEditCTeOS>(dm.get());
    tela->Incluir();
    const QStringList itens = Itens(tela->Fr_ST);
    EXPECT_TRUE(itens.contains("00 - tributação normal ICMS")) << itens.join(" | ").toStdString();
    EXPECT_TRUE(itens.contains("40 - ICMS isenção")) << itens.join(" | ").toStdString();
    for (const auto& i : itens) EXPECT_GT(i.size(), 2) << "código sem legenda: " << i.toStdString();
    const std::string st = sql("SELECT FIRST 1 ST_ID FROM ST WHERE CODIGO = '40'");
    tela->Fr_ST->SetValor(pd::Value(int64_t{std::stoi(st)}));
    EXPECT_EQ(tela->Fr_ST->cbDataSet->currentText().toStdString(), "40 - ICMS isenção");
    EXPECT_EQ(tela->Fr_ST->GetValorToInteger(), std::stoi(st));
}
