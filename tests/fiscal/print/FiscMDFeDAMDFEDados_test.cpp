/*
 * Fills TDadosDAMDFE from a sample manifest or an event and reads the resulting datasets back
 * field by field, as the report would see them. Document data enters through CarregaDados together
 * with the print options, and event data through CarregaDadosEventos. The tests also pin what
 * happens when one object is filled more than once, and the order of the published datasets and
 * event fields.
 */
#include "MDFeTeste.h"
#include "VerificacaoTeste.h"

#include <gtest/gtest.h>

using namespace mdfe_teste;
using platform::dataset::Dataset;

using verificacao::Campo;

TEST(DadosDAMDFE, IdentificationIssuerAndRoadModal)
{
    auto m = MDFeRodoviario();
    TDadosDAMDFE d;
    TOpcoesDAMDFE op;
    op.Site = "www.exemplo.com.br";
    d.CarregaDados(*m, op);
    EXPECT_EQ(Campo(d.cdsIdentificacao, "nMDF"), "000.000.123");
    EXPECT_EQ(Campo(d.cdsIdentificacao, "serie"), "001");
    EXPECT_EQ(Campo(d.cdsIdentificacao, "Modelo"), "58");
    EXPECT_EQ(Campo(d.cdsIdentificacao, "tpAmb"), "1");
    EXPECT_EQ(Campo(d.cdsIdentificacao, "modal"), "1");
    EXPECT_EQ(Campo(d.cdsIdentificacao, "Lacres"), "10; 11");
    // The expected text ends with a line break after its last line too, and the semicolon inside
    // the second line does not split it.
    EXPECT_EQ(Campo(d.cdsIdentificacao, "OBS"), "Carga conferida\r\nMotorista; ajudante\r\n");
    EXPECT_EQ(Campo(d.cdsIdentificacao, "Protocolo"), "935240000012345   15/03/2024 08:01:02");
    EXPECT_EQ(Campo(d.cdsIdentificacao, "qDescPeso"), "PESO TOTAL (Kg)");
    EXPECT_EQ(Campo(d.cdsEmitente, "CNPJ"), "12.345.678/0001-95");
    EXPECT_EQ(Campo(d.cdsEmitente, "xMun"), "SAO PAULO");
    EXPECT_EQ(Campo(d.cdsEmitente, "site"), "www.exemplo.com.br");
    EXPECT_EQ(Campo(d.cdsParametros, "Versao"), "3.00");
    // Both vehicles share one field, parted by CR LF. Unlike OBS, no break follows the last entry.
    EXPECT_EQ(Campo(d.cdsModalRodo, "placa"), "ABC-1D23 / SP\r\nDEF-4G56 / MG");
    EXPECT_EQ(Campo(d.cdsModalRodo, "RNTRC"), "12345678");
    EXPECT_EQ(Campo(d.cdsModalRodo, "RNTRCProp"), "12345678\r\n87654321");
    EXPECT_EQ(Campo(d.cdsModalRodo, "CPF"), "529.982.247-25");
    EXPECT_EQ(Campo(d.cdsModalRodo, "vValePed"), "85,40");
    EXPECT_EQ(Campo(d.cdsModalRodo, "CNPJForn"), "11.444.777/0001-61");
    EXPECT_EQ(Campo(d.cdsModalRodo, "infCIOT_CNPJCPF"), "11.222.333/0001-81");
    EXPECT_EQ(d.cdsMunCarrega.recordCount(), 1);
    EXPECT_EQ(Campo(d.cdsPercurso, "UFPer"), "MG");
    // Layout 3.00: insurance, contractors and dangerous products.
    EXPECT_EQ(Campo(d.cdsSeg, "infResp_respSegStr"), "EMITENTE");
    EXPECT_EQ(Campo(d.cdsSeg, "nAver"), "AV-1\r\nAV-2");
    EXPECT_EQ(d.cdsContratantes.recordCount(), 2);
    // The third argument of Campo picks the row, counted from 1.
    EXPECT_EQ(Campo(d.cdsContratantes, "CNPJCPF", 2), "529.982.247-25");
    EXPECT_EQ(Campo(d.cdsPeri, "Chave"), cte_teste::ChaveCTe(1234));
}

TEST(DadosDAMDFE, DocumentRowsWithTransportAndCargoUnits)
{
    auto m = MDFeRodoviario();
    TDadosDAMDFE d;
    d.CarregaDados(*m, {});
    auto& ds = d.cdsDocumentos;
    // Later checks read up to row 4, so a wrong count stops the test here. Rows follow the units,
    // not just the documents: row 2 has an empty Chave and carries the further cargo unit CONT02,
    // and row 3 moves on to transport unit DEF4G56 without a cargo unit.
    ASSERT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(Campo(ds, "Tipo", 1), "CTe");
    EXPECT_EQ(Campo(ds, "idUnidTransp", 1), "ABC1D23");
    EXPECT_EQ(Campo(ds, "idUnidCarga", 1), "CONT01");
    EXPECT_EQ(Campo(ds, "Chave", 2), "");
    EXPECT_EQ(Campo(ds, "idUnidCarga", 2), "CONT02");
    EXPECT_EQ(Campo(ds, "idUnidTransp", 3), "DEF4G56");
    EXPECT_EQ(Campo(ds, "idUnidCarga", 3), "");
    EXPECT_EQ(Campo(ds, "Tipo", 4), "NFe");
    EXPECT_EQ(Campo(ds, "xMunDescarga", 4), "RIO DE JANEIRO");
}

TEST(DadosDAMDFE, ProtocolTextsContingencyAndOlderLayout)
{
    auto m = MDFeRodoviario();
    m->Ide.tpEmis = TdfeTipoEmissao::teContingencia;
    // With no protocol number, the emission type decides the text: contingency gives the 168-hour
    // notice, normal emission the missing authorization one.
    m->procMDFe.nProt.clear();
    // A zero postal code must still print as zeros here, not as an empty text.
    m->emit.enderEmit.CEP = 0;
    m->infMDFe.versao = 1.0;
    TDadosDAMDFE d;
    d.CarregaDados(*m, {});
    EXPECT_EQ(Campo(d.cdsIdentificacao, "Protocolo"),
              "Impressão em contingência. Obrigatória a autorização em 168 horas após esta impressão (15/03/2024 08:00:00)");
    EXPECT_EQ(Campo(d.cdsEmitente, "CEP"), "00000-000");
    EXPECT_EQ(d.cdsContratantes.recordCount(), 0);   // layout 1.00
    EXPECT_EQ(d.cdsSeg.recordCount(), 0);
    // The same object is filled again after changing just the emission type, so text left from the
    // first fill would show up here.
    m->Ide.tpEmis = TdfeTipoEmissao::teNormal;
    d.CarregaDados(*m, {});
    EXPECT_EQ(Campo(d.cdsIdentificacao, "Protocolo"), "MDFe sem Autorização de Uso da SEFAZ");
    TOpcoesDAMDFE op;
    // A protocol text given in the options wins over the one worked out from the manifest.
    op.Protocolo = "PROTOCOLO MANUAL";
    d.CarregaDados(*m, op);
    EXPECT_EQ(Campo(d.cdsIdentificacao, "Protocolo"), "PROTOCOLO MANUAL");
}

TEST(DadosDAMDFE, EventRowsKeepTheirPlaceAcrossADocumentFill)
{
    const std::string chave = "35190212345678000195580010000012341000012345";
    TDadosDAMDFE d;
    // Starts as false so that the true value below proves the call wrote it, from the event's
    // environment.
    bool homologacao = false;
    TEventoMDFe ev;
    Encerramento(ev, chave, TdfeTipoAmbiente::taHomologacao).InfEvento.DetEvento.CPF = "52998224725";
    d.CarregaDadosEventos(ev.Evento, homologacao);
    EXPECT_TRUE(homologacao);
    // Modelo, Numero and MesAno agree with slices of the key: "58" at position 21, "000001234" at
    // position 26, and "1902" at position 3 turned round into 02/19.
    EXPECT_EQ(Campo(d.cdsEventos, "Modelo"), "58");
    EXPECT_EQ(Campo(d.cdsEventos, "TipoEvento"), "110112");
    EXPECT_EQ(Campo(d.cdsEventos, "cOrgao"), "35");
    EXPECT_EQ(Campo(d.cdsEventos, "Numero"), "000001234");
    EXPECT_EQ(Campo(d.cdsEventos, "MesAno"), "02/19");
    EXPECT_EQ(Campo(d.cdsEventos, "tpAmb"), "HOMOLOGAÇÃO - SEM VALOR FISCAL");
    EXPECT_EQ(Campo(d.cdsEventos, "CPF"), "529.982.247-25");
    EXPECT_EQ(Campo(d.cdsEventos, "cUf"), "33");
    // Filling the document datasets must leave the event row in place, since an event print needs
    // both.
    auto m = MDFeRodoviario();
    d.CarregaDados(*m, {});
    EXPECT_EQ(d.cdsEventos.recordCount(), 1);
}

TEST(DadosDAMDFE, PublishedDatasetsAndTheEventFieldsInOrder)
{
    TDadosDAMDFE d;
    ASSERT_EQ(d.Publicados().size(), 20u);
    EXPECT_EQ(d.Publicados()[16].first, "InfUnidTranspVazia");
    // Compares addresses: the list points at the object's own datasets, so it is usable only while
    // that object lives.
    EXPECT_EQ(d.Publicados()[16].second, &d.cdsUnidTranspVazia);
    std::string nomes;
    // Starts at index 18, so the order of the earlier fields is not checked here. Each name is
    // followed by a space, hence the one at the end of the expected text.
    for (int i = 18; i < d.cdsEventos.fieldCount(); ++i) nomes += d.cdsEventos.field(i).name() + " ";
    EXPECT_EQ(nomes, "xJust xCondUso xCorrecao xNome CPF nProtEvento dtEnc cUf cMun ");
}
