/*
 * Turns a manifest and the print options into the dataset rows the DAMDFE templates read, with
 * texts already formatted for paper. The constructor defines the fields and publishes each dataset
 * under its template name; CarregaDados then empties the datasets and runs one loader per subject,
 * each adding rows through Linha. Lists that belong to a single row are joined into memo texts
 * with one line per item. Events follow a path of their own: CarregaDadosEventos refills their
 * dataset and LimpaDados leaves it alone, so the two loads can run in either order.
 */
#include "fiscal/print/FiscMDFeDAMDFEDados.h"

#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/print/FiscCTeDACTEDados.h"
#include "fiscal/print/FiscDadosImpressao.h"
#include "fiscal/print/FiscFormatoImpressao.h"

#include <cstdio>

namespace fisc::mdfe {

using namespace fisc::impressao;
using T = TipoCampo;

namespace {

// Decides by the raw length, so the document has to come without punctuation: 11 characters give
// the CPF mask, any other length the CNPJ mask. Unlike FormatarCNPJouCPF, which leaves an empty
// document empty, this pads it to a CNPJ.
std::string CNPJouCPFPorTamanho(const std::string& doc)
{
    return doc.size() == 11 ? FormatarCPF(doc) : FormatarCNPJ(doc);
}

// "ABC-1D23 / SP" from a plate and its state.
std::string Placa(const std::string& placa, const std::string& uf)
{
    // Trimmed first so that leading blanks do not shift the cut after the third character. The
    // size test is needed because substr throws when its start lies beyond the end: "AB" gives
    // "AB- / SP". Characters after the seventh are dropped.
    const std::string p = UpperAscii(Trim(placa));
    return p.substr(0, 3) + "-" + (p.size() > 3 ? p.substr(3, 4) : std::string()) + " / " + uf;
}

// Appends a line to a memo text (a line break between lines).
void Acrescentar(std::string& memo, const std::string& linha)
{
    if (!memo.empty()) memo += "\r\n";
    memo += linha;
}

void CarregaParametros(TDadosDAMDFE& d, const TMDFe& m, const TOpcoesDAMDFE& op)
{
    Linha l(d.cdsParametros);
    if (!op.Logo.empty()) {
        l.s("Imagem", op.Logo);
        // The logo option may be a file name or the picture itself: when it cannot be read as a
        // file, its own text is stored as the picture data. Imagem keeps the option as given.
        const auto bytes = LerArquivoInteiro(op.Logo);
        d.cdsParametros.fieldByName("LogoCarregado").setString(bytes ? *bytes : op.Logo);
    }
    char v[32];
    // Two fixed decimals, so version 3 prints as "3.00".
    std::snprintf(v, sizeof v, "%.2f", m.infMDFe.versao);
    l.s("Versao", v).s("Sistema", op.Sistema.empty() ? fisc::cte::kCreditoSistema : op.Sistema).s("Usuario", op.Usuario);
}

// The order of the tests matters. The contingency notice needs an emission type other than normal
// and no protocol from either source; after that the protocol in the options wins over the one in
// the document. The missing-authorization text is thus left for normal emissions without a
// protocol.
std::string Protocolo(const TMDFe& m, const TOpcoesDAMDFE& op)
{
    const TProcMDFe& p = m.procMDFe;
    if (m.Ide.tpEmis != TdfeTipoEmissao::teNormal && op.Protocolo.empty() && p.nProt.empty())
        return "Impressão em contingência. Obrigatória a autorização em 168 horas após esta impressão (" +
               FormatarDataHora(m.Ide.dhEmi) + ")";
    if (!op.Protocolo.empty()) return op.Protocolo;
    if (p.nProt.empty()) return "MDFe sem Autorização de Uso da SEFAZ";
    return p.nProt + "   " + FormatarDataHora(p.dhRecbto);
}

void CarregaIdentificacao(TDadosDAMDFE& d, const TMDFe& m, const TOpcoesDAMDFE& op)
{
    const TIde& ide = m.Ide;
    Linha l(d.cdsIdentificacao);
    // Digitos drops any letters of the Id, leaving the bare key. Grouped, a key of 44 digits takes
    // 11 groups and 10 blanks, 54 characters, which fits the 60 of the Chave field.
    l.s("Id", Digitos(m.infMDFe.Id)).s("Chave", ChaveEmGrupos(m.infMDFe.Id));
    l.i("tpAmb", ide.tpAmb == TdfeTipoAmbiente::taHomologacao ? 2 : 1);
    // The enumerations count from zero and the printed codes from one, so the first enumerator
    // gives 1. Reordering the enumerators would change the codes on paper.
    l.i("tpEmit", static_cast<int>(ide.tpEmit) + 1).i("modal", static_cast<int>(ide.modal) + 1);
    l.i("tpEmis", static_cast<int>(ide.tpEmis) + 1);
    l.s("Modelo", ide.modelo).s("serie", PoemZeros(ide.serie, 3)).s("nMDF", FormatarNumeroDocumento(ide.nMDF));
    l.dh("dhEmi", ide.dhEmi).s("UFIni", ide.UFIni).s("UFFim", ide.UFFim).s("Protocolo", Protocolo(m, op));
    l.i("qCTe", m.tot.qCTe).i("qCT", m.tot.qCT).i("qNFe", m.tot.qNFe).i("qNF", m.tot.qNF).i("qMDFe", m.tot.qMDFe);
    // Any unit other than uTON is labelled as kilograms.
    l.s("qDescPeso", m.tot.cUnid == TUnidMed::uTON ? "PESO TOTAL (Ton)" : "PESO TOTAL (Kg)");
    l.c("qCarga", m.tot.qCarga).c("vCarga", m.tot.vCarga).s("URL", op.URLConsulta);
    // Each piece between semicolons becomes a trimmed line: "a; b" gives "a" and "b" on two lines,
    // each ended by CR LF.
    l.s("OBS", QuebrarLinhas(m.infAdic.infCpl, true)).dh("dhIniViagem", ide.dhIniViagem);
    std::string lacres;
    // The separator goes before every seal but the first: A1 and A2 give "A1; A2".
    for (const auto& x : m.lacres) lacres += (lacres.empty() ? "" : "; ") + x.nLacre;
    l.s("Lacres", lacres);
}

void CarregaEmitente(TDadosDAMDFE& d, const TMDFe& m, const TOpcoesDAMDFE& op)
{
    const Temit& e = m.emit;
    const TenderEmit& a = e.enderEmit;
    Linha l(d.cdsEmitente);
    l.s("CNPJ", CNPJouCPFPorTamanho(e.CNPJCPF)).s("IE", e.IE).s("xNome", e.xNome).s("xFant", e.xFant);
    l.s("xLgr", a.xLgr).s("Nro", a.nro).s("xCpl", a.xCpl).s("xBairro", a.xBairro).s("CMun", std::to_string(a.cMun));
    // The true argument makes a postal code of zero print as "00000-000" instead of an empty text.
    l.s("xMun", RemoverAcentosMaiusculas(a.xMun)).s("UF", a.UF).s("CEP", FormatarCEP(a.CEP, true));
    l.s("Fone", FormatarFone(a.fone)).s("email", a.email).s("site", op.Site);
}

// Writes one row per document, and more when its transport units do not fit in that row. A
// document with unit U1 holding C1 and C2, and unit U2 holding C3, takes three rows: the document
// with U1 and C1, a row with only C2, and a row with U2 and C3. The added rows carry no type,
// municipality or key, so their order is what ties them to the document.
void CarregaDocumentos(TDadosDAMDFE& d, const TMDFe& m)
{
    auto& ds = d.cdsDocumentos;
    // The CT entries are printed with the manifest issuer's document, while the NF entries bring
    // their own. It is the same for every municipality and so formatted once.
    const std::string emissor = FormatarCNPJouCPF(m.emit.CNPJCPF);
    for (const auto& mun : m.infDoc.infMunDescarga) {
        auto documento = [&](const char* tipo, const std::string& chave, const TinfUnidTranspCTeCollection& unidades) {
            {
                // The inner block ends the life of this Linha before any unit is handled, because
                // `escrever` reopens the finished row with edit().
                Linha l(ds);
                l.s("Tipo", tipo).i("cMunDescarga", mun.cMunDescarga).s("xMunDescarga", mun.xMunDescarga).s("Chave", chave);
            }
            // The first unit (and the first cargo unit of a unit) goes into the
            // row just written; the others add rows of their own.
            auto escrever = [&](const char* campo, const std::string& valor, bool primeiro) {
                if (!primeiro) {
                    Linha(ds).s(campo, valor);
                    return;
                }
                // Relies on new rows going to the end: the last row is the document's own or the
                // one just added for the current unit.
                ds.last();
                ds.edit();
                ds.fieldByName(campo).setString(valor);
                ds.post();
            };
            bool primeiraUnidade = true;
            for (const auto& u : unidades) {
                escrever("idUnidTransp", u.idUnidTransp, primeiraUnidade);
                primeiraUnidade = false;
                // Starts again for each unit, so the first cargo unit of a second transport unit
                // shares that unit's row instead of taking a new one.
                bool primeiraCarga = true;
                for (const auto& c : u.infUnidCarga) {
                    escrever("idUnidCarga", c.idUnidCarga, primeiraCarga);
                    primeiraCarga = false;
                }
            }
        };
        // Within a municipality the rows come out by type in the order of these loops. Types with
        // an access key show it in groups of four; CT and NF show the issuer, eight blanks, then
        // series and number, such as "1-123" for series 1 and number 123.
        for (const auto& x : mun.infCTe) documento("CTe", ChaveEmGrupos(x.chCTe), x.infUnidTransp);
        for (const auto& x : mun.infCT)
            documento("CT", emissor + std::string(8, ' ') + std::to_string(x.serie) + "-" + x.nCT, x.infUnidTransp);
        for (const auto& x : mun.infNFe) documento("NFe", ChaveEmGrupos(x.chNFe), x.infUnidTransp);
        for (const auto& x : mun.infNF)
            documento("NF", FormatarCNPJouCPF(x.CNPJ) + std::string(8, ' ') + std::to_string(x.serie) + "-" +
                                std::to_string(x.nNF), x.infUnidTransp);
        for (const auto& x : mun.infMDFeTransp) documento("MDF-e", ChaveEmGrupos(x.chMDFe), x.infUnidTransp);
    }
}

// Gathers the whole road modal into one row. Vehicles, drivers, toll vouchers and CIOT entries are
// first collected as multi-line texts, and the row is written at the end, even when all of them
// are empty.
void CarregaModalRodo(TDadosDAMDFE& d, const TMDFe& m)
{
    const Trodo& r = m.rodo;
    const bool v3 = m.infMDFe.versao >= 3.0;
    std::string placa, renavam, rntrcProp, cnpjProp, cpf, nome, forn, pg, compra, valor, ciot, ciotDoc;
    // From version 3 on the carrier's RNTRC is read from the infANTT group; earlier layouts keep
    // it directly in the road modal.
    const std::string rntrc = v3 ? r.infANTT.RNTRC : r.RNTRC;
    // A blank plate means there is no tractor to print, and its drivers are then left out too.
    if (!Trim(r.veicTracao.placa).empty()) {
        placa = Placa(r.veicTracao.placa, r.veicTracao.UF);
        renavam = r.veicTracao.RENAVAM;
        // The owner's RNTRC comes first; when it is blank the carrier's takes its place.
        rntrcProp = !Trim(r.veicTracao.prop.RNTRC).empty() ? r.veicTracao.prop.RNTRC : rntrc;
        cnpjProp = r.veicTracao.prop.CNPJCPF;
        for (const auto& c : r.veicTracao.condutor) {
            Acrescentar(cpf, FormatarCPF(c.CPF));
            Acrescentar(nome, c.xNome);
        }
    }
    // Each trailer adds exactly one line to all four texts, empty values included. The break is
    // added even to an empty text, unlike in Acrescentar: a tractor without RENAVAM leaves the
    // first line blank, and the first trailer's number stays on line two beside its plate.
    for (const auto& rb : r.veicReboque) {
        placa += "\r\n" + Placa(rb.placa, rb.UF);
        renavam += "\r\n" + rb.RENAVAM;
        rntrcProp += "\r\n" + (rb.prop.RNTRC.empty() ? r.RNTRC : rb.prop.RNTRC);
        cnpjProp += "\r\n" + rb.prop.CNPJCPF;
    }
    // The source of the vouchers is chosen by content and not by version: the older group is used
    // if it has entries, otherwise the one in infANTT. Both branches are the same collection type,
    // so the loop runs over the chosen list itself.
    const bool antigo = !r.valePed.disp.Vazia();
    for (const auto& v : antigo ? r.valePed.disp : r.infANTT.valePed.disp) {
        Acrescentar(forn, FormatarCNPJ(v.CNPJForn));
        Acrescentar(pg, FormatarCNPJ(v.CNPJPg));
        Acrescentar(compra, v.nCompra);
        // Values are taken only from the infANTT group; with the older group vValePed stays empty.
        if (!antigo) Acrescentar(valor, FormatarValor(v.vValePed));
    }
    for (const auto& c : r.infANTT.infCIOT) {
        Acrescentar(ciot, c.CIOT);
        Acrescentar(ciotDoc, FormatarCNPJouCPF(c.CNPJCPF));
    }
    Linha l(d.cdsModalRodo);
    l.s("RNTRC", rntrc).s("CIOT", r.CIOT).s("placa", placa).s("RENAVAM", renavam).s("RNTRCProp", rntrcProp);
    l.s("CNPJCPFProp", cnpjProp).s("CPF", cpf).s("xNome", nome).s("CNPJForn", forn).s("CNPJPg", pg);
    l.s("nCompra", compra).s("vValePed", valor).s("infCIOT_CIOT", ciot).s("infCIOT_CNPJCPF", ciotDoc);
    l.s("codAgPorto", r.codAgPorto);
}

void CarregaModal(TDadosDAMDFE& d, const TMDFe& m)
{
    // Only the dataset of the manifest's own modal gets a row here; the others stay as LimpaDados
    // left them.
    switch (m.Ide.modal) {
    case TModalMDFe::moRodoviario: CarregaModalRodo(d, m); break;
    case TModalMDFe::moAereo: {
        const Taereo& a = m.aereo;
        Linha(d.cdsModalAereo).s("nac", a.nac).s("matr", a.matr).s("nVoo", a.nVoo).s("cAerEmb", a.cAerEmb)
            .s("cAerDes", a.cAerDes).dh("dVoo", a.dVoo);
        break;
    }
    case TModalMDFe::moAquaviario: {
        const Taquav& a = m.aquav;
        Linha(d.cdsModalAqua).s("CNPJAgeNav", FormatarCNPJ(a.CNPJAgeNav)).s("tpEmb", a.tpEmb).s("cEmbar", a.cEmbar)
            .s("xEmbar", a.xEmbar).s("nViag", a.nViagem).s("cPrtEmb", a.cPrtEmb).s("cPrtDest", a.cPrtDest);
        break;
    }
    case TModalMDFe::moFerroviario: {
        const Tferrov& f = m.ferrov;
        Linha(d.cdsModalFerrov).s("xPref", f.xPref).dh("dhTrem", f.dhTrem).s("xOri", f.xOri).s("xDest", f.xDest)
            .i("qVag", f.qVag);
        // The wagons go to a dataset of their own, one row each, beside the single row of the
        // train.
        for (const auto& v : f.vag)
            Linha(d.cdsModalFerrovVagoes).s("serie", v.serie).i("nVag", v.nVag).i("nSeq", v.nSeq).c("TU", v.TU);
        break;
    }
    }
}

// Runs for every modal, outside the switch of CarregaModal; a list without entries simply adds no
// rows.
void CarregaAquaviarios(TDadosDAMDFE& d, const TMDFe& m)
{
    const Taquav& a = m.aquav;
    for (const auto& t : a.infTermCarreg) Linha(d.cdsTermCarrega).s("cTermCarreg", t.cTermCarreg).s("xTermCarreg", t.xTermCarreg);
    for (const auto& t : a.infTermDescarreg)
        Linha(d.cdsTermDescarrega).s("cTermDescarreg", t.cTermDescarreg).s("xTermDescarreg", t.xTermDescarreg);
    for (const auto& e : a.infEmbComb) Linha(d.cdsEmbarcaComboio).s("cEmbComb", e.cEmbComb);
    // Indexed by the enumerator's position, so the labels have to keep the order of the
    // enumeration. A value of 4 or more gives an empty text instead of reading past the table.
    static const char* const cargas[] = {"1 - Container", "2 - Carreta", "3 - Pallet", "4 - Outros"};
    for (const auto& u : a.infUnidCargaVazia) {
        const int t = static_cast<int>(u.tpUnidCargaVazia);
        Linha(d.cdsInfUnidCargaVazia).s("idUnidCargaVazia", u.idUnidCargaVazia).s("tpUnidCargaVazia", t < 4 ? cargas[t] : "");
    }
    for (const auto& u : a.infUnidTranspVazia) {
        // Only the two road units have a label; any other type prints an empty one.
        const auto t = u.tpUnidTranspVazia;
        Linha(d.cdsUnidTranspVazia).s("idUnidTranspVazia", u.idUnidTranspVazia)
            .s("tpUnidTranspVazia", t == TdfeUnidTransp::utRodoTracao    ? "1 - Caminhão"
                                    : t == TdfeUnidTransp::utRodoReboque ? "2 - Carreta"
                                                                         : "");
    }
}

void CarregaVersao3(TDadosDAMDFE& d, const TMDFe& m)
{
    for (const auto& s : m.seg) {
        // One insurance can have several endorsement numbers; they share its row as lines of a
        // memo.
        std::string aver;
        for (const auto& a : s.aver) Acrescentar(aver, a.nAver);
        // Anyone responsible other than the issuer counts as the service taker, code 2. Code and
        // text come from the same test, so they cannot disagree.
        const bool emitente = s.respSeg == TRspSegMDFe::rsEmitente;
        Linha(d.cdsSeg).i("infResp_respSeg", emitente ? 1 : 2).s("infResp_respSegStr", emitente ? "EMITENTE" : "TOMADOR SERVICO")
            .s("infResp_CNPJCPF", FormatarCNPJouCPF(s.CNPJCPF)).s("infSeg_xSeg", s.xSeg)
            .s("infSeg_CNPJ", FormatarCNPJ(s.CNPJ)).s("nApol", s.nApol).s("nAver", aver);
    }
    for (const auto& c : m.rodo.infANTT.infContratante) Linha(d.cdsContratantes).s("CNPJCPF", CNPJouCPFPorTamanho(c.CNPJCPF));
    for (const auto& mun : m.infDoc.infMunDescarga) {
        // One row per entry, repeating the key of the document it belongs to. The key is stored
        // without blanks, while the Documentos rows show it in groups. Only CT-e and NF-e lists
        // are read.
        auto peri = [&](const std::string& chave, const TPeriCTeCollection& lista) {
            for (const auto& p : lista)
                Linha(d.cdsPeri).s("Chave", chave).s("nONU", p.nONU).s("xNomeAE", p.xNomeAE).s("xClaRisco", p.xClaRisco)
                    .s("grEmb", p.grEmb).s("qTotProd", p.qTotProd).s("qVolTipo", p.qVolTipo);
        };
        for (const auto& x : mun.infCTe) peri(x.chCTe, x.peri);
        for (const auto& x : mun.infNFe) peri(x.chNFe, x.peri);
    }
}

} // namespace

// Every field a loader fills by name is defined here first, so a new field needs its definition as
// well as its loader. Fields that take several joined lines are mostly memos, since their length
// grows with the number of items.
TDadosDAMDFE::TDadosDAMDFE()
{
    DefinirCampos(cdsIdentificacao,
                  {{"Id", T::Texto, 44}, {"Chave", T::Texto, 60}, {"Protocolo", T::Texto, 120}, {"tpAmb", T::Inteiro},
                   {"tpEmit", T::Inteiro}, {"Modelo", T::Texto, 5}, {"serie", T::Texto, 3}, {"nMDF", T::Texto, 15},
                   {"modal", T::Inteiro}, {"dhEmi", T::DataHora}, {"tpEmis", T::Inteiro}, {"UFIni", T::Texto, 2},
                   {"UFFim", T::Texto, 2}, {"OBS", T::Memo}, {"qCTe", T::Inteiro}, {"qCT", T::Inteiro},
                   {"qNFe", T::Inteiro}, {"qNF", T::Inteiro}, {"qMDFe", T::Inteiro}, {"qCarga", T::Moeda},
                   {"dhIniViagem", T::DataHora}, {"Lacres", T::Memo}, {"vCarga", T::Moeda}, {"qDescPeso", T::Texto, 20},
                   {"URL", T::Texto, 1000}});
    DefinirCampos(cdsEmitente, {{"CNPJ", T::Texto, 18}, {"IE", T::Texto, 14}, {"xNome", T::Texto, 60},
                                {"xFant", T::Texto, 60}, {"xLgr", T::Texto, 60}, {"Nro", T::Texto, 60},
                                {"xCpl", T::Texto, 60}, {"xBairro", T::Texto, 60}, {"CMun", T::Texto, 7},
                                {"xMun", T::Texto, 60}, {"UF", T::Texto, 2}, {"CEP", T::Texto, 9}, {"Fone", T::Texto, 15},
                                {"email", T::Texto, 60}, {"site", T::Texto, 60}});
    DefinirCampos(cdsModalAereo, {{"nac", T::Texto, 4}, {"matr", T::Texto, 6}, {"nVoo", T::Texto, 9},
                                  {"cAerEmb", T::Texto, 4}, {"cAerDes", T::Texto, 4}, {"dVoo", T::DataHora}});
    DefinirCampos(cdsModalAqua, {{"CNPJAgeNav", T::Texto, 18}, {"tpEmb", T::Texto, 2}, {"cEmbar", T::Texto, 10},
                                 {"xEmbar", T::Texto, 60}, {"nViag", T::Texto, 10}, {"cPrtEmb", T::Texto, 5},
                                 {"cPrtDest", T::Texto, 5}});
    DefinirCampos(cdsDocumentos, {{"Tipo", T::Texto, 5}, {"cMunDescarga", T::Inteiro}, {"xMunDescarga", T::Texto, 60},
                                  {"Chave", T::Texto, 70}, {"idUnidTransp", T::Texto, 70}, {"idUnidCarga", T::Texto, 70}});
    DefinirCampos(cdsMunCarrega, {{"xMunCarrega", T::Texto, 60}});
    DefinirCampos(cdsModalRodo, {{"RNTRC", T::Texto, 8}, {"CIOT", T::Texto, 12}, {"CNPJForn", T::Memo},
                                 {"CNPJPg", T::Memo}, {"nCompra", T::Memo}, {"vValePed", T::Memo}, {"placa", T::Memo},
                                 {"RNTRCProp", T::Memo}, {"RENAVAM", T::Memo}, {"CNPJCPFProp", T::Memo},
                                 {"xNome", T::Memo}, {"CPF", T::Memo}, {"infCIOT_CIOT", T::Texto, 12},
                                 {"infCIOT_CNPJCPF", T::Texto, 20}, {"codAgPorto", T::Texto, 16}});
    // LogoCarregado is a blob because it receives raw picture bytes. CarregaDados puts nothing
    // into QrCodeCarregado.
    DefinirCampos(cdsParametros, {{"Versao", T::Texto, 5}, {"Imagem", T::Texto, 256}, {"Sistema", T::Texto, 150},
                                  {"Usuario", T::Texto, 60}, {"QrCodeCarregado", T::Grafico}, {"LogoCarregado", T::Blob}});
    DefinirCampos(cdsPercurso, {{"UFPer", T::Texto, 2}});
    DefinirCampos(cdsModalFerrov, {{"xPref", T::Texto, 10}, {"dhTrem", T::DataHora}, {"xOri", T::Texto, 3},
                                   {"xDest", T::Texto, 3}, {"qVag", T::Inteiro}});
    DefinirCampos(cdsModalFerrovVagoes, {{"serie", T::Texto, 3}, {"nVag", T::Inteiro}, {"nSeq", T::Inteiro}, {"TU", T::Moeda}});
    // The list holds the fields particular to this print; the common ones that CarregaDadosEventos
    // also fills, such as dhEvento and cStat, are not in it and come with CamposEvento.
    DefinirCampos(cdsEventos, CamposEvento({{"xCorrecao", T::Blob}, {"xNome", T::Texto, 60}, {"CPF", T::Texto, 14},
                                            {"nProtEvento", T::Texto, 15}, {"dtEnc", T::DataHora}, {"cUf", T::Inteiro},
                                            {"cMun", T::Inteiro}}));
    DefinirCampos(cdsTermCarrega, {{"cTermCarreg", T::Texto, 8}, {"xTermCarreg", T::Texto, 60}});
    DefinirCampos(cdsTermDescarrega, {{"cTermDescarreg", T::Texto, 8}, {"xTermDescarreg", T::Texto, 60}});
    DefinirCampos(cdsEmbarcaComboio, {{"cEmbComb", T::Texto, 10}});
    DefinirCampos(cdsInfUnidCargaVazia, {{"idUnidCargaVazia", T::Texto, 20}, {"tpUnidCargaVazia", T::Texto, 20}});
    DefinirCampos(cdsUnidTranspVazia, {{"idUnidTranspVazia", T::Texto, 20}, {"tpUnidTranspVazia", T::Texto, 20}});
    DefinirCampos(cdsSeg, {{"infResp_respSeg", T::Inteiro}, {"infResp_respSegStr", T::Texto, 20},
                           {"infResp_CNPJCPF", T::Texto, 20}, {"infSeg_xSeg", T::Texto, 30}, {"infSeg_CNPJ", T::Texto, 20},
                           {"nApol", T::Texto, 20}, {"nAver", T::Memo}});
    DefinirCampos(cdsContratantes, {{"CNPJCPF", T::Texto, 20}});
    DefinirCampos(cdsPeri, {{"Chave", T::Texto, 44}, {"nONU", T::Texto, 4}, {"xNomeAE", T::Texto, 150},
                            {"xClaRisco", T::Texto, 40}, {"grEmb", T::Texto, 6}, {"qTotProd", T::Texto, 20},
                            {"qVolTipo", T::Texto, 60}});
    // LimpaDados works from this list too, so a dataset left out would keep its rows from one
    // manifest to the next. The pointers refer to members of this very object and are valid only
    // while it lives. The published name can differ from the member's, as with InfUnidTranspVazia.
    publicados_ = {{"Identificacao", &cdsIdentificacao}, {"Emitente", &cdsEmitente}, {"MunCarrega", &cdsMunCarrega},
                   {"ModalRodo", &cdsModalRodo}, {"ModalAereo", &cdsModalAereo}, {"ModalAqua", &cdsModalAqua},
                   {"ModalFerrov", &cdsModalFerrov}, {"ModalFerrovVagoes", &cdsModalFerrovVagoes},
                   {"Documentos", &cdsDocumentos}, {"Parametros", &cdsParametros}, {"Percurso", &cdsPercurso},
                   {"Eventos", &cdsEventos}, {"TermCarrega", &cdsTermCarrega}, {"TermDescarrega", &cdsTermDescarrega},
                   {"EmbarcaComboio", &cdsEmbarcaComboio}, {"InfUnidCargaVazia", &cdsInfUnidCargaVazia},
                   {"InfUnidTranspVazia", &cdsUnidTranspVazia}, {"Seg", &cdsSeg}, {"Contratantes", &cdsContratantes},
                   {"Peri", &cdsPeri}};
}

void TDadosDAMDFE::LimpaDados() { EsvaziarMenos(publicados_, &cdsEventos); }

void TDadosDAMDFE::CarregaDados(const TMDFe& m, const TOpcoesDAMDFE& op)
{
    // Emptying first lets one object serve several manifests without their rows piling up.
    LimpaDados();
    CarregaParametros(*this, m, op);
    CarregaIdentificacao(*this, m, op);
    for (const auto& c : m.Ide.infMunCarrega) Linha(cdsMunCarrega).s("xMunCarrega", c.xMunCarrega);
    for (const auto& p : m.Ide.infPercurso) Linha(cdsPercurso).s("UFPer", p.UFPer);
    CarregaEmitente(*this, m, op);
    CarregaDocumentos(*this, m);
    CarregaModal(*this, m);
    CarregaAquaviarios(*this, m);
    // The test is for exactly 3.0, a value a binary floating-point number holds without rounding.
    // With any other version the insurance, contractor and Peri datasets stay empty.
    if (m.infMDFe.versao == 3.0) CarregaVersao3(*this, m);
}

// `homologacao` is only ever raised: one event from the test environment is enough, and later ones
// do not lower it. The caller has to set it to false beforehand.
void TDadosDAMDFE::CarregaDadosEventos(const TInfEventoCollection& eventos, bool& homologacao)
{
    // The event dataset is emptied here because LimpaDados skips it; an empty collection therefore
    // leaves no events to print.
    cdsEventos.emptyDataset();
    for (const auto& item : eventos) {
        const TInfEvento& ev = item.InfEvento;
        const TRetInfEvento& ret = item.RetInfEvento;
        const std::string& chave = ev.Chave;
        // Created anew on each pass, so every event gets its own row.
        Linha l(cdsEventos);
        l.s("DescricaoTipoEvento", TInfEvento::DescricaoTipoEvento(ev.TpEvento));
        CamposChaveEvento(l, chave);
        l.i("cOrgao", ev.cOrgao()).s("tpAmb", DescricaoAmbiente(ev.tpAmbiente));
        if (ev.tpAmbiente == TdfeTipoAmbiente::taHomologacao) homologacao = true;
        l.dh("dhEvento", ev.DataEvento).s("TipoEvento", ev.TipoEvento()).s("DescEvento", ev.DescEvento());
        l.i("nSeqEvento", ev.nSeqEvento).s("versaoEvento", ev.VersaoEvento);
        l.i("cStat", ret.cStat).s("xMotivo", ret.xMotivo).s("nProt", ret.nProt).dh("dhRegEvento", ret.dhRegEvento);
        const TDetEvento& det = ev.DetEvento;
        l.s("xJust", det.xJust).s("xNome", det.xNome);
        // Guarded because FormatarCPF pads even an empty text to 11 digits, which would print a
        // made-up number for events without a driver.
        if (!det.CPF.empty()) l.s("CPF", FormatarCPF(det.CPF));
        l.s("nProtEvento", det.nProt).dh("dtEnc", det.dtEnc).i("cUf", det.cUF).i("cMun", det.cMun);
    }
}

} // namespace fisc::mdfe
