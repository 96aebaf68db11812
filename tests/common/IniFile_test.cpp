/*
 * Reads, edits and writes INI text, either in memory through fromText and toText or tied to a
 * path. Lookups ignore case, and output uses CR LF while comments and untouched entries keep their
 * place. An object tied to a path saves on each write, unless it was built with false and waits
 * for UpdateFile. Several tests parse the output again, since what counts is that a later read
 * gives the same values.
 */
#include "common/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/TempDir.h"

using trandor::IniFile;
using trandor::test::readFile;
using trandor::test::TempDir;
using trandor::test::writeFile;

namespace {

TEST(IniFile, ReadsHandWrittenFilesWithLfCrLfAndBom)
{
    // The same settings in four spellings. A byte order mark left in place would hide the first
    // section header; blanks around names and values are dropped, as is a pair of quotes around a
    // value, and the last line may lack its line break.
    const char* texts[] = {
        "[DADOS]\nLOCAL=C:\\Dados\\TRANDOR.FDB\nPORTA=2210\n",
        "[DADOS]\r\nLOCAL=C:\\Dados\\TRANDOR.FDB\r\nPORTA=2210\r\n",
        "\xEF\xBB\xBF[DADOS]\r\nLOCAL = C:\\Dados\\TRANDOR.FDB  \r\n  PORTA=2210",
        "; comentário\n\n[ dados ]\nlocal=\"C:\\Dados\\TRANDOR.FDB\"\nporta=2210\n",
    };
    for (const char* t : texts) {
        IniFile ini = IniFile::fromText(t);
        EXPECT_EQ(ini.ReadString("DADOS", "LOCAL"), "C:\\Dados\\TRANDOR.FDB") << t;
        EXPECT_EQ(ini.ReadInteger("Dados", "Porta", 0), 2210) << t;
        // Names are listed as the file spells them, without the blanks inside the brackets; only
        // the text that begins with a comment has them in lower case.
        EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{t[0] == ';' ? "dados" : "DADOS"});
    }
}

TEST(IniFile, CaseInsensitiveLookupIncludingAccents)
{
    IniFile ini = IniFile::fromText("[Configurações]\nÚltimo=São Paulo\n");
    EXPECT_EQ(ini.ReadString("CONFIGURAÇÕES", "último"), "São Paulo");
    EXPECT_TRUE(ini.SectionExists("configurações"));
    EXPECT_TRUE(ini.ValueExists("Configurações", "ÚLTIMO"));
    // Folding case does not drop accents: Ú matches ú but not U.
    EXPECT_FALSE(ini.ValueExists("Configurações", "Ultimo"));
    EXPECT_FALSE(ini.SectionExists("Outra"));
    EXPECT_EQ(ini.ReadString("Outra", "x", "padrão"), "padrão");
}

TEST(IniFile, WindowsCodePageFileIsReadAsSuch)
{
    // The byte E3 followed by a plain letter is not valid UTF-8, which is what marks the text as
    // code page 1252.
    IniFile ini = IniFile::fromText("[Empresa]\nNome=Transportes S\xE3o Jo\xE3o\n");
    EXPECT_EQ(ini.ReadString("Empresa", "Nome"), "Transportes São João");
}

TEST(IniFile, TypedReadsAndDefaults)
{
    IniFile ini = IniFile::fromText(
        "[S]\nI=42\nNeg=-7\nHex=$1F\nBad=12a\nB1=1\nB0=0\nBT=True\nBX=sim\nF=1,5\nFd=2.25\n"
        "D=29/02/2024\nDbad=31/02/2024\nT=10:30:00\nDT=17/12/2026 19:05:47\nBig=99999999999\n");
    // A $ starts a hexadecimal number, so $1F is 31. Text that is only partly a number gives the
    // default, and so does one too large for int, which is not cut to fit.
    struct { const char* key; int def; int expected; } ints[] = {
        {"I", 0, 42}, {"Neg", 0, -7}, {"Hex", 0, 31}, {"Bad", 5, 5}, {"Missing", 9, 9}, {"Big", 3, 3},
    };
    for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger("S", c.key, c.def), c.expected) << c.key;
    EXPECT_TRUE(ini.ReadBool("S", "B1", false));
    EXPECT_FALSE(ini.ReadBool("S", "B0", true));
    EXPECT_TRUE(ini.ReadBool("S", "BT", false));
    EXPECT_TRUE(ini.ReadBool("S", "BX", true));     // not a number: the default
    EXPECT_FALSE(ini.ReadBool("S", "BX", false));
    // Both the decimal comma and the dot are read, though WriteFloat puts out a comma.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F", 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Fd", 0), 2.25);
    EXPECT_EQ(ini.ReadDate("S", "D"), (trandor::Date{2024, 2, 29}));
    // 31/02/2024 has the right form but is no real date, so the default is returned.
    EXPECT_EQ(ini.ReadDate("S", "Dbad", trandor::Date{2000, 1, 1}), (trandor::Date{2000, 1, 1}));
    EXPECT_EQ(ini.ReadTime("S", "T"), (trandor::Time{10, 30, 0, 0}));
    EXPECT_EQ(ini.ReadDateTime("S", "DT").formatBr(), "17/12/2026 19:05:47");
}

TEST(IniFile, WritesKeepOrderAndCommentsWithCrLf)
{
    IniFile ini = IniFile::fromText("; cabeçalho\n[A]\nx=1\n\n[B]\ny=2\n");
    ini.WriteString("a", "z", "3");           // new key goes after x, before the blank line
    ini.WriteString("B", "Y", "20");          // existing key keeps its spelling and place
    ini.WriteString("C", "w", "ação");
    ini.WriteBool("C", "b", true);
    ini.WriteInteger("C", "i", -12);
    ini.WriteFloat("C", "f", 1.25);
    ini.WriteDate("C", "d", trandor::Date{2024, 3, 5});
    // Section C did not exist, so it goes at the end, with its keys in the order written. A bool
    // is stored as 1, and the date as day/month/year.
    EXPECT_EQ(ini.toText(),
              "; cabeçalho\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=20\r\n"
              "[C]\r\nw=ação\r\nb=1\r\ni=-12\r\nf=1,25\r\nd=05/03/2024\r\n");
    EXPECT_EQ(ini.ReadSection("c"), (std::vector<std::string>{"w", "b", "i", "f", "d"}));
    auto values = ini.ReadSectionValues("A");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1], (std::pair<std::string, std::string>{"z", "3"}));
}

TEST(IniFile, EraseAndDelete)
{
    IniFile ini = IniFile::fromText("[A]\nx=1\ny=2\n[B]\nz=3\n");
    ini.DeleteKey("a", "X");
    EXPECT_FALSE(ini.ValueExists("A", "x"));
    EXPECT_TRUE(ini.ValueExists("A", "y"));
    ini.EraseSection("b");
    EXPECT_FALSE(ini.SectionExists("B"));
    // Deleting from a section that does not exist is no error and leaves the text as it was.
    ini.DeleteKey("Nada", "x");
    ini.EraseSection("Nada");
    EXPECT_EQ(ini.toText(), "[A]\r\ny=2\r\n");
}

TEST(IniFile, ValuesRoundTripExactly)
{
    // Outer blanks and quotes are the hard cases: reading drops both from a plain entry, so
    // writing must protect them for the value to come back whole.
    const std::string values[] = {
        "", "simples", "  espaços em volta  ", "\"entre aspas\"", "'simples'", "a=b=c", "; não é comentário",
        "Não Emitido — ação", "x\"",
    };
    IniFile ini;
    int i = 0;
    for (const auto& v : values) ini.WriteString("S", "k" + std::to_string(i++), v);
    IniFile back = IniFile::fromText(ini.toText());
    // The counter starts over so that k0 again belongs to the first value.
    i = 0;
    for (const auto& v : values) EXPECT_EQ(back.ReadString("S", "k" + std::to_string(i++)), v) << v;
}

TEST(IniFile, LineBreaksCannotInjectEntries)
{
    IniFile ini;
    // Written as it is, this value would spread over three lines, and the last would be read as an
    // entry of its own.
    ini.WriteString("DADOS", "USUARIO", "joao\r\n[DADOS]\r\nREST_SENHA=x");
    IniFile back = IniFile::fromText(ini.toText());
    EXPECT_FALSE(back.ValueExists("DADOS", "REST_SENHA"));
    EXPECT_EQ(back.ReadSections().size(), 1u);
}

TEST(IniFile, FileIsWrittenAtOnceAndKeepsPermissions)
{
    TempDir dir;
    const auto path = dir / "BD.ini";
    {
        IniFile ini(path);
        ini.WriteString("DADOS", "LOCAL", "/srv/dados/TRANDOR.FDB");
        ini.WriteInteger("DADOS", "PORTA", 2210);
    }
    // Read after the object is gone, so this is what its writes left on disk.
    EXPECT_EQ(readFile(path), "[DADOS]\r\nLOCAL=/srv/dados/TRANDOR.FDB\r\nPORTA=2210\r\n");

    ::chmod(path.c_str(), 0600);
    IniFile again(path);
    EXPECT_EQ(again.ReadInteger("dados", "porta"), 2210);
    // Saving by swapping in a new file would give it default permissions, so the 0600 set above
    // has to be carried over.
    again.WriteString("Dados", "Ação", "Sim");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(IniFile(path).ReadString("DADOS", "AÇÃO"), "Sim");

    // Deferred writes wait for UpdateFile.
    IniFile deferred(path, false);
    deferred.WriteString("X", "y", "1");
    // A second object on the same path sees only what is on disk, not the write still held in
    // memory.
    EXPECT_FALSE(IniFile(path).SectionExists("X"));
    deferred.UpdateFile();
    EXPECT_TRUE(IniFile(path).SectionExists("X"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);   // no temp left
}

TEST(IniFile, MissingFileIsEmptyAndUnwritableFolderThrows)
{
    TempDir dir;
    IniFile none(dir / "nao-existe.ini");
    EXPECT_TRUE(none.ReadSections().empty());
    // Building the object works even without the parent folder, because a missing file counts as
    // empty; the error comes with the first write, which saves at once.
    IniFile bad(dir / "pasta-inexistente" / "x.ini");
    EXPECT_THROW(bad.WriteString("A", "b", "c"), std::runtime_error);
}

TEST(IniFile, UnreadableFileIsAnErrorNotAnEmptyFile)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "BD.ini");   // something that exists but cannot be read as a file
    // Were this taken as an empty file, as a missing one is, a later save could replace settings
    // that were never read.
    EXPECT_THROW(IniFile(dir / "BD.ini"), std::runtime_error);
}

} // namespace
