// The INI exchange form of an MDF-e: each manifest of the table written as
// INI and read back writes the same XML, but for what the form does not
// carry (the time of day of dhEmi and dhIniViagem, the protocol, the
// environment, and the shared sections of a municipality's documents of one
// number); the two entry points and the refusals.
#include "fiscal/mdfe/fdlMDFeIni.h"

#include <gtest/gtest.h>

#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/mdfe/FiscMDFeException.h"
#include "fiscal/mdfe/fdlMDFeW.h"
#include "tests/fiscal/cte/FusoTeste.h"
#include "tests/fiscal/mdfe/MDFeDocumentos.h"
#include "tests/support/TempDir.h"

using namespace fisc;
using namespace fisc::mdfe;
using namespace mdfe_teste;

namespace {

std::string Xml(TMDFe& m)
{
    TMDFeW w(m);
    w.GerarXml();
    return w.Gerador.ArquivoFormatoXML;
}

// What the INI form does not carry, taken out of the original.
void SemOQueOIniPerde(TMDFe& m)
{
    m.Ide.dhEmi = trandor::DateTime{m.Ide.dhEmi.Valor.date, {}};
    if (!m.Ide.dhIniViagem.Vazia()) m.Ide.dhIniViagem = trandor::DateTime{m.Ide.dhIniViagem.Valor.date, {}};
    if (!m.ferrov.dhTrem.Vazia()) m.ferrov.dhTrem = trandor::DateTime{m.ferrov.dhTrem.Valor.date, {}};
    // The units of a municipality's MDF-e share the sections of its CT-e of
    // the same number (PerdasDoFormato).
    for (auto& mun : m.infDoc.infMunDescarga)
        for (auto& t : mun.infMDFeTransp) t.infUnidTransp.Clear();
}

class IniMDFe : public ::testing::TestWithParam<TCasoMDFe> {};

} // namespace

TEST_P(IniMDFe, EscritoELidoDeVoltaEscreveOMesmoXml)
{
    cte_teste::FusoDoEstado fuso;
    TMDFe m;
    GetParam().preencher(m);
    m.procMDFe.nProt = "935260000000001";
    SemOQueOIniPerde(m);
    const std::string original = Xml(m);
    const std::string ini = GerarMDFeIni(m);
    EXPECT_EQ(ini.find("\r\n\r\n"), std::string::npos);
    EXPECT_NE(ini.find("[procMDFe]"), std::string::npos);

    TMDFe lido;
    LerMDFeIniTexto(lido, ini);
    lido.Ide.tpAmb = m.Ide.tpAmb;
    EXPECT_TRUE(lido.procMDFe.nProt.empty());  // written, not read
    lido.procMDFe.nProt = m.procMDFe.nProt;
    SemOQueOIniPerde(lido);
    EXPECT_EQ(Xml(lido), original);
}

INSTANTIATE_TEST_SUITE_P(Tabela, IniMDFe, ::testing::ValuesIn(CasosMDFe()),
                         [](const auto& info) { return info.param.nome; });

TEST(IniMDFe, PerdasDoFormato)
{
    TMDFe m;
    PreencherAquaviario(m);
    Xml(m);
    TMDFe lido;
    LerMDFeIniTexto(lido, GerarMDFeIni(m));
    EXPECT_EQ(lido.Ide.dhEmi.Valor, (trandor::DateTime{m.Ide.dhEmi.Valor.date, {}}));
    // The CT-e 1 and the MDF-e 1 of the municipality read the same units.
    const auto& mun = lido.infDoc.infMunDescarga.Items(0);
    ASSERT_EQ(mun.infCTe.Items(0).infUnidTransp.Count(), 1);
    ASSERT_EQ(mun.infMDFeTransp.Items(0).infUnidTransp.Count(), 1);
    EXPECT_EQ(mun.infCTe.Items(0).infUnidTransp.Items(0).idUnidTransp, "DEF4G56");
    EXPECT_EQ(mun.infMDFeTransp.Items(0).infUnidTransp.Items(0).lacUnidTransp.Count(), 1);
}

TEST(IniMDFe, SoComChaveValida)
{
    TMDFe m;
    PreencherRodoviario(m);
    EXPECT_THROW(GerarMDFeIni(m), EFiscMDFeException);
}

TEST(IniMDFe, TextoEArquivoSaoDuasEntradasEOPadraoNaoMudaNadaForaDoModelo)
{
    const std::string ini = "[ide]\r\nnMDF=12\r\ntpTransp=0\r\n[emit]\r\nCNPJ=11222333000181\r\nUF=SP\r\n"
                            "[tot]\r\nvCarga=1234,5\r\nqCarga=10.25\r\n[autXML01]\r\nCNPJCPF=11144477735\r\n"
                            "[autXML002]\r\nCNPJCPF=33000167000101\r\n[lacres001]\r\nnLacre=A\\x42C\r\n";
    TMDFe m;
    LerMDFeIniTexto(m, ini, 1.0);
    EXPECT_EQ(m.infMDFe.versao, 1.0);
    EXPECT_EQ(m.Ide.cUF, 35);
    EXPECT_EQ(m.Ide.tpTransp, TTransportadorMDFe::ttNenhum);
    EXPECT_EQ(m.emit.CNPJCPF, "11222333000181");
    EXPECT_EQ(m.tot.vCarga, Valor("1234.5"));
    EXPECT_EQ(m.tot.qCarga, Valor("10.25"));
    ASSERT_EQ(m.autXML.Count(), 2);
    EXPECT_EQ(m.lacres.Items(0).nLacre, "ABC");

    TMDFe padrao;
    LerMDFeIniTexto(padrao, "[ide]\r\nnMDF=1\r\n");
    EXPECT_EQ(padrao.infMDFe.versao, 3.0);
    EXPECT_EQ(padrao.Ide.tpTransp, TTransportadorMDFe::ttETC);

    trandor::test::TempDir tmp("mdfe-ini");
    const auto arq = tmp.path() / "mdfe.ini";
    trandor::test::writeFile(arq, ini);
    TMDFe doArquivo;
    LerMDFeIniArquivo(doArquivo, arq.string());
    EXPECT_EQ(doArquivo.Ide.nMDF, 12);

    // A file name is no INI text, and an INI text is no file name.
    TMDFe x;
    for (const std::string& ruim : {std::string(300, 'a'), std::string("<MDFe>x=1</MDFe>"), arq.string()})
        EXPECT_THROW(LerMDFeIniTexto(x, ruim), std::invalid_argument) << ruim;
    EXPECT_THROW(LerMDFeIniArquivo(x, (tmp.path() / "falta.ini").string()), std::invalid_argument);
    EXPECT_THROW(LerMDFeIniTexto(x, "[ide]\r\ndhEmi=32/13/2026\r\n"), std::invalid_argument);
}

// Toll vouchers and payments without RNTRC, CIOT or contracting party are
// read back too (their unnumbered valePed section opens the part).
TEST(IniMDFe, ValePedagioEPagamentoSemRNTRC)
{
    TMDFe m;
    PreencherRodoviario(m);
    TinfANTT& a = m.rodo.infANTT;
    a.RNTRC.clear();
    a.infCIOT.Clear();
    a.infContratante.Clear();
    Xml(m);
    TMDFe lido;
    LerMDFeIniTexto(lido, GerarMDFeIni(m));
    EXPECT_EQ(lido.rodo.infANTT.valePed.disp.Count(), 1);
    EXPECT_EQ(lido.rodo.infANTT.valePed.categCombVeic, TcategCombVeic::tcVeicCom5Eixos);
    ASSERT_EQ(lido.rodo.infANTT.infPag.Count(), 1);
    EXPECT_EQ(lido.rodo.infANTT.infPag.Items(0).infPrazo.Count(), 2);
}
