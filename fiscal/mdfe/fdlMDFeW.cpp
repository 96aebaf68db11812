/*
 * Writes the XML of an MDF-e from the TMDFe model through a generator that gathers both the text
 * and the alerts. GerarXml drives the work: it settles the layout version and the access key, puts
 * values derived from the key back into the model, opens the document frame and has GerarInfMDFe
 * call the group methods in document order. Those methods read the model through FMDFe, and some
 * also need FChaveMDFe or FVersaoDF, so they depend on GerarXml having set these first. A failed
 * check adds an alert and writing goes on; one alert is enough for GerarXml to return false.
 * GerarGruposInfPag stands outside the class because it serves payment events as well.
 */
#include "fiscal/core/fdlRespTec.h"
#include "fiscal/mdfe/fdlMDFeW.h"

#include <charconv>
#include <cstdio>

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/FiscTimeZone.h"
#include "fiscal/core/FiscValidador.h"

namespace fisc::mdfe {

namespace {

using T = TdfeTipoCampo;

const char* const kConteudoInvalido = "Conteúdo inválido";
// Ends in a blank on purpose: Alerta appends the limit, giving for example "... - Máximo 50".
const char* const kMaximoOcorrencias = "Número de ocorrências maior que o máximo permitido - Máximo ";
const char* const kDescRNTRC = "Registro Nacional de Transportadores Rodoviários de Carga";
const char* const kDescCIOT = "Código Identificador da Operação de Transporte";

// Blanks alone count as empty, so a field holding "  " does not make an optional group appear.
bool Vazio(const std::string& s) { return Trim(s).empty(); }

// The model's text ("58") as a number; 0 when it is none (the field's
// checks then report it).
int ModeloNumerico(const std::string& modelo)
{
    const std::string t = Trim(modelo);
    int v = 0;
    // The whole text must be a number: "58" gives 58, while "58A" stops before the end, "" finds
    // no digits and a value too large for int reports a range error, and these three give 0. No
    // exception leaves this function.
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size() ? v : 0;
}

void Alerta(TGerador& g, int quantidade, int maximo, const char* id, const char* tag, const char* desc = "")
{
    // The limit itself is allowed: with maximo 50, 50 items pass and 51 raise the alert. The
    // surplus items are not cut off here; callers write them all the same.
    if (quantidade > maximo) g.wAlerta(id, tag, desc, kMaximoOcorrencias + std::to_string(maximo));
}

// Every item of a repeated group, each inside its tag, then the repetition
// alert when there are more than maximo (0: no limit checked).
template <class L, class F>
void Repetidos(TGerador& g, const L& lista, const char* tag, const char* id, int maximo, const char* idAlerta,
               F campos, const char* desc = "")
{
    // An empty list writes nothing, not even an empty tag. Items go out in list order, and campos
    // writes the content between the opening and closing tag of its own item.
    for (const auto& item : lista) {
        g.wGrupo(tag, id);
        campos(item);
        g.wGrupo(std::string("/") + tag);
    }
    // The check runs once, after the items, so a list that is too long gives one alert and not one
    // for each surplus item. With maximo 0 the idAlerta argument is not used and may be "".
    if (maximo > 0) Alerta(g, lista.Count(), maximo, idAlerta, tag, desc);
}

// The fields a tractor (ids from #05) and a trailer (ids from #25) share,
// from the internal code to the capacity in m3; a trailer's capKG is required.
template <class V>
void CamposVeiculo(TGerador& g, const V& v, int base, bool capKGObrigatoria)
{
    // Builds the field id from the base of the vehicle: base 5 gives id(0) = "#05" and id(1, "a")
    // = "#06a", base 25 gives "#25" and "#26a". A field inserted in the middle shifts the numbers
    // of those after it for tractor and trailer alike.
    auto id = [base](int n, const char* sufixo = "") {
        char b[16];
        std::snprintf(b, sizeof b, "#%02d%s", base + n, sufixo);
        return std::string(b);
    };
    g.wCampo(T::tcStr, id(0), "cInt", 1, 10, 0, v.cInt, "Código interno do veículo");
    g.wCampo(T::tcStr, id(1), "placa", 1, 7, 1, v.placa, "Placa do Veículo");
    g.wCampo(T::tcStr, id(1, "a"), "RENAVAM", 9, 11, 0, v.RENAVAM, "RENAVAM");
    g.wCampo(T::tcInt, id(2), "tara", 1, 6, 1, v.tara, "Tara em KG");
    // The seventh argument tells whether the field is required (1) or optional (0); capacity in KG
    // is the one field here where tractor and trailer differ.
    g.wCampo(T::tcInt, id(3), "capKG", 1, 6, capKGObrigatoria ? 1 : 0, v.capKG, "Capacidade em KG");
    g.wCampo(T::tcInt, id(4), "capM3", 1, 3, 0, v.capM3, "Capacidade em m3");
}

// A party given by name and either a foreign id or a CNPJ/CPF (contracting
// parties and payees of the transport operation).
template <class P>
void CamposParte(TGerador& g, const P& p, const char* idNome, const char* idEstr, const char* descEstr,
                 const char* id1, const char* id2)
{
    g.wCampo(T::tcStr, idNome, "xNome", 2, 60, 0, p.xNome, "Razão social ou Nome");
    // The two identifications exclude each other and the foreign one wins: when both are filled,
    // CNPJCPF is not written. When both are blank the CNPJ/CPF branch is taken, so the missing
    // identification is handled there.
    if (!Vazio(p.idEstrangeiro))
        g.wCampo(T::tcStr, idEstr, "idEstrangeiro", 2, 20, 0, p.idEstrangeiro, descEstr);
    else
        g.wCampoCNPJCPF(id1, id2, p.CNPJCPF);
}

} // namespace

// Writes one infPag group for each payment, for the road modal of the document or, with doEvento,
// for a payment event. A negative maximo means no cut; otherwise at most maximo groups are
// written, and 0 writes none.
void GerarGruposInfPag(TGerador& g, const TinfPagCollection& lista, bool doEvento, int maximo)
{
    // This local Alerta hides the function of the same name, so the calls below fall silent for an
    // event. The mdfe:: qualifier is needed to reach the outer function from inside the lambda.
    auto Alerta = [&](int quantidade, int limite, const char* id, const char* tag) {
        if (!doEvento) mdfe::Alerta(g, quantidade, limite, id, tag);
    };
    int escritos = 0;
    for (const auto& pag : lista) {
        // The counter is compared before it grows: with maximo 2 it reads 0, 1 and then 2, so the
        // third payment ends the loop. With a negative maximo the first test fails and the counter
        // is not touched.
        if (maximo >= 0 && escritos++ >= maximo) break;
        g.wGrupo("infPag", "#");
        CamposParte(g, pag, "#", "#", "Identificação do Estrangeiro", "#", "#");
        for (const auto& c : pag.Comp) {
            g.wGrupo("Comp", "#");
            g.wCampo(T::tcStr, "#", "tpComp", 2, 2, 1, TpCompMDFeToStr(c.tpComp),
                     "Tipo de Componente de Pagamento do Frete");
            g.wCampo(T::tcDe2, "#", "vComp", 1, 15, 1, c.vComp, "Valor do Componente de Pagamento do Frete");
            g.wCampo(T::tcStr, "#", "xComp", 2, 60, 0, c.xComp, "Descrição do Componente de Pagamento do Frete (Outros)");
            g.wGrupo("/Comp");
        }
        Alerta(pag.Comp.Count(), 990, "#", "Comp");
        g.wCampo(T::tcDe2, "#", "vContrato", 1, 15, 1, pag.vContrato, "Valor do Contrato");
        // This indicator belongs to the document's form of the group only; an event goes without
        // it.
        if (!doEvento) g.wCampo(T::tcStr, "#", "indAltoDesemp", 1, 1, 0, IndicadorMDFeToStr(pag.indAltoDesemp));
        g.wCampo(T::tcStr, "#", "indPag", 1, 1, 1, IndPagMDFeToStr(pag.indPag), "Indicador da forma de pagamento");
        g.wCampo(T::tcDe2, "#", "vAdiant", 1, 15, 0, pag.vAdiant, "Valor do Adiantamento");
        // Written only when the answer is yes, with the fixed value "1"; a "no" is expressed by
        // leaving the tag out.
        if (pag.indAntecipaAdiant == TIndicador::tiSim) g.wCampo(T::tcStr, "#", "indAntecipaAdiant", 1, 1, 1, "1");
        // Instalments belong to payment by term. If the model holds infPrazo items but indPag says
        // otherwise, they are left out of the XML without an alert.
        if (pag.indPag == TIndPag::ipPrazo) {
            for (const auto& p : pag.infPrazo) {
                g.wGrupo("infPrazo", "#");
                // The instalment number has a fixed width of three, so 1 becomes "001" before the
                // size check.
                g.wCampo(T::tcStr, "#", "nParcela", 3, 3, 1, PoemZeros(p.nParcela, 3), "Numero da Parcela");
                g.wCampo(T::tcDat, "#", "dVenc", 10, 10, 1, p.dVenc, "Data de vencimento");
                g.wCampo(T::tcDe2, "#", "vParcela", 1, 15, 1, p.vParcela, "Valor da Parcela");
                g.wGrupo("/infPrazo");
            }
            Alerta(pag.infPrazo.Count(), 990, "#", "infPrazo");
        }
        g.wCampo(T::tcStr, "#", "tpAntecip", 1, 1, 0, TpAntecipToStr(pag.tpAntecip),
                 "Tipo de Permissão de Antecipação das parcelas");
        // The infBanc group is written for each payment, and its content is a choice of one: PIX
        // key first, then the CNPJ of the payment institution, then bank and branch. With a PIX
        // key and a bank code both filled, only the PIX key goes out. If all are blank the last
        // branch is taken, where both fields are required.
        const TinfBanc& b = pag.infBanc;
        g.wGrupo("infBanc", "#");
        if (!Vazio(b.PIX)) {
            g.wCampo(T::tcStr, "#", "PIX", 2, 60, 1, b.PIX, "Chave PIX");
        } else if (!Vazio(b.CNPJIPEF)) {
            g.wCampo(T::tcStr, "#", "CNPJIPEF", 14, 14, 1, b.CNPJIPEF,
                     "CNPJ da Instituição de pagamento Eletrônico do Frete");
        } else {
            g.wCampo(T::tcStr, "#", "codBanco", 3, 5, 1, b.codBanco, "Código do Banco");
            g.wCampo(T::tcStr, "#", "codAgencia", 1, 10, 1, b.codAgencia, "Código da Agência");
        }
        g.wGrupo("/infBanc");
        g.wGrupo("/infPag");
    }
    Alerta(lista.Count(), 990, "#", "infPag");
}

TMDFeW::TMDFeW(TMDFe& AOwner) : FMDFe(&AOwner)
{
    // The entries are matched against group texts with attributes, so they depend on how GerarXml
    // composes them: "MDFe xmlns" is the start of "MDFe " + ns there. Change the order of
    // attributes in one place and the other has to follow.
    Gerador.FIgnorarTagNivel = "|?xml version|MDFe xmlns|infMDFe versao|";
    Gerador.Opcoes.QuebraLinha = ";";
}

// Gives the date-time with its offset. An offset kept in the value, such as one read from a
// document, wins; only an empty one is worked out from the process's time zone settings and the
// state in Ide.cUF. That state code must therefore be filled before a date without an offset is
// written.
std::string TMDFeW::DataHoraComFusoUF(const TDataHoraFuso& dt) const
{
    const std::string fuso =
        dt.Fuso.empty() ? FusoHorario(TimeZoneConfProcesso(), CUFtoUF(FMDFe->Ide.cUF)) : dt.Fuso;
    return DataHoraComFuso(dt.Valor, fuso);
}

// Writes a date-time in the form of the layout in use. Layout 3.00 takes 25 characters, the 19 of
// "AAAA-MM-DDThh:mm:ss" plus 6 of an offset such as "-03:00"; the older layout takes the 19 alone,
// so the offset is not written there.
void TMDFeW::CampoDataHora(const char* id, const char* tag, int ocorrencias, const TDataHoraFuso& dt,
                           const char* desc)
{
    if (v300())
        Gerador.wCampo(T::tcStr, id, tag, 25, 25, ocorrencias, DataHoraComFusoUF(dt), desc);
    else
        Gerador.wCampo(T::tcDatHor, id, tag, 19, 19, ocorrencias, dt.Valor, desc);
}

// Gives the class's methods the same limit check as Repetidos, for loops that write their groups
// by hand.
void TMDFeW::AlertaOcorrencias(int quantidade, int maximo, const char* id, const char* tag, const char* desc)
{
    Alerta(Gerador, quantidade, maximo, id, tag, desc);
}

// Writes the access key of a referenced document and checks it. The size is fixed at 44 and the
// field is required; the content check is a second step, because 44 characters alone do not make a
// valid key.
void TMDFeW::CampoChave(const char* id, const char* tag, const std::string& chave, const char* desc)
{
    // A key keeps its letters (the places of an alphanumeric CNPJ); blanks
    // and a typed prefix are dropped.
    const std::string d = NormalizarChaveAcesso(chave);
    Gerador.wCampo(TemLetra(d) ? T::tcStr : T::tcEsp, id, tag, 44, 44, 1, d, desc);
    // An empty key skips the content check: its absence is a matter for the required field just
    // written, and a second alert would add nothing.
    if (!d.empty() && !ValidarChave(d)) Gerador.wAlerta(id, tag, desc, kConteudoInvalido);
}

// --- document frame ---------------------------------------------------------------

bool TMDFeW::GerarXml()
{
    // The model is changed during generation: infMDFe.Id, Ide.cDV, Ide.cMDF and, when a signature
    // is written, signature.URI are set from the key. A caller that needs the earlier values must
    // keep a copy.
    TMDFe& m = *FMDFe;
    // Clearing comes first, so a writer used twice does not append the second document to the
    // first.
    Gerador.LimparArquivo();
    // The generator only borrows this pointer; the model keeps ownership. The model's
    // ElementosLidos must not be replaced or destroyed while the generator may still use it.
    Gerador.ElementosLidos = m.ElementosLidos.get();

    bool ok = false;
    // FVersaoDF feeds the version of the modal group later on. A version number the conversion
    // does not know falls back to layout 1.00 without an alert.
    FVersaoDF = DblToVersaoMDFe(ok, m.infMDFe.versao);
    if (!ok) FVersaoDF = TVersaoMDFe::ve100;

    // The key needs the emission type as a number. If its text form is not one, stoi throws, the
    // exception is dropped and the value stays 1.
    int tpEmis = 1;
    try {
        tpEmis = std::stoi(TpEmisToStr(m.Ide.tpEmis));
    } catch (const std::exception&) {
    }
    const int modelo = ModeloNumerico(m.Ide.modelo);
    // The key is built from the model's current data and not taken from the Id already there, so
    // changing issuer, series, number, emission month or code gives another key. It must be ready
    // before GerarInfMDFe, since the ide group and the technical contact group use it.
    FChaveMDFe = MontarChaveAcesso(m.Ide.cUF, m.emit.CNPJCPF, m.Ide.serie, m.Ide.dhEmi.Valor, m.Ide.nMDF, tpEmis,
                                   m.Ide.cMDF, modelo);
    m.infMDFe.Id = "MDFe" + FChaveMDFe;
    // The last character of the key is its check digit. Subtracting '0' turns '7' into 7; an empty
    // key or a final non-digit leaves cDV as it was.
    if (!FChaveMDFe.empty() && FChaveMDFe.back() >= '0' && FChaveMDFe.back() <= '9')
        m.Ide.cDV = FChaveMDFe.back() - '0';
    // In a 44-place key the numeric code follows 35 places: state 2, year and month 4, CNPJ 14,
    // model 2, series 3, number 9 and emission type 1. It takes 8 places, hence the minimum size
    // of 43. The model then carries the same code as the key; eight digits at most always fit an
    // int.
    const std::string codigo = FChaveMDFe.size() >= 43 ? OnlyNumber(FChaveMDFe.substr(35, 8)) : std::string();
    if (!codigo.empty()) m.Ide.cMDF = std::stoi(codigo);

    const std::string ns = std::string("xmlns=\"") + kNameSpaceMDFe + "\"";
    // A protocol number means an authorised document, which is wrapped in mdfeProc together with
    // its protocol. The same flag closes the wrapper at the end, so opening and closing cannot
    // disagree.
    const bool comProtocolo = !Trim(m.procMDFe.nProt).empty();
    if (comProtocolo) Gerador.wGrupo("mdfeProc " + m.infMDFe.VersaoStr() + " " + ns);
    Gerador.wGrupo("MDFe " + ns);
    // The Id goes into an attribute, so it is escaped here before being joined to the tag text. It
    // must be the same Id that the signature refers to.
    Gerador.wGrupo("infMDFe " + m.infMDFe.VersaoStr() + " Id=\"" + EscaparTextoXml(m.infMDFe.Id) + "\"");
    GerarInfMDFe();
    Gerador.wGrupo("/infMDFe");

    // The supplement stands beside infMDFe and not inside it, so it is outside the element the
    // signature's URI points to. Without a QR code text the whole group is left out.
    if (!Trim(m.infMDFeSupl.qrCodMDFe).empty()) {
        Gerador.wGrupo("infMDFeSupl");
        // The CDATA section lets the address keep characters such as "&" as they are. Its marks
        // are part of the value handed over, so they take 12 characters in addition to the text
        // itself.
        Gerador.wCampo(T::tcStr, "#196", "qrCodMDFe", 50, 1000, 1, "<![CDATA[" + m.infMDFeSupl.qrCodMDFe + "]]>",
                       "Texto com o QR-Code impresso no DAMDFE", false);
        Gerador.wGrupo("/infMDFeSupl");
    }

    const auto& sig = m.signature;
    // Signed means all three values are present, unsigned means all three are blank. A signature
    // with, say, only DigestValue filled is neither, so both conditional options below write no
    // signature group for it.
    const bool assinada = !Vazio(sig.DigestValue) && !Vazio(sig.SignatureValue) && !Vazio(sig.X509Certificate);
    const bool semAssinatura = Vazio(sig.DigestValue) && Vazio(sig.SignatureValue) && Vazio(sig.X509Certificate);
    bool gerarAssinatura = false;
    switch (Opcoes.GerarTagAssinatura) {
    case TdfeTagAssinatura::taSempre: gerarAssinatura = true; break;
    case TdfeTagAssinatura::taNunca: gerarAssinatura = false; break;
    case TdfeTagAssinatura::taSomenteSeAssinada: gerarAssinatura = assinada; break;
    case TdfeTagAssinatura::taSomenteParaNaoAssinada: gerarAssinatura = semAssinatura; break;
    }
    if (gerarAssinatura) {
        // The reference must name the Id attribute of infMDFe exactly. Normalising first drops the
        // "MDFe" prefix of the Id, and one is then put back, so it does not appear twice.
        m.signature.URI = "#MDFe" + NormalizarChaveAcesso(m.infMDFe.Id);
        // The signature is the last child of MDFe, which is why it is written just before the
        // closing tag.
        m.signature.GerarXMLEm(Gerador);
    }
    Gerador.wGrupo("/MDFe");

    if (comProtocolo) {
        // The protocol text needs its own version: 3 becomes "3.00", always with a point and two
        // decimals, and a version not filled (zero or below) is taken as "1.00".
        const std::string versao = m.infMDFe.versao <= 0 ? "1.00" : FormatarDecimal(m.infMDFe.versao, 2, '.');
        Gerador.wTexto(TextoProtMDFe(m.procMDFe, versao));
        Gerador.wGrupo("/mdfeProc");
    }

    Gerador.gtAjustarRegistros(m.infMDFe.Id);
    // False does not mean that no XML was made: the text is complete, and the list of alerts says
    // what failed the checks.
    return Gerador.ListaDeAlertas.empty();
}

// The order of these calls is the order of the elements in the schema, which is a sequence; moving
// one yields a document the schema refuses. Insurance, predominant product and technical contact
// exist only for layout 3.00.
void TMDFeW::GerarInfMDFe()
{
    GerarIde();
    GerarEmit();
    GerarInfModal();
    GerarInfDoc();
    if (v300()) {
        GerarSeg();
        GerarProdPred();
    }
    GerarTot();
    GerarLacres();
    GerarAutXML();
    GerarInfAdic();
    if (v300()) GerarInfRespTec();
}

// --- identification and issuer ------------------------------------------------------

void TMDFeW::GerarIde()
{
    const TIde& ide = FMDFe->Ide;
    Gerador.wGrupo("ide", "#004");
    Gerador.wCampo(T::tcInt, "#005", "cUF", 2, 2, 1, ide.cUF, "Código IBGE da UF");
    // The size check accepts two digits of whatever value, so the code is also tested as a state.
    // The field has been written by then; the alert comes on top of it.
    if (!ValidarCodigoUF(ide.cUF)) Gerador.wAlerta("#005", "cUF", "Código IBGE da UF", kConteudoInvalido);
    Gerador.wCampo(T::tcStr, "#006", "tpAmb", 1, 1, 1, TpAmbToStr(ide.tpAmb), "Identificação do Ambiente");
    Gerador.wCampo(T::tcStr, "#007", "tpEmit", 1, 1, 1, TpEmitenteMDFeToStr(ide.tpEmit), "Tipo do Emitente");
    // The transporter type is left out when the model says ttNenhum, as that value stands for "not
    // informed".
    if (v300() && ide.tpTransp != TTransportadorMDFe::ttNenhum)
        Gerador.wCampo(T::tcStr, "#007", "tpTransp", 1, 1, 0, TransportadorMDFeToStr(ide.tpTransp),
                       "Tipo de Transportador");
    Gerador.wCampo(T::tcInt, "#008", "mod", 2, 2, 1, ModeloNumerico(ide.modelo), "Modelo do Documento Fiscal");
    Gerador.wCampo(T::tcInt, "#009", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal");
    Gerador.wCampo(T::tcInt, "#010", "nMDF", 1, 9, 1, ide.nMDF, "Número do Manifesto");
    // The code is taken from the key and not from Ide.cMDF, so tag and key cannot differ. Zeros at
    // the left restore the fixed width: 123 becomes "00000123".
    Gerador.wCampo(T::tcStr, "#011", "cMDF", 8, 8, 1, PoemZeros(ExtrairCodigoChaveAcesso(FChaveMDFe), 8),
                   "Código numérico que compõe a Chave de Acesso");
    Gerador.wCampo(T::tcInt, "#012", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
    Gerador.wCampo(T::tcStr, "#013", "modal", 1, 1, 1, ModalMDFeToStr(ide.modal), "Tipo de Modal");
    CampoDataHora("#014", "dhEmi", 1, ide.dhEmi, "Data de emissão");
    Gerador.wCampo(T::tcStr, "#015", "tpEmis", 1, 1, 1, TpEmisToStr(ide.tpEmis), "Tipo de Emissão");
    Gerador.wCampo(T::tcStr, "#016", "procEmi", 1, 1, 1, procEmiToStr(ide.procEmi), "Processo de emissão do DF-e");
    Gerador.wCampo(T::tcStr, "#017", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão");
    Gerador.wCampo(T::tcStr, "#018", "UFIni", 2, 2, 1, ide.UFIni, "Sigla da UF");
    if (!ValidarUF(ide.UFIni)) Gerador.wAlerta("#018", "UFIni", "Sigla da UF", kConteudoInvalido);
    Gerador.wCampo(T::tcStr, "#019", "UFFim", 2, 2, 1, ide.UFFim, "Sigla da UF");
    if (!ValidarUF(ide.UFFim)) Gerador.wAlerta("#019", "UFFim", "Sigla da UF", kConteudoInvalido);
    GerarInfMunCarrega();
    GerarInfPercurso();
    // The planned start of the trip is optional; a date never filled has serial 0 and must not
    // reach the field, where it would be written as a real date.
    if (ide.dhIniViagem.serial() > 0)
        CampoDataHora("#024a", "dhIniViagem", 0, ide.dhIniViagem, "Data e Hora previstas de Inicio da Viagem");
    // Both indicators go out only as "1" and only from layout 3.00 on. There is no "0" form: "no"
    // is the absence of the tag.
    if (versao3ouMais() && ide.indCanalVerde == TIndicador::tiSim)
        Gerador.wCampo(T::tcStr, "#027", "indCanalVerde", 1, 1, 0, "1", "Indicador de Canal Verde");
    if (versao3ouMais() && ide.indCarregaPosterior == TIndicador::tiSim)
        Gerador.wCampo(T::tcStr, "#028", "indCarregaPosterior", 1, 1, 0, "1", "Indicador de Carregamento Posterior");
    Gerador.wGrupo("/ide");
}

// Lists the municipalities of loading, up to 50. The list itself may be empty here: no alert is
// raised by this method for having none.
void TMDFeW::GerarInfMunCarrega()
{
    Repetidos(Gerador, FMDFe->Ide.infMunCarrega, "infMunCarrega", "#020", 50, "#020", [&](const auto& m) {
        Gerador.wCampo(T::tcInt, "#021", "cMunCarrega", 7, 7, 1, m.cMunCarrega, "Código do Município de Carregamento");
        Gerador.wCampo(T::tcStr, "#022", "xMunCarrega", 2, 60, 1, m.xMunCarrega, "Nome do Município de Carregamento");
    });
}

// States crossed on the way, up to 25. They are written in list order, so the model must already
// hold them in the order of the route.
void TMDFeW::GerarInfPercurso()
{
    Repetidos(Gerador, FMDFe->Ide.infPercurso, "infPercurso", "#023", 25, "#023", [&](const auto& p) {
        Gerador.wCampo(T::tcStr, "#024", "UFPer", 2, 2, 1, p.UFPer, "Sigla da UF do percurso do veículo");
    });
}

void TMDFeW::GerarEmit()
{
    const Temit& e = FMDFe->emit;
    Gerador.wGrupo("emit", "#025");
    Gerador.wCampoCNPJCPF("#026", "#026a", e.CNPJCPF);
    // The parties of the 3.00 schemas take an alphanumeric CNPJ, but the
    // document's Id (MDFe + key) digits only: such an issuer is refused,
    // its CNPJ written as it is.
    if (TemLetra(e.CNPJCPF))
        Gerador.wAlerta("#026", "CNPJ", "CNPJ do emitente", kEmitenteAlfanumerico);
    // Punctuation is dropped before the size check, so "12.345-6" is measured and written as
    // "123456".
    Gerador.wCampo(T::tcStr, "#027", "IE", 2, 14, 1, OnlyNumber(e.IE), "Inscrição Estadual");
    Gerador.wCampo(T::tcStr, "#028", "xNome", 2, 60, 1, e.xNome, "Razão social ou Nome");
    Gerador.wCampo(T::tcStr, "#029", "xFant", 1, 60, 0, e.xFant, "Nome fantasia");
    GerarEnderEmit();
    Gerador.wGrupo("/emit");
}

void TMDFeW::GerarEnderEmit()
{
    const TenderEmit& e = FMDFe->emit.enderEmit;
    int cMun = e.cMun;
    // Copies are used so that the names and codes looked up go into the XML only; the issuer's
    // address in the model is not altered.
    std::string xMun = e.xMun, UF = e.UF;
    if (Opcoes.NormatizarMunicipios) {
        // Completes whichever half is missing, if the option is on. Code 0 with a domestic name:
        // the code is looked up by name and state. Otherwise, with a blank name and a code other
        // than 9999999: the name is looked up by code. "EXTERIOR" and 9999999 mark an address
        // abroad, for which there is nothing to look up.
        if (cMun == 0 && xMun != "EXTERIOR") {
            try {
                cMun = ObterCodigoMunicipio(xMun, UF, Opcoes.PathArquivoMunicipios);
            } catch (const std::exception&) {
                // A failed search leaves the code at 0, and generation goes on instead of stopping
                // at the address.
                cMun = 0;
            }
        } else if (Trim(xMun).empty() && cMun != 9999999) {
            xMun = ObterNomeMunicipio(cMun, UF, Opcoes.PathArquivoMunicipios, true);
        }
    }
    Gerador.wGrupo("enderEmit", "#030");
    Gerador.wCampo(T::tcStr, "#031", "xLgr", 2, 60, 1, e.xLgr, "Logradouro");
    Gerador.wCampo(T::tcStr, "#032", "nro", 1, 60, 1, e.nro, "Número do Logradouro");
    Gerador.wCampo(T::tcStr, "#033", "xCpl", 1, 60, 0, e.xCpl, "Complemento");
    Gerador.wCampo(T::tcStr, "#034", "xBairro", 2, 60, 1, e.xBairro, "Bairro");
    Gerador.wCampo(T::tcInt, "#035", "cMun", 7, 7, 1, cMun, "Código IBGE do município");
    if (!ValidarCodigoMunicipio(e.cMun))
        Gerador.wAlerta("#035", "cMun", "Código IBGE do município", kConteudoInvalido);
    Gerador.wCampo(T::tcStr, "#036", "xMun", 1, 60, 1, xMun, "Nome do município");
    Gerador.wCampo(T::tcInt, "#037", "CEP", 8, 8, 0, e.CEP, "CEP");
    Gerador.wCampo(T::tcStr, "#038", "UF", 2, 2, 1, UF, "Sigla da UF");
    if (!ValidarUF(UF)) Gerador.wAlerta("#038", "UF", "Sigla da UF", kConteudoInvalido);
    Gerador.wCampo(T::tcStr, "#039", "fone", 7, 12, 0, OnlyNumber(e.fone), "Telefone");
    Gerador.wCampo(T::tcStr, "#040", "email", 1, 60, 0, e.email, "Endereço de E-mail");
    Gerador.wGrupo("/enderEmit");
}

// --- modals ----------------------------------------------------------------------

void TMDFeW::GerarInfModal()
{
    // The modal has a version of its own, chosen from the document version and the modal together.
    // It relies on FVersaoDF, so GerarXml must have set that first.
    Gerador.wGrupo("infModal versaoModal=\"" + VersaoModalMDFeToStr(FVersaoDF, FMDFe->Ide.modal) + "\"");
    // Exactly one modal group is written, the one Ide.modal names. Data the model holds for the
    // other modals is ignored, so setting the modal matters as much as filling its group.
    switch (FMDFe->Ide.modal) {
    case TModalMDFe::moRodoviario: GerarRodo(); break;
    case TModalMDFe::moAereo: GerarAereo(); break;
    case TModalMDFe::moAquaviario: GerarAquav(); break;
    case TModalMDFe::moFerroviario: GerarFerrov(); break;
    }
    Gerador.wGrupo("/infModal");
}

// The air group appears whenever the modal is air, even if its data is blank; only the flight date
// is optional among its fields.
void TMDFeW::GerarAereo()
{
    const Taereo& a = FMDFe->aereo;
    Gerador.wGrupo("aereo", "#01");
    Gerador.wCampo(T::tcStr, "#02", "nac", 1, 4, 1, a.nac, "Marca da Nacionalidade da Aeronave");
    Gerador.wCampo(T::tcStr, "#03", "matr", 1, 6, 1, a.matr, "Marca da Matricula da Aeronave");
    Gerador.wCampo(T::tcStr, "#04", "nVoo", 5, 9, 1, a.nVoo, "Número do Vôo");
    Gerador.wCampo(T::tcStr, "#05", "cAerEmb", 3, 4, 1, a.cAerEmb, "Aeródromo de Embarque");
    Gerador.wCampo(T::tcStr, "#06", "cAerDes", 3, 4, 1, a.cAerDes, "Aeródromo de Destino");
    Gerador.wCampo(T::tcDat, "#07", "dVoo", 10, 10, 0, a.dVoo, "Data do Vôo");
    Gerador.wGrupo("/aereo");
}

// The waterway group differs by layout: 1.00 identifies the shipping agency by CNPJ, 3.00 the
// vessel by irin, and 3.00 adds transhipment port, navigation type, barge names and empty
// transport units. Fields and lists follow the schema's order, so new ones have to be placed and
// not appended.
void TMDFeW::GerarAquav()
{
    const Taquav& a = FMDFe->aquav;
    Gerador.wGrupo("aquav", "#01");
    if (!v300()) Gerador.wCampo(T::tcStr, "#02", "CNPJAgeNav", 14, 14, 1, a.CNPJAgeNav, "CNPJ da Agência de Navegação");
    if (v300()) Gerador.wCampo(T::tcStr, "#03", "irin", 1, 10, 1, a.irin, "Irin do navio sempre deverá ser informado");
    Gerador.wCampo(T::tcStr, "#04", "tpEmb", 2, 2, 1, a.tpEmb, "Tipo de Embarcação");
    Gerador.wCampo(T::tcStr, "#05", "cEmbar", 1, 10, 1, a.cEmbar, "Código da Embarcação");
    Gerador.wCampo(T::tcStr, "#06", "xEmbar", 1, 60, 1, a.xEmbar, "Nome da Embarcação");
    // The model calls this nViagem, but the tag is the shorter "nViag".
    Gerador.wCampo(T::tcStr, "#07", "nViag", 1, 10, 1, a.nViagem, "Número da Viagem");
    Gerador.wCampo(T::tcStr, "#08", "cPrtEmb", 1, 5, 1, a.cPrtEmb, "Código do Porto de Embarque");
    Gerador.wCampo(T::tcStr, "#09", "cPrtDest", 1, 5, 1, a.cPrtDest, "Código do Porto de Destino");
    if (v300()) {
        Gerador.wCampo(T::tcStr, "#10", "prtTrans", 1, 60, 0, a.prtTrans, "Porto de Transbordo");
        Gerador.wCampo(T::tcStr, "#11", "tpNav", 1, 1, 0, TpNavegacaoToStr(a.tpNav), "Tipo de Navegação");
    }
    Repetidos(Gerador, a.infTermCarreg, "infTermCarreg", "#12", 5, "#12", [&](const auto& t) {
        Gerador.wCampo(T::tcStr, "#13", "cTermCarreg", 1, 8, 1, t.cTermCarreg, "Código do Terminal de Carregamento");
        Gerador.wCampo(T::tcStr, "#13", "xTermCarreg", 1, 60, 1, t.xTermCarreg, "Nome do Terminal de Carregamento");
    });
    Repetidos(Gerador, a.infTermDescarreg, "infTermDescarreg", "#14", 5, "#14", [&](const auto& t) {
        Gerador.wCampo(T::tcStr, "#15", "cTermDescarreg", 1, 8, 1, t.cTermDescarreg,
                       "Código do Terminal de Descarregamento");
        Gerador.wCampo(T::tcStr, "#15", "xTermDescarreg", 1, 60, 1, t.xTermDescarreg,
                       "Nome do Terminal de Descarregamento");
    });
    Repetidos(Gerador, a.infEmbComb, "infEmbComb", "#16", 30, "#16", [&](const auto& e) {
        Gerador.wCampo(T::tcStr, "#17", "cEmbComb", 1, 10, 1, e.cEmbComb, "Código da Embarcação do comboio");
        if (v300()) Gerador.wCampo(T::tcStr, "#18", "xBalsa", 1, 60, 1, e.xBalsa, "Identificador da Balsa");
    });
    Repetidos(Gerador, a.infUnidCargaVazia, "infUnidCargaVazia", "#019", 999, "#19", [&](const auto& u) {
        Gerador.wCampo(T::tcStr, "#020", "idUnidCargaVazia", 1, 20, 1, u.idUnidCargaVazia,
                       "Identificação da Unidade de Carga");
        Gerador.wCampo(T::tcStr, "#021", "tpUnidCargaVazia", 1, 1, 1, TpUnidCargaToStr(u.tpUnidCargaVazia),
                       "Tipo de Unidade de Carga");
    });
    if (v300())
        Repetidos(Gerador, a.infUnidTranspVazia, "infUnidTranspVazia", "#022", 999, "#22", [&](const auto& u) {
            Gerador.wCampo(T::tcStr, "#023", "idUnidTranspVazia", 1, 20, 1, u.idUnidTranspVazia,
                           "Identificação da Unidade de Transporte");
            Gerador.wCampo(T::tcStr, "#024", "tpUnidTranspVazia", 1, 1, 1, TpUnidTranspToStr(u.tpUnidTranspVazia),
                           "Tipo de Unidade de Transporte");
        });
    Gerador.wGrupo("/aquav");
}

// The train's own data sits inside "trem", while the wagons follow it as its siblings under
// "ferrov"; closing "trem" after the loop would put them one level too deep.
void TMDFeW::GerarFerrov()
{
    const Tferrov& f = FMDFe->ferrov;
    Gerador.wGrupo("ferrov", "#01");
    Gerador.wGrupo("trem", "#02");
    Gerador.wCampo(T::tcStr, "#03", "xPref", 1, 10, 1, f.xPref, "Prefixo do Trem");
    // The release time is optional and is skipped when empty, so that no offset is worked out for
    // a date that does not exist.
    if (!f.dhTrem.Vazia())
        CampoDataHora("#04", "dhTrem", 0, f.dhTrem, "Data e Hora de liberação do Trem na origem");
    Gerador.wCampo(T::tcStr, "#05", "xOri", 1, 3, 1, f.xOri, "Origem do Trem");
    Gerador.wCampo(T::tcStr, "#06", "xDest", 1, 3, 1, f.xDest, "Destino do Trem");
    Gerador.wCampo(T::tcInt, "#07", "qVag", 1, 3, 1, f.qVag, "Quantidade de vagões carregados");
    Gerador.wGrupo("/trem");
    Repetidos(Gerador, f.vag, "vag", "#08", 990, "#08", [&](const auto& v) {
        // The weights and the wagon type come before the series and exist from layout 3.00 on; an
        // older document starts each wagon with its series.
        if (versao3ouMais()) {
            Gerador.wCampo(T::tcDe3, "#09", "pesoBC", 1, 7, 1, v.pesoBC, "****");
            Gerador.wCampo(T::tcDe3, "#10", "pesoR", 1, 7, 1, v.pesoR, "****");
            Gerador.wCampo(T::tcStr, "#11", "tpVag", 1, 3, 0, v.tpVag, "****");
        }
        Gerador.wCampo(T::tcStr, "#12", "serie", 3, 3, 1, v.serie, "Número de série");
        Gerador.wCampo(T::tcInt, "#13", "nVag", 1, 8, 1, v.nVag, "Número de Identificação do vagão");
        Gerador.wCampo(T::tcInt, "#14", "nSeq", 1, 3, 0, v.nSeq, "Sequência do vagão na composição");
        Gerador.wCampo(T::tcDe3, "#15", "TU", 1, 7, 1, v.TU, "Tonelada Útil");
    });
    Gerador.wGrupo("/ferrov");
}

// --- road modal ----------------------------------------------------------------------

void TMDFeW::GerarRodo()
{
    const Trodo& r = FMDFe->rodo;
    Gerador.wGrupo("rodo", "#01");
    if (v300()) {
        const TinfANTT& a = r.infANTT;
        // The infANTT group is opened only if something will go inside. The test has to name each
        // source written below: a new child group missing from it would be lost whenever it is the
        // only one filled.
        if (!Vazio(a.RNTRC) || a.infCIOT.Count() > 0 || a.valePed.disp.Count() > 0 ||
            a.infContratante.Count() > 0 || a.infPag.Count() > 0) {
            Gerador.wGrupo("infANTT", "#02");
            Gerador.wCampo(T::tcStr, "#02", "RNTRC", 8, 8, 0, OnlyNumber(a.RNTRC), kDescRNTRC);
            GerarInfCIOT();
            GerarValePed();
            GerarInfContratante();
            GerarInfPag();
            Gerador.wGrupo("/infANTT");
        }
        GerarVeicTracao();
        GerarVeicReboque();
        Gerador.wCampo(T::tcStr, "#45", "codAgPorto", 1, 16, 0, r.codAgPorto, "Código de Agendamento no Porto");
        GerarLacRodo();
    } else {
        Gerador.wCampo(T::tcStr, "#02", "RNTRC", 8, 8, 0, OnlyNumber(r.RNTRC), kDescRNTRC);
        Gerador.wCampo(T::tcStr, "#03", "CIOT", 12, 12, 0, r.CIOT, kDescCIOT);
        GerarVeicTracao();
        GerarVeicReboque();
        GerarValePed();
        Gerador.wCampo(T::tcStr, "#45", "codAgPorto", 1, 16, 0, r.codAgPorto, "Código de Agendamento no Porto");
    }
    Gerador.wGrupo("/rodo");
}

// Up to 990 CIOT codes, each with the CNPJ or CPF responsible for it. This list serves layout
// 3.00; the single CIOT of 1.00 is written by GerarRodo itself.
void TMDFeW::GerarInfCIOT()
{
    Repetidos(Gerador, FMDFe->rodo.infANTT.infCIOT, "infCIOT", "#04", 990, "#04", [&](const auto& c) {
        Gerador.wCampo(T::tcStr, "#05", "CIOT", 12, 12, 0, c.CIOT, kDescCIOT);
        Gerador.wCampoCNPJCPF("#06", "#07", c.CNPJCPF);
    });
}

void TMDFeW::GerarValePed()
{
    // The vouchers live in two places of the model, one for each layout. Filling the place of the
    // other layout gives no voucher in the XML.
    const TvalePed& v = v300() ? FMDFe->rodo.infANTT.valePed : FMDFe->rodo.valePed;
    // Without a voucher the whole group is left out, including the vehicle combination category,
    // even if that one is filled.
    if (v.disp.Count() == 0) return;
    const char* descForn = "CNPJ da empresa fornecedora do Vale-Pedágio";
    const char* descPg = "CNPJ do responsável pelo pagamento do Vale-Pedágio";
    Gerador.wGrupo("valePed", "#23");
    for (const auto& d : v.disp) {
        Gerador.wGrupo("disp", "#24");
        Gerador.wCampo(T::tcStr, "#25", "CNPJForn", 14, 14, 1, d.CNPJForn, descForn);
        if (v300()) {
            // The length of the stored text decides the tag: 14 characters make it a CNPJ,
            // anything else goes to CPFPg with size 11. The value must therefore hold the bare
            // document number, without punctuation. Layout 1.00 has only the CNPJ tag.
            if (d.CNPJPg.size() == 14)
                Gerador.wCampo(T::tcStr, "#26", "CNPJPg", 14, 14, 0, d.CNPJPg, descPg);
            else
                Gerador.wCampo(T::tcStr, "#26", "CPFPg", 11, 11, 0, d.CNPJPg, descPg);
        } else {
            Gerador.wCampo(T::tcStr, "#26", "CNPJPg", 14, 14, 0, d.CNPJPg, descPg);
        }
        Gerador.wCampo(T::tcStr, "#27", "nCompra", 1, 20, 0, d.nCompra, "Número do comprovante de compra");
        if (v300()) {
            Gerador.wCampo(T::tcDe2, "#20", "vValePed", 1, 15, 1, d.vValePed, "Valor do Vale-Pedagio");
            Gerador.wCampo(T::tcStr, "#", "tpValePed", 1, 2, 0, TpValePedToStr(d.tpValePed), "Tipo de Vale Pedágio");
        }
        Gerador.wGrupo("/disp");
    }
    AlertaOcorrencias(v.disp.Count(), 990, "#24", "disp");
    if (v300())
        Gerador.wCampo(T::tcStr, "#", "categCombVeic", 1, 2, 0, CategCombVeicToStr(v.categCombVeic),
                       "Categoria de Combinação Veicular");
    Gerador.wGrupo("/valePed");
}

void TMDFeW::GerarInfContratante()
{
    const auto& lista = FMDFe->rodo.infANTT.infContratante;
    for (const auto& c : lista) {
        Gerador.wGrupo("infContratante", "#15");
        CamposParte(Gerador, c, "#", "#", "***", "#16", "#17");
        // The contract needs both its number and a value other than zero, as both fields are
        // required inside the group. A number with value 0 leaves the contract out without an
        // alert.
        if (!Vazio(c.infContrato.NroContrato) && c.infContrato.vContratoGlobal != Currency{}) {
            Gerador.wGrupo("infContrato", "#22");
            Gerador.wCampo(T::tcStr, "#23", "NroContrato", 1, 20, 1, c.infContrato.NroContrato,
                           "Numero do Contrato do Transportador");
            Gerador.wCampo(T::tcDe2, "#24", "vContratoGlobal", 1, 15, 1, c.infContrato.vContratoGlobal,
                           "Valor Global do Contrato");
            Gerador.wGrupo("/infContrato");
        }
        Gerador.wGrupo("/infContratante");
    }
    AlertaOcorrencias(lista.Count(), 990, "#15", "infContratante");
}

// Uses the default arguments of the function shared with the payment events, so a change to that
// function reaches the document and the events alike.
void TMDFeW::GerarInfPag() { GerarGruposInfPag(Gerador, FMDFe->rodo.infANTT.infPag); }

// Writes the owner of a vehicle. Tractor and trailer have the same fields under different ids, so
// the caller passes them all in.
void TMDFeW::GrupoProp(const Tprop& p, const char* idGrupo, const char* id1, const char* id2, const char* idRNTRC,
                       const char* idNome, const char* idIE, const char* idUF, const char* idTpProp)
{
    // The owner is optional as a whole: with document, registration and name all blank nothing is
    // written. One of them filled is enough to open the group, and then the required fields apply.
    if (Vazio(p.CNPJCPF) && Vazio(p.RNTRC) && Vazio(p.xNome)) return;
    Gerador.wGrupo("prop", idGrupo);
    Gerador.wCampoCNPJCPF(id1, id2, p.CNPJCPF);
    Gerador.wCampo(T::tcStr, idRNTRC, "RNTRC", 8, 8, 1, OnlyNumber(p.RNTRC), kDescRNTRC);
    Gerador.wCampo(T::tcStr, idNome, "xNome", 2, 60, 1, p.xNome, "Razão social ou Nome");
    // The state registration has three cases. "ISENTO" is kept as a word, since OnlyNumber would
    // reduce it to nothing; another text is written as digits, at least two; an empty one is
    // handed over with minimum size 0, so that its emptiness is accepted. The comparison is exact,
    // capitals included.
    if (p.IE == "ISENTO")
        Gerador.wCampo(T::tcStr, idIE, "IE", 0, 14, 1, p.IE, "Inscrição Estadual");
    else if (!p.IE.empty())
        Gerador.wCampo(T::tcStr, idIE, "IE", 2, 14, 1, OnlyNumber(p.IE), "Inscrição Estadual");
    else
        Gerador.wCampo(T::tcStr, idIE, "IE", 0, 14, 1, "", "Inscrição Estadual");
    Gerador.wCampo(T::tcStr, idUF, "UF", 2, 2, 1, p.UF, "Código IBGE da UF");
    if (!ValidarUF(p.UF)) Gerador.wAlerta(idUF, "UF", "Sigla da UF", kConteudoInvalido);
    Gerador.wCampo(T::tcStr, idTpProp, "tpProp", 1, 1, 1, TpPropToStr(p.tpProp), "Tipo de Proprietário");
    Gerador.wGrupo("/prop");
}

// Writes the tractor. Base 5 gives the shared fields the ids "#05" to "#10", and its capacity in
// KG is optional. Drivers (up to 10) and the wheel type belong to the tractor and have no
// counterpart in the trailer.
void TMDFeW::GerarVeicTracao()
{
    const TveicTracao& v = FMDFe->rodo.veicTracao;
    Gerador.wGrupo("veicTracao", "#04");
    CamposVeiculo(Gerador, v, 5, false);
    GrupoProp(v.prop, "#32", "#11", "#12", "#13", "#14", "#15", "#16", "#17");
    Repetidos(Gerador, v.condutor, "condutor", "#18", 10, "#18", [&](const auto& c) {
        Gerador.wCampo(T::tcStr, "#19", "xNome", 2, 60, 1, c.xNome, "Razão social ou Nome");
        Gerador.wCampo(T::tcStr, "#20", "CPF", 11, 11, 1, c.CPF, "CPF");
    });
    Gerador.wCampo(T::tcStr, "#21", "tpRod", 2, 2, 1, TpRodToStr(v.tpRod), "Tipo de Rodado");
    Gerador.wCampo(T::tcStr, "#22", "tpCar", 2, 2, 1, TpCarToStr(v.tpCar), "Tipo de Carroceria");
    Gerador.wCampo(T::tcStr, "#23", "UF", 2, 2, 0, v.UF, "Código IBGE da UF");
    // The state is optional here, so it is checked only when filled; without the first test, each
    // vehicle without a state would raise an alert.
    if (!v.UF.empty() && !ValidarUF(v.UF)) Gerador.wAlerta("#23", "UF", "Sigla da UF", kConteudoInvalido);
    Gerador.wGrupo("/veicTracao");
}

// Writes the trailers with ids from "#25" on and the capacity in KG required. Up to 3 are allowed,
// but a fourth is still written and only reported.
void TMDFeW::GerarVeicReboque()
{
    const auto& lista = FMDFe->rodo.veicReboque;
    for (const auto& v : lista) {
        Gerador.wGrupo("veicReboque", "#24");
        CamposVeiculo(Gerador, v, 25, true);
        GrupoProp(v.prop, "#30", "#31", "#32", "#33", "#34", "#35", "#36", "#37");
        Gerador.wCampo(T::tcStr, "#38", "tpCar", 2, 2, 1, TpCarToStr(v.tpCar), "Tipo de Carroceria");
        Gerador.wCampo(T::tcStr, "#39", "UF", 2, 2, 0, v.UF, "Código IBGE da UF");
        if (!v.UF.empty() && !ValidarUF(v.UF)) Gerador.wAlerta("#39", "UF", "Sigla da UF", kConteudoInvalido);
        Gerador.wGrupo("/veicReboque");
    }
    AlertaOcorrencias(lista.Count(), 3, "#15", "veicReboque");
}

// Seals of the road vehicle, up to 990. GerarRodo calls this for layout 3.00 alone.
void TMDFeW::GerarLacRodo()
{
    Repetidos(Gerador, FMDFe->rodo.lacRodo, "lacRodo", "#57", 990, "#57", [&](const auto& l) {
        Gerador.wCampo(T::tcStr, "#58", "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
    });
}

// --- documents ------------------------------------------------------------------------

void TMDFeW::GerarInfUnidTransp(const TinfUnidTranspCTeCollection& lista)
{
    for (const auto& u : lista) {
        Gerador.wGrupo("infUnidTransp", "#051");
        Gerador.wCampo(T::tcStr, "#052", "tpUnidTransp", 1, 1, 1, TpUnidTranspToStr(u.tpUnidTransp),
                       "Tipo de Unidade de Transporte");
        Gerador.wCampo(T::tcStr, "#053", "idUnidTransp", 1, 20, 1, u.idUnidTransp,
                       "Identificação da Unidade de Transporte");
        // Limit 0 switches the repetition check off for the seals, so the empty alert id is not
        // used.
        Repetidos(Gerador, u.lacUnidTransp, "lacUnidTransp", "#054", 0, "", [&](const auto& l) {
            Gerador.wCampo(T::tcStr, "#055", "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
        });
        for (const auto& c : u.infUnidCarga) {
            Gerador.wGrupo("infUnidCarga", "#056");
            Gerador.wCampo(T::tcStr, "#057", "tpUnidCarga", 1, 1, 1, TpUnidCargaToStr(c.tpUnidCarga),
                           "Tipo de Unidade de Carga");
            Gerador.wCampo(T::tcStr, "#058", "idUnidCarga", 1, 20, 1, c.idUnidCarga, "Identificação da Unidade de Carga");
            Repetidos(Gerador, c.lacUnidCarga, "lacUnidCarga", "#059", 0, "", [&](const auto& l) {
                Gerador.wCampo(T::tcStr, "#060", "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
            });
            Gerador.wCampo(T::tcDe2, "#061", "qtdRat", 1, 5, 0, c.qtdRat, "Quantidade Rateada");
            Gerador.wGrupo("/infUnidCarga");
        }
        Gerador.wCampo(T::tcDe2, "#062", "qtdRat", 1, 5, 0, u.qtdRat, "Quantidade Rateada");
        Gerador.wGrupo("/infUnidTransp");
    }
}

void TMDFeW::GerarPeri(const TPeriCTeCollection& lista, const char* idLimite)
{
    // Dangerous goods are described only in layout 3.00. Having the test here lets the callers
    // pass their lists without checking the version.
    if (!v300()) return;
    for (const auto& p : lista) {
        Gerador.wGrupo("peri", "#89");
        Gerador.wCampo(T::tcStr, "#90", "nONU", 1, 4, 1, p.nONU, "Número ONU/UN");
        Gerador.wCampo(T::tcStr, "#91", "xNomeAE", 1, 150, 1, p.xNomeAE, "Nome apropriado para embarque do produto");
        Gerador.wCampo(T::tcStr, "#92", "xClaRisco", 1, 40, 1, p.xClaRisco, "Classe e Risco secundário");
        Gerador.wCampo(T::tcStr, "#93", "grEmb", 1, 6, 0, p.grEmb, "Grupo de Embalagem");
        Gerador.wCampo(T::tcStr, "#94", "qTotProd", 1, 20, 1, p.qTotProd, "Quantidade total por produto");
        Gerador.wCampo(T::tcStr, "#95", "qVolTipo", 1, 60, 0, p.qVolTipo, "Quantidade e tipo de volumes");
        Gerador.wGrupo("/peri");
    }
    // The caller passes the id for this alert, as the same group hangs under different documents:
    // "#89" for a CT-e, "#369" for an NF-e or a carried MDF-e.
    AlertaOcorrencias(lista.Count(), 990, idLimite, "peri");
}

// Writes, by municipality of unloading, the documents carried. The issuer type chooses the lists:
// a carrier gets CT-e and older CT papers, own cargo or globalised CT-e gets NF-e and NF. A list
// the type does not call for is left out without an alert, so tpEmit must agree with what was
// filled.
void TMDFeW::GerarInfDoc()
{
    const TMDFe& m = *FMDFe;
    const bool transportadora = m.Ide.tpEmit == TTpEmitenteMDFe::teTransportadora;
    const bool comNFe = m.Ide.tpEmit == TTpEmitenteMDFe::teTranspCargaPropria ||
                        m.Ide.tpEmit == TTpEmitenteMDFe::teTranspCTeGlobalizado;
    Gerador.wGrupo("infDoc", "#040");
    for (const auto& mun : m.infDoc.infMunDescarga) {
        Gerador.wGrupo("infMunDescarga", "#045");
        Gerador.wCampo(T::tcInt, "#046", "cMunDescarga", 7, 7, 1, mun.cMunDescarga, "Código IBGE do município");
        if (!ValidarCodigoMunicipio(mun.cMunDescarga))
            Gerador.wAlerta("#045", "cMunDescarga", "Código IBGE do município", kConteudoInvalido);
        Gerador.wCampo(T::tcStr, "#046", "xMunDescarga", 2, 60, 1, mun.xMunDescarga, "Nome do município");
        if (transportadora) {
            for (const auto& c : mun.infCTe) {
                Gerador.wGrupo("infCTe", "#048");
                CampoChave("#049", "chCTe", c.chCTe, "Chave de acesso do CT-e referenciado");
                Gerador.wCampo(T::tcStr, "#050", "SegCodBarra", 36, 36, 0, c.SegCodBarra, "Segundo código de barras");
                if (v300())
                    Gerador.wCampo(T::tcStr, "#050", "indReentrega", 1, 1, 0, c.indReentrega, "Indicador de reentrega");
                GerarInfUnidTransp(c.infUnidTransp);
                GerarPeri(c.peri, "#89");
                const auto& ep = c.infEntregaParcial;
                // Partial delivery is for air transport in layout 3.00. One quantity other than
                // zero is enough: total 0 with partial 5 writes both fields.
                if (v300() && m.Ide.modal == TModalMDFe::moAereo &&
                    (ep.qtdTotal != Currency{} || ep.qtdParcial != Currency{})) {
                    Gerador.wGrupo("infEntregaParcial", "#96");
                    Gerador.wCampo(T::tcDe4, "#97", "qtdTotal", 1, 15, 1, ep.qtdTotal, "Quantidade Total");
                    Gerador.wCampo(T::tcDe4, "#98", "qtdParcial", 1, 15, 1, ep.qtdParcial, "Quantidade Parcial");
                    Gerador.wGrupo("/infEntregaParcial");
                }
                Gerador.wGrupo("/infCTe");
            }
            // The limit of 10000 is counted for each municipality, not over the whole manifest.
            AlertaOcorrencias(mun.infCTe.Count(), 10000, "#048", "infCTe");
            for (const auto& c : mun.infCT) {
                Gerador.wGrupo("infCT", "#051");
                Gerador.wCampo(T::tcStr, "#052", "nCT", 1, 20, 1, c.nCT, "Número do CT");
                Gerador.wCampo(T::tcInt, "#053", "serie", 1, 3, 1, c.serie, "Série do Documento Fiscal");
                Gerador.wCampo(T::tcInt, "#054", "subser", 1, 2, 1, c.subser, "Subsérie do CT");
                Gerador.wCampo(T::tcDat, "#055", "dEmi", 10, 10, 1, c.dEmi, "Data de emissão");
                Gerador.wCampo(T::tcDe2, "#056", "vCarga", 1, 15, 1, c.vCarga, "Valor do documento");
                GerarInfUnidTransp(c.infUnidTransp);
                Gerador.wGrupo("/infCT");
            }
            AlertaOcorrencias(mun.infCT.Count(), 10000, "#051", "infCT");
        }
        if (comNFe) {
            for (const auto& n : mun.infNFe) {
                Gerador.wGrupo("infNFe", "#057");
                CampoChave("#058", "chNFe", n.chNFe, "Chave de acesso das NF-e referenciadas");
                Gerador.wCampo(T::tcStr, "#059", "SegCodBarra", 36, 36, 0, n.SegCodBarra, "Segundo código de barras");
                if (v300())
                    Gerador.wCampo(T::tcStr, "#050", "indReentrega", 1, 1, 0, n.indReentrega, "Indicador de reentrega");
                GerarInfUnidTransp(n.infUnidTransp);
                GerarPeri(n.peri, "#369");
                Gerador.wGrupo("/infNFe");
            }
            AlertaOcorrencias(mun.infNFe.Count(), 10000, "#057", "infNFe");
            for (const auto& n : mun.infNF) {
                Gerador.wGrupo("infNF", "#060");
                Gerador.wCampoCNPJ("#061", n.CNPJ, 1058, true);
                Gerador.wCampo(T::tcStr, "#062", "UF", 2, 2, 1, n.UF, "Inscrição Estadual");
                // The number is turned into text because the field is a string of up to 20 places;
                // no zeros are added, so 15 goes out as "15".
                Gerador.wCampo(T::tcStr, "#063", "nNF", 1, 20, 1, std::to_string(n.nNF), "Numero do Documento Fiscal");
                Gerador.wCampo(T::tcInt, "#064", "serie", 1, 3, 1, n.serie, "Série do Documento Fiscal");
                Gerador.wCampo(T::tcDat, "#065", "dEmi", 10, 10, 1, n.dEmi, "Data de emissão");
                Gerador.wCampo(T::tcDe2, "#066", "vNF", 1, 15, 1, n.vNF, "Valor do documento");
                Gerador.wCampo(T::tcInt, "#067", "PIN", 2, 9, 0, n.PIN, "PIN SUFRAMA");
                GerarInfUnidTransp(n.infUnidTransp);
                Gerador.wGrupo("/infNF");
            }
            AlertaOcorrencias(mun.infNF.Count(), 10000, "#060", "infNF");
        }
        // Carried MDF-e depend on the modal and not on the issuer type, so for water transport
        // they may follow CT-e or NF-e in the same municipality.
        if (m.Ide.modal == TModalMDFe::moAquaviario) {
            for (const auto& t : mun.infMDFeTransp) {
                Gerador.wGrupo("infMDFeTransp", "#057");
                CampoChave("#058", "chMDFe", t.chMDFe, "Chave de acesso das NF-e referenciadas");
                if (v300())
                    Gerador.wCampo(T::tcStr, "#050", "indReentrega", 1, 1, 0, t.indReentrega, "Indicador de reentrega");
                GerarInfUnidTransp(t.infUnidTransp);
                GerarPeri(t.peri, "#369");
                Gerador.wGrupo("/infMDFeTransp");
            }
            AlertaOcorrencias(mun.infMDFeTransp.Count(), 10000, "#057", "infMDFeTransp");
        }
        Gerador.wGrupo("/infMunDescarga");
    }
    AlertaOcorrencias(m.infDoc.infMunDescarga.Count(), 1000, "#045", "infMunDescarga");
    Gerador.wGrupo("/infDoc");
}

// --- insurance, product, totals and closing groups ------------------------------------------

void TMDFeW::GerarSeg()
{
    const TMDFe& m = *FMDFe;
    // For these two issuer types the insurer group is written even when blank. For the other type
    // it needs both name and CNPJ: with only xSeg filled, infSeg is left out.
    const bool sempreInfSeg = m.Ide.tpEmit == TTpEmitenteMDFe::teTransportadora ||
                              m.Ide.tpEmit == TTpEmitenteMDFe::teTranspCTeGlobalizado;
    for (const auto& s : m.seg) {
        Gerador.wGrupo("seg", "#118");
        Gerador.wGrupo("infResp", "#119");
        Gerador.wCampo(T::tcStr, "#120", "respSeg", 1, 1, 1, RspSegMDFeToStr(s.respSeg), "Responsável pelo Seguro");
        // The responsible party is identified only when it is the one hiring the service; for the
        // other value of respSeg, a CNPJCPF in the model is not written.
        if (s.respSeg == TRspSegMDFe::rsTomadorServico) Gerador.wCampoCNPJCPF("#121", "#122", s.CNPJCPF, false);
        Gerador.wGrupo("/infResp");
        if (sempreInfSeg || (!Vazio(s.xSeg) && !Vazio(s.CNPJ))) {
            Gerador.wGrupo("infSeg", "#123");
            Gerador.wCampo(T::tcStr, "#124", "xSeg", 1, 30, 1, s.xSeg, "Nome da Seguradora");
            Gerador.wCampoCNPJ("#125", s.CNPJ, 1058, true);
            Gerador.wGrupo("/infSeg");
        }
        Gerador.wCampo(T::tcStr, "#126", "nApol", 1, 20, 0, s.nApol, "Número da Apólice");
        // The endorsement number is a repeated field with no group around it, so Repetidos, which
        // opens a tag for each item, does not fit.
        for (const auto& a : s.aver)
            Gerador.wCampo(T::tcStr, "#127", "nAver", 1, 40, 0, a.nAver, "Número da Averbação");
        AlertaOcorrencias(s.aver.Count(), 990, "#369", "nAver");
        Gerador.wGrupo("/seg");
    }
    AlertaOcorrencias(m.seg.Count(), 990, "#118", "seg", "Informações de seguro da carga");
}

// Writes one place, either by postal code or by coordinates; the postal code wins if both are
// filled. Coordinates need just one value other than zero, so latitude 0 with longitude -51 is a
// place. With neither, the tag is still opened and closed, with nothing inside.
void TMDFeW::GerarLocal(const char* tag, const TinfLocal& l)
{
    Gerador.wGrupo(tag, "#");
    if (l.CEP > 0) {
        Gerador.wCampo(T::tcInt, "#", "CEP", 8, 8, 1, l.CEP, "CEP");
    } else if (l.latitude != 0 || l.longitude != 0) {
        Gerador.wCampo(T::tcDe6, "#", "latitude", 1, 10, 1, l.latitude, "Latitude");
        Gerador.wCampo(T::tcDe6, "#", "longitude", 1, 11, 1, l.longitude, "Longitude");
    }
    Gerador.wGrupo(std::string("/") + tag);
}

void TMDFeW::GerarProdPred()
{
    const TprodPred& p = FMDFe->prodPred;
    // The product's description decides the whole group: if it is blank, cargo type, codes and
    // places are dropped too.
    if (Vazio(p.xProd)) return;
    Gerador.wGrupo("prodPred", "#");
    Gerador.wCampo(T::tcStr, "#", "tpCarga", 2, 2, 1, TpCargaMDFeToStr(p.tpCarga), "Tipo de Carga");
    Gerador.wCampo(T::tcStr, "#", "xProd", 1, 120, 1, p.xProd, "Descrição do Produto ou Serviço");
    Gerador.wCampo(T::tcStr, "#", "cEAN", 0, 14, 0, p.cEAN, "Código de Barra do Item");
    Gerador.wCampo(T::tcStr, "#", "NCM", 2, 8, 0, p.NCM, "Código NCM");
    // This test repeats the conditions GerarLocal uses to choose its content. The two must change
    // together, or a full-load group could open with no place in it.
    auto temLocal = [](const TinfLocal& l) { return l.CEP > 0 || l.latitude != 0 || l.longitude != 0; };
    // One known place is enough to open the group, and then both tags are written; the unknown one
    // comes out empty.
    if (temLocal(p.infLocalCarrega) || temLocal(p.infLocalDescarrega)) {
        Gerador.wGrupo("infLotacao", "#");
        GerarLocal("infLocalCarrega", p.infLocalCarrega);
        GerarLocal("infLocalDescarrega", p.infLocalDescarrega);
        Gerador.wGrupo("/infLotacao");
    }
    Gerador.wGrupo("/prodPred");
}

// The totals are written as the model holds them; nothing here counts the documents of GerarInfDoc
// or adds up their values. Whoever fills the model must keep them in step. The counts are
// optional, while value, unit and weight are required.
void TMDFeW::GerarTot()
{
    const Ttot& t = FMDFe->tot;
    Gerador.wGrupo("tot", "#068");
    Gerador.wCampo(T::tcInt, "#069", "qCTe", 1, 4, 0, t.qCTe, "Quantidade total de CTe relacionados no Manifesto");
    Gerador.wCampo(T::tcInt, "#070", "qCT", 1, 4, 0, t.qCT, "Quantidade total de CT relacionados no Manifesto");
    Gerador.wCampo(T::tcInt, "#071", "qNFe", 1, 4, 0, t.qNFe, "Quantidade total de NFe relacionados no Manifesto");
    Gerador.wCampo(T::tcInt, "#072", "qNF", 1, 4, 0, t.qNF, "Quantidade total de NF relacionados no Manifesto");
    Gerador.wCampo(T::tcInt, "#072", "qMDFe", 1, 4, 0, t.qMDFe, "Quantidade total de NF relacionados no Manifesto");
    Gerador.wCampo(T::tcDe2, "#073", "vCarga", 1, 15, 1, t.vCarga, "Valor do documento");
    Gerador.wCampo(T::tcStr, "#074", "cUnid", 2, 2, 1, UnidMedToStr(t.cUnid), "Código da unidade de medida");
    Gerador.wCampo(T::tcDe4, "#075", "qCarga", 1, 15, 1, t.qCarga, "Peso Bruto Total da Carga / Mercadoria Transportada");
    Gerador.wGrupo("/tot");
}

// Seals of the manifest as a whole, up to 990. Their numbers may have 60 characters, against 20
// for the seals of vehicles and cargo units.
void TMDFeW::GerarLacres()
{
    Repetidos(
        Gerador, FMDFe->lacres, "lacres", "#076", 990, "#076",
        [&](const auto& l) { Gerador.wCampo(T::tcStr, "#077", "nLacre", 1, 60, 1, l.nLacre, "Número dos Lacres"); },
        "Grupo de lacres");
}

// Parties allowed to obtain the XML, up to 10, each given by CNPJ or CPF.
void TMDFeW::GerarAutXML()
{
    Repetidos(Gerador, FMDFe->autXML, "autXML", "#140", 10, "#140",
              [&](const auto& a) { Gerador.wCampoCNPJCPF("#141", "#142", a.CNPJCPF); });
}

void TMDFeW::GerarInfAdic()
{
    const TinfAdic& a = FMDFe->infAdic;
    // Both texts are optional, so the group is opened only if at least one is filled; otherwise an
    // empty infAdic would be written.
    if (Vazio(a.infAdFisco) && Vazio(a.infCpl)) return;
    Gerador.wGrupo("infAdic", "#078");
    Gerador.wCampo(T::tcStr, "#079", "infAdFisco", 1, 2000, 0, a.infAdFisco, "Informações adicionais de interesse do Fisco");
    Gerador.wCampo(T::tcStr, "#080", "infCpl", 1, 2000, 0, a.infCpl, "Informações complementares de interesse do Contribuinte");
    Gerador.wGrupo("/infAdic");
}

// The fisc:: qualifier is needed: this member hides the function of the same name, and a plain
// call would look for it in the class and not compile. The access key goes along with the CSRT
// data, so GerarXml must have built it before this runs.
void TMDFeW::GerarInfRespTec() { fisc::GerarInfRespTec(Gerador, FMDFe->infRespTec, IdCSRT, CSRT, FChaveMDFe); }

} // namespace fisc::mdfe
