/*
 * Loads CT-e models, events and voiding answers into a TDadosDACTE and reads its datasets back
 * cell by cell, as the text a print would show. A typical test takes a document from a fixture,
 * changes the fields it is about, runs one of the loaders and checks fields by name and row
 * through Campo or Real. What the document itself doesn't say, such as a cancellation or a
 * contingency key, comes in through TOpcoesDACTE. Several tests load again into the same object,
 * which also holds the loaders to emptying the datasets first.
 */
#include "ImpressaoTeste.h"
#include "VerificacaoTeste.h"

#include <gtest/gtest.h>

using namespace impressao_teste;
using platform::dataset::Dataset;

namespace {

using verificacao::Campo;

// Rows count from 1, and the call moves the dataset's current record there. std::get throws when
// the cell does not hold a double, so a cell that may be null has to be tested with isNull first,
// as the tax test does.
double Real(Dataset& ds, const char* campo, int linha = 1)
{
    ds.setRecNo(linha);
    return std::get<double>(ds.fieldByName(campo).value());
}

} // namespace

TEST(DadosDACTE, IdentificationPartiesAndValuesOfARoadCTe)
{
    auto cte = CTeRodoviario();
    TDadosDACTE d;
    TOpcoesDACTE op;
    op.URLConsulta = "https://exemplo/consulta";
    d.CarregaDados(*cte, op);
    // Drops the three letters "CTe" in front of the key in the Id. The dataset holds the bare 44
    // digits in "Id" and the printed form in "Chave".
    const std::string chave = cte->infCTe.Id.substr(3);
    EXPECT_EQ(Campo(d.cdsIdentificacao, "Id"), chave);
    // 44 digits in groups of four make 11 groups, with 10 separators between them: 54 characters.
    EXPECT_EQ(Campo(d.cdsIdentificacao, "Chave").size(), 54u);
    EXPECT_EQ(Campo(d.cdsIdentificacao, "NCT"), "000.001.234");
    EXPECT_EQ(Campo(d.cdsIdentificacao, "forPag"), "");   // no payment form given: none printed
    EXPECT_EQ(Campo(d.cdsIdentificacao, "TpCT"), "Normal");
    EXPECT_EQ(Campo(d.cdsIdentificacao, "modal"), "01");
    EXPECT_EQ(Campo(d.cdsIdentificacao, "toma"), "Outros");
    EXPECT_EQ(Campo(d.cdsIdentificacao, "indGlobalizado"), "Não");
    EXPECT_EQ(Campo(d.cdsIdentificacao, "URL"), "https://exemplo/consulta");
    EXPECT_TRUE(d.cdsIdentificacao.fieldByName("Versao").isNull());   // never filled

    EXPECT_EQ(Campo(d.cdsEmitente, "CNPJ"), "12.345.678/0001-95");
    EXPECT_EQ(Campo(d.cdsEmitente, "Fone"), "(11)3333-4444");
    EXPECT_EQ(Campo(d.cdsEmitente, "CEP"), "01001-000");
    EXPECT_EQ(Campo(d.cdsRemetente, "CNPJ"), "11.222.333/0001-81");
    EXPECT_EQ(Campo(d.cdsRemetente, "XFant"), "REMETENTE");
    EXPECT_EQ(Campo(d.cdsRemetente, "XPais"), "BRASIL");
    EXPECT_EQ(Campo(d.cdsDestinatario, "ISUF"), "123456789");
    // The field is called CNPJ for every party but also carries a CPF: this receiver is a natural
    // person, and the mask follows the kind of document.
    EXPECT_EQ(Campo(d.cdsRecebedor, "CNPJ"), "529.982.247-25");
    EXPECT_TRUE(d.cdsExpedidor.fieldByName("XFant").isNull());
    // A taker of type other: its own name, document and address, no e-mail on a CT-e.
    EXPECT_EQ(Campo(d.cdsTomador, "XNome"), "TOMADOR PESSOA FISICA");
    EXPECT_EQ(Campo(d.cdsTomador, "CNPJ"), "191.000.000-00");
    EXPECT_EQ(Campo(d.cdsTomador, "XMun"), "RIO DE JANEIRO");
    EXPECT_EQ(Campo(d.cdsTomador, "Fone"), "(21)98888-7777");
    EXPECT_EQ(Campo(d.cdsTomador, "Email"), "");

    EXPECT_EQ(d.cdsComponentesPrestacao.recordCount(), 2);
    EXPECT_EQ(Campo(d.cdsComponentesPrestacao, "Nome", 2), "PEDAGIO");
    // The second row names the toll, yet TotalReceber shows the document's 1500.00 and not the
    // toll's own amount: the total stands beside the component in its row.
    EXPECT_DOUBLE_EQ(Real(d.cdsComponentesPrestacao, "TotalReceber", 2), 1500.0);
    EXPECT_EQ(Campo(d.cdsVolumes, "UnMedida"), "KG");
    EXPECT_DOUBLE_EQ(Real(d.cdsVolumes, "QMedida"), 1200.5);
    EXPECT_DOUBLE_EQ(Real(d.cdsVolumes, "ValorServico"), 25000.0);

    // The seal numbers of all lacRodo entries go into one cell, joined by "/". Another seal makes
    // the text longer, not the dataset.
    EXPECT_EQ(Campo(d.cdsModalRodoviario, "LACRES"), "001/002");
    EXPECT_EQ(Campo(d.cdsModalRodoviario, "LOTACAO"), "Sim");
    EXPECT_EQ(Campo(d.cdsModalRodoviario, "DATAPREVISTA"), "18/03/2024");
    EXPECT_EQ(Campo(d.cdsRodoVeiculos, "tpVeic"), "Tração");
    EXPECT_EQ(Campo(d.cdsRodoVeiculos, "RNTRC"), "12345678");
    EXPECT_EQ(Campo(d.cdsRodoMotorista, "xNome"), "JOAO DA SILVA");
    EXPECT_EQ(Campo(d.cdsSeguro, "RESPONSAVEL"), "Emitente");
    EXPECT_EQ(Campo(d.cdsInformacoesAdicionais, "Entrega_tpPer"), "NO PERIODO");
    EXPECT_EQ(Campo(d.cdsInformacoesAdicionais, "Entrega_dFim"), "18/03/2024");
    EXPECT_EQ(Campo(d.cdsInformacoesAdicionais, "ObsCont"), "Pedido A&B <1> : 4500012345\r\n\r\n");   // the item list ends in ";"
    // A road CT-e must leave the datasets of the other modals and the CT-e OS route without rows.
    EXPECT_EQ(d.cdsModalAereo.recordCount(), 0);
    EXPECT_EQ(d.cdsPercurso.recordCount(), 0);
    // The previous electronic CT-e: series, number and month of its key.
    EXPECT_EQ(d.cdsDocAnterior.recordCount(), 2);
    // The paper document comes before the electronic one. The electronic row gets its cells from
    // the key: the digits 2402 after the state code become "02/24", and series and number keep
    // their leading zeros.
    EXPECT_EQ(Campo(d.cdsDocAnterior, "Tipo", 1), "DTA");
    EXPECT_EQ(Campo(d.cdsDocAnterior, "Tipo", 2), "CT-e");
    EXPECT_EQ(Campo(d.cdsDocAnterior, "Serie", 2), "001");
    EXPECT_EQ(Campo(d.cdsDocAnterior, "nDoc", 2), "000000077");
    EXPECT_EQ(Campo(d.cdsDocAnterior, "dEmi", 2), "02/24");
}

TEST(DadosDACTE, CargoDocumentsPaperFirstAndOddNumbersAsDigits)
{
    // The fixture already brings two NF-e, so with the three documents added here there are five
    // rows. They are ordered by kind and not by when they were added: the paper NF goes first,
    // then the NF-e, then other documents.
    auto cte = CTeRodoviario();
    auto& nf = cte->infCTeNorm.infDoc.infNF.New();
    nf.serie = "1";
    nf.nDoc = "12A34";   // not numeric: prints its digits
    auto& o = cte->infCTeNorm.infDoc.infOutros.New();
    o.tpDoc = TcteTipoDocumento::tdDeclaracao;
    o.nDoc = "D-77";
    // A key that is not numeric must not stop the print. Its row, the fourth, has an empty
    // NotaFiscal, while the printed line shows number 000000000 followed by the text as given.
    cte->infCTeNorm.infDoc.infNFe.New().chave = "NAO-E-CHAVE";
    TDadosDACTE d;
    ASSERT_NO_THROW(d.CarregaDados(*cte, {}));
    auto& ds = d.cdsDadosNotasFiscais;
    ASSERT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(Campo(ds, "tpDoc", 1), "NF");
    // TextoImpressao is a ready line with its columns made by spaces, so the exact number of
    // blanks is part of the result. "12A34" loses its letter and is filled with zeros on the left;
    // the declaration's "D-77" in row 5 is kept as typed.
    EXPECT_EQ(Campo(ds, "TextoImpressao", 1),
              "NF" + std::string(14, ' ') + "11.222.333/0001-81" + std::string(30, ' ') + "1  /  00000000000000001234");
    EXPECT_EQ(Campo(ds, "tpDoc", 2), "NFe");
    EXPECT_EQ(Campo(ds, "Serie", 2), "001");
    EXPECT_EQ(Campo(ds, "NotaFiscal", 2), "000000101");
    EXPECT_EQ(Campo(ds, "TextoImpressao", 2), "NF-e 000000101      " + cte_teste::ChaveNFe(101));
    EXPECT_EQ(Campo(ds, "NotaFiscal", 4), "");
    EXPECT_EQ(Campo(ds, "TextoImpressao", 4), "NF-e 000000000      NAO-E-CHAVE");
    EXPECT_EQ(Campo(ds, "TextoImpressao", 5),
              "Declaração          11.222.333/0001-81" + std::string(40, ' ') + "D-77");
}

TEST(DadosDACTE, WatermarkAndProtocolBoxByEnvironmentAndStatus)
{
    using E = TdfeTipoEmissao;
    // The first six members are the input, the next three the expected watermark, box title and
    // box text. protocoloCancelamento is input too, but comes last with a default so that most
    // rows can leave it out.
    struct Caso {
        TdfeTipoAmbiente amb; E emis; const char* nProt; int cStat; bool cancelada; int modelo;
        const char* marca; const char* descricao; const char* valor;
        const char* protocoloCancelamento = "";
    };
    const auto H = TdfeTipoAmbiente::taHomologacao, P = TdfeTipoAmbiente::taProducao;
    // The form in which ProtocoloCancelamento is handed over and printed: protocol number, a
    // space, date and time.
    const char* canc = "135240000077777 20/03/2024 09:00:05";
    // Status 101 alone marks the document as cancelled and prints nProt under the cancellation
    // title. With status 100 and only the option set, the mark appears too, but the title follows
    // what is known: a cancellation protocol prints under its own title, otherwise the
    // authorisation's data stays under the authorisation title. Without a protocol, FSDA and
    // contingência show the contingency key and no mark, whereas EPEC shows the "sem Autorização"
    // mark and an empty value.
    const Caso casos[] = {
        // Cancelled in homologation: the cancelled mark with the homologation one.
        {H, E::teNormal, "135", 101, true, 57, "CT-e Cancelado\r\nsem Valor Fiscal\r\nHOMOLOGAÇÃO",
         "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO", "135 15/03/2024 10:31:05"},
        {H, E::teNormal, "135", 100, true, 57, "CT-e Cancelado\r\nsem Valor Fiscal\r\nHOMOLOGAÇÃO",
         "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO", canc, canc},
        // The reprint of a cancelled CT-e: the cancellation's protocol and time under its title;
        // not known, the authorisation's under the authorisation's title.
        {P, E::teNormal, "135", 100, true, 57, "CT-e Cancelado", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO", canc, canc},
        {P, E::teNormal, "135", 100, true, 57, "CT-e Cancelado", "PROTOCOLO DE AUTORIZAÇÃO DE USO",
         "135 15/03/2024 10:31:05"},
        {H, E::teNormal, "135", 100, false, 67, "CT-e OS sem Valor Fiscal\r\nHOMOLOGAÇÃO",
         "PROTOCOLO DE AUTORIZAÇÃO DE USO", "135 15/03/2024 10:31:05"},
        {P, E::teNormal, "", 0, false, 57, "CT-e sem Autorização\r\nde Uso da SEFAZ",
         "PROTOCOLO DE AUTORIZAÇÃO DE USO", "CT-e sem Autorização de Uso da SEFAZ"},
        {P, E::teNormal, "", 0, false, 67, "CT-e OS sem Autorização\r\nde Uso da SEFAZ",
         "PROTOCOLO DE AUTORIZAÇÃO DE USO", "CT-e OS sem Autorização de Uso da SEFAZ"},
        {P, E::teNormal, "135", 101, false, 57, "CT-e Cancelado", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO",
         "135 15/03/2024 10:31:05"},
        {P, E::teNormal, "135", 100, true, 67, "CT-e OS Cancelado", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO", canc,
         canc},
        {P, E::teNormal, "135", 110, false, 57, "", "PROTOCOLO DE DENEGAÇÃO DE USO", "135 15/03/2024 10:31:05"},
        {P, E::teNormal, "135", 100, false, 57, "", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "135 15/03/2024 10:31:05"},
        {P, E::teFSDA, "", 0, false, 57, "", "DADOS DO CT-E", "3512 3456 7800 0195 5700 1000 0012 34"},
        {P, E::teContingencia, "", 0, false, 67, "", "DADOS DO CT-E OS", "3512 3456 7800 0195 5700 1000 0012 34"},
        {P, E::teDPEC, "", 0, false, 57, "CT-e sem Autorização\r\nde Uso da SEFAZ", "NÚMERO DE REGISTRO EPEC", ""},
        {P, E::teDPEC, "135", 0, false, 57, "", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "135 15/03/2024 10:31:05"},
        {P, E::teSVCSP, "135", 0, false, 57, "", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "135 15/03/2024 10:31:05"},
        {P, E::teSVCRS, "135", 100, false, 57, "", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "135 15/03/2024 10:31:05"},
    };
    for (const auto& c : casos) {
        // Model 67 needs the CT-e OS fixture; the texts then say "CT-e OS" where model 57 says
        // "CT-e".
        auto cte = c.modelo == 67 ? CTeOS() : CTeRodoviario();
        cte->ide.tpAmb = c.amb;
        cte->ide.tpEmis = c.emis;
        cte->procCTe.nProt = c.nProt;
        cte->procCTe.cStat = c.cStat;
        TOpcoesDACTE op;
        op.Cancelada = c.cancelada;
        op.ProtocoloCancelamento = c.protocoloCancelamento;
        // Set in every case, although only the FSDA and contingência rows expect to see it, so a
        // wrong branch would print it elsewhere. Its 30 digits are shown in groups of four, which
        // leaves a last group of two, "34".
        op.ChaveContingencia = "351234567800019557001000001234";
        TDadosDACTE d;
        d.CarregaDados(*cte, op);
        // Names the failing row by its title and emission type. The std::string in the middle is
        // needed, as two const char* can't be added.
        SCOPED_TRACE(c.descricao + std::string(" ") + std::to_string(static_cast<int>(c.emis)));
        EXPECT_EQ(Campo(d.cdsParametros, "Mensagem0"), c.marca);
        EXPECT_EQ(Campo(d.cdsParametros, "Contingencia_Descricao"), c.descricao);
        EXPECT_EQ(Campo(d.cdsParametros, "Contingencia_Valor"), c.valor);
        EXPECT_EQ(Campo(d.cdsParametros, "ChaveAcesso_Descricao"), "CHAVE DE ACESSO");
    }
}

TEST(DadosDACTE, ParametersSummaryLogoAndContingencyLine)
{
    auto cte = CTeRodoviario();
    // This emission type adds the contingency sentence as a last line after the document's own
    // remarks.
    cte->ide.tpEmis = TdfeTipoEmissao::teFSDA;
    // A semicolon stands for a line break, so "A;B" prints as two lines, each ended with \r\n.
    cte->compl_.xObs = "A;B";
    TOpcoesDACTE op;
    op.ExibeResumoCanhoto = true;
    op.PosCanhoto = TPosRecibo::prRodape;
    op.ImprimeDescPorc = true;
    // No such file exists. The loader must not fail on it: both logo cells then carry the path as
    // given.
    op.Logo = "nao-existe.png";
    TDadosDACTE d;
    d.CarregaDados(*cte, op);
    EXPECT_EQ(Campo(d.cdsInformacoesAdicionais, "OBS"),
              "A\r\nB\r\nDACTE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS\r\n");
    // Compared in full, including the two spaces after the date. The name is the taker's and the
    // amount uses Brazilian notation, so 1500 prints as 1.500,00.
    EXPECT_EQ(Campo(d.cdsParametros, "ResumoCanhoto"),
              "EMIT: TRANSPORTADORA TRANDOR LTDA - EMISSÃO: 15/03/2024  - TOMADOR: TOMADOR PESSOA FISICA - "
              "VALOR A RECEBER: R$ 1.500,00");
    EXPECT_EQ(Campo(d.cdsParametros, "PrintCanhoto"), "1");
    EXPECT_EQ(Campo(d.cdsParametros, "Versao"), "4,00");
    EXPECT_EQ(Campo(d.cdsParametros, "Desconto"), "DESC %");
    EXPECT_EQ(Campo(d.cdsParametros, "Imagem"), "nao-existe.png");
    EXPECT_EQ(Campo(d.cdsParametros, "LogoCarregado"), "nao-existe.png");   // the text itself when no such file
    EXPECT_EQ(Campo(d.cdsParametros, "Sistema"), kCreditoSistema);
}

TEST(DadosDACTE, TaxSituations)
{
    // vbc is the base expected in the VBC cell, with 0 for a situation that has none. cst10 has no
    // text of its own and must give an empty one, not that of another situation.
    struct Caso { TdfeCSTIcms cst; const char* texto; double vbc; };
    const Caso casos[] = {
        {TdfeCSTIcms::cst00, "00 - TRIBUTAÇÃO NORMAL DO ICMS", 1500},
        {TdfeCSTIcms::cst20, "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS", 900},
        {TdfeCSTIcms::cst40, "40 - ICMS ISENÇÃO", 0},
        {TdfeCSTIcms::cst41, "41 - ICMS NÃO TRIBUTADO", 0},
        {TdfeCSTIcms::cst45, "45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO", 0},
        {TdfeCSTIcms::cst51, "51 - ICMS DIFERIDO", 0},
        {TdfeCSTIcms::cst60, "60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA", 700},
        {TdfeCSTIcms::cst90, "90 - ICMS OUTROS", 800},
        {TdfeCSTIcms::cstICMSOutraUF, "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE", 600},
        {TdfeCSTIcms::cstICMSSN, "90 - SIMPLES NACIONAL", 0},
        {TdfeCSTIcms::cst10, "", 0},
    };
    for (const auto& c : casos) {
        auto cte = CTeRodoviario();
        TICMS& i = cte->imp.ICMS;
        // SituTrib alone decides which tax group is read. Several groups are filled at the same
        // time with different bases (900, 700, 800 and 600), so reading the wrong one shows up as
        // a wrong number. The 1500 of cst00 comes from the fixture.
        i.SituTrib = c.cst;
        i.ICMS20.vBC = Valor("900");
        i.ICMS60.vBCSTRet = Valor("700");
        i.ICMS60.pICMSSTRet = Valor("12");
        i.ICMS60.vICMSSTRet = Valor("84");
        i.ICMS60.vCred = Valor("5");
        i.ICMS90.vBC = Valor("800");
        i.ICMSOutraUF.vBCOutraUF = Valor("600");
        i.ICMSSN.indSN = 1;
        TDadosDACTE d;
        d.CarregaDados(*cte, {});
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Campo(d.cdsCalculoImposto, "TXTSITTRIB"), c.texto);
        auto& vbc = d.cdsCalculoImposto.fieldByName("VBC");
        // For a situation without a base the cell may be null, and std::get would throw on it.
        // Null is counted as 0 here, so the test accepts either.
        EXPECT_DOUBLE_EQ(vbc.isNull() ? 0.0 : std::get<double>(vbc.value()), c.vbc);
        // Situation 60 prints the tax already withheld: base, rate and value come from the STRet
        // fields (700, 12 and 84), and only this case has the credit of 5 checked.
        if (c.cst == TdfeCSTIcms::cst60) {
            EXPECT_DOUBLE_EQ(Real(d.cdsCalculoImposto, "PICMS"), 12.0);
            EXPECT_DOUBLE_EQ(Real(d.cdsCalculoImposto, "VICMS"), 84.0);
            EXPECT_DOUBLE_EQ(Real(d.cdsCalculoImposto, "VCREDITO"), 5.0);
        }
        if (c.cst == TdfeCSTIcms::cstICMSSN) {
            EXPECT_EQ(Campo(d.cdsCalculoImposto, "vIndSN"), "1");
        }
    }
}

TEST(DadosDACTE, ModalsAndCTeOSGroups)
{
    auto aereo = std::make_unique<TCTe>();
    cte_teste::PreencherAereo(*aereo, 4.0);
    // Removes the fixture's handling codes so that the two added next are the only ones. They
    // print as two-digit codes, separated by a comma and closed with a full stop: "01, 99."
    aereo->infCTeNorm.aereo.natCarga.cinfManu.Clear();
    aereo->infCTeNorm.aereo.natCarga.cinfManu.New().nInfManu = TpInfManu::imCEEAV;
    aereo->infCTeNorm.aereo.natCarga.cinfManu.New().nInfManu = TpInfManu::imOUTRO;
    TDadosDACTE d;
    d.CarregaDados(*aereo, {});
    EXPECT_EQ(Campo(d.cdsModalAereo, "cInfManu"), "01, 99.");
    EXPECT_EQ(d.cdsModalRodoviario.recordCount(), 0);
    EXPECT_EQ(d.cdsRodoVeiculos.recordCount(), 0);

    auto aquav = std::make_unique<TCTe>();
    cte_teste::PreencherAquaviario(*aquav, 4.0);
    aquav->infCTeNorm.aquav.balsa.Clear();
    for (const char* b : {"A", "B", "C"}) aquav->infCTeNorm.aquav.balsa.New().xBalsa = b;
    // The voyage number keeps only its digits, so "V-12" prints as 12.
    aquav->infCTeNorm.aquav.nViag = "V-12";
    d.CarregaDados(*aquav, {});
    EXPECT_EQ(Campo(d.cdsModalAquaviario, "xBalsa"), "A,B,C");
    EXPECT_EQ(Campo(d.cdsModalAquaviario, "nViag"), "12");
    EXPECT_EQ(d.cdsModalAereo.recordCount(), 0);   // emptied before each CT-e

    // A road CT-e without dPrev shows the programmed delivery date.
    auto rodo = CTeRodoviario();
    // Takes the date out so that the fallback is used; while dPrev is filled, it is the one
    // printed.
    rodo->infCTeNorm.rodo.dPrev = {};
    rodo->compl_.Entrega.comData.dProg = Data(2024, 4, 2);
    rodo->infCTeNorm.rodo.lacRodo.New().nLacre = "003";
    d.CarregaDados(*rodo, {});
    EXPECT_EQ(Campo(d.cdsModalRodoviario, "DATAPREVISTA"), "02/04/2024");
    EXPECT_EQ(Campo(d.cdsModalRodoviario, "LACRES"), "001/002/003");

    auto os = CTeOS();
    // The states of the route are joined in the order they were added, in one cell, with " - "
    // between them.
    os->ide.infPercurso.Clear();
    for (const char* uf : {"SP", "MG", "BA"}) os->ide.infPercurso.New().UFPer = uf;
    d.CarregaDados(*os, {});
    EXPECT_EQ(Campo(d.cdsPercurso, "UFsPer"), "SP - MG - BA");
    EXPECT_EQ(Campo(d.cdsInfServico, "xDescServ"), "TRANSPORTE DE PASSAGEIROS");
    EXPECT_DOUBLE_EQ(Real(d.cdsInfTribFed, "vPIS"), 9.75);
    EXPECT_EQ(Campo(d.cdsTomador, "XNome"), "EMPRESA CONTRATANTE LTDA");
    // A CT-e OS fills the vehicle dataset but not the road modal one, so anything that prints
    // vehicles must not depend on a row in cdsModalRodoviario.
    EXPECT_EQ(d.cdsModalRodoviario.recordCount(), 0);
    EXPECT_EQ(Campo(d.cdsRodoVeiculos, "TAF"), "210987654321");
    EXPECT_EQ(Campo(d.cdsRodoVeiculos, "CPF/CNPJ"), "11.444.777/0001-61");
    // Owner group without TAF or state registration: the issuer's CNPJ.
    os->infCTeNorm.rodoOS.veic.prop.TAF.clear();
    // With the owner's TAF gone the owner group no longer counts: the document cell changes from
    // 11.444.777/0001-61 to the issuer's 12.345.678/0001-95, and the TAF cell from 210987654321 to
    // 123456789012.
    d.CarregaDados(*os, {});
    EXPECT_EQ(Campo(d.cdsRodoVeiculos, "CPF/CNPJ"), "12.345.678/0001-95");
    EXPECT_EQ(Campo(d.cdsRodoVeiculos, "TAF"), "123456789012");
}

TEST(DadosDACTE, ComplementedAndAnnulledKeys)
{
    auto comp = std::make_unique<TCTe>();
    cte_teste::PreencherComplemento(*comp, 4.0);
    TDadosDACTE d;
    d.CarregaDados(*comp, {});
    EXPECT_EQ(d.cdsAnuladoComple.recordCount(), 2);
    auto anu = std::make_unique<TCTe>();
    cte_teste::PreencherAnulacao(*anu, 3.0);
    // Complemented and annulled keys share one dataset. The object still held two rows from the
    // complement, so a count of 1 also shows that they were cleared.
    d.CarregaDados(*anu, {});
    ASSERT_EQ(d.cdsAnuladoComple.recordCount(), 1);
    EXPECT_EQ(Campo(d.cdsAnuladoComple, "Chave"), cte_teste::ChaveCTe(5));
}

TEST(DadosDACTE, EventRowsAndTheLastEventType)
{
    // Split by the key layout: 35, 1902, 12345678000195, 57, 001, 000001234 and the rest. The
    // model, series, number and "02/19" expected below are all taken from these digits and not
    // from the event's own fields.
    const std::string chave = "35190212345678000195570010000012341000012345";
    TEventoCTe ev;
    auto& canc = NovoEvento(ev, TdfeTpEvento::teCancelamento, chave);
    canc.InfEvento.detEvento.nProt = "135190000000001";
    canc.InfEvento.detEvento.xJust = "Erro de digitacao";
    auto& cce = NovoEvento(ev, TdfeTpEvento::teCCe, chave, TdfeTipoAmbiente::taHomologacao);
    // Each corrected field becomes a row of its own, so this one event gives three rows that
    // repeat its common data.
    for (int i = 1; i <= 3; ++i) {
        auto& c = cce.InfEvento.detEvento.infCorrecao.New();
        c.grupoAlterado = "ide";
        c.campoAlterado = "natOp";
        c.valorAlterado = "VALOR " + std::to_string(i);
    }
    NovoEvento(ev, TdfeTpEvento::teEPEC, chave);   // no print of its own
    TDadosDACTE d;
    bool homologacao = false;
    // Returns the type of the last event that has a print. The EPEC added after the letter does
    // not count, so the answer is still the correction letter. The second argument is an output
    // and becomes true here, although the cancellation in the same list is from production.
    EXPECT_EQ(d.CarregaDadosEventos(ev.Evento, homologacao), TdfeTpEvento::teCCe);
    EXPECT_TRUE(homologacao);
    auto& ds = d.cdsEventos;
    // One row for the cancellation, three for the corrections, none for the EPEC.
    ASSERT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(Campo(ds, "TipoEvento", 1), "110111");
    // For a cancellation the cell begins with a line naming the protocol that was cancelled, and
    // the reason follows on the next line.
    EXPECT_EQ(Campo(ds, "xJust", 1), "Protocolo do CTe Cancelado:135190000000001\r\nErro de digitacao");
    EXPECT_EQ(Campo(ds, "Modelo", 1), "57");
    EXPECT_EQ(Campo(ds, "Serie", 1), "001");
    EXPECT_EQ(Campo(ds, "Numero", 1), "000001234");
    EXPECT_EQ(Campo(ds, "MesAno", 1), "02/19");
    EXPECT_EQ(Campo(ds, "tpAmb", 1), "PRODUÇÃO");
    EXPECT_EQ(Campo(ds, "tpAmb", 2), "HOMOLOGAÇÃO - SEM VALOR FISCAL");
    EXPECT_EQ(Campo(ds, "valorAlterado", 4), "VALOR 3");
    EXPECT_EQ(Campo(ds, "nProt", 2), "135240000099999");
    // Maps an event type to the name of the report band that shows its details. A type without a
    // band gives an empty name, so callers have to be ready for that.
    EXPECT_EQ(BandaDoEvento(TdfeTpEvento::teCCe), "ChildCorrecao");
    EXPECT_EQ(BandaDoEvento(TdfeTpEvento::tePrestDesacordo), "ChildJustificativa");
    EXPECT_EQ(BandaDoEvento(TdfeTpEvento::teComprEntrega), "ChildComprovanteEntrega");
    EXPECT_EQ(BandaDoEvento(TdfeTpEvento::teCancComprEntrega), "ChildCancComp");
    EXPECT_EQ(BandaDoEvento(TdfeTpEvento::teInclusaoCondutor), "");

    // A correction letter without items: no row, still the correction letter type.
    TEventoCTe vazio;
    NovoEvento(vazio, TdfeTpEvento::teCCe, chave);
    EXPECT_EQ(d.CarregaDadosEventos(vazio.Evento, homologacao), TdfeTpEvento::teCCe);
    EXPECT_EQ(ds.recordCount(), 0);
    TEventoCTe so_epec;
    NovoEvento(so_epec, TdfeTpEvento::teEPEC, chave);
    // When no event in the list can be printed, the result is teNaoMapeado, which callers can use
    // to tell that there is nothing to show.
    EXPECT_EQ(d.CarregaDadosEventos(so_epec.Evento, homologacao), TdfeTpEvento::teNaoMapeado);
}

TEST(DadosDACTE, VoidingRowByStateAndEnvironment)
{
    TinutCTe inut;
    Inutilizacao(inut, TdfeTipoAmbiente::taHomologacao);
    TDadosDACTE d;
    d.CarregaDadosInutilizacao(inut.RetInutCTe);
    EXPECT_EQ(Campo(d.cdsInutilizacao, "cUF"), "SP");
    EXPECT_EQ(Campo(d.cdsInutilizacao, "TpAmb"), "HOMOLOGAÇÃO - SEM VALOR FISCAL");
    EXPECT_EQ(Campo(d.cdsInutilizacao, "CNPJ"), "12.345.678/0001-95");
    EXPECT_EQ(Campo(d.cdsInutilizacao, "ID"), "35241234567800019557001000000100000000110");
    // 99 is no state's code, so the cell is left empty and nothing is thrown. The second load goes
    // into the same dataset and must replace the row, not add one.
    inut.RetInutCTe.cUF = 99;
    inut.RetInutCTe.tpAmb = TdfeTipoAmbiente::taProducao;
    d.CarregaDadosInutilizacao(inut.RetInutCTe);
    EXPECT_EQ(d.cdsInutilizacao.recordCount(), 1);
    EXPECT_EQ(Campo(d.cdsInutilizacao, "cUF"), "");
    EXPECT_EQ(Campo(d.cdsInutilizacao, "TpAmb"), "PRODUÇÃO");
}

TEST(DadosDACTE, PublishedDatasetsAndTheEventFieldsInOrder)
{
    TDadosDACTE d;
    // An ASSERT, because the lines below index the list; a shorter one would be read past its end.
    ASSERT_EQ(d.Publicados().size(), 30u);
    EXPECT_EQ(d.Publicados().front().first, "Identificacao");
    EXPECT_EQ(d.Publicados()[18].first, "Veiculos");
    // Each entry pairs a published name with the address of a dataset inside d, so the list is
    // only usable while d exists. The published name may differ from the member's: "Veiculos"
    // stands for cdsRodoVeiculos.
    EXPECT_EQ(d.Publicados()[18].second, &d.cdsRodoVeiculos);
    EXPECT_EQ(d.Publicados().back().first, "Percurso");
    std::string nomes;
    for (int i = 0; i < d.cdsEventos.fieldCount(); ++i) nomes += d.cdsEventos.field(i).name() + " ";
    // Pins both the names and their order. The loop puts a space after every name, hence the one
    // at the end of the expected text.
    EXPECT_EQ(nomes, "DescricaoTipoEvento Modelo Serie Numero MesAno Barras ChaveAcesso cOrgao tpAmb dhEvento TipoEvento "
                     "DescEvento nSeqEvento versaoEvento cStat xMotivo nProt dhRegEvento xJust xCondUso grupoAlterado "
                     "campoAlterado valorAlterado nroItemAlterado dhEntrega nDoc xNome latitude longitude nProtCE ");
}

// The cancellation's protocol and time read from the stored event as the
// authority registers it (procEventoCTe: the signed request and its answer).
TEST(DadosDACTE, ProtocoloDoEventoRegistrado)
{
    // Both halves of the stored event have an infEvento with an nProt and a time: the request
    // names the authorisation, 135240000000001, and the reply the cancellation, 135240000077777.
    // The values are chosen to differ so that reading the wrong half is caught.
    const std::string chave = "35240312345678000195570010000012341102030405";
    const std::string registrado =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoCTe versao=\"4.00\" "
        "xmlns=\"http://www.portalfiscal.inf.br/cte\"><eventoCTe versao=\"4.00\"><infEvento Id=\"ID110111" + chave +
        "001\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000195</CNPJ><chCTe>" + chave +
        "</chCTe><dhEvento>2024-03-20T08:59:50-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
        "<detEvento versaoEvento=\"4.00\"><evCancCTe><descEvento>Cancelamento</descEvento><nProt>135240000000001"
        "</nProt><xJust>Cancelado por erro na digitacao</xJust></evCancCTe></detEvento></infEvento>"
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
        "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
        "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#ID110111" + chave +
        "001\"><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>AAAA</DigestValue>"
        "</Reference></SignedInfo><SignatureValue>AAAA</SignatureValue></Signature></eventoCTe>"
        "<retEventoCTe versao=\"4.00\"><infEvento Id=\"ID135240000077777\"><tpAmb>2</tpAmb><verAplic>SP-CTe-2024"
        "</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a CT-e</xMotivo>"
        "<chCTe>" + chave + "</chCTe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1"
        "</nSeqEvento><dhRegEvento>2024-03-20T09:00:05-03:00</dhRegEvento><nProt>135240000077777</nProt>"
        "</infEvento></retEventoCTe></procEventoCTe>";
    // Takes nProt and dhRegEvento from the reply, so the time is 09:00:05 and not the request's
    // 08:59:50. The offset is dropped. The result has the form that
    // TOpcoesDACTE::ProtocoloCancelamento expects.
    EXPECT_EQ(ProtocoloDoEvento(registrado), "135240000077777 20/03/2024 09:00:05");
    // Empty text, an event without content and text that is not XML all give an empty string and
    // no exception. An empty ProtocoloCancelamento makes the box fall back to the authorisation's
    // data.
    EXPECT_EQ(ProtocoloDoEvento(""), "");
    EXPECT_EQ(ProtocoloDoEvento("<procEventoCTe/>"), "");
    EXPECT_EQ(ProtocoloDoEvento("não é XML"), "");
}

// The payment form printed is the one the document was given (layout 2.00
// carries it; from 3.00 on the issuer tells it); a document given none
// prints none, never the model's default "Pago".
TEST(DadosDACTE, FormaDePagamentoSoAInformada)
{
    using fisc::cte::TcteFormaPagamento;
    struct Caso {
        bool informada;
        TcteFormaPagamento forma;
        const char* impresso;
    } casos[] = {
        {false, TcteFormaPagamento::fpPago, ""},
        {false, TcteFormaPagamento::fpAPagar, ""},
        {true, TcteFormaPagamento::fpPago, "Pago"},
        {true, TcteFormaPagamento::fpAPagar, "A Pagar"},
        {true, TcteFormaPagamento::fpOutros, "Outros"},
    };
    for (const auto& c : casos) {
        auto cte = CTeRodoviario();
        cte->ide.forPag = c.forma;
        // The flag, not the value, decides whether anything is printed: fpPago gives "Pago" with
        // it and nothing without it. Code that fills forPag has to set forPagInformado as well.
        cte->ide.forPagInformado = c.informada;
        TDadosDACTE d;
        d.CarregaDados(*cte, TOpcoesDACTE{});
        EXPECT_EQ(Campo(d.cdsIdentificacao, "forPag"), c.impresso) << c.informada << " " << static_cast<int>(c.forma);
    }
}
