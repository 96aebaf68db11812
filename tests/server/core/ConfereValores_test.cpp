// The check of one value against its column, as every write makes it before
// the row reaches the database: what each kind of column takes and refuses.
#include "server/core/ConfereValores.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::dataset::FieldKind;
using trandor::server::ColunaConferida;
using trandor::server::ConfereValor;
using trandor::server::DocumentoColuna;
using Json = nlohmann::ordered_json;

namespace {

// Builds a column description from positional arguments. The length comes after bytes, precision
// and scale, so a text column passes three zeros before it, as in (nome, String, 0, 0, 0, 4).
ColunaConferida coluna(const std::string& nome, FieldKind kind, int bytes = 0, int precisao = 0, int escala = 0,
                       int tamanho = 0, DocumentoColuna doc = DocumentoColuna::Nenhum, bool naoNegativo = false)
{
    ColunaConferida c;
    c.nome = nome;
    c.kind = kind;
    c.bytesInteiro = bytes;
    c.precisao = precisao;
    c.escala = escala;
    c.tamanho = tamanho;
    c.documento = doc;
    c.naoNegativo = naoNegativo;
    return c;
}

// One row of the table below: a value, the column it is sent to and whether it must be accepted. A
// row without uf checks the value with an empty state.
struct Caso {
    ColunaConferida coluna;
    Json valor;
    bool aceito;
    std::string uf = {};
};

TEST(ConfereValor, EachKindOfColumnTakesItsValuesAndRefusesTheRest)
{
    const auto inteiro = coluna("ID_INTERNO", FieldKind::Integer, 4);
    // The byte count sets the range: with 2 bytes 32767 passes and 32768 does not, while the same
    // 32768 would fit the 4 bytes of the column above.
    const auto pequeno = coluna("NIVEL", FieldKind::Integer, 2);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, and 9223372036854775808 is
    // one past the largest 64-bit integer.
    const auto grande = coluna("NUMERO", FieldKind::LargeInt, 8);
    const auto moeda = coluna("VALOR", FieldKind::Money, 8, 18, 2);
    // Precision 15 with scale 4 leaves 11 digits before the decimal mark: 99999999999,9999 fits
    // and 100000000000, with 12, does not.
    const auto decimal = coluna("PESO", FieldKind::Bcd, 8, 15, 4);
    // Same shape as moeda except for the last flag, so a negative amount is refused here and
    // accepted there; zero passes in both.
    const auto devido = coluna("VALOR", FieldKind::Money, 8, 18, 2, 0, DocumentoColuna::Nenhum, true);
    // The calendar decides, not just the shape: 29/02 passes in 2024, a leap year, and fails in
    // 2023. The number 0 stands for an empty date, but 45000 is not taken as a day count.
    const auto data = coluna("DATA_VENC", FieldKind::Date);
    const auto hora = coluna("HORA", FieldKind::Time);
    // A date with no time is enough for this kind, but a time does not rescue a day that does not
    // exist.
    const auto momento = coluna("DATA_HORA", FieldKind::DateTime);
    // Length counts characters, not bytes: "Ação" takes 6 bytes in UTF-8 and fits in 4, while
    // "Ações" has 5 characters. A number is measured by its digits, so 1234 fits and 12345 does
    // not.
    const auto texto = coluna("NOME", FieldKind::String, 0, 0, 0, 4);
    // A length of 0 means no limit, which the text of 100000 characters confirms.
    const auto memo = coluna("OBSERVACAO", FieldKind::String);
    // The length of 20 leaves room for the printed form, which has 18 characters. Letters may
    // appear in the body, as in 12ABC34501DE35, but not in the two final check positions.
    const auto cnpj = coluna("CNPJ", FieldKind::String, 0, 0, 0, 20, DocumentoColuna::CNPJ);
    const auto cpf = coluna("CPF", FieldKind::String, 0, 0, 0, 20, DocumentoColuna::CPF);
    const auto doc = coluna("DOC_CLI_FOR", FieldKind::String, 0, 0, 0, 20, DocumentoColuna::CNPJouCPF);
    // The state picks the rule: 0623079040081 passes for MG and fails for SP. With no state it
    // passes too, though "abc" is still refused.
    const auto ie = coluna("INSCESTADUAL", FieldKind::String, 0, 0, 0, 30, DocumentoColuna::InscricaoEstadual);
    // The length equals the 44 digits exactly. Eleven groups of four add 10 spaces, making 54
    // characters, so the grouped form is refused even though its digits are the accepted ones.
    const auto chave = coluna("CHAVE_ACESSO", FieldKind::String, 0, 0, 0, 44, DocumentoColuna::ChaveAcesso);
    const std::vector<Caso> casos = {
        // No value passes wherever it is sent.
        {inteiro, nullptr, true}, {inteiro, "", true}, {data, " ", true}, {cnpj, "", true}, {moeda, nullptr, true},
        // Integers: digits, JSON numbers without fraction, within the column's type.
        {inteiro, 12, true}, {inteiro, " 12 ", true}, {inteiro, "+7", true}, {inteiro, -3, true}, {inteiro, 12.0, true},
        {inteiro, 2147483647, true}, {inteiro, 2147483648LL, false}, {inteiro, "abc", false}, {inteiro, 1e30, false},
        {inteiro, 1.5, false}, {inteiro, "1,5", false}, {inteiro, true, false}, {inteiro, Json::array({1}), false},
        {pequeno, 32767, true}, {pequeno, 32768, false}, {pequeno, -32769, false},
        {grande, 9007199254740993LL, true}, {grande, "9223372036854775808", false},
        // Money and decimals: both forms, within precision and scale.
        {moeda, "1.234,56", true}, {moeda, "1234,56", true}, {moeda, "1234.56", true}, {moeda, 1234.56, true},
        {moeda, "-0,50", true}, {moeda, "922337203685477,58", true}, {moeda, "abc", false}, {moeda, "1e400", false},
        {moeda, "99999999999999999,99", false}, {moeda, "1,2,3", false}, {moeda, "12.34,56", false},
        {moeda, Json{{"a", 1}}, false},
        {decimal, 99999999999.9999, true}, {decimal, "99999999999,9999", true}, {decimal, "100000000000", false},
        {decimal, 1e12, false}, {decimal, -99999999999.0, true}, {decimal, "-100000000000", false},
        // An amount owed or paid is never negative.
        {devido, "0,00", true}, {devido, "10,00", true}, {devido, "-0,01", false}, {devido, -1, false},
        // Dates, times and moments that exist.
        {data, "29/02/2024", true}, {data, "30/12/1899", true}, {data, "29/02/2023", false},
        {data, "31/02/2027", false}, {data, "00/00/0000", false}, {data, "2027-02-01", false}, {data, 45000, false},
        // Day 0 is how the screens send an empty date (stored NULL).
        {data, "0", true}, {data, 0, true}, {hora, "0", true}, {momento, 0, true}, {data, "00", false},
        {hora, "23:59:59", true}, {hora, "08:30", true}, {hora, "24:00:00", false}, {hora, "12:60", false},
        {momento, "31/12/2026 23:59:59", true}, {momento, "31/12/2026", true}, {momento, "31/02/2027 10:00:00", false},
        // Texts: never objects or arrays, never longer than the column (in characters).
        {texto, "Ação", true}, {texto, "Ações", false}, {texto, 1234, true}, {texto, 12345, false},
        {texto, Json{{"a", 1}}, false}, {texto, Json::array(), false}, {texto, false, false},
        {memo, std::string(100000, 'x'), true},
        // Documents by their check digits (printed punctuation aside).
        {cnpj, "11222333000181", true}, {cnpj, "11.222.333/0001-81", true}, {cnpj, "12ABC34501DE35", true},
        {cnpj, "ABCDEFGHIJKLMN", false}, {cnpj, "11222333000182", false}, {cnpj, "00000000000000", false},
        {cnpj, "1122233300018", false},
        {cpf, "52998224725", true}, {cpf, "529.982.247-25", true}, {cpf, "abc.def.ghi-jk", false},
        {cpf, "52998224726", false}, {cpf, "11111111111", false},
        {doc, "11222333000181", true}, {doc, "52998224725", true}, {doc, "52998224726", false},
        {ie, "ISENTO", true, "SP"}, {ie, "isento", true, "MG"}, {ie, "110.042.490.114", true, "SP"},
        {ie, "110042490115", false, "SP"}, {ie, "0623079040081", true, "MG"}, {ie, "0623079040081", false, "SP"},
        {ie, "abc", false, "SP"}, {ie, "0623079040081", true}, {ie, "abc", false},
        {chave, "35261211222333000181570010000000011000000015", true},
        // Printed in groups it no longer fits its column.
        {chave, "3526 1211 2223 3300 0181 5700 1000 0000 0110 0000 0015", false},
        {chave, "35261211222333000181570010000000011000000010", false}, {chave, "1", false},
    };
    for (const auto& k : casos) {
        // An empty text means the value was accepted; otherwise it holds the refusal message.
        const std::string erro = ConfereValor(k.coluna, k.valor, k.uf);
        // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong case.
        // Several rows share a column name, hence the value and state in the message. The wording
        // of the refusal is left to the next test.
        EXPECT_EQ(erro.empty(), k.aceito) << k.coluna.nome << " <- " << k.valor.dump() << " (" << k.uf << "): " << erro;
    }
}

TEST(ConfereValor, TheRefusalNamesTheFieldAndTheLengthItTakes)
{
    // The message shows a readable label instead of the column name, DATA_VENC becoming "Data
    // vencimento", and does not repeat the value sent.
    EXPECT_EQ(ConfereValor(coluna("DATA_VENC", FieldKind::Date), "31/02/2027"),
              "O campo Data vencimento não aceita o valor enviado.");
    // These 14 characters fit the column's 20, so the refusal comes from the document check and
    // uses the general wording, not the one about length.
    EXPECT_EQ(ConfereValor(coluna("CNPJ", FieldKind::String, 0, 0, 0, 20, DocumentoColuna::CNPJ), "ABCDEFGHIJKLMN"),
              "O campo CNPJ não aceita o valor enviado.");
    // The limit quoted is the column's own length, so changing 150 in the column changes the
    // expected text.
    EXPECT_EQ(ConfereValor(coluna("NOME", FieldKind::String, 0, 0, 0, 150), std::string(204800, 'a')),
              "O campo Nome aceita no máximo 150 caracteres.");
    // Exactly 150 characters still pass: the limit is inclusive.
    EXPECT_EQ(ConfereValor(coluna("NOME", FieldKind::String, 0, 0, 0, 150), std::string(150, 'a')), "");
}

} // namespace
