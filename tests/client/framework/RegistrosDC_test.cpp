// The accounting export files: each record as bytes, the record order of
// the files, the CP-1252 code page and the spreadsheet's rows.
#include "client/framework/uRegistrosDC.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace trandor;
using namespace trandor::client;

namespace {
// A run of n blanks. The records have fixed widths, so expected text is written as a value plus
// the blanks that fill its column.
std::string B(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Two accounts of group 1. They are listed in the opposite of their EstruturaM order, so a file
// that skipped the sort would show it.
std::vector<TContaDC> Contas()
{
    TContaDC caixa;
    caixa.Id = 10;
    caixa.GrupoId = 1;
    caixa.Estrutura = "1.1.01";
    caixa.EstruturaM = "1101";
    caixa.Reduzido = "15";
    caixa.Descricao = "Caixa Geral";
    caixa.Analitica = true;
    caixa.Credito = false;
    caixa.NaturezaConta = "Devedora";
    // Starts as a copy, so the fields not set below, such as GrupoId, stay the same as in the
    // first account.
    TContaDC fretes = caixa;
    fretes.Id = 20;
    fretes.Estrutura = "3.1.01";
    fretes.EstruturaM = "0301";   // sorts first
    fretes.Reduzido = "301";
    fretes.Descricao = "Receita de Fretes";
    fretes.Analitica = false;
    fretes.Credito = true;
    fretes.NaturezaConta = "Credora";
    return {caixa, fretes};
}

// One group with accounts and one without. The second also has a nature that does not begin with a
// number, which the spreadsheet must turn into "0".
std::vector<TGrupoDC> Grupos()
{
    TGrupoDC ativo;
    ativo.Id = 1;
    ativo.Niveis[0] = "1";
    ativo.Niveis[1] = "2";
    ativo.Descricao = "Ativo";
    ativo.Mascara = "9.9.99";
    ativo.NaturezaGrupo = "01 - Ativo";
    TGrupoDC vazio;
    vazio.Id = 2;
    vazio.Descricao = "Sem contas";
    vazio.NaturezaGrupo = "xx - Outro";
    return {vazio, ativo};   // written by id
}
} // namespace

TEST(RegistrosDC, CadaRegistroEmBytes)
{
    const auto contas = Contas();
    const std::vector<THistoricoDC> hist{{7, "Frete recebido"}};
    TLancamentoDC l;
    l.DataLan = {2026, 12, 17};
    l.Valor = Currency::fromRaw(12345000);   // 1234.50
    l.HistPadId = 7;
    l.HistVar = "Recebimento CT-e 12";
    l.ContaCredId = 20;
    l.ContaDebId = 10;
    // Same date and text as the first entry, but none of its references can be resolved and its
    // value is negative.
    TLancamentoDC semRef = l;
    semRef.HistPadId = 99;    // not a history of the company
    semRef.ContaCredId = 0;
    semRef.ContaDebId = 555;  // not in the chart
    semRef.Valor = Currency::fromRaw(-50000);

    // The five digits come from the group's first account as passed in: caixa here gives 00001,
    // while the sorted file in the next test starts with fretes and gives 00003. Ten levels of 10
    // characters follow, then columns of 50, 200, 50 and 14: 2 + 5 + 100 + 50 + 200 + 50 + 14 =
    // 421.
    const std::string grupo01 = "01" + std::string("00001") + "1" + B(9) + "2" + B(9) + B(80) + "Ativo" + B(45) +
                                "Ativo" + B(195) + B(50) + "11222333000181";
    // Without an account the five digits become blanks, not zeros, and so do the ten empty levels.
    const std::string vazio01 = "01" + B(5) + B(100) + "Sem contas" + B(40) + "Sem contas" + B(190) + B(50) +
                                "11222333000181";
    const std::string conta02 = "02" + std::string("1101") + B(46) + "15" + B(8) + "Caixa Geral" + B(39) + "0" + B(9) +
                                "T" + "D" + "0" + B(4) + "Caixa Geral" + B(189) + "F" + B(14) + "11222333000181";
    const std::string fretes02 = "02" + std::string("0301") + B(46) + "301" + B(7) + "Receita de Fretes" + B(33) + "0" +
                                 B(9) + "F" + "C" + "0" + B(4) + "Receita de Fretes" + B(183) + "F" + B(14) +
                                 "11222333000181";
    const std::string hist08 = "08" + std::string("7") + B(4) + "Frete recebido" + B(86);
    // The end shared by both entries, 1262 characters. With the 406 before it the record reaches
    // 1668.
    const std::string cauda = B(30) + B(304) + B(14) + B(1) + B(14) + B(1) + B(340) + B(500) + B(14) + "F" + B(43);
    const std::string lanc04 = "04" + B(6) + "20261217" + B(5) + B(15) + "1234,50" + B(10) + B(2) + "F" + "7" + B(4) +
                               B(5) + "Recebimento CT-e 12" + B(131) + B(150) + "301" + B(2) + B(30) + "15" + B(3) +
                               cauda;
    // The unknown history 99, the credit account 0 and the unknown debit account 555 each leave
    // five blanks, so the columns after them do not move. The entry's own text is still written.
    const std::string semRef04 = "04" + B(6) + "20261217" + B(5) + B(15) + "-5,00" + B(12) + B(2) + "F" + B(5) + B(5) +
                                 "Recebimento CT-e 12" + B(131) + B(150) + B(5) + B(30) + B(5) + cauda;
    // The company number is passed both with and without punctuation, and both forms must end as
    // the same 14 digits.
    struct {
        std::string obtido, esperado;
        size_t largura;
    } casos[] = {
        {RegistroGrupoDC(Grupos()[1], contas, "11.222.333/0001-81"), grupo01, 421},
        {RegistroGrupoDC(Grupos()[0], contas, "11222333000181"), vazio01, 421},
        {RegistroContaDC(contas[0], "11.222.333/0001-81"), conta02, 358},
        {RegistroContaDC(contas[1], "11222333000181"), fretes02, 358},
        {RegistroHistoricoDC(hist[0]), hist08, 107},
        {RegistroLancamentoDC(l, contas, hist), lanc04, 1668},
        {RegistroLancamentoDC(semRef, contas, hist), semRef04, 1668},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(c.obtido, c.esperado);
        // The width is checked apart from the text, so a miscounted blank in the expected string
        // is noticed too.
        EXPECT_EQ(c.obtido.size(), c.largura) << c.obtido.substr(0, 2);
    }
    // The value starts at 2 + 6 + 8 + 5 + 15 = 36 and fills 17 characters, left-aligned with a
    // decimal comma and no thousands separator.
    EXPECT_EQ(lanc04.substr(36, 17), "1234,50          ");
}

TEST(RegistrosDC, OrdemDosRegistrosECp1252)
{
    const std::vector<THistoricoDC> hist{{3, "Histórico ç"}, {1, "Outro"}};
    const std::string plano = ArquivoPlanoContasDC(Grupos(), Contas(), hist, "11222333000181", true, true);
    std::vector<std::string> linhas;
    // Cuts at each CR LF and skips both characters. Text after the last one would not be counted,
    // so six lines also means that the sixth record is terminated.
    for (size_t p = 0, q; (q = plano.find("\r\n", p)) != std::string::npos; p = q + 2) linhas.push_back(plano.substr(p, q - p));
    ASSERT_EQ(linhas.size(), 6u);
    const char* tipos[] = {"01", "01", "02", "02", "08", "08"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(linhas[i].substr(0, 2), tipos[i]) << i;
    EXPECT_EQ(linhas[0].substr(2, 5), "00003");   // group 1 first, its first account by ESTRUTURAM
    EXPECT_EQ(linhas[2].substr(2, 4), "0301");    // accounts by ESTRUTURAM
    // "Histórico ç" takes 11 bytes in this code page, so 89 blanks fill the column of 100; padding
    // counted on the 13 bytes of UTF-8 would come out two short.
    EXPECT_EQ(linhas[4], "083    Hist\xF3rico \xE7" + B(89));   // CP-1252, the histories in their order
    EXPECT_EQ(linhas[5].substr(2, 5), "1    ");

    // only what was chosen; nothing chosen gives an empty file
    EXPECT_EQ(ArquivoPlanoContasDC(Grupos(), Contas(), hist, "", false, true).substr(0, 2), "08");
    EXPECT_EQ(ArquivoPlanoContasDC(Grupos(), Contas(), hist, "", false, false), "");
    EXPECT_EQ(ArquivoLancamentosDC({}, Contas(), hist), "");

    // Passed with the later date first, to show that the file orders entries by date. No value is
    // set, which must print as "0,00" and not as blanks.
    TLancamentoDC a, b;
    a.DataLan = {2026, 12, 17};
    a.HistVar = "segundo";
    b.DataLan = {2026, 11, 30};
    b.HistVar = "primeiro";
    const std::string lanc = ArquivoLancamentosDC({a, b}, Contas(), hist);
    // Each record is 1668 bytes plus CR LF, so the second one starts at 1670, and its date 8
    // characters further on.
    ASSERT_EQ(lanc.size(), 2u * (1668 + 2));
    EXPECT_EQ(lanc.substr(8, 8), "20261130");
    EXPECT_EQ(lanc.substr(1670 + 8, 8), "20261217");
    EXPECT_EQ(lanc.substr(36, 17), "0,00" + B(13));
}

TEST(RegistrosDC, PlanilhaDoPlanoDeContas)
{
    auto grupos = Grupos();
    // Index 1 is the "Ativo" group. A filled internal id takes precedence over the digit from the
    // first account, which returns once it is set back to 0.
    grupos[1].IdInterno = 4;
    const auto g = LinhasGruposDC(grupos, Contas());
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0], (std::vector<std::string>{"GRUPO", "NIVEIS", "NOME", "DESCRICAO", "NATUREZA"}));
    // The description is cut from "01 - Ativo" at the fifth character, which is the blank after
    // the dash, so the leading blank belongs to the result. The nature is the number in front,
    // without its zero.
    EXPECT_EQ(g[1], (std::vector<std::string>{"4", "9.9.99", "Ativo", " Ativo", "1"}));
    EXPECT_EQ(g[2], (std::vector<std::string>{"", "", "Sem contas", " Outro", "0"}));   // from the fifth character
    grupos[1].IdInterno = 0;
    EXPECT_EQ(LinhasGruposDC(grupos, Contas())[1][0], "1");   // first character of its first account
    const auto c = LinhasContasDC(Contas());
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], (std::vector<std::string>{"ESTRUTURAL", "REDUZIDO", "NOME", "DESCRICAO", "NATUREZA"}));
    // The accounts are sorted here as well, so fretes comes first; its "C" reflects the credit
    // flag.
    EXPECT_EQ(c[1], (std::vector<std::string>{"0301", "301", "Receita de Fretes", "Receita de Fretes", "C"}));

    trandor::test::TempDir pasta("trandor-dc");
    const auto arquivo = pasta.path() / "PlanoContas.xlsx";
    PlanilhaPlanoContasDC(arquivo, Grupos(), Contas());
    std::ifstream in(arquivo, std::ios::binary);
    // The extra parentheses keep this a variable; without them it could be read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(0, 2), "PK");   // an XLSX is a zip package
    // A folder that does not exist must raise an error, so a failed export cannot pass for a
    // finished one.
    EXPECT_THROW(PlanilhaPlanoContasDC(pasta.path() / "nao-existe" / "x.xlsx", Grupos(), Contas()), std::runtime_error);
}
