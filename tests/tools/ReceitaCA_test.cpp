// The README's recipe for the ICP-Brasil bundle (CA_ICP_BRASIL), taken from
// the README as it is and run in a shell the way an IT person runs it: in a
// folder holding only DER ".crt" files, only PEM ".cer" files, both kinds,
// and run a second time there; and in a folder with none.
#include "tests/support/Executa.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using trandor::test::TempDir;

namespace {

std::string le(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

using trandor::test::executa;
using trandor::test::Saida;

// The indented block of the README after "make the\nbundle with".
std::string receita()
{
    const std::string readme = le(fs::path(TRANDOR_SOURCE_DIR) / "README.md");
    auto i = readme.find("bundle with\n\n");
    if (i == std::string::npos)
        return {};
    i += 13;
    std::string r;
    std::istringstream linhas(readme.substr(i));
    for (std::string l; std::getline(linhas, l);) {
        if (l.rfind("    ", 0) != 0)
            break;
        r += l.substr(4) + "\n";
    }
    return r;
}

int certificados(const std::string& pem)
{
    int n = 0;
    for (auto i = pem.find("-----BEGIN CERTIFICATE-----"); i != std::string::npos;
         i = pem.find("-----BEGIN CERTIFICATE-----", i + 1))
        ++n;
    return n;
}

// A certificate authority of the test, written as DER (".crt") or PEM.
void ac(const fs::path& pasta, const std::string& nome, bool der)
{
    const fs::path pem = pasta / (nome + ".tmp.pem");
    const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=" + nome + "' -keyout '" +
                            (pasta / (nome + ".key")).string() + "' -out '" + pem.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const fs::path destino = pasta / (nome + (der ? ".crt" : ".cer"));
    if (der)
        ASSERT_EQ(std::system(("openssl x509 -in '" + pem.string() + "' -outform DER -out '" + destino.string() + "'")
                                  .c_str()),
                  0);
    else
        fs::copy_file(pem, destino);
    fs::remove(pem);
    fs::remove(pasta / (nome + ".key"));
}

TEST(ReceitaCA, BuildsTheBundleWithEitherKindOfFileAndWhenRunTwice)
{
    const std::string r = receita();
    ASSERT_NE(r.find("icp-brasil.pem"), std::string::npos) << "no recipe in the README:\n" << r;
    struct Caso {
        const char* nome;
        std::vector<std::pair<std::string, bool>> arquivos;   // name, DER
    } casos[] = {
        {"only DER .crt", {{"raiz", true}, {"intermediaria", true}}},
        {"only PEM .cer", {{"raiz", false}, {"intermediaria", false}}},
        {"both", {{"raiz", true}, {"intermediaria", false}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TempDir t;
        for (const auto& [nome, der] : c.arquivos)
            ac(t.path(), nome, der);
        std::ofstream(t.path() / "receita.sh") << r;
        for (int vez = 1; vez <= 2; ++vez) {
            const Saida s = executa("cd '" + t.path().string() + "' && bash -e receita.sh");
            EXPECT_EQ(s.status, 0) << "run " << vez << ":\n" << s.texto;
            EXPECT_EQ(s.texto.find("Unable to load"), std::string::npos) << "run " << vez << ":\n" << s.texto;
            EXPECT_EQ(s.texto.find("input file is output file"), std::string::npos) << s.texto;
            EXPECT_EQ(certificados(le(t.path() / "icp-brasil.pem")), 2) << "run " << vez;
        }
        // What the server reads: every certificate of the bundle loads.
        const Saida v = executa("openssl crl2pkcs7 -nocrl -certfile '" + (t.path() / "icp-brasil.pem").string() +
                                "' | openssl pkcs7 -print_certs -noout");
        EXPECT_EQ(v.status, 0) << v.texto;
        EXPECT_NE(v.texto.find("CN = raiz"), std::string::npos) << v.texto;
        EXPECT_NE(v.texto.find("CN = intermediaria"), std::string::npos) << v.texto;
    }
}

// In a folder with no certificate file the recipe says so and makes no
// bundle (an empty one would be read as a chain that trusts nothing).
TEST(ReceitaCA, AFolderWithoutCertificatesMakesNoBundleAndSaysSo)
{
    const std::string r = receita();
    TempDir t;
    std::ofstream(t.path() / "receita.sh") << r;
    const Saida s = executa("cd '" + t.path().string() + "' && bash -e receita.sh");
    EXPECT_EQ(s.status, 0) << s.texto;
    EXPECT_NE(s.texto.find("Nenhum certificado"), std::string::npos) << s.texto;
    EXPECT_EQ(s.texto.find("No such file"), std::string::npos) << s.texto;
    EXPECT_FALSE(fs::exists(t.path() / "icp-brasil.pem"));
}

} // namespace
