// "Importar XML do CT-e" against the real server: the documents go before
// their events whatever the order of the choice, and files that are neither
// or that the server refuses are counted and named to the user.
#include "tests/client/cte/BaseCTeTeste.h"

#include <fstream>

#include "client/cte/uImportaCTeXML.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

class ImportaCTeXML : public BaseCTeTeste {
protected:
    void TearDown() override
    {
        EscolheArquivosXML = {};
        BaseCTeTeste::TearDown();
    }
    std::string grava(const std::string& nome, const std::string& texto)
    {
        const auto p = home.path() / nome;
        std::ofstream(p, std::ios::binary) << texto;
        return p.string();
    }
    std::string letraDaChave(const std::string& chave)
    {
        return sql("SELECT C_STATUS FROM CONHECIMENTO_NUM WHERE CHAVE_ACESSO = '" + chave + "' AND EMPRESAS_ID = " +
                   std::to_string(EmpresaId));
    }
};

} // namespace

TEST_F(ImportaCTeXML, DocumentosAntesDosEventosERecusasContadas)
{
    const auto d = cte_teste::Assina(5101);
    const std::string evento = grava("cancelamento.xml", cte_teste::Cancelamento(d.chave));
    const std::string cte = grava(d.chave + "-cte.xml", cte_teste::Processado(d));
    const std::string outro = grava("nota.xml", "<?xml version=\"1.0\"?><nfeProc><NFe/></nfeProc>");
    std::vector<std::string> escolha = {evento, cte, outro};
    EscolheArquivosXML = [&](const std::string& titulo, const std::string&) {
        EXPECT_EQ(titulo, "Selecione o arquivo XML de um CT-e");
        return escolha;
    };

    auto r = ImportarCTe(*dm);
    EXPECT_EQ(r.cteEnviados, 1) << dialogos.resumo();
    EXPECT_EQ(r.eventosEnviados, 1) << dialogos.resumo();
    ASSERT_EQ(r.recusados.size(), 1u);
    EXPECT_EQ(r.recusados[0].first, "nota.xml");
    // Imported, then cancelled by its event.
    EXPECT_EQ(letraDaChave(d.chave), "C");
    EXPECT_NE(dialogos.resumo().find("Arquivos não importados: 1"), std::string::npos) << dialogos.resumo();
    EXPECT_NE(dialogos.resumo().find("nota.xml: O arquivo não é um CT-e nem um evento de CT-e."), std::string::npos);

    // The same CT-e again: the server does not take it twice, and the user is told which.
    dialogos.mensagens.clear();
    escolha = {cte};
    r = ImportarCTe(*dm);
    EXPECT_EQ(r.cteEnviados, 0);
    ASSERT_EQ(r.recusados.size(), 1u) << dialogos.resumo();
    EXPECT_EQ(r.recusados[0].first, d.chave + "-cte.xml");
    EXPECT_NE(dialogos.resumo().find("Arquivos não importados: 1"), std::string::npos) << dialogos.resumo();
}

TEST_F(ImportaCTeXML, EscolhaCanceladaNadaEnvia)
{
    EscolheArquivosXML = [](const std::string&, const std::string&) { return std::vector<std::string>{}; };
    const auto r = ImportarCTe(*dm);
    EXPECT_EQ(r.cteEnviados + r.eventosEnviados, 0);
    EXPECT_TRUE(r.recusados.empty());
    EXPECT_TRUE(dialogos.mensagens.empty()) << dialogos.resumo();
}

TEST_F(ImportaCTeXML, CertificadoAceitoSemCadeiaVerificadaDitoAoLadoDoArquivo)
{
    // The server has no CA bundle (the default): it takes the CT-e and its
    // cancellation on the CNPJ in the certificate, and says so; the user
    // reads it beside each file.
    const auto d = cte_teste::Assina(5111);
    const std::string cte = grava("conhecimento-5111.xml", cte_teste::Processado(d));
    const std::string evento = grava("cancelamento-5111.xml", cte_teste::Cancelamento(d.chave));
    EscolheArquivosXML = [&](const std::string&, const std::string&) { return std::vector<std::string>{cte, evento}; };

    const auto r = ImportarCTe(*dm);
    EXPECT_EQ(r.cteEnviados, 1) << dialogos.resumo();
    EXPECT_EQ(r.eventosEnviados, 1) << dialogos.resumo();
    EXPECT_TRUE(r.recusados.empty()) << dialogos.resumo();
    ASSERT_EQ(r.avisos.size(), 2u) << dialogos.resumo();
    EXPECT_EQ(r.avisos[0].first, "conhecimento-5111.xml");
    EXPECT_EQ(r.avisos[1].first, "cancelamento-5111.xml");
    const std::string resumo = dialogos.resumo();
    for (const char* nome : {"conhecimento-5111.xml", "cancelamento-5111.xml"})
        EXPECT_NE(resumo.find(std::string(nome) + ": Cadeia do certificado não verificada"), std::string::npos)
            << resumo;
    EXPECT_NE(resumo.find("CT-e importados: 1"), std::string::npos) << resumo;
    EXPECT_EQ(letraDaChave(d.chave), "C");
}
