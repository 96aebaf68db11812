// The block builders of TfDmCTeOS: the CT-e OS model (model 67) filled from
// the loaded CT-e OS rows, the selected company, the taker, the vehicle and
// the registers' items. Each builder reports its own failure ("Erro ao
// Gerar Bloco de …") and answers false; GerarDadosCTeOS runs them in their
// fixed order and stops at the first false.
#include "client/mdfe_cteos/uDmCTeOS.h"

#include "client/cte/uBlocosCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/uFuncoes.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/fdlCTe.h"

namespace trandor::client {

using namespace fisc;
using namespace fisc::cte;
using namespace cte_campos;
using namespace cte_blocos;

namespace {
// A detail row the user left without anything in it (or the empty row an
// empty group travels as) gives no group in the document.
bool SemConteudo(Dataset& t, std::initializer_list<const char*> textos, std::initializer_list<const char*> valores = {})
{
    // The row has content as soon as one listed text is non-blank after trimming, so a field
    // holding only spaces counts as empty. With {"CAMPO", "TEXTO"}, a row with CAMPO " " and TEXTO
    // "abc" is kept, and one with both blank is skipped.
    for (const char* c : textos)
        if (!Trim(Txt(t, c)).empty())
            return false;
    // Amounts are compared with zero, not tested for being positive, so a negative amount also
    // keeps the row. Callers without amounts leave the list empty and are judged by the texts
    // alone.
    for (const char* c : valores)
        if (Moeda(t, c) != trandor::Currency{})
            return false;
    return true;
}
} // namespace

// Fills the identification, the route states and the complement with its observations, so a
// failure in any of these is reported under the IDE message. It still succeeds without a selected
// company: the company fields stay unset, cUF becomes 0, and GerarBlocoEmitente is the builder
// that then stops the run.
bool TfDmCTeOS::GerarBlocoIde(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de IDE ", [&] {
        TFontesCTe& f = Fontes();
        Dataset& c = *FDMemTableCTeOS;
        Dataset* emp = f.Empresa();
        auto& ide = cte.ide;
        cte.infCTe.versao = 4.00;
        // Set before the emission type further down, because AutorizadorContingencia chooses from
        // this state code.
        ide.cUF = emp ? ParaInt(Txt(*emp, "E_COD_UF")) : 0;
        ide.cCT = f.CodigoNumerico();
        // When the operation is not found, natOp and CFOP keep what the model already had and the
        // block goes on. The name is cut to its first 60 characters.
        if (Dataset* nat = f.NaturezaOperacao(static_cast<int>(Int(c, "NATOP_ID")))) {
            ide.natOp = Primeiros(Txt(*nat, "ROTULO"), 60);
            ide.CFOP = ParaInt(Txt(*nat, "CFOP"));
        }
        ide.modelo = 67;
        ide.serie = ParaInt(Txt(c, "SERIE"));
        ide.nCT = static_cast<int>(Int(c, "NUMERO"));
        ide.dhEmi = DataHoraEmissao(c, "DATA_EMISSAO", "HORA_EMISSAO", f.Agora());
        ide.tpImp = TdfeTipoImpressao::tiRetrato;
        // Production needs the exact text "Produção"; every other configured text gives
        // homologation. With no configured environment the block falls to homologation and normal
        // emission, and EmissaoContingencia is not consulted.
        if (auto amb = f.AmbienteConfigurado()) {
            ide.tpAmb = *amb == "Produção" ? TdfeTipoAmbiente::taProducao : TdfeTipoAmbiente::taHomologacao;
            // This changes the fiscal component's web service configuration, not the document, so
            // its effect reaches beyond the cte being filled.
            if (emp)
                FiscCTe().Configuracoes().WebServices().SetUF(Txt(*emp, "E_UF"));
            ide.tpEmis = TdfeTipoEmissao::teNormal;
            if (EmissaoContingencia) {
                ide.tpEmis = AutorizadorContingencia(ide.cUF);
            }
        } else {
            ide.tpAmb = TdfeTipoAmbiente::taHomologacao;
            ide.tpEmis = TdfeTipoEmissao::teNormal;
        }
        // One variable receives the code of both FINALIDADE_ID and TIPO_SERVICO. It is read only
        // after Codigo answers true, so a code left from the first lookup can't be taken for the
        // second.
        int cod = 0;
        ide.tpCTe = TcteTipoCTe::tcNormal;
        if (Codigo(f, c, "FINALIDADE_ID", cod)) {
            static const TcteTipoCTe tipos[] = {TcteTipoCTe::tcNormal, TcteTipoCTe::tcComplemento,
                                                TcteTipoCTe::tcAnulacao, TcteTipoCTe::tcSubstituto};
            // The code is the index into tipos, so the range test also keeps the read inside the
            // array. Code 2 gives tcAnulacao; code 5 leaves tcNormal, set above.
            if (cod >= 0 && cod <= 3)
                ide.tpCTe = tipos[cod];
        }
        ide.procEmi = TdfeProcessoEmissao::peAplicativoContribuinte;
        ide.verProc = VersaoExe();
        if (emp) {
            ide.cMunEnv = ParaInt(Txt(*emp, "E_COD_MUNICIPIO"));
            ide.xMunEnv = Txt(*emp, "E_NOME_MUNICIPIO");
            ide.UFEnv = Txt(*emp, "E_UF");
        }
        ide.modal = TcteModal::mdRodoviario;
        ide.tpServ = TcteTipoServico::tsTranspPessoas;
        // Only codes 7 and 8 change the service type; any other code, or none, leaves the
        // transport of people.
        if (Codigo(f, c, "TIPO_SERVICO", cod)) {
            if (cod == 7)
                ide.tpServ = TcteTipoServico::tsTranspValores;
            else if (cod == 8)
                ide.tpServ = TcteTipoServico::tsExcessoBagagem;
        }
        // The id decides whether there is an origin at all, while the code, name and state come
        // from the columns of the CT-e OS row itself. Without an id the three fields stay
        // untouched; the destination below follows the same rule.
        if (Int(c, "MUNICIPIOS_ID_ORIGEM") > 0) {
            ide.cMunIni = ParaInt(Txt(c, "COD_MUN_ORIGEM"));
            ide.xMunIni = Txt(c, "MUN_ORIGEM");
            ide.UFIni = Txt(c, "UF_ORIG_UF");
        }
        if (Int(c, "MUNICIPIOS_ID_DESTINO") > 0) {
            ide.cMunFim = ParaInt(Txt(c, "COD_MUN_DESTINO"));
            ide.xMunFim = Txt(c, "MUN_DESTINO");
            ide.UFFim = Txt(c, "UF_DEST_UF");
        }
        // Walking the rows moves the dataset's own cursor and leaves it after the last row. The
        // states are added in row order, so the order of the rows is the order of the route in the
        // document.
        Dataset& perc = *FDMemTableCTeOSInfPercurso;
        if (TemLinha(perc))
            for (perc.first(); !perc.eof(); perc.next())
                if (!SemConteudo(perc, {"UF_PERCURSO"}))
                    ide.infPercurso.New().UFPer = Trim(Txt(perc, "UF_PERCURSO"));
        cte.compl_.xCaracAd = Txt(c, "CARAC_TRANS");
        cte.compl_.xCaracSer = Txt(c, "CARAC_SERV");
        cte.compl_.xObs = Txt(c, "OBSERV_GERAL");
        // Shared by both observation lists, which have the same two columns. A row with just one
        // of them filled still becomes an observation, with the other text empty.
        auto obs = [](Dataset& t, TObsContCollection& destino) {
            if (TemLinha(t))
                for (t.first(); !t.eof(); t.next()) {
                    if (SemConteudo(t, {"CAMPO", "TEXTO"}))
                        continue;
                    auto& o = destino.New();
                    o.xCampo = Txt(t, "CAMPO");
                    o.xTexto = Txt(t, "TEXTO");
                }
        };
        obs(*FDMemTableCTeOSObsCont, cte.compl_.ObsCont);
        obs(*FDMemTableCTeOSObsFisco, cte.compl_.ObsFisco);
        return true;
    });
}

bool TfDmCTeOS::GerarBlocoEmitente(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de Emitente ", [&] {
        Dataset* emp = Fontes().Empresa();
        // The issuer is mandatory here: false ends GerarDadosCTeOS before the taker, the values
        // and the taxes are touched.
        if (!emp)
            return false;
        PreencheEmitente(cte.emit, *emp, Fontes());
        return true;
    });
}

bool TfDmCTeOS::GerarBlocoTomador(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de Tomador ", [&] {
        // A taker that is not found is no failure: cte.toma stays as it was and the next builder
        // runs.
        if (Dataset* t = Fontes().Cliente(static_cast<int>(Int(*FDMemTableCTeOS, "TOMADOR_ID"))))
            PreencheTomador(cte.toma, *t);
        return true;
    });
}

bool TfDmCTeOS::GerarBlocoValPrestServ(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de ValPrestServ ", [&] {
        PreencheValPrest(cte.vPrest, *FDMemTableCTeOS, *FDMemTableCTeOSCompValPrest);
        return true;
    });
}

bool TfDmCTeOS::GerarBlocoValImposto(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de ValImposto ", [&] {
        // The check comes before the filling, so a refusal leaves cte.imp unfilled and stops the
        // run before the service, insurance and vehicle blocks.
        if (!ConfereICMSParaEmissao(*FDMemTableCTeOS, Fontes(), ConfereICMSAutomatico, "CT-e OS"))
            return false;
        PreencheImposto(cte.imp, *FDMemTableCTeOS, Fontes());
        return true;
    });
}

bool TfDmCTeOS::GerarBlocoInfCTeNorm(TCTe& cte)
{
    return Bloco("Erro ao Gerar Xml", [&] {
        // The four parts run left to right and stop at the first false. Each one runs inside its
        // own Bloco with its own message, nested in this one.
        return GerarBlocoInfServico(cte) && GerarBlocoInfDocRef(cte) && GerarBlocoSeguro(cte) &&
               GerarBlocoModalRodoviario(cte);
    });
}

bool TfDmCTeOS::GerarBlocoInfServico(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de InfServico ", [&] {
        Dataset& c = *FDMemTableCTeOS;
        cte.infCTeNorm.infServico.xDescServ = Txt(c, "DESC_SERVICO");
        const auto q = Moeda(c, "QUANT_CARGA");
        // Zero or a negative quantity leaves qCarga unassigned.
        if (q > trandor::Currency{})
            cte.infCTeNorm.infServico.qCarga = q;
        return true;
    });
}

bool TfDmCTeOS::GerarBlocoInfDocRef(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de InfDocRef ", [&] {
        Dataset& d = *FDMemTableCTeOSInfDoc;
        if (TemLinha(d))
            for (d.first(); !d.eof(); d.next()) {
                // The date is tested as text with the other columns, so a row holding just a date
                // or just an amount still gives a document reference.
                if (SemConteudo(d, {"NUMERO_DOC", "SERIE_NF", "SUBSERIE_NF", "DATA_EMISSAO"}, {"VALOR_DOC"}))
                    continue;
                auto& r = cte.infCTeNorm.infDocRef.New();
                r.nDoc = Txt(d, "NUMERO_DOC");
                r.serie = Txt(d, "SERIE_NF");
                r.subserie = Txt(d, "SUBSERIE_NF");
                // Without a date, dEmi keeps the default of the new item.
                if (auto e = Data(d, "DATA_EMISSAO"))
                    r.dEmi = *e;
                r.vDoc = Moeda(d, "VALOR_DOC");
            }
        return true;
    });
}

bool TfDmCTeOS::GerarBlocoSeguro(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de Seguro ", [&] {
        Dataset& s = *FDMemTableCTeOSSeguro;
        if (TemLinha(s))
            for (s.first(); !s.eof(); s.next()) {
                // A chosen responsible party is enough to keep the row: with RESP_SEGURO_ID 3 and
                // both texts blank the group is written, with empty insurer and policy.
                if (Int(s, "RESP_SEGURO_ID") <= 0 && SemConteudo(s, {"NOME_SEGURADORA", "APOLICE"}))
                    continue;
                auto& seg = cte.infCTeNorm.seg.New();
                int cod = 0;
                // Codes other than 4 and 5 leave respSeg at the default of the new group.
                if (Codigo(Fontes(), s, "RESP_SEGURO_ID", cod)) {
                    if (cod == 4)
                        seg.respSeg = TcteRspSeg::rsEmitenteCTe;
                    else if (cod == 5)
                        seg.respSeg = TcteRspSeg::rsTomadorServico;
                }
                seg.xSeg = Txt(s, "NOME_SEGURADORA");
                seg.nApol = Txt(s, "APOLICE");
            }
        return true;
    });
}

bool TfDmCTeOS::GerarBlocoModalRodoviario(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de ModalRodoViario", [&] {
        TFontesCTe& f = Fontes();
        Dataset& c = *FDMemTableCTeOS;
        auto& r = cte.infCTeNorm.rodoOS;
        if (Dataset* emp = f.Empresa()) {
            r.TAF = Txt(*emp, "TAF_EMPRESA");
            r.NroRegEstadual = Txt(*emp, "NREG_ESTADUAL");
        }
        int cod = 0;
        // The answer of Codigo separates "no type chosen" from code 0, which is a real choice and
        // writes tfNenhum. Trip date and time belong to code 1 alone; with code 2 the typed date
        // is not written.
        if (Codigo(f, c, "TIPO_FRETAMENTO_ID", cod)) {
            auto& fr = r.infFretamento;
            if (cod == 0) {
                fr.tpFretamento = TtpFretamento::tfNenhum;
            } else if (cod == 2) {
                fr.tpFretamento = TtpFretamento::tpContinuo;
            } else if (cod == 1) {
                fr.tpFretamento = TtpFretamento::tfEventual;
                // The trip's date and time as typed (the time of day of now without a typed time);
                // without a date the trip has none in the document: the emission time is not the trip's.
                if (const auto d = Data(c, "DATA_FRETAMENTO")) {
                    const auto h = Hora(c, "HORA_FRETAMENTO");
                    fr.dhViagem = trandor::DateTime{d->date, h ? h->time : f.Agora().time};
                }
            }
        }
        const int veiculo = static_cast<int>(Int(c, "VEICULOSASSOC_ID"));
        // Without a linked vehicle, or when its record is not found, the block ends successfully
        // with the company's TAF, state registration and charter data already in place.
        Dataset* v = veiculo > 0 ? f.VeiculoAssoc(veiculo) : nullptr;
        if (!v)
            return true;
        r.veic.RENAVAM = Txt(*v, "RENAVAM");
        r.veic.placa = Txt(*v, "PLACA");
        r.veic.UF = Txt(*v, "ESTADOS_LICEN");
        // The owner only for a third party's vehicle.
        if (Legenda(f, static_cast<int>(Int(*v, "ITEMSCOMBO_TIPO_PROP_VEIC"))).value_or("") != "T")
            return true;
        auto& p = r.veic.prop;
        // The kind of person selects the column, and SoNumeros drops the punctuation: a CPF typed
        // as 000.000.000-00 goes out as 00000000000.
        p.CNPJCPF = PessoaJuridica(*v) ? SoNumeros(Txt(*v, "CNPJ")) : SoNumeros(Txt(*v, "CPF"));
        // The register keeps the owner's TAF as TAF_VEICULO.
        p.TAF = v->findField("TAF_EMPRESA") ? Txt(*v, "TAF_EMPRESA") : Txt(*v, "TAF_VEICULO");
        p.NroRegEstadual = Txt(*v, "NREG_ESTADUAL");
        p.xNome = RetiraAcentos(Txt(*v, "NOME"));
        p.IE = Txt(*v, "INSC_ESTADUAL");
        p.UF = Txt(*v, "ESTADOS_PROP");
        // This stands when the owner type has no id, its item is not found, or the caption is
        // neither "1" nor "2".
        p.tpProp = TcteProp::tpTACAgregado;
        const int tipo = static_cast<int>(Int(*v, "ITEMSCOMBO_TIPO_PROP"));
        if (Dataset* item = tipo > 0 ? f.ItemCombo(tipo) : nullptr) {
            const std::string cap = Txt(*item, "CAPTION");
            if (cap == "1")
                p.tpProp = TcteProp::tpTACIndependente;
            else if (cap == "2")
                p.tpProp = TcteProp::tpOutros;
        }
        return true;
    });
}

bool TfDmCTeOS::GerarDadosCTeOS(Conhecimento& documento)
{
    // Catches what is thrown outside the builders' own blocks, such as in obtaining the model, and
    // turns it into the same false answer. Blocks filled before a failure stay in the document, so
    // after false the model may be partly filled.
    try {
        TCTe& cte = documento.CTe();
        return GerarBlocoIde(cte) && GerarBlocoEmitente(cte) && GerarBlocoTomador(cte) &&
               GerarBlocoValPrestServ(cte) && GerarBlocoValImposto(cte) && GerarBlocoInfCTeNorm(cte);
    } catch (const std::exception& e) {
        TrataErroForm("Erro ao Gerar Xml", &e);
        return false;
    }
}

Conhecimento* TfDmCTeOS::MontarCTeOS()
{
    // The model is written as a CT-e OS: the component is set for model 67 first.
    return montaDocumento(
        "Aguarde - Carregando dados para geração do CT-e OS",
        [this](Conhecimento& doc) { return GerarDadosCTeOS(doc); }, [this] { return ConfigFISC_CTeOS(); });
}

} // namespace trandor::client
