/*
 * Writes the request that voids a range of CT-e numbers and reads such a request, its answer, or
 * both together from stored XML. GerarXML builds the identifier first, then the fields in layout
 * order; problems are recorded as alerts without stopping the output, and only its return value
 * tells whether there were any. LerXMLFromString fills the request fields from infInut and has a
 * separate TRetInutCTe parse the answer from the same text.
 */
#include "fiscal/cte/fdlInutCTe.h"

#include <exception>
#include <fstream>
#include <iterator>

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/cte/fdlLeituraGrupos.h"
#include "fiscal/cte/fdlProcCTe.h"

namespace fisc::cte {

using namespace leitura;

namespace {

// Line breaks of the justification become ";".
std::string SemQuebras(const std::string& s)
{
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            // Skipping the "\n" of a "\r\n" pair gives one ";" per break: "a\r\nb\nc" becomes
            // "a;b;c".
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
            r += ';';
        } else if (s[i] == '\n') {
            r += ';';
        } else {
            r += s[i];
        }
    }
    return r;
}

} // namespace

bool TinutCTe::GerarXML()
{
    using T = TdfeTipoCampo;
    // Changes the member itself: 2025 becomes 25 and stays so after the call, and a second call
    // leaves 25 alone.
    if (ano > 2000) ano -= 2000;
    // The parts have fixed widths, so a 14-digit CNPJ gives 2+2+14+2+3+9+9 = 41 characters. Any
    // earlier ID is overwritten, and the year is not part of it.
    ID = "ID" + PoemZeros(cUF, 2) + OnlyNumber(CNPJ) + PoemZeros(modelo, 2) + PoemZeros(serie, 3) +
         PoemZeros(nCTIni, 9) + PoemZeros(nCTFin, 9);

    Gerador.wGrupo(RaizPedidoCTe("inutCTe", Versao));
    Gerador.wGrupo("infInut Id=\"" + ID + "\"");
    if (ID.size() < 39) Gerador.wAlerta("DP04", "ID", "", "ID de inutilização inválido");
    Gerador.wCampo(T::tcStr, "DP05", "tpAmb", 1, 1, 1, TpAmbToStr(tpAmb), "Identificação do Ambiente");
    Gerador.wCampo(T::tcStr, "DP06", "xServ", 10, 10, 1, "INUTILIZAR");
    Gerador.wCampo(T::tcInt, "DP07", "cUF", 2, 2, 1, cUF, "Código IBGE da UF");
    if (!ValidarCodigoUF(cUF)) Gerador.wAlerta("DP07", "cUF", "Código IBGE da UF", "Conteúdo inválido");
    Gerador.wCampo(T::tcInt, "DP08", "ano", 2, 2, 1, ano, "Ano");
    const std::string cnpj = OnlyNumber(CNPJ);
    Gerador.wCampo(T::tcStr, "DP09", "CNPJ", 14, 14, 1, cnpj, "CNPJ(MF)");
    if (!ValidarCNPJ(cnpj)) Gerador.wAlerta("DP09", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
    Gerador.wCampo(T::tcInt, "DP10", "mod", 2, 2, 1, modelo, "Modelo do Documento Fiscal");
    Gerador.wCampo(T::tcInt, "DP11", "serie", 1, 3, 1, serie, "Série do Documento Fiscal");
    Gerador.wCampo(T::tcInt, "DP12", "nCTIni", 1, 9, 1, nCTIni, "Numero inicial");
    Gerador.wCampo(T::tcInt, "DP13", "nCTFin", 1, 9, 1, nCTFin, "Numero final");
    if (nCTFin < nCTIni)
        Gerador.wAlerta("DP13", "nCTFin", "Numero final", "O numero final não pode ser menor que o inicial");
    // The 15 to 255 limits are given for the converted text, where a "\r\n" counts as one
    // character.
    Gerador.wCampo(T::tcStr, "CP14", "xJust", 15, 255, 1, SemQuebras(xJust), "Justificativa");
    Gerador.wGrupo("/infInut");
    // The signature goes after infInut is closed, as its sibling, and is written only once
    // signature.URI has been filled.
    if (!Trim(signature.URI).empty()) signature.GerarXMLEm(Gerador);
    Gerador.wGrupo("/inutCTe");
    return Gerador.ListaDeAlertas.empty();
}

// Loading happens outside the try of LerXMLFromString, so an exception from it reaches the caller
// instead of becoming false.
bool TinutCTe::LerXML(const std::string& CaminhoArquivo)
{
    TLeitor arquivo;
    arquivo.CarregarArquivo(CaminhoArquivo);
    return LerXMLFromString(arquivo.Arquivo);
}

bool TinutCTe::LerXMLFromString(const std::string& AXML)
{
    try {
        TCampos c(Leitor);
        Leitor.Arquivo = AXML;
        if (auto inf = Extrai(AXML, "infInut"); !inf.empty()) {
            c.Em(inf);
            ID = c.Atributo("Id", "infInut");
            if (auto pedido = Extrai(AXML, "inutCTe"); !pedido.empty()) Versao = c.Em(pedido).Atributo("versao", "inutCTe");
            // Reading versao moved the reader to inutCTe; this puts it back on infInut for the
            // fields below.
            c.Em(inf);
            tpAmb = Conv(StrToTpAmb, c.Str("tpAmb"));
            cUF = c.Int("cUF");
            ano = c.Int("ano");
            CNPJ = c.Str("CNPJ");
            modelo = c.Int("mod");
            serie = c.Int("serie");
            nCTIni = c.Int("nCTIni");
            nCTFin = c.Int("nCTFin");
            xJust = c.Str("xJust");
        }
        if (auto sig = ExtraiAssinatura(AXML); !sig.empty()) LerGrupoAssinatura(c, sig, signature);
        TRetInutCTe ret;
        ret.Leitor.Arquivo = AXML;
        const bool ok = ret.LerXml();
        // A text holding only the answer has no infInut to supply an ID, so the identifier and
        // environment are taken from the answer.
        if (ID.empty()) {
            ID = ret.Id;
            tpAmb = ret.tpAmb;
        }
        RetInutCTe.Id = ret.Id;
        RetInutCTe.tpAmb = ret.tpAmb;
        RetInutCTe.verAplic = ret.verAplic;
        RetInutCTe.cStat = ret.cStat;
        RetInutCTe.xMotivo = ret.xMotivo;
        RetInutCTe.cUF = ret.cUF;
        RetInutCTe.xJust = ret.xJust;
        RetInutCTe.ano = ret.ano;
        RetInutCTe.CNPJ = ret.CNPJ;
        RetInutCTe.Modelo = ret.Modelo;
        RetInutCTe.Serie = ret.Serie;
        RetInutCTe.nCTIni = ret.nCTIni;
        RetInutCTe.nCTFin = ret.nCTFin;
        RetInutCTe.dhRecbto = ret.dhRecbto;
        RetInutCTe.nProt = ret.nProt;
        // The result is that of the answer's parse. The request fields and RetInutCTe have been
        // filled by now even when it is false.
        return ok;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace fisc::cte
