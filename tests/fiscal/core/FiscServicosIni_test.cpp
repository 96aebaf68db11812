// Lookup rules of the services INI over the embedded tables and over small
// tables written for the case.
#include "fiscal/core/FiscServicosIni.h"
#include "fiscal/core/FiscServicosRes.h"
#include "tests/support/fiscal/ErroDFe.h"

#include <gtest/gtest.h>

using namespace fisc;
using trandor::test::ErroDFe;

namespace {

// What one lookup gives back. versao starts at 0 and is filled by the lookup with the version of
// the key it found, which need not be the version asked for.
struct Busca {
    std::string url, servico, soap;
    double versao = 0;
};

// Gathers the four output arguments into one result. arq does not choose the data, which is
// whatever ini has loaded; it is the file name that error messages quote.
Busca Ler(const TServicosIni& ini, const std::string& modelo, const std::string& uf, bool producao,
          const std::string& servico, double versao, const std::string& arq = "FiscCTeServicos") {
    Busca b;
    ini.LerServicoDeParams(modelo, uf, producao, servico, versao, b.versao, b.url, b.servico, b.soap, arq);
    return b;
}

// The result is dereferenced unchecked, so recurso must be the name of a built-in table. Letter
// case does not matter: callers use both FISCCTESERVICOS and FiscCTeServicos.
TServicosIni Embutido(const char* recurso) {
    TServicosIni ini;
    ini.Carregar(*RecursoServicos(recurso));
    return ini;
}

} // namespace

TEST(FiscServicosIni, RecursosEmbutidosTemAsSecoesDasTabelas) {
    struct Caso { const char* nome; size_t secoes; };
    // The counts are exact, so adding or removing a section in a table means changing its number
    // here.
    for (auto c : {Caso{"FiscCTeServicos", 182}, Caso{"ZEDUDODIZODIVADU", 56}, Caso{"fiscaneservicos", 4}}) {
        auto texto = RecursoServicos(c.nome);
        // Stops here if the table is missing, because the lines below dereference it.
        ASSERT_TRUE(texto) << c.nome;
        EXPECT_NE(texto->find("\r\n"), std::string::npos);
        TServicosIni ini;
        ini.Carregar(*texto);
        EXPECT_EQ(ini.Ini().ReadSections().size(), c.secoes) << c.nome;
    }
    EXPECT_FALSE(RecursoServicos("FiscServicos"));
}

TEST(FiscServicosIni, EnderecosDoCTePorEstadoAmbienteEVersao) {
    auto ini = Embutido("FISCCTESERVICOS");
    struct Caso {
        const char* modelo; const char* uf; bool producao; const char* servico; double versao;
        const char* url; double versaoAchada;
    };
    // Model, UF and environment make up the section name, with P for production and H for
    // homologation: the first row starts at CTe_AC_P. The version then selects the key within that
    // section or the one it redirects to.
    const Caso casos[] = {
        // AC has no status key: "Usar" leads to SVRS.
        {"CTe", "AC", true, "CTeStatusServico", 4.00,
         "https://cte.svrs.rs.gov.br/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx", 4.00},
        // The empty registry key of AC counts as missing: SVRS homologation.
        {"CTe", "AC", false, "CTeConsultaCadastro", 3.00,
         "https://cad-homologacao.svrs.rs.gov.br/ws/cadconsultacadastro/cadconsultacadastro4.asmx", 3.00},
        // 3.50 asked, 3.00 and 4.00 present: 3.00 wins.
        {"CTe", "SP", false, "CTeStatusServico", 3.50,
         "https://homologacao.nfe.fazenda.sp.gov.br/cteWEB/services/cteStatusServico.asmx", 3.00},
        {"CTe", "PE", true, "CTeConsultaProtocolo", 4.00,
         "https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeConsultaV4.asmx", 4.00},
        {"CTe", "RS", true, "RecepcaoEvento", 4.00,
         "https://cte.svrs.rs.gov.br/ws/CTeRecepcaoEventoV4/CTeRecepcaoEventoV4.asmx", 4.00},
        {"CTe", "MS", true, "CTeConsultaCadastro", 3.00, "https://producao.cte.ms.gov.br/ws/CadConsultaCadastro", 3.00},
        // A bare key: the version stays 0.
        {"CTe", "MT", true, "URL-QRCode", 0, "https://www.sefaz.mt.gov.br/cte/qrcode", 0},
        {"CTeOS", "BA", true, "CTeRecepcaoOS", 4.00,
         "https://cte.svrs.rs.gov.br/ws/CTeRecepcaoOSV4/CTeRecepcaoOSV4.asmx", 4.00},
        {"CTeOS", "MG", false, "URL-QRCode", 0,
         "https://portalcte.fazenda.mg.gov.br/portalcte/sistema/qrcode.xhtml", 0},
        {"GTVe", "PR", false, "CTeRecepcaoGTVe", 4.00,
         "https://homologacao.cte.fazenda.pr.gov.br/cte4/CTeRecepcaoGTVeV4?wsdl", 4.00},
        {"CTe", "SVC-RS", true, "CTeStatusServico", 4.00,
         "https://cte.svrs.rs.gov.br/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx", 4.00},
        {"CTe", "SVC-SP", false, "CTeRecepcaoSinc", 4.00,
         "https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoSincV4.asmx", 4.00},
        {"CTe", "AN", true, "CTeDistribuicaoDFe", 1.00,
         "https://www1.cte.fazenda.gov.br/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx", 1.00},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + "_" + c.uf + " " + c.servico);
        auto b = Ler(ini, c.modelo, c.uf, c.producao, c.servico, c.versao);
        EXPECT_EQ(b.url, c.url);
        EXPECT_DOUBLE_EQ(b.versao, c.versaoAchada);
    }
}

TEST(FiscServicosIni, EnderecosDoMDFeEDasSeguradoras) {
    auto mdfe = Embutido("ZEDUDODIZODIVADU");
    EXPECT_EQ(Ler(mdfe, "MDFe", "SP", false, "MDFeRecepcaoSinc", 3.00, "ZEDUDODIZODIVADU").url,
              "https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeRecepcaoSinc/MDFeRecepcaoSinc.asmx");
    auto b = Ler(mdfe, "MDFe", "AM", true, "MDFeStatusServico", 1.00, "ZEDUDODIZODIVADU");
    EXPECT_EQ(b.url, "https://mdfe.svrs.rs.gov.br/ws/MDFeStatusServico/MDFeStatusServico.asmx");
    EXPECT_DOUBLE_EQ(b.versao, 1.00);
    auto ane = Embutido("FISCANESERVICOS");
    // Checks just that an address exists, so a change of address in this table does not break the
    // test.
    EXPECT_FALSE(Ler(ane, "ANe", "ATM", true, "ANeAverbacao", 2.00, "FISCANESERVICOS").url.empty());
}

TEST(FiscServicosIni, ChaveDeUmaSessaoEscolheAMaiorVersaoNaoAcimaDaPedida) {
    TServicosIni ini;
    // Versioned keys in mixed case stand beside three that must not be taken for a version: srv_x,
    // whose suffix is no number, the bare srv, and outro, which belongs to another service.
    ini.Carregar("[S]\r\nsrv_1.00=u1\r\nSRV_3.00=u3\r\nsrv_4.00=u4\r\nsrv_x=ux\r\nsrv=nua\r\noutro_2.00=o\r\n");
    struct Caso { double pedida; const char* url; double achada; };
    // The highest version not above the one asked for wins: 3.99 passes over 4.00 and takes 3.00,
    // and 2.00 takes 1.00. Below 1.00 no version fits, so 0.50 falls back to the bare key and
    // reports version 0.
    for (auto c : {Caso{4.00, "u4", 4.00}, Caso{3.99, "u3", 3.00}, Caso{3.00, "u3", 3.00}, Caso{2.00, "u1", 1.00},
                   Caso{0.50, "nua", 0}, Caso{9.00, "u4", 4.00}}) {
        // v goes in as the version asked for and comes out as the version found, so each case
        // needs a fresh copy.
        double v = c.pedida;
        std::string url = "antes";
        // Section and key are given in other letter case than in the table, and still match.
        ini.LerServicoChaveDeParams("s", "Srv", v, url);
        EXPECT_EQ(url, c.url) << c.pedida;
        EXPECT_DOUBLE_EQ(v, c.achada) << c.pedida;
    }
    double v = 4.00;
    std::string url = "antes";
    ini.LerServicoChaveDeParams("Nao_Existe", "srv", v, url);
    EXPECT_EQ(url, "");
    // With no such section there is no version found, and the one asked for is left as it was.
    EXPECT_DOUBLE_EQ(v, 4.00);
}

TEST(FiscServicosIni, RedirecionamentosCircularesSessaoAusenteESemUsar) {
    TServicosIni ini;
    // AC and X point at each other. RO points at a section that does not exist. PA has the key
    // with no value and so moves on to TO, whose key is also without one and which has no Usar to
    // follow.
    ini.Carregar("[CTe_AC_H]\r\nUsar=CTe_X_H\r\n[CTe_X_H]\r\nUsar=CTe_AC_H\r\nOutro_4.00=u\r\n"
                 "[CTe_RO_H]\r\nUsar=CTe_Falta_H\r\n[CTe_TO_H]\r\nCTeStatusServico_4.00=\r\n"
                 "[CTe_PA_H]\r\nUsar=CTe_TO_H\r\nCTeStatusServico_4.00=\r\n");
    // Gives back the message of the error that the lookup raises, so each case can be compared as
    // text.
    auto tenta = [&](const char* uf) {
        return ErroDFe([&] { Ler(ini, "CTe", uf, false, "CTeStatusServico", 4.00, "FiscCTeServicos"); });
    };
    // The path is AC, X, AC: the error names the section that was reached a second time, not the
    // last new one.
    EXPECT_EQ(tenta("AC"), "Redirecionamento circular detectado: Sessão \"CTe_AC_H\" no arquivo \"FiscCTeServicos\"");
    EXPECT_EQ(tenta("RO"), "Sessão \"CTe_Falta_H\", não encontrada no arquivo \"FiscCTeServicos\"");
    // The search began in CTe_PA_H, but the message names the section where it ended.
    EXPECT_EQ(tenta("PA"),
              "URL para o serviço \"CTeStatusServico\" não encontrada na sessão \"CTe_TO_H\" no arquivo \"FiscCTeServicos\"");
    EXPECT_EQ(tenta("SP"), "Sessão \"CTe_SP_H\", não encontrada no arquivo \"FiscCTeServicos\"");
    EXPECT_EQ(ErroDFe([&] { Ler(ini, "", "SP", false, "x", 4); }), "ModeloDFe não pode ser vazio");
    EXPECT_EQ(ErroDFe([&] { Ler(ini, "CTe", "", false, "x", 4); }), "UF não pode ser vazia");
}

TEST(FiscServicosIni, SessoesWsdlESoapActionDaoOperacaoEAcao) {
    TServicosIni ini;
    // WSDL and SoapAction name two further sections, in which the same service is looked up for
    // its operation and its action.
    ini.Carregar("[CTe_SP_P]\r\nWSDL=Op\r\nSoapAction=Act\r\nsrv_4.00=https://h/x\r\n"
                 "[Op]\r\nsrv_4.00=opX\r\n[Act]\r\nsrv=acaoSemVersao\r\n");
    auto b = Ler(ini, "CTe", "SP", true, "srv", 4.00);
    EXPECT_EQ(b.url, "https://h/x");
    EXPECT_EQ(b.servico, "opX");
    // [Act] has no versioned key, so the bare srv answers: the fallback holds in these sections
    // too.
    EXPECT_EQ(b.soap, "acaoSemVersao");
}

// The sample shipped beside the client: its comments say where it goes and
// what it does, and read as a services file it gives every address of the
// built-in table; an edited copy (one section pointed elsewhere) changes
// that section only.
TEST(FiscServicosIni, OExemploDistribuidoEhATabelaEmbutidaComentada) {
    struct Caso {
        const char* recurso; const char* modelo; const char* uf; bool producao; const char* servico; double versao;
        const char* arquivo;
    };
    // The rows cover the three tables and the three kinds of lookup: a key in the section itself,
    // one reached through Usar (AC) and one without a version (URL-QRCode).
    const Caso casos[] = {
        {"FiscCTeServicos", "CTe", "SP", false, "CTeRecepcaoSinc", 4.00, "FiscCTeServicos.ini"},
        {"FiscCTeServicos", "CTeOS", "SP", false, "CTeRecepcaoOS", 4.00, "FiscCTeServicos.ini"},
        {"FiscCTeServicos", "CTe", "AC", true, "CTeStatusServico", 4.00, "FiscCTeServicos.ini"},
        {"FiscCTeServicos", "CTe", "SP", false, "URL-QRCode", 0, "FiscCTeServicos.ini"},
        {"ZEDuDODiZodivadu", "MDFe", "SP", false, "MDFeRecepcaoSinc", 3.00, "ZEDuDODiZodivadu.ini"},
        {"ZEDuDODiZodivadu", "MDFe", "MT", true, "RecepcaoEvento", 3.00, "ZEDuDODiZodivadu.ini"},
        {"FiscANeServicos", "ANe", "ATM", false, "ANeAverbacao", 2.00, "FiscANeServicos.ini"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.recurso) + " " + c.uf + " " + c.servico);
        const auto exemplo = ExemploArquivoServicos(c.recurso);
        ASSERT_TRUE(exemplo);
        // It says what it is, that it goes to the client's folder and replaces the table whole.
        EXPECT_EQ(exemplo->rfind("; =", 0), 0u);
        for (const char* trecho : {c.arquivo, "pasta do cliente", "SUBSTITUI a tabela embutida inteira", "Seções:"})
            EXPECT_NE(exemplo->find(trecho), std::string::npos) << trecho;
        // With CR LF endings even a blank line reads as CR LF CR LF, so two line feeds in a row
        // would mean a line that lacks its CR.
        EXPECT_EQ(exemplo->find("\n\n"), std::string::npos) << "every line ends in CR LF";
        TServicosIni lido;
        lido.Carregar(*exemplo);
        const auto embutida = Embutido(c.recurso);
        const auto e = Ler(embutida, c.modelo, c.uf, c.producao, c.servico, c.versao, c.arquivo);
        const auto x = Ler(lido, c.modelo, c.uf, c.producao, c.servico, c.versao, c.arquivo);
        // Without this, two lookups that both found nothing would pass as equal.
        EXPECT_FALSE(e.url.empty());
        EXPECT_EQ(x.url, e.url);
        EXPECT_EQ(x.versao, e.versao);
    }
    EXPECT_FALSE(ExemploArquivoServicos("FiscServicos"));

    // The README's example: SP homologation pointed at another server.
    auto texto = *ExemploArquivoServicos("FiscCTeServicos");
    const std::string secao = "\r\n[CTe_SP_H]\r\n";   // the section, not the comment's example
    const auto onde = texto.find(secao);
    ASSERT_NE(onde, std::string::npos);
    // The match begins at the CR LF before the key; adding 2 puts chave on the key's first letter.
    const auto chave = texto.find("\r\nCTeRecepcaoSinc_4.00=", onde) + 2;
    // The key must come before the next section header, or the edit would land in another section.
    // Searching from onde + 1 skips this section's own header.
    ASSERT_LT(chave, texto.find("\r\n[", onde + 1));
    // The length runs up to the CR, so the whole line is replaced and its line ending stays.
    texto.replace(chave, texto.find("\r\n", chave) - chave,
                  "CTeRecepcaoSinc_4.00=https://127.0.0.1:8443/SP/CTeRecepcaoSinc_4.00");
    TServicosIni editado;
    editado.Carregar(texto);
    EXPECT_EQ(Ler(editado, "CTe", "SP", false, "CTeRecepcaoSinc", 4.00).url,
              "https://127.0.0.1:8443/SP/CTeRecepcaoSinc_4.00");
    // The production section of the same state has to keep the built-in address, which shows that
    // the edit reached homologation alone.
    EXPECT_EQ(Ler(editado, "CTe", "SP", true, "CTeRecepcaoSinc", 4.00).url,
              Ler(Embutido("FiscCTeServicos"), "CTe", "SP", true, "CTeRecepcaoSinc", 4.00).url);
}
