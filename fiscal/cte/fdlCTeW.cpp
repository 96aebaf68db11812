/*
 * Turns a filled CT-e model into its XML, for document model 57 and for the variants 64 and 67.
 * GerarXml settles the layout version, the access key and the root element, and GerarInfCTe then
 * calls the group writers in document order. The writers share the model through FCTe and send
 * groups and fields to Gerador, which also gathers the alerts. FVersaoDF and FChaveCTe must be set
 * before the group writers run, since tags, field types and the technical responsible data depend
 * on them. A failed check adds an alert and generation goes on. Writing also changes the model in
 * a few places, such as the key, default countries and the download list.
 */
#include "fiscal/core/fdlRespTec.h"
#include "fiscal/cte/fdlCTeW.h"

#include <cstdio>

#include "fiscal/core/FiscDFeException.h"
#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/FiscTimeZone.h"
#include "fiscal/core/FiscValidador.h"
#include "fiscal/core/fdlAuxiliar.h"

namespace fisc::cte {

namespace {

using T = TdfeTipoCampo;

const char* const kConteudoInvalido = "Conteúdo inválido";
// Ends in a blank because AlertaOcorrencias appends the limit directly to it.
const char* const kMaximoOcorrencias = "Número de ocorrências maior que o máximo permitido - Máximo ";

// Builds the field id used in alerts, padded to three digits: 5 gives "#005" and 248 gives "#248".
// Even the longest int fits in the 16 bytes. Callers that need a const char* take c_str() inside
// the call itself, because the returned string is a temporary that dies at the end of that full
// expression.
std::string Id(int n)
{
    char b[16];
    std::snprintf(b, sizeof b, "#%03d", n);
    return b;
}

// A value of blanks only counts as not filled in, so it does not open an optional group by itself.
// Some tests in this code use plain empty() instead, where a string of blanks does count as
// filled.
bool Vazio(const std::string& s) { return Trim(s).empty(); }

// Drops the date and keeps the time of day. The fields that receive it are declared with exactly
// eight characters, the width of a text such as 14:30:00.
std::string TextoHora(const trandor::DateTime& dt) { return dt.time.format(); }

} // namespace

// AOwner is kept by address as FCTe, so the model must outlive this writer. The group writers read
// it and in places modify it.
TCTeW::TCTeW(TCTe& AOwner) : FCTe(&AOwner)
{
    // The entries repeat the opening text of groups that carry attributes, as GerarXml and
    // GerarObs pass them to wGrupo, for example "infCte versao" and "ObsCont". If the first
    // attribute of such a group is renamed or moved, look at this list as well.
    Gerador.FIgnorarTagNivel = "|?xml version|CTe xmlns|infCte versao|ObsCont|ObsFisco|";
    // GerarObs passes this same setting to LimparTextoXml, so the xCampo attribute follows the
    // line-break rule chosen here.
    Gerador.Opcoes.QuebraLinha = ";";
}

// The prorated quantity has three decimals in layout 4.00 and two in the others. GerarUnidades
// asks once and uses the answer for load units and transport units alike, so both keep the same
// precision.
TdfeTipoCampo TCTeW::TipoCampoQtdRat() const
{
    return FVersaoDF == TVersaoCTe::ve400 ? T::tcDe3 : T::tcDe2;
}

// Renders a date-time with its UTC offset, the 25-character form used from layout 3.00 on, as in
// 2024-05-10T08:30:00-03:00. Without an offset of its own, the value takes the one worked out from
// the configured time zone and the state in ide.cUF, so that field must be filled before any date
// is written.
std::string TCTeW::DataHoraComFusoUF(const TDataHoraFuso& dt) const
{
    // A date-time read from a document keeps the offset it was written with.
    const std::string fuso =
        dt.Fuso.empty() ? FusoHorario(TimeZoneConfProcesso(), CUFtoUF(FCTe->ide.cUF)) : dt.Fuso;
    return DataHoraComFuso(dt.Valor, fuso);
}

// Returns the municipality, name and state to be written, leaving the model untouched. Country
// 1058 or 0 counts as domestic and keeps the given values. Any other country gives code 9999999,
// name "EXTERIOR" and state "EX", whatever place the model holds.
TCTeW::TEnderecoAjustado TCTeW::AjustarEnderecoMunicipio(int cMun, const std::string& xMun,
                                                         const std::string& UF, int cPais) const
{
    TEnderecoAjustado r;
    if (cPais == 1058 || cPais == 0) {
        r.cMun = cMun;
        r.xMun = xMun;
        r.UF = UF;
    } else {
        r.cMun = 9999999;
        r.xMun = "EXTERIOR";
        r.UF = "EX";
        // A document read from another issuer keeps the foreign place as it
        // wrote it ("Exterior").
        if (Gerador.ElementosLidos) {
            // The comparison ignores case and outer blanks, but the text kept is the trimmed
            // original. "Exterior" therefore stays "Exterior", while a real city name is still
            // replaced by "EXTERIOR".
            if (UpperAscii(Trim(xMun)) == "EXTERIOR") r.xMun = Trim(xMun);
            if (UpperAscii(Trim(UF)) == "EX") r.UF = Trim(UF);
        }
    }
    // Fills in only the missing half of the pair. A code of 0 is looked up from name and state,
    // and a blank name is looked up from the code. When both are present neither lookup runs, so a
    // name that disagrees with its code is left alone.
    if (Opcoes.NormatizarMunicipios) {
        if (r.cMun == 0 && r.xMun != "EXTERIOR") {
            try {
                r.cMun = ObterCodigoMunicipio(r.xMun, r.UF, Opcoes.PathArquivoMunicipios);
            } catch (const std::exception&) {
                // A place that cannot be found must not stop the whole document. The code goes
                // back to 0 and generation continues.
                r.cMun = 0;
            }
        } else if (Trim(r.xMun).empty() && r.cMun != 9999999) {
            // The name lookup also returns the state that belongs to the code, and that state
            // replaces the one in the model. Name and state therefore come from the same entry.
            // The foreign code 9999999 is kept out of this branch.
            std::string uf;
            r.xMun = ObterNomeMunicipio(r.cMun, uf, Opcoes.PathArquivoMunicipios, true);
            r.UF = uf;
        }
    }
    return r;
}

// Reports a list that is longer than its limit without cutting it: the items are already written
// when this is called. The test is strict, so 990 items pass a limit of 990 and 991 raise the
// alert. The limit comes a second time as text so that a caller can choose how it reads, as
// GerarDocAnt does with 2 and "02".
void TCTeW::AlertaOcorrencias(int quantidade, int maximo, const std::string& maximoTexto, const char* id,
                              const char* tag, const char* desc)
{
    if (quantidade > maximo) Gerador.wAlerta(id, tag, desc, kMaximoOcorrencias + maximoTexto);
}

// Checks an access key after removing everything but digits. A key without digits raises nothing
// here, because whether the field may be missing is decided by the occurrence argument of the
// wCampo call that writes it. This lets callers use it for optional keys without a test of their
// own.
void TCTeW::AlertaChave(const std::string& chave, const char* id, const char* tag, const char* desc)
{
    const std::string d = OnlyNumber(chave);
    if (!d.empty() && !ValidarChave(d)) Gerador.wAlerta(id, tag, desc, kConteudoInvalido);
}

// Writes a state registration that may be missing. The last number before the value in wCampo says
// whether the field is required: 0 for an ordinary number, 1 for an exempt party. "isento" in any
// case or with outer blanks is written as "ISENTO"; anything else is reduced to its digits, so
// 110.042.490 becomes 110042490.
void TCTeW::CampoIE(const char* id, const std::string& ie, const std::string& uf)
{
    if (UpperAscii(Trim(ie)) != "ISENTO")
        Gerador.wCampo(T::tcStr, id, "IE", 0, 14, 0, OnlyNumber(ie), "Inscrição Estadual");
    else
        Gerador.wCampo(T::tcStr, id, "IE", 0, 14, 1, "ISENTO", "Inscrição Estadual");
    // The validator gets the registration as typed, not the digits written above, together with
    // the state whose rules apply. A blank value is skipped because this field is optional.
    if (Opcoes.ValidarInscricoes && !Vazio(ie) && !ValidarIE(ie, uf))
        Gerador.wAlerta(id, "IE", "Inscrição Estadual", kConteudoInvalido);
}

// Counterpart of CampoIE for places where the registration is required. An ordinary number must
// have at least 2 digits, and with validation switched on even a blank value reaches ValidarIE.
// Where the element may be absent, as for a vehicle owner, the caller tests for a blank value
// first and does not call this at all.
void TCTeW::CampoIEObrigatoria(const char* id, const std::string& ie, const std::string& uf)
{
    if (Trim(ie) != "ISENTO")
        Gerador.wCampo(T::tcStr, id, "IE", 2, 14, 1, OnlyNumber(ie), "Inscrição Estadual");
    else
        Gerador.wCampo(T::tcStr, id, "IE", 0, 14, 1, ie, "Inscrição Estadual");
    if (Opcoes.ValidarInscricoes && !ValidarIE(ie, uf))
        Gerador.wAlerta(id, "IE", "Inscrição Estadual", kConteudoInvalido);
}

// Writes the identification of a party. A foreign party gets a CNPJ of fourteen zeros under id1,
// whatever cnpjcpf contains.
void TCTeW::CampoCNPJCPFParte(const char* id1, const char* id2, const std::string& cnpjcpf, int& cPais)
{
    // cPais is a reference into the model, so the default stays there. Callers run this before
    // GrupoEndereco: an address that arrives with country 0 is then written with cPais 1058
    // instead of 0.
    if (cPais == 0) cPais = 1058;
    if (cPais == 1058)
        Gerador.wCampoCNPJCPF(id1, id2, cnpjcpf);
    else
        Gerador.wCampo(T::tcStr, id1, "CNPJ", 0, 14, 1, "00000000000000", "CNPJ(MF)");
}

// The two branches differ in width: a registration number has exactly 8 digits, while the word
// "ISENTO" has 6 characters and is declared as such. The comparison is exact, so only that
// spelling, with no outer blanks, counts as exempt.
void TCTeW::CampoRNTRC(const char* id, const std::string& rntrc)
{
    const char* desc = "Registro Nacional de Transportadores Rodoviários de Carga";
    if (rntrc != "ISENTO")
        Gerador.wCampo(T::tcStr, id, "RNTRC", 8, 8, 1, OnlyNumber(rntrc), desc);
    else
        Gerador.wCampo(T::tcStr, id, "RNTRC", 6, 6, 1, "ISENTO", desc);
}

// Writes the eight address fields shared by the party and issuer address types, under consecutive
// ids from id to id + 7. Street data comes from the address e, while municipality, name and state
// come from the adjusted copy a. The template is defined in this source file, so only code in this
// file can instantiate it for a new address type.
template <class E>
void TCTeW::CamposLogradouro(int id, int maxLogradouro, const E& e, const TEnderecoAjustado& a)
{
    // Only the street limit varies between callers: 255 characters for party addresses and 60 for
    // the issuer kind.
    Gerador.wCampo(T::tcStr, Id(id), "xLgr", 2, maxLogradouro, 1, e.xLgr, "Logradouro");
    Gerador.wCampo(T::tcStr, Id(id + 1), "nro", 1, 60, 1, e.nro, "Número do Logradouro");
    Gerador.wCampo(T::tcStr, Id(id + 2), "xCpl", 1, 60, 0, e.xCpl, "Complemento");
    Gerador.wCampo(T::tcStr, Id(id + 3), "xBairro", 2, 60, 1, e.xBairro, "Bairro");
    Gerador.wCampo(T::tcInt, Id(id + 4), "cMun", 7, 7, 1, a.cMun, "Código IBGE do município");
    if (!ValidarCodigoMunicipio(e.cMun))
        Gerador.wAlerta(Id(id + 4), "cMun", "Código IBGE do município", kConteudoInvalido);
    Gerador.wCampo(T::tcStr, Id(id + 5), "xMun", 2, 60, 1, a.xMun, "Nome do município");
    Gerador.wCampo(T::tcInt, Id(id + 6), "CEP", 8, 8, 0, e.CEP, "CEP");
    Gerador.wCampo(T::tcStr, Id(id + 7), "UF", 2, 2, 1, a.UF, "Sigla da UF");
    // Tests the adjusted state, the same one written to the field, so a foreign address is judged
    // by its "EX" and not by what the model holds.
    if (!ValidarUF(a.UF)) Gerador.wAlerta(Id(id + 7), "UF", "Sigla da UF", kConteudoInvalido);
}

// idBase is the id of the first field, and the group itself takes the one before it. With 46, as
// in GerarToma4, the group is #045, the street #046, the state #053, the country #054 and xPais
// #055, so the e-mail that follows is #056. Keep this count when adding a field, or the ids in
// alerts will point at the wrong element.
void TCTeW::GrupoEndereco(const char* tagGrupo, int idBase, TEndereco& e)
{
    const auto a = AjustarEnderecoMunicipio(e.cMun, e.xMun, e.UF, e.cPais);
    Gerador.wGrupo(tagGrupo, Id(idBase - 1));
    CamposLogradouro(idBase, 255, e, a);
    Gerador.wCampo(T::tcInt, Id(idBase + 8), "cPais", 4, 4, 0, e.cPais, "Código do País");
    Gerador.wCampo(T::tcStr, Id(idBase + 9), "xPais", 2, 60, 0, e.xPais, "Nome do País");
    Gerador.wGrupo(std::string("/") + tagGrupo);
}

// Here idBase is the id of the group and the fields start one later, unlike GrupoEndereco. With
// 102 the street is #103, the state #110 and the phone #111. This address type is always treated
// as domestic, hence the fixed 1058, and no country fields are written. GTV-e origin and
// destination use the same layout.
void TCTeW::GrupoEnderEmit(const char* tag, int idBase, const TEnderEmit& e)
{
    const auto a = AjustarEnderecoMunicipio(e.cMun, e.xMun, e.UF, 1058);
    Gerador.wGrupo(tag, Id(idBase));
    CamposLogradouro(idBase + 1, 60, e, a);
    Gerador.wCampo(T::tcStr, Id(idBase + 9), "fone", 7, 12, 0, OnlyNumber(e.fone), "Telefone");
    Gerador.wGrupo(std::string("/") + tag);
}

// --- document frame ---------------------------------------------------------------

bool TCTeW::GerarXml()
{
    TCTe& cte = *FCTe;
    // The same Gerador serves repeated calls, so it is cleared before the first group is written.
    Gerador.LimparArquivo();
    // Gerador only borrows this pointer; the model keeps ownership of the elements. It may be
    // null, which is why AjustarEnderecoMunicipio tests it before keeping a foreign place as it
    // was read.
    Gerador.ElementosLidos = cte.ElementosLidos.get();
    // The CT-e schemas (3.00a and 4.00) take a CNPJ of digits only.
    Gerador.Opcoes.AceitaCNPJAlfanumerico = false;

    bool ok = false;
    // The enum FVersaoDF selects the layout and the text versao fills the attributes. They are
    // derived separately: a number that cannot be converted falls back to the 2.00 layout, and a
    // version of zero or less is also written as "2.00". A value of 3 is written as "3.00".
    FVersaoDF = DblToVersaoCTe(ok, cte.infCTe.versao);
    if (!ok) FVersaoDF = TVersaoCTe::ve200;
    const std::string versao = cte.infCTe.versao <= 0 ? "2.00" : FormatarDecimal(cte.infCTe.versao, 2, '.');

    // stoi throws when the emission type has no numeric text. The value then stays at 1, so a key
    // can still be built.
    int tpEmis = 1;
    try {
        tpEmis = std::stoi(TpEmisToStr(cte.ide.tpEmis));
    } catch (const std::exception&) {
    }
    // The key has to exist before the groups are written: infCte carries it in Id, ide writes its
    // check digit and numeric code, and GerarInfRespTec receives it at the end.
    FChaveCTe = MontarChaveAcesso(cte.ide.cUF, cte.emit.CNPJ, cte.ide.serie, cte.ide.dhEmi, cte.ide.nCT, tpEmis,
                                  cte.ide.cCT, cte.ide.modelo);
    cte.infCTe.Id = "CTe" + FChaveCTe;
    // A model with values out of their ranges gives a malformed key: the
    // fields then keep what they can, and the checks of ide report the rest.
    if (!FChaveCTe.empty() && FChaveCTe.back() >= '0' && FChaveCTe.back() <= '9')
        cte.ide.cDV = FChaveCTe.back() - '0';
    // In the standard 44-position key the numeric code starts after 2 digits of state, 4 of year
    // and month, 14 of CNPJ, 2 of model, 3 of series, 9 of number and 1 of emission type. That
    // makes offset 35 and length 8, leaving the check digit last. The size test guarantees that
    // all eight positions exist.
    const std::string codigo = FChaveCTe.size() >= 43 ? OnlyNumber(FChaveCTe.substr(35, 8)) : std::string();
    // Copied back so that ide.cCT agrees with the code inside the key. GerarIde writes this field
    // later, so the copy must come first. Eight digits give at most 99999999, which fits in an
    // int.
    if (!codigo.empty()) cte.ide.cCT = std::stoi(codigo);

    const std::string ns = std::string("xmlns=\"") + kNameSpaceCTe + "\"";
    // A protocol number decides whether the document is wrapped in its "Proc" element. The same
    // flag opens the wrapper here and closes it at the end, so the two tests must stay identical.
    const bool comProtocolo = !Trim(cte.procCTe.nProt).empty();
    std::string raizProc = "cteProc", raiz = "CTe";
    // Models 64 and 67 have their own root names; every other model uses CTe and cteProc.
    if (modelo() == 64) {
        raizProc = "GTVeProc";
        raiz = "GTVe";
    } else if (modelo() == 67) {
        raizProc = "cteOSProc";
        raiz = "CTeOS";
    }
    if (comProtocolo) Gerador.wGrupo(raizProc + " versao=\"" + versao + "\" " + ns);
    // The CTe root carries only the namespace, while GTVe and CTeOS also take the version. In all
    // three cases infCte repeats the version.
    if (raiz == "CTe")
        Gerador.wGrupo("CTe " + ns);
    else
        Gerador.wGrupo(raiz + " " + ns + " versao=\"" + versao + "\"");

    Gerador.wGrupo("infCte versao=\"" + versao + "\" Id=\"" + cte.infCTe.Id + "\"");
    GerarInfCTe();
    Gerador.wGrupo("/infCte");

    // The QR code group stands between infCte and the signature, outside the element that the
    // signature refers to.
    if (!Trim(cte.infCTeSupl.qrCodCTe).empty()) {
        Gerador.wGrupo("infCTeSupl");
        Gerador.wCampo(T::tcStr, "#196", "qrCodCTe", 50, 1000, 1, cte.infCTeSupl.qrCodCTe,
                       "Texto com o QR-Code impresso no DACTE");
        Gerador.wGrupo("/infCTeSupl");
    }

    const auto& sig = cte.signature;
    // The three signature values are judged together. "Signed" needs all of them and "unsigned"
    // needs none, so a signature with only one or two values counts as neither. In that case both
    // conditional modes below leave the signature out.
    const bool assinada = !Trim(sig.DigestValue).empty() && !Trim(sig.SignatureValue).empty() &&
                          !Trim(sig.X509Certificate).empty();
    const bool semAssinatura = Trim(sig.DigestValue).empty() && Trim(sig.SignatureValue).empty() &&
                               Trim(sig.X509Certificate).empty();
    bool gerarAssinatura = false;
    switch (Opcoes.GerarTagAssinatura) {
    case TdfeTagAssinatura::taSempre: gerarAssinatura = true; break;
    case TdfeTagAssinatura::taNunca: gerarAssinatura = false; break;
    case TdfeTagAssinatura::taSomenteSeAssinada: gerarAssinatura = assinada; break;
    case TdfeTagAssinatura::taSomenteParaNaoAssinada: gerarAssinatura = semAssinatura; break;
    }
    if (gerarAssinatura) {
        // The reference must name the Id attribute of infCte. That Id is "CTe" followed by the
        // key, so taking the digits and putting "#CTe" in front gives the same name with a "#".
        cte.signature.URI = "#CTe" + OnlyNumber(cte.infCTe.Id);
        cte.signature.GerarXMLEm(Gerador);
    }

    // The document root closes before the protocol is written, because the protocol is a sibling
    // of the document inside the wrapper.
    Gerador.wGrupo("/" + raiz);

    if (comProtocolo) {
        const auto& p = cte.procCTe;
        // The protocol comes as ready-made XML text, so it is added as it is instead of field by
        // field. The last argument tells whether the protocol has an Id of its own.
        Gerador.wTexto(TextoProtCTe(p, versao, DataHoraComFusoUF(p.dhRecbto), !Trim(p.Id).empty()));
        Gerador.wGrupo("/" + raizProc);
    }

    Gerador.gtAjustarRegistros(cte.infCTe.Id);
    return Gerador.ListaDeAlertas.empty();
}

// Fixes the order of the groups, which an XML schema sequence makes part of the format. Model 67
// has a single payer in place of sender, shipper, receiver and recipient. Model 64 keeps sender
// and recipient but replaces values, taxes and normal content by origin, destination and the
// transported valuables.
void TCTeW::GerarInfCTe()
{
    GerarIde();
    GerarCompl();
    GerarEmit();
    if (modelo() == 67) GerarTomaOS();
    if (modelo() != 67) GerarRem();
    if (modelo() != 64 && modelo() != 67) {
        GerarExped();
        GerarReceb();
    }
    if (modelo() != 67) GerarDest();
    if (modelo() == 64) {
        GerarOrigem();
        GerarDestino();
        GerarDetGTV();
    } else {
        GerarvPrest();
        GerarImp();
        // The normal, complement and annulment groups are called one after another, but each
        // returns at once unless ide.tpCTe is its own type. At most one of them is therefore
        // written for a document.
        GerarInfCTeNorm();
        GerarInfCteComp();
        if (antesDe400()) GerarInfCteAnu();
    }
    GerarAutXML();
    if (v300ouMais()) GerarInfRespTec();
}

// --- identification ------------------------------------------------------------

void TCTeW::GerarIde()
{
    TIde& ide = FCTe->ide;
    const int mod = modelo();
    Gerador.wGrupo("ide", "#004");
    Gerador.wCampo(T::tcInt, "#005", "cUF", 2, 2, 1, ide.cUF, "Código IBGE da UF");
    if (!ValidarCodigoUF(ide.cUF)) Gerador.wAlerta("#005", "cUF", "Código IBGE da UF", kConteudoInvalido);
    // Leading zeros are part of the code: 123 is written as "00000123", matching the eight
    // positions it has in the access key.
    Gerador.wCampo(T::tcStr, "#006", "cCT", 8, 8, 1, PoemZeros(ide.cCT, 8), "Código do Documento Fiscal");
    Gerador.wCampo(T::tcInt, "#007", "CFOP", 4, 4, 1, ide.CFOP, "CFOP");
    Gerador.wCampo(T::tcStr, "#008", "natOp", 1, 60, 1, ide.natOp, "Descrição da Natureza da Operação");
    if (!v300ouMais())
        Gerador.wCampo(T::tcStr, "#009", "forPag", 1, 1, 1, FormaPagamentoToStr(ide.forPag),
                       "Indicador da forma de pagamento");
    Gerador.wCampo(T::tcInt, "#010", "mod", 2, 2, 1, ide.modelo, "Modelo do Documento Fiscal");
    Gerador.wCampo(T::tcInt, "#011", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal");
    Gerador.wCampo(T::tcInt, "#012", "nCT", 1, 9, 1, ide.nCT, "Numero do Documento Fiscal");
    // From 3.00 on the date carries its UTC offset and takes 25 characters. The older layout has
    // only local date and time, 19 characters, and any offset in the model is left out.
    if (v300ouMais())
        Gerador.wCampo(T::tcStr, "#013", "dhEmi", 25, 25, 1, DataHoraComFusoUF(ide.dhEmi), "Data de emissão");
    else
        Gerador.wCampo(T::tcDatHor, "#013", "dhEmi", 19, 19, 1, ide.dhEmi.Valor, "Data de emissão");
    Gerador.wCampo(T::tcStr, "#014", "tpImp", 1, 1, 1, TpImpToStr(ide.tpImp),
                   "Formato de Impressão do Documento Auxiliar");
    Gerador.wCampo(T::tcStr, "#015", "tpEmis", 1, 1, 1, TpEmisToStr(ide.tpEmis), "Tipo de Emissão");
    Gerador.wCampo(T::tcInt, "#016", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
    Gerador.wCampo(T::tcStr, "#017", "tpAmb", 1, 1, 1, TpAmbToStr(ide.tpAmb), "Identificação do Ambiente");
    Gerador.wCampo(T::tcStr, "#018", "tpCTe", 1, 1, 1, TipoCTeToStr(ide.tpCTe), "Tipo do Conhecimento");
    if (mod != 64)
        Gerador.wCampo(T::tcStr, "#019", "procEmi", 1, 1, 1, procEmiToStr(ide.procEmi),
                       "Processo de emissão do DF-e");
    Gerador.wCampo(T::tcStr, "#020", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão");
    if (v300ouMais() && mod == 57 && ide.indGlobalizado == TIndicador::tiSim)
        Gerador.wCampo(T::tcStr, "#020", "indGlobalizado", 1, 1, 0, "1", "Indicador de CT-e Globalizado");
    if (!v300ouMais()) {
        Gerador.wCampo(T::tcStr, "#021", "refCTE", 44, 44, 0, OnlyNumber(ide.refCTe),
                       "Chave de acesso do CT-e referenciado");
        AlertaChave(ide.refCTe, "#021", "refCTE", "Chave de acesso do CT-e referenciado");
    }
    const char* descMun = "Código do Município onde o CT-e está sendo emitido";
    Gerador.wCampo(T::tcInt, "#022", "cMunEnv", 7, 7, 1, ide.cMunEnv, descMun);
    if (!ValidarCodigoMunicipio(ide.cMunEnv)) Gerador.wAlerta("#022", "cMunEnv", descMun, kConteudoInvalido);
    Gerador.wCampo(T::tcStr, "#023", "xMunEnv", 2, 60, 1, ide.xMunEnv, "Nome do município");
    Gerador.wCampo(T::tcStr, "#024", "UFEnv", 2, 2, 1, ide.UFEnv, "Sigla da UF");
    if (!ValidarUF(ide.UFEnv)) Gerador.wAlerta("#024", "UFEnv", "Sigla da UF", kConteudoInvalido);
    Gerador.wCampo(T::tcStr, "#025", "modal", 2, 2, 1, TpModalToStr(ide.modal), "Tipo de Modal");
    Gerador.wCampo(T::tcStr, "#026", "tpServ", 1, 1, 1, TipoServicoToStr(ide.tpServ), "Tipo do Serviço");
    // Model 67 has the payer's registration indicator here, before the start and end of the trip.
    // Models 57 and 64 have the same element further down, after the pickup fields.
    if (mod == 67 && v300ouMais())
        Gerador.wCampo(T::tcStr, "#035", "indIEToma", 1, 1, 1, indIEDestToStr(ide.indIEToma),
                       "Indicador de I.E. do tomador");
    if (mod != 64) {
        // Start and end of the trip are required in model 57 only. In model 67 they may be
        // missing, so they are written as optional and their codes and states are not checked.
        // Model 64 does not have them.
        const int occ = mod == 57 ? 1 : 0;
        Gerador.wCampo(T::tcInt, "#027", "cMunIni", 7, 7, occ, ide.cMunIni, descMun);
        if (mod == 57 && !ValidarCodigoMunicipio(ide.cMunIni))
            Gerador.wAlerta("#027", "cMunIni", descMun, kConteudoInvalido);
        Gerador.wCampo(T::tcStr, "#028", "xMunIni", 2, 60, occ, ide.xMunIni, "Nome do município");
        Gerador.wCampo(T::tcStr, "#029", "UFIni", 2, 2, occ, ide.UFIni, "Sigla da UF");
        if (mod == 57 && !ValidarUF(ide.UFIni)) Gerador.wAlerta("#029", "UFIni", "Sigla da UF", kConteudoInvalido);
        Gerador.wCampo(T::tcInt, "#030", "cMunFim", 7, 7, occ, ide.cMunFim, descMun);
        if (mod == 57 && !ValidarCodigoMunicipio(ide.cMunFim))
            Gerador.wAlerta("#030", "cMunFim", descMun, kConteudoInvalido);
        Gerador.wCampo(T::tcStr, "#031", "xMunFim", 2, 60, occ, ide.xMunFim, "Nome do município");
        Gerador.wCampo(T::tcStr, "#032", "UFFim", 2, 2, occ, ide.UFFim, "Sigla da UF");
        if (mod == 57 && !ValidarUF(ide.UFFim)) Gerador.wAlerta("#032", "UFFim", "Sigla da UF", kConteudoInvalido);
    }
    if (mod == 57) {
        Gerador.wCampo(T::tcStr, "#033", "retira", 1, 1, 1, RetiraToStr(ide.retira), "Recebedor retira na Filial?");
        Gerador.wCampo(T::tcStr, "#034", "xDetRetira", 1, 160, 0, ide.xDetRetira, "Detalhes da Retirada");
    }
    if ((mod == 57 || mod == 64) && v300ouMais())
        Gerador.wCampo(T::tcStr, "#035", "indIEToma", 1, 1, 1, indIEDestToStr(ide.indIEToma),
                       "Indicador de I.E. do tomador");
    // The planned departure and arrival exist only in model 64. They have no form without an
    // offset, whatever the layout version.
    if (mod == 64) {
        Gerador.wCampo(T::tcStr, "#013", "dhSaidaOrig", 25, 25, 1, DataHoraComFusoUF(ide.dhSaidaOrig),
                       "Data de emissão");
        Gerador.wCampo(T::tcStr, "#013", "dhChegadaDest", 25, 25, 1, DataHoraComFusoUF(ide.dhChegadaDest),
                       "Data de emissão");
    }
    if (mod == 57 || mod == 64) {
        // The payer is either one of the parties already in the document, named by a code in
        // GerarToma3, or a third party described in full by GerarToma4. With a third-party name
        // present only the full form is written; with neither name nor registration only the code
        // is.
        if (Vazio(ide.toma4.xNome)) GerarToma3();
        if (!Vazio(ide.toma4.IE) || !Vazio(ide.toma4.xNome)) GerarToma4();
    }
    if (mod == 67) GerarInfPercurso();
    // Entry into contingency is written for this one emission type. A time or reason left in the
    // model has no effect under the others.
    if (ide.tpEmis == TdfeTipoEmissao::teFSDA) {
        if (v300ouMais())
            Gerador.wCampo(T::tcStr, "#057", "dhCont", 25, 25, 1, DataHoraComFusoUF(ide.dhCont),
                           "Data e Hora da entrada em contingência");
        else
            Gerador.wCampo(T::tcDatHor, "#057", "dhCont", 19, 19, 1, ide.dhCont.Valor,
                           "Data e Hora da entrada em contingência");
        Gerador.wCampo(T::tcStr, "#058", "xJust", 15, 256, 1, ide.xJust, "Justificativa da entrada em contingência");
    }
    Gerador.wGrupo("/ide");
}

// The same element has three names: "toma03" before 3.00, "toma3" from 3.00 on, and plain "toma"
// for model 64 from 3.00 on.
void TCTeW::GerarToma3()
{
    std::string tag = "toma03";
    if (v300ouMais()) tag = modelo() == 64 ? "toma" : "toma3";
    Gerador.wGrupo(tag, "#035");
    Gerador.wCampo(T::tcStr, "#036", "toma", 1, 1, 1, TomadorToStr(FCTe->ide.toma03.Toma), "Tomador do Serviço");
    Gerador.wGrupo("/" + tag);
}

void TCTeW::GerarToma4()
{
    TToma4& t = FCTe->ide.toma4;
    const std::string tag = modelo() == 64 ? "tomaTerceiro" : "toma4";
    Gerador.wGrupo(tag, "#037");
    Gerador.wCampo(T::tcStr, "#038", "toma", 1, 1, 1, TomadorToStr(t.toma), "Tomador do Serviço");
    // May set the payer's country to 1058, which is why t is not const and why the address group
    // is written only afterwards.
    CampoCNPJCPFParte("#039", "#040", t.CNPJCPF, t.enderToma.cPais);
    CampoIE("#041", t.IE, t.enderToma.UF);
    Gerador.wCampo(T::tcStr, "#042", "xNome", 2, 60, 1, t.xNome, "Razão social ou Nome");
    Gerador.wCampo(T::tcStr, "#043", "xFant", 2, 60, 0, t.xFant, "Nome fantasia");
    Gerador.wCampo(T::tcStr, "#044", "fone", 7, 12, 0, OnlyNumber(t.fone), "Telefone");
    GrupoEndereco("enderToma", 46, t.enderToma);
    Gerador.wCampo(T::tcStr, "#056", "email", 1, 60, 0, t.email, "Endereço de E-mail");
    Gerador.wGrupo("/" + tag);
}

// Writes the states crossed along the way, one group for each. A list above 25 is written in full
// and then reported.
void TCTeW::GerarInfPercurso()
{
    auto& lista = FCTe->ide.infPercurso;
    for (auto& item : lista) {
        Gerador.wGrupo("infPercurso", "#023");
        Gerador.wCampo(T::tcStr, "#024", "UFPer", 2, 2, 1, item.UFPer, "Sigla da UF do percurso do veículo");
        Gerador.wGrupo("/infPercurso");
    }
    AlertaOcorrencias(lista.Count(), 25, "25", "#023", "infPercurso", "");
}

// --- complementary data --------------------------------------------------------

void TCTeW::GerarCompl()
{
    TCompl& c = FCTe->compl_;
    const int mod = modelo();
    bool conteudo = !Vazio(c.xCaracAd) || !Vazio(c.xCaracSer) || !Vazio(c.xEmi) || !Vazio(c.xObs) ||
                    c.ObsCont.Count() > 0 || c.ObsFisco.Count() > 0;
    const bool temFluxo = !Vazio(c.fluxo.xOrig) || !Vazio(c.fluxo.xDest) || !Vazio(c.fluxo.xRota) ||
                          c.fluxo.pass.Count() > 0;
    // The delivery schedule counts only when both the date type and the time type are informed.
    // With just one of them no Entrega group is written.
    const bool temEntrega = c.Entrega.TipoData != TcteTipoDataPeriodo::tdNaoInformado &&
                            c.Entrega.TipoHora != TcteTipoHorarioIntervalo::thNaoInformado;
    // Route flow counts for models 57 and 67, and delivery and freight calculation places for 57
    // alone. In another model those values neither open the group nor get written.
    if (mod == 57 || mod == 67) conteudo = conteudo || temFluxo;
    if (mod == 57) conteudo = conteudo || temEntrega || !Vazio(c.origCalc) || !Vazio(c.destCalc);
    if (!conteudo) return;

    Gerador.wGrupo("compl", "#059");
    Gerador.wCampo(T::tcStr, "#060", "xCaracAd", 1, 15, 0, c.xCaracAd, "Caracteristica adicional do transporte");
    Gerador.wCampo(T::tcStr, "#061", "xCaracSer", 1, 30, 0, c.xCaracSer, "Caracteristica adicional do serviço");
    Gerador.wCampo(T::tcStr, "#062", "xEmi", 1, 20, 0, c.xEmi, "Funcionário emissor do CTe");
    if ((mod == 57 || mod == 67) && temFluxo) GerarFluxo();
    if (mod == 57 && temEntrega) GerarEntrega();
    if (mod == 57) {
        Gerador.wCampo(T::tcStr, "#088", "origCalc", 2, 40, 0, c.origCalc,
                       "Município origem para efeito de cálculo do frete");
        Gerador.wCampo(T::tcStr, "#089", "destCalc", 2, 40, 0, c.destCalc,
                       "Município destino para efeito de cálculo do frete");
    }
    Gerador.wCampo(T::tcStr, "#090", "xObs", 1, 2000, 0, c.xObs, "Observação");
    GerarObs("ObsCont", 91, c.ObsCont, 160, "Observações de interesse do Contribuite");
    GerarObs("ObsFisco", 94, c.ObsFisco, 60, "Observações de interesse do Fisco");
    Gerador.wGrupo("/compl");
}

// The passages stand between origin and destination, so the loop cannot be moved to the end of the
// method.
void TCTeW::GerarFluxo()
{
    TFluxo& f = FCTe->compl_.fluxo;
    Gerador.wGrupo("fluxo", "#063");
    Gerador.wCampo(T::tcStr, "#064", "xOrig", 1, 60, 0, f.xOrig, "Sigla ou código interno de Origem");
    for (auto& p : f.pass) {
        Gerador.wGrupo("pass", "#065");
        Gerador.wCampo(T::tcStr, "#066", "xPass", 1, 15, 1, p.xPass, "Sigla ou código interno da Passagem");
        Gerador.wGrupo("/pass");
    }
    AlertaOcorrencias(f.pass.Count(), 990, "990", "#065", "pass", "Passagens");
    Gerador.wCampo(T::tcStr, "#067", "xDest", 1, 60, 0, f.xDest, "Sigla ou código interno do Destino");
    Gerador.wCampo(T::tcStr, "#068", "xRota", 1, 10, 0, f.xRota, "Código da Rota de Entrega");
    Gerador.wGrupo("/fluxo");
}

// Writes one date group and one time group, selected by TipoData and TipoHora. The code inside the
// group is read from the chosen part, not from the selector, so whoever fills the model must set
// both: with tdNaData, comData.tpPer has to say the same. GerarCompl calls this only when both
// selectors are informed.
void TCTeW::GerarEntrega()
{
    TEntrega& e = FCTe->compl_.Entrega;
    const char* descPer = "Tipo de data/período programado para entrega";
    const char* descHor = "Tipo de hora para entrega";
    Gerador.wGrupo("Entrega", "#069");
    switch (e.TipoData) {
    case TcteTipoDataPeriodo::tdSemData:
        Gerador.wGrupo("semData", "#070");
        Gerador.wCampo(T::tcStr, "#071", "tpPer", 1, 1, 1, TipoDataPeriodoToStr(e.semData.tpPer), descPer);
        Gerador.wGrupo("/semData");
        break;
    // On, until and from a date share one group, because each needs a single date. Only the code
    // in tpPer tells them apart.
    case TcteTipoDataPeriodo::tdNaData:
    case TcteTipoDataPeriodo::tdAteData:
    case TcteTipoDataPeriodo::tdApartirData:
        Gerador.wGrupo("comData", "#072");
        Gerador.wCampo(T::tcStr, "#073", "tpPer", 1, 1, 1, TipoDataPeriodoToStr(e.comData.tpPer), descPer);
        Gerador.wCampo(T::tcDat, "#074", "dProg", 10, 10, 1, e.comData.dProg, "Data programada");
        Gerador.wGrupo("/comData");
        break;
    case TcteTipoDataPeriodo::tdNoPeriodo:
        Gerador.wGrupo("noPeriodo", "#075");
        Gerador.wCampo(T::tcStr, "#076", "tpPer", 1, 1, 1, TipoDataPeriodoToStr(e.noPeriodo.tpPer), descPer);
        Gerador.wCampo(T::tcDat, "#077", "dIni", 10, 10, 1, e.noPeriodo.dIni, "Data inicial");
        Gerador.wCampo(T::tcDat, "#078", "dFim", 10, 10, 1, e.noPeriodo.dFim, "Data final");
        Gerador.wGrupo("/noPeriodo");
        break;
    default: break;
    }
    switch (e.TipoHora) {
    case TcteTipoHorarioIntervalo::thSemHorario:
        Gerador.wGrupo("semHora", "#079");
        Gerador.wCampo(T::tcStr, "#080", "tpHor", 1, 1, 1, TipoHorarioIntervaloToStr(e.semHora.tpHor), descHor);
        Gerador.wGrupo("/semHora");
        break;
    // As with dates, at, until and from a time share the single-time group and differ only by
    // tpHor.
    case TcteTipoHorarioIntervalo::thNoHorario:
    case TcteTipoHorarioIntervalo::thAteHorario:
    case TcteTipoHorarioIntervalo::thApartirHorario:
        Gerador.wGrupo("comHora", "#081");
        Gerador.wCampo(T::tcStr, "#082", "tpHor", 1, 1, 1, TipoHorarioIntervaloToStr(e.comHora.tpHor), descHor);
        Gerador.wCampo(T::tcStr, "#083", "hProg", 8, 8, 1, TextoHora(e.comHora.hProg), "Hora programada");
        Gerador.wGrupo("/comHora");
        break;
    case TcteTipoHorarioIntervalo::thNoIntervalo:
        Gerador.wGrupo("noInter", "#084");
        Gerador.wCampo(T::tcStr, "#085", "tpHor", 1, 1, 1, TipoHorarioIntervaloToStr(e.noInter.tpHor), descHor);
        Gerador.wCampo(T::tcStr, "#086", "hIni", 8, 8, 1, TextoHora(e.noInter.hIni), "Hora inicial");
        Gerador.wCampo(T::tcStr, "#087", "hFim", 8, 8, 1, TextoHora(e.noInter.hFim), "Hora final");
        Gerador.wGrupo("/noInter");
        break;
    default: break;
    }
    Gerador.wGrupo("/Entrega");
}

// The observation groups (ObsCont, ObsFisco), each at idLista + 1. The field
// name travels in an attribute: it is escaped like any text of the document,
// so a quote or a bracket typed by the user cannot break the XML.
void TCTeW::GerarObs(const char* tag, int idLista, TObsContCollection& lista, int maxTexto, const char* desc)
{
    for (auto& o : lista) {
        std::string campo = LimparTextoXml(Gerador.Opcoes.RetirarEspacos, o.xCampo, Gerador.Opcoes.RetirarAcentos,
                                           Gerador.Opcoes.QuebraLinha, true);
        // The field name as the read document wrote it, while it is unchanged.
        if (const std::string* lido = Gerador.AtributoLido(tag, "xCampo"); lido && Trim(*lido) == Trim(o.xCampo))
            campo = LimparTextoXml(false, *lido, false, "\n", false);
        Gerador.wGrupo(std::string(tag) + " xCampo=\"" + campo + "\"", Id(idLista + 1));
        Gerador.wCampo(T::tcStr, Id(idLista + 2), "xTexto", 1, maxTexto, 1, o.xTexto, desc);
        Gerador.wGrupo(std::string("/") + tag);
    }
    AlertaOcorrencias(lista.Count(), 10, "10", Id(idLista).c_str(), tag, desc);
}

// --- issuer and parties ------------------------------------------------------------

void TCTeW::GerarEmit()
{
    TEmit& e = FCTe->emit;
    Gerador.wGrupo("emit", "#097");
    Gerador.wCampoCNPJ("#098", e.CNPJ, 1058, true);
    Gerador.wCampo(T::tcStr, "#099", "IE", 2, 14, 1, OnlyNumber(e.IE), "Inscrição Estadual");
    if (Opcoes.ValidarInscricoes && !ValidarIE(e.IE, e.enderEmit.UF))
        Gerador.wAlerta("#099", "IE", "Inscrição Estadual", kConteudoInvalido);
    // The substitute registration exists only in model 57 from 3.00 on.
    if (v300ouMais() && modelo() == 57)
        Gerador.wCampo(T::tcStr, "#100", "IEST", 2, 14, 0, OnlyNumber(e.IEST),
                       "Inscrição Estadual do Substituto tributário");
    Gerador.wCampo(T::tcStr, "#101", "xNome", 2, 60, 1, e.xNome, "Razão social ou Nome");
    Gerador.wCampo(T::tcStr, "#102", "xFant", 2, 60, 0, e.xFant, "Nome fantasia");
    GrupoEnderEmit("enderEmit", 102, e.enderEmit);
    // Layout 3.00 has no CRT: the published 3.00 schema refuses the element,
    // so it is left out there even when the company's regime is known.
    if (modelo() != 64 && FVersaoDF != TVersaoCTe::ve300)
        Gerador.wCampo(T::tcStr, "#", "CRT", 1, 1, antesDe400() ? 0 : 1, CRTToStr(e.CRT),
                       "Código do Regime Tributário");
    Gerador.wGrupo("/emit");
}

namespace {

// The fixed name for test documents has two spellings, "CT-E" and "CTE". The hyphen is used before
// 4.00 and, in any layout, for state code 51. So 4.00 with state 35 gives "CTE EMITIDO...", and
// 4.00 with state 51 gives "CT-E EMITIDO...".
std::string NomeHomologacao(bool antesDe400, int cUF)
{
    if (antesDe400 || cUF == 51) return "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
    return "CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
}

} // namespace

// Writes the payer of model 67. The group depends on registration and name, not on CNPJ/CPF as in
// AbrirParte, and the name is written as it stands in the test environment too.
void TCTeW::GerarTomaOS()
{
    TToma& t = FCTe->toma;
    if (Vazio(t.IE) && Vazio(t.xNome)) return;
    Gerador.wGrupo("toma", "#063");
    // Besides writing the document number, this turns country 0 into 1058. INSSObrigatorio reads
    // that country later, while the taxes are written, so the payer has to come before GerarImp.
    CampoCNPJCPFParte("#064", "#065", t.CNPJCPF, t.enderToma.cPais);
    CampoIE("#067", t.IE, t.enderToma.UF);
    Gerador.wCampo(T::tcStr, "#068", "xNome", 2, 60, 1, t.xNome, "Razão social ou Nome");
    Gerador.wCampo(T::tcStr, "#069", "xFant", 2, 60, 0, t.xFant, "Nome fantasia");
    Gerador.wCampo(T::tcStr, "#070", "fone", 7, 12, 0, OnlyNumber(t.fone), "Telefone");
    GrupoEndereco("enderToma", 72, t.enderToma);
    Gerador.wCampo(T::tcStr, "#082", "email", 1, 60, 0, t.email, "Endereço de E-mail");
    Gerador.wGrupo("/toma");
}

// Opens a party's group (rem, exped, receb, dest) at its id and writes the
// fields it opens with under the ids that follow: CNPJ or CPF, IE and the
// name, which in homologation is the fixed test-environment text. A party
// with neither CNPJ/CPF nor name is left out: false, nothing written.
bool TCTeW::AbrirParte(const char* tag, int idGrupo, const std::string& CNPJCPF, const std::string& IE,
                       const std::string& xNome, TEndereco& ender)
{
    // When this returns true the group is open and the caller must close it. When it returns false
    // the caller must return at once, or the following fields would land in the enclosing group.
    if (Vazio(CNPJCPF) && Vazio(xNome)) return false;
    const bool homolog = FCTe->ide.tpAmb == TdfeTipoAmbiente::taHomologacao;
    Gerador.wGrupo(tag, Id(idGrupo));
    // ender is changed here when its country is 0, and the caller then passes the same object to
    // GrupoEndereco. With idGrupo 112 the ids are #113 for CNPJ, #114 for CPF, #115 for the
    // registration and #116 for the name, so the caller goes on at #117.
    CampoCNPJCPFParte(Id(idGrupo + 1).c_str(), Id(idGrupo + 2).c_str(), CNPJCPF, ender.cPais);
    CampoIE(Id(idGrupo + 3).c_str(), IE, ender.UF);
    Gerador.wCampo(T::tcStr, Id(idGrupo + 4), "xNome", 2, 60, 1,
                   homolog ? NomeHomologacao(antesDe400(), FCTe->ide.cUF) : xNome, "Razão social ou Nome");
    return true;
}

// Writes the sender, the only party opened by AbrirParte that also has a trade name. The address
// fields take #120 to #129, which leaves #130 for the e-mail.
void TCTeW::GerarRem()
{
    TRem& p = FCTe->rem;
    if (!AbrirParte("rem", 112, p.CNPJCPF, p.IE, p.xNome, p.enderReme)) return;
    Gerador.wCampo(T::tcStr, "#117", "xFant", 2, 60, 0, p.xFant, "Nome fantasia");
    Gerador.wCampo(T::tcStr, "#118", "fone", 7, 12, 0, OnlyNumber(p.fone), "Telefone");
    GrupoEndereco("enderReme", 120, p.enderReme);
    Gerador.wCampo(T::tcStr, "#130", "email", 1, 60, 0, p.email, "Endereço de E-mail");
    Gerador.wGrupo("/rem");
}

// Writes the party that hands over the cargo, when it is filled in. Opening at 142 uses the ids up
// to #146, so the phone is #147 and the address group #148.
void TCTeW::GerarExped()
{
    TExped& p = FCTe->exped;
    if (!AbrirParte("exped", 142, p.CNPJCPF, p.IE, p.xNome, p.enderExped)) return;
    Gerador.wCampo(T::tcStr, "#147", "fone", 7, 12, 0, OnlyNumber(p.fone), "Telefone");
    GrupoEndereco("enderExped", 149, p.enderExped);
    Gerador.wCampo(T::tcStr, "#159", "email", 1, 60, 0, p.email, "Endereço de E-mail");
    Gerador.wGrupo("/exped");
}

// Same shape as GerarExped with ids starting at 160. GerarInfCTe calls neither of them for models
// 64 and 67.
void TCTeW::GerarReceb()
{
    TReceb& p = FCTe->receb;
    if (!AbrirParte("receb", 160, p.CNPJCPF, p.IE, p.xNome, p.enderReceb)) return;
    Gerador.wCampo(T::tcStr, "#165", "fone", 7, 12, 0, OnlyNumber(p.fone), "Telefone");
    GrupoEndereco("enderReceb", 167, p.enderReceb);
    Gerador.wCampo(T::tcStr, "#177", "email", 1, 60, 0, p.email, "Endereço de E-mail");
    Gerador.wGrupo("/receb");
}

// Writes the recipient. The SUFRAMA registration exists only here among the parties and moves the
// address ids one further than in the receiver: #184 is the registration, #185 the address group
// and #196 the e-mail.
void TCTeW::GerarDest()
{
    TDest& p = FCTe->dest;
    if (!AbrirParte("dest", 178, p.CNPJCPF, p.IE, p.xNome, p.enderDest)) return;
    Gerador.wCampo(T::tcStr, "#183", "fone", 7, 12, 0, OnlyNumber(p.fone), "Telefone");
    Gerador.wCampo(T::tcStr, "#184", "ISUF", 8, 9, 0, p.ISUF, "Inscrição na SUFRAMA");
    // An optional registration is checked only when present, otherwise each recipient without one
    // would raise an alert.
    if (Opcoes.ValidarInscricoes && !Vazio(p.ISUF) && !ValidarISUF(p.ISUF))
        Gerador.wAlerta("#184", "ISUF", "Inscrição na SUFRAMA", kConteudoInvalido);
    GrupoEndereco("enderDest", 186, p.enderDest);
    Gerador.wCampo(T::tcStr, "#196", "email", 1, 60, 0, p.email, "Endereço de E-mail");
    Gerador.wGrupo("/dest");
}

// --- values and taxes ------------------------------------------------------------

void TCTeW::GerarvPrest()
{
    TVPrest& v = FCTe->vPrest;
    Gerador.wGrupo("vPrest", "#208");
    Gerador.wCampo(T::tcDe2, "#209", "vTPrest", 1, 15, 1, v.vTPrest, "Valor total da prestação do serviço");
    Gerador.wCampo(T::tcDe2, "#210", "vRec", 1, 15, 1, v.vRec, "Valor a Receber");
    GerarComp();
    Gerador.wGrupo("/vPrest");
}

// Lists the parts that make up the price. A part needs both a name and a value other than zero to
// be written; otherwise it survives only when the document was read with that group, so that
// writing it again does not lose it.
void TCTeW::GerarComp()
{
    for (auto& c : FCTe->vPrest.Comp) {
        // A component of zero is left out, unless the document read had it.
        if ((Vazio(c.xNome) || c.vComp == trandor::Currency{}) && !Gerador.GrupoLido("Comp")) continue;
        Gerador.wGrupo("Comp", "#211");
        Gerador.wCampo(T::tcStr, "#212", "xNome", 1, 15, 1, c.xNome, "Nome do Componente");
        Gerador.wCampo(T::tcDe2, "#213", "vComp", 1, 15, 1, c.vComp, "Valor do Componente");
        Gerador.wGrupo("/Comp");
    }
}

// The shared tax at destination comes after the free text for the tax office, and the federal
// taxes exist only in model 67 from 3.00 on.
void TCTeW::GerarImp()
{
    TImp& i = FCTe->imp;
    Gerador.wGrupo("imp", "#214");
    GerarICMS();
    Gerador.wCampo(T::tcDe2, "#250", "vTotTrib", 1, 15, 0, i.vTotTrib, "Valor do Componente");
    Gerador.wCampo(T::tcStr, "#251", "infAdFisco", 1, 2000, 0, i.infAdFisco,
                   "Informações adicionais de interesse do Fisco");
    GerarICMSUFFim();
    if (v300ouMais() && modelo() == 67) GerarInfTribFed();
    Gerador.wGrupo("/imp");
}

// SituTrib picks one tax group, and each group reads its own structure in the model, including its
// CST. Whoever fills the model must therefore set SituTrib and the CST of the matching structure
// together. The optional fields are the reductions in ICMS90 and ICMSOutraUF and the credits in
// ICMS60 and ICMS90.
void TCTeW::GerarICMS()
{
    TICMS& icms = FCTe->imp.ICMS;
    const char* dCST = "Código da situação tributária ";
    const char* dRed = "Percentual da Redução de BC";
    const char* dBC = "Valor da BC do ICMS";
    const char* dAliq = "Alíquota do imposto";
    const char* dICMS = "Valor do ICMS";
    const char* dCred = "Valor do Crédito outorgado/presumido";
    Gerador.wGrupo("ICMS", "#215");
    switch (icms.SituTrib) {
    case TdfeCSTIcms::cst00:
        Gerador.wGrupo("ICMS00", "#216");
        Gerador.wCampo(T::tcStr, "#217", "CST", 2, 2, 1, CSTICMSToStr(icms.ICMS00.CST), dCST);
        Gerador.wCampo(T::tcDe2, "#218", "vBC", 1, 15, 1, icms.ICMS00.vBC, dBC);
        Gerador.wCampo(T::tcDe2, "#219", "pICMS", 1, 5, 1, icms.ICMS00.pICMS, dAliq);
        Gerador.wCampo(T::tcDe2, "#220", "vICMS", 1, 15, 1, icms.ICMS00.vICMS, dICMS);
        Gerador.wGrupo("/ICMS00");
        break;
    case TdfeCSTIcms::cst20:
        Gerador.wGrupo("ICMS20", "#221");
        Gerador.wCampo(T::tcStr, "#222", "CST", 2, 2, 1, CSTICMSToStr(icms.ICMS20.CST), dCST);
        Gerador.wCampo(T::tcDe2, "#223", "pRedBC", 1, 5, 1, icms.ICMS20.pRedBC, dRed);
        Gerador.wCampo(T::tcDe2, "#224", "vBC", 1, 15, 1, icms.ICMS20.vBC, dBC);
        Gerador.wCampo(T::tcDe2, "#225", "pICMS", 1, 5, 1, icms.ICMS20.pICMS, dAliq);
        Gerador.wCampo(T::tcDe2, "#226", "vICMS", 1, 15, 1, icms.ICMS20.vICMS, dICMS);
        Gerador.wGrupo("/ICMS20");
        break;
    // Three situations share the group ICMS45, which has nothing but the code. That code is what
    // tells 40, 41 and 51 apart.
    case TdfeCSTIcms::cst40:
    case TdfeCSTIcms::cst41:
    case TdfeCSTIcms::cst51:
        Gerador.wGrupo("ICMS45", "#227");
        Gerador.wCampo(T::tcStr, "#228", "CST", 2, 2, 1, CSTICMSToStr(icms.ICMS45.CST), dCST);
        Gerador.wGrupo("/ICMS45");
        break;
    case TdfeCSTIcms::cst60:
        Gerador.wGrupo("ICMS60", "#229");
        Gerador.wCampo(T::tcStr, "#230", "CST", 2, 2, 1, CSTICMSToStr(icms.ICMS60.CST), dCST);
        Gerador.wCampo(T::tcDe2, "#231", "vBCSTRet", 1, 15, 1, icms.ICMS60.vBCSTRet, dBC);
        Gerador.wCampo(T::tcDe2, "#232", "vICMSSTRet", 1, 15, 1, icms.ICMS60.vICMSSTRet, dICMS);
        Gerador.wCampo(T::tcDe2, "#233", "pICMSSTRet", 1, 5, 1, icms.ICMS60.pICMSSTRet, dAliq);
        Gerador.wCampo(T::tcDe2, "#234", "vCred", 1, 15, 0, icms.ICMS60.vCred, dCred);
        Gerador.wGrupo("/ICMS60");
        break;
    case TdfeCSTIcms::cst90:
        Gerador.wGrupo("ICMS90", "#235");
        Gerador.wCampo(T::tcStr, "#236", "CST", 2, 2, 1, CSTICMSToStr(icms.ICMS90.CST), dCST);
        Gerador.wCampo(T::tcDe2, "#237", "pRedBC", 1, 5, 0, icms.ICMS90.pRedBC, dRed);
        Gerador.wCampo(T::tcDe2, "#238", "vBC", 1, 15, 1, icms.ICMS90.vBC, dBC);
        Gerador.wCampo(T::tcDe2, "#239", "pICMS", 1, 5, 1, icms.ICMS90.pICMS, dAliq);
        Gerador.wCampo(T::tcDe2, "#240", "vICMS", 1, 15, 1, icms.ICMS90.vICMS, dICMS);
        Gerador.wCampo(T::tcDe2, "#241", "vCred", 1, 15, 0, icms.ICMS90.vCred, dCred);
        Gerador.wGrupo("/ICMS90");
        break;
    case TdfeCSTIcms::cstICMSOutraUF:
        Gerador.wGrupo("ICMSOutraUF", "#242");
        Gerador.wCampo(T::tcStr, "#243", "CST", 2, 2, 1, CSTICMSToStr(icms.ICMSOutraUF.CST), dCST);
        Gerador.wCampo(T::tcDe2, "#244", "pRedBCOutraUF", 1, 5, 0, icms.ICMSOutraUF.pRedBCOutraUF, dRed);
        Gerador.wCampo(T::tcDe2, "#245", "vBCOutraUF", 1, 15, 1, icms.ICMSOutraUF.vBCOutraUF, dBC);
        Gerador.wCampo(T::tcDe2, "#246", "pICMSOutraUF", 1, 5, 1, icms.ICMSOutraUF.pICMSOutraUF, dAliq);
        Gerador.wCampo(T::tcDe2, "#247", "vICMSOutraUF", 1, 15, 1, icms.ICMSOutraUF.vICMSOutraUF, dICMS);
        Gerador.wGrupo("/ICMSOutraUF");
        break;
    case TdfeCSTIcms::cstICMSSN:
        Gerador.wGrupo("ICMSSN", "#248");
        // This group has a fixed CST of 90, independent of the model, and only from 3.00 on.
        // Before that it holds just the indicator.
        if (v300ouMais()) Gerador.wCampo(T::tcStr, "#248", "CST", 2, 2, 1, "90", dCST);
        Gerador.wCampo(T::tcInt, "#249", "indSN", 1, 1, 1, icms.ICMSSN.indSN, "Indicador de Simples Nacional");
        Gerador.wGrupo("/ICMSSN");
        break;
    default: break;
    }
    Gerador.wGrupo("/ICMS");
}

// Decides whether the tax shared with the destination state has to appear. It is left out only if
// the six tested amounts are zero, the trip stays in one state or the payer is not a
// non-contributor, and no such group was read. From SP to RJ with a non-contributing payer it is
// written even with zeros.
void TCTeW::GerarICMSUFFim()
{
    const TICMSUFFim& u = FCTe->imp.ICMSUFFim;
    const TIde& ide = FCTe->ide;
    const trandor::Currency z{};
    // pICMSInter is not part of this test, so an interstate rate alone does not bring the group.
    const bool zerados = u.vBCUFFim == z && u.pFCPUFFim == z && u.pICMSUFFim == z && u.vFCPUFFim == z &&
                         u.vICMSUFFim == z && u.vICMSUFIni == z;
    if (zerados && (ide.UFIni == ide.UFFim || ide.indIEToma != TpcnindIEDest::inNaoContribuinte) &&
        !Gerador.GrupoLido("ICMSUFFim"))
        return;
    Gerador.wGrupo("ICMSUFFim", "#248a");
    Gerador.wCampo(T::tcDe2, "#", "vBCUFFim", 1, 15, 1, u.vBCUFFim, "Valor da BC do ICMS");
    Gerador.wCampo(T::tcDe2, "#", "pFCPUFFim", 1, 5, 1, u.pFCPUFFim, "Alíquota do imposto");
    Gerador.wCampo(T::tcDe2, "#", "pICMSUFFim", 1, 5, 1, u.pICMSUFFim, "Alíquota do imposto");
    Gerador.wCampo(T::tcDe2, "#", "pICMSInter", 1, 5, 1, u.pICMSInter, "Alíquota do imposto");
    Gerador.wCampo(T::tcDe2, "#", "vFCPUFFim", 1, 15, 1, u.vFCPUFFim, "Alíquota do imposto");
    Gerador.wCampo(T::tcDe2, "#", "vICMSUFFim", 1, 15, 1, u.vICMSUFFim, "Valor do ICMS");
    Gerador.wCampo(T::tcDe2, "#", "vICMSUFIni", 1, 15, 1, u.vICMSUFIni, "Valor do ICMS");
    Gerador.wGrupo("/ICMSUFFim");
}

// Tells whether the INSS value is required for model 67: the payer must be a company or foreign,
// and the service must be passenger transport or excess baggage. A payer with 11 digits and
// country 1058 gives false for any service.
bool TCTeW::INSSObrigatorio() const
{
    const TToma& t = FCTe->toma;
    // A letter marks an alphanumeric CNPJ, which would fail the count of 14 digits. For that
    // reason letters are tested first, on the raw text.
    const bool cnpjOuExterior =
        TemLetra(t.CNPJCPF) || OnlyNumber(t.CNPJCPF).size() == 14 || t.enderToma.cPais != 1058;
    const auto s = FCTe->ide.tpServ;
    return cnpjOuExterior && (s == TcteTipoServico::tsTranspPessoas || s == TcteTipoServico::tsExcessoBagagem);
}

// A single positive tax brings the group, and so does a required INSS even when each value is
// zero. The flag then also makes vINSS a required field, while the other four stay optional.
// Negative values do not open the group.
void TCTeW::GerarInfTribFed()
{
    const TinfTribFed& f = FCTe->imp.infTribFed;
    const trandor::Currency z{};
    const bool obrigatorio = INSSObrigatorio();
    if (!(f.vPIS > z || f.vCOFINS > z || f.vIR > z || f.vINSS > z || f.vCSLL > z || obrigatorio) &&
        !Gerador.GrupoLido("infTribFed"))
        return;
    Gerador.wGrupo("infTribFed", "#125");
    Gerador.wCampo(T::tcDe2, "#", "vPIS", 1, 15, 0, f.vPIS, "Valor do PIS");
    Gerador.wCampo(T::tcDe2, "#", "vCOFINS", 1, 15, 0, f.vCOFINS, "Valor do COFINS");
    Gerador.wCampo(T::tcDe2, "#", "vIR", 1, 15, 0, f.vIR, "Valor do IR");
    Gerador.wCampo(T::tcDe2, "#", "vINSS", 1, 15, obrigatorio ? 1 : 0, f.vINSS, "Valor do INSS");
    Gerador.wCampo(T::tcDe2, "#", "vCSLL", 1, 15, 0, f.vCSLL, "Valor do CSLL");
    Gerador.wGrupo("/infTribFed");
}

// --- normal-document content --------------------------------------------------------

void TCTeW::GerarInfCTeNorm()
{
    const TIde& ide = FCTe->ide;
    if (ide.tpCTe != TcteTipoCTe::tcNormal && ide.tpCTe != TcteTipoCTe::tcSubstituto) return;
    TInfCTeNorm& n = FCTe->infCTeNorm;
    const int mod = modelo();
    Gerador.wGrupo("infCTeNorm", "#252");
    // Model 67 from 3.00 on describes a service, with referenced documents and insurance.
    // Everything else takes the cargo form, in which insurance exists only before 3.00.
    if (v300ouMais() && mod == 67) {
        GerarInfServico();
        GerarInfDocRef();
        GerarSeg();
    } else {
        GerarInfCarga();
        // Intermediary and multimodal services write no list of the shipper's documents.
        if (ide.tpServ != TcteTipoServico::tsIntermediario && ide.tpServ != TcteTipoServico::tsMultimodal)
            GerarInfDoc();
        if (n.docAnt.emiDocAnt.Count() > 0) GerarDocAnt();
        if (!v300ouMais()) GerarSeg();
    }

    // Model 57 always has transport details. Model 67 has them only for road transport, and not
    // when valuables are carried.
    if (mod == 57 ||
        (mod == 67 && ide.modal == TcteModal::mdRodoviario && ide.tpServ != TcteTipoServico::tsTranspValores)) {
        // The version of the modal part comes from the enum, so it names the layout actually used
        // for the tags below.
        Gerador.wGrupo("infModal versaoModal=\"" + VersaoCTeToStr(FVersaoDF) + "\"", "#366");
        switch (ide.modal) {
        case TcteModal::mdRodoviario:
            if (mod == 67)
                GerarRodoOS();
            else
                GerarRodo();
            break;
        case TcteModal::mdAereo: GerarAereo(); break;
        case TcteModal::mdAquaviario: GerarAquav(); break;
        case TcteModal::mdFerroviario: GerarFerrov(); break;
        case TcteModal::mdDutoviario: GerarDuto(); break;
        case TcteModal::mdMultimodal: GerarMultimodal(); break;
        }
        Gerador.wGrupo("/infModal");
    }

    if (mod == 57) {
        // Before 3.00 dangerous goods are listed here for any means of transport. From 3.00 on the
        // only call is in GerarAereo, inside the air transport group.
        if (!v300ouMais()) GerarPeri();
        GerarVeicNovos();
        GerarCobr();
        GerarInfCteSub();
        if (v300ouMais()) {
            if (!Vazio(n.infGlobalizado.xObs)) GerarInfGlobalizado();
            GerarInfServVinc();
        }
    } else if (mod == 67) {
        GerarInfCteSub();
        // A cancelled document can be referenced only when valuables are carried. The key is
        // optional, so an empty one passes without an alert.
        if (ide.tpServ == TcteTipoServico::tsTranspValores) {
            const std::string d = OnlyNumber(n.refCTeCanc);
            Gerador.wCampo(T::tcEsp, "#", "refCTeCanc", 44, 44, 0, d, "Chave do DFe");
            if (!d.empty() && !ValidarChave(d))
                Gerador.wAlerta("#", "refCTeCanc", "Chave de acesso das NF-e referenciadas", kConteudoInvalido);
        }
        GerarCobr();
        GerarInfGTVe();
    }
    Gerador.wGrupo("/infCTeNorm");
}

// Unlike the infQ of a cargo, which is a list, this is a single quantity without unit or kind. It
// is left out at zero unless the document read had the group.
void TCTeW::GerarInfServico()
{
    TinfServico& s = FCTe->infCTeNorm.infServico;
    Gerador.wGrupo("infServico", "#132");
    Gerador.wCampo(T::tcStr, "#133", "xDescServ", 1, 30, 1, s.xDescServ, "Descrição do Serviço");
    if (s.qCarga > trandor::Currency{} || Gerador.GrupoLido("infQ")) {
        Gerador.wGrupo("infQ", "#134");
        Gerador.wCampo(T::tcDe4, "#135", "qCarga", 1, 15, 1, s.qCarga, "Quantidade de Carga");
        Gerador.wGrupo("/infQ");
    }
    Gerador.wGrupo("/infServico");
}

// A document is referenced either by its electronic key or by number, series and date. A key that
// is not empty wins, and the other data of that item is then not written.
void TCTeW::GerarInfDocRef()
{
    auto& lista = FCTe->infCTeNorm.infDocRef;
    for (auto& d : lista) {
        Gerador.wGrupo("infDocRef", "#136");
        if (!d.chBPe.empty()) {
            Gerador.wCampo(T::tcStr, "#137", "chBPe", 44, 44, 1, OnlyNumber(d.chBPe), "Chave do BP-e");
        } else {
            Gerador.wCampo(T::tcEsp, "#137", "nDoc", 1, 20, 1, OnlyNumber(d.nDoc), "Número da Nota Fiscal");
            Gerador.wCampo(T::tcStr, "#138", "serie", 1, 3, 0, d.serie, "Série do Documento Fiscal");
            Gerador.wCampo(T::tcStr, "#139", "subserie", 1, 3, 0, d.subserie, "Série do Documento Fiscal");
            Gerador.wCampo(T::tcDat, "#140", "dEmi", 10, 10, 1, d.dEmi, "Data de emissão");
            Gerador.wCampo(T::tcDe2, "#141", "vDoc", 1, 15, 0, d.vDoc, "Valor Total do DF-e");
        }
        Gerador.wGrupo("/infDocRef");
        // Runs for both kinds of reference. An item given by number has an empty key, for which
        // AlertaChave stays silent.
        AlertaChave(d.chBPe, "#137", "chBPe", "Chave do BP-e");
    }
    AlertaOcorrencias(lista.Count(), 990, "990", "#136", "infDocRef", "Informações dos Documentos Referenciados");
}

// The quantities stand between the description of the cargo and the insured value, so GerarInfQ
// has to be called at this point.
void TCTeW::GerarInfCarga()
{
    TInfCarga& c = FCTe->infCTeNorm.infCarga;
    Gerador.wGrupo("infCarga", "#253");
    Gerador.wCampo(T::tcDe2, "#254", "vCarga", 1, 15, 1, c.vCarga, "Valor total da mercadoria");
    Gerador.wCampo(T::tcStr, "#255", "proPred", 1, 60, 1, c.proPred, "Produto predominante");
    Gerador.wCampo(T::tcStr, "#256", "xOutCat", 1, 30, 0, c.xOutCat, "Outras características da carga");
    GerarInfQ();
    if (v300ouMais())
        Gerador.wCampo(T::tcDe2, "#250", "vCargaAverb", 1, 15, 0, c.vCargaAverb, "Valor total da mercadoria");
    Gerador.wGrupo("/infCarga");
}

// Writes one group for each measure, so the same cargo can be given by weight and by volume.
// Quantities keep four decimals.
void TCTeW::GerarInfQ()
{
    auto& lista = FCTe->infCTeNorm.infCarga.infQ;
    for (auto& q : lista) {
        Gerador.wGrupo("infQ", "#257");
        Gerador.wCampo(T::tcStr, "#258", "cUnid", 2, 2, 1, UnidMedToStr(q.cUnid), "Código da unidade de medida");
        Gerador.wCampo(T::tcStr, "#259", "tpMed", 1, 20, 1, q.tpMed, "Tipo da Medida");
        Gerador.wCampo(T::tcDe4, "#260", "qCarga", 1, 15, 1, q.qCarga, "Quantidade");
        Gerador.wGrupo("/infQ");
    }
    AlertaOcorrencias(lista.Count(), 990, "990", "#257", "infQ", "Informações de quantidades da Carga");
}

// Writes the three lists one after another: paper invoices, electronic invoices and other
// documents. An empty list adds nothing, and the enclosing group is written in any case.
void TCTeW::GerarInfDoc()
{
    Gerador.wGrupo("infDoc", "#261");
    GerarInfNF();
    GerarInfNFe();
    GerarInfOutros();
    Gerador.wGrupo("/infDoc");
}

// Load units of a document, then its transport units (each with its own load
// units). The ids run from a base that differs per kind of document.
void TCTeW::GerarUnidades(const TinfUnidCargaCollection& cargas, const TinfUnidTranspNFCollection& transps,
                          int baseCarga, int baseTransp)
{
    const auto qtdRat = TipoCampoQtdRat();
    // Written once because load units appear loose and inside a transport unit with the same
    // fields. Only the base of the ids differs, which the caller gives.
    auto unidadeCarga = [&](const TinfUnidCargaCollectionItem& u, int base) {
        Gerador.wGrupo("infUnidCarga", Id(base));
        Gerador.wCampo(T::tcStr, Id(base + 1), "tpUnidCarga", 1, 1, 1, TpUnidCargaToStr(u.tpUnidCarga),
                       "Tipo de Unidade de Carga");
        Gerador.wCampo(T::tcStr, Id(base + 2), "idUnidCarga", 1, 20, 1, u.idUnidCarga,
                       "Identificação da Unidade de Carga");
        for (auto& l : u.lacUnidCarga) {
            Gerador.wGrupo("lacUnidCarga", Id(base + 3));
            Gerador.wCampo(T::tcStr, Id(base + 4), "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
            Gerador.wGrupo("/lacUnidCarga");
        }
        Gerador.wCampo(qtdRat, Id(base + 5), "qtdRat", 1, 5, 0, u.qtdRat, "Quantidade Rateada");
        Gerador.wGrupo("/infUnidCarga");
    };
    for (auto& u : cargas) unidadeCarga(u, baseCarga);
    for (auto& t : transps) {
        Gerador.wGrupo("infUnidTransp", Id(baseTransp));
        Gerador.wCampo(T::tcStr, Id(baseTransp + 1), "tpUnidTransp", 1, 1, 1, TpUnidTranspToStr(t.tpUnidTransp),
                       "Tipo de Unidade de Transporte");
        Gerador.wCampo(T::tcStr, Id(baseTransp + 2), "idUnidTransp", 1, 20, 1, t.idUnidTransp,
                       "Identificação da Unidade de Transporte");
        for (auto& l : t.lacUnidTransp) {
            Gerador.wGrupo("lacUnidTransp", Id(baseTransp + 3));
            Gerador.wCampo(T::tcStr, Id(baseTransp + 4), "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
            Gerador.wGrupo("/lacUnidTransp");
        }
        // The load units stand between the seals and the prorated quantity of their transport
        // unit. They use six ids, from + 5 to + 10, which is why the quantity takes + 11.
        for (auto& u : t.infUnidCarga) unidadeCarga(u, baseTransp + 5);
        Gerador.wCampo(qtdRat, Id(baseTransp + 11), "qtdRat", 1, 5, 0, t.qtdRat, "Quantidade Rateada");
        Gerador.wGrupo("/infUnidTransp");
    }
}

// Writes paper invoices with their full tax values, since no electronic document can be consulted
// for them. The tax fields are required, so zeros are written too.
void TCTeW::GerarInfNF()
{
    auto& lista = FCTe->infCTeNorm.infDoc.infNF;
    for (auto& nf : lista) {
        Gerador.wGrupo("infNF", "#262");
        Gerador.wCampo(T::tcStr, "#263", "nRoma", 1, 20, 0, nf.nRoma, "Numero do Romaneio");
        Gerador.wCampo(T::tcStr, "#264", "nPed", 1, 20, 0, nf.nPed, "Numero do Pedido");
        Gerador.wCampo(T::tcStr, "#265", "mod", 2, 2, 1, ModeloNFToStr(nf.modelo), "Modelo do Documento Fiscal");
        Gerador.wCampo(T::tcStr, "#266", "serie", 1, 3, 1, nf.serie, "Série do Documento Fiscal");
        Gerador.wCampo(T::tcEsp, "#267", "nDoc", 1, 20, 1, OnlyNumber(nf.nDoc), "Número da Nota Fiscal");
        Gerador.wCampo(T::tcDat, "#268", "dEmi", 10, 10, 1, nf.dEmi, "Data de emissão");
        Gerador.wCampo(T::tcDe2, "#269", "vBC", 1, 15, 1, nf.vBC, "Valor da BC do ICMS");
        Gerador.wCampo(T::tcDe2, "#270", "vICMS", 1, 15, 1, nf.vICMS, "Valor do ICMS");
        Gerador.wCampo(T::tcDe2, "#271", "vBCST", 1, 15, 1, nf.vBCST, "Valor da BC do ICMS ST");
        Gerador.wCampo(T::tcDe2, "#272", "vST", 1, 15, 1, nf.vST, "Valor do ICMS Substituição Tributária");
        Gerador.wCampo(T::tcDe2, "#273", "vProd", 1, 15, 1, nf.vProd, "Valor Total Bruto dos Produtos ou Serviços");
        Gerador.wCampo(T::tcDe2, "#274", "vNF", 1, 15, 1, nf.vNF, "Valor Total do DF-e");
        Gerador.wCampo(T::tcInt, "#275", "nCFOP", 4, 4, 1, nf.nCFOP, "CFOP");
        Gerador.wCampo(T::tcDe3, "#276", "nPeso", 1, 15, 0, nf.nPeso, "Peso");
        Gerador.wCampo(T::tcStr, "#277", "PIN", 2, 9, 0, nf.PIN, "Inscrição na SUFRAMA");
        if (Opcoes.ValidarInscricoes && !Vazio(nf.PIN) && !ValidarISUF(nf.PIN))
            Gerador.wAlerta("#277", "PIN", "Inscrição na SUFRAMA", kConteudoInvalido);
        Gerador.wCampo(T::tcDat, "#278", "dPrev", 10, 10, 0, nf.dPrev, "Data prevista de entrega");
        GerarUnidades(nf.infUnidCarga, nf.infUnidTransp, 291, 279);
        Gerador.wGrupo("/infNF");
    }
    AlertaOcorrencias(lista.Count(), 990, "990", "#262", "infNF", "Informações da Nota Fiscal");
}

// An electronic invoice is identified by its key alone. The key is written without punctuation,
// and AlertaChave checks the same digits.
void TCTeW::GerarInfNFe()
{
    auto& lista = FCTe->infCTeNorm.infDoc.infNFe;
    for (auto& nfe : lista) {
        Gerador.wGrupo("infNFe", "#297");
        Gerador.wCampo(T::tcEsp, "#298", "chave", 44, 44, 1, OnlyNumber(nfe.chave),
                       "Chave de acesso das NF-e referenciadas");
        AlertaChave(nfe.chave, "#298", "chave", "Chave de acesso das NF-e referenciadas");
        Gerador.wCampo(T::tcStr, "#299", "PIN", 2, 9, 0, nfe.PIN, "Inscrição na SUFRAMA");
        if (Opcoes.ValidarInscricoes && !Vazio(nfe.PIN) && !ValidarISUF(nfe.PIN))
            Gerador.wAlerta("#299", "PIN", "Inscrição na SUFRAMA", kConteudoInvalido);
        Gerador.wCampo(T::tcDat, "#300", "dPrev", 10, 10, 0, nfe.dPrev, "Data prevista de entrega");
        GerarUnidades(nfe.infUnidCarga, nfe.infUnidTransp, 313, 301);
        Gerador.wGrupo("/infNFe");
    }
    AlertaOcorrencias(lista.Count(), 990, "990", "#297", "infNFe", "Informações da Nota Fiscal Eletrônica");
}

// Documents other than invoices. Apart from the document type each field is optional, and the
// number is written as typed because it may contain letters.
void TCTeW::GerarInfOutros()
{
    auto& lista = FCTe->infCTeNorm.infDoc.infOutros;
    for (auto& o : lista) {
        Gerador.wGrupo("infOutros", "#319");
        Gerador.wCampo(T::tcStr, "#320", "tpDoc", 2, 2, 1, TipoDocumentoToStr(o.tpDoc), "Tipo de documento originário");
        Gerador.wCampo(T::tcStr, "#321", "descOutros", 1, 100, 0, o.descOutros, "Descrição");
        Gerador.wCampo(T::tcStr, "#322", "nDoc", 1, 20, 0, o.nDoc, "Número do documento");
        Gerador.wCampo(T::tcDat, "#323", "dEmi", 10, 10, 0, o.dEmi, "Data de emissão");
        Gerador.wCampo(T::tcDe2, "#324", "vDocFisc", 1, 15, 0, o.vDocFisc, "Valor do documento");
        Gerador.wCampo(T::tcDat, "#325", "dPrev", 10, 10, 0, o.dPrev, "Data prevista de entrega");
        GerarUnidades(o.infUnidCarga, o.infUnidTransp, 338, 326);
        Gerador.wGrupo("/infOutros");
    }
    AlertaOcorrencias(lista.Count(), 990, "990", "#319", "infOutros", "informações dos demais documentos");
}

// Lists earlier transport documents, grouped first by issuer and then by block. A block may hold
// paper and electronic documents, and the paper ones are written first. Limits are checked after
// each inner list, so an alert for a block appears before the one for its issuer.
void TCTeW::GerarDocAnt()
{
    auto& emissores = FCTe->infCTeNorm.docAnt.emiDocAnt;
    Gerador.wGrupo("docAnt", "#344");
    for (auto& e : emissores) {
        Gerador.wGrupo("emiDocAnt", "#345");
        Gerador.wCampoCNPJCPF("#346", "#347", e.CNPJCPF);
        CampoIEObrigatoria("#348", e.IE, e.UF);
        Gerador.wCampo(T::tcStr, "#349", "UF", 2, 2, 1, e.UF, "Sigla da UF");
        if (!ValidarUF(e.UF)) Gerador.wAlerta("#349", "UF", "Sigla da UF", kConteudoInvalido);
        Gerador.wCampo(T::tcStr, "#350", "xNome", 2, 60, 1, e.xNome, "Razão social ou Nome");
        for (auto& id : e.idDocAnt) {
            Gerador.wGrupo("idDocAnt", "#351");
            for (auto& p : id.idDocAntPap) {
                Gerador.wGrupo("idDocAntPap", "#352");
                Gerador.wCampo(T::tcStr, "#353", "tpDoc", 2, 2, 1, TipoDocumentoAnteriorToStr(p.tpDoc),
                               "Tipo do Documento Fiscal");
                Gerador.wCampo(T::tcStr, "#354", "serie", 1, 3, 1, p.serie, "Série do Documento Fiscal");
                Gerador.wCampo(T::tcStr, "#355", "subser", 1, 2, 0, p.subser, "Série do Documento Fiscal");
                Gerador.wCampo(T::tcStr, "#356", "nDoc", 1, 30, 1, p.nDoc, "Numero do Documento Fiscal");
                Gerador.wCampo(T::tcDat, "#357", "dEmi", 10, 10, 1, p.dEmi, "Data de emissão");
                Gerador.wGrupo("/idDocAntPap");
            }
            AlertaOcorrencias(id.idDocAntPap.Count(), 990, "990", "#352", "idDocAntPap",
                              "Documentos de transporte anterior de Papel");
            for (auto& el : id.idDocAntEle) {
                Gerador.wGrupo("idDocAntEle", "#358");
                // Tag and model field change together. From 3.00 on the key is read from chCTe,
                // before that from chave, so a model filled for one layout does not supply the key
                // for the other.
                const char* tag = v300ouMais() ? "chCTe" : "chave";
                const std::string& chave = v300ouMais() ? el.chCTe : el.chave;
                Gerador.wCampo(T::tcStr, "#359", tag, 44, 44, 1, OnlyNumber(chave), "Chave do DFe");
                AlertaChave(chave, "#359", tag, "Chave de acesso do CT-e referenciado");
                Gerador.wGrupo("/idDocAntEle");
            }
            AlertaOcorrencias(id.idDocAntEle.Count(), 990, "990", "#358", "idDocAntEle",
                              "Documentos de transporte anterior eletrônicos");
            Gerador.wGrupo("/idDocAnt");
        }
        // An issuer may have up to two blocks. The limit is passed as "02" so the message shows it
        // with two digits.
        AlertaOcorrencias(e.idDocAnt.Count(), 2, "02", "#351", "idDocAnt", "Documentos de transporte anterior");
        Gerador.wGrupo("/emiDocAnt");
    }
    AlertaOcorrencias(emissores.Count(), 990, "990", "#345", "emiDocAnt", "Emissor do documento anterior");
    Gerador.wGrupo("/docAnt");
}

// Called for model 67 from 3.00 on and for any layout before it. Endorsement number and cargo
// value exist only in model 57.
void TCTeW::GerarSeg()
{
    auto& lista = FCTe->infCTeNorm.seg;
    for (auto& s : lista) {
        Gerador.wGrupo("seg", "#360");
        Gerador.wCampo(T::tcStr, "#361", "respSeg", 1, 1, 1, RspSegToStr(s.respSeg), "Responsável pelo Seguro");
        Gerador.wCampo(T::tcStr, "#362", "xSeg", 1, 30, 0, s.xSeg, "Nome da Seguradora");
        Gerador.wCampo(T::tcStr, "#363", "nApol", 1, 20, 0, s.nApol, "Número da Apólice");
        if (modelo() == 57) {
            Gerador.wCampo(T::tcStr, "#364", "nAver", 1, 20, 0, s.nAver, "Número da Averbação");
            Gerador.wCampo(T::tcDe2, "#365", "vCarga", 1, 15, 0, s.vCarga,
                           "Valor da mercadoria para efeito de averbação");
        }
        Gerador.wGrupo("/seg");
    }
    AlertaOcorrencias(lista.Count(), 990, "990", "#360", "seg", "Informações de seguro da carga");
}

// New vehicles carried as cargo, which only model 57 lists. The chassis number must have exactly
// 17 characters.
void TCTeW::GerarVeicNovos()
{
    auto& lista = FCTe->infCTeNorm.veicNovos;
    for (auto& v : lista) {
        Gerador.wGrupo("veicNovos", "#377");
        Gerador.wCampo(T::tcStr, "#378", "chassi", 17, 17, 1, v.chassi, "Número do chassi");
        Gerador.wCampo(T::tcStr, "#379", "cCor", 1, 4, 1, v.cCor, "Cor do Veículo");
        Gerador.wCampo(T::tcStr, "#380", "xCor", 1, 40, 1, v.xCor, "Descrição da Cor");
        Gerador.wCampo(T::tcStr, "#381", "cMod", 1, 6, 1, v.cMod, "Modelo do Veículo");
        Gerador.wCampo(T::tcDe2, "#382", "vUnit", 1, 15, 1, v.vUnit, "Valor Unitário do Veículo");
        Gerador.wCampo(T::tcDe2, "#383", "vFrete", 1, 15, 1, v.vFrete, "Frete Unitário");
        Gerador.wGrupo("/veicNovos");
    }
    AlertaOcorrencias(lista.Count(), 990, "990", "#377", "veicNovos", "Veículos Novos");
}

// Opens billing when there is an invoice, an instalment or a group that was read. Invoice values
// count only when positive, so an invoice with neither number nor positive value does not open it.
void TCTeW::GerarCobr()
{
    const TCobr& c = FCTe->infCTeNorm.cobr;
    const trandor::Currency z{};
    const bool temFat = !Vazio(c.fat.nFat) || c.fat.vOrig > z || c.fat.vDesc > z || c.fat.vLiq > z;
    if (!temFat && c.dup.Count() == 0 && !Gerador.GrupoLido("cobr")) return;
    Gerador.wGrupo("cobr", "#384");
    GerarFat();
    GerarDup();
    Gerador.wGrupo("/cobr");
}

// Repeats the test of GerarCobr for the invoice alone. Billing that has only instalments therefore
// gets no empty fat group.
void TCTeW::GerarFat()
{
    const TFat& f = FCTe->infCTeNorm.cobr.fat;
    const trandor::Currency z{};
    if (Vazio(f.nFat) && !(f.vOrig > z) && !(f.vDesc > z) && !(f.vLiq > z) && !Gerador.GrupoLido("fat")) return;
    Gerador.wGrupo("fat", "#385");
    Gerador.wCampo(T::tcStr, "#386", "nFat", 1, 60, 0, f.nFat, "Número da fatura");
    Gerador.wCampo(T::tcDe2, "#387", "vOrig", 1, 15, 0, f.vOrig, "Valor Original da Fatura");
    Gerador.wCampo(T::tcDe2, "#388", "vDesc", 1, 15, 0, f.vDesc, "Valor do desconto");
    Gerador.wCampo(T::tcDe2, "#389", "vLiq", 1, 15, 0, f.vLiq, "Valor Líquido da Fatura");
    Gerador.wGrupo("/fat");
}

// Writes the instalments in list order. All their fields are optional, and there is no limit on
// how many there may be.
void TCTeW::GerarDup()
{
    for (auto& d : FCTe->infCTeNorm.cobr.dup) {
        Gerador.wGrupo("dup", "#390");
        Gerador.wCampo(T::tcStr, "#391", "nDup", 1, 60, 0, d.nDup, "Número da duplicata");
        Gerador.wCampo(T::tcDat, "#392", "dVenc", 10, 10, 0, d.dVenc, "Data de vencimento");
        Gerador.wCampo(T::tcDe2, "#393", "vDup", 1, 15, 0, d.vDup, "Valor da duplicata");
        Gerador.wGrupo("/dup");
    }
}

// Describes the document being replaced. The shape depends on the layout: 2.00 and 3.00 also say
// how the earlier operation was undone, while 4.00 writes the replaced key and, if set, the payer
// change.
void TCTeW::GerarInfCteSub()
{
    if (FCTe->ide.tpCTe != TcteTipoCTe::tcSubstituto) return;
    TInfCteSub& s = FCTe->infCTeNorm.infCteSub;
    const char* descChave = "Chave de acesso das NF-e referenciadas";
    // Writes and checks a key in one step, so the alert carries the same id and tag as the field.
    // It captures by reference and is used only inside this method.
    auto chave = [&](const char* id, const char* tag, const std::string& valor) {
        Gerador.wCampo(T::tcEsp, id, tag, 44, 44, 1, OnlyNumber(valor), "Chave do DFe");
        AlertaChave(valor, id, tag, descChave);
    };
    Gerador.wGrupo("infCteSub", "#394");
    chave("#395", "chCte", s.chCte);

    // Stays false in 4.00, which has no tomaICMS. In 2.00 and 3.00 it becomes true when no
    // annulment key was given, which means the payer answered with a document of its own.
    bool usaTomaICMS = false;
    if (FVersaoDF == TVersaoCTe::ve200) {
        if (!Vazio(s.tomaNaoICMS.refCteAnu)) {
            Gerador.wGrupo("tomaNaoICMS", "#408");
            chave("#409", "refCteAnu", s.tomaNaoICMS.refCteAnu);
            Gerador.wGrupo("/tomaNaoICMS");
        } else {
            usaTomaICMS = true;
        }
    } else if (FVersaoDF == TVersaoCTe::ve300) {
        if (!Vazio(s.refCteAnu))
            chave("#372", "refCteAnu", s.refCteAnu);
        else
            usaTomaICMS = true;
    }
    if (usaTomaICMS) {
        TTomaICMS& t = s.tomaICMS;
        Gerador.wGrupo("tomaICMS", "#396");
        // The three references exclude each other and are tried in order: electronic invoice,
        // paper invoice, then transport document. The last is the fallback, so it is written even
        // when its key is empty.
        if (!Vazio(t.refNFe)) {
            chave("#397", "refNFe", t.refNFe);
        } else if (!Vazio(t.refNF.CNPJCPF)) {
            Gerador.wGrupo("refNF", "#398");
            Gerador.wCampoCNPJCPF("#399", "#400", t.refNF.CNPJCPF);
            Gerador.wCampo(T::tcStr, "#401", "mod", 2, 2, 1, t.refNF.modelo, "Modelo do Documento Fiscal");
            Gerador.wCampo(T::tcInt, "#402", "serie", 1, 3, 1, t.refNF.serie, "Série do Documento Fiscal");
            Gerador.wCampo(T::tcInt, "#403", "subserie", 1, 3, 0, t.refNF.subserie, "Série do Documento Fiscal");
            Gerador.wCampo(T::tcInt, "#404", "nro", 1, 6, 1, t.refNF.nro, "Numero do Documento Fiscal");
            Gerador.wCampo(T::tcDe2, "#405", "valor", 1, 15, 1, t.refNF.valor, "Valor do documento");
            Gerador.wCampo(T::tcDat, "#406", "dEmi", 10, 10, 1, t.refNF.dEmi, "Data de emissão");
            Gerador.wGrupo("/refNF");
        } else {
            chave("#407", "refCte", t.refCte);
        }
        Gerador.wGrupo("/tomaICMS");
    }
    // Written only when the payer does change, as a fixed "1". An absent element means no change.
    if (v300ouMais() && s.indAlteraToma == TIndicador::tiSim)
        Gerador.wCampo(T::tcStr, "#385", "indAlteraToma", 1, 1, 0, "1", "Indicador de alteração de Tomador");
    Gerador.wGrupo("/infCteSub");
}

// GerarInfCTeNorm calls this only when the text is not blank. The text must have 15 to 256
// characters.
void TCTeW::GerarInfGlobalizado()
{
    Gerador.wGrupo("infGlobalizado", "#386");
    Gerador.wCampo(T::tcStr, "#387", "xObs", 15, 256, 1, FCTe->infCTeNorm.infGlobalizado.xObs, "Observação");
    Gerador.wGrupo("/infGlobalizado");
}

// The wrapper is opened only when there are linked documents, since it would otherwise be empty.
void TCTeW::GerarInfServVinc()
{
    auto& lista = FCTe->infCTeNorm.infServVinc.infCTeMultimodal;
    if (lista.Count() == 0) return;
    Gerador.wGrupo("infServVinc", "#388");
    for (auto& m : lista) {
        Gerador.wGrupo("infCTeMultimodal", "#389");
        Gerador.wCampo(T::tcStr, "#390", "chCTeMultimodal", 44, 44, 1, m.chCTeMultimodal, "Chave do CT-e Multimodal");
        Gerador.wGrupo("/infCTeMultimodal");
    }
    AlertaOcorrencias(lista.Count(), 999, "999", "#389", "infCTeMultimodal", "Informações do CT-e Multimodal");
    Gerador.wGrupo("/infServVinc");
}

// Links a model 67 document to the GTV-e it bills, with the price parts of each one. The groups
// are repeated directly in infCTeNorm, without a common wrapper.
void TCTeW::GerarInfGTVe()
{
    auto& lista = FCTe->infCTeNorm.infGTVe;
    if (lista.Count() == 0) return;
    for (auto& g : lista) {
        Gerador.wGrupo("infGTVe", "#");
        Gerador.wCampo(T::tcStr, "#", "chCTe", 44, 44, 1, g.chCTe, "Chave do DFe");
        for (auto& c : g.Comp) {
            Gerador.wGrupo("Comp", "#");
            Gerador.wCampo(T::tcStr, "#", "tpComp", 1, 1, 1, tpCompToStr(c.tpComp), "Tipo de Componente");
            Gerador.wCampo(T::tcDe2, "#", "vComp", 1, 15, 1, c.vComp, "Valor do Componente");
            Gerador.wCampo(T::tcStr, "#", "xComp", 1, 15, 0, c.xComp, "Descrição do Componente");
            Gerador.wGrupo("/Comp");
        }
        Gerador.wGrupo("/infGTVe");
    }
    AlertaOcorrencias(lista.Count(), 999, "999", "#", "infGTVe", "Informações do GTVe");
}

// --- modals ---------------------------------------------------------------------------

void TCTeW::GerarRodo()
{
    TRodo& r = FCTe->infCTeNorm.rodo;
    const bool v200 = FVersaoDF == TVersaoCTe::ve200;
    Gerador.wGrupo("rodo", "#01");
    CampoRNTRC("#02", r.RNTRC);
    if (v200) {
        Gerador.wCampo(T::tcDat, "#03", "dPrev", 10, 10, 1, r.dPrev, "Data prevista de entrega");
        Gerador.wCampo(T::tcStr, "#04", "lota", 1, 1, 1, LotacaoToStr(r.lota), "Indicador de lotação");
        Gerador.wCampo(T::tcStr, "#05", "CIOT", 12, 12, 0, r.CIOT, "Código Identificador da Operação de Transporte");
    }
    GerarOcc();
    if (v200) {
        GerarValePed();
        // Vehicles and drivers are written only for a full load. The seals come between them for
        // any load, which is why the same test stands twice.
        if (r.lota == TcteLotacao::ltSim) GerarVeic();
        GerarLacRodo();
        if (r.lota == TcteLotacao::ltSim) GerarMoto();
    }
    Gerador.wGrupo("/rodo");
}

// Collection orders, each with the company that issued it. That issuer's registration is required,
// so it is checked against its own state without a test for blank.
void TCTeW::GerarOcc()
{
    auto& lista = FCTe->infCTeNorm.rodo.occ;
    for (auto& o : lista) {
        Gerador.wGrupo("occ", "#06");
        Gerador.wCampo(T::tcStr, "#07", "serie", 1, 3, 0, o.serie, "Série do Documento Fiscal");
        Gerador.wCampo(T::tcInt, "#08", "nOcc", 1, 6, 1, o.nOcc, "Número da Ordem de Coleta");
        Gerador.wCampo(T::tcDat, "#09", "dEmi", 10, 10, 1, o.dEmi, "Data de emissão");
        Gerador.wGrupo("emiOcc", "#10");
        Gerador.wCampoCNPJ("#11", o.emiOcc.CNPJ, 1058, true);
        Gerador.wCampo(T::tcStr, "#12", "cInt", 1, 10, 0, o.emiOcc.cInt, "Código interno do emitente");
        Gerador.wCampo(T::tcStr, "#13", "IE", 2, 14, 1, OnlyNumber(o.emiOcc.IE), "Inscrição Estadual");
        if (Opcoes.ValidarInscricoes && !ValidarIE(o.emiOcc.IE, o.emiOcc.UF))
            Gerador.wAlerta("#13", "IE", "Inscrição Estadual", kConteudoInvalido);
        Gerador.wCampo(T::tcStr, "#14", "UF", 2, 2, 1, o.emiOcc.UF, "Código IBGE da UF");
        if (!ValidarUF(o.emiOcc.UF)) Gerador.wAlerta("#14", "UF", "Sigla da UF", kConteudoInvalido);
        Gerador.wCampo(T::tcStr, "#15", "fone", 7, 12, 0, OnlyNumber(o.emiOcc.fone), "Telefone");
        Gerador.wGrupo("/emiOcc");
        Gerador.wGrupo("/occ");
    }
    AlertaOcorrencias(lista.Count(), 10, "10", "#06", "occ", "Ordens de Coleta associados");
}

// Toll vouchers: the supplier and the purchase number are required, while the CNPJ of whoever paid
// is optional.
void TCTeW::GerarValePed()
{
    auto& lista = FCTe->infCTeNorm.rodo.valePed;
    for (auto& v : lista) {
        Gerador.wGrupo("valePed", "#16");
        Gerador.wCampo(T::tcStr, "#17", "CNPJForn", 14, 14, 1, v.CNPJForn, "CNPJ(MF)");
        Gerador.wCampo(T::tcStr, "#18", "nCompra", 1, 20, 1, v.nCompra, "Número do Comprovante de Compra");
        Gerador.wCampo(T::tcStr, "#19", "CNPJPg", 14, 14, 0, v.CNPJPg, "CNPJ(MF)");
        Gerador.wCampo(T::tcDe2, "#20", "vValePed", 1, 15, 1, v.vValePed, "Valor do Vale-Pedagio");
        Gerador.wGrupo("/valePed");
    }
    AlertaOcorrencias(lista.Count(), 990, "990", "#16", "valePed", "Valor do Vale-Pedagio");
}

// Writes up to four vehicles, as in a truck with its trailers. More than four are still written,
// and then reported.
void TCTeW::GerarVeic()
{
    auto& lista = FCTe->infCTeNorm.rodo.veic;
    for (auto& v : lista) {
        Gerador.wGrupo("veic", "#21");
        Gerador.wCampo(T::tcStr, "#22", "cInt", 1, 10, 0, v.cInt, "Código interno do Veículo");
        Gerador.wCampo(T::tcStr, "#23", "RENAVAM", 9, 11, 1, v.RENAVAM, "RENAVAM");
        Gerador.wCampo(T::tcStr, "#24", "placa", 1, 7, 1, v.placa, "Placa do Veículo");
        Gerador.wCampo(T::tcInt, "#25", "tara", 1, 6, 1, v.tara, "Tara em KG");
        Gerador.wCampo(T::tcInt, "#26", "capKG", 1, 6, 1, v.capKG, "Capacidade em KG");
        Gerador.wCampo(T::tcInt, "#27", "capM3", 1, 3, 1, v.capM3, "Capacidade em M3");
        Gerador.wCampo(T::tcStr, "#28", "tpProp", 1, 1, 1, TipoPropriedadeToStr(v.tpProp), "Tipo de Proprietário");
        Gerador.wCampo(T::tcStr, "#29", "tpVeic", 1, 1, 1, TipoVeiculoToStr(v.tpVeic), "Tipo de Veículo");
        Gerador.wCampo(T::tcStr, "#30", "tpRod", 2, 2, 1, TpRodToStr(v.tpRod), "Tipo de Rodado");
        Gerador.wCampo(T::tcStr, "#31", "tpCar", 2, 2, 1, TpCarToStr(v.tpCar), "Tipo de Carroceria");
        Gerador.wCampo(T::tcStr, "#32", "UF", 2, 2, 1, v.UF, "Código IBGE da UF");
        if (!ValidarUF(v.UF)) Gerador.wAlerta("#32", "UF", "Sigla da UF", kConteudoInvalido);
        TProp& p = v.Prop;
        // The owner group is optional. A document number, a registration or a name is enough to
        // open it, and its remaining fields are then written under their own rules.
        if (!Vazio(p.CNPJCPF) || !Vazio(p.RNTRC) || !Vazio(p.xNome)) {
            Gerador.wGrupo("prop", "#33");
            Gerador.wCampoCNPJCPF("#34", "#35", p.CNPJCPF);
            CampoRNTRC("#36", p.RNTRC);
            Gerador.wCampo(T::tcStr, "#37", "xNome", 2, 60, 1, p.xNome, "Razão social ou Nome");
            // Tested here because CampoIEObrigatoria would treat a blank registration as an error,
            // while an owner may have none.
            if (!Vazio(p.IE)) CampoIEObrigatoria("#38", p.IE, p.UF);
            Gerador.wCampo(T::tcStr, "#39", "UF", 2, 2, 1, p.UF, "Código IBGE da UF");
            if (!ValidarUF(p.UF)) Gerador.wAlerta("#39", "UF", "Sigla da UF", kConteudoInvalido);
            Gerador.wCampo(T::tcStr, "#40", "tpProp", 1, 1, 1, TpPropToStr(p.tpProp), "Tipo de Proprietário");
            Gerador.wGrupo("/prop");
        }
        Gerador.wGrupo("/veic");
    }
    AlertaOcorrencias(lista.Count(), 4, "4", "#21", "veic", "Veiculos");
}

// Seals of the road vehicle. They are separate from the seals of load and transport units, which
// GerarUnidades writes with each document.
void TCTeW::GerarLacRodo()
{
    auto& lista = FCTe->infCTeNorm.rodo.lacRodo;
    for (auto& l : lista) {
        Gerador.wGrupo("lacRodo", "#41");
        Gerador.wCampo(T::tcStr, "#42", "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
        Gerador.wGrupo("/lacRodo");
    }
    AlertaOcorrencias(lista.Count(), 990, "990", "#41", "lacRodo", "Grupo de lacres");
}

// Drivers, written only for a full load in 2.00. The CPF goes out as given and must have exactly
// 11 characters.
void TCTeW::GerarMoto()
{
    auto& lista = FCTe->infCTeNorm.rodo.moto;
    for (auto& m : lista) {
        Gerador.wGrupo("moto", "#43");
        Gerador.wCampo(T::tcStr, "#44", "xNome", 2, 60, 1, m.xNome, "Razão social ou Nome");
        Gerador.wCampo(T::tcStr, "#45", "CPF", 11, 11, 1, m.CPF, "CPF");
        Gerador.wGrupo("/moto");
    }
    AlertaOcorrencias(lista.Count(), 990, "990", "#43", "moto", "Motorista");
}

// Road details of model 67. The carrier is identified by TAF or, without one, by its state
// registration number. A TAF that is not empty wins when both are present.
void TCTeW::GerarRodoOS()
{
    TRodoOS& r = FCTe->infCTeNorm.rodoOS;
    Gerador.wGrupo("rodoOS", "#01");
    if (!r.TAF.empty())
        Gerador.wCampo(T::tcStr, "#02", "TAF", 12, 12, 1, r.TAF, "Termo de Autorização de Fretamento");
    else if (!Vazio(r.NroRegEstadual))
        Gerador.wCampo(T::tcStr, "#03", "NroRegEstadual", 25, 25, 1, r.NroRegEstadual, "Número do Registro Estadual");
    else   // no empty tag: the issuer's registration is told missing
        Gerador.wAlerta("#03", "NroRegEstadual", "Número do Registro Estadual", "Nenhum valor informado");
    TVeicOS& v = r.veic;
    // The plate decides whether there is a vehicle at all. Without it neither the vehicle nor its
    // owner is written, even if other fields are filled.
    if (!Vazio(v.placa)) {
        Gerador.wGrupo("veic", "#04");
        Gerador.wCampo(T::tcStr, "#05", "placa", 1, 7, 1, v.placa, "Placa do Veículo");
        Gerador.wCampo(T::tcStr, "#06", "RENAVAM", 9, 11, 0, v.RENAVAM, "RENAVAM");
        TPropOS& p = v.prop;
        if (!Vazio(p.CNPJCPF) || !Vazio(p.xNome)) {
            Gerador.wGrupo("prop", "#07");
            Gerador.wCampoCNPJCPF("#08", "#09", p.CNPJCPF);
            if (!p.TAF.empty())
                Gerador.wCampo(T::tcStr, "#10", "TAF", 12, 12, 1, p.TAF, "Termo de Autorização de Fretamento");
            else
                Gerador.wCampo(T::tcStr, "#11", "NroRegEstadual", 25, 25, 1, p.NroRegEstadual,
                               "Número do Registro Estadual");
            Gerador.wCampo(T::tcStr, "#12", "xNome", 2, 60, 1, p.xNome, "Razão social ou Nome");
            if (!Vazio(p.IE)) CampoIEObrigatoria("#13", p.IE, p.UF);
            Gerador.wCampo(T::tcStr, "#14", "UF", 2, 2, 1, p.UF, "Código IBGE da UF");
            if (!ValidarUF(p.UF)) Gerador.wAlerta("#14", "UF", "Sigla da UF", kConteudoInvalido);
            Gerador.wCampo(T::tcStr, "#15", "tpProp", 1, 1, 1, TpPropToStr(p.tpProp), "Tipo de Proprietário");
            Gerador.wGrupo("/prop");
        }
        Gerador.wCampo(T::tcStr, "#16", "UF", 2, 2, 0, v.UF, "Código IBGE da UF");
        // The state is optional here, so an empty one is not checked.
        if (!v.UF.empty() && !ValidarUF(v.UF)) Gerador.wAlerta("#16", "UF", "Sigla da UF", kConteudoInvalido);
        Gerador.wGrupo("/veic");
    }
    const TinfFretamento& f = r.infFretamento;
    // The charter type belongs to passenger transport only. The date of the trip is added just for
    // an occasional charter, and only when one is set.
    if (FCTe->ide.tpServ == TcteTipoServico::tsTranspPessoas && f.tpFretamento != TtpFretamento::tfNenhum) {
        Gerador.wGrupo("infFretamento", "#17");
        Gerador.wCampo(T::tcStr, "#18", "tpFretamento", 1, 1, 1, tpFretamentoToStr(f.tpFretamento),
                       "Tipo de Fretamento");
        if (f.tpFretamento == TtpFretamento::tfEventual && !f.dhViagem.Vazia())
            Gerador.wCampo(T::tcStr, "#19", "dhViagem", 25, 25, 0, DataHoraComFusoUF(f.dhViagem),
                           "Data / Hora da Viagem");
        Gerador.wGrupo("/infFretamento");
    }
    Gerador.wGrupo("/rodoOS");
}

// Air transport. The nature of the cargo is the part that moves: it stands before the tariff from
// 3.00 on and after it in 2.00, so there are two blocks guarded by opposite tests.
void TCTeW::GerarAereo()
{
    TAereo& a = FCTe->infCTeNorm.aereo;
    const bool v200 = FVersaoDF == TVersaoCTe::ve200;
    Gerador.wGrupo("aereo", "#01");
    Gerador.wCampo(T::tcInt, "#02", "nMinu", 9, 9, 0, a.nMinu, "Número da Minuta");
    Gerador.wCampo(T::tcStr, "#03", "nOCA", 11, 11, 0, a.nOCA, "Número Operacional do Conhecimento Aéreo");
    Gerador.wCampo(T::tcDat, "#04", "dPrevAereo", 10, 10, 0, a.dPrevAereo, "Data prevista de entrega");
    if (v200) {
        Gerador.wCampo(T::tcStr, "#05", "xLAgEmi", 1, 20, 0, a.xLAgEmi, "Identificação do Emissor");
        Gerador.wCampo(T::tcStr, "#06", "IdT", 1, 14, 0, a.IdT, "Identificação Interna do Tomador");
    }
    TNatCarga& n = a.natCarga;
    // The special cargo code cIMP is not part of this layout. A value there does not open the
    // group here, as it does in 2.00.
    if (!v200 && (!Vazio(n.xDime) || n.cinfManu.Count() > 0)) {
        Gerador.wGrupo("natCarga", "#11");
        Gerador.wCampo(T::tcStr, "#12", "xDime", 5, 14, 0, n.xDime, "Dimensão");
        for (auto& m : n.cinfManu)
            Gerador.wCampo(T::tcInt, "#13", "cInfManu", 2, 2, 0, TpInfManuToStr(m.nInfManu), "Informações de Manuseio");
        Gerador.wGrupo("/natCarga");
    }
    Gerador.wGrupo("tarifa", "#07");
    Gerador.wCampo(T::tcStr, "#08", "CL", 1, 2, 1, a.tarifa.CL, "Classe");
    Gerador.wCampo(T::tcStr, "#09", "cTar", 1, 4, 0, a.tarifa.cTar, "Código da Tarifa");
    Gerador.wCampo(T::tcDe2, "#10", "vTar", 1, 15, 1, a.tarifa.vTar, "Valor da Tarifa");
    Gerador.wGrupo("/tarifa");
    // From 3.00 on dangerous goods belong to air transport and come right after the tariff. In
    // 2.00 GerarInfCTeNorm writes them instead, so a call for both layouts would repeat the list.
    if (!v200) GerarPeri();
    if (v200 && (!Vazio(n.xDime) || !Vazio(n.cIMP) || n.cinfManu.Count() > 0)) {
        Gerador.wGrupo("natCarga", "#11");
        Gerador.wCampo(T::tcStr, "#12", "xDime", 5, 14, 0, n.xDime, "Dimensão");
        for (auto& m : n.cinfManu) {
            // 2.00 has its own table of handling codes. An empty result means there is no code to
            // write for that instruction, and it is left out without an alert.
            const std::string codigo = TpInfManuToStrV2(m.nInfManu);
            if (!codigo.empty())
                Gerador.wCampo(T::tcInt, "#13", "cInfManu", 1, 2, 0, codigo, "Informações de Manuseio");
        }
        Gerador.wCampo(T::tcStr, "#14", "cIMP", 3, 3, 1, n.cIMP, "Carga Especial");
        Gerador.wGrupo("/natCarga");
    }
    Gerador.wGrupo("/aereo");
}

// The two layouts describe dangerous goods differently. From 3.00 on there are the UN number, the
// packages and a total with its unit; before that the shipping name, risk class, packing group and
// flash point are spelled out. Data that only the other layout uses is ignored.
void TCTeW::GerarPeri()
{
    auto& lista = FCTe->infCTeNorm.peri;
    for (auto& p : lista) {
        if (v300ouMais()) {
            Gerador.wGrupo("peri", "#12");
            Gerador.wCampo(T::tcStr, "#13", "nONU", 1, 4, 1, p.nONU, "Número ONU/UN");
            Gerador.wCampo(T::tcStr, "#14", "qTotEmb", 1, 20, 1, p.qTotEmb, "Quantidade Total de Embalagens");
            Gerador.wGrupo("infTotAP", "#15");
            Gerador.wCampo(T::tcStr, "#16", "qTotProd", 1, 20, 1, p.qTotProd, "Quantidade total por produto");
            Gerador.wCampo(T::tcStr, "#17", "uniAP", 1, 1, 1, UniMedToStr(p.uniAP), "Unidade de Medida");
            Gerador.wGrupo("/infTotAP");
            Gerador.wGrupo("/peri");
        } else {
            Gerador.wGrupo("peri", "#369");
            Gerador.wCampo(T::tcStr, "#370", "nONU", 1, 4, 1, p.nONU, "Número ONU/UN");
            Gerador.wCampo(T::tcStr, "#371", "xNomeAE", 1, 150, 1, p.xNomeAE, "Nome apropriado para embarque do produto");
            Gerador.wCampo(T::tcStr, "#372", "xClaRisco", 1, 40, 1, p.xClaRisco, "Classe e Risco secundário");
            Gerador.wCampo(T::tcStr, "#373", "grEmb", 1, 6, 0, p.grEmb, "Grupo de Embalagem");
            Gerador.wCampo(T::tcStr, "#374", "qTotProd", 1, 20, 1, p.qTotProd, "Quantidade total por produto");
            Gerador.wCampo(T::tcStr, "#375", "qVolTipo", 1, 60, 0, p.qVolTipo, "Quantidade e tipo de volumes");
            Gerador.wCampo(T::tcStr, "#375", "pontoFulgor", 1, 6, 0, p.pontoFulgor, "Ponto de Fulgor");
            Gerador.wGrupo("/peri");
        }
    }
    AlertaOcorrencias(lista.Count(), 990, "990", "#369", "peri", "Produtos Perigosos");
}

// Water transport. 2.00 also has booking, control number and ports, which later layouts do not
// write.
void TCTeW::GerarAquav()
{
    TAquav& a = FCTe->infCTeNorm.aquav;
    const bool v200 = FVersaoDF == TVersaoCTe::ve200;
    Gerador.wGrupo("aquav", "#01");
    Gerador.wCampo(T::tcDe2, "#02", "vPrest", 1, 15, 1, a.vPrest, "Valor da prestação BC do AFRMM");
    Gerador.wCampo(T::tcDe2, "#03", "vAFRMM", 1, 15, 1, a.vAFRMM, "Valor da AFRMM");
    if (v200) {
        Gerador.wCampo(T::tcStr, "#04", "nBooking", 1, 10, 0, a.nBooking, "Número do Booking");
        Gerador.wCampo(T::tcStr, "#05", "nCtrl", 1, 10, 0, a.nCtrl, "Número de Controle");
    }
    Gerador.wCampo(T::tcStr, "#06", "xNavio", 1, 60, 1, a.xNavio, "Identificação do Navio");
    for (auto& b : a.balsa) {
        Gerador.wGrupo("balsa", "#07");
        Gerador.wCampo(T::tcStr, "#08", "xBalsa", 1, 60, 1, b.xBalsa, "Identificador da Balsa");
        Gerador.wGrupo("/balsa");
    }
    AlertaOcorrencias(a.balsa.Count(), 3, "3", "#07", "balsa", "Identificador da Balsa");
    Gerador.wCampo(T::tcStr, "#09", "nViag", 1, 10, 0, a.nViag, "Número da Viagem");
    Gerador.wCampo(T::tcStr, "#10", "direc", 1, 1, 1, DirecaoToStr(a.direc), "Direção");
    if (v200) {
        Gerador.wCampo(T::tcStr, "#11", "prtEmb", 1, 60, 0, a.prtEmb, "Porto de Embarque");
        Gerador.wCampo(T::tcStr, "#12", "prtTrans", 1, 60, 0, a.prtTrans, "Porto de Transbordo");
        Gerador.wCampo(T::tcStr, "#13", "prtDest", 1, 60, 0, a.prtDest, "Porto de Destino");
        // The type of navigation is required and stands among the ports in 2.00. From 3.00 on it
        // is optional and closes the group, after the containers.
        Gerador.wCampo(T::tcStr, "#14", "tpNav", 1, 1, 1, TpNavegacaoToStr(a.tpNav), "Tipo de Navegação");
    }
    Gerador.wCampo(T::tcStr, "#15", "irin", 1, 10, 1, a.irin, "Irin do navio sempre deverá ser informado");
    // Each container brings its seals and the invoices inside it. Up to three seals are allowed
    // for a container, counted separately for each one.
    for (auto& c : a.detCont) {
        Gerador.wGrupo("detCont", "#16");
        Gerador.wCampo(T::tcStr, "#17", "nCont", 1, 20, 1, c.nCont, "Identificação do Container");
        for (auto& l : c.Lacre) {
            Gerador.wGrupo("lacre", "#18");
            Gerador.wCampo(T::tcStr, "#19", "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
            Gerador.wGrupo("/lacre");
        }
        AlertaOcorrencias(c.Lacre.Count(), 3, "3", "#18", "lacre", "Número dos Lacres");
        // The invoice group is opened only for a container that has some. Paper invoices come
        // first, then electronic ones.
        if (c.infDoc.infNF.Count() > 0 || c.infDoc.infNFe.Count() > 0) {
            Gerador.wGrupo("infDoc", "#20");
            for (auto& nf : c.infDoc.infNF) {
                Gerador.wGrupo("infNF", "#21");
                Gerador.wCampo(T::tcStr, "#22", "serie", 1, 3, 1, nf.serie, "Série do Documento Fiscal");
                Gerador.wCampo(T::tcEsp, "#23", "nDoc", 1, 20, 1, OnlyNumber(nf.nDoc), "Número da Nota Fiscal");
                Gerador.wCampo(T::tcDe2, "#24", "unidRat", 1, 5, 0, nf.unidRat, "Quantidade Rateada");
                Gerador.wGrupo("/infNF");
            }
            AlertaOcorrencias(c.infDoc.infNF.Count(), 999, "999", "#21", "infNF", "Informações da Nota Fiscal");
            for (auto& nfe : c.infDoc.infNFe) {
                Gerador.wGrupo("infNFe", "#25");
                Gerador.wCampo(T::tcStr, "#26", "chave", 44, 44, 1, OnlyNumber(nfe.chave),
                               "Chave de acesso das NF-e referenciadas");
                AlertaChave(nfe.chave, "#26", "chave", "Chave de acesso das NF-e referenciadas");
                Gerador.wCampo(T::tcDe2, "#27", "unidRat", 1, 5, 0, nfe.unidRat, "Quantidade Rateada");
                Gerador.wGrupo("/infNFe");
            }
            AlertaOcorrencias(c.infDoc.infNFe.Count(), 999, "999", "#25", "infNFe", "Informações da Nota Fiscal");
            Gerador.wGrupo("/infDoc");
        }
        Gerador.wGrupo("/detCont");
    }
    AlertaOcorrencias(a.detCont.Count(), 999, "999", "#16", "detCont", "Detalhamento dos Containers");
    if (!v200) Gerador.wCampo(T::tcStr, "#28", "tpNav", 1, 1, 0, TpNavegacaoToStr(a.tpNav), "Tipo de Navegação");
    Gerador.wGrupo("/aquav");
}

// Rail transport. Freight value and the railways involved are written in different places: from
// 3.00 on inside the mutual traffic group, so only for that kind of traffic, and in 2.00 after the
// flow for any kind.
void TCTeW::GerarFerrov()
{
    TFerrov& f = FCTe->infCTeNorm.ferrov;
    const bool v200 = FVersaoDF == TVersaoCTe::ve200;
    Gerador.wGrupo("ferrov", "#01");
    Gerador.wCampo(T::tcStr, "#02", "tpTraf", 1, 1, 1, TipoTrafegoToStr(f.tpTraf), "Tipo de Tráfego");
    if (f.tpTraf == TcteTipoTrafego::ttMutuo) {
        Gerador.wGrupo("trafMut", "#03");
        Gerador.wCampo(T::tcStr, "#04", "respFat", 1, 1, 1, TrafegoMutuoToStr(f.trafMut.respFat),
                       "Responsável pelo Faturamento");
        Gerador.wCampo(T::tcStr, "#05", "ferrEmi", 1, 1, 1, TrafegoMutuoToStr(f.trafMut.ferrEmi),
                       "Ferrovia Emitente do CTe");
        if (!v200) {
            Gerador.wCampo(T::tcDe2, "#06", "vFrete", 1, 15, 1, f.vFrete, "Valor Total do Frete");
            Gerador.wCampo(T::tcStr, "#07", "chCTeFerroOrigem", 44, 44, 0, f.trafMut.chCTeFerroOrigem, "Chave do DFe");
            AlertaChave(f.trafMut.chCTeFerroOrigem, "#07", "chCTeFerroOrigem", "Chave do DFe");
            GerarFerroEnv();
        }
        Gerador.wGrupo("/trafMut");
    }
    Gerador.wCampo(T::tcStr, "#22", "fluxo", 1, 10, 1, f.fluxo, "Fluxo Ferroviário");
    if (v200) {
        Gerador.wCampo(T::tcStr, "#07", "idTrem", 1, 7, 0, f.idTrem, "Identificação do Trem");
        Gerador.wCampo(T::tcDe2, "#08", "vFrete", 1, 15, 1, f.vFrete, "Valor Total do Frete");
        GerarFerroEnv();
        GerarDetVag();
    }
    Gerador.wGrupo("/ferrov");
}

// Writes the railways that take part, skipping entries that have neither CNPJ nor name.
// GerarFerrov calls it from two places, one for each layout, and never both in the same document.
void TCTeW::GerarFerroEnv()
{
    for (auto& e : FCTe->infCTeNorm.ferrov.ferroEnv) {
        if (Vazio(e.CNPJ) && Vazio(e.xNome)) continue;
        Gerador.wGrupo("ferroEnv", "#09");
        Gerador.wCampoCNPJ("#10", e.CNPJ, 1058, true);
        Gerador.wCampo(T::tcStr, "#11", "cInt", 1, 10, 0, e.cInt, "Código interno da Ferrovia envolvida");
        // An absent registration is allowed for a railway, so field and check both depend on it
        // being filled.
        if (!Vazio(e.IE)) {
            Gerador.wCampo(T::tcStr, "#12", "IE", 2, 14, 1, OnlyNumber(e.IE), "Inscrição Estadual");
            if (Opcoes.ValidarInscricoes && !ValidarIE(e.IE, e.enderFerro.UF))
                Gerador.wAlerta("#12", "IE", "Inscrição Estadual", kConteudoInvalido);
        }
        Gerador.wCampo(T::tcStr, "#13", "xNome", 2, 60, 1, e.xNome, "Razão social ou Nome");
        const TEnderFerro& d = e.enderFerro;
        const auto a = AjustarEnderecoMunicipio(d.cMun, d.xMun, d.UF, 1058);
        Gerador.wGrupo("enderFerro", "#14");
        // Written out here instead of through CamposLogradouro, because number and district are
        // optional in this address and its ids restart at #15. Municipality, name and state still
        // come from the adjusted copy, with the country fixed as domestic.
        Gerador.wCampo(T::tcStr, "#15", "xLgr", 2, 255, 1, d.xLgr, "Logradouro");
        Gerador.wCampo(T::tcStr, "#16", "nro", 1, 60, 0, d.nro, "Número do Logradouro");
        Gerador.wCampo(T::tcStr, "#17", "xCpl", 1, 60, 0, d.xCpl, "Complemento");
        Gerador.wCampo(T::tcStr, "#18", "xBairro", 2, 60, 0, d.xBairro, "Bairro");
        Gerador.wCampo(T::tcInt, "#19", "cMun", 7, 7, 1, a.cMun, "Código IBGE do município");
        if (!ValidarCodigoMunicipio(d.cMun))
            Gerador.wAlerta("#19", "cMun", "Código IBGE do município", kConteudoInvalido);
        Gerador.wCampo(T::tcStr, "#20", "xMun", 2, 60, 1, a.xMun, "Nome do município");
        Gerador.wCampo(T::tcInt, "#21", "CEP", 8, 8, 0, d.CEP, "CEP");
        Gerador.wCampo(T::tcStr, "#22", "UF", 2, 2, 1, a.UF, "Sigla da UF");
        if (!ValidarUF(a.UF)) Gerador.wAlerta("#22", "UF", "Sigla da UF", kConteudoInvalido);
        Gerador.wGrupo("/enderFerro");
        Gerador.wGrupo("/ferroEnv");
    }
}

// Wagons, which only 2.00 lists. Real weight and the weight used for the freight are both
// required; capacity and type are not.
void TCTeW::GerarDetVag()
{
    auto& lista = FCTe->infCTeNorm.ferrov.detVag;
    for (auto& v : lista) {
        Gerador.wGrupo("detVag", "#23");
        Gerador.wCampo(T::tcInt, "#24", "nVag", 8, 8, 1, v.nVag, "Identificação do vagão");
        Gerador.wCampo(T::tcDe2, "#25", "cap", 1, 5, 0, v.cap, "Capacidade em Toneladas");
        Gerador.wCampo(T::tcStr, "#26", "tpVag", 3, 3, 0, v.tpVag, "Tipo de Vagão");
        Gerador.wCampo(T::tcDe2, "#27", "pesoR", 1, 5, 1, v.pesoR, "Peso Real em Toneladas");
        Gerador.wCampo(T::tcDe2, "#28", "pesoBC", 1, 5, 1, v.pesoBC, "Peso Base de Calculo de Frete em Toneladas");
        Gerador.wGrupo("/detVag");
    }
    AlertaOcorrencias(lista.Count(), 990, "990", "#23", "detVag", "Identificação do vagão");
}

// Pipeline transport. The tariff keeps six decimals, unlike the two of other money values, since a
// price per unit can be far below a cent.
void TCTeW::GerarDuto()
{
    TDuto& d = FCTe->infCTeNorm.duto;
    Gerador.wGrupo("duto", "#01");
    Gerador.wCampo(T::tcDe6, "#02", "vTar", 1, 15, 0, d.vTar, "Valor da Tarifa");
    Gerador.wCampo(T::tcDat, "#03", "dIni", 10, 10, 1, d.dIni, "Data inicial");
    Gerador.wCampo(T::tcDat, "#04", "dFim", 10, 10, 1, d.dFim, "Data final");
    Gerador.wGrupo("/duto");
}

void TCTeW::GerarMultimodal()
{
    TMultimodal& m = FCTe->infCTeNorm.multimodal;
    Gerador.wGrupo("multimodal", "#01");
    Gerador.wCampo(T::tcStr, "#02", "COTM", 1, 255, 1, m.COTM,
                   "Número do Certificado do Operador de Transporte Multimodal");
    Gerador.wCampo(T::tcStr, "#03", "indNegociavel", 1, 1, 1, indNegociavelToStr(m.indNegociavel),
                   "Indicador Negociável");
    // Insurance exists from 3.00 on, and the name of the insurer decides whether it is written. A
    // policy number without that name does not appear. Name and CNPJ sit in an inner group, policy
    // and endorsement beside it.
    if (v300ouMais() && !m.xSeg.empty()) {
        Gerador.wGrupo("seg", "#04");
        Gerador.wGrupo("infSeg", "#05");
        Gerador.wCampo(T::tcStr, "#06", "xSeg", 1, 30, 0, m.xSeg, "Nome da Seguradora");
        Gerador.wCampoCNPJ("#07", m.CNPJ, 1058, true);
        Gerador.wGrupo("/infSeg");
        Gerador.wCampo(T::tcStr, "#08", "nApol", 1, 20, 0, m.nApol, "Número da Apólice");
        Gerador.wCampo(T::tcStr, "#09", "nAver", 1, 20, 0, m.nAver, "Número da Averbação");
        Gerador.wGrupo("/seg");
    }
    Gerador.wGrupo("/multimodal");
}

// --- complement, annulment, downloaders, technical responsible, GTV-e ----------------

void TCTeW::GerarInfCteComp()
{
    if (FCTe->ide.tpCTe != TcteTipoCTe::tcComplemento) return;
    const char* desc = "Chave de acesso das NF-e referenciadas";
    if (FVersaoDF == TVersaoCTe::ve400) {
        auto& lista = FCTe->infCteComp10;
        for (auto& c : lista) {
            Gerador.wGrupo("infCteComp", "#382");
            Gerador.wCampo(T::tcEsp, "#383", "chCTe", 44, 44, 1, OnlyNumber(c.chCTe), "Chave do DFe");
            AlertaChave(c.chCTe, "#383", "chCTe", desc);
            Gerador.wGrupo("/infCteComp");
        }
        AlertaOcorrencias(lista.Count(), 10, "10", "#382", "infCteComp", "");
    } else {
        // Both earlier layouts read the same model field, and only the element name changes:
        // "chCTe" in 3.00 and "chave" in 2.00.
        const char* tag = FVersaoDF == TVersaoCTe::ve300 ? "chCTe" : "chave";
        Gerador.wGrupo("infCteComp", "#410");
        Gerador.wCampo(T::tcEsp, "#411", tag, 44, 44, 1, OnlyNumber(FCTe->infCteComp.chave), "Chave do DFe");
        AlertaChave(FCTe->infCteComp.chave, "#411", tag, desc);
        Gerador.wGrupo("/infCteComp");
    }
}

// Refers to the annulled document by key and date. GerarInfCTe does not call this for 4.00, so an
// annulment type there writes no such group.
void TCTeW::GerarInfCteAnu()
{
    if (FCTe->ide.tpCTe != TcteTipoCTe::tcAnulacao) return;
    TInfCteAnu& a = FCTe->infCteAnu;
    Gerador.wGrupo("infCteAnu", "#412");
    Gerador.wCampo(T::tcEsp, "#413", "chCte", 44, 44, 1, OnlyNumber(a.chCTe), "Chave do DFe");
    AlertaChave(a.chCTe, "#413", "chCte", "Chave de acesso das NF-e referenciadas");
    Gerador.wCampo(T::tcDat, "#414", "dEmi", 10, 10, 1, a.dEmi, "Data de emissão");
    Gerador.wGrupo("/infCteAnu");
}

// Lists who else may download the XML. An entry equal to a party of the document is removed from
// the model itself, not just skipped, so the list is shorter after generation. Texts are compared
// after trimming only: the same number with and without punctuation counts as two.
void TCTeW::GerarAutXML()
{
    auto& lista = FCTe->autXML;
    // Unused parties stay here as empty texts. A blank entry in the list then equals one of them
    // and is removed too.
    const std::string partes[] = {Trim(FCTe->rem.CNPJCPF), Trim(FCTe->dest.CNPJCPF), Trim(FCTe->exped.CNPJCPF),
                                  Trim(FCTe->receb.CNPJCPF), Trim(FCTe->toma.CNPJCPF)};
    std::size_t i = 0;
    while (i < static_cast<std::size_t>(lista.Count())) {
        const std::string doc = Trim(lista.Items(i).CNPJCPF);
        bool repetido = false;
        for (const auto& p : partes) repetido = repetido || doc == p;
        if (repetido) {
            // Delete moves the later items down, so i must not advance. With the list A, B, C and
            // sender A, index 0 is deleted, B becomes index 0 and is written next, then C.
            lista.Delete(i);
            continue;
        }
        Gerador.wGrupo("autXML", "#415");
        Gerador.wCampoCNPJCPF("#416", "#417", lista.Items(i).CNPJCPF);
        Gerador.wGrupo("/autXML");
        ++i;
    }
    // Counted after the removals, so only entries that were written weigh against the limit of
    // ten.
    AlertaOcorrencias(lista.Count(), 10, "10", "#415", "autXML", "Autorizados para download do XML do DF-e");
}

// The fisc:: prefix is needed: inside the class the bare name finds this member, which takes no
// arguments. The key comes from the FChaveCTe built in GerarXml.
void TCTeW::GerarInfRespTec() { fisc::GerarInfRespTec(Gerador, FCTe->infRespTec, IdCSRT, CSRT, FChaveCTe); }

// The street decides whether the pickup place is written. The address takes ids #117 to #126, and
// the destination goes on at #127.
void TCTeW::GerarOrigem()
{
    if (!FCTe->origem.xLgr.empty()) GrupoEnderEmit("origem", 117, FCTe->origem);
}

// Same rule as GerarOrigem. The ids end at #136, just before the valuables group.
void TCTeW::GerarDestino()
{
    if (!FCTe->destino.xLgr.empty()) GrupoEnderEmit("destino", 127, FCTe->destino);
}

// Details of the valuables carried by a model 64 document: kinds of valuables, the total quantity,
// then the vehicles. The quantity stands between the two lists and is always required.
void TCTeW::GerarDetGTV()
{
    TdetGTV& d = FCTe->detGTV;
    Gerador.wGrupo("detGTV", "#137");
    for (auto& e : d.infEspecie) {
        Gerador.wGrupo("infEspecie", "#138");
        Gerador.wCampo(T::tcStr, "#139", "tpEspecie", 1, 1, 1, EspecieToStr(e.tpEspecie), "Tipo de Espécie");
        Gerador.wCampo(T::tcDe2, "#140", "vEspecie", 1, 15, 1, e.vEspecie, "Valor em Espécie");
        Gerador.wCampo(T::tcStr, "#141", "tpNumerario", 1, 1, 1, tpNumerarioToStr(e.tpNumerario),
                       "Tipo de Numerário");
        // Optional, as a foreign currency name makes sense only for some entries. No check ties it
        // to tpNumerario.
        Gerador.wCampo(T::tcStr, "#142", "xMoedaEstr", 2, 60, 0, e.xMoedaEstr, "Nome da Moeda Estrangeira");
        Gerador.wGrupo("/infEspecie");
    }
    AlertaOcorrencias(d.infEspecie.Count(), 999, "999", "#138", "infEspecie", "");
    Gerador.wCampo(T::tcDe4, "#143", "qCarga", 1, 15, 1, d.qCarga, "Quantidade de Carga");
    for (auto& v : d.infVeiculo) {
        Gerador.wGrupo("infVeiculo", "#144");
        Gerador.wCampo(T::tcStr, "#145", "placa", 1, 7, 1, v.placa, "Placa do Veículo");
        Gerador.wCampo(T::tcStr, "#146", "UF", 2, 2, 0, v.UF, "Sigla da UF");
        // Optional here and written as given, without the handling of the exempt carrier that
        // CampoRNTRC has.
        Gerador.wCampo(T::tcStr, "#147", "RNTRC", 8, 8, 0, v.RNTRC,
                       "Registro Nacional de Transportadores Rodoviários de Carga");
        Gerador.wGrupo("/infVeiculo");
    }
    AlertaOcorrencias(d.infVeiculo.Count(), 999, "999", "#148", "infVeiculo", "");
    Gerador.wGrupo("/detGTV");
}

} // namespace fisc::cte
