// The block builders of TfDmCTe: the CT-e model filled from the loaded CT-e
// rows, the selected company, the parties and the registers' items. Each
// builder reports its own failure ("Erro ao Gerar Bloco de …") and answers
// false; GerarDadosCTe runs them in their fixed order.
#include "client/cte/uDmCTe.h"

#include <stdexcept>

#include "client/cte/uBlocosCTe.h"
#include "client/cte/uChavesCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "common/uFuncoes.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/fdlCTe.h"

namespace trandor::client {

using namespace fisc;
using namespace fisc::cte;
using TEndereco = fisc::cte::TEndereco;
using namespace cte_campos;
using namespace cte_blocos;

// Fills the identification group. The one case it refuses by itself is a missing company; a
// register item that cannot be found leaves its field at the default set here or by the model. As
// the first block run by GerarDadosCTe, it stops the document before the others are built.
bool TfDmCTe::GerarBlocoIde(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de IDE ", [&] {
        TFontesCTe& f = Fontes();
        Dataset* emp = f.Empresa();
        if (!emp)
            return false;
        Dataset& c = *FDMemTableCTe;
        auto& ide = cte.ide;
        // The same flag decides in GerarBlocoInfCteComplemento whether the key goes to a single
        // field or to a list, so the version and the structure have to change together.
        cte.infCTe.versao = UsarVersaoCTeAnterior ? 3.00 : 4.00;
        ide.cUF = ParaInt(Txt(*emp, "E_COD_UF"));
        ide.cCT = f.CodigoNumerico();
        // Without a nature of operation both natOp and CFOP stay as the model created them, and
        // the block still succeeds.
        if (Dataset* nat = f.NaturezaOperacao(static_cast<int>(Int(c, "NATOP_ID")))) {
            ide.natOp = Primeiros(Txt(*nat, "ROTULO"), 60);
            ide.CFOP = ParaInt(Txt(*nat, "CFOP"));
        }
        // Shared by the later Codigo calls of this block. It is read only after a call answers
        // true, so a code left from an earlier lookup is not taken for a new one.
        int cod = 0;
        if (TemLinha(*FDMemTableCteFat) && Codigo(f, *FDMemTableCteFat, "ITEMSCOMBO_ID_FORMA_PGTO", cod)) {
            if (cod == 0) ide.forPag = TcteFormaPagamento::fpPago;
            else if (cod == 1) ide.forPag = TcteFormaPagamento::fpAPagar;
            else if (cod == 2) ide.forPag = TcteFormaPagamento::fpOutros;
            // The flag tells a real choice of form of payment from the model's default. A code
            // outside 0 to 2 leaves forPag alone and the flag false; with no invoice row, or no
            // code, neither is touched.
            ide.forPagInformado = cod >= 0 && cod <= 2;
        }
        ide.modelo = 57;
        ide.serie = ParaInt(Txt(c, "SERIE"));
        ide.nCT = static_cast<int>(Int(c, "NUMERO"));
        // The date and the time are chosen separately. DATA_EMISS on the 10th with no HORA_EMISS,
        // generated at 14:30, gives the 10th at 14:30. DATA_EMISSAO is used only when DATA_EMISS
        // is absent, and then takes the current time without looking at HORA_EMISS. With neither
        // date, the present moment is used.
        if (auto d = Data(c, "DATA_EMISS")) {
            ide.dhEmi = trandor::DateTime{d->date, Hora(c, "HORA_EMISS").value_or(f.Agora()).time};
        } else if (auto d2 = Data(c, "DATA_EMISSAO")) {
            ide.dhEmi = trandor::DateTime{d2->date, f.Agora().time};
        } else {
            ide.dhEmi = f.Agora();
        }
        ide.tpImp = TdfeTipoImpressao::tiRetrato;
        // Environment and emission type.
        if (auto amb = f.AmbienteConfigurado()) {
            // Only the exact text "Produção" leads to production; any other configured text falls
            // back to homologation, so a misspelling cannot issue a real document.
            ide.tpAmb = *amb == "Produção" ? TdfeTipoAmbiente::taProducao : TdfeTipoAmbiente::taHomologacao;
            // This reaches beyond the document: it sets the state in the web service configuration
            // to that of the issuing company, and only when an environment is configured.
            FiscCTe().Configuracoes().WebServices().SetUF(Txt(*emp, "E_UF"));
            if (EmissaoContingencia) {
                // The contingency authorizer depends on the issuer's state code, so ide.cUF must
                // already be filled at this point.
                ide.tpEmis = AutorizadorContingencia(ide.cUF);
            } else {
                ide.tpEmis = TdfeTipoEmissao::teNormal;
            }
        } else {
            // With no environment configured the document is a normal emission in homologation,
            // even if EmissaoContingencia is on.
            ide.tpAmb = TdfeTipoAmbiente::taHomologacao;
            ide.tpEmis = TdfeTipoEmissao::teNormal;
        }
        // The default stands when no purpose is found or its code is outside 0 to 3. GerarDadosCTe
        // chooses the final block by the same purpose, so the order of this table has to agree
        // with the cases of its switch.
        ide.tpCTe = TcteTipoCTe::tcNormal;
        if (Codigo(f, c, "FINALIDADE_ID", cod)) {
            static const TcteTipoCTe tipos[] = {TcteTipoCTe::tcNormal, TcteTipoCTe::tcComplemento,
                                                TcteTipoCTe::tcAnulacao, TcteTipoCTe::tcSubstituto};
            if (cod >= 0 && cod <= 3) ide.tpCTe = tipos[cod];
        }
        ide.procEmi = TdfeProcessoEmissao::peAplicativoContribuinte;
        ide.verProc = VersaoExe();
        // An unset or unknown item gives an empty text and so counts as not globalized; only the
        // exact legend "Sim" turns the indicator on.
        ide.indGlobalizado = Legenda(f, static_cast<int>(Int(c, "IND_CTE_GLOBALIZADO_ID"))).value_or("") == "Sim"
                                 ? TIndicador::tiSim
                                 : TIndicador::tiNao;
        ide.refCTe.clear();
        ide.cMunEnv = ParaInt(Txt(*emp, "E_COD_MUNICIPIO"));
        ide.xMunEnv = Txt(*emp, "E_NOME_MUNICIPIO");
        ide.UFEnv = Txt(*emp, "E_UF");
        ide.modal = TcteModal::mdRodoviario;
        ide.tpServ = TcteTipoServico::tsNormal;
        // The cast relies on the enumerators of TcteTipoServico standing in the order of the
        // codes, starting at 0. The range check keeps other codes from becoming a value outside
        // the enumeration, and they stay as normal service.
        if (Codigo(f, c, "ITEMSCOMBO_ID_TIPO_SERVICO", cod) && cod >= 0 && cod <= 4)
            ide.tpServ = static_cast<TcteTipoServico>(cod);

        // Start and end of the service.
        auto inicioFim = [&](bool inicio, int& cMun, std::string& xMun, std::string& uf) {
            // Tries three sources in order and stops at the first that answers: the municipality
            // chosen on the CT-e, the row of the different location, and the registered address of
            // a party. If none answers, the three outputs are not touched.
            const char* idMun = inicio ? "MUNICIPIOS_ID_ORIGEM" : "MUNICIPIOS_ID_DESTINO";
            if (Int(c, idMun) >= 1) {
                cMun = ParaInt(Txt(c, inicio ? "COD_MUNICIPIO_ORIG" : "COD_MUNICIPIO_DEST"));
                xMun = Txt(c, inicio ? "NOME_MUNICIPIO_ORIG" : "NOME_MUNICIPIO_DEST");
                uf = Txt(c, inicio ? "UF_ORIG_UF" : "UF_DEST_UF");
                return;
            }
            // Anything but "N" counts as a different location, a blank included. When its row is
            // missing the search goes on to the parties, whereas the sender and recipient blocks
            // leave the address empty in that case.
            if (Txt(c, inicio ? "IND_LOC_DIF_REMET" : "IND_LOC_DIF_DESTIN") != "N") {
                Dataset& l = inicio ? *FDMemTableCTeLocalDifR : *FDMemTableCTeLocalDifD;
                if (TemLinha(l)) {
                    cMun = ParaInt(Txt(l, "COD_MUNICIPIO"));
                    xMun = Txt(l, "NOME_MUNICIPIO");
                    uf = Txt(l, "UF");
                    return;
                }
            }
            const char* primeiro = inicio ? "CLI_REMETENTE_ID" : "CLI_DESTINATARIO_ID";
            const char* segundo = inicio ? "CLI_EXPEDIDOR_ID" : "CLI_RECEBEDOR_ID";
            // The sender comes before the shipper at the start, and the recipient before the
            // receiver at the end. The second is used only when the first has no id: a first id
            // whose customer is not found does not fall back to the second.
            int id = Int(c, primeiro) >= 1 ? static_cast<int>(Int(c, primeiro))
                     : Int(c, segundo) >= 1 ? static_cast<int>(Int(c, segundo))
                                            : 0;
            if (Dataset* cli = id > 0 ? f.Cliente(id) : nullptr) {
                cMun = ParaInt(Txt(*cli, "E_COD_MUNICIPIO"));
                xMun = Txt(*cli, "E_NOME_MUNICIPIO");
                uf = Txt(*cli, "E_UF");
            }
        };
        inicioFim(true, ide.cMunIni, ide.xMunIni, ide.UFIni);
        inicioFim(false, ide.cMunFim, ide.xMunFim, ide.UFFim);
        ide.retira = TcteRetira::rtNao;
        ide.xDetRetira.clear();

        // The service taker.
        if (Codigo(f, c, "ITEMSCOMBO_ID_TIPO_TOMADOR", cod)) {
            if (cod >= 0 && cod <= 3) {
                // The two tables run in parallel, so an entry moved in one must move in the other.
                // Code 1, for example, gives the shipper and reads CLI_EXPEDIDOR_ID. A party
                // without an id, or not found, is handed to IndicadorIE as null.
                static const TcteTomador tomadores[] = {TcteTomador::tmRemetente, TcteTomador::tmExpedidor,
                                                        TcteTomador::tmRecebedor, TcteTomador::tmDestinatario};
                static const char* partes[] = {"CLI_REMETENTE_ID", "CLI_EXPEDIDOR_ID", "CLI_RECEBEDOR_ID",
                                               "CLI_DESTINATARIO_ID"};
                ide.toma03.Toma = tomadores[cod];
                const int id = static_cast<int>(Int(c, partes[cod]));
                ide.indIEToma = IndicadorIE(id > 0 ? f.Cliente(id) : nullptr);
            } else if (cod == 4) {
                // Code 4 is a taker who is none of the four parties, so the full data come from
                // the customer register and go to toma4 instead of toma03. If that customer is not
                // found, the taker type is still set but its data and the IE indicator are not.
                ide.toma4.toma = TcteTomador::tmOutros;
                const int id = static_cast<int>(Int(c, "CLI_TOMADOR_ID"));
                if (Dataset* t = id > 0 ? f.Cliente(id) : nullptr) {
                    PreencheTomador(ide.toma4, *t);
                    // A taker outside Brazil is marked as a non-contributor without consulting the
                    // registration.
                    ide.indIEToma = NoBrasil(*t) ? IndicadorIE(t) : TpcnindIEDest::inNaoContribuinte;
                }
            }
        }
        return true;
    });
}

// Needs the selected company just as the identification block does, and answers false without it,
// since a CT-e cannot do without its issuer.
bool TfDmCTe::GerarBlocoEmitente(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de Emitente ", [&] {
        TFontesCTe& f = Fontes();
        Dataset* emp = f.Empresa();
        if (!emp)
            return false;
        PreencheEmitente(cte.emit, *emp, f);
        return true;
    });
}

// Fills the sender from the customer register and its address from either the register or the
// different location. A missing sender is not an error: the block then answers true with what
// could be filled.
bool TfDmCTe::GerarBlocoRemetente(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de Remetente", [&] {
        TFontesCTe& f = Fontes();
        Dataset& c = *FDMemTableCTe;
        auto& r = cte.rem;
        const int idServ = static_cast<int>(Int(c, "ITEMSCOMBO_ID_TIPO_SERVICO"));
        auto legenda = Legenda(f, idServ);
        const int idRem = static_cast<int>(Int(c, "CLI_REMETENTE_ID"));
        // The customer is looked up only when the service type has a legend other than "3" and a
        // sender id is present. In the remaining cases only the different location can contribute,
        // and it fills the address but no name or document.
        Dataset* cli = (legenda && *legenda != "3" && idRem > 0) ? f.Cliente(idRem) : nullptr;
        if (cli) {
            DocumentoParte(*cli, r.CNPJCPF, r.IE);
            r.xNome = RetiraAcentos(Txt(*cli, "NOME"));
            r.xFant = RetiraAcentos(Txt(*cli, "NOMEFANTASIA"));
            r.fone = SoNumeros(Txt(*cli, "FONE"));
            r.email = Trim(Txt(*cli, "EMAIL"));
            // As in the identification block, a blank indicator counts as a different location.
            // The registered address is not used as a substitute when that row is missing, so the
            // address stays empty.
            if (Txt(c, "IND_LOC_DIF_REMET") != "N") {
                if (TemLinha(*FDMemTableCTeLocalDifR))
                    EnderecoLocalDif(r.enderReme, *FDMemTableCTeLocalDifR, true);
            } else {
                r.enderReme.xLgr = Txt(*cli, "E_LOGRADOURO");
                r.enderReme.nro = Txt(*cli, "E_NUMERO");
                r.enderReme.xCpl = Txt(*cli, "E_COMPLEMENTO");
                r.enderReme.xBairro = Txt(*cli, "E_BAIRRO");
                EnderecoDoCliente(r.enderReme, *cli);
            }
        } else if (TemLinha(*FDMemTableCTeLocalDifR)) {
            EnderecoLocalDif(r.enderReme, *FDMemTableCTeLocalDifR, true);
        }
        return true;
    });
}

// Mirrors the sender block with two differences: the service type plays no part in whether the
// recipient is looked up, and the phone is only trimmed, not reduced to digits.
bool TfDmCTe::GerarBlocoDestinatario(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de Destinatário ", [&] {
        TFontesCTe& f = Fontes();
        Dataset& c = *FDMemTableCTe;
        auto& d = cte.dest;
        const int id = static_cast<int>(Int(c, "CLI_DESTINATARIO_ID"));
        Dataset* cli = id > 0 ? f.Cliente(id) : nullptr;
        if (cli) {
            DocumentoParte(*cli, d.CNPJCPF, d.IE);
            d.xNome = RetiraAcentos(Txt(*cli, "NOME"));
            d.email = Trim(Txt(*cli, "EMAIL"));
            d.fone = Trim(Txt(*cli, "FONE"));
            if (Txt(c, "IND_LOC_DIF_DESTIN") != "N") {
                if (TemLinha(*FDMemTableCTeLocalDifD))
                    EnderecoLocalDif(d.enderDest, *FDMemTableCTeLocalDifD, false);
            } else {
                d.enderDest.xLgr = Txt(*cli, "E_LOGRADOURO");
                d.enderDest.nro = Txt(*cli, "E_NUMERO");
                d.enderDest.xCpl = Txt(*cli, "E_COMPLEMENTO");
                d.enderDest.xBairro = Txt(*cli, "E_BAIRRO");
                EnderecoDoCliente(d.enderDest, *cli);
            }
        } else if (TemLinha(*FDMemTableCTeLocalDifD)) {
            // Reached when there is no recipient id or the customer is not found. Only the address
            // is filled, since that is all the row is asked for.
            EnderecoLocalDif(d.enderDest, *FDMemTableCTeLocalDifD, false);
        }
        return true;
    });
}

namespace {
// Fills a party that has no different location, which is the case of the shipper and the receiver.
// The address comes as a separate parameter because its member has another name in each group.
// Without an id or a customer the group stays untouched, and the calling block still succeeds
// because both parties are optional.
template <class G>
void ParteSimples(TFontesCTe& f, Dataset& c, const char* campo, G& g, TEndereco& end)
{
    const int id = static_cast<int>(Int(c, campo));
    Dataset* cli = id > 0 ? f.Cliente(id) : nullptr;
    if (!cli)
        return;
    DocumentoParte(*cli, g.CNPJCPF, g.IE);
    g.xNome = RetiraAcentos(Txt(*cli, "NOME"));
    end.xLgr = RetiraAcentos(Txt(*cli, "E_LOGRADOURO"));
    end.nro = Txt(*cli, "E_NUMERO");
    end.xCpl = Txt(*cli, "E_COMPLEMENTO");
    end.xBairro = Txt(*cli, "E_BAIRRO");
    EnderecoDoCliente(end, *cli);
    g.fone = SoNumeros(Txt(*cli, "FONE"));
    g.email = Trim(Txt(*cli, "EMAIL"));
}
} // namespace

bool TfDmCTe::GerarBlocoExpedidor(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de Expedidor ", [&] {
        ParteSimples(Fontes(), *FDMemTableCTe, "CLI_EXPEDIDOR_ID", cte.exped, cte.exped.enderExped);
        return true;
    });
}

bool TfDmCTe::GerarBlocoRecebedor(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de Recebedor", [&] {
        ParteSimples(Fontes(), *FDMemTableCTe, "CLI_RECEBEDOR_ID", cte.receb, cte.receb.enderReceb);
        return true;
    });
}

bool TfDmCTe::GerarBlocoValPrestServ(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de ", [&] {
        PreencheValPrest(cte.vPrest, *FDMemTableCTe, *FDMemTableCTeCompValPrest);
        return true;
    });
}

// The ICMS check comes before the filling, so a refused calculation ends the document without
// writing any tax data. GerarDadosCTe runs this last among the common blocks, and a refusal here
// also keeps the purpose's own block from being built.
bool TfDmCTe::GerarBlocoValImposto(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de ValImposto", [&] {
        Dataset& c = *FDMemTableCTe;
        if (!ConfereICMSParaEmissao(c, Fontes(), ConfereICMSAutomatico, "CT-e"))
            return false;
        PreencheImposto(cte.imp, c, Fontes());
        return true;
    });
}

bool TfDmCTe::GerarBlocoInfComplementar(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de InfComplementar", [&] {
        TFontesCTe& f = Fontes();
        Dataset& c = *FDMemTableCTe;
        auto& co = cte.compl_;
        co.xCaracAd = Txt(c, "CARAC_TRANS");
        co.xCaracSer = Txt(c, "CARAC_SERV");
        if (auto op = f.NomeOperador())
            co.xEmi = *op;
        auto& en = co.Entrega;
        int cod = 0;
        // The codes follow the positions of the delivery type on the screen. Codes 1 and 3 take
        // the initial date, 2 the final one and 4 both, so with code 2 the programmed date is
        // DATA_ENT_FINAL. Type and tpPer are set in one assignment because they must agree. A
        // missing date still leaves the type set, with the date at its default.
        if (Codigo(f, c, "ITEMSCOMBO_ID_TIPO_DATA_ENT", cod)) {
            const auto ini = Data(c, "DATA_ENT_INICIAL");
            const auto fim = Data(c, "DATA_ENT_FINAL");
            switch (cod) {
            case 0: en.TipoData = en.semData.tpPer = TcteTipoDataPeriodo::tdSemData; break;
            case 1: en.TipoData = en.comData.tpPer = TcteTipoDataPeriodo::tdNaData; if (ini) en.comData.dProg = *ini; break;
            case 2: en.TipoData = en.comData.tpPer = TcteTipoDataPeriodo::tdAteData; if (fim) en.comData.dProg = *fim; break;
            case 3: en.TipoData = en.comData.tpPer = TcteTipoDataPeriodo::tdApartirData; if (ini) en.comData.dProg = *ini; break;
            case 4:
                en.TipoData = en.noPeriodo.tpPer = TcteTipoDataPeriodo::tdNoPeriodo;
                if (ini) en.noPeriodo.dIni = *ini;
                if (fim) en.noPeriodo.dFim = *fim;
                break;
            default: break;
            }
        }
        // The same scheme for the time, decided on its own code, so date and time may be of
        // different types. An unknown code leaves the model's defaults.
        if (Codigo(f, c, "ITEMSCOMBO_ID_TIPO_HORA_ENT", cod)) {
            const auto ini = Hora(c, "HORA_ENT_INICIAL");
            const auto fim = Hora(c, "HORA_ENT_FINAL");
            switch (cod) {
            case 0: en.TipoHora = en.semHora.tpHor = TcteTipoHorarioIntervalo::thSemHorario; break;
            case 1: en.TipoHora = en.comHora.tpHor = TcteTipoHorarioIntervalo::thNoHorario; if (ini) en.comHora.hProg = *ini; break;
            case 2: en.TipoHora = en.comHora.tpHor = TcteTipoHorarioIntervalo::thAteHorario; if (fim) en.comHora.hProg = *fim; break;
            case 3: en.TipoHora = en.comHora.tpHor = TcteTipoHorarioIntervalo::thApartirHorario; if (ini) en.comHora.hProg = *ini; break;
            case 4:
                en.TipoHora = en.noInter.tpHor = TcteTipoHorarioIntervalo::thNoIntervalo;
                if (ini) en.noInter.hIni = *ini;
                if (fim) en.noInter.hFim = *fim;
                break;
            default: break;
            }
        }
        // Only the municipalities chosen on the CT-e are used here. When the identification block
        // had to derive the start or end from a location or a party, these two texts do not follow
        // it.
        co.origCalc = Txt(c, "NOME_MUNICIPIO_ORIG");
        co.destCalc = Txt(c, "NOME_MUNICIPIO_DEST");
        if (!Trim(Txt(c, "OBSERV_GERAL")).empty())
            co.xObs = Trim(Txt(c, "OBSERV_GERAL"));
        // Serves both kinds of observation, since their tables share the CAMPO and TEXTO columns.
        // It moves the table's cursor and leaves it at the end.
        auto obs = [](Dataset& t, TObsContCollection& lista) {
            if (!TemLinha(t))
                return;
            for (t.first(); !t.eof(); t.next()) {
                auto& i = lista.New();
                i.xCampo = Txt(t, "CAMPO");
                i.xTexto = Txt(t, "TEXTO");
            }
        };
        obs(*FDMemTableCteObsCont, co.ObsCont);
        obs(*FDMemTableCteObsFisco, co.ObsFisco);
        return true;
    });
}

// The parts run left to right and the first failure skips the rest. Parts with no rows answer
// true, so a CT-e without, say, previous documents or billing still passes.
bool TfDmCTe::GerarBlocoInfCteNormal(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de InfCteNormal", [&] {
        return GerarBlocoInfCarga(cte) && GerarBlocoInfDoc(cte) && GerarBlocoDocAnteriores(cte) &&
               GerarBlocoModalRodoviario(cte) && GerarBlocoCobranca(cte);
    });
}

// A replacement carries everything a normal CT-e does plus the references to the replaced one.
// That block comes last, so it is built only when the others succeeded; a part added to the normal
// block has to be added here as well.
bool TfDmCTe::GerarBlocoInfCteSubstituicao(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de InfCteSubstituicao", [&] {
        return GerarBlocoInfCarga(cte) && GerarBlocoInfDoc(cte) && GerarBlocoDocAnteriores(cte) &&
               GerarBlocoModalRodoviario(cte) && GerarBlocoCobranca(cte) && GerarBlocoSubstituicao(cte);
    });
}

bool TfDmCTe::GerarBlocoInfCarga(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de InfCarga ", [&] {
        Dataset& c = *FDMemTableCTe;
        auto& ca = cte.infCTeNorm.infCarga;
        ca.proPred = Txt(c, "PROD_PRED");
        ca.xOutCat = Txt(c, "OUT_CARAC_PROD");
        // A value of zero or less is not copied, so the model's own default stands for a cargo
        // without a declared value.
        if (Moeda(c, "VAL_CARGA") > trandor::Currency{})
            ca.vCarga = Moeda(c, "VAL_CARGA");
        Dataset& q = *FDMemTableCTeQuantCarga;
        if (!TemLinha(q))
            return true;
        // The entry is created before its unit is resolved, so a row whose unit item is not found
        // still goes out, with the model's default unit.
        for (q.first(); !q.eof(); q.next()) {
            auto& i = ca.infQ.New();
            if (auto leg = Legenda(Fontes(), static_cast<int>(Int(q, "ITEMSCOMBO_ID_UNI_MEDIDA")))) {
                const std::string& u = *leg;
                // The comparison is by legend text, leading zero included: "02" gives tonnes,
                // while "2" would fall through to units. Every legend not listed, "03" among them,
                // becomes units.
                i.cUnid = u == "00" ? TUnidMed::uM3
                          : u == "01" ? TUnidMed::uKG
                          : u == "02" ? TUnidMed::uTON
                          : u == "04" ? TUnidMed::uLITROS
                          : u == "05" ? TUnidMed::uMMBTU
                                      : TUnidMed::uUNIDADE;
            }
            i.tpMed = Txt(q, "TIP_MEDIDA");
            i.qCarga = Moeda(q, "QUANTIDADE");
        }
        return true;
    });
}

// Paper invoices, electronic invoices and other documents are read one after another. The lists do
// not exclude each other here: whichever tables have rows are copied, and with none of them the
// block still succeeds.
bool TfDmCTe::GerarBlocoInfDoc(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de InfDoc", [&] {
        TFontesCTe& f = Fontes();
        auto& doc = cte.infCTeNorm.infDoc;
        Dataset& nf = *FDMemTableCTeInfDocNF;
        if (TemLinha(nf)) {
            for (nf.first(); !nf.eof(); nf.next()) {
                auto& i = doc.infNF.New();
                i.nRoma = Txt(nf, "NUMERO_ROM");
                i.nPed = Txt(nf, "NUMERO_PED");
                if (auto leg = Legenda(f, static_cast<int>(Int(nf, "MODELO_ID")))) {
                    // Only legends "01" and "04" are mapped; another one leaves the model's
                    // default and the invoice is still added.
                    if (*leg == "01") i.modelo = TcteModeloNF::moNF011AAvulsa;
                    else if (*leg == "04") i.modelo = TcteModeloNF::moNFProdutor;
                }
                i.serie = Txt(nf, "SERIE");
                i.nDoc = Txt(nf, "NUMERO_DOC");
                if (auto d = Data(nf, "DATA_EMISS")) i.dEmi = *d;
                i.vBC = Moeda(nf, "VAL_BASE_ICMS");
                i.vICMS = Moeda(nf, "VAL_ICMS");
                i.vBCST = Moeda(nf, "VAL_BASE_ICMS_SUB");
                i.vST = Moeda(nf, "VAL_ICMS_SUB");
                i.vProd = Moeda(nf, "VAL_PROD");
                i.vNF = Moeda(nf, "VAL_TOT_NF");
                if (Dataset* nat = f.NaturezaOperacao(static_cast<int>(Int(nf, "NATOP_ID"))))
                    i.nCFOP = ParaInt(Txt(*nat, "CFOP"));
                i.nPeso = Moeda(nf, "PESO_TOT");
                i.PIN = Txt(nf, "PIN_SUFRAMA");
                if (auto d = Data(nf, "DATA_PREV_ENT")) i.dPrev = *d;
            }
        }
        Dataset& nfe = *FDMemTableCTeInfDocNFe;
        if (TemLinha(nfe)) {
            for (nfe.first(); !nfe.eof(); nfe.next()) {
                auto& i = doc.infNFe.New();
                i.chave = Txt(nfe, "CHAVE_ACESSO");
                i.PIN = Txt(nfe, "PIN_SUFRAMA");
                if (auto d = Data(nfe, "DATA_PREV_ENT")) i.dPrev = *d;
            }
        }
        Dataset& out = *FDMemTableCTeInfDocOutros;
        if (TemLinha(out)) {
            for (out.first(); !out.eof(); out.next()) {
                auto& i = doc.infOutros.New();
                if (auto leg = Legenda(f, static_cast<int>(Int(out, "TIPO_DOC_ORIG_ID")))) {
                    if (*leg == "00") i.tpDoc = TcteTipoDocumento::tdDeclaracao;
                    else if (*leg == "99") i.tpDoc = TcteTipoDocumento::tdOutros;
                }
                // The description belongs to the type "others" alone, so this test has to come
                // after the type has been resolved from the legend.
                if (i.tpDoc == TcteTipoDocumento::tdOutros)
                    i.descOutros = Txt(out, "DESCRICAO");
                i.nDoc = Txt(out, "NUM_DOC");
                if (auto d = Data(out, "DATA_EMISS")) i.dEmi = *d;
                i.vDocFisc = Moeda(out, "VAL_DOC");
                if (auto d = Data(out, "DATA_PREV_ENT")) i.dPrev = *d;
            }
        }
        return true;
    });
}

// Writes one issuer per row of the previous documents and, under it, that issuer's paper and
// electronic documents. With no rows nothing is added and the answer is true.
bool TfDmCTe::GerarBlocoDocAnteriores(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de Documentos Anteriores", [&] {
        Dataset& da = *FDMemTableCTeDocAnt;
        if (!TemLinha(da))
            return true;
        for (da.first(); !da.eof(); da.next()) {
            auto& e = cte.infCTeNorm.docAnt.emiDocAnt.New();
            // A natural person is identified by CPF and has no state registration to send, so the
            // literal "ISENTO" goes in its place.
            if (!PessoaJuridica(da)) {
                e.CNPJCPF = SoNumeros(Txt(da, "CPF"));
                e.IE = "ISENTO";
            } else {
                e.CNPJCPF = SoNumeros(Txt(da, "CNPJ"));
                e.IE = Trim(Txt(da, "INSC_ESTADUAL"));
            }
            e.UF = Txt(da, "UF_SIGLA");
            e.xNome = Txt(da, "NOME");
            // No issuer is compared here. The paper and electronic rows are taken to be those the
            // detail tables show while da stands on this issuer, so they must follow its current
            // row.
            Dataset& pap = *FDMemTableCTeDocAntNF;
            if (TemLinha(pap)) {
                for (pap.first(); !pap.eof(); pap.next()) {
                    // Each paper document opens its own idDocAnt group holding a single entry; the
                    // electronic ones below do the same. Two paper documents and one key therefore
                    // give three groups.
                    auto& p = e.idDocAnt.New().idDocAntPap.New();
                    int cod = 0;
                    // Codes 0 to 12 are cast directly, which relies on the enumerators standing in
                    // code order. Code 13 or a negative one becomes "others", while a row whose
                    // code cannot be found keeps the default.
                    if (Codigo(Fontes(), pap, "MODELO_ID", cod))
                        p.tpDoc = cod >= 0 && cod <= 12 ? static_cast<TcteTipoDocumentoAnterior>(cod)
                                                        : TcteTipoDocumentoAnterior::daOutros;
                    p.serie = Txt(pap, "SERIE");
                    p.subser = Txt(pap, "SUBSERIE");
                    p.nDoc = Txt(pap, "NUM_DOC");
                    if (auto d = Data(pap, "DATA_EMISS")) p.dEmi = *d;
                }
            }
            Dataset& ele = *FDMemTableCTeDocAntNFe;
            if (TemLinha(ele)) {
                for (ele.first(); !ele.eof(); ele.next())
                    e.idDocAnt.New().idDocAntEle.New().chCTe = Txt(ele, "CHAVE_ACESSO");
            }
        }
        return true;
    });
}

// The road transport row serves only as a switch: none of its columns are read, but without it
// neither the RNTRC nor the collection orders are written.
bool TfDmCTe::GerarBlocoModalRodoviario(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de ModalRodoViario", [&] {
        Dataset& mr = *FDMemTableCTeModalRodoviario;
        if (!TemLinha(mr))
            return true;
        auto& rodo = cte.infCTeNorm.rodo;
        // Here a missing company just leaves the RNTRC unset. In practice the identification block
        // has already refused such a document.
        if (Dataset* emp = Fontes().Empresa())
            rodo.RNTRC = Txt(*emp, "RNTRC");
        Dataset& oc = *FDMemTableCTeOrdemColeta;
        if (TemLinha(oc)) {
            for (oc.first(); !oc.eof(); oc.next()) {
                auto& o = rodo.occ.New();
                o.serie = Txt(oc, "SERIE");
                o.nOcc = ParaInt(Txt(oc, "NUMERO"));
                if (auto d = Data(oc, "DATA_EMISS")) o.dEmi = *d;
                o.emiOcc.CNPJ = Txt(oc, "CNPJ");
                o.emiOcc.cInt = Txt(oc, "COD_INTERNO");
                o.emiOcc.IE = Txt(oc, "INSC_ESTADUAL");
                o.emiOcc.UF = Txt(oc, "UF");
                o.emiOcc.fone = SoNumeros(Txt(oc, "FONE"));
            }
        }
        return true;
    });
}

// Billing needs both the invoice and its installments; if either table is empty, nothing is
// written and the block succeeds. Only the installments are copied, while the invoice row is
// merely required to exist.
bool TfDmCTe::GerarBlocoCobranca(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de Cobrança ", [&] {
        Dataset& fat = *FDMemTableCteFat;
        Dataset& dup = *FDMemTableCteFatDup;
        if (!TemLinha(fat) || !TemLinha(dup))
            return true;
        for (dup.first(); !dup.eof(); dup.next()) {
            auto& d = cte.infCTeNorm.cobr.dup.New();
            d.nDup = Txt(dup, "NUM_DUPLICATA");
            if (auto v = Data(dup, "DATA_VENC")) d.dVenc = *v;
            d.vDup = Moeda(dup, "VALOR");
        }
        return true;
    });
}

// Gathers the keys of the CT-e row and lends the three document tables to ConfereChavesCTe, which
// answers with the refused ones. An empty result means nothing was refused. It reads the loaded
// rows and not the generated model, so it can run before any block is built.
std::vector<std::string> TfDmCTe::ChavesRecusadas()
{
    TFontesCTe& f = Fontes();
    Dataset& c = *FDMemTableCTe;
    TChavesCTe cab;
    if (auto leg = Legenda(f, static_cast<int>(Int(c, "FINALIDADE_ID"))))
        cab.finalidade = CodigoOuZero(*leg);
    cab.chaveOriginal = Txt(c, "CHAVE_ORIGINAL");
    cab.chaveAnulacao = Txt(c, "CHAVE_ANULACAO");
    const int idTipo = static_cast<int>(Int(c, "ITEMSCOMBO_ID_TIPO_DOC_SUBS"));
    // The type is passed as its caption, the same text on which the screen and the replacement
    // block decide which key applies.
    if (Dataset* item = idTipo > 0 ? f.ItemCombo(idTipo) : nullptr)
        cab.tipoDocSubst = Txt(*item, "CAPTION");
    cab.chaveTomadorCTe = Txt(c, "CHAVE_TOMADOR_CTE");
    cab.chaveTomadorNFe = Txt(c, "CHAVE_TOMADOR_NFE");
    return ConfereChavesCTe(cab, FDMemTableCTeInfDocNFe.get(), FDMemTableCTeDocAnt.get(), FDMemTableCTeDocAntNFe.get());
}

bool TfDmCTe::GerarBlocoSubstituicao(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de Substituição", [&] {
        TFontesCTe& f = Fontes();
        Dataset& c = *FDMemTableCTe;
        auto& s = cte.infCTeNorm.infCteSub;
        s.chCte = Txt(c, "CHAVE_ORIGINAL");
        s.refCteAnu = Txt(c, "CHAVE_ANULACAO");
        // The change of taker is decided from the current taker's id and the key of the original
        // CT-e, so both columns have to be loaded for the indicator to mean anything.
        s.indAlteraToma = f.TomadorFoiAlterado(static_cast<int>(Int(c, "CLI_TOMADOR_ID")), Txt(c, "CHAVE_ORIGINAL"))
                              ? TIndicador::tiSim
                              : TIndicador::tiNao;
        const int idTipo = static_cast<int>(Int(c, "ITEMSCOMBO_ID_TIPO_DOC_SUBS"));
        if (Dataset* item = idTipo > 0 ? f.ItemCombo(idTipo) : nullptr) {
            // Just one of the three references is filled, by the type's caption. A key left in a
            // column of another type is thus not sent. The texts must match those in
            // TfFrCTe_Subst::HabilitaPorTipo; an unknown caption fills none and is not an error.
            const std::string cap = Txt(*item, "CAPTION");
            if (cap == "Conhecimento de Transporte Eletrônico") {
                s.tomaICMS.refCte = Txt(c, "CHAVE_TOMADOR_CTE");
            } else if (cap == "Nota Fiscal Eletrônica") {
                s.tomaICMS.refNFe = Txt(c, "CHAVE_TOMADOR_NFE");
            } else if (cap == "Nota Fiscal") {
                auto& nf = s.tomaICMS.refNF;
                // Only "J" selects the CNPJ; a blank person type is treated as a natural person
                // and takes the CPF.
                nf.CNPJCPF = Txt(c, "TIPO_PESSOA") != "J" ? SoNumeros(Txt(c, "CPF")) : SoNumeros(Txt(c, "CNPJ"));
                if (auto leg = Legenda(f, static_cast<int>(Int(c, "ITEMSCOMBO_ID_MODELO_NF"))))
                    nf.modelo = *leg;
                nf.serie = ParaInt(Txt(c, "SERIE_NF_SUBS"));
                nf.subserie = ParaInt(Txt(c, "SUBSERIE_NF_SUBS"));
                nf.nro = ParaInt(Txt(c, "NUMERO_NF_SUBS"));
                nf.valor = Moeda(c, "VALOR_NF_SUBS");
                if (auto d = Data(c, "DATA_NF_SUBS")) nf.dEmi = *d;
            }
        }
        return true;
    });
}

// The complemented keys come from the table of electronic documents. Version 3.00 has a single
// field, so with several rows the last key stands, whereas version 4.00 receives one entry per
// row: three rows give three entries.
bool TfDmCTe::GerarBlocoInfCteComplemento(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de InfCteComplemento", [&] {
        return Bloco("Erro ao Gerar Bloco de InfDoc_Complemento", [&] {
            Dataset& nfe = *FDMemTableCTeInfDocNFe;
            if (!TemLinha(nfe))
                return true;
            for (nfe.first(); !nfe.eof(); nfe.next()) {
                if (UsarVersaoCTeAnterior)
                    cte.infCteComp.chave = Txt(nfe, "CHAVE_ACESSO");
                else
                    cte.infCteComp10.New().chCTe = Txt(nfe, "CHAVE_ACESSO");
            }
            return true;
        });
    });
}

// The annulled CT-e has room for one key, so a table with several rows ends with the key of the
// last one. No rows is not an error.
bool TfDmCTe::GerarBlocoInfCteAnulacao(TCTe& cte)
{
    return Bloco("Erro ao Gerar Bloco de InfCteAnulacao", [&] {
        return Bloco("Erro ao Gerar Bloco de InfDoc_Anulacao", [&] {
            Dataset& nfe = *FDMemTableCTeInfDocNFe;
            if (!TemLinha(nfe))
                return true;
            for (nfe.first(); !nfe.eof(); nfe.next()) {
                cte.infCteAnu.chCTe = Txt(nfe, "CHAVE_ACESSO");
                if (auto d = Data(nfe, "DATA_PREV_ENT")) cte.infCteAnu.dEmi = *d;
            }
            return true;
        });
    });
}

// Runs the key check, then the common blocks, then the block of the CT-e's purpose. A false answer
// may leave documento partly filled, since the blocks already built are not undone, so the caller
// must not send it.
bool TfDmCTe::GerarDadosCTe(Conhecimento& documento)
{
    try {
        // No document leaves with a key that cannot be what it stands for.
        if (const auto recusadas = ChavesRecusadas(); !recusadas.empty()) {
            TrataErroForm("O CT-e não pode ser emitido com estas chaves de acesso:\r" + TextoChavesRecusadas(recusadas),
                          nullptr);
            return false;
        }
        TCTe& cte = documento.CTe();
        // The chain stops at the first block that fails, so the user meets one problem at a time.
        bool ok = GerarBlocoIde(cte) && GerarBlocoInfComplementar(cte) && GerarBlocoEmitente(cte) &&
                  GerarBlocoRemetente(cte) && GerarBlocoDestinatario(cte) && GerarBlocoExpedidor(cte) &&
                  GerarBlocoRecebedor(cte) && GerarBlocoValPrestServ(cte) && GerarBlocoValImposto(cte);
        if (!ok)
            return false;
        // FINALIDADE_ID is the id of the register item and not the purpose's code; the code is in
        // that item's CTE_LEGENDA. Without an item the document ends with the common blocks only
        // and still counts as generated.
        const int fin = static_cast<int>(Int(*FDMemTableCTe, "FINALIDADE_ID"));
        Dataset* item = fin > 0 ? Fontes().ItemCombo(fin) : nullptr;
        if (!item)
            return ok;
        // An item with legend "3", for example, goes to the replacement block. Whatever is not 1,
        // 2 or 3 is built as a normal CT-e, which agrees with the default type set in
        // GerarBlocoIde.
        switch (CodigoOuZero(Txt(*item, "CTE_LEGENDA"))) {
        case 1: return GerarBlocoInfCteComplemento(cte);
        case 2: return GerarBlocoInfCteAnulacao(cte);
        case 3: return GerarBlocoInfCteSubstituicao(cte);
        default: return GerarBlocoInfCteNormal(cte);
        }
    } catch (const std::exception& e) {
        // Catches what is thrown outside the blocks as well, such as during the key check or the
        // purpose lookup, so a standard exception reaches the caller as a plain false.
        TrataErroForm("Erro ao Gerar Xml", &e);
        return false;
    }
}

} // namespace trandor::client
