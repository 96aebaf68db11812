// Settings in BD.ini, the server folders, the shared types and the small
// routines of the server-class base.
#include "server/core/ContextoServidor.h"
#include "server/core/LogServidor.h"
#include "server/core/uConfigServidor.h"
#include "server/core/uGlobaisServidor.h"
#include "server/core/uQuorvelTipos.h"
#include "server/core/uServerMethods.h"

#include "common/IniFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

namespace fs = std::filesystem;
using namespace trandor::server;
using trandor::test::TempDir;

namespace {

// Checks the reading and saving of BD.ini, the server folders, the log file and the small JSON
// helpers against real files in temporary folders. Most settings tests take one path:
// DiretoriosServidor::de names the paths under a home, the test puts a BD.ini there or leaves it
// out, CarregaConfigServidor or GravaPortaLocal runs on it, and the outcome is read from the
// returned settings or back from the file. Settings that cannot serve surface as ErroInicio, whose
// text is compared. The log path, the server context, the working directory and
// TRANDOR_SERVER_LOG_SQL belong to the whole process, so the tests that change them reset them
// before ending.
TEST(QuorvelTipos, StatusTexts)
{
    struct Caso {
        const char* letra;
        const char* texto;
    } casos[] = {{"U", "Em Uso"}, {"D", "Disponível"}, {"A", "Emitido"}, {"S", "Emitido em Modo Simulação"},
                 {"C", "Cancelado"}, {"E", "Encerrado"}, {"I", "Inutilizado"}, {"N", "Não Emitido"},
                 {"u", ""}, {"B", ""}, {"", ""}, {"UU", ""}};
    // The match is exact: a lower-case "u", an unknown letter, an empty text and the doubled "UU"
    // all give an empty text, not an error.
    for (const auto& c : casos)
        EXPECT_EQ(StatusNumeracaoTexto(c.letra), c.texto) << c.letra;
    // Pins the numbers behind the names, so an enumerator slipped in earlier in the list, which
    // would shift them to 9 and 12, fails here.
    EXPECT_EQ(static_cast<int>(TControleFrota::TControleFrota_Revisao), 8);
    EXPECT_EQ(static_cast<int>(TControleFrota::TControleFrota_CtrlViag), 11);
}

TEST(Diretorios, CreatedUnderTheHome)
{
    TempDir t;
    auto d = DiretoriosServidor::de(t.path() / "casa");
    CriaDiretoriosServidor(d);
    // The test made neither "casa" nor "XML", so the call has to create missing parents as well,
    // down to the nested XML/Rejeitadas.
    for (const char* p : {"Remessa", "Backups", "Config", "Retorno", "Temporários", "Exportações", "XML/Rejeitadas"})
        EXPECT_TRUE(fs::is_directory(t.path() / "casa" / p)) << p;
    EXPECT_TRUE(ForcaDiretorio(t.path() / "a" / "b" / "c"));
    trandor::test::writeFile(t.path() / "arquivo", "x");
    // A plain file stands where a parent folder is needed, so the folder cannot be made; the
    // failure comes back as false, not as an exception.
    EXPECT_FALSE(ForcaDiretorio(t.path() / "arquivo" / "sub"));
    // A home given explicitly is returned unchanged, even though this folder does not exist.
    EXPECT_EQ(ResolveHomeServidor(t.path() / "h"), t.path() / "h");
}

// Gives just the nine permission bits. When stat fails the zeroed struct yields 0, so a missing
// file also fails a comparison with 0600.
mode_t modo(const fs::path& p)
{
    struct stat st{};
    ::stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

TEST(ConfigServidor, MissingFileIsWrittenWithARandomAccount)
{
    TempDir t;
    auto d = DiretoriosServidor::de(t.path());
    // With no BD.ini this one call both writes the file and returns the settings, so the values
    // are checked in the struct and again through a separate IniFile.
    auto c = CarregaConfigServidor(d);
    EXPECT_EQ(c.porta, 2210);
    EXPECT_EQ(c.local, (t.path() / "dados" / "TRANDOR.FDB").string());
    EXPECT_EQ(c.restUsuario, "trandor");
    EXPECT_EQ(c.restSenha.size(), 24u);
    EXPECT_EQ(c.limiteConexoes, 1000);   // a few hundred staff
    // The file holds the account's password as readable text, so only its owner may read or write
    // it.
    EXPECT_EQ(modo(d.arquivoBD()), 0600u);
    trandor::IniFile ini(d.arquivoBD());
    EXPECT_EQ(ini.ReadString("DADOS", "PORTA"), "2210");
    EXPECT_EQ(ini.ReadString("DADOS", "REST_SENHA"), c.restSenha);
    // The next start reads the same account back.
    auto c2 = CarregaConfigServidor(d);
    EXPECT_EQ(c2.restSenha, c.restSenha);
    EXPECT_NE(SenhaAleatoria(), SenhaAleatoria());
}

TEST(ConfigServidor, MissingAccountIsAddedToAnExistingFile)
{
    TempDir t;
    auto d = DiretoriosServidor::de(t.path());
    // PORTA and LOCAL are there but the account is not, and the file starts readable by everyone:
    // the load must keep the first two, add the account and narrow the mode to 0600.
    trandor::test::writeFile(d.arquivoBD(), "[DADOS]\r\nPORTA=1990\r\nLOCAL=/x/y.fdb\r\n");
    ::chmod(d.arquivoBD().c_str(), 0644);
    auto c = CarregaConfigServidor(d);
    EXPECT_EQ(c.porta, 1990);
    EXPECT_EQ(c.local, "/x/y.fdb");
    EXPECT_FALSE(c.restSenha.empty());
    EXPECT_EQ(modo(d.arquivoBD()), 0600u);
    // Looks in the raw file, since a password that lived only in the returned settings would
    // change at the next start.
    EXPECT_NE(trandor::test::readFile(d.arquivoBD()).find("REST_SENHA=" + c.restSenha), std::string::npos);
}

TEST(ConfigServidor, MissingPortOrDatabaseStopsTheStart)
{
    // A PORTA of blanks counts as missing, not as invalid. Under [OUTRA] both values are out of
    // reach and the port is the one reported, so the port is checked before the database.
    struct Caso {
        const char* ini;
        const char* msg;
    } casos[] = {
        {"[DADOS]\r\nLOCAL=/x.fdb\r\n", "Porta não informada"},
        {"[DADOS]\r\nPORTA=  \r\nLOCAL=/x.fdb\r\n", "Porta não informada"},
        {"[DADOS]\r\nPORTA=1990\r\n", "Diretorio de Banco de Dados nao informado"},
        {"[DADOS]\r\nPORTA=1990\r\nLOCAL=\r\n", "Diretorio de Banco de Dados nao informado"},
        {"[OUTRA]\r\nPORTA=1990\r\n", "Porta não informada"},
        {"[DADOS]\r\nPORTA=abc\r\nLOCAL=/x.fdb\r\n", "Porta inválida: abc"},
    };
    for (const auto& c : casos) {
        // A fresh home for each case, as a load may write to BD.ini and one case must not inherit
        // the file of another.
        TempDir t;
        auto d = DiretoriosServidor::de(t.path());
        trandor::test::writeFile(d.arquivoBD(), c.ini);
        try {
            CarregaConfigServidor(d);
            // Reached only when the load accepted the settings; it records the failure and lets
            // the remaining cases run.
            ADD_FAILURE() << c.ini;
        } catch (const ErroInicio& e) {
            EXPECT_EQ(std::string(e.what()), c.msg);
        }
    }
}

TEST(ConfigServidor, CommandLineWinsAndOptionalKeys)
{
    TempDir t;
    auto d = DiretoriosServidor::de(t.path());
    // Both files must exist, because the load looks for them. Their content is a lone "x", so it
    // does not go as far as parsing a certificate.
    const std::string cert = (t.path() / "c.pem").string(), chave = (t.path() / "k.pem").string();
    trandor::test::writeFile(cert, "x");
    trandor::test::writeFile(chave, "x");
    trandor::test::writeFile(d.arquivoBD(),
                             "[DADOS]\r\nREST_USUARIO=u\r\nREST_SENHA=p\r\nTLS_CERTIFICADO=" + cert + "\r\nTLS_CHAVE=" +
                                 chave + "\r\n"
                                 "DBA_USUARIO=ADM\r\nDBA_SENHA=s\r\nLIMITE_CORPO_MB=2\r\nLIMITE_CONEXOES=300\r\n");
    // The file above has neither PORTA nor LOCAL, which alone would stop the start; the values
    // given here fill both.
    SubstituicoesInicio s;
    s.porta = 3000;
    s.banco = "servidor/3050:/dados/x.fdb";
    auto c = CarregaConfigServidor(d, s);
    EXPECT_EQ(c.porta, 3000);
    EXPECT_EQ(c.local, "servidor/3050:/dados/x.fdb");
    EXPECT_EQ(c.restUsuario, "u");
    EXPECT_EQ(c.restSenha, "p");
    EXPECT_EQ(c.tlsCertificado, cert);
    EXPECT_EQ(c.tlsChave, chave);
    EXPECT_EQ(c.dbaUsuario, "ADM");
    EXPECT_EQ(c.dbaSenha, "s");
    // The key is in megabytes and the setting in bytes: 2 becomes 2 << 20, that is 2097152.
    EXPECT_EQ(c.limiteCorpo, 2u << 20);
    EXPECT_EQ(c.limiteConexoes, 300);
    // Saving replaces only the port and the database; the password read back below shows that the
    // other keys survive.
    GravaPortaLocal(d.arquivoBD(), "1991", "/novo.fdb");
    trandor::IniFile ini(d.arquivoBD());
    EXPECT_EQ(ini.ReadString("DADOS", "PORTA"), "1991");
    EXPECT_EQ(ini.ReadString("DADOS", "LOCAL"), "/novo.fdb");
    EXPECT_EQ(ini.ReadString("DADOS", "REST_SENHA"), "p");
}

// Every file path of BD.ini is taken from the server's home folder when it
// is relative, whatever folder the server was started from; absolute paths
// and databases of another machine stay as written.
TEST(ConfigServidor, EveryPathIsRelativeToTheHome)
{
    TempDir t, outra;
    auto d = DiretoriosServidor::de(t.path() / "casa");
    fs::create_directories(d.ExeDiretorio / "tls");
    trandor::test::writeFile(d.ExeDiretorio / "tls" / "srv.pem", "x");
    trandor::test::writeFile(d.ExeDiretorio / "tls" / "srv.key", "x");
    const fs::path antes = fs::current_path();
    // Moves the process to an unrelated folder, so a path resolved against the working directory
    // instead of the home would come out different and fail.
    fs::current_path(outra.path());
    struct Caso {
        // The resolved path is also normalised: "./x/../dados/C.FDB" becomes dados/C.FDB under the
        // home although no folder x exists. A host in front of the colon, with or without a port,
        // keeps the text untouched.
        std::string local, esperado;
    } casos[] = {
        {"dados/B.FDB", (d.ExeDiretorio / "dados" / "B.FDB").string()},
        {"./x/../dados/C.FDB", (d.ExeDiretorio / "dados" / "C.FDB").string()},
        {(t.path() / "abs.fdb").string(), (t.path() / "abs.fdb").string()},
        {"servidor:/dados/x.fdb", "servidor:/dados/x.fdb"},
        {"127.0.0.1/3050:/dados/x.fdb", "127.0.0.1/3050:/dados/x.fdb"},
    };
    for (const auto& c : casos) {
        // The blanks around the value of TLS_CHAVE are deliberate: they must be trimmed before the
        // path is joined to the home.
        trandor::test::writeFile(d.arquivoBD(), "[DADOS]\r\nPORTA=1990\r\nLOCAL=" + c.local +
                                                    "\r\nTLS_CERTIFICADO=tls/srv.pem\r\nTLS_CHAVE= tls/srv.key \r\n");
        auto cfg = CarregaConfigServidor(d);
        EXPECT_EQ(cfg.local, c.esperado) << c.local;
        EXPECT_EQ(cfg.tlsCertificado, (d.ExeDiretorio / "tls" / "srv.pem").string());
        EXPECT_EQ(cfg.tlsChave, (d.ExeDiretorio / "tls" / "srv.key").string());
    }
    EXPECT_EQ(CaminhoDoBDIni(d, "icp-brasil.pem"), d.ExeDiretorio / "icp-brasil.pem");
    // A blank value has to give an empty path; joined to the home it would name the home folder
    // itself and look like a file that was set.
    EXPECT_EQ(CaminhoDoBDIni(d, "  "), fs::path());
    // Goes back before outra is destroyed at the end of the test, so the process is not left
    // standing in a removed folder.
    fs::current_path(antes);
}

// A certificate or key that is not where BD.ini says is named as missing,
// with the key of BD.ini and the full path: the start stops there.
TEST(ConfigServidor, AMissingTlsFileIsSaidAsMissing)
{
    TempDir t;
    auto d = DiretoriosServidor::de(t.path());
    trandor::test::writeFile(t.path() / "srv.pem", "x");
    trandor::test::writeFile(t.path() / "srv.key", "x");
    // Half a pair is refused whichever half is missing, and the message names the absent key. The
    // value "." resolves to the home folder, which exists but cannot be read as a file, hence the
    // different message.
    struct Caso {
        const char* chaves;
        std::string esperado;
    } casos[] = {
        {"TLS_CERTIFICADO=falta.pem\r\nTLS_CHAVE=srv.key\r\n",
         "Arquivo não encontrado: " + (t.path() / "falta.pem").string() + " (TLS_CERTIFICADO do BD.ini)"},
        {"TLS_CERTIFICADO=srv.pem\r\nTLS_CHAVE=tls/falta.key\r\n",
         "Arquivo não encontrado: " + (t.path() / "tls" / "falta.key").string() + " (TLS_CHAVE do BD.ini)"},
        {"TLS_CERTIFICADO=srv.pem\r\n", "TLS_CHAVE não informada no BD.ini"},
        {"TLS_CHAVE=srv.key\r\n", "TLS_CERTIFICADO não informado no BD.ini"},
        {"TLS_CERTIFICADO=.\r\nTLS_CHAVE=srv.key\r\n", "Arquivo não pode ser lido: "},
    };
    for (const auto& c : casos) {
        trandor::test::writeFile(d.arquivoBD(), std::string("[DADOS]\r\nPORTA=1990\r\nLOCAL=/x.fdb\r\n") + c.chaves);
        try {
            CarregaConfigServidor(d);
            ADD_FAILURE() << c.chaves;
        } catch (const ErroInicio& e) {
            // Only the beginning is compared, because the unreadable case goes on with text that
            // the table does not spell out.
            EXPECT_EQ(std::string(e.what()).rfind(c.esperado, 0), 0u) << e.what();
            // A file that is merely absent must not be reported as invalid; the stem without its
            // ending catches both "inválido" and "inválida".
            EXPECT_EQ(std::string(e.what()).find("inválid"), std::string::npos) << e.what();
        }
    }
}

// What the window saves is what the server can start with: a port that is
// not a number, out of range or empty, or no database, is refused with the
// operator's message and leaves the file as it was.
TEST(ConfigServidor, TheWindowsSaveRefusesWhatCannotServe)
{
    TempDir t;
    auto d = DiretoriosServidor::de(t.path());
    // Returns true when it had to write the file and false when one was already there, as the
    // second call shows.
    ASSERT_TRUE(GaranteBDIni(d));
    EXPECT_FALSE(GaranteBDIni(d));
    const std::string antes = trandor::test::readFile(d.arquivoBD());
    struct Caso {
        // Covers both ends of the range (0, and 70000 above the highest port 65535) and "12a",
        // which a parser that stops at the first bad character would take as 12.
        const char *porta, *local, *msg;
    } casos[] = {
        {"abc", "/x.fdb", "Porta inválida: abc"},   {"0", "/x.fdb", "Porta inválida: 0"},
        {"70000", "/x.fdb", "Porta inválida: 70000"}, {"12a", "/x.fdb", "Porta inválida: 12a"},
        {" ", "/x.fdb", "Porta não informada"},      {"2210", "  ", "Diretorio de Banco de Dados nao informado"},
    };
    for (const auto& c : casos) {
        try {
            GravaPortaLocal(d.arquivoBD(), c.porta, c.local);
            ADD_FAILURE() << c.porta;
        } catch (const ErroInicio& e) {
            EXPECT_EQ(std::string(e.what()), c.msg);
        }
        // Compares the whole content, so even a rewrite with the same values in another layout
        // would fail: the check must come before any write.
        EXPECT_EQ(trandor::test::readFile(d.arquivoBD()), antes) << c.porta;
    }
    // Both values are trimmed, but the relative path is stored as typed; it is joined to the home
    // only when the settings are loaded.
    GravaPortaLocal(d.arquivoBD(), " 2300 ", " dados/N.FDB ");
    trandor::IniFile ini(d.arquivoBD());
    EXPECT_EQ(ini.ReadString("DADOS", "PORTA"), "2300");
    EXPECT_EQ(ini.ReadString("DADOS", "LOCAL"), "dados/N.FDB");
    EXPECT_FALSE(ini.ReadString("DADOS", "REST_SENHA").empty());
    EXPECT_EQ(modo(d.arquivoBD()), 0600u);
}

// The window's save on a home whose BD.ini is missing or empty (a first
// start killed before it wrote) writes the whole file the server writes: the
// account and the backup key come with the port and the database.
TEST(ConfigServidor, TheWindowsSaveOnAHomeWithoutBDIniWritesTheWholeFile)
{
    // An empty file has to be treated just like an absent one. If its mere existence were enough,
    // the save would leave a BD.ini with no account in it.
    for (const bool vazio : {false, true}) {
        SCOPED_TRACE(vazio ? "empty BD.ini" : "no BD.ini");
        TempDir t;
        auto d = DiretoriosServidor::de(t.path());
        if (vazio)
            trandor::test::writeFile(d.arquivoBD(), "");
        GravaPortaLocal(d.arquivoBD(), "2301", "dados/N.FDB");
        trandor::IniFile ini(d.arquivoBD());
        EXPECT_EQ(ini.ReadString("DADOS", "PORTA"), "2301");
        EXPECT_EQ(ini.ReadString("DADOS", "LOCAL"), "dados/N.FDB");
        EXPECT_EQ(ini.ReadString("DADOS", "REST_USUARIO"), "trandor");
        EXPECT_FALSE(ini.ReadString("DADOS", "REST_SENHA").empty());
        EXPECT_FALSE(ini.ReadString("DADOS", "CHAVE_BACKUP").empty());
        EXPECT_EQ(modo(d.arquivoBD()), 0600u);
        // No file with the .novo ending may stay beside BD.ini once the save is done.
        EXPECT_FALSE(std::filesystem::exists(d.arquivoBD().string() + ".novo"));
    }
}

TEST(ServerMethodsRotinas, IndexNamesAndDetailNames)
{
    // A false third argument adds ":D" after the second name. An empty first name leaves no stray
    // semicolon, while an empty second one empties the whole result, even with "A" in front.
    EXPECT_EQ(TfServerMethods::MontaCampoIndice("NUMERO", "SERIE", false), "NUMERO;SERIE:D");
    EXPECT_EQ(TfServerMethods::MontaCampoIndice("", "SERIE", true), "SERIE");
    EXPECT_EQ(TfServerMethods::MontaCampoIndice("A", "", true), "");
    EXPECT_EQ(TfServerMethods::NomeDataSetJSON("FDQueryEndereco"), "Endereco");
    EXPECT_EQ(TfServerMethods::NomeDataSetJSON("FDMemTableContatos"), "Contatos");
    // Prefixes are cut only in their exact case, so "fdqueryX" stays whole, as does a name that
    // has no prefix.
    EXPECT_EQ(TfServerMethods::NomeDataSetJSON("fdqueryX"), "fdqueryX");
    EXPECT_EQ(TfServerMethods::NomeDataSetJSON("Outro"), "Outro");
    // The number travels as a JSON string inside an array of one object, the minus sign included.
    EXPECT_EQ(TfServerMethods::RetornoInteiroJSON(123, "AVERBACAO_ID").text, R"([{"AVERBACAO_ID":"123"}])");
    EXPECT_EQ(TfServerMethods::RetornoInteiroJSON(-4, "X").text, R"([{"X":"-4"}])");
    // Built with no server context, so the calls below show what each returns without a session or
    // a database.
    TfServerMethods m;
    EXPECT_EQ(m.EchoString("abc"), "abc");
    EXPECT_EQ(m.ReverseString("abc"), "cba");
    EXPECT_EQ(m.IDSessao(), "");
    EXPECT_EQ(m.ValorGerador(""), 0);
    EXPECT_EQ(m.ValorGerador("GEN_X"), 0);   // no database: 0, never an exception
    EXPECT_FALSE(m.Conectado());
    EXPECT_TRUE(TfServerMethods::NomeSecreto("REST_SENHA"));
    EXPECT_TRUE(TfServerMethods::NomeSecreto("csrt"));
    EXPECT_FALSE(TfServerMethods::NomeSecreto("NOME"));
}

TEST(ServerMethodsRotinas, SalvaArquivoJSON)
{
    TempDir t;
    TfServerMethods m;
    using J = nlohmann::ordered_json;
    // The test does not create this folder, so the first save has to do it.
    auto pasta = t.path() / "Temporários";
    // The array holds the bytes as decimal text, how many to write, and the file name: 104 and 105
    // are "h" and "i". A blank after the comma is accepted, and the result is the full path.
    EXPECT_EQ(m.SalvaArquivoJSON(J::parse(R"(["104, 105", 2, "a.txt"])"), pasta), (pasta / "a.txt").string());
    EXPECT_EQ(trandor::test::readFile(pasta / "a.txt"), "hi");
    // The count decides the length: of the three bytes 104, 105 and 33 only two are written, so
    // the "!" is dropped.
    EXPECT_EQ(m.SalvaArquivoJSON(J::parse(R"(["104,105,33", 2, "b.txt"])"), pasta), (pasta / "b.txt").string());
    EXPECT_EQ(trandor::test::readFile(pasta / "b.txt"), "hi");
    // Every bad input gives an empty text instead of an exception: a count of 3 for two bytes, a
    // value that is not a number, a name that is empty or holds a path, a short array, and an
    // object in place of an array.
    for (const char* ruim : {R"(["104, 105", 3, "a.txt"])", R"(["104, x", 2, "a.txt"])",
                             R"(["104, 105", 2, "../fora.txt"])", R"(["104, 105", 2, "sub/a.txt"])",
                             R"(["104, 105", 2, ""])", R"(["104"])", R"({"a":1})"})
        EXPECT_EQ(m.SalvaArquivoJSON(J::parse(ruim), pasta), "") << ruim;
    // The target folder lies one level below t, so this is where "../fora.txt" would have landed.
    EXPECT_FALSE(fs::exists(t.path() / "fora.txt"));
}

TEST(LogServidor, LogFileIsOwnerOnlyEvenWhenItWasNot)
{
    TempDir t;
    const fs::path novo = t.path() / "novo.log";
    const fs::path antigo = t.path() / "antigo.log";
    trandor::test::writeFile(antigo, "linha antiga\n");
    // Sets 0644 outright, so that the old file starts too open whatever the umask of the run.
    fs::permissions(antigo, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    for (const fs::path& p : {novo, antigo}) {
        DefineArquivoLog(p);
        LogInfo("uma linha");
        // Clears the process-wide log path, so that lines logged later do not go to a file in this
        // temporary folder.
        DefineArquivoLog({});
        EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write) << p;
        EXPECT_NE(trandor::test::readFile(p).find("uma linha"), std::string::npos);
    }
    // The old line is still at the very start: an existing log is appended to, not truncated,
    // while its mode is narrowed.
    EXPECT_EQ(trandor::test::readFile(antigo).rfind("linha antiga\n", 0), 0u);
}

TEST(ServerMethodsRotinas, GravaLogJSONSplitsAfterEachComma)
{
    TempDir t;
    auto ctx = std::make_shared<ContextoServidor>();
    ctx->dirs = DiretoriosServidor::de(t.path());
    // GravaLogJSON finds its folder through this shared context and not through an argument, so it
    // must be set before the calls below.
    ContextoServidor::define(ctx);
    {
        TfServerMethods m;
        // Off unless the debug log is asked for.
        ::unsetenv("TRANDOR_SERVER_LOG_SQL");
        // The same object is used before and after the variable is set, so the switch has to be
        // read at each call and not once at construction.
        m.GravaLogJSON(nlohmann::ordered_json::parse(R"({"A":1})"), "Dump");
        EXPECT_FALSE(fs::exists(t.path() / "Temporários" / "Dump.txt"));
        ::setenv("TRANDOR_SERVER_LOG_SQL", "1", 1);
        m.GravaLogJSON(nlohmann::ordered_json::parse(R"({"A":1,"B":"x,y","C":[1,2]})"), "Dump");
        // With an empty name the dump goes to TJSONObject.txt.
        m.GravaLogJSON(nlohmann::ordered_json::parse(R"({"Z":0})"), "");
    }
    ContextoServidor::define(nullptr);
    // The break is put in after every comma of the text, including the one inside the string
    // "x,y". The dump is meant for reading and may no longer parse as JSON.
    EXPECT_EQ(trandor::test::readFile(t.path() / "Temporários" / "Dump.txt"),
              "{\"A\":1,\r\n\"B\":\"x,\r\ny\",\r\n\"C\":[1,\r\n2]}");
    EXPECT_EQ(trandor::test::readFile(t.path() / "Temporários" / "TJSONObject.txt"), "{\"Z\":0}");
    for (const char* dump : {"Dump.txt", "TJSONObject.txt"})
        EXPECT_EQ(fs::status(t.path() / "Temporários" / dump).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write) << dump;
    // Without a running server nothing is written anywhere.
    TfServerMethods semServidor;
    // The variable is still set to 1 here, so the absent context is the only thing that keeps this
    // call from writing.
    semServidor.GravaLogJSON(nlohmann::ordered_json::parse(R"({"A":1})"), "NaoGrava");
    // Relative paths on purpose: without a home, a dump written by mistake would land in the
    // working directory, with or without the subfolder.
    EXPECT_FALSE(fs::exists("Temporários/NaoGrava.txt"));
    EXPECT_FALSE(fs::exists("NaoGrava.txt"));
    ::unsetenv("TRANDOR_SERVER_LOG_SQL");
}

} // namespace
