#include "fiscal/cte/fdlEnvEventoCTe.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/FiscTimeZone.h"
#include "fiscal/cte/fdlProcCTe.h"
#include "fiscal/cte/fdlRetEnvEventoCTe.h"

namespace fisc::cte {

namespace {

using T = TdfeTipoCampo;
const char* const kConteudoInvalido = "Conteúdo inválido";

std::string Sequencia(int n, int digitos)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*d", digitos, n);
    return buf;
}

} // namespace

std::string TEventoCTe::DataHoraEvento(const TDataHoraFuso& dt, const std::string& uf) const
{
    if (VersaoDF == TVersaoCTe::ve200) return dt.Valor.formatIso();
    // A date-time read from an event keeps the offset it was written with.
    return DataHoraComFuso(dt.Valor, dt.Fuso.empty() ? FusoHorario(TimeZoneConfProcesso(), uf) : dt.Fuso);
}

void TEventoCTe::CampoIE(const char* id, const std::string& ie, const std::string& uf, bool validar, bool aparar)
{
    const std::string valor = aparar ? Trim(ie) : ie;
    if (valor.empty()) return;
    const std::string escrito = Trim(valor) != "ISENTO" ? OnlyNumber(valor) : valor;
    Gerador.wCampo(T::tcStr, id, "IE", 0, 14, 1, escrito);
    if (validar && !ValidarIE(valor, uf)) Gerador.wAlerta(id, "IE", "Inscrição Estadual", kConteudoInvalido);
}

bool TEventoCTe::GerarXML()
{
    Gerador.LimparArquivo();
    bool ok = false;
    VersaoDF = StrToVersaoCTe(ok, Versao);
    if (Evento.Vazia()) return false;

    TInfEventoCollectionItem& item = Evento.Items(0);
    TInfEvento& ev = item.InfEvento;
    const bool v400 = VersaoDF == TVersaoCTe::ve400;
    ev.Id = "ID" + ev.TipoEvento() + OnlyNumber(ev.chCTe) + Sequencia(ev.nSeqEvento, v400 ? 3 : 2);

    Gerador.wGrupo(RaizPedidoCTe("eventoCTe", Versao));
    Gerador.wGrupo("infEvento Id=\"" + ev.Id + "\"");
    if (ev.Id.size() < 54) Gerador.wAlerta("EP04", "ID", "", "ID de Evento inválido");

    const int orgao = ev.cOrgao();
    Gerador.wCampo(T::tcInt, "EP05", "cOrgao", 1, 2, 1, orgao);
    Gerador.wCampo(T::tcStr, "EP06", "tpAmb", 1, 1, 1, TpAmbToStr(ev.tpAmb));
    // The CT-e schemas take a CNPJ of digits only: an alphanumeric one is
    // written as it is and refused.
    Gerador.Opcoes.AceitaCNPJAlfanumerico = false;
    Gerador.wCampoEmissorEvento(ev.CNPJ);
    Gerador.wCampo(T::tcStr, "EP08", "chCTe", 44, 44, 1, ev.chCTe);
    if (!ValidarChave(ev.chCTe)) Gerador.wAlerta("EP08", "chCTe", "", "Chave de CTe inválida");
    const std::string ufOrgao = (orgao == 90 || orgao == 91) ? std::string("DF") : CUFtoUF(orgao);
    Gerador.wCampo(T::tcStr, "EP09", "dhEvento", 1, 27, 1, DataHoraEvento(ev.dhEvento, ufOrgao));
    Gerador.wCampo(T::tcInt, "EP10", "tpEvento", 6, 6, 1, ev.TipoEvento());
    Gerador.wCampo(T::tcInt, "EP11", "nSeqEvento", 1, v400 ? 3 : 2, 1, ev.nSeqEvento);
    Gerador.wGrupo("detEvento versaoEvento=\"" + Versao + "\"");
    GerarDetEvento(ev);
    Gerador.wGrupo("/detEvento");
    Gerador.wGrupo("/infEvento");
    if (!Trim(item.signature.URI).empty()) item.signature.GerarXMLEm(Gerador);
    Gerador.wGrupo("/eventoCTe");
    return Gerador.ListaDeAlertas.empty();
}

void TEventoCTe::GerarDetEvento(const TInfEvento& ev)
{
    const TDetEvento& d = ev.detEvento;
    auto& G = Gerador;
    // Opens the type's detail group with its description; closed after the fields.
    const char* grupo = nullptr;
    auto abrir = [&](const char* tag, const char* idDesc, int minDesc, int maxDesc) {
        grupo = tag;
        G.wGrupo(tag);
        G.wCampo(T::tcStr, idDesc, "descEvento", minDesc, maxDesc, 1, ev.DescEvento());
    };
    auto checarUF = [&](const char* id, const char* tag, const std::string& uf) {
        if (!ValidarUF(uf)) G.wAlerta(id, tag, "Sigla da UF", kConteudoInvalido);
    };
    auto chavesEntrega = [&] {
        for (const auto& e : d.infEntrega) {
            G.wGrupo("infEntrega", "EP11");
            G.wCampo(T::tcStr, "EP12", "chNFe", 44, 44, 1, e.chNFe);
            G.wGrupo("/infEntrega");
        }
    };
    auto parteGTV = [&](const char* tag, const TInfRemDest& p, const char* id1, const char* id2, const char* idIE,
                        const char* idUF, const char* idNome) {
        G.wGrupo(tag);
        G.wCampoCNPJCPF(id1, id2, p.CNPJCPF);
        CampoIE(idIE, p.IE, p.UF, Opcoes.ValidarInscricoes, true);
        G.wCampo(T::tcStr, idUF, "UF", 2, 2, 1, p.UF);
        G.wCampo(T::tcStr, idNome, "xNome", 2, 60, 1, p.xNome, "Razão social ou Nome");
        G.wGrupo(std::string("/") + tag);
    };

    switch (ev.tpEvento) {
    case TdfeTpEvento::teCCe:
        abrir("evCCeCTe", "EP02", 17, 17);
        for (const auto& c : d.infCorrecao) {
            G.wGrupo("infCorrecao", "EP03");
            G.wCampo(T::tcStr, "EP04", "grupoAlterado", 1, 20, 1, c.grupoAlterado);
            G.wCampo(T::tcStr, "EP05", "campoAlterado", 1, 20, 1, c.campoAlterado);
            G.wCampo(T::tcStr, "EP06", "valorAlterado", 1, 500, 1, c.valorAlterado);
            G.wCampo(T::tcInt, "EP07", "nroItemAlterado", 2, 2, 0, c.nroItemAlterado);
            G.wGrupo("/infCorrecao");
        }
        G.wCampo(T::tcStr, "EP08", "xCondUso", 1, 5000, 1, d.xCondUso());
        break;
    case TdfeTpEvento::teCancelamento:
        abrir("evCancCTe", "EP02", 12, 12);
        G.wCampo(T::tcStr, "EP03", "nProt", 15, 15, 1, d.nProt);
        G.wCampo(T::tcStr, "EP04", "xJust", 15, 255, 1, d.xJust);
        break;
    case TdfeTpEvento::teEPEC: {
        abrir("evEPECCTe", "EP02", 4, 4);
        G.wCampo(T::tcStr, "EP04", "xJust", 15, 255, 1, d.xJust);
        G.wCampo(T::tcDe2, "EP05", "vICMS", 1, 15, 1, d.vICMS, "Valor do ICMS");
        G.wCampo(T::tcDe2, "EP05", "vICMSST", 1, 15, 0, d.vICMSST, "Valor do ICMS");
        G.wCampo(T::tcDe2, "EP06", "vTPrest", 1, 15, 1, d.vTPrest, "Valor total da prestação do serviço");
        G.wCampo(T::tcDe2, "EP07", "vCarga", 1, 15, 1, d.vCarga, "Valor total da mercadoria");
        const char* grupoToma = VersaoDF == TVersaoCTe::ve200 ? "toma04" : "toma4";
        G.wGrupo(grupoToma, "EP08");
        G.wCampo(T::tcStr, "EP09", "toma", 1, 1, 1, TomadorToStr(d.toma));
        G.wCampo(T::tcStr, "EP10", "UF", 2, 2, 1, d.UF);
        checarUF("EP10", "UF", d.UF);
        G.wCampoCNPJCPF("EP11", "EP12", d.CNPJCPF);
        CampoIE("EP13", d.IE, d.UF, true, false);
        G.wGrupo(std::string("/") + grupoToma);
        G.wCampo(T::tcStr, "EP14", "modal", 2, 2, 1, TpModalToStr(d.modal));
        G.wCampo(T::tcStr, "EP15", "UFIni", 2, 2, 1, d.UFIni);
        checarUF("EP15", "UFIni", d.UFIni);
        G.wCampo(T::tcStr, "EP16", "UFFim", 2, 2, 1, d.UFFim);
        checarUF("EP16", "UFFim", d.UFFim);
        if (VersaoDF != TVersaoCTe::ve200) {
            G.wCampo(T::tcStr, "EP17", "tpCTe", 1, 1, 1, "0");
            G.wCampo(T::tcStr, "EP18", "dhEmi", 25, 25, 1, DataHoraEvento(d.dhEmi, d.UF));
        }
        break;
    }
    case TdfeTpEvento::teMultiModal:
        abrir("evRegMultimodal", "EP02", 19, 19);
        G.wCampo(T::tcStr, "EP03", "xRegistro", 15, 1000, 1, d.xRegistro);
        G.wCampo(T::tcStr, "EP04", "nDoc", 1, 43, 0, d.nDoc);
        break;
    case TdfeTpEvento::tePrestDesacordo:
        abrir("evPrestDesacordo", "EP02", 33, 33);
        G.wCampo(T::tcStr, "EP03", "indDesacordoOper", 1, 1, 1, "1");
        G.wCampo(T::tcStr, "EP04", "xObs", 15, 255, 1, d.xOBS);
        break;
    case TdfeTpEvento::teCancPrestDesacordo:
        abrir("evCancPrestDesacordo", "EP02", 46, 46);
        G.wCampo(T::tcStr, "EP03", "nProtEvPrestDes", 1, 15, 1, d.nProt);
        break;
    case TdfeTpEvento::teGTV:
        abrir("evGTV", "EP02", 18, 18);
        for (const auto& g : d.infGTV) {
            G.wGrupo("infGTV", "EP03");
            G.wCampo(T::tcStr, "EP04", "nDoc", 20, 20, 1, g.nDoc);
            G.wCampo(T::tcStr, "EP05", "id", 20, 20, 1, g.id);
            G.wCampo(T::tcStr, "EP06", "serie", 3, 3, 0, g.serie);
            G.wCampo(T::tcStr, "EP07", "subserie", 3, 3, 0, g.subserie);
            G.wCampo(T::tcDat, "EP08", "dEmi", 10, 10, 1, g.dEmi);
            G.wCampo(T::tcInt, "EP09", "nDV", 1, 1, 1, g.nDV);
            G.wCampo(T::tcDe4, "EP10", "qCarga", 1, 15, 1, g.qCarga);
            for (const auto& e : g.infEspecie) {
                G.wGrupo("infEspecie", "EP11");
                G.wCampo(T::tcStr, "EP12", "tpEspecie", 1, 1, 1, EspecieToStr(e.tpEspecie));
                G.wCampo(T::tcDe2, "EP13", "vEspecie", 1, 15, 0, e.vEspecie);
                G.wGrupo("/infEspecie");
            }
            parteGTV("rem", g.rem, "EP15", "EP16", "EP17", "EP18", "EP19");
            parteGTV("dest", g.dest, "EP21", "EP22", "EP23", "EP24", "EP25");
            G.wCampo(T::tcStr, "EP26", "placa", 7, 7, 0, g.placa, "Placa do Veículo");
            G.wCampo(T::tcStr, "EP27", "UF", 2, 2, 0, g.UF);
            G.wCampo(T::tcStr, "EP28", "RNTRC", 6, 8, 0, g.RNTRC,
                     "Registro Nacional de Transportadores Rodoviários de Carga");
            G.wGrupo("/infGTV");
        }
        break;
    case TdfeTpEvento::teComprEntrega:
        abrir("evCECTe", "EP02", 30, 46);
        G.wCampo(T::tcStr, "EP03", "nProt", 15, 15, 1, d.nProt);
        G.wCampo(T::tcStr, "EP05", "dhEntrega", 25, 25, 1, DataHoraEvento(d.dhEntrega, d.UF));
        G.wCampo(T::tcStr, "EP04", "nDoc", 2, 20, 1, d.nDoc);
        G.wCampo(T::tcStr, "EP06", "xNome", 2, 60, 1, d.xNome);
        G.wCampo(T::tcDe6, "EP07", "latitude", 1, 10, 0, d.latitude);
        G.wCampo(T::tcDe6, "EP08", "longitude", 1, 11, 0, d.longitude);
        G.wCampo(T::tcStr, "EP09", "hashEntrega", 28, 28, 1, d.hashEntrega);
        G.wCampo(T::tcStr, "EP10", "dhHashEntrega", 25, 25, 1, DataHoraEvento(d.dhHashEntrega, d.UF));
        chavesEntrega();
        break;
    case TdfeTpEvento::teCancComprEntrega:
        abrir("evCancCECTe", "IP02", 12, 46);
        G.wCampo(T::tcStr, "IP03", "nProt", 15, 15, 1, d.nProt);
        G.wCampo(T::tcStr, "IP04", "nProtCE", 15, 15, 1, d.nProtCE);
        break;
    case TdfeTpEvento::teInsucessoEntregaCTe:
        abrir("evIECTe", "EP02", 28, 46);
        G.wCampo(T::tcStr, "EP03", "nProt", 15, 15, 1, d.nProt);
        G.wCampo(T::tcStr, "EP05", "dhTentativaEntrega", 25, 25, 1, DataHoraEvento(d.dhTentativaEntrega, d.UF));
        G.wCampo(T::tcInt, "EP04", "nTentativa", 3, 3, 0, d.nTentativa);
        G.wCampo(T::tcStr, "EP06", "tpMotivo", 1, 1, 1, tpMotivoToStr(d.tpMotivo));
        G.wCampo(T::tcStr, "EP07", "xJustMotivo", 25, 250, 0, d.xJustMotivo);
        G.wCampo(T::tcDe6, "EP08", "latitude", 1, 10, 0, d.latitude);
        G.wCampo(T::tcDe6, "EP09", "longitude", 1, 11, 0, d.longitude);
        G.wCampo(T::tcStr, "EP10", "hashTentativaEntrega", 28, 28, 1, d.hashTentativaEntrega);
        G.wCampo(T::tcStr, "EP11", "dhHashTentativaEntrega", 25, 25, 1,
                 DataHoraEvento(d.dhHashTentativaEntrega, d.UF));
        chavesEntrega();
        break;
    case TdfeTpEvento::teCancInsucessoEntregaCTe:
        abrir("evCancIECTe", "IP02", 12, 44);
        G.wCampo(T::tcStr, "IP03", "nProt", 15, 15, 1, d.nProt);
        G.wCampo(T::tcStr, "IP04", "nProtIE", 15, 15, 1, d.nProtIE);
        break;
    default:
        break;  // a type without a detail group: detEvento stays empty
    }
    if (grupo) G.wGrupo(std::string("/") + grupo);
}

bool TEventoCTe::LerXML(const std::string& CaminhoArquivo)
{
    std::ifstream f(CaminhoArquivo, std::ios::binary);
    if (!f) throw EventoCTeException("Arquivo não encontrado: " + CaminhoArquivo);
    std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) throw EventoCTeException("Falha ao ler o arquivo: " + CaminhoArquivo);
    return LerXMLFromString(texto);
}

bool TEventoCTe::LerXMLFromString(const std::string& AXML)
{
    XML = AXML;
    TRetEventoCTe r;
    r.Leitor.Arquivo = AXML;
    const bool ok = r.LerXml();

    auto& item = Evento.New();
    item.InfEvento.Assign(r.InfEvento);
    item.InfEvento.SetcOrgao(r.InfEvento.cOrgao());
    item.signature.Assign(r.signature);
    if (r.retEvento.Count() > 0) item.RetInfEvento = r.retEvento.Items(0).RetInfEvento;
    return ok;
}

std::string TEventoCTe::ObterNomeArquivo(TdfeTpEvento tpEvento) const
{
    switch (tpEvento) {
    case TdfeTpEvento::teCCe:
        return std::to_string(idLote) + "-cce.xml";
    case TdfeTpEvento::teCancelamento:
        return (Evento.Vazia() ? std::string() : Evento.Items(0).InfEvento.chCTe) + "-can-eve.xml";
    case TdfeTpEvento::teEPEC:
        return (Evento.Vazia() ? std::string() : Evento.Items(0).InfEvento.chCTe) + "-ped-epec.xml";
    default:
        throw EventoCTeException("Obter nome do arquivo de Evento não Implementado!");
    }
}

void TEventoCTe::AssignEvento(const TInfEventoCollection& de)
{
    Evento.Clear();
    for (const auto& i : de) {
        auto& n = Evento.New();
        n.InfEvento.Assign(i.InfEvento);
        n.signature.Assign(i.signature);
        n.RetInfEvento = i.RetInfEvento;
    }
}

} // namespace fisc::cte
