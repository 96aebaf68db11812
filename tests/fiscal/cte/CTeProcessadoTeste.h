// Authorised CT-e and registered events as the authority's processed files
// hold them, written and signed by the project's own writer with the test
// certificate: the material of the import tests of the server and the client.
#pragma once
#include <functional>
#include <utility>
#include <string>

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"
#include "tests/fiscal/cte/CTeDocumentos.h"
#include "tests/fiscal/cte/ComponenteTeste.h"

namespace cte_teste {

inline const std::string kNsCTe = "http://www.portalfiscal.inf.br/cte";
inline const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

inline std::string semDeclaracao(const std::string& x)
{
    return x.rfind("<?xml", 0) == 0 ? x.substr(x.find("?>") + 2) : x;
}

// The DigestValue of a signed text (what the authority's digVal repeats).
inline std::string digestDe(const std::string& assinado)
{
    const auto i = assinado.find("DigestValue>");
    if (i == std::string::npos)
        return "x";
    const auto f = assinado.find('<', i);
    return assinado.substr(i + 12, f - i - 12);
}

inline std::string protocolo(const std::string& chave, int cStat = 100, const std::string& nProt = "135240000000001",
                             const std::string& digVal = "x")
{
    return "<protCTe versao=\"4.00\"><infProt Id=\"ID" + nProt + "\"><tpAmb>2</tpAmb><verAplic>SP-CTe-1</verAplic><chCTe>" +
           chave + "</chCTe><dhRecbto>2024-03-15T10:31:00-03:00</dhRecbto><nProt>" + nProt +
           "</nProt><digVal>" + digVal + "</digVal><cStat>" + std::to_string(cStat) +
           "</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>";
}

struct DocumentoAssinado {
    std::string assinado;   // the signed CTe element
    std::string chave;
    int numero = 0;
};

// A processed document written as a program that indents its files does it
// after signing: the declaration, the outer element `abre`…`fecha`, the signed
// document `assinado` (whose group `grupo` sits in the element `raiz`) and
// its protocol `prot`, with line breaks and indentation outside the signed
// group only.
inline std::string IndentadoDepoisDeAssinado(const std::string& abre, std::string assinado, const std::string& grupo,
                                             const std::string& raiz, std::string prot, const std::string& fecha)
{
    const std::string fimGrupo = "</" + grupo + "><";
    assinado.replace(assinado.find(fimGrupo), fimGrupo.size(), "</" + grupo + ">\r\n    <");
    assinado.replace(assinado.rfind("</" + raiz + ">"), raiz.size() + 3, "\r\n  </" + raiz + ">");
    for (auto p = prot.find("><"); p != std::string::npos; p = prot.find("><", p + 6))
        prot.replace(p, 2, ">\r\n      <");
    return kDecl + "\r\n" + abre + "\r\n  " + assinado + "\r\n  " + prot + "\r\n" + fecha + "\r\n";
}

// A road CT-e of `numero` with two NF-e, an invoice with two instalments and
// a delivery place apart from the recipient's address, not signed yet: its
// XML (with the declaration) and its key.
inline std::pair<std::string, std::string> MontaCTe(int numero,
                                                    const std::function<void(fisc::cte::TCTe&)>& ajusta = {})
{
    static ComponenteTeste t;
    t.comp->Conhecimentos().Clear();
    Conhecimento* d = t.comp->Conhecimentos().Add();
    auto& m = d->CTe();
    PreencherRodoviarioNormal(m, 4.00);
    m.ide.nCT = numero;
    m.ide.cCT = 10000000 + numero;
    m.infCTeNorm.cobr.fat.nFat = "FAT-" + std::to_string(numero);
    m.infCTeNorm.cobr.fat.vOrig = Valor("1500.00");
    m.infCTeNorm.cobr.fat.vLiq = Valor("1500.00");
    for (const char* v : {"2024-04-15", "2024-05-15"}) {
        auto& dup = m.infCTeNorm.cobr.dup.New();
        dup.nDup = std::string("00") + (v[6] == '4' ? "1" : "2");
        dup.dVenc = Data(2024, v[6] - '0', 15);
        dup.vDup = Valor("750.00");
    }
    if (ajusta)
        ajusta(m);
    d->GerarXML();
    // The delivery place apart from the recipient's address (a group of the
    // older layouts that the reader still takes).
    std::string xml = d->XMLOriginal();
    xml.insert(xml.find("</dest>"), "<locEnt><CNPJ>33000167000101</CNPJ><xNome>DEPOSITO DO DESTINATARIO</xNome>"
                                    "<xLgr>RUA DA ENTREGA</xLgr><nro>7</nro><xBairro>PORTO</xBairro>"
                                    "<cMun>3304557</cMun><xMun>RIO DE JANEIRO</xMun><UF>RJ</UF></locEnt>");
    return {xml, d->NumID()};
}

// The same, signed by `assinador`.
inline DocumentoAssinado Assina(int numero, const std::function<void(fisc::cte::TCTe&)>& ajusta = {},
                                Assinatura& assinador = Assinador())
{
    auto [xml, chave] = MontaCTe(numero, ajusta);
    return {semDeclaracao(assinador.Assinar(xml, "CTe", "infCte")), chave, numero};
}

inline std::string Processado(const DocumentoAssinado& d, const std::string& prot)
{
    return kDecl + "<cteProc versao=\"4.00\" xmlns=\"" + kNsCTe + "\">" + d.assinado + prot + "</cteProc>";
}

inline std::string Processado(const DocumentoAssinado& d)
{
    return Processado(d, protocolo(d.chave, 100, "135240000000001", digestDe(d.assinado)));
}

// The cancellation of `chave`, signed (by `assina`, given the unsigned
// eventoCTe text; by default the test certificate) and registered.
inline std::string Cancelamento(const std::string& chave, const std::string& nProt = "135240000000002",
                                const std::function<std::string(const std::string&)>& assina = {})
{
    fisc::cte::TEventoCTe e;
    e.Versao = "4.00";
    auto& item = e.Evento.New();
    item.InfEvento.tpAmb = fisc::TdfeTipoAmbiente::taHomologacao;
    item.InfEvento.CNPJ = "12345678000195";
    item.InfEvento.chCTe = chave;
    item.InfEvento.dhEvento = Data(2024, 3, 16, 9, 15, 0);
    item.InfEvento.tpEvento = fisc::TdfeTpEvento::teCancelamento;
    item.InfEvento.nSeqEvento = 1;
    item.InfEvento.detEvento.nProt = "135240000000001";
    item.InfEvento.detEvento.xJust = "Cancelado por erro na digitação do valor";
    e.GerarXML();
    const std::string assinado =
        semDeclaracao(assina ? assina(e.Gerador.ArquivoFormatoXML)
                             : Assinador().Assinar(e.Gerador.ArquivoFormatoXML, "eventoCTe", "infEvento"));
    const std::string ret =
        "<retEventoCTe versao=\"4.00\"><infEvento Id=\"ID" + nProt + "\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
        "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a CT-e</xMotivo><chCTe>" + chave +
        "</chCTe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1</nSeqEvento>"
        "<dhRegEvento>2024-03-16T09:00:05-03:00</dhRegEvento><nProt>" + nProt + "</nProt></infEvento></retEventoCTe>";
    return kDecl + "<procEventoCTe versao=\"4.00\" xmlns=\"" + kNsCTe + "\">" + assinado + ret + "</procEventoCTe>";
}

// The "MDF-e Autorizado" event (310610) the authority registers on the CT-e
// `chave` when the MDF-e `chMDFe` that carries it is authorised, signed with
// the authority's certificate (CNPJ 00394460005887), as the consultation and
// the authority's portal deliver it.
inline std::string EventoMDFeAutorizado(const std::string& chave, const std::string& chMDFe)
{
    const std::string id = "ID310610" + chave + "001";
    const std::string evento =
        "<eventoCTe versao=\"4.00\" xmlns=\"" + kNsCTe + "\"><infEvento Id=\"" + id +
        "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>00394460005887</CNPJ><chCTe>" + chave +
        "</chCTe><dhEvento>2024-03-16T08:12:40-03:00</dhEvento><tpEvento>310610</tpEvento><nSeqEvento>1</nSeqEvento>"
        "<detEvento versaoEvento=\"4.00\"><evCTeAutorizadoMDFe><descEvento>MDF-e Autorizado</descEvento><MDFe><chMDFe>" +
        chMDFe + "</chMDFe><modal>01</modal><dhEmi>2024-03-16T08:00:00-03:00</dhEmi><nProt>935240000000077</nProt>"
        "<dhRecbto>2024-03-16T08:12:39-03:00</dhRecbto></MDFe><emit><CNPJ>11222333000181</CNPJ><IE>110042490114</IE>"
        "<xNome>TRANSPORTADORA DO MDF-E LTDA</xNome></emit></evCTeAutorizadoMDFe></detEvento></infEvento></eventoCTe>";
    const std::string assinado = semDeclaracao(AssinadorDe("00394460005887").Assinar(evento, "eventoCTe", "infEvento"));
    const std::string ret =
        "<retEventoCTe versao=\"4.00\"><infEvento Id=\"ID135240000000077\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
        "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a CT-e</xMotivo><chCTe>" + chave +
        "</chCTe><tpEvento>310610</tpEvento><xEvento>MDF-e Autorizado</xEvento><nSeqEvento>1</nSeqEvento>"
        "<dhRegEvento>2024-03-16T08:12:40-03:00</dhRegEvento><nProt>135240000000077</nProt></infEvento></retEventoCTe>";
    return kDecl + "<procEventoCTe versao=\"4.00\" xmlns=\"" + kNsCTe + "\">" + assinado + ret + "</procEventoCTe>";
}

} // namespace cte_teste
