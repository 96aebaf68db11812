#include "common/ArquivosDoPrograma.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"

using namespace trandor;
using trandor::test::TempDir;
namespace fs = std::filesystem;

namespace {

void cria(const fs::path& arquivo)
{
    fs::create_directories(arquivo.parent_path());
    std::ofstream(arquivo) << "{}";
}

// A program in <prefix>/bin finds its files beside it first, then in
// <prefix>/share/trandor; when neither has one, the place beside the program.
TEST(ArquivosDoPrograma, BesideTheProgramThenTheInstalledDataFolder)
{
    TempDir dir;
    const fs::path bin = dir / "usr" / "bin";
    fs::create_directories(bin);
    const fs::path dados = dir / "usr" / "share" / "trandor";
    ASSERT_EQ(PastasDoPrograma(bin), (std::vector<fs::path>{bin, dados}));

    EXPECT_EQ(ArquivoDoPrograma("Schemas", bin), bin / "Schemas");   // none: where it belongs
    fs::create_directories(dados / "Schemas" / "PL_CTe_400");
    cria(dados / "Report" / "DACTE_RETRATO.json");
    EXPECT_EQ(ArquivoDoPrograma("Schemas", bin), dados / "Schemas");
    EXPECT_EQ(ArquivoDoPrograma("Report/DACTE_RETRATO.json", bin), dados / "Report" / "DACTE_RETRATO.json");
    fs::create_directories(bin / "Schemas");
    EXPECT_EQ(ArquivoDoPrograma("Schemas", bin), bin / "Schemas");
    EXPECT_EQ(ArquivoDoPrograma("Report/DACTE_OS.json", bin), bin / "Report" / "DACTE_OS.json");
}

// A template the user put in the home's Report/ is taken before the shipped
// one; a home without it (or with a folder of that name) gives the shipped one.
TEST(ArquivosDoPrograma, TheUsersTemplateInTheHomeComesFirst)
{
    TempDir home;
    const fs::path rel = fs::path("Report") / "DACTE_RETRATO.json";
    EXPECT_EQ(ArquivoDoUsuarioOuDoPrograma(home.path(), rel), ArquivoDoPrograma(rel));
    EXPECT_EQ(ArquivoDoUsuarioOuDoPrograma({}, rel), ArquivoDoPrograma(rel));
    fs::create_directories(home / "Report" / "DACTE_RETRATO.json");   // a folder is not a template
    EXPECT_EQ(ArquivoDoUsuarioOuDoPrograma(home.path(), rel), ArquivoDoPrograma(rel));
    fs::remove(home / rel);
    cria(home / rel);
    EXPECT_EQ(ArquivoDoUsuarioOuDoPrograma(home.path(), rel), home / rel);
}

} // namespace
