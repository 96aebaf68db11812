/*
 * Turns MDF-e event data into the eventoMDFe request and fills the same list of events from stored
 * XML or INI text. GerarXML works only on the first item of Evento: it computes the Id, writes the
 * common fields and hands the type-specific block to GerarDetEvento, which writes through the
 * shared Gerador. The XML readers append to Evento, while the INI import empties it first and may
 * add several items. Problems in field content are gathered as alerts in Gerador, whereas a
 * missing file, an empty list or a payment change without payments raises EventoException.
 */
#include "fiscal/mdfe/fdlEnvEventoMDFe.h"

#include <cstdio>
#include <filesystem>

#include "common/IniFile.h"
#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscLeituraGrupos.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/FiscTimeZone.h"
#include "fiscal/core/FiscValidador.h"
#include "fiscal/core/fdlVariante.h"
#include "fiscal/mdfe/fdlMDFeIni.h"
#include "fiscal/mdfe/fdlMDFeW.h"
#include "fiscal/mdfe/fdlProcMDFe.h"
#include "fiscal/mdfe/fdlRetEnvEventoMDFe.h"

namespace fisc::mdfe {

using leitura::Conv;

namespace {

using T = TdfeTipoCampo;
const char* const kConteudoInvalido = "Conteúdo inválido";

// Pads n with zeros to at least digitos places after the prefix: ("EVENTO", 7, 3) gives
// "EVENTO007". The width is a minimum, so a longer number keeps all its digits.
std::string Numerado(const char* prefixo, int n, int digitos)
{
    // snprintf stops at the buffer size, so a prefix too long for it would be cut rather than
    // overrun the array.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%0*d", prefixo, digitos, n);
    return buf;
}

// An absent, empty or "0" value becomes the default DateTime, the model's "not set" date, and so
// never reaches the variant conversion.
trandor::DateTime DataHora(const trandor::IniFile& ini, const std::string& sec, const char* chave,
                           const char* padrao = "")
{
    const std::string t = ini.ReadString(sec, chave, padrao);
    if (t.empty() || t == "0") return {};
    return TVariante(t).AsDateTime();
}

} // namespace

// Tags are opened and closed by hand through wGrupo, so each opening call needs its "/" partner in
// the right order. Alerts do not stop the writing: the text is completed even when the result is
// false.
bool TEventoMDFe::GerarXML()
{
    if (Evento.Vazia()) throw EventoException("Nenhum evento informado para gerar o pedido.");
    Gerador.ArquivoFormatoXML.clear();
    TInfEventoCollectionItem& item = Evento.Items(0);
    TInfEvento& ev = item.InfEvento;
    const std::string chave = Trim(ev.Chave);
    // The Id is "ID", the six-digit type, the 44-digit key and the sequence. With sequence 1 that
    // is 2 + 6 + 44 + 2 = 54 characters, the minimum checked below; a type without a code or a
    // short key falls under it. The value is stored in the event, replacing any Id it held.
    ev.Id = "ID" + ev.TipoEvento() + NormalizarChaveAcesso(chave) +
            Numerado("", ev.nSeqEvento, ev.nSeqEvento < 99 ? 2 : 3);

    Gerador.wGrupo(RaizPedidoMDFe("eventoMDFe", Versao));
    Gerador.wGrupo("infEvento Id=\"" + EscaparTextoXml(ev.Id) + "\"");
    if (ev.Id.size() < 54) Gerador.wAlerta("EP04", "ID", "", "ID de Evento inválido");

    // cOrgao() falls back to the state digits of the key when no value was set; the same number
    // later selects the time zone.
    const int orgao = ev.cOrgao();
    Gerador.wCampo(T::tcInt, "EP05", "cOrgao", 1, 2, 1, orgao);
    Gerador.wCampo(T::tcStr, "EP06", "tpAmb", 1, 1, 1, TpAmbToStr(ev.tpAmbiente), "Identificação do Ambiente");
    // A CNPJ of 14 digits on a key of the series 910 to 969 is an issuer's CPF.
    std::string doc = ev.CNPJCPF;
    const int serie = ExtrairSerieChaveAcesso(chave);
    // Dropping the first three of 14 digits leaves the 11 of a CPF: "00011122233344" becomes
    // "11122233344". The letter test comes first because OnlyNumber would strip letters and could
    // make an alphanumeric document look numeric.
    if (!TemLetra(doc) && OnlyNumber(doc).size() == 14 && serie >= 910 && serie <= 969) doc = OnlyNumber(doc).substr(3);
    Gerador.wCampoEmissorEvento(doc);
    Gerador.wCampo(T::tcStr, "EP08", "chMDFe", 44, 44, 1, chave, "Chave do DFe");
    if (!ValidarChave(chave)) Gerador.wAlerta("EP08", "chMDFe", "", "Chave de MDFe inválida");
    std::string dh = ev.DataEvento.Valor.formatIso();
    // Layout 3.00 writes the time with its UTC offset; other versions keep the plain ISO text. An
    // offset already held by the event wins, so a time read with one is not given another.
    // Otherwise it is worked out from the state, with codes 90 and 91, which are not states, using
    // the zone of DF.
    if (Versao == "3.00") {
        const std::string uf = (orgao == 90 || orgao == 91) ? std::string("DF") : CUFtoUF(orgao);
        dh = DataHoraComFuso(ev.DataEvento.Valor,
                             ev.DataEvento.Fuso.empty() ? FusoHorario(TimeZoneConfProcesso(), uf) : ev.DataEvento.Fuso);
    }
    Gerador.wCampo(T::tcStr, "EP09", "dhEvento", 1, 25, 1, dh);
    Gerador.wCampo(T::tcInt, "EP10", "tpEvento", 6, 6, 1, ev.TipoEvento());
    Gerador.wCampo(T::tcInt, "EP11", "nSeqEvento", 1, 3, 1, ev.nSeqEvento);
    Gerador.wGrupo("detEvento versaoEvento=\"" + EscaparTextoXml(Versao) + "\"");
    GerarDetEvento(ev);
    Gerador.wGrupo("/detEvento");
    Gerador.wGrupo("/infEvento");
    // A signature without a URI counts as absent and is left out. When present it must follow
    // infEvento inside the root, which is why it is written before the root closes.
    if (!item.signature.URI.empty()) item.signature.GerarXMLEm(Gerador);
    Gerador.wGrupo("/eventoMDFe");
    return Gerador.ListaDeAlertas.empty();
}

// Writes the children of detEvento, which the caller has already opened and will close. The order
// of the calls is the order of the elements in the XML, so fields must not be rearranged. A type
// outside these cases adds nothing.
void TEventoMDFe::GerarDetEvento(const TInfEvento& ev)
{
    const TDetEvento& d = ev.DetEvento;
    const std::string desc = ev.DescEvento();
    // The description's own length serves as the field's maximum, so a longer text added to the
    // table needs no change here. The table's short texts are plain ASCII, so bytes and characters
    // agree.
    const int tam = static_cast<int>(desc.size());
    auto descEvento = [&](const char* id) { Gerador.wCampo(T::tcStr, id, "descEvento", 5, tam, 1, desc); };
    auto nProt = [&](const char* id) { Gerador.wCampo(T::tcStr, id, "nProt", 15, 15, 1, d.nProt); };
    switch (ev.TpEvento) {
    case TdfeTpEvento::teCancelamento:
        Gerador.wGrupo("evCancMDFe");
        descEvento("EP02");
        nProt("EP03");
        Gerador.wCampo(T::tcStr, "EP04", "xJust", 15, 255, 1, d.xJust);
        Gerador.wGrupo("/evCancMDFe");
        break;
    case TdfeTpEvento::teEncerramento:
        Gerador.wGrupo("evEncMDFe");
        descEvento("EP02");
        nProt("EP03");
        Gerador.wCampo(T::tcDat, "EP04", "dtEnc", 10, 10, 1, d.dtEnc);
        Gerador.wCampo(T::tcInt, "EP05", "cUF", 2, 2, 1, d.cUF);
        Gerador.wCampo(T::tcInt, "EP06", "cMun", 7, 7, 1, d.cMun);
        Gerador.wGrupo("/evEncMDFe");
        break;
    case TdfeTpEvento::teInclusaoCondutor:
        Gerador.wGrupo("evIncCondutorMDFe");
        descEvento("EP02");
        Gerador.wGrupo("condutor");
        Gerador.wCampo(T::tcStr, "EP04", "xNome", 1, 60, 1, d.xNome);
        Gerador.wCampo(T::tcStr, "EP05", "CPF", 11, 11, 1, d.CPF);
        Gerador.wGrupo("/condutor");
        Gerador.wGrupo("/evIncCondutorMDFe");
        break;
    case TdfeTpEvento::teInclusaoDFe:
        Gerador.wGrupo("evIncDFeMDFe");
        descEvento("HP02");
        nProt("HP03");
        Gerador.wCampo(T::tcInt, "HP04", "cMunCarrega", 7, 7, 1, d.cMunCarrega);
        Gerador.wCampo(T::tcStr, "HP05", "xMunCarrega", 2, 60, 1, d.xMunCarrega);
        for (const auto& i : d.infDoc) {
            Gerador.wGrupo("infDoc");
            Gerador.wCampo(T::tcInt, "HP07", "cMunDescarga", 7, 7, 1, i.cMunDescarga);
            Gerador.wCampo(T::tcStr, "HP08", "xMunDescarga", 2, 60, 1, i.xMunDescarga);
            Gerador.wCampo(T::tcStr, "HP09", "chNFe", 44, 44, 1, i.chNFe);
            Gerador.wGrupo("/infDoc");
        }
        Gerador.wGrupo("/evIncDFeMDFe");
        break;
    case TdfeTpEvento::tePagamentoOperacao:
        Gerador.wGrupo("evPagtoOperMDFe");
        descEvento("HP02");
        nProt("HP03");
        Gerador.wGrupo("infViagens");
        Gerador.wCampo(T::tcInt, "", "qtdViagens", 5, 5, 1, d.infViagens.qtdViagens);
        Gerador.wCampo(T::tcInt, "", "nroViagem", 5, 5, 1, d.infViagens.nroViagem);
        Gerador.wGrupo("/infViagens");
        GerarGruposInfPag(Gerador, d.infPag, true);
        Gerador.wGrupo("/evPagtoOperMDFe");
        break;
    case TdfeTpEvento::teConfirmaServMDFe:
        Gerador.wGrupo("evConfirmaServMDFe");
        descEvento("HP02");
        nProt("HP03");
        Gerador.wGrupo("/evConfirmaServMDFe");
        break;
    case TdfeTpEvento::teAlteracaoPagtoServMDFe:
        // Checked before the group is opened, but the root and common fields are already in
        // Gerador by then. After this exception the partial text must not be used; the next
        // GerarXML clears it.
        if (d.infPag.Vazia())
            throw EventoException("Informe o pagamento da operação de transporte para alterá-lo.");
        Gerador.wGrupo("evAlteracaoPagtoServMDFe");
        descEvento("HP02");
        nProt("HP03");
        GerarGruposInfPag(Gerador, d.infPag, true, 1);
        Gerador.wGrupo("/evAlteracaoPagtoServMDFe");
        break;
    default:
        break;
    }
}

bool TEventoMDFe::LerXML(const std::string& CaminhoArquivo)
{
    const auto texto = LerArquivoInteiro(CaminhoArquivo);
    if (!texto) throw EventoException("Arquivo: " + CaminhoArquivo + " não encontrado.");
    return LerXMLFromString(*texto);
}

// Parses through TRetEventoMDFe, then copies the result into a new item. The item is appended even
// when the reader returns false, so callers must test the result before relying on it. Since
// GerarXML takes item 0, an event read into a list that already has items is not the one it
// writes.
bool TEventoMDFe::LerXMLFromString(const std::string& AXML)
{
    TRetEventoMDFe ret;
    ret.Leitor.Arquivo = AXML;
    const bool ok = ret.LerXml();
    TInfEventoCollectionItem& item = Evento.New();
    TInfEvento& ev = item.InfEvento;
    const TInfEvento& lido = ret.InfEvento;
    ev.Id = lido.Id;
    // The getter is read, not the raw field, so a state derived from the key is stored here as an
    // explicit value.
    ev.SetcOrgao(lido.cOrgao());
    ev.tpAmbiente = lido.tpAmbiente;
    ev.CNPJCPF = lido.CNPJCPF;
    ev.Chave = lido.Chave;
    ev.DataEvento = lido.DataEvento;
    ev.TpEvento = lido.TpEvento;
    ev.nSeqEvento = lido.nSeqEvento;
    ev.VersaoEvento = lido.VersaoEvento;
    TDetEvento& d = ev.DetEvento;
    const TDetEvento& dl = lido.DetEvento;
    d.descEvento = dl.descEvento;
    d.nProt = dl.nProt;
    d.dtEnc = dl.dtEnc;
    d.cUF = dl.cUF;
    d.cMun = dl.cMun;
    d.xJust = dl.xJust;
    d.xNome = dl.xNome;
    d.CPF = dl.CPF;
    d.cMunCarrega = dl.cMunCarrega;
    d.xMunCarrega = dl.xMunCarrega;
    d.infViagens = dl.infViagens;
    for (const auto& i : dl.infDoc) d.infDoc.New() = i;
    CopiarInfPag(dl.infPag, d.infPag);
    for (auto& p : d.infPag) p.indAltoDesemp = TIndicador::tiNao;  // no element of the event
    item.signature.Assign(ret.signature);
    // Only the first answer is kept. A bare request has none, and RetInfEvento then stays at its
    // defaults.
    if (ret.retEvento.Count() > 0) item.RetInfEvento = ret.retEvento.Items(0).RetInfEvento;
    return ok;
}

// The argument chooses the suffix, whatever type the first item holds. With Evento empty the name
// is just the suffix, such as "-can-eve.xml". The payment and confirmation types have no name and
// raise.
std::string TEventoMDFe::ObterNomeArquivo(TdfeTpEvento tpEvento) const
{
    const std::string chave = Evento.Vazia() ? std::string() : Evento.Items(0).InfEvento.Chave;
    switch (tpEvento) {
    case TdfeTpEvento::teCancelamento: return chave + "-can-eve.xml";
    case TdfeTpEvento::teEncerramento: return chave + "-ped-eve.xml";
    case TdfeTpEvento::teInclusaoCondutor:
    case TdfeTpEvento::teInclusaoDFe: return chave + "-inc-eve.xml";
    default: throw EventoException("Obter nome do arquivo de Evento não Implementado!");
    }
}

bool TEventoMDFe::LerFromIniArquivo(const std::string& caminho)
{
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, so a bad path,
    // or a directory, ends in the EventoException below.
    if (!std::filesystem::is_regular_file(caminho, ec))
        throw EventoException("Arquivo: " + caminho + " não encontrado.");
    return LerFromIniTexto(LerArquivoInteiro(caminho).value_or(std::string()));
}

// Neither the environment nor the layout version is read here: each event keeps the default
// taProducao and Versao is untouched, so the caller sets both before GerarXML.
bool TEventoMDFe::LerFromIniTexto(const std::string& texto)
{
    const trandor::IniFile ini = trandor::IniFile::fromText(texto);
    Evento.Clear();
    idLote = ini.ReadInteger("EVENTO", "idLote", 0);
    for (int n = 1; n <= 999; ++n) {
        const std::string sec = Numerado("EVENTO", n, 3);
        const std::string chave = ini.ReadString(sec, "chMDFe");
        // The first section without a key ends the import: with EVENTO001, EVENTO002 and EVENTO004
        // present, only two events are read.
        if (chave.empty()) break;
        TInfEvento& ev = Evento.New().InfEvento;
        TDetEvento& d = ev.DetEvento;
        ev.Chave = chave;
        // Zero means "not set", which lets cOrgao() take the state from the key.
        ev.SetcOrgao(ini.ReadInteger(sec, "cOrgao", 0));
        ev.CNPJCPF = ini.ReadString(sec, "CNPJCPF");
        ev.DataEvento = DataHora(ini, sec, "dhEvento");
        ev.TpEvento = Conv(StrToTpEventoMDFe, ini.ReadString(sec, "tpEvento"));
        ev.nSeqEvento = ini.ReadInteger(sec, "nSeqEvento", 1);
        d.xJust = ini.ReadString(sec, "xJust");
        d.nProt = ini.ReadString(sec, "nProt");
        d.dtEnc = DataHora(ini, sec, "dtEnc");
        d.cUF = ini.ReadInteger(sec, "cUF", 0);
        d.cMun = ini.ReadInteger(sec, "cMun", 0);
        d.xNome = ini.ReadString(sec, "xNome");
        d.CPF = ini.ReadString(sec, "CPF");
        d.cMunCarrega = ini.ReadInteger(sec, "cMunCarrega", 0);
        d.xMunCarrega = ini.ReadString(sec, "xMunCarrega");

        d.infDoc.Clear();
        // These section names carry no event number, so each imported event receives the same
        // documents, and likewise the same trip and payment data below. Numbering must be unbroken
        // from infDoc0001, as the first missing chNFe ends the list.
        for (int m = 1; m <= 9999; ++m) {
            const std::string sd = Numerado("infDoc", m, 4);
            const std::string chNFe = ini.ReadString(sd, "chNFe");
            if (chNFe.empty()) break;
            auto& i = d.infDoc.New();
            i.cMunDescarga = ini.ReadInteger(sd, "cMunDescarga", 0);
            i.xMunDescarga = ini.ReadString(sd, "xMunDescarga");
            i.chNFe = chNFe;
        }
        if (ini.SectionExists("infViagens")) {
            d.infViagens.qtdViagens = ini.ReadInteger("infViagens", "qtdViagens", 0);
            d.infViagens.nroViagem = ini.ReadInteger("infViagens", "nroViagem", 0);
        }
        // Moves on to the next event when there is no first payment section; anything added to the
        // loop after this point would be skipped for such events.
        if (!ini.SectionExists("infPag001")) continue;
        d.infPag.Clear();
        LerInfPagIni(ini, d.infPag);
    }
    return true;
}

} // namespace fisc::mdfe
