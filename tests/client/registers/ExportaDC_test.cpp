// The accounting export screen against the real server: the files it writes
// from the company's chart of accounts, histories and entries, the
// spreadsheet variant and a folder that does not exist.
#include "tests/client/registers/CadastroTeste.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uFrDataIniFin.h"
#include "client/registers/uForExportaDC.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "common/Cp1252.h"

#include <fstream>
#include <sstream>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

// Binary mode keeps the CR LF pairs and the code page bytes exactly as the export wrote them.
std::string Le(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Splits on CR LF and drops the terminators. "a\r\nb\r\n" gives two lines and ends with ini at 6,
// the full size; text left after the last CR LF makes the check below fail. Empty input gives no
// lines and passes.
std::vector<std::string> Linhas(const std::string& bytes)
{
    std::vector<std::string> l;
    size_t ini = 0;
    for (size_t p = bytes.find("\r\n"); p != std::string::npos; p = bytes.find("\r\n", ini)) {
        l.push_back(bytes.substr(ini, p - ini));
        ini = p + 2;
    }
    EXPECT_EQ(ini, bytes.size()) << "every line ends with CR LF";
    return l;
}

// Fixture with a new company and the system's default accounts and histories loaded, so there is
// something to export. EmpresaId has to be set before the defaults are loaded, as they are read
// back below under that company.
class ExportaDC : public CadastroTeste {
protected:
    void SetUp() override
    {
        CadastroTeste::SetUp();
        InstalaTrataErroCliente();
        EmpresaId = criaEmpresa();
        ASSERT_GT(EmpresaId, 0);
        // The system's chart of accounts and standard histories.
        for (const char* stem : {"Plano_Contas", "HistPadrao"})
            ASSERT_TRUE(DmCadastro(DeclCadastro(stem)).CarregaDadosDefault()) << stem;
    }
    void TearDown() override
    {
        SetTrataErroHandler({});
        delete fDmEmpresas;
        fDmEmpresas = nullptr;
        CadastroTeste::TearDown();
    }
    std::filesystem::path novaPasta(const std::string& nome)
    {
        auto p = pasta.path() / nome;
        std::filesystem::create_directories(p);
        return p;
    }
};

} // namespace

TEST_F(ExportaDC, ArquivosDoPlanoHistoricosELancamentos)
{
    auto contas = lista("/datasnap/rest/TfSMPlano_Contas/Plano_Contas/" + std::to_string(EmpresaId));
    auto historicos = lista("/datasnap/rest/TfSMHistPadrao/HistPadrao/" + std::to_string(EmpresaId));
    ASSERT_GT(contas.size(), 3u);
    ASSERT_FALSE(historicos.empty());
    // Zero means not found yet. The loop takes the first two accounts marked as analytic, one to
    // debit and one to credit, and keeps the debit account's reduced code for the check on the
    // exported line.
    int deb = 0, cred = 0;
    std::string reduzidoDeb;
    for (auto& c : contas)
        if (Campo(c, "CONTA_ANALITICA") == "S") {
            if (!deb) {
                deb = Inteiro(Campo(c, "PLANO_CONTAS_ID"));
                reduzidoDeb = Campo(c, "REDUZIDO").get<std::string>();
            } else if (!cred) {
                cred = Inteiro(Campo(c, "PLANO_CONTAS_ID"));
            }
        }
    ASSERT_GT(cred, 0);
    const int hist = Inteiro(Campo(historicos[0], "HIST_PAD_ID"));
    // Going through the serial number makes yesterday right on the first day of a month too. The
    // test never sets a period on the screen, so this date has to fall inside the one the screen
    // starts with.
    const Date ontem = Date::fromSerial(Date::today().serial() - 1);
    const nlohmann::json lanc = {{"MOV_CONTABIL_ID", 0},
                                 {"EMPRESAS_ID", EmpresaId},
                                 {"DATA_LAN", ontem.formatBr()},
                                 {"VALOR", "1234,50"},
                                 {"PLANO_CONTAS_DEB_ID", deb},
                                 {"PLANO_CONTAS_CRED_ID", cred},
                                 {"HIST_PAD_ID", hist},
                                 {"HIST_VAR", "Frete de ação"},
                                 {"NAT_VALOR_ID", DmItemsCombo().LoadRotulo("Valor bruto", "MovContab_NatValor")},
                                 {"TIPO_LAN_CONTAB_ID", DmItemsCombo().LoadRotulo("Débito", "MovContab_TipoLan")}};
    auto r = srv.post("/datasnap/rest/TfSMMovContabil/MovContabil", lanc.dump());
    ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "");

    // Nothing chosen: both files are replaced by empty ones.
    const auto vazia = novaPasta("vazia");
    // Old content is planted so that an export with nothing ticked must be seen to empty the file,
    // not merely leave it alone.
    std::ofstream(vazia / "CWLANC.EXP") << "antigo";
    {
        TfForExportaDC f;
        f.Ed_Diretorio->setText(QString::fromStdString(vazia.string()));
        f.nbiExportar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Processo Concluido com Sucesso");
        EXPECT_EQ(Le(vazia / "CWLANC.EXP"), "");
        EXPECT_TRUE(std::filesystem::exists(vazia / "CWPlanoContas.EXP"));
        EXPECT_EQ(Le(vazia / "CWPlanoContas.EXP"), "");
    }

    // Everything: groups, accounts, then histories; the entry of the period.
    const auto cheia = novaPasta("cheia");
    TfForExportaDC f;
    f.Ed_Diretorio->setText(QString::fromStdString(cheia.string()));
    f.cbPlanCont->setChecked(true);
    f.cbHistPad->setChecked(true);
    f.cbMov->setChecked(true);
    GravaTela(f, "exporta-dc");
    f.nbiExportar->Click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Processo Concluido com Sucesso");
    const auto plano = Linhas(Le(cheia / "CWPlanoContas.EXP"));
    ASSERT_FALSE(plano.empty());
    // Collects the two-digit type that starts each line, adding it just when it differs from the
    // one before. Lines of types 01, 01, 02, 02, 08 give "010208"; a type that came back later
    // would appear twice and fail.
    std::string ordem;
    for (auto& l : plano)
        if (ordem.empty() || ordem.substr(ordem.size() - 2) != l.substr(0, 2)) ordem += l.substr(0, 2);
    EXPECT_EQ(ordem, "010208");
    size_t contas02 = 0;
    for (auto& l : plano)
        if (l.rfind("02", 0) == 0) {
            ++contas02;
            EXPECT_EQ(l.substr(l.size() - 14), "11222333000181");
        }
    // One 02 line for each account the server listed, so none is lost or repeated.
    EXPECT_EQ(contas02, contas.size());
    const auto lancs = Linhas(Le(cheia / "CWLANC.EXP"));
    ASSERT_EQ(lancs.size(), 1u);
    // The entry is a fixed-width record read by zero-based offsets: type at 0, date as year, month
    // and day at 8, value at 36 in 17 places, history id at 56 in 5 places, the entry's own text
    // at 66, and the debit account at 401. One field of the wrong width would shift all that
    // follow.
    const std::string& l = lancs[0];
    EXPECT_EQ(l.substr(0, 2), "04");
    // Eight digits and the closing zero byte.
    char data[9];
    std::snprintf(data, sizeof data, "%04d%02d%02d", ontem.year, ontem.month, ontem.day);
    EXPECT_EQ(l.substr(8, 8), data);
    EXPECT_EQ(l.substr(36, 17), "1234,50          ");
    EXPECT_EQ(l.substr(55, 1), "F");
    // Left-aligned and filled with blanks: an id of 12 becomes "12" and three spaces.
    EXPECT_EQ(l.substr(56, 5), std::to_string(hist) + std::string(5 - std::to_string(hist).size(), ' '));
    // The entry's own history in the product's code page; the debit account by its reduced code.
    EXPECT_EQ(l.substr(66, 13), utf8ToCp1252("Frete de ação"));
    EXPECT_EQ(l.substr(401, reduzidoDeb.size()), reduzidoDeb);

    // The spreadsheet instead: no export file, the workbook opened for the user.
    const auto planilha = novaPasta("planilha");
    std::filesystem::path aberta;
    f.Ed_Diretorio->setText(QString::fromStdString(planilha.string()));
    // The same screen is used again with its three boxes still ticked, so the missing export files
    // below are due to this option alone.
    f.Cb_ArqExcel->setChecked(true);
    // The hook notes the path instead of opening the workbook in another program.
    f.AbrePlanilha = [&](const std::filesystem::path& p) { aberta = p; };
    f.nbiExportar->Click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Processo Concluido com Sucesso");
    EXPECT_EQ(aberta, planilha / "PlanoContas.xlsx");
    EXPECT_TRUE(std::filesystem::exists(aberta));
    EXPECT_FALSE(std::filesystem::exists(planilha / "CWPlanoContas.EXP"));
    EXPECT_FALSE(std::filesystem::exists(planilha / "CWLANC.EXP"));

    // A folder that does not exist: the failure, no success box.
    const auto caixas = dialogos.caixas.size();
    // Back to the plain files, so that the failure comes from the folder and that path is the one
    // tested.
    f.Cb_ArqExcel->setChecked(false);
    f.Ed_Diretorio->setText(QString::fromStdString((pasta.path() / "nao-existe").string()));
    f.nbiExportar->Click();
    EXPECT_EQ(dialogos.caixas.size(), caixas);
    ASSERT_FALSE(dialogos.erros.empty());
    EXPECT_EQ(dialogos.erros.back().rfind("Erro ao exportar registros. ", 0), 0u) << dialogos.erros.back();
}
