/*
 * Fills the in-memory datasets from which a CT-e is printed. The constructor defines the fields of
 * each dataset and lists it by name in publicados_; CarregaDados empties them, apart from the one
 * for number invalidation, and runs the Carrega functions, which append rows through Linha. Events
 * and invalidations have loading methods of their own, and events have to be loaded after
 * CarregaDados because it empties their dataset too. Keys, documents, titles and most dates are
 * turned into display text here, while amounts mostly stay numbers.
 */
#include "fiscal/print/FiscCTeDACTEDados.h"

#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/print/FiscDadosImpressao.h"
#include "fiscal/print/FiscFormatoImpressao.h"

#include <cstdio>

namespace fisc::cte {

using namespace fisc::impressao;
using T = TipoCampo;

// Goes into the Sistema field of cdsParametros when the options leave op.Sistema empty.
const char* const kCreditoSistema = "Trandor - Sistema de Gestão de Transportes - www.trandor.com.br";

namespace {

const char* const kContingenciaTecnica = "DACTE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS";
const char* const kContingenciaDPEC =
    "DACTE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL";

bool EhOS(const TCTe& cte) { return cte.ide.modelo == 67; }

// Formats with two decimals and a comma, so 3.0 becomes "3,00". Under a C locale that already
// writes a comma the loop finds nothing to replace.
std::string Versao2(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string r = buf;
    for (char& c : r)
        if (c == '.') c = ',';
    return r;
}

// nProt + " " + the date and time (nothing after the blank when not set).
std::string ProtocoloComData(const TProcCTe& p) { return p.nProt + " " + FormatarDataHora(p.dhRecbto); }

// The address part every party dataset shares.
void Endereco(Linha& l, const TEndereco& e, bool normalizaCidade, bool comPais)
{
    // Only the city name depends on normalizaCidade: CarregaParte asks for the normalised form,
    // while CarregaTomador keeps the city as the document has it.
    l.s("XLgr", e.xLgr).s("Nro", e.nro).s("XCpl", e.xCpl).s("XBairro", e.xBairro).s("CMun", std::to_string(e.cMun))
        .s("XMun", normalizaCidade ? RemoverAcentosMaiusculas(e.xMun) : e.xMun).s("UF", e.UF).s("CEP", FormatarCEP(e.CEP));
    if (comPais) l.s("CPais", std::to_string(e.cPais)).s("XPais", e.xPais);
}

// Points into a TCTe without copying, so that parties held in different groups can be handled
// alike. It is valid only as long as that TCTe lives and is not changed.
struct Parte {
    const std::string* CNPJCPF;
    const std::string* IE;
    const std::string* xNome;
    const std::string* xFant;   // only the sender's
    const std::string* fone;
    const TEndereco* ender;
};

// Any value other than the three named, tmOutros included, answers the sender. The pointers are
// therefore set in every case, except xFant, and callers dereference them without a test; xFant
// has to be tested.
Parte ParteTomada(const TCTe& cte, TcteTomador t)
{
    switch (t) {
    case TcteTomador::tmExpedidor:
        return {&cte.exped.CNPJCPF, &cte.exped.IE, &cte.exped.xNome, nullptr, &cte.exped.fone, &cte.exped.enderExped};
    case TcteTomador::tmRecebedor:
        return {&cte.receb.CNPJCPF, &cte.receb.IE, &cte.receb.xNome, nullptr, &cte.receb.fone, &cte.receb.enderReceb};
    case TcteTomador::tmDestinatario:
        return {&cte.dest.CNPJCPF, &cte.dest.IE, &cte.dest.xNome, nullptr, &cte.dest.fone, &cte.dest.enderDest};
    default:
        return {&cte.rem.CNPJCPF, &cte.rem.IE, &cte.rem.xNome, &cte.rem.xFant, &cte.rem.fone, &cte.rem.enderReme};
    }
}

// The payer's name is looked for in order: the payer group of a CT-e OS, then the name in toma4,
// then the party that toma03 points to. It is used in the receipt stub's summary.
std::string NomeTomador(const TCTe& cte)
{
    if (EhOS(cte)) return cte.toma.xNome;
    if (!cte.ide.toma4.xNome.empty()) return cte.ide.toma4.xNome;
    return *ParteTomada(cte, cte.ide.toma03.Toma).xNome;
}

// --- identification, parties, documents --------------------------------------------

void CarregaIdentificacao(TDadosDACTE& d, const TCTe& cte, const TOpcoesDACTE& op)
{
    const TIde& ide = cte.ide;
    Linha l(d.cdsIdentificacao);
    // The Id field gets only the digits, so a letter prefix in infCTe.Id drops out; Chave gets the
    // same key split into groups for reading.
    l.s("Id", Digitos(cte.infCTe.Id)).s("Chave", ChaveEmGrupos(cte.infCTe.Id));
    l.s("CUF", std::to_string(ide.cUF)).s("CCT", std::to_string(ide.cCT)).s("CFOP", std::to_string(ide.CFOP));
    l.s("NatOp", ide.natOp).s("URL", op.URLConsulta);
    // only a payment form the document was given: never the model's default "Pago"
    if (ide.forPagInformado)
        l.s("forPag", ide.forPag == TcteFormaPagamento::fpPago     ? "Pago"
                      : ide.forPag == TcteFormaPagamento::fpAPagar ? "A Pagar"
                                                                   : "Outros");
    if (ide.indGlobalizado == TIndicador::tiSim) {
        l.s("indGlobalizado", "Sim");
        // An observation made only of blanks leaves ObsGlobalizado unset.
        if (!Trim(cte.infCTeNorm.infGlobalizado.xObs).empty()) l.s("ObsGlobalizado", cte.infCTeNorm.infGlobalizado.xObs);
    } else {
        l.s("indGlobalizado", "Não");
    }
    l.s("Mod_", std::to_string(ide.modelo)).s("Serie", std::to_string(ide.serie));
    l.s("NCT", FormatarNumeroDocumento(ide.nCT)).dh("dhEmi", ide.dhEmi);
    switch (ide.tpCTe) {
    case TcteTipoCTe::tcNormal: l.s("TpCT", "Normal"); break;
    case TcteTipoCTe::tcComplemento: l.s("TpCT", "Complemento"); break;
    case TcteTipoCTe::tcAnulacao: l.s("TpCT", "Anulação"); break;
    case TcteTipoCTe::tcSubstituto: l.s("TpCT", "Substituto"); break;
    default: break;
    }
    l.s("cMunEmi", std::to_string(ide.cMunEnv)).s("xMunEmi", ide.xMunEnv).s("UFEmi", ide.UFEnv);
    static const char* const modais[] = {"01", "02", "03", "04", "05", "06"};
    // The text is found by the enum's ordinal, so the order of the list has to follow TcteModal:
    // ordinal 0 gives "01" and ordinal 5 gives "06". The remainder keeps the index inside the
    // list.
    l.s("modal", modais[static_cast<int>(ide.modal) % 6]);
    static const char* const servicos[] = {"Normal", "Subcontratação", "Redespacho", "Intermediário",
                                           "Vinc. a Multimodal", "Transporte de Pessoas",
                                           "Transporte de Valores", "Excesso de Bagagem"};
    // Here an ordinal beyond the eight texts leaves the field unset. A new service type needs its
    // text added at the matching place and the limit raised.
    if (static_cast<int>(ide.tpServ) < 8) l.s("tpServ", servicos[static_cast<int>(ide.tpServ)]);
    l.s("cMunIni", std::to_string(ide.cMunIni)).s("xMunIni", ide.xMunIni).s("UFIni", ide.UFIni);
    l.s("cMunFim", std::to_string(ide.cMunFim)).s("xMunFim", ide.xMunFim).s("UFFim", ide.UFFim);
    l.s("TpImp", ide.tpImp == TdfeTipoImpressao::tiRetrato ? "1" : "2");
    // Only two codes are written: "1" for normal emission and "5" for every other type, whichever
    // contingency it is.
    l.s("TpEmis", ide.tpEmis == TdfeTipoEmissao::teNormal ? "1" : "5");
    l.s("CDV", std::to_string(ide.cDV));
    l.s("TpAmb", ide.tpAmb == TdfeTipoAmbiente::taHomologacao ? "2" : "1");
    l.s("ProcEmi", ide.procEmi == TdfeProcessoEmissao::peAplicativoContribuinte ? "0" : "");
    l.s("VerProc", ide.verProc);
    static const char* const tomadores[] = {"Remetente", "Expedidor", "Recebedor", "Destinatário"};
    if (static_cast<int>(ide.toma03.Toma) < 4) l.s("toma", tomadores[static_cast<int>(ide.toma03.Toma)]);
    // Has to come after the toma03 label: when the payer is given in toma4, "Outros" replaces the
    // label written just above.
    if (ide.toma4.toma == TcteTomador::tmOutros) l.s("toma", "Outros");
    l.s("refCTE", ide.refCTe);
}

// Writes the payer's single row. Outside the CT-e OS it is filled from the party chosen by toma03
// and, when toma4 says "Outros", the same fields are written a second time, the later values
// winning.
void CarregaTomador(TDadosDACTE& d, const TCTe& cte)
{
    Linha l(d.cdsTomador);
    if (EhOS(cte)) {
        const TToma& t = cte.toma;
        l.s("CNPJ", FormatarCNPJouCPF(t.CNPJCPF)).s("XNome", t.xNome).s("XFant", t.xFant).s("IE", t.IE);
        Endereco(l, t.enderToma, false, true);
        l.s("Fone", FormatarFone(t.fone)).s("Email", t.email);
        return;
    }
    const Parte p = ParteTomada(cte, cte.ide.toma03.Toma);
    l.s("CNPJ", FormatarCNPJouCPF(*p.CNPJCPF)).s("XNome", *p.xNome).s("IE", *p.IE);
    Endereco(l, *p.ender, false, true);
    l.s("Fone", FormatarFone(*p.fone));
    if (p.xFant) l.s("XFant", *p.xFant);
    const TToma4& t4 = cte.ide.toma4;
    if (t4.toma == TcteTomador::tmOutros) {
        // Every field set from the toma03 party is set again here, the address and XFant included,
        // so nothing of that party is left in the row. A field added above has to be added here as
        // well.
        l.s("CNPJ", FormatarCNPJouCPF(t4.CNPJCPF)).s("XNome", t4.xNome).s("XFant", t4.xFant).s("IE", t4.IE);
        Endereco(l, t4.enderToma, false, true);
        l.s("Fone", FormatarFone(t4.fone));
    }
}

// The emitter's address has a type of its own, TEnderEmit, so its fields are written out here
// instead of through Endereco. Its city is normalised as for the other parties, and no country is
// set.
void CarregaEmitente(TDadosDACTE& d, const TCTe& cte)
{
    const TEmit& e = cte.emit;
    const TEnderEmit& a = e.enderEmit;
    Linha l(d.cdsEmitente);
    l.s("CNPJ", FormatarCNPJouCPF(e.CNPJ)).s("XNome", e.xNome).s("XFant", e.xFant);
    l.s("XLgr", a.xLgr).s("Nro", a.nro).s("XCpl", a.xCpl).s("XBairro", a.xBairro).s("CMun", std::to_string(a.cMun));
    l.s("XMun", RemoverAcentosMaiusculas(a.xMun)).s("UF", a.UF).s("CEP", FormatarCEP(a.CEP));
    l.s("Fone", FormatarFone(a.fone)).s("IE", e.IE);
}

void CarregaParte(TDadosDACTE::Dataset& ds, const char* campoDoc, const std::string& doc, const std::string& xNome,
                  const std::string* xFant, const TEndereco& ender, const std::string& fone, const std::string& ie)
{
    // campoDoc is the name of the document field in ds: "CNPJ" for the sender, dispatcher and
    // receiver, "CNPJCPF" for the addressee. A null xFant skips XFant, which the addressee's
    // dataset does not have. The row is added even when the party's fields are all empty, so each
    // party dataset has one row.
    Linha l(ds);
    l.s(campoDoc, FormatarCNPJouCPF(doc)).s("XNome", xNome);
    if (xFant) l.s("XFant", *xFant);
    Endereco(l, ender, true, true);
    l.s("Fone", FormatarFone(fone)).s("IE", ie);
}

void CarregaDadosNotasFiscais(TDadosDACTE& d, const TCTe& cte)
{
    const std::string& doc = cte.rem.CNPJCPF;
    // A document of fewer than 12 characters is formatted as a CPF, which has 11 digits; anything
    // longer is formatted as a CNPJ, which has 14.
    const std::string docTexto = doc.size() < 12 ? FormatarCPF(doc) : FormatarCNPJ(doc);
    const TInfDoc& inf = cte.infCTeNorm.infDoc;
    auto& ds = d.cdsDadosNotasFiscais;
    for (const auto& nf : inf.infNF) {
        Linha l(ds);
        // TextoImpressao is the whole printed line, spaced by hand. With a formatted CNPJ of 18
        // characters and a series of 3 it takes 2 + 14 + 18 + 30 + 3 + 5 + 20 = 92 of the field's
        // 100 characters.
        l.s("tpDoc", "NF").s("CNPJCPF", docTexto).s("Serie", nf.serie).s("ChaveAcesso", "").s("NotaFiscal", nf.nDoc);
        // A number that is not numeric prints as its digits.
        l.s("TextoImpressao", "NF" + std::string(14, ' ') + docTexto + std::string(30, ' ') + nf.serie + "  /  " +
                                  PoemZeros(Digitos(nf.nDoc), 20));
    }
    for (const auto& nfe : inf.infNFe) {
        // An NF-e brings only its key, so series and number are cut from it, counting positions
        // from 1: the series is at 23 to 25 and the number at 26 to 34. A key with "001" followed
        // by "000001234" there gives series 001 and number 000001234.
        const std::string numero = ParteChave(nfe.chave, 26, 9);
        Linha l(ds);
        l.s("tpDoc", "NFe").s("CNPJCPF", doc).s("Serie", ParteChave(nfe.chave, 23, 3)).s("ChaveAcesso", nfe.chave);
        // The line takes 5 + 9 + 6 + 44 = 64 characters with a full key, well within the field's
        // 100.
        l.s("NotaFiscal", numero).s("TextoImpressao", "NF-e " + PoemZeros(numero, 9) + std::string(6, ' ') + nfe.chave);
    }
    static const char* const rotulos[] = {"Declaração", "Dutoviário", "CF-e SAT", "NFC-e", "Outros"};
    for (const auto& o : inf.infOutros) {
        const int t = static_cast<int>(o.tpDoc);
        // The label is padded to 20 characters, counted with ComprimentoTexto and not in bytes,
        // because accented letters take more than one byte in UTF-8. "Declaração" has 10
        // characters and gets 10 blanks, which keeps the document column aligned.
        std::string rotulo = t < 5 ? rotulos[t] : "Não informado";
        while (ComprimentoTexto(rotulo) < 20) rotulo += ' ';
        Linha l(ds);
        l.s("tpDoc", "Outros").s("CNPJCPF", doc).s("Serie", "").s("ChaveAcesso", "").s("NotaFiscal", "");
        l.s("TextoImpressao", rotulo + docTexto + std::string(40, ' ') + o.nDoc);
    }
    // For these two services a CT-e without any document still gets one blank row, so the dataset
    // is not empty; for the other services it may stay empty.
    if (ds.recordCount() == 0 &&
        (cte.ide.tpServ == TcteTipoServico::tsIntermediario || cte.ide.tpServ == TcteTipoServico::tsMultimodal))
        Linha l(ds);
}

// --- parameters ---------------------------------------------------------------------

std::string MarcaDAgua(const TCTe& cte, const TOpcoesDACTE& op)
{
    // The first case that applies decides the watermark: homologation, then contingency, then a
    // missing protocol, then cancellation. An authorised document in production falls through them
    // all and gets an empty text.
    const std::string doc = EhOS(cte) ? "CT-e OS" : "CT-e";
    const TdfeTipoEmissao emis = cte.ide.tpEmis;
    // A cancelled document says so also under the homologation mark.
    if (cte.ide.tpAmb == TdfeTipoAmbiente::taHomologacao)
        return (cte.procCTe.cStat == 101 || op.Cancelada ? doc + " Cancelado\r\nsem Valor Fiscal"
                                                         : doc + " sem Valor Fiscal") +
               "\r\nHOMOLOGAÇÃO";
    // Must stand before the protocol test: a document printed in these two contingencies may have
    // no protocol yet and would otherwise be marked as lacking authorisation.
    if (emis == TdfeTipoEmissao::teContingencia || emis == TdfeTipoEmissao::teFSDA) return {};
    if (op.Protocolo.empty() && cte.procCTe.nProt.empty()) return doc + " sem Autorização\r\nde Uso da SEFAZ";
    // Reached only when there is a protocol, either in the options or in procCTe. The cancellation
    // is known from the status or, when procCTe still holds the authorisation, from op.Cancelada.
    if (cte.procCTe.cStat == 101 || op.Cancelada) return doc + " Cancelado";
    return {};
}

// Writes the single row of titles and texts that are not plain fields of the document. The last
// part chooses what is printed beside the access key, as a pair of title and value, and has three
// ways out: contingency, known cancellation, and the general case.
void CarregaParametros(TDadosDACTE& d, const TCTe& cte, const TOpcoesDACTE& op)
{
    const bool os = EhOS(cte);
    const TdfeTipoEmissao emis = cte.ide.tpEmis;
    const int cStat = cte.procCTe.cStat;
    Linha l(d.cdsParametros);
    if (op.ExibeResumoCanhoto)
        l.s("ResumoCanhoto", "EMIT: " + cte.emit.xNome + " - " + "EMISSÃO: " + FormatarData(cte.ide.dhEmi) + "  - " +
                                 "TOMADOR: " + NomeTomador(cte) + " - VALOR A RECEBER: R$ " +
                                 FormatarValor(cte.vPrest.vRec));
    else
        l.s("ResumoCanhoto", "");
    // The stub's position is stored as its enum ordinal in a text field one character wide.
    l.s("PrintCanhoto", std::to_string(static_cast<int>(op.PosCanhoto)));
    l.s("Versao", Versao2(cte.infCTe.versao));
    l.s("Mensagem0", MarcaDAgua(cte, op));
    if (!op.Logo.empty()) {
        l.s("Imagem", op.Logo);
        // Imagem keeps the text of op.Logo, while LogoCarregado gets the bytes of the file it
        // names. When LerArquivoInteiro gives nothing, op.Logo itself is stored there. The field
        // is set directly on the dataset, in the row that l has open.
        const auto bytes = LerArquivoInteiro(op.Logo);
        d.cdsParametros.fieldByName("LogoCarregado").setString(bytes ? *bytes : op.Logo);
    }
    l.s("Sistema", op.Sistema.empty() ? kCreditoSistema : op.Sistema);
    l.s("Usuario", op.Usuario).s("Site", op.Site).s("Email", op.Email);
    l.s("Desconto", op.ImprimeDescPorc ? "DESC %" : "V.DESC.");

    const std::string semAutorizacao = os ? "CT-e OS sem Autorização de Uso da SEFAZ" : "CT-e sem Autorização de Uso da SEFAZ";
    l.s("ChaveAcesso_Descricao", "CHAVE DE ACESSO");
    // The contingency texts are used only while the authority has not settled the document. With
    // teFSDA and cStat 0 the contingency data is printed; once cStat is 100, 101 or 110 the same
    // document goes on to the protocol rules below, as a normal one does.
    if (emis != TdfeTipoEmissao::teNormal && emis != TdfeTipoEmissao::teSCAN && cStat != 100 && cStat != 101 &&
        cStat != 110) {
        l.s("Contingencia_ID", op.ChaveContingencia);
        switch (emis) {
        case TdfeTipoEmissao::teContingencia:
        case TdfeTipoEmissao::teFSDA:
            l.s("Contingencia_Descricao", os ? "DADOS DO CT-E OS" : "DADOS DO CT-E");
            // With no protocol to show, the contingency key takes its place, split into groups.
            // Contingencia_ID above holds the same key unsplit.
            l.s("Contingencia_Valor", ChaveEmGrupos(op.ChaveContingencia));
            break;
        case TdfeTipoEmissao::teDPEC:
            // A protocol in procCTe wins and is titled as an authorisation. Without it the EPEC
            // registration is shown, taken from op.Protocolo; when that is empty too, the title
            // stands alone and the value stays unset.
            if (!cte.procCTe.nProt.empty()) {
                l.s("Contingencia_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO");
                l.s("Contingencia_Valor", ProtocoloComData(cte.procCTe));
            } else {
                l.s("Contingencia_Descricao", "NÚMERO DE REGISTRO EPEC");
                if (!op.Protocolo.empty()) l.s("Contingencia_Valor", op.Protocolo);
            }
            break;
        case TdfeTipoEmissao::teSVCRS:
        case TdfeTipoEmissao::teSVCSP:
            l.s("Contingencia_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO");
            l.s("Contingencia_Valor", ProtocoloComData(cte.procCTe));
            break;
        // Any other emission type sets neither title nor value, only Contingencia_ID.
        default: break;
        }
        // Leaves here so that the rules below do not write over the contingency title and value.
        return;
    }
    l.s("Contingencia_ID", "");
    // A cancelled CT-e shows the cancellation's protocol and time under the
    // cancellation's title; when they are not known, its authorisation
    // under the authorisation's title (never one under the other's).
    if (op.Cancelada && !op.ProtocoloCancelamento.empty() && cStat != 101) {
        // Not used when cStat is 101: the general case below then gives the cancellation title by
        // itself and takes the value from op.Protocolo or procCTe.
        l.s("Contingencia_Descricao", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO");
        l.s("Contingencia_Valor", op.ProtocoloCancelamento);
        return;
    }
    // The title follows the status alone. Every status other than 101 and 110, including 0 for a
    // document not yet sent, is titled as an authorisation, and the value below then says whether
    // there is one.
    l.s("Contingencia_Descricao", cStat == 101   ? "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"
                                  : cStat == 110 ? "PROTOCOLO DE DENEGAÇÃO DE USO"
                                                 : "PROTOCOLO DE AUTORIZAÇÃO DE USO");
    // The value is chosen in order: the protocol text given in the options, the notice that
    // authorisation is lacking when procCTe has no protocol, or that protocol with its date and
    // time. teContingencia and teFSDA skip the notice.
    if (!op.Protocolo.empty())
        l.s("Contingencia_Valor", op.Protocolo);
    else if (emis != TdfeTipoEmissao::teContingencia && emis != TdfeTipoEmissao::teFSDA && cte.procCTe.nProt.empty())
        l.s("Contingencia_Valor", semAutorizacao);
    else
        l.s("Contingencia_Valor", ProtocoloComData(cte.procCTe));
}

// --- values and taxes ---------------------------------------------------------------

void CarregaCalculoImposto(TDadosDACTE& d, const TCTe& cte)
{
    // Each tax situation keeps its figures in a group of its own, and this maps them to one common
    // set of fields, so the printed form need not know the group. What a situation does not have
    // stays unset, for example pRedBC under cst00.
    const TICMS& icms = cte.imp.ICMS;
    Linha l(d.cdsCalculoImposto);
    switch (icms.SituTrib) {
    case TdfeCSTIcms::cst00:
        l.f("VBC", icms.ICMS00.vBC).f("PICMS", icms.ICMS00.pICMS).f("VICMS", icms.ICMS00.vICMS);
        break;
    case TdfeCSTIcms::cst20:
        l.f("pRedBC", icms.ICMS20.pRedBC).f("VBC", icms.ICMS20.vBC).f("PICMS", icms.ICMS20.pICMS).f("VICMS", icms.ICMS20.vICMS);
        break;
    case TdfeCSTIcms::cst60:
        // For cst60 the base, rate and amount are those of the tax withheld earlier (the STRet
        // fields), shown in the ordinary columns.
        l.f("VBC", icms.ICMS60.vBCSTRet).f("PICMS", icms.ICMS60.pICMSSTRet).f("VICMS", icms.ICMS60.vICMSSTRet);
        l.f("VCREDITO", icms.ICMS60.vCred);
        break;
    case TdfeCSTIcms::cst90:
        l.f("pRedBC", icms.ICMS90.pRedBC).f("VBC", icms.ICMS90.vBC).f("PICMS", icms.ICMS90.pICMS);
        l.f("VICMS", icms.ICMS90.vICMS).f("VCREDITO", icms.ICMS90.vCred);
        break;
    case TdfeCSTIcms::cstICMSOutraUF:
        l.f("pRedBC", icms.ICMSOutraUF.pRedBCOutraUF).f("VBC", icms.ICMSOutraUF.vBCOutraUF);
        l.f("PICMS", icms.ICMSOutraUF.pICMSOutraUF).f("VICMS", icms.ICMSOutraUF.vICMSOutraUF);
        break;
    case TdfeCSTIcms::cstICMSSN: l.i("vIndSN", icms.ICMSSN.indSN); break;
    default: break;
    }
    // A switch of its own because the description is also wanted for situations that have no
    // figures, such as cst40, cst41, cst45 and cst51. A situation not listed leaves TXTSITTRIB
    // unset, so a new one has to be added here and, if it has figures, above.
    switch (icms.SituTrib) {
    case TdfeCSTIcms::cst00: case TdfeCSTIcms::cst20: case TdfeCSTIcms::cst40: case TdfeCSTIcms::cst41:
    case TdfeCSTIcms::cst45: case TdfeCSTIcms::cst51: case TdfeCSTIcms::cst60: case TdfeCSTIcms::cst90:
    case TdfeCSTIcms::cstICMSOutraUF: case TdfeCSTIcms::cstICMSSN:
        l.s("TXTSITTRIB", CSTICMSToDescStr(icms.SituTrib));
        break;
    default: break;
    }
}

void CarregaVolumes(TDadosDACTE& d, const TCTe& cte)
{
    const TInfCarga& carga = cte.infCTeNorm.infCarga;
    // Without quantities one row of blanks and zeros is written, so the dataset has at least one
    // row. The product and the cargo value are left out of that row as well.
    if (carga.infQ.Vazia()) {
        Linha l(d.cdsVolumes);
        l.s("Produto", "").s("CaracteristicaCarga", "").f("ValorServico", 0.0).f("MCub", 0.0).f("QVol", 0.0);
        return;
    }
    static const char* const unidades[] = {"M3", "KG", "TON", "UND", "LT", "MMBTU"};
    // The totals are summed before any row is written because each row repeats them. Quantities of
    // 2 M3, 500 KG and 3 M3 give three rows, all with MCub 5 and QVol 0, and with QMedida 2, 500
    // and 3.
    trandor::Currency m3, und;
    for (const auto& q : carga.infQ) {
        if (q.cUnid == TUnidMed::uM3) m3 += q.qCarga;
        if (q.cUnid == TUnidMed::uUNIDADE) und += q.qCarga;
    }
    for (const auto& q : carga.infQ) {
        Linha l(d.cdsVolumes);
        l.s("Produto", carga.proPred).s("CaracteristicaCarga", carga.xOutCat).f("ValorServico", carga.vCarga);
        // The unit's text is found by ordinal, so the list above has to follow the order of
        // TUnidMed.
        l.f("MCub", m3).f("QVol", und).s("UnMedida", unidades[static_cast<int>(q.cUnid) % 6]).s("DescTipo", q.tpMed);
        l.f("QMedida", q.qCarga);
    }
}

void CarregaComponentesPrestacao(TDadosDACTE& d, const TCTe& cte)
{
    const TVPrest& v = cte.vPrest;
    // A service without components still needs its totals printed, so one row carries them with a
    // blank name. No return is needed, as the loop below then has nothing to go through. With
    // components, every row repeats the two totals.
    if (v.Comp.Vazia()) {
        Linha l(d.cdsComponentesPrestacao);
        l.s("Nome", "").f("Valor", 0.0).f("TotalServico", v.vTPrest).f("TotalReceber", v.vRec);
    }
    for (const auto& c : v.Comp) {
        Linha l(d.cdsComponentesPrestacao);
        l.s("Nome", c.xNome).f("Valor", c.vComp).f("TotalServico", v.vTPrest).f("TotalReceber", v.vRec);
    }
}

void CarregaInformacoesAdicionais(TDadosDACTE& d, const TCTe& cte)
{
    const TCompl& c = cte.compl_;
    std::string obs = c.xObs;
    std::string linhaCont;
    // Only these emission types add a notice to the observations; normal emission and the two SVC
    // types add none.
    switch (cte.ide.tpEmis) {
    case TdfeTipoEmissao::teContingencia: case TdfeTipoEmissao::teSCAN: case TdfeTipoEmissao::teFSDA:
        linhaCont = kContingenciaTecnica;
        break;
    case TdfeTipoEmissao::teDPEC: linhaCont = kContingenciaDPEC; break;
    default: break;
    }
    // The notice follows the document's own observation after a ";", so that QuebrarLinhas
    // receives a single text: "Frágil" under teSCAN becomes "Frágil;DACTE EM CONTINGÊNCIA, ...".
    // With no observation the notice stands alone, without a leading ";".
    if (!linhaCont.empty()) obs = obs.empty() ? linhaCont : obs + ";" + linhaCont;
    Linha l(d.cdsInformacoesAdicionais);
    l.s("OBS", QuebrarLinhas(obs));
    l.s("Fluxo_xOrig", c.fluxo.xOrig).s("Fluxo_xDest", c.fluxo.xDest).s("Fluxo_xRota", c.fluxo.xRota);
    const TEntrega& e = c.Entrega;
    // Every case sets all four delivery fields, blanks included, so a date that does not belong to
    // the kind of period is not printed: a fixed date fills dProg only, a period fills dIni and
    // dFim only.
    switch (e.TipoData) {
    case TcteTipoDataPeriodo::tdNaData: case TcteTipoDataPeriodo::tdAteData: case TcteTipoDataPeriodo::tdApartirData:
        l.s("Entrega_tpPer", e.TipoData == TcteTipoDataPeriodo::tdNaData    ? "NA DATA"
                             : e.TipoData == TcteTipoDataPeriodo::tdAteData ? "ATE A DATA"
                                                                            : "A PARTIR DE");
        l.s("Entrega_dProg", FormatarData(e.comData.dProg)).s("Entrega_dIni", "").s("Entrega_dFim", "");
        break;
    case TcteTipoDataPeriodo::tdNoPeriodo:
        l.s("Entrega_tpPer", "NO PERIODO").s("Entrega_dProg", "");
        l.s("Entrega_dIni", FormatarData(e.noPeriodo.dIni)).s("Entrega_dFim", FormatarData(e.noPeriodo.dFim));
        break;
    default:
        l.s("Entrega_tpPer", "").s("Entrega_dProg", "").s("Entrega_dIni", "").s("Entrega_dFim", "");
        break;
    }
    l.s("infAdFisco", QuebrarLinhas(cte.imp.infAdFisco));
    std::string obsCont;
    // Each pair is closed with ";", the last one too: fields A with 1 and B with 2 give "A : 1;B :
    // 2;" before QuebrarLinhas.
    for (const auto& o : c.ObsCont) obsCont += o.xCampo + " : " + o.xTexto + ";";
    l.s("ObsCont", QuebrarLinhas(obsCont));
}

// --- modals and complementary groups ------------------------------------------------------

void CarregaSeguro(TDadosDACTE& d, const TCTe& cte)
{
    const auto& seg = cte.infCTeNorm.seg;
    // A blank row stands for missing insurance, so the dataset has at least one row; the loop
    // below then adds nothing.
    if (seg.Vazia()) {
        Linha l(d.cdsSeguro);
        l.s("RESPONSAVEL", "").s("NOMESEGURADORA", "").s("NUMEROAPOLICE", "").s("NUMEROAVERBACAO", "");
    }
    static const char* const resp[] = {"Remetente", "Expedidor", "Recebedor", "Destinatário", "Emitente", "Tomador"};
    for (const auto& s : seg) {
        Linha l(d.cdsSeguro);
        // An ordinal past the six names leaves RESPONSAVEL unset, while the insurer, policy and
        // endorsement are still written.
        if (static_cast<int>(s.respSeg) < 6) l.s("RESPONSAVEL", resp[static_cast<int>(s.respSeg)]);
        l.s("NOMESEGURADORA", s.xSeg).s("NUMEROAPOLICE", s.nApol).s("NUMEROAVERBACAO", s.nAver);
    }
}

void CarregaModalRodoviario(TDadosDACTE& d, const TCTe& cte)
{
    // Each modal function leaves without a row when the CT-e is of another modal, so CarregaDados
    // can call them all and only the datasets of the document's own modal are filled.
    if (cte.ide.modal != TcteModal::mdRodoviario) return;
    if (EhOS(cte)) {
        const TRodoOS& r = cte.infCTeNorm.rodoOS;
        Linha l(d.cdsRodoVeiculos);
        l.s("placa", r.veic.placa).s("RENAVAM", r.veic.RENAVAM);
        // A TAF or a state registration in the owner's group means that the owner's data is to be
        // printed, and then all four fields come from that group. Otherwise the state comes from
        // the vehicle, the two registrations from the modal group and the document from the
        // emitter. The fields are switched together so that two holders are not mixed in one row.
        if (!r.veic.prop.TAF.empty() || !r.veic.prop.NroRegEstadual.empty())
            l.s("UF", r.veic.prop.UF).s("TAF", r.veic.prop.TAF).s("NroRegEstadual", r.veic.prop.NroRegEstadual)
                .s("CPF/CNPJ", FormatarCNPJouCPF(r.veic.prop.CNPJCPF));
        else
            l.s("UF", r.veic.UF).s("TAF", r.TAF).s("NroRegEstadual", r.NroRegEstadual)
                .s("CPF/CNPJ", FormatarCNPJouCPF(cte.emit.CNPJ));
        return;
    }
    const TRodo& r = cte.infCTeNorm.rodo;
    {
        // The braces end this row's Linha before the loops below open rows in the other road
        // datasets.
        Linha l(d.cdsModalRodoviario);
        l.s("LOTACAO", r.lota == TcteLotacao::ltSim ? "Sim" : "Não").s("RNTRC", r.RNTRC);
        // The expected date is the modal group's own, else the programmed delivery date of the
        // complementary group, else blank.
        if (!DataVazia(r.dPrev)) l.s("DATAPREVISTA", FormatarData(r.dPrev));
        else if (!DataVazia(cte.compl_.Entrega.comData.dProg)) l.s("DATAPREVISTA", FormatarData(cte.compl_.Entrega.comData.dProg));
        else l.s("DATAPREVISTA", "");
        l.s("CIOT", r.CIOT);
        std::string lacres;
        for (const auto& lc : r.lacRodo) {
            // The separator is added only when something has already been collected: seals "A1"
            // and "B2" give "A1/B2", and an empty first seal leaves no leading "/".
            if (!Trim(lacres).empty()) lacres += "/";
            lacres += lc.nLacre;
        }
        l.s("LACRES", lacres);
    }
    for (const auto& v : r.veic) {
        Linha l(d.cdsRodoVeiculos);
        l.s("tpVeic", v.tpVeic == TcteTipoVeiculo::tvTracao ? "Tração" : "Reboque").s("placa", v.placa).s("UF", v.UF);
        // A third party's vehicle is printed with its owner's RNTRC; for the others the RNTRC of
        // the road group, the same as in cdsModalRodoviario, is repeated.
        l.s("RNTRC", v.tpProp == TcteTipoPropriedade::tpTerceiro ? v.Prop.RNTRC : r.RNTRC);
    }
    for (const auto& v : r.valePed) {
        Linha l(d.cdsRodoValePedagio);
        l.s("CNPJForn", FormatarCNPJouCPF(v.CNPJForn)).s("CNPJPg", FormatarCNPJouCPF(v.CNPJPg)).s("nCompra", v.nCompra);
        l.f("vValePed", v.vValePed);
    }
    for (const auto& m : r.moto) {
        Linha l(d.cdsRodoMotorista);
        l.s("xNome", m.xNome).s("CPF", m.CPF);
    }
}

void CarregaModalAereo(TDadosDACTE& d, const TCTe& cte)
{
    if (cte.ide.modal != TcteModal::mdAereo) return;
    const TAereo& a = cte.infCTeNorm.aereo;
    Linha l(d.cdsModalAereo);
    l.i("nMinu", a.nMinu).s("nOCA", a.nOCA).dh("dPrevAereo", a.dPrevAereo).s("xLAgEmi", a.xLAgEmi).s("IdT", a.IdT);
    l.s("CL", a.tarifa.CL).s("cTar", a.tarifa.cTar).c("vTar", a.tarifa.vTar);
    l.s("xDime", a.natCarga.xDime).s("cIMP", a.natCarga.cIMP);
    std::string manu;
    const bool doisDigitos = cte.infCTe.versao >= 3.0;
    for (const auto& m : a.natCarga.cinfManu) {
        const int n = static_cast<int>(m.nInfManu) + 1;
        // The handling code is the enum's ordinal plus one, so the order of TpInfManu matters;
        // imOUTRO is 99 wherever it stands. Layouts from 3.00 write two digits and earlier ones do
        // not: ordinal 0 gives "01" or "1".
        std::string cod = m.nInfManu == TpInfManu::imOUTRO ? "99" : doisDigitos ? PoemZeros(n, 2) : std::to_string(n);
        manu += (manu.empty() ? "" : ", ") + cod;
    }
    // A list is closed with a full stop, as in "01, 05."; an empty list stays empty instead of
    // printing a lone stop.
    l.s("cInfManu", manu.empty() ? manu : manu + ".");
    l.s("xOrig", cte.compl_.fluxo.xOrig).s("xDest", cte.compl_.fluxo.xDest).s("xRota", cte.compl_.fluxo.xRota);
}

void CarregaMultiModal(TDadosDACTE& d, const TCTe& cte)
{
    if (cte.ide.modal != TcteModal::mdMultimodal) return;
    Linha l(d.cdsMultiModal);
    l.s("COTM", cte.infCTeNorm.multimodal.COTM);
    // Any value other than inNegociavel is written as "0".
    l.s("indNegociavel", cte.infCTeNorm.multimodal.indNegociavel == TpcnindNegociavel::inNegociavel ? "1" : "0");
}

void CarregaModalAquaviario(TDadosDACTE& d, const TCTe& cte)
{
    if (cte.ide.modal != TcteModal::mdAquaviario) return;
    const TAquav& a = cte.infCTeNorm.aquav;
    Linha l(d.cdsModalAquaviario);
    l.f("vPrest", a.vPrest).f("vAFRMM", a.vAFRMM).s("nBooking", a.nBooking).s("nCtrl", a.nCtrl).s("xNavio", a.xNavio);
    // The voyage is an integer field: a text with other characters prints its digits.
    const std::string viagem = Digitos(a.nViag);
    // Nine digits at most keep the number within a 32-bit integer, and an empty text is skipped
    // because std::stoll throws on it. "V-0123N" has the digits 0123 and is stored as 123; a text
    // without digits leaves the field unset.
    if (!viagem.empty()) l.i("nViag", std::stoll(viagem.substr(0, 9)));
    static const char* const direcoes[] = {"NORTE", "LESTE", "SUL", "OESTE"};
    // The list has to follow the order of the direction enum; the remainder keeps the index within
    // its four texts.
    l.s("direc", direcoes[static_cast<int>(a.direc) % 4]);
    l.s("prtEmb", a.prtEmb).s("prtTrans", a.prtTrans).s("prtDest", a.prtDest);
    l.s("tpNav", a.tpNav == TTipoNavegacao::tnInterior ? "INTERIOR" : "CABOTAGEM").s("irin", a.irin);
    std::string balsas;
    for (const auto& b : a.balsa) balsas += (balsas.empty() ? "" : ",") + b.xBalsa;
    l.s("xBalsa", balsas);
}

void CarregaDocumentoAnterior(TDadosDACTE& d, const TCTe& cte)
{
    static const char* const tipos[] = {"CTRC", "CTAC", "ACT", "NF 7", "NF 27", "CAN", "CTMC", "ATRE",
                                        "DTA",  "CAI",  "CCPI", "CA", "TIF",  "BL",  "OUTROS"};
    // The documents are nested by issuer and then by group, and are flattened here: one row per
    // paper or electronic document, with the issuer's data repeated on each. Within a group the
    // paper ones come first.
    for (const auto& emi : cte.infCTeNorm.docAnt.emiDocAnt)
        for (const auto& id : emi.idDocAnt) {
            auto emissor = [&](Linha& l) {
                l.s("CNPJCPF", emi.CNPJCPF).s("IE", emi.IE).s("xNome", emi.xNome).s("UF", emi.UF);
            };
            for (const auto& p : id.idDocAntPap) {
                Linha l(d.cdsDocAnterior);
                emissor(l);
                l.s("Tipo", tipos[static_cast<int>(p.tpDoc) % 15]).s("Serie", p.serie).s("nDoc", p.nDoc);
                l.s("dEmi", FormatarData(p.dEmi));
            }
            for (const auto& e : id.idDocAntEle) {
                // The key of an electronic document is in chCTe from layout 3.00 on and in chave
                // before it.
                const std::string& chave = cte.infCTe.versao >= 3.0 ? e.chCTe : e.chave;
                Linha l(d.cdsDocAnterior);
                emissor(l);
                l.s("Tipo", "CT-e").s("Chave", chave).s("Serie", ParteChave(chave, 23, 3));
                // Number and issue date come from the key, which gives only the year at positions
                // 3 and 4 and the month at 5 and 6: a key beginning with 352405 is printed as
                // "05/24". Paper documents print their full date instead.
                l.s("nDoc", ParteChave(chave, 26, 9)).s("dEmi", ParteChave(chave, 5, 2) + "/" + ParteChave(chave, 3, 2));
            }
        }
}

void CarregaAnuladoComple(TDadosDACTE& d, const TCTe& cte)
{
    // Layouts above 3.00 may name several complemented CT-e and get one row for each, which can
    // mean none. Up to and including 3.00 there is exactly one row, whose key stays blank when the
    // CT-e is neither a complement nor an annulment.
    if (cte.infCTe.versao > 3.0) {
        for (const auto& c : cte.infCteComp10) Linha(d.cdsAnuladoComple).s("Chave", c.chCTe);
        return;
    }
    Linha l(d.cdsAnuladoComple);
    l.s("Chave", cte.ide.tpCTe == TcteTipoCTe::tcComplemento ? cte.infCteComp.chave
                 : cte.ide.tpCTe == TcteTipoCTe::tcAnulacao  ? cte.infCteAnu.chCTe
                                                             : std::string());
}

void CarregaProdutosPerigosos(TDadosDACTE& d, const TCTe& cte)
{
    for (const auto& p : cte.infCTeNorm.peri) {
        Linha l(d.cdsProdutosPerigosos);
        l.s("nONU", p.nONU).s("xNomeAE", p.xNomeAE).s("xClaRisco", p.xClaRisco).s("grEmb", p.grEmb);
        l.s("qTotProd", p.qTotProd).s("qVolTipo", p.qVolTipo).s("pontoFulgor", p.pontoFulgor);
    }
}

void CarregaVeiculosNovos(TDadosDACTE& d, const TCTe& cte)
{
    for (const auto& v : cte.infCTeNorm.veicNovos) {
        Linha l(d.cdsVeiculosNovos);
        l.s("Chassi", v.chassi).s("cCor", v.cCor).s("xCor", v.xCor).s("cMod", v.cMod).f("vUnit", v.vUnit).f("vFrete", v.vFrete);
    }
}

void CarregaOS(TDadosDACTE& d, const TCTe& cte)
{
    // Linha is used as a temporary here, so its life ends with the statement. CarregaDados calls
    // this for every model, so the service and federal tax datasets also get their row for a plain
    // CT-e.
    Linha(d.cdsInfServico).s("xDescServ", cte.infCTeNorm.infServico.xDescServ).f("qCarga", cte.infCTeNorm.infServico.qCarga);
    const TinfTribFed& t = cte.imp.infTribFed;
    Linha(d.cdsInfTribFed).f("vPIS", t.vPIS).f("vCOFINS", t.vCOFINS).f("vIR", t.vIR).f("vINSS", t.vINSS).f("vCSLL", t.vCSLL);
    // The route has a row only when states were given; they are joined in document order, for
    // instance "SP - MG".
    if (cte.ide.infPercurso.Vazia()) return;
    std::string ufs;
    for (const auto& p : cte.ide.infPercurso) ufs += (ufs.empty() ? "" : " - ") + p.UFPer;
    Linha(d.cdsPercurso).s("UFsPer", ufs);
}

} // namespace

// Gives the protocol, date and time of an event, in the same form as ProtocoloComData, out of the
// event's XML. An empty text, one that cannot be read, one without events or one without a
// protocol all answer an empty string, so the caller has no exception to handle from the reading.
std::string ProtocoloDoEvento(const std::string& xmlEvento)
{
    if (xmlEvento.empty())
        return {};
    TEventoCTe ev;
    try {
        if (!ev.LerXMLFromString(xmlEvento) || ev.Evento.Count() == 0)
            return {};
    } catch (const std::exception&) {
        return {};
    }
    // When the XML holds several events the last one counts; the index is valid because an empty
    // list has already returned above.
    const auto& r = ev.Evento.Items(ev.Evento.Count() - 1).RetInfEvento;
    if (Trim(r.nProt).empty())
        return {};
    return Trim(r.nProt) + " " + FormatarDataHora(r.dhRegEvento.Valor);
}

// --- the datasets -----------------------------------------------------------------------

namespace {
// The layout shared by the sender, dispatcher and receiver, so that CarregaParte can fill any of
// the three with the same field names. The document field is "CNPJ" and has to agree with the
// campoDoc passed for them.
void DefinirParteCompleta(TDadosDACTE::Dataset& ds)
{
    DefinirCampos(ds, {{"CNPJ", T::Texto, 18}, {"XNome", T::Texto, 60}, {"XFant", T::Texto, 60}, {"XLgr", T::Texto, 60},
                       {"Nro", T::Texto, 60}, {"XCpl", T::Texto, 60}, {"XBairro", T::Texto, 60}, {"CMun", T::Texto, 7},
                       {"XMun", T::Texto, 60}, {"UF", T::Texto, 2}, {"CEP", T::Texto, 9}, {"CPais", T::Texto, 4},
                       {"XPais", T::Texto, 60}, {"Fone", T::Texto, 15}, {"IE", T::Texto, 20}, {"IM", T::Texto, 15},
                       {"IEST", T::Texto, 20}, {"CRT", T::Texto, 1}});
}

// Kept apart because the layout is needed twice: by the constructor and by each
// CarregaDadosInutilizacao.
void DefinirInutilizacao(TDadosDACTE::Dataset& ds)
{
    DefinirCampos(ds, {{"ID", T::Texto, 44}, {"CNPJ", T::Texto, 20}, {"nProt", T::Texto, 20}, {"Modelo", T::Inteiro},
                       {"Serie", T::Inteiro}, {"Ano", T::Inteiro}, {"nCTIni", T::Inteiro}, {"nCTFin", T::Inteiro},
                       {"xJust", T::Texto, 50}, {"versao", T::Texto, 20}, {"TpAmb", T::Texto, 32},
                       {"verAplic", T::Texto, 20}, {"cStat", T::Inteiro}, {"xMotivo", T::Texto, 50},
                       {"cUF", T::Texto, 2}, {"dhRecbto", T::DataHora}});
}
} // namespace

// Defines the fields of every dataset before any row can be added. The names are the link with the
// Carrega functions, which set fields by text: a name used there has to be defined here for the
// same dataset, with the same spelling and case, and a newly printed value needs both places
// changed.
TDadosDACTE::TDadosDACTE()
{
    DefinirCampos(cdsIdentificacao,
                  {{"Versao", T::Texto, 4},     {"Id", T::Texto, 44},       {"Chave", T::Texto, 60},
                   {"CUF", T::Texto, 2},        {"CCT", T::Texto, 9},       {"CFOP", T::Texto, 4},
                   {"NatOp", T::Texto, 60},     {"forPag", T::Texto, 50},   {"Mod_", T::Texto, 2},
                   {"Serie", T::Texto, 3},      {"NCT", T::Texto, 11},      {"dhEmi", T::DataHora},
                   {"TpImp", T::Texto, 1},      {"TpEmis", T::Texto, 50},   {"CDV", T::Texto, 1},
                   {"TpAmb", T::Texto, 1},      {"TpCT", T::Texto, 50},     {"ProcEmi", T::Texto, 1},
                   {"VerProc", T::Texto, 20},   {"cMunEmi", T::Texto, 7},   {"xMunEmi", T::Texto, 60},
                   {"UFEmi", T::Texto, 2},      {"modal", T::Texto, 2},     {"tpServ", T::Texto, 50},
                   {"indGlobalizado", T::Texto, 3}, {"ObsGlobalizado", T::Texto, 256},
                   {"cMunIni", T::Texto, 7},    {"xMunIni", T::Texto, 60},  {"UFIni", T::Texto, 2},
                   {"cMunFim", T::Texto, 7},    {"xMunFim", T::Texto, 60},  {"UFFim", T::Texto, 2},
                   {"retira", T::Texto, 1},     {"xDetRetira", T::Texto, 160}, {"toma", T::Texto, 50},
                   {"refCTE", T::Texto, 44},    {"URL", T::Texto, 1000}});
    DefinirCampos(cdsEmitente, {{"CNPJ", T::Texto, 18}, {"XNome", T::Texto, 60}, {"XFant", T::Texto, 60},
                                {"XLgr", T::Texto, 60}, {"Nro", T::Texto, 60}, {"XCpl", T::Texto, 60},
                                {"XBairro", T::Texto, 60}, {"CMun", T::Texto, 7}, {"XMun", T::Texto, 60},
                                {"UF", T::Texto, 2}, {"CEP", T::Texto, 9}, {"CPais", T::Texto, 4},
                                {"XPais", T::Texto, 60}, {"Fone", T::Texto, 15}, {"IE", T::Texto, 20},
                                {"IM", T::Texto, 15}, {"IEST", T::Texto, 20}, {"CRT", T::Texto, 1}});
    // Unlike the other parties, the addressee has its document under "CNPJCPF", has no XFant and
    // has ISUF, which is why CarregaParte takes the field's name and CarregaDados adds ISUF
    // afterwards.
    DefinirCampos(cdsDestinatario, {{"CNPJCPF", T::Texto, 18}, {"XNome", T::Texto, 60}, {"XLgr", T::Texto, 60},
                                    {"Nro", T::Texto, 60}, {"XCpl", T::Texto, 60}, {"XBairro", T::Texto, 60},
                                    {"CMun", T::Texto, 7}, {"XMun", T::Texto, 60}, {"UF", T::Texto, 2},
                                    {"CEP", T::Texto, 9}, {"CPais", T::Texto, 4}, {"XPais", T::Texto, 60},
                                    {"Fone", T::Texto, 15}, {"IE", T::Texto, 20}, {"ISUF", T::Texto, 9}});
    DefinirParteCompleta(cdsRemetente);
    DefinirParteCompleta(cdsExpedidor);
    DefinirParteCompleta(cdsRecebedor);
    DefinirCampos(cdsTomador, {{"CNPJ", T::Texto, 18}, {"IE", T::Texto, 20}, {"XNome", T::Texto, 60},
                               {"XFant", T::Texto, 60}, {"Fone", T::Texto, 15}, {"XLgr", T::Texto, 255},
                               {"Nro", T::Texto, 60}, {"XCpl", T::Texto, 60}, {"XBairro", T::Texto, 60},
                               {"CMun", T::Texto, 7}, {"XMun", T::Texto, 60}, {"UF", T::Texto, 2},
                               {"CEP", T::Texto, 9}, {"CPais", T::Texto, 4}, {"XPais", T::Texto, 60},
                               {"Email", T::Texto, 60}});
    DefinirCampos(cdsDadosNotasFiscais, {{"tpDoc", T::Texto, 5}, {"CNPJCPF", T::Texto, 18}, {"Serie", T::Texto, 3},
                                         {"ChaveAcesso", T::Texto, 44}, {"NotaFiscal", T::Texto, 9},
                                         {"TextoImpressao", T::Texto, 100}});
    // LogoCarregado is a Blob because it receives the bytes of the image file, while Imagem holds
    // only text.
    DefinirCampos(cdsParametros,
                  {{"ResumoCanhoto", T::Texto, 200}, {"Mensagem0", T::Texto, 60}, {"Versao", T::Texto, 5},
                   {"Imagem", T::Texto, 256}, {"Sistema", T::Texto, 150}, {"Usuario", T::Texto, 60},
                   {"Site", T::Texto, 60}, {"Email", T::Texto, 60}, {"Desconto", T::Texto, 60},
                   {"ChaveAcesso_Descricao", T::Texto, 90}, {"Contingencia_ID", T::Texto, 36},
                   {"Contingencia_Descricao", T::Texto, 60}, {"Contingencia_Valor", T::Texto, 60},
                   {"PrintCanhoto", T::Texto, 1}, {"LinhasPorPagina", T::Inteiro}, {"LogoCarregado", T::Blob}});
    DefinirCampos(cdsInformacoesAdicionais,
                  {{"OBS", T::Texto, 2000}, {"infAdFisco", T::Texto, 2000}, {"ObsCont", T::Texto, 1800},
                   {"Fluxo_xOrig", T::Texto, 15}, {"Fluxo_xDest", T::Texto, 15}, {"Fluxo_xRota", T::Texto, 15},
                   {"Entrega_tpPer", T::Texto, 50}, {"Entrega_dProg", T::Texto, 10}, {"Entrega_dIni", T::Texto, 10},
                   {"Entrega_dFim", T::Texto, 10}});
    DefinirCampos(cdsVolumes, {{"Produto", T::Texto, 100}, {"CaracteristicaCarga", T::Texto, 100},
                               {"ValorServico", T::Real}, {"DescTipo", T::Texto, 60}, {"UnMedida", T::Texto, 6},
                               {"QMedida", T::Real}, {"MCub", T::Real}, {"QVol", T::Real}});
    DefinirCampos(cdsCalculoImposto, {{"TXTSITTRIB", T::Texto, 60}, {"VBC", T::Real}, {"PICMS", T::Real},
                                      {"VICMS", T::Real}, {"pRedBC", T::Real}, {"VICMSST", T::Real},
                                      {"VCREDITO", T::Real}, {"vIndSN", T::Inteiro}});
    DefinirCampos(cdsComponentesPrestacao, {{"Nome", T::Texto, 60}, {"Valor", T::Real}, {"TotalServico", T::Real},
                                            {"TotalReceber", T::Real}});
    DefinirCampos(cdsSeguro, {{"RESPONSAVEL", T::Texto, 60}, {"NOMESEGURADORA", T::Texto, 60},
                              {"NUMEROAPOLICE", T::Texto, 60}, {"NUMEROAVERBACAO", T::Texto, 60}});
    DefinirCampos(cdsModalRodoviario, {{"RNTRC", T::Texto, 60}, {"DATAPREVISTA", T::Texto, 60},
                                       {"LOTACAO", T::Texto, 60}, {"CIOT", T::Texto, 12}, {"LACRES", T::Texto, 255}});
    DefinirCampos(cdsRodoVeiculos, {{"tpVeic", T::Texto, 10}, {"placa", T::Texto, 7}, {"UF", T::Texto, 2},
                                    {"RNTRC", T::Texto, 8}, {"RENAVAM", T::Texto, 11}, {"TAF", T::Texto, 12},
                                    {"NroRegEstadual", T::Texto, 25}, {"CPF/CNPJ", T::Texto, 18}});
    DefinirCampos(cdsRodoValePedagio, {{"CNPJPg", T::Texto, 18}, {"CNPJForn", T::Texto, 18},
                                       {"nCompra", T::Texto, 14}, {"vValePed", T::Real}});
    DefinirCampos(cdsRodoMotorista, {{"xNome", T::Texto, 60}, {"CPF", T::Texto, 11}});
    DefinirCampos(cdsModalAquaviario,
                  {{"vPrest", T::Real}, {"vAFRMM", T::Real}, {"nBooking", T::Texto, 10}, {"nCtrl", T::Texto, 10},
                   {"xNavio", T::Texto, 60}, {"nViag", T::Inteiro}, {"direc", T::Texto, 8}, {"prtEmb", T::Texto, 60},
                   {"prtTrans", T::Texto, 60}, {"prtDest", T::Texto, 60}, {"tpNav", T::Texto, 10},
                   {"irin", T::Texto, 10}, {"xBalsa", T::Texto, 190}});
    DefinirCampos(cdsModalAereo,
                  {{"nMinu", T::Inteiro}, {"nOCA", T::Texto, 11}, {"dPrevAereo", T::DataHora}, {"xLAgEmi", T::Texto, 20},
                   {"IdT", T::Texto, 14}, {"CL", T::Texto, 1}, {"cTar", T::Texto, 4}, {"vTar", T::Moeda},
                   {"xDime", T::Texto, 14}, {"cInfManu", T::Texto, 30}, {"cIMP", T::Texto, 3}, {"xOrig", T::Texto, 15},
                   {"xDest", T::Texto, 15}, {"xRota", T::Texto, 15}});
    DefinirCampos(cdsMultiModal, {{"COTM", T::Texto, 20}, {"indNegociavel", T::Texto, 1}});
    DefinirCampos(cdsDocAnterior, {{"CNPJCPF", T::Texto, 18}, {"xNome", T::Texto, 60}, {"UF", T::Texto, 2},
                                   {"IE", T::Texto, 20}, {"Tipo", T::Texto, 33}, {"Serie", T::Texto, 3},
                                   {"nDoc", T::Texto, 20}, {"dEmi", T::Texto, 10}, {"Chave", T::Texto, 44}});
    DefinirCampos(cdsAnuladoComple, {{"Chave", T::Texto, 44}});
    // Only the fields particular to CT-e events are listed. The others that CarregaDadosEventos
    // sets, such as DescricaoTipoEvento, cStat and xJust, have to come from CamposEvento.
    DefinirCampos(cdsEventos, CamposEvento({{"grupoAlterado", T::Blob}, {"campoAlterado", T::Blob},
                                            {"valorAlterado", T::Blob}, {"nroItemAlterado", T::Inteiro},
                                            {"dhEntrega", T::DataHora}, {"nDoc", T::Texto, 20}, {"xNome", T::Texto, 60},
                                            {"latitude", T::Real}, {"longitude", T::Real}, {"nProtCE", T::Texto, 15}}));
    DefinirCampos(cdsProdutosPerigosos, {{"nONU", T::Texto, 4}, {"xNomeAE", T::Texto, 150}, {"xClaRisco", T::Texto, 40},
                                         {"grEmb", T::Texto, 6}, {"qTotProd", T::Texto, 20}, {"qVolTipo", T::Texto, 60},
                                         {"pontoFulgor", T::Texto, 6}});
    DefinirCampos(cdsVeiculosNovos, {{"Chassi", T::Texto, 17}, {"cCor", T::Texto, 4}, {"xCor", T::Texto, 40},
                                     {"cMod", T::Texto, 6}, {"vUnit", T::Real}, {"vFrete", T::Real}});
    DefinirInutilizacao(cdsInutilizacao);
    DefinirCampos(cdsInfServico, {{"xDescServ", T::Texto, 30}, {"qCarga", T::Real}});
    DefinirCampos(cdsInfTribFed, {{"vPIS", T::Real}, {"vCOFINS", T::Real}, {"vIR", T::Real}, {"vINSS", T::Real},
                                  {"vCSLL", T::Real}});
    DefinirCampos(cdsPercurso, {{"UFsPer", T::Texto, 110}});

    // Pairs each dataset with its public name, which is not always the member's: cdsRodoVeiculos
    // is "Veiculos" and cdsRodoMotorista is "Motorista". The pointers are to members of this very
    // object, so the list holds only for it. A dataset left out of the list is not reached by
    // LimpaDados and would keep the rows of the previous document.
    publicados_ = {{"Identificacao", &cdsIdentificacao}, {"Emitente", &cdsEmitente},
                   {"Destinatario", &cdsDestinatario}, {"DadosNotasFiscais", &cdsDadosNotasFiscais},
                   {"Parametros", &cdsParametros}, {"Volumes", &cdsVolumes},
                   {"InformacoesAdicionais", &cdsInformacoesAdicionais}, {"Tomador", &cdsTomador},
                   {"Expedidor", &cdsExpedidor}, {"Recebedor", &cdsRecebedor}, {"Remetente", &cdsRemetente},
                   {"CalculoImposto", &cdsCalculoImposto}, {"ComponentesPrestacao", &cdsComponentesPrestacao},
                   {"Seguro", &cdsSeguro}, {"ModalRodoviario", &cdsModalRodoviario},
                   {"ModalAquaviario", &cdsModalAquaviario}, {"ModalAereo", &cdsModalAereo},
                   {"MultiModal", &cdsMultiModal}, {"Veiculos", &cdsRodoVeiculos},
                   {"ValePedagio", &cdsRodoValePedagio}, {"Motorista", &cdsRodoMotorista},
                   {"DocAnterior", &cdsDocAnterior}, {"AnuladoComple", &cdsAnuladoComple}, {"Eventos", &cdsEventos},
                   {"ProdutosPerigosos", &cdsProdutosPerigosos}, {"VeiculosNovos", &cdsVeiculosNovos},
                   {"Inutilizacao", &cdsInutilizacao}, {"InfServico", &cdsInfServico},
                   {"InfTribFed", &cdsInfTribFed}, {"Percurso", &cdsPercurso}};
}

// cdsInutilizacao is spared because CarregaDados does not fill it, so loading a CT-e does not lose
// an invalidation already loaded. cdsEventos is not spared.
void TDadosDACTE::LimpaDados() { EsvaziarMenos(publicados_, &cdsInutilizacao); }

void TDadosDACTE::CarregaDados(const TCTe& cte, const TOpcoesDACTE& op)
{
    // The Carrega functions only append, so without this the rows of a second CT-e would join
    // those of the first.
    LimpaDados();
    CarregaIdentificacao(*this, cte, op);
    CarregaTomador(*this, cte);
    CarregaEmitente(*this, cte);
    CarregaParte(cdsRemetente, "CNPJ", cte.rem.CNPJCPF, cte.rem.xNome, &cte.rem.xFant, cte.rem.enderReme, cte.rem.fone,
                 cte.rem.IE);
    CarregaParte(cdsDestinatario, "CNPJCPF", cte.dest.CNPJCPF, cte.dest.xNome, nullptr, cte.dest.enderDest,
                 cte.dest.fone, cte.dest.IE);
    // ISUF exists only in the addressee's dataset, so the common CarregaParte does not set it. The
    // row just added is reopened for it, which has to happen before another row is added to this
    // dataset.
    cdsDestinatario.edit();
    cdsDestinatario.fieldByName("ISUF").setString(cte.dest.ISUF);
    cdsDestinatario.post();
    CarregaParte(cdsExpedidor, "CNPJ", cte.exped.CNPJCPF, cte.exped.xNome, nullptr, cte.exped.enderExped,
                 cte.exped.fone, cte.exped.IE);
    CarregaParte(cdsRecebedor, "CNPJ", cte.receb.CNPJCPF, cte.receb.xNome, nullptr, cte.receb.enderReceb,
                 cte.receb.fone, cte.receb.IE);
    CarregaDadosNotasFiscais(*this, cte);
    CarregaParametros(*this, cte, op);
    CarregaCalculoImposto(*this, cte);
    CarregaVolumes(*this, cte);
    CarregaComponentesPrestacao(*this, cte);
    CarregaInformacoesAdicionais(*this, cte);
    CarregaSeguro(*this, cte);
    CarregaModalRodoviario(*this, cte);
    CarregaModalAereo(*this, cte);
    CarregaMultiModal(*this, cte);
    CarregaModalAquaviario(*this, cte);
    CarregaDocumentoAnterior(*this, cte);
    CarregaAnuladoComple(*this, cte);
    CarregaProdutosPerigosos(*this, cte);
    CarregaVeiculosNovos(*this, cte);
    CarregaOS(*this, cte);
}

// The list of event types that are printed. CarregaDadosEventos passes over any other type, so a
// new event needs an entry here before its case there can take effect.
bool EventoImpresso(TdfeTpEvento tipo)
{
    switch (tipo) {
    case TdfeTpEvento::teCCe: case TdfeTpEvento::teCancelamento: case TdfeTpEvento::teInclusaoCondutor:
    case TdfeTpEvento::tePrestDesacordo: case TdfeTpEvento::teComprEntrega: case TdfeTpEvento::teCancComprEntrega:
    case TdfeTpEvento::teCancPrestDesacordo: case TdfeTpEvento::teInsucessoEntregaCTe:
    case TdfeTpEvento::teCancInsucessoEntregaCTe:
        return true;
    default: return false;
    }
}

// Names the band that shows an event's details. Driver inclusion, failed delivery, its
// cancellation and the cancellation of a service disagreement are printed but have no band here,
// so they answer an empty text just as types that are not printed do.
std::string BandaDoEvento(TdfeTpEvento tipo)
{
    switch (tipo) {
    case TdfeTpEvento::teCCe: return "ChildCorrecao";
    case TdfeTpEvento::teCancelamento: case TdfeTpEvento::tePrestDesacordo: return "ChildJustificativa";
    case TdfeTpEvento::teComprEntrega: return "ChildComprovanteEntrega";
    case TdfeTpEvento::teCancComprEntrega: return "ChildCancComp";
    default: return {};
    }
}

// Replaces the rows of cdsEventos and answers the type of the last event that is printed, or
// teNaoMapeado when there is none. homologacao is set with each row, so the last row decides; with
// no row it is left as it came, and the caller has to give it a value first.
TdfeTpEvento TDadosDACTE::CarregaDadosEventos(const TInfEventoCollection& eventos, bool& homologacao)
{
    cdsEventos.emptyDataset();
    TdfeTpEvento ultimo = TdfeTpEvento::teNaoMapeado;
    for (const auto& item : eventos) {
        const TInfEvento& ev = item.InfEvento;
        const TRetInfEvento& ret = item.RetInfEvento;
        const TDetEvento& det = ev.detEvento;
        if (!EventoImpresso(ev.tpEvento)) continue;
        ultimo = ev.tpEvento;
        // Writes one row: the fields common to every event, then those that proprios adds for its
        // type. A new event type therefore needs only its own fields in the switch below.
        auto linha = [&](auto&& proprios) {
            Linha l(cdsEventos);
            const std::string& chave = ev.chCTe;
            l.s("DescricaoTipoEvento", TInfEvento::DescricaoTipoEvento(ev.tpEvento));
            CamposChaveEvento(l, chave);
            l.i("cOrgao", ev.cOrgao()).i("nSeqEvento", ev.nSeqEvento).s("tpAmb", DescricaoAmbiente(ev.tpAmb));
            l.dh("dhEvento", ev.dhEvento).s("TipoEvento", ev.TipoEvento()).s("DescEvento", ev.DescEvento());
            l.s("versaoEvento", ev.versaoEvento);
            l.i("cStat", ret.cStat).s("xMotivo", ret.xMotivo).s("nProt", ret.nProt).dh("dhRegEvento", ret.dhRegEvento);
            proprios(l);
            homologacao = ev.tpAmb == TdfeTipoAmbiente::taHomologacao;
        };
        switch (ev.tpEvento) {
        case TdfeTpEvento::teCCe:
            // A correction letter gives one row per correction, with the event's common fields,
            // the justification and the condition of use repeated: three corrections give three
            // rows. A letter without corrections gives none, although ultimo already names its
            // type.
            for (const auto& c : det.infCorrecao)
                linha([&](Linha& l) {
                    l.s("xJust", det.xJust).s("xCondUso", det.xCondUso()).s("grupoAlterado", c.grupoAlterado);
                    l.s("campoAlterado", c.campoAlterado).s("valorAlterado", c.valorAlterado);
                    l.i("nroItemAlterado", c.nroItemAlterado);
                });
            break;
        case TdfeTpEvento::teCancelamento:
            // The cancelled protocol is put on a line ahead of the justification, both in xJust,
            // so it needs no field of its own.
            linha([&](Linha& l) {
                // The condition-of-use text belongs to the correction letter only.
                l.s("xJust", "Protocolo do CTe Cancelado:" + det.nProt + "\r\n" + det.xJust).s("xCondUso", "");
            });
            break;
        case TdfeTpEvento::tePrestDesacordo: case TdfeTpEvento::teCancPrestDesacordo:
            // The text of a disagreement is held in xOBS and is printed through the xJust field
            // that the other events use.
            linha([&](Linha& l) { l.s("xJust", det.xOBS).s("xCondUso", ""); });
            break;
        case TdfeTpEvento::teComprEntrega:
            linha([&](Linha& l) {
                l.dh("dhEntrega", det.dhEntrega).s("nDoc", det.nDoc).s("xNome", det.xNome);
                l.f("latitude", det.latitude).f("longitude", det.longitude);
            });
            break;
        default:   // driver inclusion, cancellation of a proof, failed delivery and its cancellation
            linha([&](Linha& l) { l.s("nProtCE", det.nProtCE); });
            break;
        }
    }
    return ultimo;
}

void TDadosDACTE::CarregaDadosInutilizacao(const TRetInutCTe& ret)
{
    // Defined again at each load because LimpaDados leaves this dataset out, so nothing else here
    // prepares it for a new answer.
    DefinirInutilizacao(cdsInutilizacao);
    Linha l(cdsInutilizacao);
    // The answer's Id is reduced to its digits to drop any letter prefix; the state and the
    // environment below are stored as display text instead of codes.
    l.s("ID", Digitos(ret.Id)).s("CNPJ", FormatarCNPJ(ret.CNPJ)).s("nProt", ret.nProt).i("Modelo", ret.Modelo);
    l.i("Serie", ret.Serie).i("Ano", ret.ano).i("nCTIni", ret.nCTIni).i("nCTFin", ret.nCTFin).s("xJust", ret.xJust);
    l.s("versao", ret.versao).s("verAplic", ret.verAplic).i("cStat", ret.cStat).s("xMotivo", ret.xMotivo);
    l.dh("dhRecbto", ret.dhRecbto).s("cUF", CUFtoUF(ret.cUF)).s("TpAmb", DescricaoAmbiente(ret.tpAmb));
}

} // namespace fisc::cte
