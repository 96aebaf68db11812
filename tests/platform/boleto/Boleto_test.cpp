// Bank files: the remittance of each supported bank and layout against the
// files the banks' layouts give, byte for byte; the check digits of the
// "nosso número"; returns written as the banks write them, read back.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "ExemplosRemessa.h"
#include "platform/boleto/CnabBancos.h"
#include "platform/boleto/NossoNumero.h"
#include "tests/support/TempDir.h"

using namespace trandor;
using namespace trandor::boleto;
using trandor::test::TempDir;

namespace {

// The text has a dot before the cents. The parse result is dereferenced unchecked, so pass only
// literals that are valid amounts.
Currency Reais(const char* texto) { return *Currency::parseDot(texto); }

// The payee and title of the published examples.
void PreencheExemplo(TFiscBoleto& b, TFiscTipoCobranca banco, TFiscLayoutRemessa layout) {
    // Agency, account, wallet and bank number are left out because they differ by bank; each test
    // sets the ones it needs afterwards.
    b.Banco.TipoCobranca = banco;
    b.LayoutRemessa = layout;
    // A fixed moment keeps the output repeatable: the records carry this date and the file names
    // are made from it, so the clock would break the comparisons.
    b.DataHoraGeracao = DateTime{Date{2026, 12, 17}, Time{10, 30, 0}};
    b.Cedente.TipoInscricao = TFiscTipoPessoa::pJuridica;
    // Punctuated as a user types it; the records expect bare digits, as in the Santander case
    // "2011222333000181".
    b.Cedente.CNPJCPF = "11.222.333/0001-81";
    b.Cedente.NomeCedente = "Transportes Exemplo Ltda";
    // The title stays in the slip's list, where the tests reach it again as
    // ListadeBoletos.front().
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.NumeroDocumento = "NF000123";
    t.SeuNumero = "TITULO-000123";
    t.DataDocumento = {2026, 12, 17};
    t.Vencimento = {2027, 1, 15};
    // The records hold cents without a separator, so this amount shows up as 123456 with zeros on
    // the left.
    t.ValorDocumento = Reais("1234.56");
    t.ValorMoraJuros = Reais("0.41");
    t.Sacado.TipoPessoa = TFiscTipoPessoa::pFisica;
    t.Sacado.CNPJCPF = "123.456.789-09";
    t.Sacado.NomeSacado = "José da Silva";
    t.Sacado.Logradouro = "Rua das Flores";
    t.Sacado.Numero = "100";
    t.Sacado.Bairro = "Centro";
    t.Sacado.CEP = "01001-000";
    t.Sacado.Cidade = "São Paulo";
    t.Sacado.UF = "SP";
}

// An ASSERT leaves this helper at the first difference but does not stop the test that called it,
// so call it last or check for failure before going on.
void EsperaLinhas(const std::vector<std::string>& obtidas, const std::vector<std::string>& esperadas) {
    ASSERT_EQ(obtidas.size(), esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i) {
        // The lengths must agree before the loop below indexes both lines by the same position.
        ASSERT_EQ(obtidas[i].size(), esperadas[i].size()) << "linha " << i + 1;
        for (size_t p = 0; p < esperadas[i].size(); ++p)
            ASSERT_EQ(obtidas[i][p], esperadas[i][p]) << "linha " << i + 1 << ", posição " << p + 1 << "\n"
                                                      << obtidas[i] << "\n" << esperadas[i];
    }
}

} // namespace

TEST(Cnab, EveryRecordOfEveryBankCoversItsPositionsOnce) {
    std::vector<std::pair<std::string, const LayoutRegistro*>> registros;
    // Walks the enum by number, so cobSafraBradesco has to remain its last value; a bank placed
    // after it would go unchecked.
    for (int k = 0; k <= static_cast<int>(TFiscTipoCobranca::cobSafraBradesco); ++k) {
        const DeclaracaoBanco* d = DeclaracaoDoBanco(static_cast<TFiscTipoCobranca>(k));
        // A bank without a declaration gives null and is passed over; the floor on the record
        // count below keeps this from hiding an empty table.
        if (!d) continue;
        const std::string banco = std::to_string(d->numero);
        if (d->cnab240) {
            const Layout240& l = *d->cnab240;
            // T and U are the return segments, checked here together with the records that are
            // written.
            for (auto* r : {&l.headerArquivo, &l.headerLote, &l.P, &l.Q, &l.R, &l.trailerLote, &l.trailerArquivo, &l.T, &l.U})
                registros.emplace_back(banco + " 240", r);
        }
        if (d->cnab400) {
            const Layout400& l = *d->cnab400;
            for (auto* r : {&l.header, &l.detalhe, &l.trailer, &l.retHeader, &l.retDetalhe, &l.retTrailer})
                registros.emplace_back(banco + " 400", r);
            // The separate penalty record is optional; a size of zero means the bank does not have
            // one.
            if (l.multa.Tamanho() > 0) registros.emplace_back(banco + " 400 multa", &l.multa);
        }
    }
    // Without this floor the test would pass with nothing to check, should the lookup find no
    // bank.
    ASSERT_GE(registros.size(), 50u);
    // The loop goes on after a failure, so one run names each faulty bank and layout.
    for (auto& [nome, r] : registros) EXPECT_NO_THROW(r->Verifica()) << nome;
}

TEST(Cnab, BancoDoBrasil240MatchesThePublishedFile) {
    TFiscBoleto b;
    PreencheExemplo(b, TFiscTipoCobranca::cobBancoDoBrasil, TFiscLayoutRemessa::c240);
    b.Cedente.Agencia = "1234"; b.Cedente.AgenciaDigito = "3";
    b.Cedente.Conta = "12345"; b.Cedente.ContaDigito = "5";
    // The seven-digit agreement becomes the front of the bank number: the return test further down
    // reads 12345670000000003 as agreement 1234567 and sequence 3.
    b.Cedente.Convenio = "1234567";
    TFiscTitulo& t = *b.ListadeBoletos.front();
    t.Carteira = "17-019";
    t.NossoNumero = "1";
    t.PercentualMulta = Reais("2.00");
    EsperaLinhas(b.MontaRemessa(1), exemplos::kBancoDoBrasil240);
}

TEST(Cnab, Bradesco400MatchesThePublishedFile) {
    TFiscBoleto b;
    PreencheExemplo(b, TFiscTipoCobranca::cobBradesco, TFiscLayoutRemessa::c400);
    b.Cedente.Agencia = "01234"; b.Cedente.Conta = "0012345"; b.Cedente.ContaDigito = "6";
    // Bradesco identifies the payee by this code, where the Banco do Brasil tests fill Convenio.
    b.Cedente.CodigoCedente = "1234567";
    TFiscTitulo& t = *b.ListadeBoletos.front();
    t.Carteira = "09";
    t.NossoNumero = "123";
    t.PercentualMulta = Reais("2.00");
    EsperaLinhas(b.MontaRemessa(1), exemplos::kBradesco400);
}

TEST(Cnab, Itau400MatchesThePublishedFile) {
    TFiscBoleto b;
    PreencheExemplo(b, TFiscTipoCobranca::cobItau, TFiscLayoutRemessa::c400);
    b.Cedente.Agencia = "1234"; b.Cedente.Conta = "12345";
    TFiscTitulo& t = *b.ListadeBoletos.front();
    t.Carteira = "109";
    t.NossoNumero = "12345678";
    // Two instruction codes and no penalty percentage; the expected file depends on both choices.
    t.Instrucao1 = "05";
    t.Instrucao2 = "10";
    EsperaLinhas(b.MontaRemessa(1), exemplos::kItau400);
}

// Same payee and title as the 240 test but without PercentualMulta, so the expected 400 file is
// the one with no penalty given.
TEST(Cnab, BancoDoBrasil400MatchesThePublishedFile) {
    TFiscBoleto b;
    PreencheExemplo(b, TFiscTipoCobranca::cobBancoDoBrasil, TFiscLayoutRemessa::c400);
    b.Cedente.Agencia = "1234"; b.Cedente.AgenciaDigito = "3";
    b.Cedente.Conta = "12345"; b.Cedente.ContaDigito = "5";
    b.Cedente.Convenio = "1234567";
    TFiscTitulo& t = *b.ListadeBoletos.front();
    t.Carteira = "17-019";
    t.NossoNumero = "1";
    EsperaLinhas(b.MontaRemessa(1), exemplos::kBancoDoBrasil400);
}

struct CasoDv {
    const char* banco;
    // The digit comes back as text because it need not be one figure: Banrisul gives two ("47")
    // and Bradesco may give "P".
    std::string (*calcula)(std::string_view);
    const char* base;
    const char* dv;
};

TEST(Cnab, NossoNumeroCheckDigitsOfEachBank) {
    // The second Itaú row can be followed by hand: with modulo 10 weights 2 and 1 from the right,
    // and the figures of each product added, 00577219219898712345 sums to 89, and 1 is missing to
    // reach 90.
    const CasoDv casos[] = {
        {"BB", DvNossoNumeroBB, "12345612345", "3"},
        {"BB", DvNossoNumeroBB, "12387989000004042", "4"},
        {"BB", DvNossoNumeroBB, "12387989000061900", "7"},
        {"BB", DvNossoNumeroBB, "12387989000000719", "2"},
        {"Santander", DvNossoNumeroSantander, "000000012345", "5"},
        {"Santander", DvNossoNumeroSantander, "3147578", "7"},
        {"Santander", DvNossoNumeroSantander, "4870184", "0"},
        {"Santander", DvNossoNumeroSantander, "2457800", "2"},
        {"CAIXA", DvNossoNumeroCaixa, "14000000000000123", "1"},
        {"CAIXA", DvNossoNumeroCaixa, "14000000000000019", "7"},
        {"Itaú", DvModulo10, "12341234510912345678", "4"},
        {"Itaú", DvModulo10, "00577219219898712345", "1"},
        {"Sicredi", DvNossoNumeroSicredi, "0101051234526200001", "8"},
        {"Sicredi", DvNossoNumeroSicredi, "0165020062307200003", "1"},
        {"Sicoob", DvNossoNumeroSicoob, "306900001234560000002", "7"},
        {"Sicoob", DvNossoNumeroSicoob, "000100000000190000021", "8"},
        {"Banrisul", DvNossoNumeroBanrisul, "00001234", "47"},
        {"Banrisul", DvNossoNumeroBanrisul, "00009274", "22"},
        {"Banrisul", DvNossoNumeroBanrisul, "00009194", "38"},
    };
    for (const CasoDv& c : casos) EXPECT_EQ(c.calcula(c.base), c.dv) << c.banco << " " << c.base;

    // Bradesco: wallet + number, "P" for remainder 1.
    EXPECT_EQ(DvNossoNumeroBradesco("09", "00000000123"), "9");
    // Weights 2 to 7 repeat from the right over wallet and number. Wallet 19 adds 9x7 + 1x2 = 65
    // and number 2 adds 4; 69 leaves remainder 3, and 11 - 3 = 8.
    EXPECT_EQ(DvNossoNumeroBradesco("19", "00000000002"), "8");
    // 65 + 2 = 67 leaves remainder 1. 11 - 1 would be 10, which does not fit one position, hence
    // the letter.
    EXPECT_EQ(DvNossoNumeroBradesco("19", "00000000001"), "P");
    // 65 + 12 = 77 leaves remainder 0, and the digit is 0 instead of 11.
    EXPECT_EQ(DvNossoNumeroBradesco("19", "00000000006"), "0");
    // A letter in the base is an error, not a digit silently skipped.
    EXPECT_THROW(DvNossoNumeroCaixa("14A"), std::invalid_argument);
}

TEST(Cnab, UnsupportedBankOrLayoutIsRefusedWithItsName) {
    TFiscBoleto b;
    PreencheExemplo(b, TFiscTipoCobranca::cobHSBC, TFiscLayoutRemessa::c240);
    // EXPECT_THROW would check only the type; the catch is here to compare the whole message.
    try {
        b.MontaRemessa(1);
        // Reached only when the call returns without an error, which would otherwise pass
        // unnoticed.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "O leiaute CNAB 240 não está disponível para o banco cobHSBC.");
    }
    // The same slip and title are kept, so the bank and layout are what changes between the two
    // refusals.
    b.Banco.TipoCobranca = TFiscTipoCobranca::cobBancoob;  // Sicoob: 240 only
    b.LayoutRemessa = TFiscLayoutRemessa::c400;
    EXPECT_THROW(b.MontaRemessa(1), std::runtime_error);
    // BancoSuportado has to agree with what MontaRemessa accepts, and it can be asked without
    // building a file.
    EXPECT_TRUE(BancoSuportado(TFiscTipoCobranca::cobBancoob, TFiscLayoutRemessa::c240));
    EXPECT_FALSE(BancoSuportado(TFiscTipoCobranca::cobBancoob, TFiscLayoutRemessa::c400));
}

TEST(Cnab, ANumberThatDoesNotFitIsRefusedNeverCut) {
    TFiscBoleto b;
    PreencheExemplo(b, TFiscTipoCobranca::cobBradesco, TFiscLayoutRemessa::c400);
    b.Cedente.CodigoCedente = "1";
    TFiscTitulo& t = *b.ListadeBoletos.front();
    t.Carteira = "09";
    t.NossoNumero = "123456789012";  // 12 digits in an 11-digit field
    // The error types differ and neither covers the other: the bank number raises runtime_error,
    // while the amount further down raises invalid_argument, a logic_error.
    EXPECT_THROW(b.MontaRemessa(1), std::runtime_error);
    // Back to a number that fits; otherwise its error would hide what the amounts do.
    t.NossoNumero = "1";
    t.ValorDocumento = Reais("99999999999.99");  // 13 digits of cents in 13 positions: fits
    EXPECT_NO_THROW(b.MontaRemessa(1));
    // One cent more than the amount before: 10000000000000 cents has 14 digits and no longer fits.
    t.ValorDocumento = Reais("100000000000.00");
    EXPECT_THROW(b.MontaRemessa(1), std::invalid_argument);
}

TEST(Cnab, SeveralTitlesNumberTheirSegmentsAndCountTheLines) {
    TFiscBoleto b;
    PreencheExemplo(b, TFiscTipoCobranca::cobCaixaEconomica, TFiscLayoutRemessa::c240);
    b.Cedente.Agencia = "1234"; b.Cedente.CodigoCedente = "123456";
    // Two more titles beside the one PreencheExemplo made, so the batch has three, numbered 100 to
    // 102.
    for (int i = 0; i < 2; ++i) {
        TFiscTitulo& t = b.CriarTituloNaLista();
        // Copies the whole title, payer included; only the bank number is then changed.
        t = *b.ListadeBoletos.front();
        t.NossoNumero = std::to_string(101 + i);
    }
    b.ListadeBoletos.front()->NossoNumero = "100";
    auto linhas = b.MontaRemessa(1);
    ASSERT_EQ(linhas.size(), 2u + 3 * 2 + 2);  // headers, P+Q per title, trailers
    EXPECT_EQ(linhas[2].substr(8, 6), "00001P");
    // The sequence runs on across titles and does not restart: the Q of the third title is the
    // sixth record of the batch.
    EXPECT_EQ(linhas[7].substr(8, 6), "00006Q");
    // "14" and then the number in 15 digits; index 6 below is the P of the third title.
    EXPECT_EQ(linhas[2].substr(40, 17), "14000000000000100");
    EXPECT_EQ(linhas[6].substr(40, 17), "14000000000000102");
    EXPECT_EQ(linhas[8].substr(17, 6), "000008");   // batch: header + 6 + trailer
    EXPECT_EQ(linhas[8].substr(23, 6), "000003");   // CAIXA: titles in the batch
    // Three titles of 123456 cents: 3 x 123456 = 370368.
    EXPECT_EQ(linhas[8].substr(29, 17), "00000000000370368");
    // The file trailer counts itself and both headers: 2 + 6 + 2 = 10 lines.
    EXPECT_EQ(linhas[9].substr(23, 6), "000010");
}

TEST(Cnab, RemittanceFileHasCrLfAndTheBanksName) {
    TempDir dir;
    TFiscBoleto b;
    PreencheExemplo(b, TFiscTipoCobranca::cobBradesco, TFiscLayoutRemessa::c400);
    b.Cedente.CodigoCedente = "1234567";
    b.ListadeBoletos.front()->Carteira = "09";
    b.ListadeBoletos.front()->NossoNumero = "1";
    b.DirArqRemessa = dir.path().string();
    std::string primeiro = b.GerarRemessa(1);
    // Day 17, month 12 and then a two-digit counter, taken from the fixed generation date.
    EXPECT_EQ(std::filesystem::path(primeiro).filename(), "CB171201.REM");
    EXPECT_EQ(std::filesystem::path(b.GerarRemessa(1)).filename(), "CB171202.REM");  // never the same name twice

    std::string conteudo = trandor::test::readFile(primeiro);
    // Header, one title and trailer, each of 400 characters plus CR and LF.
    EXPECT_EQ(conteudo.size(), 3u * 402);
    EXPECT_EQ(conteudo.substr(400, 2), "\r\n");
    // The last record is ended too, not just separated from the one before.
    EXPECT_EQ(conteudo.substr(conteudo.size() - 2), "\r\n");

    // A name typed by the user stays inside the chosen folder.
    b.NomeArqRemessa = "../fora.rem";
    // Just the last part of the typed name is kept, so "../fora.rem" lands in the remittance
    // folder; a given name also replaces the CB pattern.
    EXPECT_EQ(std::filesystem::path(b.GerarRemessa(1)), dir.path() / "fora.rem");
}

// Where each bank puts its own number and the fields that differ from the
// common layout, for a title numbered 123 (or 2 for Sicoob) of the example payer.
struct CasoBanco {
    TFiscTipoCobranca banco;
    TFiscLayoutRemessa layout;
    const char* carteira;
    int linha;         // 0-based line of the file
    int posicao;       // 1-based
    // Its length decides how many characters are compared, so trailing blanks in it are part of
    // the check.
    const char* esperado;
};

TEST(Cnab, EachBankWritesItsNumberWhereItsLayoutSays) {
    using L = TFiscLayoutRemessa;
    using T = TFiscTipoCobranca;
    // The Santander digit for 123: 3x2 + 2x3 + 1x4 = 16 leaves remainder 5 by 11, and 11 - 5 = 6,
    // giving 1236. For Banrisul, 1234 takes the 47 of the check digit table above.
    const CasoBanco casos[] = {
        {T::cobSantander, L::c240, "101", 2, 45, "0000000001236"},   // 12 digits + check digit
        {T::cobSantander, L::c240, "101", 2, 58, "5"},               // quick collection with registration
        {T::cobSantander, L::c240, "101", 0, 17, "2011222333000181"},
        {T::cobSantander, L::c240, "101", 2, 228, "00"},             // currency: Real is 00 here
        {T::cobSantander, L::c400, "101", 1, 63, "00001236"},        // 7 digits + check digit
        {T::cobSantander, L::c400, "101", 2, 2, "000003"},           // trailer: lines in the file
        {T::cobSantander, L::c400, "101", 2, 8, "0000000123456"},    // and their total
        {T::cobItau, L::c240, "109", 2, 38, "109000001232"},         // wallet, number and its check digit
        {T::cobItau, L::c240, "109", 0, 72, "1"},                    // check digit of agency and account
        {T::cobSicred, L::c400, "1", 1, 48, "272001238"},            // year 27, byte 2, sequence, check digit
        {T::cobSicred, L::c400, "1", 0, 95, "20261217"},
        {T::cobSicred, L::c240, "1", 2, 38, "272001238 "},
        {T::cobBancoob, L::c240, "1", 2, 38, "0000000027"},          // number + check digit over cooperative and client
        {T::cobBanrisul, L::c240, "1", 2, 38, "0000123447"},
        {T::cobBanrisul, L::c240, "1", 0, 33, "0000000001234"},
        {T::cobBradesco, L::c240, "09", 2, 38, "00900000000000001239"},
        // CAIXA: the duplicate as the document number, the title's key in the company's own field
        {T::cobCaixaEconomica, L::c240, "1", 2, 63, "NF000123   "},
        {T::cobCaixaEconomica, L::c240, "1", 2, 196, "TITULO-000123"},
    };
    for (const CasoBanco& c : casos) {
        TFiscBoleto b;
        PreencheExemplo(b, c.banco, c.layout);
        // Agencies, payee codes and numbers are inputs of the check digits, so they cannot be
        // changed without working out the expected texts again.
        b.Cedente.Agencia = c.banco == T::cobBancoob ? "3069" : c.banco == T::cobSicred ? "0101" : "1234";
        b.Cedente.Conta = "12345";
        b.Cedente.Convenio = "05";
        // Sicoob joins agency 3069, client 0000123456 and number 0000002, the same base as in the
        // check digit table, and so expects 7.
        b.Cedente.CodigoCedente = c.banco == T::cobBancoob ? "123456" : c.banco == T::cobSicred ? "12345" : "1234";
        TFiscTitulo& t = *b.ListadeBoletos.front();
        t.Carteira = c.carteira;
        t.NossoNumero = c.banco == T::cobBancoob ? "2" : "123";
        // Sicredi's number begins with a two-digit year and the table expects 27; the generation
        // and document dates of the example are in 2026.
        t.DataProcessamento = {2027, 1, 2};
        if (c.banco == T::cobBanrisul) t.NossoNumero = "1234";
        std::vector<std::string> linhas;
        // Must be an ASSERT: after an error linhas would be empty and the at() below would throw.
        ASSERT_NO_THROW(linhas = b.MontaRemessa(1)) << static_cast<int>(c.banco);
        const std::string esperado = c.esperado;
        // Positions count from 1 as in the banks' layouts, hence the - 1.
        EXPECT_EQ(linhas.at(c.linha).substr(c.posicao - 1, esperado.size()), esperado)
            << "banco " << static_cast<int>(c.banco) << ", linha " << c.linha + 1 << ", posição " << c.posicao;
    }
}

TEST(Cnab, SicrediNamesItsFilesByPayeeMonthAndDay) {
    TempDir dir;
    TFiscBoleto b;
    PreencheExemplo(b, TFiscTipoCobranca::cobSicred, TFiscLayoutRemessa::c400);
    b.Cedente.CodigoCedente = "623";
    b.ListadeBoletos.front()->NossoNumero = "1";
    b.DirArqRemessa = dir.path().string();
    // The payee code 623 filled to five digits, D for December, then day 17.
    EXPECT_EQ(std::filesystem::path(b.GerarRemessa(1)).filename(), "00623D17.CRM");
    // A second file of the same day keeps its name and changes the extension instead.
    EXPECT_EQ(std::filesystem::path(b.GerarRemessa(1)).filename(), "00623D17.RM2");
}

namespace {

// A line of `tamanho` blanks with values placed at 1-based positions, as a
// bank's program writes it.
std::string Linha(size_t tamanho, std::initializer_list<std::pair<int, std::string>> campos) {
    std::string l(tamanho, ' ');
    // Overwrites as many blanks as the value is long, so the line keeps its length while the value
    // ends inside it; one running past the end would lengthen the line. Where values overlap, the
    // later one wins.
    for (auto& [pos, valor] : campos) l.replace(static_cast<size_t>(pos - 1), valor.size(), valor);
    return l;
}

} // namespace

TEST(Cnab, Return240ReadsEachTitleWithItsSituationAndAmounts) {
    // Banco do Brasil return: entry confirmed, rejected and liquidated.
    std::vector<std::string> linhas = {
        Linha(240, {{1, "00100000"}, {143, "2"}, {144, "18012027"}}),
        Linha(240, {{1, "00100011T01"}}),
    };
    // Takes numbers of up to five digits; a longer one would make the count of zeros wrap round.
    auto seq5 = [](int n) { std::string s = std::to_string(n); return std::string(5 - s.size(), '0') + s; };
    // Adds a T and U pair numbered seq and seq + 1, so the calls have to go up by two.
    auto titulo = [&](int seq, const char* ocorrencia, const char* nn, const char* pago, const char* credito) {
        linhas.push_back(Linha(240, {{1, "00100013" + seq5(seq) + "T"}, {16, ocorrencia},
                                     {38, nn}, {59, "NF000123"}, {74, "15012027"}, {82, "000000000123456"},
                                     {106, "TITULO-000123"}, {133, "1"}, {134, "000012345678909"},
                                     {149, "JOSE DA SILVA"}, {199, "000000000000250"}, {214, "0000000000"}}));
        linhas.push_back(Linha(240, {{1, "00100013" + seq5(seq + 1) + "U"}, {16, ocorrencia},
                                     {18, "000000000000123"}, {78, pago}, {93, "000000000123329"},
                                     {138, "16012027"}, {146, credito}}));
    };
    titulo(1, "02", "12345670000000001", "000000000000000", "00000000");
    titulo(3, "03", "12345670000000002", "000000000000000", "00000000");
    // The figures agree with each other: 1234.56 plus 1.23 of interest is 1235.79 paid, and less
    // the 2.50 fee 1233.29 is credited.
    titulo(5, "06", "12345670000000003", "000000000123579", "17012027");
    linhas.push_back(Linha(240, {{1, "00100015"}, {18, "000008"}}));
    linhas.push_back(Linha(240, {{1, "00199999"}, {18, "000001000010"}}));

    TFiscBoleto b;
    b.Banco.TipoCobranca = TFiscTipoCobranca::cobBancoDoBrasil;
    b.LeRetorno(linhas);
    // Six detail lines give three titles, since each T is joined with the U after it.
    ASSERT_EQ(b.ListadeBoletos.size(), 3u);
    EXPECT_EQ(b.ListadeBoletos[0]->Situacao, TFiscSituacaoRetorno::srEntradaConfirmada);
    EXPECT_EQ(b.ListadeBoletos[1]->Situacao, TFiscSituacaoRetorno::srRejeitado);
    const TFiscTitulo& pago = *b.ListadeBoletos[2];
    EXPECT_EQ(pago.Situacao, TFiscSituacaoRetorno::srLiquidado);
    EXPECT_EQ(pago.CodigoOcorrencia, "06");
    EXPECT_EQ(pago.NossoNumero, "3");   // agreement 1234567, sequence 0000000003
    EXPECT_EQ(pago.NossoNumeroRetorno, "12345670000000003");
    // Counted from 1 and pointing at the T: two headers and two pairs come before it.
    EXPECT_EQ(pago.Linha, 7);
    EXPECT_EQ(pago.SeuNumero, "TITULO-000123");
    EXPECT_EQ(pago.NumeroDocumento, "NF000123");
    EXPECT_EQ(pago.ValorDocumento, Reais("1234.56"));
    // The amount paid, position 78 of the U, and not the credited amount that follows it.
    EXPECT_EQ(pago.ValorRecebido, Reais("1235.79"));
    EXPECT_EQ(pago.ValorMoraJuros, Reais("1.23"));
    // The fee comes from the T segment, while interest and amount paid come from the U.
    EXPECT_EQ(pago.ValorDespesaCobranca, Reais("2.50"));
    EXPECT_EQ(pago.Vencimento, (Date{2027, 1, 15}));
    EXPECT_EQ(pago.DataOcorrencia, (Date{2027, 1, 16}));
    EXPECT_EQ(pago.DataCredito, (Date{2027, 1, 17}));
    EXPECT_EQ(pago.Sacado.TipoPessoa, TFiscTipoPessoa::pFisica);
    // Kept as the 15 positions of the file give it, zeros included, not trimmed to the 11 of a
    // CPF.
    EXPECT_EQ(pago.Sacado.CNPJCPF, "000012345678909");
}

TEST(Cnab, Return400OfBradescoReadsLiquidationAndRejection) {
    std::vector<std::string> linhas = {
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000001234567"}, {77, "237BRADESCO"},
                    {95, "180127"}, {395, "000001"}}),
        Linha(400, {{1, "102112223330001810000009012340012345"}, {38, "TITULO-000123"},
                    {71, "000000001239"}, {108, "9"}, {109, "06"}, {111, "160127"}, {117, "NF000123"},
                    {147, "150127"}, {153, "0000000123456"}, {176, "0000000000250"}, {254, "0000000123579"},
                    {267, "0000000000123"}, {296, "170127"}, {395, "000002"}}),
        Linha(400, {{1, "1021122233300018100000090123400123456"}, {71, "000000001247"}, {109, "03"},
                    {111, "160127"}, {319, "0824"}, {395, "000003"}}),
        Linha(400, {{1, "9201237"}, {395, "000004"}}),
    };
    TFiscBoleto b;
    b.Banco.TipoCobranca = TFiscTipoCobranca::cobBradesco;
    b.LeRetorno(linhas);
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    const TFiscTitulo& pago = *b.ListadeBoletos[0];
    EXPECT_EQ(pago.Situacao, TFiscSituacaoRetorno::srLiquidado);
    // The field has 12 positions, 000000001239: the last is the check digit, and the zeros on the
    // left are dropped.
    EXPECT_EQ(pago.NossoNumero, "123");   // number 00000000123, check digit 9
    EXPECT_EQ(pago.Linha, 2);
    EXPECT_EQ(pago.ValorRecebido, Reais("1235.79"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Reais("2.50"));
    // Dates here have six figures, so the century is supplied by the reader: 170127 becomes 2027.
    EXPECT_EQ(pago.DataCredito, (Date{2027, 1, 17}));
    EXPECT_EQ(pago.Sacado.TipoPessoa, TFiscTipoPessoa::pNenhum);  // the 400 return does not name the payer
    // The amounts and due date of this record are blank, and a rejected title must still be read.
    EXPECT_EQ(b.ListadeBoletos[1]->Situacao, TFiscSituacaoRetorno::srRejeitado);
    EXPECT_EQ(b.ListadeBoletos[1]->MotivoRejeicao, "0824");
}

TEST(Cnab, AReturnOfAnotherBankOrShapeIsRefused) {
    TFiscBoleto b;
    b.Banco.TipoCobranca = TFiscTipoCobranca::cobBradesco;
    // 341 in the header while the slip is set to Bradesco, 237.
    std::vector<std::string> outroBanco = {Linha(400, {{1, "02RETORNO"}, {77, "341"}})};
    EXPECT_THROW(b.LeRetorno(outroBanco), std::runtime_error);
    // The right bank, but a remittance header ("01REMESSA") where a return has "02RETORNO".
    std::vector<std::string> remessa = {Linha(400, {{1, "01REMESSA"}, {77, "237"}})};
    EXPECT_THROW(b.LeRetorno(remessa), std::runtime_error);
    // The header is good here; the refusal comes from a second line that is not 400 long.
    std::vector<std::string> curta = {Linha(400, {{1, "02RETORNO"}, {77, "237"}}), "1234"};
    EXPECT_THROW(b.LeRetorno(curta), std::runtime_error);
    std::vector<std::string> valorRuim = {
        Linha(400, {{1, "02RETORNO"}, {77, "237"}}),
        Linha(400, {{1, "1"}, {109, "06"}, {254, "00000001235X9"}}),
    };
    EXPECT_THROW(b.LeRetorno(valorRuim), std::runtime_error);
    // The last file fails inside a detail record, after its title may already have been added, so
    // an empty list and a list of one are both accepted.
    EXPECT_TRUE(b.ListadeBoletos.empty() || b.ListadeBoletos.size() == 1);
}
