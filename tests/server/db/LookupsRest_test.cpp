// The common lookups of TfServerMethods over REST on a fresh server.
#include "tests/support/server/ServidorTeste.h"

#include "server/core/uServerMethods.h"
#include "server/db/uLookupsBanco.h"

#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fb = platform::firebird;
using nlohmann::json;

namespace {

const std::string kBase = "/datasnap/rest/TfServerMethods/";

// GoogleTest builds a new fixture object for each test, so each test starts its own server and the
// exact row counts below hold whatever the other tests insert. The helpers reach the same database
// by two routes: get goes through the REST interface, while exec and inteiro open a connection of
// their own.
class LookupsRestTest : public ::testing::Test {
protected:
    // A missing response or a wrong status is recorded without stopping the test. With no response
    // the result is a null value. A body that is not JSON gives a discarded value instead of an
    // exception, because parse is told not to throw. Callers therefore assert is_array or the size
    // before they index into the result.
    json get(const std::string& caminho, int status = 200)
    {
        auto r = srv.get(kBase + caminho);
        EXPECT_TRUE(r) << caminho;
        if (!r)
            return {};
        EXPECT_EQ(r->status, status) << caminho << ": " << r->body;
        return json::parse(r->body, nullptr, false);
    }
    // Commits before returning, so the row is visible to the server's connections when the next
    // request arrives.
    void exec(const std::string& sql)
    {
        auto att = srv.banco();
        fb::Transaction tx(*att);
        fb::Query(tx, sql).execute();
        tx.commit();
    }
    // Reads the first column of the first row and answers 0 when there is no row, so a 0 can mean
    // either an empty result or a stored zero.
    int64_t inteiro(const std::string& sql)
    {
        auto att = srv.banco();
        fb::Transaction tx(*att);
        auto d = fb::Query(tx, sql).open();
        d.first();
        return d.isEmpty() ? 0 : d.field(0).asInteger();
    }

    trandor::test::ServidorTeste srv;
};

TEST_F(LookupsRestTest, EstadosCidadesEPaises)
{
    auto ufs = get("UnidadesFederais");
    ASSERT_TRUE(ufs.is_array());
    ASSERT_EQ(ufs.size(), 28u);   // the 27 and "EX" of foreign addresses
    EXPECT_EQ(ufs[0]["UF"], "AC");
    // The order is alphabetical by UF: AC, AL, AM, AP, BA, CE, DF, ES and then EX, which puts EX
    // at index 8.
    EXPECT_EQ(ufs[8]["UF"], "EX");
    EXPECT_EQ(ufs[27]["UF"], "TO");
    EXPECT_EQ(ufs[26]["NOME_UF"], "São Paulo");   // SP sorts before TO

    const auto rs = inteiro("SELECT ESTADOS_ID FROM ESTADOS WHERE UF = 'RS'");
    auto cidades = get("Cidades/" + std::to_string(rs));
    ASSERT_TRUE(cidades.is_array());
    EXPECT_EQ(cidades.size(), 497u);
    EXPECT_EQ(cidades[0]["NOME_MUNICIPIO"], "Aceguá");
    EXPECT_EQ(cidades[0]["UF"], "RS");
    // State 0 means no filter: the answer holds the cities of every state, the same 5572 rows that
    // the seed puts in MUNICIPIOS.
    EXPECT_EQ(get("Cidades/0").size(), 5572u);

    auto paises = get("Paises");
    ASSERT_TRUE(paises.is_array());
    EXPECT_EQ(paises.size(), 255u);

    const auto sp = inteiro("SELECT ESTADOS_ID FROM ESTADOS WHERE UF = 'SP'");
    // The origin state comes first in the path and the destination second. The rate depends on the
    // direction, so swapping the two keys asks for another row.
    auto aliq = get("ICMSAliq/" + std::to_string(sp) + "/" + std::to_string(rs));
    ASSERT_EQ(aliq.size(), 1u);
    EXPECT_EQ(aliq[0]["ESTADOS_CAPTION_ORIG"], "São Paulo");
    EXPECT_EQ(aliq[0]["ESTADOS_CAPTION_DEST"], "Rio Grande do Sul");
    EXPECT_EQ(aliq[0]["VALOR"], 12);
}

TEST_F(LookupsRestTest, ItemsComboDeUmaCategoria)
{
    auto itens = get("ItemsCombo/CTe_Status");
    ASSERT_TRUE(itens.is_array());
    ASSERT_EQ(itens.size(), 10u);
    EXPECT_EQ(itens[0]["CAPTION"], "Em Uso");
    EXPECT_EQ(itens[0]["CTE_LEGENDA"], "U");
    for (const auto& i : itens)
        EXPECT_EQ(i["NOMECAMPO"], "CTe_Status");
    // The top-up ran on a short table and left its rows as they were.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ITEMSCOMBO"), 332);

    // %C3%AD is the UTF-8 form of an accented i. The accented caption must find the row stored as
    // Logistica, while the lower-case spelling further down answers 0: the lookup forgives the
    // accent but not the case.
    auto id = get("Retorna_ItemComboID/Log%C3%ADstica/TipoCadastro_Cliente");
    const auto logistica = inteiro("SELECT ITEMSCOMBO_ID FROM ITEMSCOMBO WHERE CAPTION = 'Logistica'");
    EXPECT_EQ(id, json::parse(R"({"result":[)" + std::to_string(logistica) + "]}"));
    EXPECT_EQ(get("Retorna_ItemComboCaption/" + std::to_string(logistica)), json::parse(R"({"result":["Logistica"]})"));
    EXPECT_EQ(get("Retorna_ItemComboID/logistica/TipoCadastro_Cliente"), json::parse(R"({"result":[0]})"));
}

TEST_F(LookupsRestTest, OsItensGuardadosMudamComAsEscritasDoServidor)
{
    // The items are kept in memory after the first lookup: the server's own
    // writes (the top-up, a restore) are what changes them.
    auto id = [&](const std::string& caption, const std::string& grupo) {
        // The caption goes into the path as it is, so only captions that need no percent-encoding
        // can be passed. A reply without a number in result makes get throw, which fails the test.
        return get("Retorna_ItemComboID/" + caption + "/" + grupo)["result"][0].get<int64_t>();
    };
    auto caption = [&](int64_t item) {
        return get("Retorna_ItemComboCaption/" + std::to_string(item))["result"][0].get<std::string>();
    };
    const int64_t principal = id("Principal", "Tipo_Endereco");
    ASSERT_EQ(principal, inteiro("SELECT ITEMSCOMBO_ID FROM ITEMSCOMBO WHERE NOMECAMPO = 'Tipo_Endereco' AND CAPTION = 'Principal'"));
    EXPECT_EQ(caption(principal), "Principal");
    // The backup has to be taken while the original Tipo_Endereco rows are still there, since the
    // last step expects their old keys to come back from it.
    ASSERT_EQ(get("Backup_Geracao/"), json::parse(R"({"result":[true]})"));
    const std::string bkp = get("Listar_Arq_Backup")[0]["NOME_ARQ_BKP"];

    // The category taken away from outside (the server is told), then put
    // back by the top-up of the next items-combo call: the new rows are seen.
    exec("DELETE FROM ITEMSCOMBO WHERE NOMECAMPO = 'Tipo_Endereco'");
    // The DELETE went through a connection the server knows nothing about. Without this call the
    // two lookups below could still be answered from the items in memory.
    trandor::serverdb::EsqueceItemsCombo(srv.params().database);
    // These two checks must come before the ItemsCombo request, because that request puts the
    // category back. Until then an unknown caption answers 0 and an unknown key answers an empty
    // text.
    EXPECT_EQ(id("Principal", "Tipo_Endereco"), 0);
    EXPECT_EQ(caption(principal), "");
    ASSERT_GE(get("ItemsCombo/Tipo_Endereco").size(), 5u);
    // The rows put back receive new keys, hence the greater value. Finding it here shows that the
    // top-up also renewed the items in memory.
    const int64_t novo = id("Principal", "Tipo_Endereco");
    EXPECT_GT(novo, principal);
    EXPECT_EQ(caption(novo), "Principal");

    // The restored database has its own items again.
    ASSERT_EQ(get("Backup_Restauracao/" + bkp), json::parse(R"([{"Sucesso":"Backup restaurado com sucesso"}])"));
    // After the restore the old key is found again and the key made by the top-up is unknown, so
    // nothing kept in memory from before the restore may survive it.
    EXPECT_EQ(id("Principal", "Tipo_Endereco"), principal);
    EXPECT_EQ(caption(novo), "");
}

TEST_F(LookupsRestTest, CodigoInternoEVerificacoes)
{
    // With no client registered the next internal code is 1. Once a client with ID_INTERNO 3
    // exists, the same request answers 3 + 1 = 4.
    EXPECT_EQ(get("Retorna_MaxCodInterno/CLIENTES/1/Cliente"), json::parse(R"({"result":[1]})"));
    // The last part of the path names the kind of register by its caption, so the inserted row
    // must carry the key of that very item to be counted.
    const auto cliente = inteiro("SELECT ITEMSCOMBO_ID FROM ITEMSCOMBO WHERE NOMECAMPO = 'TipoCadastro_Cliente' AND CAPTION = 'Cliente'");
    exec("INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, TIPOCADASTRO_ID, ID_INTERNO, CNPJ) VALUES (5, 1, "
         + std::to_string(cliente) + ", 3, '11222333000181')");
    EXPECT_EQ(get("Retorna_MaxCodInterno/CLIENTES/1/Cliente"), json::parse(R"({"result":[4]})"));
    EXPECT_EQ(get("Retorna_MaxCodInterno/MOTIVOS_VIAGENS/0/X"), json::parse(R"({"result":[1]})"));

    struct Caso { std::string caminho; bool esperado; };
    // VerificaRegistro tells whether the value exists for the company, so company 1 answers true
    // and company 2 false. VerificaID leaves out the row whose key is given: with 5 the client
    // only meets its own CNPJ and the answer is false, with 0 the same CNPJ counts as taken.
    // Unknown tables, a system table and names that decode to text with SQL conditions in it must
    // all answer false with status 200.
    const Caso casos[] = {
        {"VerificaRegistro/CLIENTES/CNPJ/11222333000181/1/Cliente", true},
        {"VerificaRegistro/CLIENTES/CNPJ/11222333000181/2/Cliente", false},
        {"VerificaRegistro/NAO_EXISTE/X/1/0/Cliente", false},
        {"VerificaRegistro/CLIENTES%22%20WHERE%201%3D1%20--/CNPJ/1/0/", false},
        {"VerificaRegistro/CLIENTES/CNPJ%20OR%201%3D1/1/0/", false},
        {"VerificaID/CLIENTES/CLIENTES_ID/5/CNPJ/11222333000181/1/Cliente", false},
        {"VerificaID/CLIENTES/CLIENTES_ID/0/CNPJ/11222333000181/1/Cliente", true},
        {"VerificaID/RDB%24DATABASE/CLIENTES_ID/0/CNPJ/1/1/", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(get(c.caminho), json::parse(std::string(R"({"result":[)") + (c.esperado ? "true" : "false") + "]}"))
            << c.caminho;
    EXPECT_EQ(get("Retorna_ID/CLIENTES/CLIENTES_ID/CNPJ/11222333000181/1/0"), json::parse(R"({"result":[5]})"));
    EXPECT_EQ(get("Retorna_ID/NAO_EXISTE/CLIENTES_ID/CNPJ/11222333000181/1/0"), json::parse(R"({"result":[0]})"));
    // The single client is still there, so none of the requests above added or removed a row.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CLIENTES"), 1);
}

TEST_F(LookupsRestTest, AmbienteCarteirasEFaixas)
{
    // A company without a configuration row answers 0 rather than an error.
    EXPECT_EQ(get("RetornaAmbiente/1"), json::parse(R"({"result":[0]})"));
    exec("INSERT INTO EMPRESAS (EMPRESAS_ID) VALUES (1)");
    const auto homolog = inteiro("SELECT ITEMSCOMBO_ID FROM ITEMSCOMBO WHERE NOMECAMPO = 'CTe_AmbienteEmissao' AND CAPTION = 'Homologação'");
    exec("INSERT INTO EMPRESAS_CONFIG (EMPRESAS_ID, AMBIENTE_ID) VALUES (1, " + std::to_string(homolog) + ")");
    EXPECT_EQ(get("RetornaAmbiente/1"), json::parse(R"({"result":[)" + std::to_string(homolog) + "]}"));

    exec("INSERT INTO CARTEIRA (CARTEIRA_ID, EMPRESAS_ID, COBRANCA_REGISTRADA_ID, ROTULO) VALUES (3, 1, 2, 'Simples')");
    // This range is used up, its last used number being its final one, so FaixaNumeracao must
    // leave it out. The next range stands at 60, which makes 61 the next number.
    exec("INSERT INTO FAIXA_NOSSONUMERO (EMPRESAS_ID, CARTEIRA_ID, INICIAL, FINAL, ULTIMO_NUMERO_UTILIZADO) VALUES (1, 3, 1, 50, 50)");
    exec("INSERT INTO FAIXA_NOSSONUMERO (EMPRESAS_ID, CARTEIRA_ID, INICIAL, FINAL, ULTIMO_NUMERO_UTILIZADO) VALUES (1, 3, 51, 100, 60)");
    auto carteiras = get("Carteira/1/2");
    ASSERT_EQ(carteiras.size(), 1u);
    EXPECT_EQ(carteiras[0]["ROTULO"], "Simples");
    auto faixas = get("FaixaNumeracao/1/3");
    ASSERT_EQ(faixas.size(), 1u);
    EXPECT_EQ(faixas[0]["NUMERACAO"], "51-100");
    EXPECT_EQ(faixas[0]["PROX_NUM"], 61);
    EXPECT_EQ(faixas[0]["QTD_NUM_RESTANTE"], 50);
}

} // namespace

namespace {

TEST_F(LookupsRestTest, ItemsComboSemCategoriaTrazTodas)
{
    // The empty last segment of the path stands for no category, and the answer then holds all the
    // items.
    auto todas = get("ItemsCombo/");
    ASSERT_TRUE(todas.is_array());
    EXPECT_EQ(todas.size(), 332u);
}

} // namespace

namespace {

using trandor::server::TControleFrota;
using trandor::server::TfServerMethods;

TEST_F(LookupsRestTest, LembretesECargaDeDadosPadraoNaPropriaInstancia)
{
    exec("INSERT INTO VEIC_SEGUROS (VEIC_SEGUROS_ID, DISPENSA_AVISO) VALUES (3, 'S')");
    // The text is read day first: 05/01/2027 is 5 January, which the query below looks for as
    // 2027-01-05.
    const auto data = trandor::DateTime::parseBr("05/01/2027 00:00:00").value();
    {
        // The methods are called on an object in the test's own process, not over REST. inteiro
        // reads through another connection and sees committed data only, so FinalizaChamada(true)
        // has to run before the count.
        TfServerMethods m;
        ASSERT_TRUE(m.Conectado());
        // The test inserted key 3 in VEIC_SEGUROS only. The same key under Pedagio answers false,
        // and under Seguro it is found and postponed.
        EXPECT_FALSE(m.AdiaLembrete(TControleFrota::TControleFrota_Pedagio, 3, true, data));
        EXPECT_TRUE(m.AdiaLembrete(TControleFrota::TControleFrota_Seguro, 3, true, data));
        m.FinalizaChamada(true);
    }
    // Postponing does two things to the row: it stores the new reminder date and turns
    // DISPENSA_AVISO from S back to N.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM VEIC_SEGUROS WHERE DISPENSA_AVISO = 'N' AND DATA_LEMBRETE = '2027-01-05'"), 1);
    {
        // The second call of each loader runs on the same object, before FinalizaChamada, and must
        // already notice the rows of the first. The totals below would double if it did not.
        TfServerMethods m;
        EXPECT_TRUE(m.CarregaDepartamentos());
        EXPECT_FALSE(m.CarregaDepartamentos());   // written once
        EXPECT_TRUE(m.CarregaPlanoContas(1));
        EXPECT_FALSE(m.CarregaPlanoContas(1));
        m.FinalizaChamada(true);
    }
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM DEPARTAMENTO"), 15);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM PLANO_CONTAS WHERE EMPRESAS_ID = 1"), 512);
    // CarregaPlanoContas fills two tables for the company, the accounts and their groups.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM PLANO_GRUPOS WHERE EMPRESAS_ID = 1"), 4);
}

} // namespace
