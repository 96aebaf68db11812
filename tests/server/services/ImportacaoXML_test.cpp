// What the importers share: the upload form read straight from the request's
// text, and what an import is charged against the listener's memory budget
// (about twice its upload, where the listener's general weight charges 32
// times, which left a large import alone and the rest refused 503).
#include "server/core/CustoRequisicao.h"
#include "server/services/uSMImportacaoXML.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

using trandor::server::BytesDoUpload;
using trandor::server::CustoImportacao;
using trandor::server::CustoRequisicao;

namespace {

// The form as the client writes it: every byte as decimal text, ", " between.
// The count is the number of bytes unless given (a number, or a text).
std::string Upload(const std::string& bytes, const nlohmann::json& nome = "a.xml", nlohmann::json conta = nullptr)
{
    std::string texto;
    for (unsigned char c : bytes)
        texto += (texto.empty() ? "" : ", ") + std::to_string(c);
    if (conta.is_null())
        conta = bytes.size();
    return nlohmann::json::array({texto, conta, nome}).dump();
}

} // namespace

TEST(BytesDoUpload, LeOArquivoDoFormularioDoCliente)
{
    const std::string xml = std::string("<?xml version=\"1.0\"?>\r\n<CTe>S\xC3\xA3o Jos\xC3\xA9 ") + '\0' + " \xFF</CTe>";
    const std::string todos = [] {
        std::string b;
        for (int i = 0; i < 256; ++i)
            b += static_cast<char>(i);
        return b;
    }();
    const struct {
        const char* nome;
        std::string corpo;
        std::optional<std::string> bytes;
    } casos[] = {
        {"o XML", Upload(xml), xml},
        {"todos os bytes", Upload(todos), todos},
        {"nome com acento escapado", Upload(xml, "S\xC3\xA3o.xml"), xml},
        {"contagem como texto", Upload(xml, "a.xml", std::to_string(xml.size())), xml},
        {"espaços em volta", "  [ \"60, 97 ,47,62\" , 4 , \"a.xml\" ]  ", std::string("<a/>")},
        {"texto com escapes JSON", R"(["\u0036\u0030, 62", 2, "a.xml"])", std::string("<>")},
        {"contagem menor: os primeiros bytes", Upload("<a/>", "a.xml", 2), std::string("<a")},
        {"vazio", Upload(""), std::string()},
        {"contagem maior que os bytes", Upload("<a/>", "a.xml", 5), std::nullopt},
        {"contagem negativa", R"(["60", -1, "a.xml"])", std::nullopt},
        {"byte acima de 255", R"(["60, 256", 2, "a.xml"])", std::nullopt},
        {"peça que não é número", R"(["60, x", 2, "a.xml"])", std::nullopt},
        {"número com sinal", R"(["60, -6", 2, "a.xml"])", std::nullopt},
        {"sem o nome", R"(["60", 1])", std::nullopt},
        {"nome que não é texto", R"(["60", 1, 7])", std::nullopt},
        {"elemento a mais", R"(["60", 1, "a.xml", 1])", std::nullopt},
        {"objeto", R"({"a":"60"})", std::nullopt},
        {"texto que não é JSON", "60, 61", std::nullopt},
        {"JSON cortado", R"(["60, 61)", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(BytesDoUpload(c.corpo), c.bytes) << c.nome;
}

TEST(CustoImportacao, UmaImportacaoPagaOQueUsa)
{
    const std::size_t mb = 1u << 20;
    const struct {
        const char* verbo;
        const char* caminho;
        std::size_t custo;
    } casos[] = {
        // The upload form: about twice itself (its text, then the import's peak).
        {"POST", "/datasnap/rest/TfSMCTe/%22ImportaCTe_ArquivoXML%22/5", 2 * 30 * mb},
        {"POST", "/datasnap/rest/tfsmcte/%22importacte_arquivoxml%22/5", 2 * 30 * mb},
        {"POST", "/datasnap/rest/TfSMMDFe/%22ImportaMDFe_ArquivoXML%22/5", 2 * 30 * mb},
        // The XML as its own text: the request, the argument and the import's peak.
        {"GET", "/datasnap/rest/TfSMCTe/ImportaCTe/5/%3CcteProc%3E", 10 * 30 * mb},
        {"GET", "/datasnap/rest/TfSMCTe/ImportaEvento/5/%3CprocEventoCTe%3E", 10 * 30 * mb},
        {"POST", "/datasnap/rest/TfSMMDFe/ImportaMDFe/5", 10 * 30 * mb},
        // Anything else keeps the listener's own weight.
        {"POST", "/datasnap/rest/TfSMCTe/CTe", 0},
        {"POST", "/datasnap/rest/TfSMClientes/%22ImportaCTe_ArquivoXML%22/5", 0},
        {"GET", "/datasnap/rest/TfSMCTe", 0},
        {"GET", "/outro/rest/TfSMCTe/ImportaCTe/5", 0},
        {"GET", "/", 0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(CustoImportacao(c.verbo, c.caminho, 30 * mb), c.custo) << c.verbo << " " << c.caminho;
        // The server's listener asks the classes through this.
        EXPECT_EQ(CustoRequisicao(c.verbo, c.caminho, 30 * mb), c.custo) << c.verbo << " " << c.caminho;
    }
    // No size can wrap the charge.
    EXPECT_EQ(CustoImportacao("POST", "/datasnap/rest/TfSMCTe/%22ImportaCTe_ArquivoXML%22/5", SIZE_MAX), SIZE_MAX);
    EXPECT_EQ(CustoImportacao("GET", "/datasnap/rest/TfSMCTe/ImportaCTe/5/x", SIZE_MAX / 3), SIZE_MAX);
}
