// The clerk's day: the whole client against the real server on 127.0.0.1,
// laid out as `make run` lays it out: a home folder of its own for the
// client holding only what the user and the program write (ArqLogin.ini
// with the server's address and REST account, the company's certificate,
// the services file that points the fiscal engine at the stub authority),
// the shipped schemas and print templates beside the program (the test
// program's folder, as the build copies them beside trandor-client), and
// the office screen of 1366 × 768.
//
// One login per test program: the session (server, stub authority, home
// folder, main window) is made by the first test that needs it and lives
// until the program ends. Each step of the day makes what it needs of the
// steps before it when they did not run in this program (ctest runs each
// test in a program of its own), so a step can be run alone.
#pragma once
#include <gtest/gtest.h>

#include <QDialog>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/client/app/Balconista.h"
#include "tests/client/shell/DialogosTeste.h"
#include "tests/support/ServidorLocal.h"
#include "tests/support/TempDir.h"
#include "tests/support/fiscal/StubAutoridade.h"
#include "tests/support/fiscal/TestPki.h"
#include "tests/support/server/ServidorTeste.h"

namespace trandor::client::teste {

// What the session holds for the whole program.
struct Sessao {
    Sessao();
    ~Sessao();

    trandor::test::TempDir pki{"trandor-dia-pki"};
    trandor::test::TestPki ac{pki.path() / "ac"};
    trandor::test::TestCertificate certificado;
    std::unique_ptr<trandor::test::ServidorTeste> srv;
    std::unique_ptr<trandor::test::StubAutoridade> autoridade;
    // The distance service of the route calculation: every pair of places
    // 450 km and 6 hours apart; the pairs asked are kept.
    trandor::test::ServidorLocal distancias;
    std::mutex trechosMutex;
    std::vector<std::string> trechosPedidos;
    trandor::test::TempDir home{"trandor-dia-cliente"};
    std::filesystem::path exportacoes;      // the company's export folder
    TDialogosTeste dialogos;
    Roteiro roteiro;
    std::set<std::string> feitas;           // the steps done in this program
    std::map<std::string, int> ids;         // what the steps made ("cliente:remetente" → key)
    std::map<std::string, std::string> textos;
    bool logado = false;
};

// The session of this program (made at the first call).
Sessao& SessaoDoDia();

// The document inside a request the stub authority received: the
// synchronous submissions carry it as gzip in Base64, the events as they are.
std::string DocumentoEnviado(const std::string& corpo);

// The documents the stub authority received on a path since its `desde`-th request.
std::vector<std::string> EnviadosA(const std::string& caminho, size_t desde);

// The grid of a list screen or of a detail list frame (the list's own
// grid, not one of its filter frames').
QTableView* Grade(QWidget& raiz, const char* frame = nullptr);
// A detail row typed in the editor its list's "Incluir" opens, and saved.
void IncluiDetalhe(QWidget* lista, const std::function<void(QDialog&)>& preenche);
// A file or folder chosen in the program's file dialog: its path pasted
// into the name field (typed key by key, the dialog's completer would take
// the keys), then the dialog's own accept button (Enter would go to the
// completer's list when it is open).
void EscolheNoDialogo(QDialog& d, const std::filesystem::path& caminho);

class DiaDeTrabalho : public ::testing::Test {
protected:
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static Sessao& S();

    // ---- the steps of the day (each does what it needs of the ones before)
    void entra();                     // server, authority, client home, login, main window
    void empresa();                   // the company typed, selected, its environment and exports
    void cadastros();                 // clients (sender, recipient), vehicle, driver
    void cteDigitado();               // a CT-e typed in its edit screen and emitted
    void cteClonado();                // that CT-e cloned, an NF-e added, emitted again
    void cteAssistente();             // the quick-entry CT-e with 12 % ICMS
    void mdfe();                      // an MDF-e built, emitted and closed
    void receber();                   // the bank account, its wallet and a receivable
    void remessa();                   // the receivable's CNAB 240 remittance and its return
    void nfeLida();                   // an NF-e read into a CT-e
    void orcamento();                 // a freight quote from a price model
    void romaneio();                  // a collection order on a pickup manifest, printed
    void backup();                    // a backup restored from the screen
    void cteOS();                     // a CT-e OS typed and emitted
    void cartaCorrecao();             // a correction letter of the first CT-e
    void comprovante();               // a proof of delivery of the first CT-e

    // Opens the list of the command, "Incluir" for each record typed by
    // `preenche` and saved with "Gravar", then `confere` on the list, "Sair".
    void cadastra(const std::string& acao, const std::vector<std::function<void(QDialog&)>>& preenche,
                  const std::function<void(QDialog&)>& confere);

    // Runs `etapa` once per program; false when it (or what it needs) failed.
    bool etapa(const std::string& nome, const std::function<void()>& passos);

    // ---- the clerk's hands
    // Clicks the main window's command (its ribbon tab, then its button, or
    // the side panel's item) whose action is `acao`.
    void comando(const std::string& acao);
    // The answer to the next message box whose text contains `trecho`
    // (mrYes, mrNo, ...); others get their first button.
    void responde(const std::string& trecho, int resposta);
    // The answers of the questions an emission asks: no preview before
    // sending, the send confirmed, no e-mail.
    void respondeEmissao();
    // True when a message box with that text (a part of it) was shown since `desde`.
    bool viu(const std::string& trecho, size_t desde = 0) const;
    size_t marca() const { return S().dialogos.mensagens.size(); }
    std::string mensagensDesde(size_t desde) const;
    // Saves a picture of the window under TRANDOR_CAPTURAS (when set).
    static void captura(QWidget& w, const std::string& nome);

    // ---- what the server stored
    // One value of the query (empty when no row).
    std::string valor(const std::string& sql) const;
    // Every row of the query, each a map of column name → text.
    std::vector<std::map<std::string, std::string>> linhas(const std::string& sql) const;

    // The detail rows the server keeps for a CT-e, by table.
    std::map<std::string, int> detalhesDoCTe(int id) const;
    std::map<std::string, int> detalhesDoMDFe(int id) const;

    // ---- the stub authority
    // Authorises every CT-e, CT-e OS and MDF-e it gets and registers every
    // event (answers built from what was sent).
    void autoridadeAutorizaTudo();

    static bool cabeNaTela(const QWidget& w);

    int s_numero = 0;   // the number the emission screen showed
};

// Fails the step (and returns from it) when the step it needs failed.
#define PRECISA(passo)                                                                                                 \
    do {                                                                                                               \
        passo();                                                                                                       \
        if (::testing::Test::HasFatalFailure() || !S().feitas.count(#passo))                                          \
            FAIL() << "o passo \"" #passo "\" não se completou";                                                      \
    } while (false)

} // namespace trandor::client::teste
