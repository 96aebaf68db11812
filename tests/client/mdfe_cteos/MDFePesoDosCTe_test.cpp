// The weight of the CT-e an MDF-e carries, against the real server: a CT-e
// linked through "Buscar Chave CT-e" brings the weight its quantity rows
// state when it has none of its own, and the manifest's "Σ" then fills
// "Peso Carga" as it fills "Valor Carga"; which rows of a CT-e are its
// weight, as a table of cases.
#include <gtest/gtest.h>

#include <QApplication>

#include "client/cte/uLeituraCampos.h"
#include "client/framework/uEditores.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/mdfe_cteos/uForEditMDFe.h"
#include "client/mdfe_cteos/uForEditMDFeDetalhe.h"
#include "tests/client/mdfe_cteos/MDFeFontesTeste.h"
#include "tests/client/shell/ClienteTeste.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using Json = nlohmann::ordered_json;
using trandor::Currency;

TEST(PesoDosCTe, QuaisQuantidadesSaoOPeso)
{
    auto kg = [](const char* medida, const char* q) { return TQuantidadeCTe{"01", medida, *Currency::parseDot(q)}; };
    auto t = [](const char* medida, const char* q) { return TQuantidadeCTe{"02", medida, *Currency::parseDot(q)}; };
    auto outra = [](const char* un, const char* medida, const char* q) {
        return TQuantidadeCTe{un, medida, *Currency::parseDot(q)};
    };
    struct Caso {
        const char* nome;
        std::vector<TQuantidadeCTe> quantidades;
        const char* peso;
    } casos[] = {
        {"um peso bruto", {kg("PESO BRUTO", "1000")}, "1000"},
        {"bruto e cubado", {kg("PESO CUBADO", "1240.5"), kg("PESO BRUTO", "1000")}, "1000"},
        {"bruto por volume", {kg("Peso Bruto", "400"), kg("PESO LIQUIDO", "380"), kg("peso bruto", "600")}, "1000"},
        {"em toneladas", {t("PESO BRUTO", "1.25")}, "1250"},
        {"sem bruto: o primeiro tipo", {kg("PESO LIQUIDO", "300"), kg("PESO CUBADO", "350"), kg("PESO LIQUIDO", "20")},
         "320"},
        {"volumes e metros cúbicos não pesam", {outra("03", "VOLUMES", "14"), outra("00", "M3", "2.5")}, "0"},
        {"sem linhas", {}, "0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PesoDasQuantidades(c.quantidades), *Currency::parseDot(c.peso)) << c.nome;
}

namespace {

class PesoMDFe : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        EmpresaId = NovaEmpresaTeste(*srv);
        dm = std::make_unique<TfDmMDFe>();
        dm->SetFontes(&fontes, &fontes);
        tela = std::make_unique<TfForEditMDFe>(dm.get());
        tela->Incluir();
        tela->Show();
    }
    void TearDown() override
    {
        tela.reset();
        dm.reset();
        ClienteTeste::TearDown();
    }
    std::string unidade(const char* legenda)
    {
        return SqlTeste(*srv, "SELECT FIRST 1 ITEMSCOMBO_ID FROM ITEMSCOMBO WHERE NOMECAMPO = 'CTe_CodUnidMedida' AND"
                              " CTE_LEGENDA = '" + std::string(legenda) + "'");
    }
    // A CT-e of the company with these quantity rows, its own weight and the
    // value of its cargo; its row as the CT-e list answers it.
    Json cte(const Json& quantidades, const char* peso, const char* valor)
    {
        Json c{{"CONHECIMENTO_ID", 0}, {"EMP_EMITENTE_ID", EmpresaId}, {"SERIE", "1"}, {"PESO_CARGA", peso},
               {"VAL_CARGA", valor}, {"CTeQuantCarga", quantidades}};
        auto r = srv->post("/datasnap/rest/TfSMCTe/CTe", c.dump());
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
        const std::string id = Json::parse(r->body).at(0).at("CONHECIMENTO_ID").get<std::string>();
        static int n = 0;
        ++n;
        return {{"CONHECIMENTO_ID", id}, {"CHAVE_ACESSO", std::string(43, char('0' + n)) + "1"},
                {"PESO_CARGA", peso}, {"VAL_CARGA", valor}};
    }
    Json quantidade(const std::string& unidade, const char* medida, double q)
    {
        return {{"QUANTCAR_ID", 0}, {"CONHECIMENTO_ID", 0}, {"ITEMSCOMBO_ID_UNI_MEDIDA", std::stoi(unidade)},
                {"TIP_MEDIDA", medida}, {"QUANTIDADE", q}};
    }

    TFontesMDFeTeste fontes;
    std::unique_ptr<TfDmMDFe> dm;
    std::unique_ptr<TfForEditMDFe> tela;
};

} // namespace

TEST_F(PesoMDFe, SomaPesaOsCTeLigadosPelasQuantidades)
{
    auto& mun = *dm->FDMemTableMDFeInfMunicipiosD;
    mun.append();
    mun.fieldByName("INFMUNICIPIOSCD_ID").setInteger(-1);
    mun.fieldByName("MANIFESTO_ID").setInteger(0);
    mun.post();
    const std::string kg = unidade("01"), un = unidade("03");
    ASSERT_FALSE(kg.empty());
    // 1.000 kg of gross weight (and 1.240,5 kg cubed, 14 volumes), no weight of its own.
    const Json a = cte(Json::array({quantidade(kg, "PESO BRUTO", 1000), quantidade(kg, "PESO CUBADO", 1240.5),
                                    quantidade(un, "VOLUMES", 14)}),
                       "0", "84512,30");
    // One that states its own weight keeps it.
    const Json b = cte(Json::array({quantidade(kg, "PESO BRUTO", 999)}), "250,5", "1000,00");
    BuscarChaveCTe(*dm, {a, b});
    auto& docs = *dm->FDMemTableMDFeInfDoc;
    ASSERT_EQ(docs.recordCount(), 2) << dialogos.resumo();
    docs.first();
    EXPECT_EQ(cte_campos::Moeda(docs, "PESO_CARGA"), Currency::fromInt(1000));
    docs.next();
    EXPECT_EQ(cte_campos::Moeda(docs, "PESO_CARGA"), *Currency::parseDot("250.5"));

    tela->TotalizaCarga();
    EXPECT_DOUBLE_EQ(tela->edValorCarga->value(), 85512.30);
    EXPECT_DOUBLE_EQ(tela->edPeso->value(), 1250.5);
}
