// CT-e events from INI text: the event sections and the sections of their
// repeated groups, defaults and where each list ends.
#include "fiscal/cte/fdlEnvEventoCTe.h"

#include <gtest/gtest.h>

namespace {

using namespace fisc;
using namespace fisc::cte;
using trandor::Currency;

// A non-empty chCTe is what makes an event section count, so each section built by Evento carries
// this key.
const char* kChave = "35240312345678000195570010000012341200012348";

// Builds one event section with its number padded to three digits, so 1 gives [EVENTO001]. The
// extra text follows tpEvento directly: it can add keys to the same section or open further
// sections, and must end with a line break when another section is joined after it.
std::string Evento(int n, const std::string& tpEvento, const std::string& extra = "")
{
    char sec[16];
    std::snprintf(sec, sizeof sec, "EVENTO%03d", n);
    return std::string("[") + sec + "]\nchCTe=" + kChave + "\ncOrgao=35\nCNPJ=12345678000195\n"
           "dhEvento=16/03/2024 09:15:00\ntpEvento=" + tpEvento + "\n" + extra;
}

TEST(EventoCTeIni, SecoesDeEventosAteAPrimeiraSemChave)
{
    // Sections 1 to 3 are complete, 004 has no chCTe and 005 is complete again. Reading stops at
    // 004, so 005 is never reached and three events remain.
    const std::string ini = "[EVENTO]\nidLote=77\n" + Evento(1, "110111", "nSeqEvento=2\nxJust=Justificativa longa\nnProt=135240000012345\n") +
                            Evento(2, "110111") + Evento(3, "110111") + "[EVENTO004]\ncOrgao=35\n" + Evento(5, "110111");
    TEventoCTe e;
    e.Evento.New();  // replaced
    EXPECT_TRUE(e.LerFromIni(ini));
    EXPECT_EQ(e.idLote, 77);
    ASSERT_EQ(e.Evento.Count(), 3);
    const auto& ev = e.Evento[0].InfEvento;
    EXPECT_EQ(ev.chCTe, kChave);
    EXPECT_EQ(ev.tpEvento, TdfeTpEvento::teCancelamento);
    EXPECT_EQ(ev.nSeqEvento, 2);
    // The second section gives no nSeqEvento and gets 1.
    EXPECT_EQ(e.Evento[1].InfEvento.nSeqEvento, 1);
    // This is the value as given in the INI; cOrgao() may derive another one from the key and the
    // event type.
    EXPECT_EQ(ev.cOrgaoInformado(), 35);
    EXPECT_EQ(ev.detEvento.xJust, "Justificativa longa");
    EXPECT_EQ(ev.detEvento.nProt, "135240000012345");
    // The conditions text is filled in by the reading even for a cancellation, whose INI says
    // nothing about it.
    EXPECT_EQ(ev.detEvento.xCondUso().size(), 572u);
    EXPECT_EQ(ev.dhEvento.Valor, (trandor::DateTime{trandor::Date{2024, 3, 16}, trandor::Time{9, 15, 0}}));
}

TEST(EventoCTeIni, CartaDeCorrecaoComItens)
{
    // Items 001 and 002 are followed by 004. The missing 003 ends the list, so two items are read.
    const std::string ini = Evento(1, "110110") +
                            "[DETEVENTO001]\ngrupoAlterado=ide\ncampoAlterado=natOp\nvalorAlterado=NOVA\n"
                            "[DETEVENTO002]\ngrupoAlterado=infQ\ncampoAlterado=tpMed\nvalorAlterado=PESO\nnroItemAlterado=2\n"
                            "[DETEVENTO004]\ngrupoAlterado=x\n";
    TEventoCTe e;
    e.LerFromIni(ini, true);
    ASSERT_EQ(e.Evento.Count(), 1);
    const auto& d = e.Evento[0].InfEvento.detEvento;
    ASSERT_EQ(d.infCorrecao.Count(), 2);
    // An item without nroItemAlterado keeps 0, which the XML writer leaves out.
    EXPECT_EQ(d.infCorrecao[0].nroItemAlterado, 0);
    EXPECT_EQ(d.infCorrecao[1].nroItemAlterado, 2);
    EXPECT_EQ(d.infCorrecao[1].valorAlterado, "PESO");
    EXPECT_EQ(d.xCondUso().substr(0, 18), "A Carta de Correca");
}

TEST(EventoCTeIni, EpecTomaOPagadorDaSecaoTomador)
{
    // Runs once with toma=3, which gives tmDestinatario, and once without the key, which gives
    // tmExpedidor. The payer's UF, CNPJCPF and IE stand in [TOMADOR], not in the event section.
    for (bool comToma : {true, false}) {
        const std::string ini = Evento(1, "110113", "vICMS=180,50\nvTPrest=1500.123456\nvCarga=25000\nUFIni=SP\nUFFim=RJ\n") +
                                "[TOMADOR]\n" + (comToma ? "toma=3\n" : "") + "UF=SP\nCNPJCPF=11222333000181\nIE=ISENTO\n";
        TEventoCTe e;
        e.LerFromIni(ini);
        const auto& d = e.Evento[0].InfEvento.detEvento;
        EXPECT_EQ(d.toma, comToma ? TcteTomador::tmDestinatario : TcteTomador::tmExpedidor);
        // No modal is given in the INI, so this is the default.
        EXPECT_EQ(d.modal, TcteModal::mdRodoviario);
        EXPECT_EQ(d.vICMS, *Currency::parseDot("180.5"));
        // Comma and point are both read as the decimal mark. Amounts keep four decimals, rounded:
        // 1500.123456 becomes 1500.1235.
        EXPECT_EQ(d.vTPrest, *Currency::parseDot("1500.1235"));
        EXPECT_EQ(d.CNPJCPF, "11222333000181");
        EXPECT_EQ(d.UFFim, "RJ");
    }
}

TEST(EventoCTeIni, GtvComEspeciesRemetenteEDestinatario)
{
    // Builds three GTV groups: the first with one infEspecie, the second with two, the third with
    // one but without rem and dest sections.
    const std::string gtv = [] {
        std::string s;
        for (int i = 1; i <= 3; ++i) {
            const std::string n = "00" + std::to_string(i);
            s += "[infGTV" + n + "]\nnDoc=GTV" + n + "\nqCarga=1,5\nnDV=" + std::to_string(i) + "\n";
            // A nested section carries its parent's number before its own: infEspecie002001 is the
            // first of GTV 002.
            s += "[infEspecie" + n + "001]\ntpEspecie=1\nvEspecie=10\n";
            if (i == 2) s += "[infEspecie" + n + "002]\ntpEspecie=3\nvEspecie=20\n";
            if (i != 3) s += "[rem" + n + "]\nCNPJCPF=11222333000181\nxNome=REM" + n + "\n[dest" + n + "]\nCNPJCPF=52998224725\nxNome=DEST\n";
        }
        return s;
    }();
    TEventoCTe e;
    e.LerFromIni(Evento(1, "110170") + gtv);
    const auto& lista = e.Evento[0].InfEvento.detEvento.infGTV;
    ASSERT_EQ(lista.Count(), 2);  // the third has no sender
    EXPECT_EQ(lista[0].infEspecie.Count(), 1);
    // Both belong to GTV 002; the parent number in the section name keeps them out of the first
    // GTV, which has one.
    EXPECT_EQ(lista[1].infEspecie.Count(), 2);
    EXPECT_EQ(lista[1].infEspecie[1].tpEspecie, TEspecie::teMoeda);
    EXPECT_EQ(lista[1].rem.xNome, "REM002");
    EXPECT_EQ(lista[1].nDV, 2);
    EXPECT_EQ(lista[0].qCarga, *Currency::parseDot("1.5"));
}

TEST(EventoCTeIni, EntregaEInsucessoComChavesDeQuatroDigitos)
{
    // Delivery sections are numbered with four digits. The third has only three, so it is not
    // found as 0003 and the list ends with two keys.
    const std::string chaves = "[infEntrega0001]\nchNFe=A\n[infEntrega0002]\nchNFe=B\n[infEntrega003]\nchNFe=C\n";
    TEventoCTe e;
    e.LerFromIni(Evento(1, "110180", "UF=SP\nxNome=JOAO\nlatitude=-23,5\nhashEntrega=H\n") + chaves);
    const auto& d = e.Evento[0].InfEvento.detEvento;
    ASSERT_EQ(d.infEntrega.Count(), 2);
    EXPECT_EQ(d.infEntrega[1].chNFe, "B");
    EXPECT_DOUBLE_EQ(d.latitude, -23.5);
    EXPECT_EQ(d.xNome, "JOAO");

    TEventoCTe i;
    // The same delivery sections serve the failed delivery event. tpMotivo is not given and reads
    // as tmNaoEncontrado.
    i.LerFromIni(Evento(1, "110190", "nTentativa=2\n") + chaves);
    const auto& di = i.Evento[0].InfEvento.detEvento;
    EXPECT_EQ(di.tpMotivo, TtpMotivo::tmNaoEncontrado);
    EXPECT_EQ(di.nTentativa, 2);
    EXPECT_EQ(di.infEntrega.Count(), 2);

    TEventoCTe d2;
    // The INI key is spelled xObs here, while the field that receives it is xOBS.
    d2.LerFromIni(Evento(1, "610110", "xObs=Nao concordo com o servico\n"));
    EXPECT_EQ(d2.Evento[0].InfEvento.detEvento.xOBS, "Nao concordo com o servico");
}

}  // namespace
