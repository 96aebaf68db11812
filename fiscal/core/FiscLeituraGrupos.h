// Group extraction for the document and answer readers (CT-e, MDF-e): a group is cut out of the text of
// the enclosing group exactly as the tag reader's rExtrai does (the n-th
// closing tag ends it, the first opening tag before that starts it; the
// opening tag may carry attributes), and every occurrence of a repeated group
// is taken in one pass over the text, so a document with many occurrences is
// read in time proportional to its length. Fields are then read with the tag
// reader over the group's text.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/core/fdlLeitor.h"

namespace fisc {
class TSignature;
}

namespace fisc::leitura {

// The first occurrence of the group in texto; empty when absent.
std::string Extrai(std::string_view texto, std::string_view tag);
// The same as a view into texto (a large group read where it lies).
std::string_view ExtraiVista(std::string_view texto, std::string_view tag);
// Every occurrence, first to last, until one is missing.
std::vector<std::string> Ocorrencias(std::string_view texto, std::string_view tag);
// The same handed over one at a time, as each is cut out (a group repeated
// many times is never held whole).
void ParaCadaOcorrencia(std::string_view texto, std::string_view tag, const std::function<void(std::string)>& f);

// Field reads over a group's text through the tag reader.
class TCampos {
public:
    explicit TCampos(TLeitor& leitor) : L(leitor) {}
    // Makes texto the current group.
    TCampos& Em(const std::string& texto)
    {
        L.Grupo = texto;
        return *this;
    }
    // A group cut out just for this: taken, not copied (a document's large
    // groups sit in memory once).
    TCampos& Em(std::string&& texto)
    {
        L.Grupo = std::move(texto);
        return *this;
    }
    std::string Str(std::string_view tag, std::string_view parada = {});
    std::string Esp(std::string_view tag);
    int Int(std::string_view tag);
    int64_t Int64(std::string_view tag);
    // A value beyond the money range raises std::invalid_argument.
    trandor::Currency Cur(std::string_view tag, TdfeTipoCampo tipo = TdfeTipoCampo::tcDe2);
    double Dbl(std::string_view tag, TdfeTipoCampo tipo = TdfeTipoCampo::tcDe2);
    trandor::DateTime Dat(std::string_view tag);
    trandor::DateTime DatHor(std::string_view tag);
    // A date-time with the offset it carries.
    TDataHoraFuso DatHorFuso(std::string_view tag) { return L.rCampoDataHoraFuso(tag); }
    std::string CNPJCPF(std::string_view parada = {}) { return L.rCampoCNPJCPF(parada); }
    std::string Atributo(std::string_view nome, std::string_view tag = {})
    {
        return L.rAtributo(nome, tag).AsString();
    }

    TLeitor& L;
};

// Enumeration codes: the conversion's "ok" is not looked at; an unknown code
// gives the list's first member.
template <class F>
auto Conv(F f, const std::string& s)
{
    bool ok = false;
    return f(ok, s);
}

// The status an answer of the authority carries in its current group:
// environment, application version, status code, reason and state.
template <class R>
void LerSituacaoRetorno(TCampos& c, R& r)
{
    r.tpAmb = Conv(StrToTpAmb, c.Str("tpAmb"));
    r.verAplic = c.Str("verAplic");
    r.cStat = c.Int("cStat");
    r.xMotivo = c.Str("xMotivo");
    r.cUF = c.Int("cUF");
}

// The authorisation protocol's fields in the current group (the protocol
// or its infProt); chave receives the document's key from tagChave (chCTe,
// chMDFe). dhRecbto keeps its offset where the protocol's field can hold it.
template <class P>
void LerDadosProtocolo(TCampos& c, P& p, std::string& chave, std::string_view tagChave)
{
    p.tpAmb = Conv(StrToTpAmb, c.Str("tpAmb"));
    p.verAplic = c.Str("verAplic");
    chave = c.Str(tagChave);
    p.dhRecbto = c.DatHorFuso("dhRecbto");
    p.nProt = c.Str("nProt");
    p.digVal = c.Str("digVal");
    p.cStat = c.Int("cStat");
    p.xMotivo = c.Str("xMotivo");
    p.cMsg = c.Int("cMsg");
    p.xMsg = c.Str("xMsg");
}

// The signature's values read out of g (the Signature group, or a text
// that holds it), its tags written with a prefix (ds:) or without.
void LerGrupoAssinatura(TCampos& c, const std::string& g, TSignature& s);
// The Signature group of texto, written with a prefix or without (the
// prefix taken off its tags); empty when there is none.
std::string ExtraiAssinatura(std::string_view texto);

// Text to integer as the platform converts it: blanks around are allowed,
// anything else (an empty text included) raises std::invalid_argument.
int TextoParaInteiro(const std::string& texto);
// "hh:mm:ss" or "hh:mm" to a time on the zero date; raises std::invalid_argument.
trandor::DateTime TextoParaHora(const std::string& texto);
// Text to number with "." or "," as decimal separator; padrao when it does not convert.
double TextoParaNumero(const std::string& texto, double padrao);

} // namespace fisc::leitura
