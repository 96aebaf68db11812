// The built-in tables and their converters.
#include "common/uDefaultDados.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using trandor::Date;
using trandor::DateTime;
using trandor::TDefaultDados;
using trandor::TFiscLayoutRemessa;
using trandor::TFiscTipoCobranca;

namespace {

TEST(DefaultDados, TabelaDeItemsCombo)
{
    const auto itens = TDefaultDados::ItemsCombo();
    // An ASSERT, because the fixed indices below need all 333 rows.
    ASSERT_EQ(itens.size(), 333u);
    EXPECT_STREQ(itens[0].NomeCampo, "");
    EXPECT_STREQ(itens[0].Ativo, "S");
    // Rows where each category begins.
    struct Inicio { std::size_t linha; const char* categoria; const char* caption; };
    // The row numbers count from 1, so row 7 is itens[6]; the loop subtracts the one.
    const Inicio inicios[] = {
        {2, "Global", "Todos"}, {7, "CTe_Status", "Em Uso"}, {84, "CTe_AmbienteEmissao", "Produção"},
        {127, "TipoCadastro_Cliente", "Cliente"}, {252, "Tipo_Endereco", "Principal"},
        {306, "Orc_Status", "Confirmado"}, {325, "OC_Tempo_Permanencia", "5 Minutos"},
    };
    for (const auto& i : inicios) {
        EXPECT_STREQ(itens[i.linha - 1].NomeCampo, i.categoria) << i.linha;
        EXPECT_STREQ(itens[i.linha - 1].Caption, i.caption) << i.linha;
    }
    EXPECT_STREQ(itens[331].Caption, "4 Horas");
    EXPECT_STREQ(itens[331].CteLegenda, "8");
    // The denied number came last, so the ids of the rows before stay.
    EXPECT_STREQ(itens[332].NomeCampo, "CTe_Status");
    EXPECT_STREQ(itens[332].Caption, "Denegado");
    EXPECT_STREQ(itens[332].CteLegenda, "G");
    std::set<std::string> categorias;
    for (const auto& i : itens)
        if (*i.NomeCampo)
            categorias.insert(i.NomeCampo);
    EXPECT_EQ(categorias.size(), 65u);
    // Inactive rows and descriptions.
    EXPECT_STREQ(itens[54].Caption, "Serviço vinculado a MULTIMODAL");
    EXPECT_STREQ(itens[54].Ativo, "N");
    EXPECT_STREQ(itens[105].Descricao, "Fechado, baixado, por quitação ou fechamento");
}

TEST(DefaultDados, PertenceAoNomeCampo)
{
    // Caption and category must match on the same row, so "Pendente" fails under another category,
    // and letter case matters.
    EXPECT_TRUE(TDefaultDados::fItemsCombo_PertenceAoNomeCampo("Pendente", "Orc_Status"));
    EXPECT_TRUE(TDefaultDados::fItemsCombo_PertenceAoNomeCampo("Confirmado", "Orc_Status"));
    EXPECT_FALSE(TDefaultDados::fItemsCombo_PertenceAoNomeCampo("Pendente", "Lan_Tipo"));
    EXPECT_FALSE(TDefaultDados::fItemsCombo_PertenceAoNomeCampo("pendente", "Orc_Status"));
}

TEST(DefaultDados, CodigosDeRespostaDoCTe)
{
    EXPECT_EQ(TDefaultDados::CTeStatus().size(), 464u);
    struct Caso { const char* codigo; int indice; const char* letra; };
    // The index counts from 1, so code 100 at index 1 is CTeStatus()[0]. Code 301 comes after 999,
    // so the table is not sorted by code and a lookup can't rely on order. An unknown code gives
    // index -1 but still the letter "N", which listed codes share; only the index tells them
    // apart. Code 135 is listed and has an empty letter.
    const Caso casos[] = {
        {"100", 1, "A"}, {"101", 2, "C"}, {"102", 3, "I"}, {"135", 17, ""}, {"999", 463, "N"},
        {"301", 464, "N"}, {"12345", -1, "N"}, {"", -1, "N"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TDefaultDados::aCTeStatus_Index_CodStatus(c.codigo), c.indice) << c.codigo;
        EXPECT_EQ(TDefaultDados::aCTeStatus_CSefazToCQuorvel(c.codigo), c.letra) << c.codigo;
    }
    EXPECT_EQ(TDefaultDados::aCTeStatus_CSefazToCQuorvel(100), "A");
    EXPECT_EQ(TDefaultDados::aCTeStatus_CSefazToSQuorvel("100"), "Emitido");
    EXPECT_STREQ(TDefaultDados::CTeStatus()[0].Texto, "Autorizado o uso do CT-e");
}

TEST(DefaultDados, TiposDeCobrancaELayouts)
{
    // Text and enumerator are spelled differently here, so neither can be derived from the other's
    // name.
    EXPECT_EQ(TDefaultDados::fStringToTFiscTipoCobranca("cobCaixaSICOOB"), TFiscTipoCobranca::cobCaixaSicob);
    EXPECT_EQ(TDefaultDados::fTFiscTipoCobrancaToString(TFiscTipoCobranca::cobCaixaSicob), "cobCaixaSICOOB");
    // A text that matches nothing gives cobNenhum, which in turn converts to an empty text.
    EXPECT_EQ(TDefaultDados::fStringToTFiscTipoCobranca("cobbradesco"), TFiscTipoCobranca::cobNenhum);
    EXPECT_EQ(TDefaultDados::fTFiscTipoCobrancaToString(TFiscTipoCobranca::cobNenhum), "");
    // Each text must lead back to its own enumerator, so two enumerators sharing a text would
    // fail. An enumerator added after cobSafraBradesco is reached only if this bound moves.
    for (int i = 1; i <= static_cast<int>(TFiscTipoCobranca::cobSafraBradesco); ++i) {
        const auto t = static_cast<TFiscTipoCobranca>(i);
        EXPECT_EQ(TDefaultDados::fStringToTFiscTipoCobranca(TDefaultDados::fTFiscTipoCobrancaToString(t)), t) << i;
    }
    // Letter case is ignored here, and an unknown layout falls back to c400 instead of to a "none"
    // value.
    EXPECT_EQ(TDefaultDados::fStringToTFiscLayoutRemessa("C240"), TFiscLayoutRemessa::c240);
    EXPECT_EQ(TDefaultDados::fStringToTFiscLayoutRemessa("c400"), TFiscLayoutRemessa::c400);
    EXPECT_EQ(TDefaultDados::fStringToTFiscLayoutRemessa("qualquer"), TFiscLayoutRemessa::c400);
    EXPECT_EQ(TDefaultDados::fTFiscLayoutRemessaToString(TFiscLayoutRemessa::c240), "c240");
}

TEST(DefaultDados, NaturezasDeValor)
{
    EXPECT_TRUE(TDefaultDados::fNatValorIsProvisao("Acréscimo"));
    EXPECT_FALSE(TDefaultDados::fNatValorIsProvisao("Baixa"));
    EXPECT_TRUE(TDefaultDados::fNatValorIsBaixa("Desconto"));
    // With both flags off there is no condition at all, so the caller gets an empty text and not a
    // pair of empty parentheses.
    EXPECT_EQ(TDefaultDados::fNatValorFiltroSQL("NAT", "OR", false, false), "");
    EXPECT_EQ(TDefaultDados::fNatValorFiltroSQL("NAT", "OR", false, true), "(NAT = 'Desconto') OR (NAT = 'Baixa')");
    // The first flag brings three natures and the second two. Each join encloses everything
    // gathered so far and then the new condition, which is why the parentheses pile up on the
    // left.
    EXPECT_EQ(TDefaultDados::fNatValorFiltroSQL("N", "OR", true, true),
              "((((N = 'Valor bruto') OR (N = 'Acréscimo')) OR (N = 'Renegociado')) OR (N = 'Desconto')) OR (N = 'Baixa')");
}

TEST(DefaultDados, FeriadosMoveisEFixos)
{
    // The expected dates are in a different order from the output arguments of FeriadosCalc, where
    // corpus comes before sexta. All are Date, so a swap would compile.
    struct Caso { int ano; Date seg, ter, sexta, corpus; };
    // The dates follow from Easter: the Monday is 48 days before it, the Tuesday 47, the Friday 2,
    // and Corpus Christi 60 days after. Easter 2024 fell on March 31, which gives February 12 and
    // 13, March 29 and May 30.
    const Caso casos[] = {
        {2024, {2024, 2, 12}, {2024, 2, 13}, {2024, 3, 29}, {2024, 5, 30}},
        {2019, {2019, 3, 4}, {2019, 3, 5}, {2019, 4, 19}, {2019, 6, 20}},   // Easter on April 21
        {2025, {2025, 3, 3}, {2025, 3, 4}, {2025, 4, 18}, {2025, 6, 19}},
    };
    for (const auto& c : casos) {
        Date seg, ter, corpus, sexta;
        // June 1 serves to give the year: the holidays returned may lie before or after it.
        TDefaultDados::FeriadosCalc(Date{c.ano, 6, 1}, seg, ter, corpus, sexta);
        EXPECT_EQ(seg, c.seg) << c.ano;
        EXPECT_EQ(ter, c.ter) << c.ano;
        EXPECT_EQ(sexta, c.sexta) << c.ano;
        EXPECT_EQ(corpus, c.corpus) << c.ano;
        EXPECT_TRUE(TDefaultDados::fFeriado(c.sexta));
    }
    EXPECT_TRUE(TDefaultDados::fFeriado(Date{2031, 9, 20}));
    EXPECT_TRUE(TDefaultDados::fFeriado(Date{2026, 12, 25}));
    EXPECT_FALSE(TDefaultDados::fFeriado(Date{2026, 12, 24}));
    // The same Christmas with a time of day is not a holiday, so a caller holding a DateTime must
    // pass its date part.
    EXPECT_FALSE(TDefaultDados::fFeriado(DateTime{Date{2026, 12, 25}, {10, 0, 0, 0}}));
}

} // namespace
