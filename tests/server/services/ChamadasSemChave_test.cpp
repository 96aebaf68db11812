// Calls without their trailing key, exactly as the client's request layer
// sends them when the key is empty or below 1: the missing arguments take
// the empty value of their kind (an empty category, company or bank 0), and
// each method then answers what it answers for that value.
#include "ApoioCadastros.h"

using namespace trandor::test;

namespace {

class ChamadasSemChave : public CadastrosTeste {};

TEST_F(ChamadasSemChave, BareAddressesAnswerEveryRow)
{
    novaEmpresa();
    novaEmpresa();
    const int64_t banco = inteiro("SELECT MIN(BANCO_ID) FROM BANCO");
    ASSERT_GT(banco, 0);
    executa("INSERT INTO AGENCIA (BANCO_ID, NUMERO, NOME) VALUES (?, '0001', 'Agência A')", {banco});
    executa("INSERT INTO AGENCIA (BANCO_ID, NUMERO, NOME) VALUES (?, '0002', 'Agência B')", {banco});
    get(base("TfServerMethods") + "ItemsCombo/CTe_Status");   // the first call tops the table up

    struct Caso {
        const char* caminho;
        const char* contagem;   // the rows the answer must hold
    } casos[] = {
        {"/datasnap/rest/TfServerMethods/ItemsCombo", "SELECT COUNT(*) FROM ITEMSCOMBO"},
        {"/datasnap/rest/TfSMEmpresas/ItemsCombo", "SELECT COUNT(*) FROM ITEMSCOMBO"},
        {"/datasnap/rest/TfServerMethods/Cidades", "SELECT COUNT(*) FROM MUNICIPIOS"},
        {"/datasnap/rest/TfSMEmpresas/Empresas", "SELECT COUNT(*) FROM EMPRESAS"},
        {"/datasnap/rest/TfSMBanco/Banco", "SELECT COUNT(*) FROM BANCO"},
        {"/datasnap/rest/TfSMBanco/Agencia", "SELECT COUNT(*) FROM AGENCIA"},
        {"/datasnap/rest/TfSMSitTributaria/SitTributaria", "SELECT COUNT(*) FROM ST"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        const int64_t esperadas = inteiro(c.contagem);
        ASSERT_GT(esperadas, 1);
        Json lista = get(c.caminho);
        ASSERT_TRUE(lista.is_array());
        EXPECT_EQ(static_cast<int64_t>(lista.size()), esperadas);
    }
}

TEST_F(ChamadasSemChave, MissingTextAndNumberArgumentsAreEmpty)
{
    // Retorna_ItemComboCaption with no id: no item, the empty text.
    auto r = srv_->get("/datasnap/rest/TfServerMethods/Retorna_ItemComboCaption");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, R"({"result":[""]})");
    // EchoString with no value echoes the empty text.
    r = srv_->get("/datasnap/rest/TfServerMethods/EchoString");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "\"\"");
}

} // namespace
