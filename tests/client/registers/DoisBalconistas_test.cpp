// Two clerks on one record: each with a data module of its own against the
// one real server. The second to save is told that the record changed, keeps
// what was typed, and may reload the stored record.
#include "CadastroTeste.h"

#include "client/framework/uForListPadrao.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uTrataErros.h"

#include <QLineEdit>

namespace trandor::client::test {
namespace {

const char* const kAlterado = "O registro foi alterado por outro usuário desde que foi aberto.";

class DoisBalconistas : public CadastroComEndereco {
protected:
    // The n-th CNPJ of these clients, with its check digits (the server
    // refuses a document whose digits are wrong).
    static std::string cnpj(int n)
    {
        std::string s = std::to_string(11222300 + n) + "0001";
        for (const int tamanho : {12, 13}) {
            int soma = 0;
            for (int i = 0, peso = tamanho - 7; i < tamanho; ++i) {
                soma += (s[static_cast<size_t>(i)] - '0') * peso;
                peso = peso == 2 ? 9 : peso - 1;
            }
            const int resto = soma % 11;
            s += static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
        }
        return s;
    }

    // A client stored on the server, as a screen saves it; its key.
    int cliente(const std::string& nome)
    {
        nlohmann::json c = {{"CLIENTES_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", ++codigo_}, {"NOME", nome},
                            {"TIPO_PESSOA", "J"}, {"CNPJ", cnpj(codigo_)}, {"STATUS", "S"},
                            {"Enderecos", nlohmann::json::array({{{"ENDERECO_ID", 0}, {"TIPO_ENDERECO_ID", principal},
                                                                  {"STATUS", "S"}, {"LOGRADOURO", "RUA A"},
                                                                  {"MUNICIPIOS_ID", cidade}, {"PAISES_ID", pais}}})}};
        auto r = srv.post("/datasnap/rest/TfSMClientes/Clientes", c.dump());
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
        for (auto& x : lista("/datasnap/rest/TfSMClientes/Clientes/" + std::to_string(EmpresaId)))
            if (x.value("NOME", std::string()) == nome) return x["CLIENTES_ID"].get<int>();
        return 0;
    }
    nlohmann::json guardado(int id)
    {
        auto l = lista("/datasnap/rest/TfSMClientes/Clientes_Detalhes/" + std::to_string(EmpresaId) + "/" +
                       std::to_string(id));
        return l.empty() ? nlohmann::json::object() : l[0];
    }
    static std::string texto(const nlohmann::json& linha, const char* campo)
    {
        const auto v = Campo(linha, campo);
        return v.is_string() ? v.get<std::string>() : std::string();
    }
    int codigo_ = 0;
};

TEST_F(DoisBalconistas, OSegundoAGravarOuveQueORegistroMudouEGuardaOQueDigitou)
{
    const int id = cliente("Cliente Disputado");
    ASSERT_GT(id, 0);
    const auto& decl = DeclCadastro("Clientes");
    TfDmCadastro a(decl), b(decl);
    a.Modificar(id);
    b.Modificar(id);
    ASSERT_TRUE(a.DB_Editando());
    ASSERT_TRUE(b.DB_Editando());

    a.FDMemTable->fieldByName("INSCMUNICIPAL").setString("998877");
    EXPECT_TRUE(a.Gravar());
    b.FDMemTable->fieldByName("NOMEFANTASIA").setString("Fantasia de B");
    dialogos.respostas = {mrNo};   // keep what was typed
    EXPECT_FALSE(b.Gravar());
    ASSERT_FALSE(dialogos.caixas.empty());
    EXPECT_EQ(dialogos.ultimaCaixa().rfind(kAlterado, 0), 0u) << dialogos.ultimaCaixa();
    EXPECT_EQ(dialogos.caixas.size(), 1u);   // one question, no second error box
    EXPECT_TRUE(b.UltimoConflito);
    EXPECT_FALSE(b.RecarregarAposConflito);
    EXPECT_TRUE(b.DB_Editando());
    EXPECT_EQ(b.FDMemTable->fieldByName("NOMEFANTASIA").asString(), "Fantasia de B");

    const auto l = guardado(id);
    EXPECT_EQ(texto(l, "INSCMUNICIPAL"), "998877");
    EXPECT_EQ(texto(l, "NOMEFANTASIA"), "");

    // A opens the record again and saves: its own earlier save is no conflict.
    a.Modificar(id);
    a.FDMemTable->fieldByName("FONE").setString("1133334444");
    EXPECT_TRUE(a.Gravar());
    EXPECT_EQ(texto(guardado(id), "FONE"), "1133334444");
}

TEST_F(DoisBalconistas, UmRegistroDeUmaTabelaSoGravaDuasVezesSemRecarregar)
{
    // A register whose edit takes the row of the list already loaded.
    nlohmann::json p = {{"PRECOS_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", 1}, {"DESCRICAO", "Tabela A"}};
    ASSERT_EQ(srv.post("/datasnap/rest/TfSMPrecos/Precos", p.dump())->status, 200);
    const auto& decl = DeclCadastro("Precos");
    ASSERT_FALSE(decl.DuasTabelas);
    TfDmCadastro a(decl), b(decl);
    ASSERT_TRUE(a.Consultar(0));
    ASSERT_TRUE(b.Consultar(0));
    const int id = a.IdAtual();
    ASSERT_GT(id, 0);
    a.Modificar(id);
    a.FDMemTable->fieldByName("DESCRICAO").setString("Tabela A1");
    EXPECT_TRUE(a.Gravar());
    a.Modificar(id);   // the same loaded row, not read again
    a.FDMemTable->fieldByName("DESCRICAO").setString("Tabela A2");
    EXPECT_TRUE(a.Gravar()) << dialogos.ultimaCaixa();
    b.Modificar(id);   // B's row is from before both saves
    b.FDMemTable->fieldByName("DESCRICAO").setString("Tabela B");
    dialogos.respostas = {mrNo};
    EXPECT_FALSE(b.Gravar());
    EXPECT_TRUE(b.UltimoConflito);
    auto l = lista("/datasnap/rest/TfSMPrecos/Precos/" + std::to_string(EmpresaId));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(texto(l[0], "DESCRICAO"), "Tabela A2");
}

TEST_F(DoisBalconistas, NaTelaORegistroRecarregadoTrazOQueOOutroGravou)
{
    const int id = cliente("Cliente da Tela");
    ASSERT_GT(id, 0);
    const auto& decl = DeclCadastro("Clientes");
    TfDmCadastro outro(decl);   // the other clerk, at another desk
    auto* l = new TfForListCadastro(decl);
    l->show();
    ASSERT_EQ(DmCadastro(decl).Lista().recordCount(), 1);

    int passos = 0;
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() != "fForEditCLIENTES") return;
        auto* fantasia = e.Ed<QLineEdit>("edNomeFan");
        ASSERT_NE(fantasia, nullptr);
        Preenche(fantasia, "Fantasia Digitada");
        // Meanwhile the other clerk saves the municipal registration.
        outro.Modificar(id);
        outro.FDMemTable->fieldByName("INSCMUNICIPAL").setString("554433");
        ASSERT_TRUE(outro.Gravar());

        dialogos.respostas = {mrNo};
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa().rfind(kAlterado, 0), 0u) << dialogos.ultimaCaixa();
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(Le(fantasia), "Fantasia Digitada");
        EXPECT_EQ(Le(e.Editor("edInscMun")), "");

        dialogos.respostas = {mrYes};   // reload
        e.nbiGravar->Click();
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(Le(e.Editor("edInscMun")), "554433");
        EXPECT_EQ(Le(fantasia), "");

        Preenche(fantasia, "Fantasia Digitada");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
        EXPECT_FALSE(e.isVisible());
        ++passos;
    };
    l->Editar();
    EXPECT_EQ(passos, 1);
    const auto g = guardado(id);
    EXPECT_EQ(texto(g, "INSCMUNICIPAL"), "554433");
    EXPECT_EQ(texto(g, "NOMEFANTASIA"), "Fantasia Digitada");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    LiberaForm(l);
}

} // namespace
} // namespace trandor::client::test
