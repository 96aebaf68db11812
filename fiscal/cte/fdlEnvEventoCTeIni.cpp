// TEventoCTe::LerFromIni: the events of a request from an INI text, one
// section per event ("EVENTO001", …) with further sections for the repeated
// groups of the correction letter, the GTV and the delivery events.
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "common/IniFile.h"
#include "fiscal/core/fdlVariante.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "fiscal/cte/fdlLeituraGrupos.h"

namespace fisc::cte {

using leitura::Conv;

namespace {

// Builds the INI section names. The width of "%0*d" comes from digitos, so ("EVENTO", 7, 3) gives
// "EVENTO007". The buffer holds 63 characters, more than the prefixes used here need.
std::string Numerado(const char* prefixo, int n, int digitos)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%0*d", prefixo, digitos, n);
    return buf;
}

// A missing key and a text that TVariante rejects with an exception both give an empty DateTime,
// so one bad date does not stop the rest of the load.
trandor::DateTime DataHora(const trandor::IniFile& ini, const std::string& sec, const char* chave)
{
    std::string t = ini.ReadString(sec, chave);
    if (t.empty()) return {};
    try {
        return TVariante(t).AsDateTime();
    } catch (const std::exception&) {
        return {};
    }
}

double Numero(const trandor::IniFile& ini, const std::string& sec, const char* chave)
{
    return leitura::TextoParaNumero(ini.ReadString(sec, chave), 0);
}

// The amount passes through double on its way to Currency. An out_of_range from that conversion
// leaves the field at the default Currency instead of ending the load.
trandor::Currency Dinheiro(const trandor::IniFile& ini, const std::string& sec, const char* chave)
{
    try {
        return trandor::Currency::fromDouble(Numero(ini, sec, chave));
    } catch (const std::out_of_range&) {
        return {};
    }
}

// Reads infEntrega0001, infEntrega0002 and so on until the first section without chNFe. These
// names carry no event number, so the delivery events of one text all get the same keys.
void ChavesEntrega(const trandor::IniFile& ini, TDetEvento& d)
{
    d.infEntrega.Clear();
    for (int k = 1; k <= 9999; ++k) {
        const std::string sec = Numerado("infEntrega", k, 4);
        std::string ch = ini.ReadString(sec, "chNFe");
        if (ch.empty()) break;
        d.infEntrega.New().chNFe = ch;
    }
}

} // namespace

// The event type comes from the tpEvento key of each section; the CCe argument is unnamed and has
// no effect. A text without EVENTO001 leaves Evento empty and still returns true.
bool TEventoCTe::LerFromIni(const std::string& AIniString, bool /*CCe*/)
{
    const trandor::IniFile ini = trandor::IniFile::fromText(AIniString);
    Evento.Clear();
    // The batch number is in the unnumbered section "EVENTO", apart from the numbered event
    // sections.
    idLote = ini.ReadInteger("EVENTO", "idLote", 0);

    // Events must be numbered from 001 without gaps: with only EVENTO001 and EVENTO003 present,
    // the empty chCTe of 002 ends the loop and the third section is not read.
    for (int i = 1; i <= 999; ++i) {
        const std::string sec = Numerado("EVENTO", i, 3);
        const std::string chave = ini.ReadString(sec, "chCTe");
        if (chave.empty()) break;

        TInfEvento& ev = Evento.New().InfEvento;
        TDetEvento& d = ev.detEvento;
        ev.chCTe = chave;
        // A missing cOrgao is stored as 0, which TInfEvento::cOrgao later replaces by the state of
        // the key. For an EPEC the stored value is not used.
        ev.SetcOrgao(ini.ReadInteger(sec, "cOrgao", 0));
        ev.CNPJ = ini.ReadString(sec, "CNPJ");
        ev.dhEvento = DataHora(ini, sec, "dhEvento");
        ev.tpEvento = Conv(StrToTpEventoCTe, ini.ReadString(sec, "tpEvento"));
        ev.nSeqEvento = ini.ReadInteger(sec, "nSeqEvento", 1);
        // The setter ignores its argument and stores the fixed condition-of-use text, here for
        // every event type and not just the correction letter.
        d.SetxCondUso("");
        d.xJust = ini.ReadString(sec, "xJust");
        d.nProt = ini.ReadString(sec, "nProt");
        d.nProtCE = ini.ReadString(sec, "nProtCE");
        d.nProtIE = ini.ReadString(sec, "nProtIE");

        // The cases read only what is particular to a type. Cancellations reach the default branch
        // because their protocol numbers and justification were already read above.
        switch (ev.tpEvento) {
        case TdfeTpEvento::teCCe:
            d.infCorrecao.Clear();
            // DETEVENTO sections are numbered by item and not by event, so two correction letters
            // in one text receive the same items. The first section without grupoAlterado ends the
            // list.
            for (int j = 1; j <= 999; ++j) {
                const std::string det = Numerado("DETEVENTO", j, 3);
                const std::string grupo = ini.ReadString(det, "grupoAlterado");
                if (grupo.empty()) break;
                auto& c = d.infCorrecao.New();
                c.grupoAlterado = grupo;
                c.campoAlterado = ini.ReadString(det, "campoAlterado");
                c.valorAlterado = ini.ReadString(det, "valorAlterado");
                c.nroItemAlterado = ini.ReadInteger(det, "nroItemAlterado", 0);
            }
            break;
        case TdfeTpEvento::teEPEC:
            d.vICMS = Dinheiro(ini, sec, "vICMS");
            d.vICMSST = Dinheiro(ini, sec, "vICMSST");
            d.vTPrest = Dinheiro(ini, sec, "vTPrest");
            d.vCarga = Dinheiro(ini, sec, "vCarga");
            d.modal = Conv(StrToTpModal, ini.ReadString(sec, "modal", "01"));
            d.UFIni = ini.ReadString(sec, "UFIni");
            d.UFFim = ini.ReadString(sec, "UFFim");
            d.dhEmi = DataHora(ini, sec, "dhEmi");
            // The TOMADOR section is unnumbered and shared by the EPEC events of the text. When
            // toma is missing, the code "1" goes through the same conversion as a given value.
            d.toma = Conv(StrToTomador, ini.ReadString("TOMADOR", "toma", "1"));
            d.UF = ini.ReadString("TOMADOR", "UF");
            d.CNPJCPF = ini.ReadString("TOMADOR", "CNPJCPF");
            d.IE = ini.ReadString("TOMADOR", "IE");
            break;
        case TdfeTpEvento::teMultiModal:
            d.xRegistro = ini.ReadString(sec, "xRegistro");
            d.nDoc = ini.ReadString(sec, "nDoc");
            break;
        case TdfeTpEvento::tePrestDesacordo:
            d.xOBS = ini.ReadString(sec, "xObs");
            break;
        case TdfeTpEvento::teGTV:
            d.infGTV.Clear();
            for (int j = 1; j <= 999; ++j) {
                const std::string gtv = Numerado("infGTV", j, 3);
                const std::string nDoc = ini.ReadString(gtv, "nDoc");
                if (nDoc.empty()) break;
                const std::string secRem = Numerado("rem", j, 3);
                const std::string secDest = Numerado("dest", j, 3);
                // Both parties are checked before New, so no guide is added without them. The
                // break ends the whole list: if rem002 has no CNPJCPF, infGTV003 is not read
                // either.
                if (ini.ReadString(secRem, "CNPJCPF").empty() || ini.ReadString(secDest, "CNPJCPF").empty()) break;
                auto& g = d.infGTV.New();
                g.nDoc = nDoc;
                g.id = ini.ReadString(gtv, "id");
                g.serie = ini.ReadString(gtv, "serie");
                g.subserie = ini.ReadString(gtv, "subserie");
                g.dEmi = DataHora(ini, gtv, "dEmi");
                g.nDV = ini.ReadInteger(gtv, "nDV", 0);
                g.qCarga = Dinheiro(ini, gtv, "qCarga");
                g.placa = ini.ReadString(gtv, "placa");
                g.UF = ini.ReadString(gtv, "UF");
                g.RNTRC = ini.ReadString(gtv, "RNTRC");
                for (int k = 1; k <= 999; ++k) {
                    // Two numbers are joined, guide first and species second: the first species of
                    // guide 2 is in "infEspecie002001". The inner string lives until the outer
                    // call returns, so its c_str stays valid.
                    const std::string esp = Numerado(Numerado("infEspecie", j, 3).c_str(), k, 3);
                    const std::string tp = ini.ReadString(esp, "tpEspecie");
                    if (tp.empty()) break;
                    auto& e = g.infEspecie.New();
                    e.tpEspecie = Conv(StrToEspecie, tp);
                    e.vEspecie = Dinheiro(ini, esp, "vEspecie");
                }
                auto parte = [&](const std::string& s, TInfRemDest& p) {
                    p.CNPJCPF = ini.ReadString(s, "CNPJCPF");
                    p.IE = ini.ReadString(s, "IE");
                    p.UF = ini.ReadString(s, "UF");
                    p.xNome = ini.ReadString(s, "xNome");
                };
                parte(secRem, g.rem);
                parte(secDest, g.dest);
            }
            break;
        case TdfeTpEvento::teComprEntrega:
            d.UF = ini.ReadString(sec, "UF");
            d.dhEntrega = DataHora(ini, sec, "dhEntrega");
            d.nDoc = ini.ReadString(sec, "nDoc");
            d.xNome = ini.ReadString(sec, "xNome");
            d.latitude = Numero(ini, sec, "latitude");
            d.longitude = Numero(ini, sec, "longitude");
            d.hashEntrega = ini.ReadString(sec, "hashEntrega");
            d.dhHashEntrega = DataHora(ini, sec, "dhHashEntrega");
            ChavesEntrega(ini, d);
            break;
        case TdfeTpEvento::teInsucessoEntregaCTe:
            d.dhTentativaEntrega = DataHora(ini, sec, "dhTentativaEntrega");
            d.nTentativa = ini.ReadInteger(sec, "nTentativa", 0);
            d.tpMotivo = Conv(StrTotpMotivo, ini.ReadString(sec, "tpMotivo", "1"));
            d.xJustMotivo = ini.ReadString(sec, "xJustMotivo");
            d.latitude = Numero(ini, sec, "latitude");
            d.longitude = Numero(ini, sec, "longitude");
            d.hashTentativaEntrega = ini.ReadString(sec, "hashTentativaEntrega");
            d.dhHashTentativaEntrega = DataHora(ini, sec, "dhHashTentativaEntrega");
            ChavesEntrega(ini, d);
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace fisc::cte
