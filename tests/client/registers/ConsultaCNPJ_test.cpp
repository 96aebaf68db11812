// The CNPJ lookup: the consultation window against request and receipt pages
// served on 127.0.0.1 as the federal revenue's are shaped (form with the CNPJ
// field and a captcha, receipt in tables of bold cells), and the copy of the
// receipt into an editor's controls and address table.
#include "tests/support/ServidorLocal.h"
#include "tests/client/registers/CadastroTeste.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/registers/uConsultaCNPJ.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "common/uFuncoes.h"

#include <QDateEdit>
#include <QSignalSpy>
#include <QWebEngineView>
#include <httplib.h>

#include <QDialog>
#include <QToolButton>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "tests/support/PortaMorta.h"

extern char** environ;

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

// The embedded browser runs without its sandbox here (tests run as root),
// except in the run that shows the program starts it by itself.
constexpr const char* kComoOPrograma = "TRANDOR_TESTE_NAVEGADOR_COMO_O_PROGRAMA";
const bool kSemSandbox = [] {
    if (qEnvironmentVariableIsSet(kComoOPrograma)) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        return false;
    }
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    return true;
}();

// The consultation pages: the request page's captcha counts as solved a
// moment after it loads; the receipt answers the posted CNPJ.
class PaginasReceita {
public:
    PaginasReceita()
    {
        srv_.Get("/Servicos/cnpjreva/Cnpjreva_Solicitacao.asp", [](const httplib::Request&, httplib::Response& rs) {
            rs.set_content(R"(<html><body>
<form id="frmConsulta" name="frmConsulta" method="post" action="/Servicos/cnpjreva/Cnpjreva_Comprovante.asp">
<input type="text" id="cnpj" name="cnpj"><div class="g-recaptcha"></div></form>
<script>var resolvido = false; setTimeout(function () { resolvido = true; }, 300);
var grecaptcha = { getResponse: function () { return resolvido ? 'resposta-do-captcha' : ''; } };
window.open('http://127.0.0.1:1/propaganda');</script></body></html>)",
                           "text/html; charset=utf-8");
        });
        srv_.Post("/Servicos/cnpjreva/Cnpjreva_Comprovante.asp", [this](const httplib::Request& rq, httplib::Response& rs) {
            cnpjRecebido = rq.get_param_value("cnpj");
            auto tabela = [](std::initializer_list<const char*> negritos) {
                std::string t = "<table><tr>";
                for (const char* n : negritos) t += std::string("<td><font>Rótulo</font><br><b>") + n + "</b></td>";
                return t + "</tr></table>";
            };
            std::string h = "<html><head><meta charset='utf-8'></head><body>";
            h += tabela({"cabeçalho"}) + tabela({"REPÚBLICA"});
            h += tabela({" 11.222.333/0001-81 ", "MATRIZ", "x", " 01/02/2003 "});
            h += tabela({"  TRANSPORTES MODELO LTDA  "}) + tabela({"MODELO"}) + tabela({"49.30-2-02"}) +
                 tabela({"-"}) + tabela({"206-2"});
            h += tabela({"RUA DAS FLORES", "100", "SALA 2"});
            h += tabela({"01.001-000", "CENTRO", "SÃO PAULO", "SP"});
            h += tabela({"fiscal@modelo.com.br", "(11) 3333-4444"});
            h += tabela({"ATIVA", "01/02/2003"});
            rs.set_content(h + "</body></html>", "text/html; charset=utf-8");
        });
        porta_ = srv_.Inicia();
    }
    ~PaginasReceita()
    {
        srv_.Para();
    }
    std::string endereco() const { return "http://127.0.0.1:" + std::to_string(porta_); }
    std::string cnpjRecebido;

private:
    trandor::test::ServidorLocal srv_;
    int porta_ = 0;
};

class ConsultaCNPJ : public CadastroTeste {
protected:
    void SetUp() override
    {
        CadastroTeste::SetUp();
        InstalaTrataErroCliente();
    }
    void TearDown() override
    {
        SetTrataErroHandler({});
        CadastroTeste::TearDown();
    }
};

} // namespace

TEST_F(ConsultaCNPJ, JanelaPreencheOCnpjEnviaAposOCaptchaELeOComprovante)
{
    PaginasReceita paginas;
    TfConsultaCNPJ f;
    f.Endereco = paginas.endereco();
    f.IntervaloCaptchaMs = 100;
    f.vCNPJ = "11222333000181";
    QSignalSpy fim(&f, &QDialog::finished);
    f.show();
    ASSERT_TRUE(fim.wait(60000)) << "the receipt was never read";
    EXPECT_EQ(paginas.cnpjRecebido, "11222333000181");
    ASSERT_NE(f.DadosEmpresa(), nullptr) << dialogos.ultimaCaixa();
    const auto& d = *f.DadosEmpresa();
    EXPECT_EQ(d.CNPJ, " 11.222.333/0001-81 ");   // the only field not trimmed
    EXPECT_EQ(d.DataAbertura, "01/02/2003");
    EXPECT_EQ(d.NomeEmpresarial, "TRANSPORTES MODELO LTDA");
    EXPECT_EQ(d.NomeFantasia, "MODELO");
    EXPECT_EQ(d.Logradouro, "RUA DAS FLORES");
    EXPECT_EQ(d.Complemento, "SALA 2");
    EXPECT_EQ(d.Municipio, "SÃO PAULO");
    EXPECT_EQ(d.UF, "SP");
    EXPECT_EQ(d.Fone, "(11) 3333-4444");
    EXPECT_EQ(d.SituacaoCadastral, "ATIVA");
}

TEST_F(ConsultaCNPJ, CnpjInvalidoNaoAbreJanela)
{
    TMaskEdit doc;
    TManipulaCNPJ m;
    m._edDoc = &doc;
    int consultas = 0;
    m.Consulta = [&](const std::string&) {
        ++consultas;
        return std::unique_ptr<TDadosCadastroEmpresa>();
    };
    doc.setText("11222333000182");
    m.Pesquisar();
    EXPECT_EQ(consultas, 0);
    EXPECT_EQ(dialogos.ultimaCaixa(), "CNPJ inválido ou incompleto");
    doc.setText("11.222.333/0001-81");
    m.Pesquisar();
    EXPECT_EQ(consultas, 1);   // closed without data: nothing is filled
}

TEST_F(ConsultaCNPJ, ComprovanteCopiadoParaOEditorEOEnderecoPrincipal)
{
    EmpresaId = criaEmpresa();
    TMaskEdit doc, fone;
    QLineEdit nome, fantasia, email;
    QDateEdit abertura;
    abertura.setDate(QDate(2000, 1, 1));
    TManipulaCNPJ m;
    m._edDoc = &doc;
    m._edNome = &nome;
    m._edNomeFan = &fantasia;
    m._edEmail = &email;
    m._edTelefone = &fone;
    m._edDataNasc = &abertura;
    TDadosCadastroEmpresa d;
    d.NomeEmpresarial = "  TRANSPORTES MODELO LTDA ";
    d.NomeFantasia = " MODELO ";
    d.DataAbertura = "01/02/2003";
    d.Email = " fiscal@modelo.com.br ";
    d.CEP = "01.001-000";
    d.Logradouro = "RUA DAS FLORES";
    d.Numero = "100";
    d.Bairro = "CENTRO";
    d.Municipio = "SAO PAULO";   // stored with its accent
    d.UF = "SP";
    struct Caso {
        const char* fone;
        const char* esperado;
    };
    for (const Caso& c : {Caso{"(11) 3333-4444", "1133334444 "}, Caso{"(11) 93333-4444", "11933334444"},
                          Caso{"+55 (11) 93333-4444", "11933334444"}}) {
        d.Fone = c.fone;
        m.Preenche(d);
        EXPECT_EQ(SoNumeros(fone.text().toStdString()) + (std::string(c.esperado).back() == ' ' ? " " : ""),
                  c.esperado)
            << c.fone;
    }
    EXPECT_EQ(nome.text(), "TRANSPORTES MODELO LTDA");
    EXPECT_EQ(fantasia.text(), "MODELO");
    EXPECT_EQ(email.text(), "fiscal@modelo.com.br");
    EXPECT_EQ(abertura.date(), QDate(2003, 2, 1));
    d.DataAbertura = "não é data";
    m.Preenche(d);
    EXPECT_EQ(abertura.date(), QDate(2003, 2, 1));

    // The address table: an "Entrega" row only → a new principal row; the
    // principal row, when there is one, is updated.
    const int principal = DmItemsCombo().LoadRotulo("Principal", "Tipo_Endereco");
    const int entrega = DmItemsCombo().LoadRotulo("Entrega", "Tipo_Endereco");
    platform::dataset::Dataset t;
    for (const char* c : {"ENDERECO_ID", "TIPO_ENDERECO_ID", "MUNICIPIOS_ID", "ESTADOS_ID", "PAISES_ID"})
        t.addField({c, platform::dataset::FieldKind::Integer});
    for (const char* c : {"STATUS", "TIPO_ENDERECO_TXT", "CEP", "LOGRADOURO", "NUMERO", "BAIRRO", "MUNICIPIO_NOME",
                          "UF_SIGLA"})
        t.addField({c, platform::dataset::FieldKind::String, 100});
    t.open();
    t.append();
    t.fieldByName("ENDERECO_ID").setInteger(7);
    t.fieldByName("TIPO_ENDERECO_ID").setInteger(entrega);
    t.post();
    m._EnderecoDb = [&] { return &t; };
    m.Preenche(d);
    ASSERT_EQ(t.recordCount(), 2);
    EXPECT_LT(t.fieldByName("ENDERECO_ID").asInteger(), 1);
    EXPECT_EQ(t.fieldByName("TIPO_ENDERECO_ID").asInteger(), principal);
    EXPECT_EQ(t.fieldByName("CEP").asString(), "01001000");
    EXPECT_EQ(t.fieldByName("UF_SIGLA").asString(), "SP");
    EXPECT_GT(t.fieldByName("MUNICIPIOS_ID").asInteger(), 0);
    EXPECT_GT(t.fieldByName("PAISES_ID").asInteger(), 0);
    d.Logradouro = "AVENIDA NOVA";
    m.Preenche(d);
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.fieldByName("LOGRADOURO").asString(), "AVENIDA NOVA");
}

// The consultation out of reach: the program's own words, once, and the
// window closes with nothing read (no browser error page).
TEST_F(ConsultaCNPJ, ServicoForaDeAlcanceDizOQueHouveEFecha)
{
    trandor::test::PortaMorta morta;
    TfConsultaCNPJ f;
    f.Endereco = "http://127.0.0.1:" + std::to_string(morta.porta());
    f.vCNPJ = "11222333000181";
    QSignalSpy fim(&f, &QDialog::finished);
    f.show();
    ASSERT_TRUE(fim.wait(60000)) << "the window stayed open on a page that cannot be reached";
    EXPECT_EQ(f.DadosEmpresa(), nullptr);
    ASSERT_EQ(dialogos.caixas.size(), 1u) << dialogos.ultimaCaixa();
    EXPECT_EQ(dialogos.caixas[0].texto, kMsgConsultaCNPJIndisponivel);
    EXPECT_TRUE(dialogos.erros.empty());
}

// Opened from a modal editor, the window is modal in front of that editor.
TEST_F(ConsultaCNPJ, JanelaAbreNaFrenteDoEditorModal)
{
    QDialog editor;
    editor.setWindowModality(Qt::ApplicationModal);
    auto* doc = new TMaskEdit(&editor);
    auto* botao = new QToolButton(&editor);
    editor.show();
    TManipulaCNPJ m;
    m._edDoc = doc;
    m._BtPesquisar = botao;
    m.Config(&editor);
    QWidget* dono = nullptr;
    Qt::WindowModality modal = Qt::NonModal;
    dialogos.aoExibir = [&](QDialog& d) {
        dono = d.parentWidget();
        modal = d.windowModality();
        d.reject();
    };
    doc->setText("11.222.333/0001-81");
    botao->click();
    EXPECT_EQ(dono, &editor);
    EXPECT_EQ(modal, Qt::ApplicationModal);
    EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.ultimaCaixa();
}

// Run by the next test in a process of its own, with the browser's
// environment as the program finds it (no sandbox setting of the tests).
TEST_F(ConsultaCNPJ, DISABLED_JanelaComoOPrograma)
{
    PaginasReceita paginas;
    TfConsultaCNPJ f;
    f.Endereco = paginas.endereco();
    f.IntervaloCaptchaMs = 100;
    f.vCNPJ = "11222333000181";
    QSignalSpy fim(&f, &QDialog::finished);
    f.show();
    ASSERT_TRUE(fim.wait(60000));
    ASSERT_NE(f.DadosEmpresa(), nullptr) << dialogos.ultimaCaixa();
    EXPECT_EQ(f.DadosEmpresa()->NomeEmpresarial, "TRANSPORTES MODELO LTDA");
}

// The user running the program (root, on a fresh machine) opens the lookup
// and the program goes on: the browser starts in the way that works for it.
TEST(ConsultaCNPJProcesso, ONavegadorAbreSemEncerrarOPrograma)
{
    std::vector<std::string> ambiente;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("QTWEBENGINE_", 0) != 0 && v.rfind("GTEST_", 0) != 0)
            ambiente.push_back(v);
    }
    ambiente.push_back(std::string(kComoOPrograma) + "=1");
    ambiente.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (auto& v : ambiente) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filtro = "--gtest_filter=ConsultaCNPJ.DISABLED_JanelaComoOPrograma";
    std::string desab = "--gtest_also_run_disabled_tests";
    char* argv[] = {exe.data(), filtro.data(), desab.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int estado = 0;
    ASSERT_EQ(waitpid(pid, &estado, 0), pid);
    EXPECT_TRUE(WIFEXITED(estado)) << "the program ended by signal " << (WIFSIGNALED(estado) ? WTERMSIG(estado) : 0);
    EXPECT_EQ(WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, 0);
}
