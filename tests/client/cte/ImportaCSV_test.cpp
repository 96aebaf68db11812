// CSV imports of the CT-e's documents: the lines of both layouts as a table
// of cases (blanks, sign, dates, fewer fields, blank lines refused and
// counted), and the dialog offscreen appending rows to the CT-e being
// included, which the real server then stores.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <sstream>

#include "client/cte/uImportaCSV.h"
#include "client/cte/uImportaCSVDialogo.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uNavBar.h"
#include "tests/client/cte/ImportacaoTeste.h"
#include "tests/support/TempDir.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using trandor::Currency;
using trandor::Date;

namespace {

// Stands in for the current date in the calls that read lines directly: a row whose date is blank
// or absent takes 18/12/2026, so the tables below give the same result whatever day the tests run.
const Date kHoje = Date::fromBr("18/12/2026");
const std::string kChave = "35221211222333000181550010000010011123456785";
// The same NF-e with its last digit mistyped.
const std::string kChaveDigitoErrado = "35221211222333000181550010000010011123456786";

// Each case goes through the reader as a file of its own, so one line gives either one record or
// one refusal, not both. The accepted cases show that spaces around or inside the key are dropped,
// that fields after the date are ignored, and that a key with no semicolon is enough.
TEST(ImportaCSV, LinhasDeChavesDeNFe)
{
    struct Caso {
        std::string linha;
        const char* chave;     // nullptr: refused
        // Read according to chave: the expected delivery date of an accepted line, or the full
        // text of the refusal.
        std::string data;      // or the reason
    } casos[] = {
        {kChave + ";29/03/2022", kChave.c_str(), "29/03/2022"},
        {"  " + kChave + "  ;  29/03/2022  ", kChave.c_str(), "29/03/2022"},
        {kChave + ";", kChave.c_str(), "18/12/2026"},
        {kChave + ";   ", kChave.c_str(), "18/12/2026"},
        {kChave, kChave.c_str(), "18/12/2026"},
        {"3522 1211 2223 3300 0181 5500 1000 0010 0111 2345 6785;01/01/2023;sobra", kChave.c_str(), "01/01/2023"},
        {kChaveDigitoErrado + ";29/03/2022", nullptr,
         "o dígito verificador da chave de acesso não confere: o último dígito seria 5, não 6 (" + kChaveDigitoErrado +
             ")"},
        {"35221211222333;01/01/2023;sobra", nullptr, "a chave de acesso deve ter 44 dígitos e tem 14 (35221211222333)"},
        {"chave-ção", nullptr, "a chave de acesso deve ter 44 dígitos e tem 8 (CHAVECAO)"},
        {"35221211222333000181650010000010011123456780;", nullptr,
         "a chave de acesso é de NFC-e (modelo 65), não de NF-e (modelo 55) ou CT-e (modelo 57) "
         "(35221211222333000181650010000010011123456780)"},
        {kChave + ";31/02/2022", nullptr, "data prevista de entrega inválida: \"31/02/2022\""},
        {kChave + ";2022-03-29", nullptr, "data prevista de entrega inválida: \"2022-03-29\""},
        {"", nullptr, "linha em branco"},
        {" \t ", nullptr, "linha em branco"},
        {";29/03/2022", nullptr, "chave de acesso vazia"},
    };
    for (const auto& c : casos) {
        // The line end matters for the empty case: with it the stream holds one blank line to
        // refuse rather than no line at all. The carriage return must not reach the last field, or
        // the date of the first case would not parse.
        std::istringstream in(c.linha + "\r\n");
        const auto r = LeCSVInfDocNFe(in, kHoje);
        if (c.chave) {
            // Fatal, because the next checks index the first record, which does not exist if the
            // line was refused.
            ASSERT_EQ(r.registros.size(), 1u) << c.linha;
            EXPECT_EQ(r.registros[0].CHAVE_ACESSO, c.chave) << c.linha;
            EXPECT_EQ(r.registros[0].DATA_PREV_ENT.formatBr(), c.data) << c.linha;
            EXPECT_TRUE(r.recusadas.empty()) << c.linha;
        } else {
            EXPECT_TRUE(r.registros.empty()) << c.linha;
            ASSERT_EQ(r.recusadas.size(), 1u) << c.linha;
            EXPECT_EQ(r.recusadas[0].linha, 1);
            EXPECT_EQ(r.recusadas[0].motivo, c.data) << c.linha;
        }
    }
}

// The fields are type, description, number, delivery date, issue date and value. The "Nota" case
// proves the order of the two dates, since they differ there. It also shows that an unknown type
// becomes "Declaração", that descriptions lose accents and lower case, and that a lone point is a
// decimal mark: 1234.5 is 1234,50, while 5.000,00 is five thousand.
TEST(ImportaCSV, LinhasDeOutrosDocumentos)
{
    struct Caso {
        const char* linha;
        // Refused cases give just the reason, which leaves numero, entrega, emissao and valor
        // null; the branch for refusals must not read them.
        const char *tipo, *descricao, *numero, *entrega, *emissao, *valor;   // tipo nullptr: refused, reason in descricao
    } casos[] = {
        {"DECLARAÇÃO;;;19/11/2018;19/11/2018;5.000,00", "Declaração", "", "", "19/11/2018", "19/11/2018", "5000"},
        {"OUTROS;;1;26/09/2019;26/09/2019;17.104,40", "Outros", "", "1", "26/09/2019", "26/09/2019", "17104,40"},
        {"  oUTros  ; Caixa de peças ;A-7;;;", "Outros", "CAIXA DE PECAS", "A 7", "18/12/2026", "18/12/2026", "0"},
        {"Declaracao;Remessa;9", "Declaração", "REMESSA", "9", "18/12/2026", "18/12/2026", "0"},
        {"Nota;Açúcar cristal;;01/02/2024;31/01/2024;1234.5", "Declaração", "ACUCAR CRISTAL", "", "01/02/2024", "31/01/2024", "1234,5"},
        {"OUTROS;;;;;-5.000,00", nullptr, "valor negativo: \"-5.000,00\""},
        {"OUTROS;;;;;cinco", nullptr, "valor inválido: \"cinco\""},
        {"OUTROS;;;31/02/2022;;", nullptr, "data prevista de entrega inválida: \"31/02/2022\""},
        {"OUTROS;;;;30/02/2022;", nullptr, "data de emissão inválida: \"30/02/2022\""},
        {"", nullptr, "linha em branco"},
    };
    for (const auto& c : casos) {
        std::istringstream in(std::string(c.linha) + "\n");
        const auto r = LeCSVInfDocOutros(in, kHoje);
        if (c.tipo) {
            ASSERT_EQ(r.registros.size(), 1u) << c.linha;
            const auto& d = r.registros[0];
            EXPECT_EQ(d.TIPO_DOC_ORIG_TXT, c.tipo) << c.linha;
            EXPECT_EQ(d.DESCRICAO, c.descricao) << c.linha;
            EXPECT_EQ(d.NUM_DOC, c.numero) << c.linha;
            EXPECT_EQ(d.DATA_PREV_ENT.formatBr(), c.entrega) << c.linha;
            EXPECT_EQ(d.DATA_EMISS.formatBr(), c.emissao) << c.linha;
            // Compared as amounts, not text, so the expected "5000" matches the "5.000,00" of the
            // line. An absent value counts as zero.
            EXPECT_EQ(d.VAL_DOC, *Currency::parse(c.valor)) << c.linha;
        } else {
            EXPECT_TRUE(r.registros.empty()) << c.linha;
            ASSERT_EQ(r.recusadas.size(), 1u) << c.linha;
            EXPECT_EQ(r.recusadas[0].motivo, c.descricao) << c.linha;
        }
    }
}

TEST(ImportaCSV, LinhasRecusadasNumeradasNoArquivo)
{
    std::istringstream in("\xEF\xBB\xBF" + kChave + ";29/03/2022\r\n\r\n" + kChave + ";31/02/2022\n" + kChave + "\n");
    const auto r = LeCSVInfDocNFe(in, kHoje);
    EXPECT_EQ(r.registros.size(), 2u);
    EXPECT_EQ(r.registros[0].CHAVE_ACESSO, kChave);   // the byte-order mark is not part of the key
    ASSERT_EQ(r.recusadas.size(), 2u);
    EXPECT_EQ(TextoRecusadas(r.recusadas),
              "2 linhas recusadas:\rLinha 2: linha em branco\rLinha 3: data prevista de entrega inválida: \"31/02/2022\"");
}

class ImportaCSVDialogo : public ImportacaoTeste {};

// Drives both dialogs through their buttons, then checks the result at three levels: the messages
// shown, the rows held in memory, and what the server returns after saving.
TEST_F(ImportaCSVDialogo, AcrescentaAsLinhasAoCTeQueOServidorGrava)
{
    trandor::test::TempDir pasta("trandor-csv");
    const auto nfe = pasta / "chaves.csv";
    const auto outros = pasta / "outros.csv";
    trandor::test::writeFile(nfe, kChave + ";29/03/2022\r\n\r\n35221211222333000181550010000010021123456782;\r\n" +
                                      kChaveDigitoErrado + ";30/03/2022\r\n");
    trandor::test::writeFile(outros, "DECLARAÇÃO;Peças;;19/11/2018;19/11/2018;5.000,00\r\nOUTROS;;1;;;-3,00\r\n");

    // The CT-e has to be in inclusion before the dialogs open, since the imported rows are added
    // to its tables in memory and reach the server when Gravar runs.
    dm->Incluir();
    ASSERT_EQ(dm->DbState, trandor::dbsIncluindo) << dialogos.resumo();

    std::vector<std::string> titulos;
    std::string arquivo;
    // Called for each form shown, and re-entered: the click on BtProcura opens the file dialog
    // while the call for the CSV dialog is still running. Both titulos and arquivo are captured by
    // reference, so the file set before each opening is the one picked.
    dialogos.aoExibirForm = [&](QDialog& f) {
        if (auto* d = qobject_cast<QFileDialog*>(&f)) {
            d->selectFile(QString::fromStdString(arquivo));
            return int(QDialog::Accepted);
        }
        auto* csv = qobject_cast<TfForEditCTeInfDocCSV*>(&f);
        if (!csv)
            return int(QDialog::Rejected);
        csv->Dm = dm.get();
        csv->show();
        // Saves a picture of the first dialog if TRANDOR_TELAS names a folder; titulos is still
        // empty just that once.
        if (const char* dir = std::getenv("TRANDOR_TELAS"); dir && titulos.empty())
            csv->grab().save(QString(dir) + "/importacao-csv-nfe.png");
        titulos.push_back(csv->windowTitle().toStdString());
        EXPECT_EQ(csv->nbiGravar->Caption(), "Importar");
        csv->nbiGravar->click();                                   // no path
        csv->Ed_CaminhoArqCSV->setText(QString::fromStdString((pasta / "nada.csv").string()));
        csv->nbiGravar->click();                                   // no such file
        csv->BtProcura->click();                                   // the file picked in the search dialog
        EXPECT_EQ(csv->Ed_CaminhoArqCSV->text().toStdString(), arquivo);
        csv->nbiGravar->click();
        csv->hide();
        // The click on nbiGravar has already added the rows, so a rejected result does not undo
        // the import.
        return int(QDialog::Rejected);
    };
    arquivo = nfe.string();
    AbreImportacaoCSVNFe();
    arquivo = outros.string();
    AbreImportacaoCSVOutros();
    // The global pointer to the dialog must be null again once the import has closed.
    EXPECT_EQ(fForEditCTeInfDocNFeCSV, nullptr);
    ASSERT_EQ(titulos.size(), 2u);
    EXPECT_EQ(titulos[0], "Inclusão/Edição de Transporte de Documentos - Nota fiscal eletrônica - Importação CSV");
    EXPECT_EQ(titulos[1], "Inclusão/Edição de Transporte de Documentos - Outros - Importação CSV");

    // every failure and every refused line was shown
    std::vector<std::string> vistas;
    for (const auto& m : dialogos.mensagens)
        vistas.push_back(m.texto);
    const std::vector<std::string> esperadas{
        "Indique o local do arquivo CSV", "O arquivo CSV não se encontra no local indicado",
        "Importação concluida: 2 registros gravados.\r2 linhas recusadas:\rLinha 2: linha em branco\rLinha 4: o dígito "
        "verificador da chave de acesso não confere: o último dígito seria 5, não 6 (" + kChaveDigitoErrado + ")",
        "Indique o local do arquivo CSV", "O arquivo CSV não se encontra no local indicado",
        "Importação concluida: 1 registro gravado.\r1 linha recusada:\rLinha 2: valor negativo: \"-3,00\""};
    // Comparing the whole list also fixes the order and the count: three messages for each dialog,
    // with singular and plural wording, and nothing extra.
    EXPECT_EQ(vistas, esperadas) << dialogos.resumo();

    auto& t = *dm->FDMemTableCTeInfDocNFe;
    ASSERT_EQ(t.recordCount(), 2);
    t.first();
    EXPECT_EQ(cte_campos::Txt(t, "CHAVE_ACESSO"), kChave);
    // Rows not yet stored get negative ids counting down in file order, -1 and then -2.
    EXPECT_EQ(cte_campos::Int(t, "INFDOC_NFE_ID"), -1);
    EXPECT_EQ(cte_campos::Data(t, "DATA_PREV_ENT")->date, Date::fromBr("29/03/2022"));
    t.next();
    EXPECT_EQ(cte_campos::Int(t, "INFDOC_NFE_ID"), -2);
    // The dialog fills the missing date with the real current date, so kHoje does not apply here.
    EXPECT_EQ(cte_campos::Data(t, "DATA_PREV_ENT")->date, Date::today());

    // Must succeed before Id_Retorno is read, because the queries below select by that id.
    ASSERT_TRUE(dm->Gravar()) << dialogos.resumo();
    const std::string id = std::to_string(dm->Id_Retorno);
    EXPECT_EQ(sql("SELECT CHAVE_ACESSO, DATA_PREV_ENT FROM INFDOC_NFE WHERE CONHECIMENTO_ID = " + id +
                  " ORDER BY INFDOC_NFE_ID"),
              (std::vector<std::vector<std::string>>{{kChave, "29/03/2022"},
                                                     {"35221211222333000181550010000010021123456782",
                                                      Date::today().formatBr()}}));
    // The type is stored as an id, so the join fetches its caption. A row whose id matched no item
    // would drop out of the result and fail the size check.
    const auto o = sql("SELECT I.CAPTION, O.DESCRICAO, O.DATA_EMISS, O.VAL_DOC FROM INFDOC_OUTRO O"
                       " JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = O.TIPO_DOC_ORIG_ID WHERE O.CONHECIMENTO_ID = " + id);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0][0], "Declaração");
    EXPECT_EQ(o[0][1], "PECAS");
    EXPECT_EQ(o[0][2], "19/11/2018");
    EXPECT_EQ(*Currency::parse(o[0][3]), *Currency::parse("5000"));
}

} // namespace
