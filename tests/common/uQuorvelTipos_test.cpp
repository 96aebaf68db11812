/*
 * Pins the numeric values of shared enumerators, the caption given to a numbering status letter,
 * and the state of items freshly appended to record lists. Ordinals are compared with plain
 * integers, so an enumerator inserted ahead of a pinned one fails here before the shifted number
 * can reach stored or transmitted data. The list checks go through the static AdicionaNovaLinha
 * functions, which append to a vector of owning pointers and return the new item.
 */
#include "common/uQuorvelTipos.h"

#include <gtest/gtest.h>

using namespace trandor;

namespace {

TEST(QuorvelTipos, OrdinalsThatReachTheWire)
{
    // Ordinals start at 0: acaoLogin at 42 against a count of 43 is the last slot.
    EXPECT_EQ(kTAcaoCount, 43);
    EXPECT_EQ(acaoCteEmitir, 10);
    EXPECT_EQ(acaoMdfeEncerrar, 21);
    EXPECT_EQ(acaoPg_Oper_MDFeEmitir, 35);
    EXPECT_EQ(acaoLogin, 42);
    EXPECT_EQ(kTRest_OpcoesCount, 7);
    EXPECT_EQ(roPut, 4);
    EXPECT_EQ(roPost, 5);
    EXPECT_EQ(kTDbStateCount, 12);
    EXPECT_EQ(dbsIncluiu, 7);
    EXPECT_EQ(kTControlModeCount, 43);
    EXPECT_EQ(cmEd_Senha1, 4);
    EXPECT_EQ(cmFrComboDataSet, 35);
    EXPECT_EQ(cmExibicaoValorField, 41);
    EXPECT_EQ(kTTipoDadoCount, 23);
    EXPECT_EQ(tdRealMoeda, 3);
    EXPECT_EQ(tdCNPJ, 20);
    EXPECT_EQ(ta_Direita, 2);
    EXPECT_EQ(Tipo_Endereco_Trabalho, 4);
    EXPECT_EQ(Orc_Status_Confirmado, 5);
    EXPECT_EQ(meContingencia, 1);
    EXPECT_EQ(kTListagemCount, 64);
    EXPECT_EQ(TListagem_Cliente, 8);
    EXPECT_EQ(TListagem_PlanoContas, 29);
    EXPECT_EQ(TListagem_Orcamentos, 59);
}

TEST(QuorvelTipos, StatusNumeracaoCaption)
{
    // Matching is exact: a lower-case letter, a leading space, two letters or an unknown letter
    // all give an empty caption, not an error.
    struct { const char* letra; const char* caption; } cases[] = {
        {"U", "Em Uso"}, {"D", "Disponível"}, {"A", "Emitido"}, {"S", "Emitido em Modo Simulação"},
        {"C", "Cancelado"}, {"E", "Encerrado"}, {"I", "Inutilizado"}, {"N", "Não Emitido"},
        {"G", "Denegado"}, {"a", ""}, {"UA", ""}, {"", ""}, {"B", ""}, {" U", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StatusNumeracaoCaption(c.letra), c.caption) << c.letra;
}

TEST(QuorvelTipos, AdicionaNovaLinhaAppendsEmptyItems)
{
    std::vector<std::unique_ptr<TDadosEndereco>> enderecos;
    TDadosEndereco* e = TDadosEndereco::AdicionaNovaLinha(enderecos);
    ASSERT_EQ(enderecos.size(), 1u);
    // The returned pointer is a borrowed view of the item the vector owns, so callers must not
    // delete it.
    EXPECT_EQ(enderecos[0].get(), e);
    for (const std::string* s : {&e->STATUS_D, &e->TIPO_ENDERECO_TXT, &e->CEP, &e->LOGRADOURO, &e->NUMERO,
                                 &e->COMPLEMENTO, &e->BAIRRO, &e->MUNICIPIO_NOME, &e->UF_SIGLA, &e->PAISES_NOME})
        EXPECT_TRUE(s->empty());
    EXPECT_EQ(e->PERC_DIF_ENTREGA, 0);
    EXPECT_EQ(e->PERC_RESTRICAO, 0);
    EXPECT_EQ(e->PERC_DIF_ACESSO, 0);

    std::vector<std::unique_ptr<TInfDocOutros>> outros;
    TInfDocOutros::AdicionaNovaLinha(outros)->NUM_DOC = "1";
    TInfDocOutros* second = TInfDocOutros::AdicionaNovaLinha(outros);
    ASSERT_EQ(outros.size(), 2u);
    // Growing the vector moves the owning pointers, not the items, so the first one keeps its
    // value.
    EXPECT_EQ(outros[0]->NUM_DOC, "1");
    EXPECT_EQ(second->DATA_EMISS.serial(), 0);
    EXPECT_EQ(second->VAL_DOC, 0);

    std::vector<std::unique_ptr<TInfDocNFe>> nfes;
    EXPECT_EQ(TInfDocNFe::AdicionaNovaLinha(nfes)->DATA_PREV_ENT.serial(), 0);
}

} // namespace
