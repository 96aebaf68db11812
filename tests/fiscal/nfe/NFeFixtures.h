// NF-e files for the tests and benchmarks, shaped as a real issuer sends
// them: an `nfeProc` of layout 4.00 with its namespace, the NFe with its
// signature block and the authorisation protocol. The content is made up
// from the public layout; the key is built from its fields with its check
// digit.
#pragma once
#include <string>
#include <vector>

#include "fiscal/core/FiscDFeUtil.h"

namespace trandor::test::nfe {

// Filled by position as {doc, nome, fantasia}, with the remaining members keeping their defaults,
// so a new member must go after these three. The length of doc decides which tag is written: 14
// characters make a CNPJ, anything else a CPF.
struct Parte {
    std::string doc;            // CNPJ (14) or CPF (11)
    std::string nome, fantasia, ie = "110042490114";
    std::string lgr = "Rua das Flores", nro = "100", bairro = "Centro", cMun = "3550308",
                mun = "Sao Paulo", uf = "SP", cep = "01001000", fone = "1133334444";
};

// Also filled by position, as in {"10", "CAIXA", "100.000", "120.000"}: quantity, kind, net
// weight, gross weight.
struct Vol {
    std::string qVol, esp, pesoL, pesoB;   // empty: the tag is left out
};

struct Prod {
    std::string xProd, uCom, qCom;
};

// The defaults make up a complete, authorised invoice, so a test sets only the fields it is about.
// Values are text in the file's own notation, with a dot before the decimals, and are written
// unchanged.
struct NFe {
    int nNF = 1001;
    Parte emit{"11222333000181", "Indústria Ação Ltda", "Ação"};
    Parte dest{"44555666000181", "Comércio São João Ltda", ""};
    std::string modFrete = "0";
    std::vector<Prod> prods{{"Parafuso sextavado", "CX", "12.0000"}};
    std::vector<Vol> vols{{"10", "CAIXA", "100.000", "120.000"}};
    // These are independent of the items: nothing is summed from prods. An empty vServ drops the
    // whole retTransp group, and vBCRet and vICMSRet with it.
    std::string vServ = "350.00", vBCRet = "350.00", vICMSRet = "42.00", vNF = "5432.10";
    bool retirada = false, entrega = false;
    bool protocolo = true;

    std::string chave() const
    {
        // Joins state, year and month, issuer, model, series, number, emission type and numeric
        // code: 2+4+14+2+3+9+1+8 = 43 digits. A CPF is filled to 14 with zeros on the left. A doc
        // longer than 14 would wrap the unsigned subtraction around, and building the string would
        // throw.
        std::string c43 = "35" + std::string("2612") + std::string(14 - emit.doc.size(), '0') + emit.doc + "55" + "001";
        std::string n = std::to_string(nNF);
        // The number takes nine places: 1001 becomes 000001001. It must not have more than nine
        // digits, for the same reason as the issuer's document above.
        c43 += std::string(9 - n.size(), '0') + n + "1" + "12345678";
        int dv = 0;
        // The check digit comes back through the second argument and becomes the 44th digit of the
        // key.
        fisc::CalcularDVChaveAcesso(c43, dv);
        return c43 + std::to_string(dv);
    }
};

inline std::string Doc(const std::string& d) { return d.size() == 14 ? "<CNPJ>" + d + "</CNPJ>" : "<CPF>" + d + "</CPF>"; }

// The tag name is a parameter because issuer and recipient share this address layout. The values
// go in unescaped, so a name or street with "&" or "<" has to be given already escaped. The first
// piece is a std::string because two const char* can't be added.
inline std::string Ender(const char* tag, const Parte& p)
{
    return std::string("<") + tag + "><xLgr>" + p.lgr + "</xLgr><nro>" + p.nro + "</nro><xBairro>" + p.bairro +
           "</xBairro><cMun>" + p.cMun + "</cMun><xMun>" + p.mun + "</xMun><UF>" + p.uf + "</UF><CEP>" + p.cep +
           "</CEP><cPais>1058</cPais><xPais>Brasil</xPais><fone>" + p.fone + "</fone></" + tag + ">";
}

inline std::string Xml(const NFe& n)
{
    // Computed once and used for the Id, the cDV, the signature's Reference and the protocol's
    // chNFe, so all four agree. The state, code, model, series and issue month in the literals
    // below repeat what chave() puts in the key; change both together.
    const std::string ch = n.chave();
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                    "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                    "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + ch + "\" versao=\"4.00\">"
                    "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>Venda de mercadoria</natOp><mod>55</mod>"
                    "<serie>1</serie><nNF>" + std::to_string(n.nNF) + "</nNF>"
                    "<dhEmi>2026-12-10T08:00:00-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG>"
                    "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>" + ch.substr(43) + "</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe>"
                    "<indFinal>0</indFinal><indPres>9</indPres><procEmi>0</procEmi><verProc>ERP 5.2</verProc></ide>"
                    "<emit>" + Doc(n.emit.doc) + "<xNome>" + n.emit.nome + "</xNome>" +
                    (n.emit.fantasia.empty() ? "" : "<xFant>" + n.emit.fantasia + "</xFant>") +
                    Ender("enderEmit", n.emit) + "<IE>" + n.emit.ie + "</IE><CRT>3</CRT></emit>"
                    "<dest>" + Doc(n.dest.doc) + "<xNome>" + n.dest.nome + "</xNome>" + Ender("enderDest", n.dest) +
                    "<indIEDest>1</indIEDest><IE>" + n.dest.ie + "</IE></dest>";
    // The pick-up place carries the issuer's document and the delivery place below the
    // recipient's, each with a fixed address that differs from the party's own, so that a reader
    // mixing them up is noticed.
    if (n.retirada)
        x += "<retirada>" + Doc(n.emit.doc) + "<xLgr>Rodovia Anhanguera</xLgr><nro>km 25</nro><xCpl>Galpão 3</xCpl>"
             "<xBairro>Distrito Industrial</xBairro><cMun>3509502</cMun><xMun>Campinas</xMun><UF>SP</UF>"
             "<CEP>13065000</CEP><cPais>1058</cPais><xPais>Brasil</xPais></retirada>";
    if (n.entrega)
        x += "<entrega>" + Doc(n.dest.doc) + "<xLgr>Avenida Brasil</xLgr><nro>500</nro><xBairro>Jardim</xBairro>"
             "<cMun>3304557</cMun><xMun>Rio de Janeiro</xMun><UF>RJ</UF><CEP>20040002</CEP><cPais>1058</cPais>"
             "<xPais>Brasil</xPais></entrega>";
    int item = 0;
    // Items are numbered from 1, and the same number serves as nItem and as product code. Only
    // name, unit and quantity vary; price and tax are the same for each item.
    for (const auto& p : n.prods) {
        ++item;
        x += "<det nItem=\"" + std::to_string(item) + "\"><prod><cProd>" + std::to_string(item) +
             "</cProd><cEAN>SEM GTIN</cEAN><xProd>" + p.xProd + "</xProd><NCM>73181500</NCM><CFOP>5102</CFOP><uCom>" +
             p.uCom + "</uCom><qCom>" + p.qCom + "</qCom><vUnCom>10.00</vUnCom><vProd>120.00</vProd>"
             "<cEANTrib>SEM GTIN</cEANTrib><uTrib>" + p.uCom + "</uTrib><qTrib>" + p.qCom +
             "</qTrib><vUnTrib>10.00</vUnTrib><indTot>1</indTot></prod><imposto><ICMS><ICMS00><orig>0</orig>"
             "<CST>00</CST><modBC>3</modBC><vBC>120.00</vBC><pICMS>18.00</pICMS><vICMS>21.60</vICMS></ICMS00>"
             "</ICMS></imposto></det>";
    }
    x += "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
         "<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>" + n.vNF +
         "</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI>"
         "<vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>" + n.vNF +
         "</vNF></ICMSTot></total><transp><modFrete>" + n.modFrete + "</modFrete>"
         "<transporta><CNPJ>12345678000195</CNPJ><xNome>Transportes Trandor Ltda</xNome></transporta>";
    if (!n.vServ.empty())
        x += "<retTransp><vServ>" + n.vServ + "</vServ><vBCRet>" + n.vBCRet + "</vBCRet><pICMSRet>12.00</pICMSRet>"
             "<vICMSRet>" + n.vICMSRet + "</vICMSRet><CFOP>5352</CFOP><cMunFG>3550308</cMunFG></retTransp>";
    // Each entry gives a vol element even when all its fields are empty; only the inner tags are
    // left out. That is how a volume without any weight reaches the reader.
    for (const auto& v : n.vols) {
        x += "<vol>";
        if (!v.qVol.empty()) x += "<qVol>" + v.qVol + "</qVol>";
        if (!v.esp.empty()) x += "<esp>" + v.esp + "</esp>";
        if (!v.pesoL.empty()) x += "<pesoL>" + v.pesoL + "</pesoL>";
        if (!v.pesoB.empty()) x += "<pesoB>" + v.pesoB + "</pesoB>";
        x += "</vol>";
    }
    x += "</transp><pag><detPag><tPag>15</tPag><vPag>" + n.vNF + "</vPag></detPag></pag>"
         "<infAdic><infCpl>Pedido 4471</infCpl></infAdic></infNFe>"
         "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
         "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
         "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#NFe" + ch +
         "\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
         "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
         "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
         "<DigestValue>q1w2e3r4t5y6u7i8o9p0a1s2d3f=</DigestValue></Reference></SignedInfo>"
         "<SignatureValue>c2lnbmF0dXJlIG9mIHRoZSB0ZXN0IGlzc3Vlcg==</SignatureValue><KeyInfo><X509Data>"
         "<X509Certificate>TUlJQ2VydGlmaWNhdGU=</X509Certificate></X509Data></KeyInfo></Signature></NFe>";
    // Without the protocol the nfeProc wrapper is still written. A test that wants the bare
    // document has to cut the NFe element out itself.
    if (n.protocolo)
        x += "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" + ch +
             "</chNFe><dhRecbto>2026-12-10T09:15:20-03:00</dhRecbto><nProt>135260000123456</nProt>"
             "<digVal>q1w2e3r4t5y6u7i8o9p0a1s2d3f=</digVal><cStat>100</cStat>"
             "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
    x += "</nfeProc>";
    return x;
}

} // namespace trandor::test::nfe
