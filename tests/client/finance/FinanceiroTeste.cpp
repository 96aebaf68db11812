/*
 * Prepares and clears the state that the finance screen tests run on, and reads titles back from
 * the server for them. SetUp creates the company first, because the parties, the title queries and
 * the bookkeeping switch are keyed by EmpresaId. The accounts flag lives in two places,
 * EmpresaHabilitaContab in the client and HABILITAR_CONTAB in the server's table, and SetUp gives
 * them opposite values.
 */
#include "tests/client/finance/FinanceiroTeste.h"

#include "client/finance/uRegistroFinanceiro.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/registers/uDmCadastro.h"
#include "client/shell/uClientModule.h"

#include <QDate>

namespace trandor::client::test {

QDate Hoje(int dias) { return QDate::currentDate().addDays(dias); }

void FinanceiroTeste::SetUp()
{
    CadastroTeste::SetUp();
    RegistraFinanceiro();
    EmpresaId = criaEmpresa();
    ASSERT_GT(EmpresaId, 0);
    // The screens show the ledger-account lookups; the server keeps no books
    // for the company unless a test is about them (ContabilidadeServidor):
    // with them, no entry goes without both accounts.
    ContabilidadeServidor(false);
    EmpresaHabilitaContab = true;
    cliente = criaParte("Clientes", "Cliente Pagador", "11444777000161");
    fornecedor = criaParte("Fornecedores", "Fornecedor Recebedor", "45997418000153");
    ASSERT_GT(cliente, 0);
    ASSERT_GT(fornecedor, 0);
}

void FinanceiroTeste::TearDown()
{
    // Drops the data modules of both natures before the base class tears down, so that the next
    // test does not start with records loaded by this one.
    for (const TPerfilTitulos* p : {&PerfilTitulosReceber(), &PerfilTitulosPagar()})
        delete DmCadastroExistente(p->stem);
    EmpresaHabilitaContab = false;
    CadastroTeste::TearDown();
}

int FinanceiroTeste::criaParte(const std::string& recurso, const std::string& nome, const std::string& cnpj)
{
    const int tipo = DmItemsCombo().LoadRotulo(recurso == "Clientes" ? "Cliente" : "Fornecedor",
                                               "TipoCadastro_Cliente");
    nlohmann::json c = {{"CLIENTES_ID", 0},      {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", 1},
                        {"TIPO_PESSOA", "J"},    {"CNPJ", cnpj},            {"NOME", nome},
                        {"TIPOCADASTRO_ID", tipo}, {"STATUS", "S"}};
    auto r = srv.post("/datasnap/rest/TfSM" + recurso + "/" + recurso, c.dump());
    EXPECT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "sem resposta");
    // The key is found by reading the list back and comparing names, so two parties of the same
    // name in the company give the key of the first. Zero means not found, which SetUp turns into
    // a failure.
    for (auto& x : lista("/datasnap/rest/TfSM" + recurso + "/" + recurso + "/" + std::to_string(EmpresaId)))
        if (Campo(x, "NOME") == nome) return Inteiro(Campo(x, "CLIENTES_ID"));
    return 0;
}

nlohmann::json FinanceiroTeste::titulos(const TPerfilTitulos& p)
{
    // %5B%5D is "[]" in URL encoding: the three filters are sent as empty JSON arrays.
    return lista("/datasnap/rest/" + p.classe + "/" + p.stem + "/" + std::to_string(EmpresaId) +
                 "/0/0?Cb_CliFor=%5B%5D&Cb_CentroCusto=%5B%5D&Cb_HistPad=%5B%5D");
}

nlohmann::json FinanceiroTeste::titulo(const TPerfilTitulos& p, int id)
{
    auto l = lista("/datasnap/rest/" + p.classe + "/" + p.stem + "_Detalhes/" + std::to_string(EmpresaId) + "/" +
                   std::to_string(id));
    return l.empty() ? nlohmann::json::object() : l[0];
}

void FinanceiroTeste::ContabilidadeServidor(bool ligada)
{
    srv.sql(std::string("UPDATE EMPRESAS SET HABILITAR_CONTAB = '") + (ligada ? "S" : "N") +
            "' WHERE EMPRESAS_ID = " + std::to_string(EmpresaId));
}

std::string FinanceiroTeste::caption(int id) { return TfServerMethodsClient().Retorna_ItemComboCaption(id); }

} // namespace trandor::client::test
