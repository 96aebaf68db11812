#include "tests/client/app/DiaDeTrabalho.h"

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QLineEdit>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QClipboard>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolBox>
#include <QToolButton>

#include <chrono>
#include <ctime>
#include <fstream>
#include <regex>

#include "client/app/uRegistroPrograma.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uGridDBView.h"
#include "client/shell/uDmPadrao.h"
#include "client/shell/uForLoginSistema.h"
#include "client/shell/uForPrincipal.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uPersonalizacao.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uSysManager.h"
#include "common/Base64.h"
#include "common/ExeDiretorio.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/shell/CapturaTelas.h"
#include "tests/client/shell/ClienteTeste.h"
#include "tests/support/fiscal/Gzip.h"

namespace trandor::client::teste {

namespace fs = std::filesystem;

// The office screen: the offscreen platform with one screen of 1366 × 768
// and window frames (set before the test program makes its QApplication).
[[maybe_unused]] const bool telaDoEscritorio = [] {
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + TRANDOR_SOURCE_DIR "/tests/client/app/tela-1366x768.json");
    return true;
}();

namespace {

// Null until SessaoDoDia builds it, and again after TearDownTestSuite. Code that must not create a
// session by accident tests this pointer instead of calling S().
std::unique_ptr<Sessao> g_sessao;

// Answers of the message boxes by a part of their text, in order.
std::vector<std::pair<std::string, int>> g_respostas;

// Used for the client certificate and typed at the login, so both carry the same number.
constexpr const char* kCNPJ = "12345678000195";

// The clock the client writes its documents with: the machine's, with the
// offset of São Paulo.
std::string agoraBrasilia()
{
    const auto t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S-03:00", &tm);
    return buf;
}

// Returns the first capture group of the first match, so a pattern needs one pair of parentheses.
// No match gives an empty string, which callers cannot tell from an empty capture.
std::string primeiro(const std::string& texto, const std::string& padrao)
{
    std::smatch m;
    return std::regex_search(texto, m, std::regex(padrao)) ? m[1].str() : std::string();
}

// corpo goes in as it is, without escaping, because it is XML itself. resultado names the element
// that wraps it.
std::string soap(const std::string& ns, const std::string& resultado, const std::string& corpo)
{
    return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" + resultado +
           " xmlns=\"http://www.portalfiscal.inf.br/" + ns + "/wsdl/X\">" + corpo + "</" + resultado +
           "></soap:Body></soap:Envelope>";
}

// The document inside the request: the synchronous submissions carry it
// as gzip in Base64.
std::string conteudo(const std::string& corpo)
{
    // The namespace prefix is optional. The capture stops at the first "<", so a message that
    // carries plain XML gives an empty text and, like one that is not valid Base64, falls through
    // to the whole body. Searches in the result therefore work for compressed and plain requests
    // alike.
    for (const char* tag : {"cteDadosMsg", "mdfeDadosMsg"}) {
        const std::string dados = primeiro(corpo, std::string("<(?:\\w+:)?") + tag + "[^>]*>([^<]*)<");
        std::string gz;
        if (!dados.empty() && trandor::base64Decode(dados, gz))
            return trandor::test::Gunzip(gz);
    }
    return corpo;
}

} // namespace

// ---------------------------------------------------------------- session

Sessao::Sessao()
{
    // The order matters: the certificate, the servers and their addresses must exist before the
    // ini files below are written, because they are filled with those paths, ports and URLs.
    trandor::test::ClientCertOptions o;
    o.name = "TRANSPORTES SERRA AZUL LTDA";
    o.cnpj = kCNPJ;
    certificado = ac.makeClient(o);
    srv = std::make_unique<trandor::test::ServidorTeste>();
    autoridade = std::make_unique<trandor::test::StubAutoridade>(ac);
    exportacoes = home.path() / "Exportacoes do dia";
    // Every route gets the same answer, 450000 metres and 21600 seconds, that is 450 km in 6
    // hours, so a test can count on the figures whatever the places. The pairs asked for are
    // recorded in trechosPedidos.
    distancias.Get("/maps/api/distancematrix/json", [this](const httplib::Request& rq, httplib::Response& rs) {
        // The HTTP library runs handlers on its own threads, while tests may read the list from
        // theirs.
        std::lock_guard<std::mutex> trava(trechosMutex);
        trechosPedidos.push_back(rq.get_param_value("origins") + " -> " + rq.get_param_value("destinations"));
        rs.set_content(R"({"status":"OK","rows":[{"elements":[{"distance":{"value":450000},)"
                       R"("duration":{"value":21600}}]}]})",
                       "application/json");
    });
    // The route is registered before the service starts, and its address is read for the ini file
    // only afterwards.
    distancias.Inicia();

    // What the installer writes in the client's home (tools/run.sh writes the
    // server's address and account the same way): nothing shipped goes there.
    std::ofstream ini(home.path() / "ArqLogin.ini", std::ios::binary);
    ini << "[DADOS]\r\nHOST_SERVER=127.0.0.1\r\nPORTA_SERVER=" << srv->porta()
        << "\r\nREST_USUARIO=" << srv->opcoes().usuario << "\r\nREST_SENHA=" << srv->opcoes().senha
        << "\r\nCERTIFICADO_PFX=" << certificado.pfx.string() << "\r\nCERTIFICADO_SENHA=" << certificado.password
        << "\r\nPASTA_CERTIFICADOS=" << certificado.pfx.parent_path().string()
        << "\r\nARQUIVO_CA=" << ac.caPem().string() << "\r\n"
        << "[DISTANCIA]\r\nURL=" << distancias.Endereco() << "\r\nCHAVE_ACESSO=chave-do-dia\r\n";
    // Closing flushes the text to disk before the permissions change. The file holds the account's
    // and the certificate's passwords, so the mode leaves it to its owner alone.
    ini.close();
    fs::permissions(home.path() / "ArqLogin.ini", fs::perms::owner_read | fs::perms::owner_write);

    // The services of the authority of São Paulo (homologation) at the stub.
    std::string cte = "[CTe_SP_H]\r\n";
    // Each service name is both the ini key and the last part of the stub's path.
    // autoridadeAutorizaTudo compares the same paths literally, so a name changed here must change
    // there as well.
    for (const char* k : {"CTeRecepcaoSinc_4.00", "CTeRecepcaoOS_4.00", "CTeConsultaProtocolo_4.00",
                          "RecepcaoEvento_4.00", "CTeStatusServico_4.00"})
        cte += std::string(k) + "=" + autoridade->url("/cte/" + std::string(k)) + "\r\n";
    cte += "URL-QRCode=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode\r\n"
           "URL-ConsultaCTe=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta\r\n"
           // the CT-e OS of the state go to the same services
           "[CTeOS_SP_H]\r\nUsar=CTe_SP_H\r\n";
    std::ofstream(home.path() / "FiscCTeServicos.ini", std::ios::binary) << cte;
    std::string mdfe = "[MDFe_SP_H]\r\n";
    // Same rule as for the CT-e, under /mdfe/. The prefix keeps the two event services apart,
    // since both are called RecepcaoEvento.
    for (const char* k : {"MDFeStatusServico_3.00", "MDFeRecepcaoSinc_3.00", "MDFeConsultaProtocolo_3.00",
                          "RecepcaoEvento_3.00"})
        mdfe += std::string(k) + "=" + autoridade->url("/mdfe/" + std::string(k)) + "\r\n";
    mdfe += "URL-QRCode=https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode\r\n"
            "URL-ConsultaMDFe=https://dfe-portal.svrs.rs.gov.br/MDFE/Consulta\r\n";
    std::ofstream(home.path() / "ZEDuDODiZodivadu.ini", std::ios::binary) << mdfe;
}

// Stopped in the destructor's body, while the mutex and the list that the handler uses are still
// alive; members are destroyed only after it.
Sessao::~Sessao() { distancias.Para(); }

Sessao& SessaoDoDia()
{
    if (!g_sessao)
        g_sessao = std::make_unique<Sessao>();
    return *g_sessao;
}

Sessao& DiaDeTrabalho::S() { return SessaoDoDia(); }

void DiaDeTrabalho::SetUp()
{
    // Steps and answers left by an earlier test must not serve this one. The session's messages,
    // errors and finished stages stay.
    S().roteiro.limpa();
    g_respostas.clear();
}

void DiaDeTrabalho::TearDown()
{
    if (!g_sessao)
        return;
    // A step still queued means that the window it waited for never came, which would otherwise
    // pass unnoticed.
    for (const auto& p : S().roteiro.pendentes())
        ADD_FAILURE() << "a janela \"" << p << "\" não abriu";
    S().roteiro.limpa();
}

void DiaDeTrabalho::TearDownTestSuite()
{
    if (!g_sessao)
        return;
    // logado is set in entra once the data modules exist, so before that there is no client to
    // undo. The main window goes first, then the client, and the session last, so the server is
    // still there while the client closes. The main window may still be null here, which delete
    // accepts.
    if (g_sessao->logado) {
        delete fForPrincipal;
        fForPrincipal = nullptr;
        DesfazCliente();
    }
    g_sessao.reset();
}

// Runs a stage once per session; a later call with the same name returns true at once. This lets a
// test ask for the stages it depends on whether or not an earlier test already went through them.
bool DiaDeTrabalho::etapa(const std::string& nome, const std::function<void()>& passos)
{
    if (S().feitas.count(nome))
        return true;
    SCOPED_TRACE("passo " + nome);
    // The error list grows during the whole session, so only entries added from this point on are
    // charged to the stage.
    const size_t antes = S().dialogos.erros.size();
    passos();
    for (size_t i = antes; i < S().dialogos.erros.size(); ++i)
        ADD_FAILURE() << "erro mostrado: " << S().dialogos.erros[i].mensagem << " | " << S().dialogos.erros[i].detalhe;
    // An ASSERT inside passos leaves only the lambda, so the outcome is asked for here. Plain
    // failures and errors shown do not hold the stage back, but a fatal failure anywhere in the
    // current test does, and the stage then runs again when next asked for.
    if (HasFatalFailure())
        return false;
    S().feitas.insert(nome);
    return true;
}

// ---------------------------------------------------------------- hands

void DiaDeTrabalho::comando(const std::string& acao)
{
    ASSERT_NE(fForPrincipal, nullptr);
    // May give null for a name without an action. The two ribbon searches then find nothing, and
    // the side panel's control of that name decides.
    QAction* a = fForPrincipal->Acao(acao);
    // The ribbon button of the action, its drop-down menu, or the side panel's item.
    for (QToolButton* b : fForPrincipal->findChildren<QToolButton*>())
        if (b->defaultAction() == a && a) {
            Clica(b);
            return;
        }
    for (QToolButton* b : fForPrincipal->findChildren<QToolButton*>())
        if (b->menu() && a && b->menu()->actions().contains(a)) {
            Clica(b);   // the menu opens; its item is clicked inside the menu's own loop
            return;
        }
    QToolBox* lateral = fForPrincipal->NavBarPanelLateral;
    QWidget* item = fForPrincipal->Controle(acao);
    // Without a control of that name, the panel's pages are searched for a button with the
    // action's caption, stopping at the first page that has one.
    for (int i = 0; !item && a && i < lateral->count(); ++i)
        for (QToolButton* b : lateral->widget(i)->findChildren<QToolButton*>())
            if (b->text() == a->text())
                item = b;
    ASSERT_NE(item, nullptr) << "nenhum botão leva a " << acao;
    // The item can be clicked only when its page is open. A QToolBox shows each page's title on a
    // button outside the page, so the header is found by the title's text, and buttons inside the
    // page are left out.
    for (int i = 0; i < lateral->count(); ++i)
        if (lateral->widget(i)->isAncestorOf(item) && lateral->currentIndex() != i)
            for (QAbstractButton* aba : lateral->findChildren<QAbstractButton*>())
                if (aba->text() == lateral->itemText(i) && !lateral->widget(i)->isAncestorOf(aba)) {
                    Clica(aba);
                    break;
                }
    Clica(item);
}

// Takes effect when a message containing trecho appears: the handler set in entra moves the answer
// to the dialog service and removes it here. Each call thus answers one message; a box that
// appears twice needs two calls. Call it before the action that brings the message up.
void DiaDeTrabalho::responde(const std::string& trecho, int resposta) { g_respostas.emplace_back(trecho, resposta); }

// desde is an index into the messages of the whole session. Note the list's size before an action
// and pass it here to look only at what the action caused.
bool DiaDeTrabalho::viu(const std::string& trecho, size_t desde) const
{
    const auto& m = S().dialogos.mensagens;
    for (size_t i = desde; i < m.size(); ++i)
        if (m[i].texto.find(trecho) != std::string::npos)
            return true;
    return false;
}

// Only the messages are cut at desde; the errors listed are those of the whole session.
std::string DiaDeTrabalho::mensagensDesde(size_t desde) const
{
    std::string r;
    const auto& m = S().dialogos.mensagens;
    for (size_t i = desde; i < m.size(); ++i)
        r += "[mensagem] " + m[i].texto + "\n";
    for (const auto& e : S().dialogos.erros)
        r += "[erro] " + e.mensagem + " | " + e.detalhe + "\n";
    return r;
}

// Without a frame name the search starts at raiz itself. A missing frame or grid gives nullptr,
// which Linhas counts as 0 rows.
QTableView* Grade(QWidget& raiz, const char* frame)
{
    QWidget* dono = frame ? raiz.findChild<QWidget*>(frame) : &raiz;
    if (!dono)
        return nullptr;
    // A direct child is preferred, because a recursive search could return the grid of a frame
    // nested inside this one.
    auto* lista = dono->findChild<TfFrDbGrid*>(QString(), Qt::FindDirectChildrenOnly);
    if (!lista)
        lista = dono->findChild<TfFrDbGrid*>();
    if (lista && lista->GridDBView)
        return lista->GridDBView->tabela();
    auto* g = dono->findChild<TGridDBView*>();
    return g ? g->tabela() : nullptr;
}

void IncluiDetalhe(QWidget* lista, const std::function<void(QDialog&)>& preenche)
{
    // Registered before the click on "Incluir", since that click may return only when the edit
    // window has closed. preenche is copied into the step, so it does not depend on the caller's
    // object.
    SessaoDoDia().roteiro.quando("TfForEditCadastro", [preenche](QDialog& e) {
        preenche(e);
        // preenche may close the window itself, for instance to test a cancel; then there is
        // nothing to save.
        if (e.isVisible())
            Clica(Botao(e, "Gravar"));
    });
    Clica(Botao(lista, "Incluir"));
}

void EscolheNoDialogo(QDialog& d, const fs::path& caminho)
{
    // The object name Qt gives the name field of its own file dialog. A native dialog of the
    // system has no such child, and the assertion stops the helper there.
    auto* nome = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(nome, nullptr) << "o diálogo de arquivos não tem o campo do nome";
    // Pasted (Ctrl+V) as a clerk pastes a path copied from elsewhere.
    QApplication::clipboard()->setText(QString::fromStdString(caminho.string()));
    Clica(nome);
    // Selects the suggested name, so the paste replaces it instead of being inserted into it.
    QTest::keyClick(nome, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(nome, Qt::Key_V, Qt::ControlModifier);
    Espera();
    auto* botoes = d.findChild<QDialogButtonBox*>();
    ASSERT_NE(botoes, nullptr);
    QAbstractButton* aceita = nullptr;
    // Chosen by role and not by caption, so the same code confirms an open and a save dialog.
    for (QAbstractButton* b : botoes->buttons())
        if (botoes->buttonRole(b) == QDialogButtonBox::AcceptRole)
            aceita = b;
    Clica(aceita);
    // Reads the dialog's own result after the click, which shows that the pasted path was taken
    // whole as a single file.
    if (auto* fd = qobject_cast<QFileDialog*>(&d)) {
        EXPECT_EQ(fd->selectedFiles(), QStringList{QString::fromStdString(caminho.string())});
    }
}

void DiaDeTrabalho::captura(QWidget& w, const std::string& nome)
{
    CapturaTela(w, nome);
}

bool DiaDeTrabalho::cabeNaTela(const QWidget& w)
{
    return CabeNaTela(w);
}

// ---------------------------------------------------------------- server

std::vector<std::map<std::string, std::string>> DiaDeTrabalho::linhas(const std::string& sql) const
{
    // Reads the server's database directly, past the client, so a test can compare what was stored
    // with what the screens show.
    auto b = S().srv->banco();
    platform::firebird::Transaction tx(*b);
    platform::firebird::Query q(tx, sql);
    auto ds = q.open();
    std::vector<std::map<std::string, std::string>> r;
    for (ds.first(); !ds.eof(); ds.next()) {
        std::map<std::string, std::string> l;
        // Values are keyed by column name, so two columns with the same name would leave only the
        // later one; give them aliases. NULL and an empty text both become an empty string.
        for (int c = 0; c < ds.fieldCount(); ++c)
            l[ds.field(c).name()] = ds.field(c).isNull() ? std::string() : ds.field(c).asString();
        r.push_back(std::move(l));
    }
    tx.commit();
    return r;
}

std::string DiaDeTrabalho::valor(const std::string& sql) const
{
    auto b = S().srv->banco();
    platform::firebird::Transaction tx(*b);
    platform::firebird::Query q(tx, sql);
    auto ds = q.open();
    ds.first();
    // The first column of the first row. No row, a NULL and an empty text all give an empty
    // string, so use linhas where the difference matters.
    std::string r = ds.recordCount() && !ds.field(0).isNull() ? ds.field(0).asString() : std::string();
    tx.commit();
    return r;
}

// ---------------------------------------------------------------- authority

void DiaDeTrabalho::autoridadeAutorizaTudo()
{
    auto* stub = S().autoridade.get();
    // Each request rewrites the route of its own path with a reply built from that request,
    // because the key, digest and event data must match what the client has just sent. A path that
    // no branch below names keeps the route it had.
    stub->aoReceber([stub](const trandor::test::StubRequest& r) {
        // Static, so the numbers go on rising through the whole process and no two requests share
        // one. The first gives 1352, then 4000000001, then 0: the 15 digits 135240000000010.
        static int protocolo = 0;
        const std::string doc = conteudo(r.body);
        // The digest of the document's signature goes back in digVal of the authorization, as
        // proof that this very document was authorized.
        const std::string digest = primeiro(doc, "<(?:\\w+:)?DigestValue>([^<]*)<");
        const std::string nProt = "1352" + std::to_string(4000000000LL + ++protocolo) + "0";
        const std::string agora = agoraBrasilia();
        const std::string cte = "http://www.portalfiscal.inf.br/cte";
        auto protCTe = [&](const std::string& chave) {
            return "<protCTe versao=\"4.00\"><infProt Id=\"ID" + nProt + "\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><chCTe>" +
                   chave + "</chCTe><dhRecbto>" + agora + "</dhRecbto><nProt>" + nProt + "</nProt><digVal>" + digest +
                   "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>";
        };
        if (r.path == "/cte/CTeRecepcaoSinc_4.00") {
            // The access key is the 44 digits after "CTe" in the document's Id. The outer status
            // says only that the batch was processed; the authorization, status 100, is in the
            // protCTe inside it.
            const std::string chave = primeiro(doc, "Id=\"CTe(\\d{44})\"");
            stub->rota(r.path, "", soap("cte", "cteRecepcaoResult",
                                        "<retCTe versao=\"4.00\" xmlns=\"" + cte + "\"><tpAmb>2</tpAmb><cUF>35</cUF>"
                                        "<verAplic>SP</verAplic><cStat>104</cStat><xMotivo>Lote processado</xMotivo>" +
                                            protCTe(chave) + "</retCTe>"));
        } else if (r.path == "/cte/CTeRecepcaoOS_4.00") {
            // A CT-e OS has the same "CTe" prefix in its Id, but its reply carries status 100 on
            // the outside as well.
            const std::string chave = primeiro(doc, "Id=\"CTe(\\d{44})\"");
            stub->rota(r.path, "", soap("cte", "cteRecepcaoOSResult",
                                        "<retCTeOS versao=\"4.00\" xmlns=\"" + cte + "\"><tpAmb>2</tpAmb><cUF>35</cUF>"
                                        "<verAplic>SP</verAplic><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e"
                                        "</xMotivo>" + protCTe(chave) + "</retCTeOS>"));
        } else if (r.path == "/cte/RecepcaoEvento_4.00") {
            // Key, event type and sequence number are copied from the request, so one branch
            // serves cancellations, corrections and other events. The patterns expect these tags
            // without a namespace prefix.
            stub->rota(r.path, "", soap("cte", "cteRecepcaoEventoResult",
                                        "<retEventoCTe versao=\"4.00\" xmlns=\"" + cte + "\"><infEvento Id=\"ID" + nProt +
                                        "\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
                                        "<xMotivo>Evento registrado e vinculado a CT-e</xMotivo><chCTe>" +
                                            primeiro(doc, "<chCTe>(\\d{44})<") + "</chCTe><tpEvento>" +
                                            primeiro(doc, "<tpEvento>(\\d+)<") + "</tpEvento><xEvento>Evento</xEvento>"
                                            "<nSeqEvento>" + primeiro(doc, "<nSeqEvento>(\\d+)<") +
                                            "</nSeqEvento><dhRegEvento>" + agora + "</dhRegEvento><nProt>" + nProt +
                                            "</nProt></infEvento></retEventoCTe>"));
        } else if (r.path == "/mdfe/MDFeRecepcaoSinc_3.00") {
            // The manifest's Id starts with "MDFe", so the pattern used for the CT-e would not
            // find its key.
            const std::string chave = primeiro(doc, "Id=\"MDFe(\\d{44})\"");
            stub->rota(r.path, "", soap("mdfe", "mdfeRecepcaoResult",
                                        "<retMDFe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><tpAmb>2"
                                        "</tpAmb><cUF>35</cUF><verAplic>RS-1</verAplic><cStat>104</cStat><xMotivo>"
                                        "Arquivo processado</xMotivo><protMDFe versao=\"3.00\"><infProt Id=\"ID" + nProt +
                                            "\"><tpAmb>2</tpAmb><verAplic>RS-1</verAplic><chMDFe>" + chave +
                                            "</chMDFe><dhRecbto>" + agora + "</dhRecbto><nProt>" + nProt +
                                            "</nProt><digVal>" + digest + "</digVal><cStat>100</cStat><xMotivo>Autorizado "
                                            "o uso do MDF-e</xMotivo></infProt></protMDFe></retMDFe>"));
        } else if (r.path == "/mdfe/RecepcaoEvento_3.00") {
            stub->rota(r.path, "", soap("mdfe", "mdfeRecepcaoEventoResult",
                                        "<retEventoMDFe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\">"
                                        "<infEvento Id=\"ID" + nProt + "\"><tpAmb>2</tpAmb><verAplic>RS-1</verAplic>"
                                        "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a "
                                        "MDF-e</xMotivo><chMDFe>" + primeiro(doc, "<chMDFe>(\\d{44})<") +
                                            "</chMDFe><tpEvento>" + primeiro(doc, "<tpEvento>(\\d+)<") +
                                            "</tpEvento><xEvento>Evento</xEvento><nSeqEvento>" +
                                            primeiro(doc, "<nSeqEvento>(\\d+)<") + "</nSeqEvento><dhRegEvento>" + agora +
                                            "</dhRegEvento><nProt>" + nProt + "</nProt></infEvento></retEventoMDFe>"));
        } else if (r.path.find("StatusServico") != std::string::npos) {
            // rfind with position 0 is a test for the start of the text:
            // /mdfe/MDFeStatusServico_3.00 gives true and /cte/CTeStatusServico_4.00 false. The
            // flag then picks the element names, version and namespace.
            const bool ehMdfe = r.path.rfind("/mdfe/", 0) == 0;
            const std::string ns = ehMdfe ? "mdfe" : "cte";
            stub->rota(r.path, "", soap(ns, ehMdfe ? "mdfeStatusServicoMDFResult" : "cteStatusServicoCTResult",
                                        std::string("<retConsStatServ") + (ehMdfe ? "MDFe" : "CTe") +
                                            " versao=\"" + (ehMdfe ? "3.00" : "4.00") +
                                            "\" xmlns=\"http://www.portalfiscal.inf.br/" + ns +
                                            "\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>107</cStat><xMotivo>"
                                            "Servico em Operacao</xMotivo><cUF>35</cUF><dhRecbto>" + agora +
                                            "</dhRecbto><tMed>1</tMed></retConsStatServ" + (ehMdfe ? "MDFe" : "CTe") +
                                            ">"));
        }
    });
}

// ---------------------------------------------------------------- the start

void DiaDeTrabalho::entra()
{
    // Wrapped in etapa, so a test can begin with entra() and pay for the start and login only the
    // first time.
    etapa("entra", [this] {
        Sessao& s = S();
        ZeraGlobais();
        ReiniciaEncerramento();
        // A request to end the process becomes a test failure here.
        SetEncerraProcessoHandler([](const std::string& arquivo) { ADD_FAILURE() << "o programa pediu para encerrar"; });
        // As trandor-client --home <folder> starts.
        const std::string homeArg = s.home.path().string();
        // argv points into homeArg, which therefore has to stay alive and unchanged until the
        // folder is resolved.
        const char* argv[] = {"trandor-client", "--home", homeArg.c_str()};
        const fs::path home = ResolveExeDiretorio(3, argv, "TRANDOR_HOME", "trandor");
        // Stops before any setting is loaded if the resolved home is not the session's own folder.
        ASSERT_EQ(home, s.home.path());
        InicializaVariaveis(home, ExecutableFolder() / "trandor-client");
        LeContaRest();
        RegistraAreasDoPrograma();
        // From here on the forms given to the dialog service are played by the script, so their
        // steps must be queued beforehand.
        s.dialogos.aoExibirForm = [](QDialog& f) { return S().roteiro.exibe(f); };
        s.dialogos.aoMensagem = [](const std::string& texto) {
            // The first registered answer whose text occurs in the message wins. It goes to the
            // front, ahead of answers already waiting, and the loop ends at once because erase
            // invalidates the iterator.
            for (auto it = g_respostas.begin(); it != g_respostas.end(); ++it)
                if (texto.find(it->first) != std::string::npos) {
                    S().dialogos.respostas.push_front(it->second);
                    g_respostas.erase(it);
                    return;
                }
        };
        s.roteiro.aoMostrar = [](QDialog& d) {
            // The counter runs through the whole process, so the pictures sort by order of
            // appearance: the login, the first window played, is saved as 1_TfForLoginSistema.
            static int n = 0;
            captura(d, std::to_string(++n) + "_" + NomeDaClasse(d));
        };
        SysManager = new TSysManager;
        SysManager->CreateObjects();
        CriaDataModules();
        SetAoRecusarConta([] { TPersonalizacao().AbreConfigServidor(); });
        // Set before the login itself: the data modules now exist, so TearDownTestSuite has to
        // undo them even if the login below fails.
        s.logado = true;
        s.roteiro.vigiaJanelasDiretas();
        autoridadeAutorizaTudo();

        // The main window first, then the login; the first login makes the
        // master operator.
        fForPrincipal = new TfForPrincipal;
        auto* login = new TfForLoginSistema;
        // Both the step and the answer to the question about the first operator are queued before
        // ExibeModal, which returns only when the login has closed.
        s.roteiro.quando("TfForLoginSistema", [](QDialog& d) {
            Digita(Campo<QLineEdit>(d, "edCNPJ"), kCNPJ);
            Digita(Campo<QLineEdit>(d, "EdUsuario"), "ADMIN");
            Digita(Campo<QLineEdit>(d, "EdSenha"), "segredo-1");
            Clica(Botao(d, "Entrar"));
        });
        responde("Nenhum operador está cadastrado", mrYes);
        Dialogos().ExibeModal(*login);
        // Read before the form is deleted. If the login failed, the assertion leaves the stage
        // unmarked and prints the messages shown so far.
        ASSERT_EQ(login->Acao, acaoLogin) << mensagensDesde(0);
        delete login;
        fForPrincipal->showMaximized();
        // Gives the maximized window time to take its final size before it is measured.
        Espera(50);
        EXPECT_TRUE(cabeNaTela(*fForPrincipal));
        ASSERT_GT(OperadorId, 0);
    });
}

std::string DocumentoEnviado(const std::string& corpo) { return conteudo(corpo); }

// desde counts the requests to every path, not just to caminho. With one submission followed by
// one event received, desde = 1 and the submission's path give an empty list. Take the count of
// recebidas() before the action under test.
std::vector<std::string> EnviadosA(const std::string& caminho, size_t desde)
{
    std::vector<std::string> r;
    const auto recebidas = SessaoDoDia().autoridade->recebidas();
    for (size_t i = desde; i < recebidas.size(); ++i)
        if (recebidas[i].path == caminho)
            r.push_back(DocumentoEnviado(recebidas[i].body));
    return r;
}

} // namespace trandor::client::teste
