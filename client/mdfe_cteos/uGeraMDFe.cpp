// The MDF-e model of TfDmMDFe filled block by block from the manifest's rows
// (ide, emit, road modal, documents, insurance, totals), the component set
// up for the selected company, and the certificate check.
#include <filesystem>

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uLeituraCampos.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "fiscal/core/FiscDFeUtil.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/uFuncoes.h"
#include "fiscal/core/FiscDFeConfiguracoes.h"
#include "fiscal/mdfe/FiscMDFe.h"
#include "fiscal/print/FiscMDFeDAMDFEFR.h"

namespace trandor::client {

using namespace fisc;
using namespace fisc::mdfe;
using namespace cte_campos;

namespace {

// A block: an exception is shown with the builder's text and fails it.
template <class F>
bool Bloco(F&& corpo)
{
    try {
        return corpo();
    } catch (const std::exception& e) {
        TrataErroForm(std::string("Erro ao Gerar Bloco de IDE ") + e.what(), &e);
        return false;
    }
}

// Walks the rows the table shows (a detail: those of its master's current row).
template <class F>
void ParaCada(Dataset& t, F&& f)
{
    if (!t.active() || t.fieldCount() == 0)
        return;
    for (t.first(); !t.eof(); t.next())
        f(t);
}

bool TemLinha(Dataset& t) { return t.active() && t.recordCount() > 0; }

std::string Digitos(const std::string& s) { return SoNumeros(s); }
std::string Plano(const std::string& s) { return RetiraAcentos(s); }

// CNPJ digits for a legal person ("J"), else the CPF's.
std::string DocumentoPorTipo(Dataset& ds, const char* cnpj = "CNPJ", const char* cpf = "CPF")
{
    return Txt(ds, "TIPO_PESSOA") == "J" ? Digitos(Txt(ds, cnpj)) : Digitos(Txt(ds, cpf));
}

double Real(Dataset& ds, const char* campo) { return Moeda(ds, campo).toDouble(); }

// An integer field that must hold a whole number: anything else fails the block.
int Inteiro(Dataset& ds, const char* campo) { return CodigoNumerico(Txt(ds, campo)); }

// The owner group of a vehicle of another owner.
void Proprietario(Dataset& v, Tprop& p, Dataset* tipoProp)
{
    p.CNPJCPF = DocumentoPorTipo(v);
    p.RNTRC = Txt(v, "RNTRC");
    p.xNome = Plano(Txt(v, "NOME"));
    p.IE = Txt(v, "INSC_ESTADUAL");
    p.UF = Txt(v, "ESTADOS_PROP");
    const std::string caption = tipoProp ? Txt(*tipoProp, "CAPTION") : std::string();
    p.tpProp = caption == "1" ? TcteProp::tpTACIndependente
               : caption == "2" ? TcteProp::tpOutros
                                : TcteProp::tpTACAgregado;
}

} // namespace

// The legend (or the caption) of the items-combo item a field holds.
std::optional<std::string> TfDmMDFe::legenda(Dataset& ds, const char* campo, bool caption)
{
    const int id = static_cast<int>(Int(ds, campo));
    Dataset* item = id > 0 ? Fontes().ItemCombo(id) : nullptr;
    if (!item)
        return std::nullopt;
    return Txt(*item, caption ? "CAPTION" : "CTE_LEGENDA");
}

bool TfDmMDFe::GerarBlocoIde(TMDFe& mdfe)
{
    return Bloco([&] {
        TFontesCTe& f = Fontes();
        Dataset* emp = f.Empresa();
        Dataset& c = *FDMemTableMDFe;
        auto& ide = mdfe.Ide;
        mdfe.infMDFe.versao = 3.00;
        if (emp)
            ide.cUF = ParaInt(Txt(*emp, "E_COD_UF"));
        if (auto amb = f.AmbienteConfigurado()) {
            ide.tpAmb = *amb == "Produção" ? TdfeTipoAmbiente::taProducao : TdfeTipoAmbiente::taHomologacao;
            ide.tpEmis = EmissaoContingencia ? TdfeTipoEmissao::teContingencia : TdfeTipoEmissao::teNormal;
            if (emp)
                FiscMDFe().Configuracoes().WebServices().SetUF(Txt(*emp, "E_UF"));
        } else {
            ide.tpAmb = TdfeTipoAmbiente::taHomologacao;
            ide.tpEmis = TdfeTipoEmissao::teNormal;
        }
        const auto emit = legenda(c, "TIPO_EMIT");
        ide.tpEmit = emit == "2"   ? TTpEmitenteMDFe::teTranspCargaPropria
                     : emit == "3" ? TTpEmitenteMDFe::teTranspCTeGlobalizado
                                   : TTpEmitenteMDFe::teTransportadora;
        ide.tpTransp = TTransportadorMDFe::ttNenhum;
        if (TemLinha(*FDMemTableMDFeModRod))
            if (Dataset* v = Fontes().VeiculoAssoc(static_cast<int>(Int(*FDMemTableMDFeModRod, "VEICULOSASSOC_ID"))))
                if (legenda(*v, "ITEMSCOMBO_TIPO_PROP_VEIC") == "T")
                    ide.tpTransp = Txt(*v, "TIPO_PESSOA") == "J" ? TTransportadorMDFe::ttETC : TTransportadorMDFe::ttTAC;
        ide.modelo = "58";
        ide.serie = ParaInt(Txt(c, "SERIE"));
        ide.nMDF = static_cast<int>(Int(c, "NUMERO_MDFE"));
        ide.cMDF = f.CodigoNumerico();
        ide.modal = TModalMDFe::moRodoviario;
        // The date and time of day the manifest was entered with, as the CT-e's.
        ide.dhEmi = DataHoraEmissao(c, "DATA_EMISSAO", "HORA_EMISSAO", f.Agora());
        ide.procEmi = TdfeProcessoEmissao::peAplicativoContribuinte;
        ide.verProc = "1.0";
        ide.UFIni = Txt(c, "UF_CAR");
        ide.UFFim = Txt(c, "UF_DES");
        ParaCada(*FDMemTableMDFeInfMunicipiosC, [&](Dataset& m) {
            auto& i = ide.infMunCarrega.New();
            i.cMunCarrega = Inteiro(m, "COD_MUNICIPIO");
            i.xMunCarrega = Txt(m, "NOME_MUNICIPIO");
        });
        ParaCada(*FDMemTableMDFeInfPercurso, [&](Dataset& p) {
            ide.infPercurso.New().UFPer = Txt(p, "UF_PERCURSO");
            if (auto d = Data(p, "DATAPREV"))
                ide.dhIniViagem = trandor::DateTime{d->date, Hora(p, "HORAPREV").value_or(trandor::DateTime{}).time};
        });
        static const char* const kCargas[] = {
            "01 - Granel Solido", "02 - Granel Líquido", "03 - Frigorificada", "04 - Conteinerizada",
            "05 - Carga Geral", "06 - Neogranel", "07 - Perigosa (Granel Sólido)", "08 - Perigosa (Granel Líquido)",
            "09 - Perigosa (Carga Frigorificada)", "10 - Perigosa (Conteinerizada)", "11 - Perigosa (Carga Geral)"};
        mdfe.prodPred.tpCarga = TCarga::tcGranelSolido;
        if (auto cap = legenda(c, "TIPO_CARGA", true))
            for (int i = 0; i < 11; ++i)
                if (*cap == kCargas[i])
                    mdfe.prodPred.tpCarga = static_cast<TCarga>(i);
        mdfe.prodPred.xProd = Trim(Txt(c, "PROD_PRED"));
        mdfe.prodPred.cEAN = Trim(Txt(c, "EAN_PROD"));
        mdfe.prodPred.NCM = Trim(Txt(c, "NCM_PROD"));
        return true;
    });
}

bool TfDmMDFe::GerarBlocoEmitente(TMDFe& mdfe)
{
    return Bloco([&] {
        Dataset* emp = Fontes().Empresa();
        if (!emp)
            return false;
        Dataset& e = *emp;
        auto& em = mdfe.emit;
        em.CNPJCPF = Digitos(Txt(e, "CNPJ"));
        em.IE = Txt(e, "INSCESTADUAL");
        em.xNome = Plano(Txt(e, "NOME"));
        em.xFant = Plano(Txt(e, "NOMEFANTASIA"));
        auto& end = em.enderEmit;
        end.xLgr = Plano(Txt(e, "E_LOGRADOURO"));
        end.nro = Txt(e, "E_NUMERO");
        end.xCpl = Txt(e, "E_COMPLEMENTO");
        end.xBairro = Txt(e, "E_BAIRRO");
        const std::string cep = Digitos(Txt(e, "E_CEP"));
        end.CEP = cep.empty() ? 0 : CodigoNumerico(cep);
        end.fone = Digitos(Txt(e, "FONE"));
        end.cMun = CodigoNumerico(Digitos(Txt(e, "E_COD_MUNICIPIO")));
        end.xMun = Plano(Txt(e, "E_NOME_MUNICIPIO"));
        end.UF = Txt(e, "E_UF");
        return true;
    });
}

bool TfDmMDFe::GerarBlocoModalRodoviario(TMDFe& mdfe)
{
    return Bloco([&] {
        Dataset& r = *FDMemTableMDFeModRod;
        if (!TemLinha(r))
            return true;
        Dataset& c = *FDMemTableMDFe;
        auto& rodo = mdfe.rodo;
        Dataset* emp = Fontes().Empresa();
        if (emp) {
            rodo.RNTRC = Txt(*emp, "RNTRC");
            rodo.infANTT.RNTRC = rodo.RNTRC;
        }
        // The contracting party.
        auto& contratante = rodo.infANTT.infContratante.New();
        const auto resp = legenda(c, "RESPONSAVEL_SEGURO");
        if (resp == "1" && emp) {
            contratante.CNPJCPF = Digitos(Txt(*emp, "CNPJ"));
            contratante.xNome = Plano(Txt(*emp, "NOME"));
        } else if (resp == "2") {
            contratante.CNPJCPF = DocumentoPorTipo(c);
            contratante.xNome = Plano(Txt(c, "NOME"));
        }
        ParaCada(*FDMemTableMDFeCIOT, [&](Dataset& ci) {
            auto& i = rodo.infANTT.infCIOT.New();
            i.CIOT = Txt(ci, "NUMERO_CIOT");
            i.CNPJCPF = DocumentoPorTipo(ci);
        });
        // Payments: each with only its own components and instalments.
        ParaCada(*FDMemTablePg_Oper_InfPag, [&](Dataset& pg) {
            auto& p = rodo.infANTT.infPag.New();
            p.CNPJCPF = DocumentoPorTipo(pg);
            p.xNome = Plano(Txt(pg, "NOME"));
            p.vContrato = Moeda(pg, "VAL_CONTRATO");
            ParaCada(*FDMemTablePg_Oper_Comp, [&](Dataset& cp) {
                auto& k = p.Comp.New();
                const auto tipo = legenda(cp, "TIPO_COMP");
                k.tpComp = tipo == "01"   ? TComp::tcValePedagio
                           : tipo == "02" ? TComp::tcImpostos
                           : tipo == "03" ? TComp::tcDespesas
                                          : TComp::tcOutros;
                k.vComp = Moeda(cp, "VALOR_COMP");
                k.xComp = Txt(cp, "DESC_COMP");
            });
            p.indPag = legenda(pg, "IND_PAG") == "1" ? TIndPag::ipPrazo : TIndPag::ipVista;
            if (p.indPag == TIndPag::ipPrazo)
                ParaCada(*FDMemTablePg_Oper_InfPrazo, [&](Dataset& pz) {
                    auto& k = p.infPrazo.New();
                    k.nParcela = static_cast<int>(Int(pz, "NUM_PARCELA"));
                    if (auto d = Data(pz, "DATA_VENC"))
                        k.dVenc = *d;
                    k.vParcela = Moeda(pz, "VAL_PARCELA");
                });
            p.infBanc.CNPJIPEF = Digitos(Txt(pg, "CNPJ_IPEF"));
            if (p.infBanc.CNPJIPEF.empty()) {
                p.infBanc.codBanco = Txt(pg, "COD_BANCO");
                p.infBanc.codAgencia = Txt(pg, "COD_AGENCIA");
            }
        });
        ParaCada(*FDMemTableMDFeValePedagio, [&](Dataset& vp) {
            auto& d = rodo.infANTT.valePed.disp.New();
            d.CNPJForn = Digitos(Txt(vp, "CNPJ_FORN"));
            d.CNPJPg = DocumentoPorTipo(vp, "CNPJ_RESP", "CPF_RESP");
            d.nCompra = std::to_string(std::stoll(Trim(Txt(vp, "NUM_COMPROVANTE"))));
            d.vValePed = Moeda(vp, "VALOR_VALE");
        });
        // The tractor, its drivers and the two trailers.
        auto veiculo = [&](int id, auto& alvo, bool tracao) {
            Dataset* v = Fontes().VeiculoAssoc(id);
            if (!v)
                return;
            alvo.cInt = Txt(*v, "ID_INTERNO");
            alvo.placa = Txt(*v, "PLACA");
            alvo.RENAVAM = Txt(*v, "RENAVAM");
            alvo.tara = ParaInt(Txt(*v, "TARA"));
            alvo.capKG = ParaInt(Txt(*v, "CAPAC_KG"));
            alvo.capM3 = ParaInt(Txt(*v, "CAPAC_M3"));
            if constexpr (requires { alvo.tpRod; }) {
                if (tracao) {
                    const auto roda = legenda(*v, "ITEMSCOMBO_TIPO_RODA").value_or("");
                    static const char* const kRodas[] = {"00", "01", "02", "03", "04", "05"};
                    alvo.tpRod = TcteTipoRodado::trOutros;
                    for (int i = 0; i < 6; ++i)
                        if (roda == kRodas[i])
                            alvo.tpRod = static_cast<TcteTipoRodado>(i);
                }
            }
            const auto carr = legenda(*v, "ITEMSCOMBO_TIPO_CARR").value_or("");
            static const char* const kCarrocerias[] = {"00", "01", "02", "03", "04", "05"};
            alvo.tpCar = TcteTipoCarroceria::tcNaoAplicavel;
            for (int i = 1; i < 6; ++i)
                if (carr == kCarrocerias[i])
                    alvo.tpCar = static_cast<TcteTipoCarroceria>(i);
            alvo.UF = Txt(*v, "ESTADOS_LICEN");
            if (legenda(*v, "ITEMSCOMBO_TIPO_PROP_VEIC") == "T") {
                const int tp = static_cast<int>(Int(*v, "ITEMSCOMBO_TIPO_PROP"));
                Proprietario(*v, alvo.prop, tp > 0 ? Fontes().ItemCombo(tp) : nullptr);
            }
        };
        veiculo(static_cast<int>(Int(r, "VEICULOSASSOC_ID")), rodo.veicTracao, true);
        ParaCada(*FDMemTableMDFeMotorista, [&](Dataset& m) {
            auto& k = rodo.veicTracao.condutor.New();
            k.CPF = Digitos(Txt(m, "MOTORISTA_CPF"));
            k.xNome = Plano(Txt(m, "MOTORISTA_NOME"));
        });
        for (const char* campo : {"CARRETA_PRIMARIA_ID", "CARRETA_SECUNDARIA_ID"}) {
            const int id = static_cast<int>(Int(r, campo));
            if (id > 0)
                veiculo(id, rodo.veicReboque.New(), false);
        }
        return true;
    });
}

bool TfDmMDFe::GerarBlocoInfDoc(TMDFe& mdfe)
{
    return Bloco([&] {
        QuantCTe = QuantNFe = QuantMDFe = 0;
        Dataset& c = *FDMemTableMDFe;
        const auto tipo = legenda(c, "TIPO_EMIT");
        ParaCada(*FDMemTableMDFeInfMunicipiosD, [&](Dataset& m) {
            auto& mun = mdfe.infDoc.infMunDescarga.New();
            mun.cMunDescarga = Inteiro(m, "COD_MUNICIPIO");
            mun.xMunDescarga = Txt(m, "NOME_MUNICIPIO");
            int linha = 0;
            ParaCada(*FDMemTableMDFeInfDoc, [&](Dataset& d) {
                // No manifest leaves with a key that is not a CT-e's or an NF-e's.
                ++linha;
                if (const std::string motivo = ConfereChaveAcesso(Txt(d, "CHAVE"), {55, 57}); !motivo.empty())
                    throw std::runtime_error("documento " + std::to_string(linha) + " do município de descarga " +
                                             Txt(m, "NOME_MUNICIPIO") + ": " + motivo + " (" + Trim(Txt(d, "CHAVE")) +
                                             ")");
                if (tipo == "1") {
                    mun.infCTe.New().chCTe = Txt(d, "CHAVE");
                    ++QuantCTe;
                } else if (tipo == "2" || tipo == "3") {
                    mun.infNFe.New().chNFe = Txt(d, "CHAVE");
                    ++QuantNFe;
                }
            });
        });
        // One document only: the places of loading and unloading.
        if (QuantCTe == 1 || (QuantCTe == 0 && QuantNFe == 1)) {
            auto& carga = mdfe.prodPred.infLocalCarrega;
            carga.latitude = Real(c, "CARGA_LATITUDE");
            carga.longitude = Real(c, "CARGA_LONGITUDE");
            carga.CEP = ParaInt(Txt(c, "CARGA_CEP"));
            auto& descarga = mdfe.prodPred.infLocalDescarrega;
            descarga.latitude = Real(c, "DESCARGA_LATITUDE");
            descarga.longitude = Real(c, "DESCARGA_LONGITUDE");
            descarga.CEP = ParaInt(Txt(c, "DESCARGA_CEP"));
        }
        return true;
    });
}

bool TfDmMDFe::GerarBlocoSeguro(TMDFe& mdfe)
{
    return Bloco([&] {
        Dataset* emp = Fontes().Empresa();
        if (!emp)
            return false;
        Dataset& c = *FDMemTableMDFe;
        auto& seg = mdfe.seg.New();
        const auto resp = legenda(c, "RESPONSAVEL_SEGURO");
        if (resp == "1") {
            seg.respSeg = TRspSegMDFe::rsEmitente;
            seg.CNPJCPF = Digitos(Txt(*emp, "CNPJ"));
        } else if (resp == "2") {
            seg.respSeg = TRspSegMDFe::rsTomadorServico;
            seg.CNPJCPF = DocumentoPorTipo(c);
        }
        if (!resp)
            return true;
        // Every row writes into the one group: the insurer and policy of the
        // last row stand, every row adds its endorsement.
        ParaCada(*FDMemTableMDFeSeguro, [&](Dataset& s) {
            if (Dataset* ins = FontesMDFe().Seguradora(static_cast<int>(Int(s, "SEGURADORA_ID")))) {
                seg.CNPJ = Digitos(Txt(*ins, "CNPJ"));
                seg.xSeg = Primeiros(Plano(Txt(*ins, "NOME")), 30);
            } else {
                seg.CNPJ = Digitos(Txt(s, "CNPJ_SEGURADORA"));
                seg.xSeg = Primeiros(Plano(Txt(s, "NOME_SEGURADORA")), 30);
            }
            seg.nApol = Txt(s, "APOLICE");
            seg.aver.New().nAver = Txt(s, "AVERBACAO");
        });
        return true;
    });
}

bool TfDmMDFe::GerarBlocoTotalizadores(TMDFe& mdfe)
{
    return Bloco([&] {
        Dataset& c = *FDMemTableMDFe;
        auto& tot = mdfe.tot;
        if (QuantCTe > 0)
            tot.qCTe = QuantCTe;
        if (QuantNFe > 0)
            tot.qNFe = QuantNFe;
        if (QuantMDFe > 0)
            tot.qMDFe = QuantMDFe;
        const auto unid = legenda(c, "UNID_CARGA");
        if (unid == "01")
            tot.cUnid = TUnidMed::uKG;
        else if (unid == "02")
            tot.cUnid = TUnidMed::uTON;
        tot.qCarga = Moeda(c, "PESO_CARGA");
        tot.vCarga = Moeda(c, "VALOR_CARGA");
        return true;
    });
}

bool TfDmMDFe::GerarDadosMDFe(Manifesto& documento)
{
    try {
        TMDFe& m = documento.MDFe();
        return GerarBlocoIde(m) && GerarBlocoEmitente(m) && GerarBlocoModalRodoviario(m) && GerarBlocoInfDoc(m) &&
               GerarBlocoSeguro(m) && GerarBlocoTotalizadores(m);
    } catch (const std::exception& e) {
        TrataErroForm("Erro ao Gerar Xml", &e);
        return false;
    }
}

Manifesto* TfDmMDFe::MontarMDFe()
{
    try {
        ExibeAvisoEspera("Aguarde - Carregando dados para geração do MDF-e");
        fiscMDFe_->Manifestos().Clear();
        Manifesto& doc = fiscMDFe_->Manifestos().Add();
        Manifesto* r = nullptr;
        if (GerarDadosMDFe(doc)) {
            doc.GerarXML();
            r = &doc;
        }
        ExibeAvisoEspera("");
        return r;
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro("Falha na emissão.", e);
        return nullptr;
    }
}

// ---------------------------------------------------------------- the component


bool TfDmMDFe::ConfigFISC_MDFe(const std::string& PathPdf)
{
    try {
        TConfigFiscCTe cfg;
        if (!(LeConfigFiscal ? LeConfigFiscal(cfg) : LeConfigFiscalPadrao(cfg)))
            return false;
        Dataset* emp = Fontes().Empresa();
        if (!emp)
            throw std::runtime_error("Empresa selecionada não encontrada.");
        if (cfg.UF.empty())
            cfg.UF = Txt(*emp, "E_UF");
        fisc::DefinirPastaPrograma(ExeDiretorio);
        auto& c = fiscMDFe_->Configuracoes();
        const auto amb = Fontes().AmbienteConfigurado();
        c.WebServices().SetUF(cfg.UF);
        c.WebServices().SetAmbiente(amb && *amb == "Produção" ? TdfeTipoAmbiente::taProducao
                                                              : TdfeTipoAmbiente::taHomologacao);
        // Contingency only with a configuration row: the signed manifest waits to be sent.
        c.Geral().SetFormaEmissao(amb && EmissaoContingencia ? TdfeTipoEmissao::teContingencia
                                                            : TdfeTipoEmissao::teNormal);
        c.WebServices().TimeZoneConf.SetModoDeteccao(fisc::TTimeZoneModoDeteccao::tzPCN);
        // The writers put the offset of the state after every time (the
        // documents' and the events' alike), whatever the computer's zone.
        fisc::DefinirTimeZoneConfProcesso(c.WebServices().TimeZoneConf);
        if (c.Arquivos().PathSchemas().empty() || !std::filesystem::exists(c.Arquivos().PathSchemas()))
            c.Arquivos().SetPathSchemas(PastaSchemas().string());
        const auto xml = ExeDiretorio / "XML";
        AjustaComponenteFiscal(c, xml);
        c.Arquivos().EmissaoPathMDFe = true;
        c.Arquivos().SalvarApenasMDFeProcessados = true;
        c.Arquivos().PathMDFe = PastaManifestos().string();
        c.Arquivos().PathEvento = (xml / "Eventos").string();
        AplicaCertificadoFiscal(c, cfg);
        c.WebServices().Params.clear();
        fiscMDFe_->LerParamsIni(false);

        auto& d = *damdfe_;
        d.Cancelada = false;   // a reprint of a cancelled manifest sets it
        d.FastFile = ModeloImpressao("DAMDFe_Retrato.json").string();
        d.FastFileEvento = ModeloImpressao("EVENTOS_MDFE.json").string();
        // The company's MDF-e folder of the month unless the caller names one.
        d.SetPathPDF(Trim(PathPdf).empty() ? c.Arquivos().GetPathMDFe(trandor::DateTime::now(), Txt(*emp, "CNPJ"))
                                           : PathPdf);
        d.Sistema = "Trandor";
        d.Site = Txt(*emp, "SITE");
        d.Usuario = "Usuário: " + OperadorNome;
        return true;
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível configurar os dados de configuração para emissao do MDFe. \rEntre em contato "
                      "com a Quorvel Sistemas.",
                      &e);
        return false;
    }
}

bool TfDmMDFe::LoadCertificado_MDFe()
{
    return ConfereCertificadoEmpresa(fiscMDFe_->SSL());
}

} // namespace trandor::client
