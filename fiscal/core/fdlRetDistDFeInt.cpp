/*
 * Reads a distribution answer and unpacks the documents inside it. LerXml takes the answer's own
 * fields, then walks the docZip groups; each payload is Base64-decoded and inflated by
 * DescompactarDocZip and handed to LerItem, which fills the part of the item that matches the
 * group found in the text. LerItem works with its own TLeitor, so the levels of the outer answer
 * stay intact while the loop goes on. A payload that cannot be unpacked stops the whole reading
 * with an exception.
 */
#include "fiscal/core/fdlRetDistDFeInt.h"

#include <zlib.h>

#include <stdexcept>

#include "fiscal/core/FiscCifra.h"
#include "fiscal/core/FiscTextoUtil.h"

namespace fisc {

using enum TdfeTipoCampo;

// Inflates block by block until zlib reports the end of the stream, and throws runtime_error on
// each kind of failure. The output may be exactly limite bytes long, but not longer.
std::string DescompactarDocZip(const std::string& base64, std::size_t limite)
{
    const auto dados = DecodificarBase64(base64);
    if (!dados) throw std::runtime_error("docZip: conteúdo não é Base64 válido");
    z_stream z{};
    // 32 + 15: gzip or zlib header, detected.
    if (inflateInit2(&z, 32 + 15) != Z_OK) throw std::runtime_error("docZip: falha ao descompactar");
    std::string saida;
    char bloco[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados->data()));
    z.avail_in = static_cast<uInt>(dados->size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        // Each pass offers an empty 16384-byte block, so the bytes produced are the block size
        // minus what is left in avail_out.
        z.next_out = reinterpret_cast<Bytef*>(bloco);
        z.avail_out = sizeof bloco;
        rc = inflate(&z, Z_NO_FLUSH);
        // Truncated or empty input also lands here, since inflate then reports that it can make no
        // progress.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            throw std::runtime_error("docZip: falha ao descompactar");
        }
        const std::size_t n = sizeof bloco - z.avail_out;
        // Tested before appending, so a small payload that expands enormously cannot grow the
        // result past the limit. inflateEnd comes before each throw because the stream state is
        // not freed by itself.
        if (saida.size() + n > limite) {
            inflateEnd(&z);
            throw std::runtime_error("docZip: conteúdo descompactado excede o limite de " + std::to_string(limite) +
                                     " bytes");
        }
        saida.append(bloco, n);
        // No output, no input left and no end of stream would otherwise repeat forever.
        if (rc == Z_OK && n == 0 && z.avail_in == 0) {
            inflateEnd(&z);
            throw std::runtime_error("docZip: falha ao descompactar");
        }
    }
    inflateEnd(&z);
    return saida;
}

namespace {

std::string ComDeclaracao(const std::string& xml)
{
    // Text that already starts with a declaration is returned as it is, since a second one would
    // make the XML malformed.
    if (xml.rfind("<?xml", 0) == 0) return xml;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml;
}

// These shorthands read from the group the reader cut last, so the rExtrai call before them
// decides where they look.
std::string S(TLeitor& l, std::string_view tag) { return l.rCampo(tcStr, tag).AsString(); }
int I(TLeitor& l, std::string_view tag) { return l.rCampo(tcInt, tag).AsInteger(); }
trandor::DateTime DH(TLeitor& l, std::string_view tag) { return l.rCampo(tcDatHor, tag).AsDateTime(); }

std::string CNPJouCPF(TLeitor& l)
{
    std::string r = S(l, "CNPJ");
    return r.empty() ? S(l, "CPF") : r;
}

} // namespace

// A file that gives no text makes LerXml return false.
bool TRetDistDFeInt::LerXMLFromFile(const std::string& CaminhoArquivo)
{
    Leitor.CarregarArquivo(CaminhoArquivo);
    return LerXml();
}

// The document forms are tried one after another, not as alternatives, and XML keeps the last one
// that matched. With tpDFe "NFe" the names are "resNFe", "resEvento", "nfeProc" and
// "procEventoNFe". The ok flag of the code conversions is not looked at.
void TRetDistDFeInt::LerItem(TdocZipCollectionItem& item, const std::string& xml)
{
    TLeitor l;
    l.Arquivo = xml;
    bool ok = false;
    const std::string res = "res" + tpDFe;
    if (const std::string g = l.rExtrai(1, res); !g.empty()) {
        item.XML = ComDeclaracao(g);
        auto& r = item.resDFe;
        r.chDFe = S(l, "ch" + tpDFe);
        r.CNPJCPF = CNPJouCPF(l);
        r.xNome = S(l, "xNome");
        r.IE = S(l, "IE");
        r.dhEmi = DH(l, "dhEmi");
        r.tpNF = StrToTpNF(ok, S(l, "tpNF"));
        r.vNF = l.rCampo(tcDe2, "vNF").AsCurrency();
        r.digVal = S(l, "digVal");
        r.dhRecbto = DH(l, "dhRecbto");
        r.nProt = S(l, "nProt");
        r.cSitDFe = StrToSituacaoDFe(ok, S(l, "cSitNFe"));
    }
    if (const std::string g = l.rExtrai(1, "resEvento"); !g.empty()) {
        item.XML = ComDeclaracao(g);
        auto& r = item.resEvento;
        r.cOrgao = I(l, "cOrgao");
        r.CNPJCPF = CNPJouCPF(l);
        r.chDFe = S(l, "ch" + tpDFe);
        r.dhEvento = DH(l, "dhEvento");
        r.tpEvento = StrToTpEventoDFe(ok, S(l, "tpEvento"), tpDFe);
        r.nSeqEvento = static_cast<int8_t>(I(l, "nSeqEvento"));
        r.xEvento = S(l, "xEvento");
        r.dhRecbto = DH(l, "dhRecbto");
        r.nProt = S(l, "nProt");
    }
    const std::string minusculo = LowerAscii(tpDFe);
    // rExtrai respects letter case, hence the lowered prefix: "CTe" gives "cteProc", then
    // "cteOSProc", and last the fixed "GTVeProc".
    std::string proc = l.rExtrai(1, minusculo + "Proc");
    if (proc.empty()) proc = l.rExtrai(1, minusculo + "OSProc");
    if (proc.empty()) proc = l.rExtrai(1, "GTVeProc");
    if (!proc.empty()) {
        item.XML = ComDeclaracao(proc);
        auto& r = item.resDFe;
        const std::string inf = l.rExtrai(2, tpDFe == "CTe" ? "infCte" : "inf" + tpDFe);
        const std::string marca = "Id=\"" + tpDFe;
        // The key is taken from the Id attribute: for "NFe" the marker Id="NFe is 7 characters
        // long, and the 44 characters after it are the access key.
        if (const auto p = inf.find(marca); p != std::string::npos) r.chDFe = inf.substr(p + marca.size(), 44);
        // Each level 2 cut searches the whole processed document again, so these groups may come
        // in any order, and an absent one leaves its fields untouched.
        if (!l.rExtrai(2, "emit").empty()) {
            r.CNPJCPF = CNPJouCPF(l);
            r.xNome = S(l, "xNome");
            r.IE = S(l, "IE");
        }
        if (!l.rExtrai(2, "ide").empty()) {
            r.dhEmi = DH(l, "dhEmi");
            // Without a date and time in dhEmi, the date-only field dEmi is used.
            if (r.dhEmi.serial() == 0) r.dhEmi = l.rCampo(tcDat, "dEmi").AsDateTime();
            r.tpNF = StrToTpNF(ok, S(l, "tpNF"));
        }
        if (!l.rExtrai(2, "total").empty()) r.vNF = l.rCampo(tcDe2, "vNF").AsCurrency();
        // A total that is missing or zero gives way to the amount in vPrest.
        if (r.vNF == trandor::Currency{} && !l.rExtrai(2, "vPrest").empty())
            r.vNF = l.rCampo(tcDe2, "vTPrest").AsCurrency();
        if (!l.rExtrai(2, "infProt").empty()) {
            r.digVal = S(l, "digVal");
            r.dhRecbto = DH(l, "dhRecbto");
            r.nProt = S(l, "nProt");
            // Other status codes leave cSitDFe as it was.
            switch (I(l, "cStat")) {
            case 100: r.cSitDFe = TSituacaoDFe::snAutorizado; break;
            case 101: r.cSitDFe = TSituacaoDFe::snCancelado; break;
            case 110: r.cSitDFe = TSituacaoDFe::snDenegado; break;
            case 132: r.cSitDFe = TSituacaoDFe::snEncerrado; break;
            default: break;
            }
        }
    }
    if (const std::string g = l.rExtrai(1, "procEvento" + tpDFe); !g.empty()) {
        item.XML = ComDeclaracao(g);
        auto& e = item.procEvento;
        e.Id = l.rAtributo("Id").AsString();
        e.cOrgao = I(l, "cOrgao");
        e.tpAmb = StrToTpAmb(ok, S(l, "tpAmb"));
        e.CNPJ = S(l, "CNPJ");
        e.chDFe = S(l, "ch" + tpDFe);
        e.dhEvento = DH(l, "dhEvento");
        e.tpEvento = StrToTpEventoDFe(ok, S(l, "tpEvento"), tpDFe);
        e.nSeqEvento = I(l, "nSeqEvento");
        e.verEvento = S(l, "verEvento");
        // The direct fields of detEvento have to be read before the level 3 cuts below, because
        // each of those narrows Grupo to a smaller group.
        if (!l.rExtrai(2, "detEvento").empty()) {
            auto& d = e.detEvento;
            d.versao = l.rAtributo("versao").AsString();
            d.nProt = S(l, "nProt");
            d.xJust = S(l, "xJust");
            d.xCorrecao = S(l, "xCorrecao");
            d.descEvento = S(l, "descEvento");
            d.tpAutor = I(l, "tpAutor");
            d.verAplic = S(l, "verAplic");
            if (!l.rExtrai(3, "CTe").empty()) {
                d.CTe.chCTe = S(l, "chCTe");
                d.CTe.modal = StrToTpModal(ok, S(l, "modal"));
                d.CTe.dhEmi = DH(l, "dhEmi");
                d.CTe.nProt = S(l, "nProt");
                d.CTe.dhRecbto = DH(l, "dhRecbto");
            }
            if (!l.rExtrai(3, "emit").empty()) {
                d.emit.CNPJ = S(l, "CNPJ");
                d.emit.IE = S(l, "IE");
                d.emit.xNome = S(l, "xNome");
            }
            // The cut in the loop condition also makes the i-th group current, so the body reads
            // that item's fields; the first missing number ends the loop.
            for (int i = 1; !l.rExtrai(3, "itensAverbados", "", i).empty(); ++i) {
                auto& it = d.itensAverbados.New();
                it.dhEmbarque = DH(l, "dhEmbarque");
                it.dhAverbacao = DH(l, "dhAverbacao");
                it.nDue = S(l, "nDue");
                it.nItem = I(l, "nItem");
                it.nItemDue = I(l, "nItemDue");
                it.qItem = I(l, "qItem");
                it.motAlteracao = I(l, "motAlteracao");
            }
        }
        std::string ret = l.rExtrai(2, "retEvento");
        // The plain name does not match a suffixed tag, so "retEventoNFe" needs its own attempt.
        // Both are searched in the event group, not in detEvento.
        if (ret.empty()) ret = l.rExtrai(2, "retEvento" + tpDFe);
        if (!ret.empty()) {
            auto& r = e.RetinfEvento;
            r.Id = l.rAtributo("Id").AsString();
            r.tpAmb = StrToTpAmb(ok, S(l, "tpAmb"));
            r.verAplic = S(l, "verAplic");
            r.cOrgao = I(l, "cOrgao");
            r.cStat = I(l, "cStat");
            r.xMotivo = S(l, "xMotivo");
            r.chDFe = S(l, "ch" + tpDFe);
            r.tpEvento = StrToTpEventoDFe(ok, S(l, "tpEvento"), tpDFe);
            r.xEvento = S(l, "xEvento");
            r.nSeqEvento = I(l, "nSeqEvento");
            r.CNPJDest = S(l, "CNPJDest");
            r.dhRegEvento = DH(l, "dhRegEvento");
            r.nProt = S(l, "nProt");
        }
    }
}

// Returns false only when the answer group is absent; errors while reading come out as exceptions.
// Items are appended to docZip.
bool TRetDistDFeInt::LerXml()
{
    try {
        XML = Leitor.Arquivo;
        if (Leitor.rExtrai(1, "retDistDFeInt").empty()) return false;
        bool ok = false;
        versao = Leitor.rAtributo("versao", "retDistDFeInt").AsString();
        tpAmb = StrToTpAmb(ok, S(Leitor, "tpAmb"));
        verAplic = S(Leitor, "verAplic");
        cStat = I(Leitor, "cStat");
        xMotivo = S(Leitor, "xMotivo");
        dhResp = DH(Leitor, "dhResp");
        ultNSU = S(Leitor, "ultNSU");
        maxNSU = S(Leitor, "maxNSU");
        for (int i = 1;; ++i) {
            // Cut at level 2, so level 1 keeps the whole answer for the next number. This replaces
            // Grupo, which is why the answer's own fields are read before the loop.
            const std::string g = Leitor.rExtrai(2, "docZip", "", i);
            if (g.empty()) break;
            auto& item = docZip.New();
            item.NSU = Leitor.rAtributo("NSU", "docZip").AsString();
            item.schema = StrToSchemaDFe(Leitor.rAtributo("schema", "docZip").AsString());
            // The payload lies between the end of the opening tag, whatever attributes it has, and
            // the closing tag.
            const auto ini = g.find('>');
            const auto fim = g.find("</docZip");
            item.InfZip = ini != std::string::npos && fim != std::string::npos && fim > ini
                              ? g.substr(ini + 1, fim - ini - 1)
                              : std::string();
            // The item is already in the list at this point, so if unpacking throws, it stays
            // there with its NSU, schema and packed text.
            LerItem(item, DescompactarDocZip(item.InfZip));
        }
        return true;
    } catch (const std::exception& e) {
        // Callers get one exception type with the original message, whatever standard exception
        // was raised inside.
        throw std::runtime_error(e.what());
    }
}

} // namespace fisc
