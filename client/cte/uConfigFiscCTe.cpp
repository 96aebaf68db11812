// The CT-e component of TfDmCTe set up for the selected company: folders
// under the program folder, layout, environment, state and time zone, the
// DACTE printer's templates and PDF folder, and the company's certificate.
#include <chrono>
#include <filesystem>

#include "client/cte/uDmCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "fiscal/core/FiscDFeConfiguracoes.h"
#include "fiscal/core/FiscSSLCertificado.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/print/FiscCTeDACTEFR.h"

namespace trandor::client {

using namespace fisc;
using namespace fisc::cte;
using TEndereco = fisc::cte::TEndereco;
using cte_campos::Txt;

namespace {
// The program's settings: the certificate file and its password from
// ArqLogin.ini (CERTIFICADO_PFX, CERTIFICADO_SENHA), the authority's CA
// bundle (ARQUIVO_CA; empty: the system's).
bool ConfigPadrao(TConfigFiscCTe& c)
{
    const IniFile ini = LeArqLogin();
    c.ArquivoPFX = ini.ReadString(kSecaoArqLogin, "CERTIFICADO_PFX");
    c.SenhaPFX = ini.ReadString(kSecaoArqLogin, "CERTIFICADO_SENHA");
    c.ArquivoCA = ini.ReadString(kSecaoArqLogin, "ARQUIVO_CA");
    return true;
}
} // namespace

bool TfDmCTe::ConfigFISC_CTe(const std::string& PathPdf)
{
    try {
        TConfigFiscCTe cfg;
        if (!(LeConfigFiscal ? LeConfigFiscal(cfg) : ConfigPadrao(cfg)))
            return false;
        Dataset* emp = Fontes().Empresa();
        if (!emp)
            throw std::runtime_error("Empresa selecionada não encontrada.");
        if (cfg.UF.empty())
            cfg.UF = Txt(*emp, "E_UF");
        fisc::DefinirPastaPrograma(ExeDiretorio);
        auto& c = fiscCTe_->Configuracoes();
        c.Geral().SetVersaoDF(UsarVersaoCTeAnterior ? TVersaoCTe::ve300 : TVersaoCTe::ve400);
        c.WebServices().SetUF(cfg.UF);
        const auto amb = Fontes().AmbienteConfigurado();
        c.WebServices().SetAmbiente(amb && *amb == "Produção" ? TdfeTipoAmbiente::taProducao
                                                              : TdfeTipoAmbiente::taHomologacao);
        c.WebServices().TimeZoneConf.SetModoDeteccao(fisc::TTimeZoneModoDeteccao::tzPCN);
        if (!cfg.ArquivoCA.empty())
            c.WebServices().SetArquivoCA(cfg.ArquivoCA.string());
        if (c.Arquivos().PathSchemas().empty() || !std::filesystem::exists(c.Arquivos().PathSchemas()))
            c.Arquivos().SetPathSchemas((ExeDiretorio / "Schemas").string());
        const auto xml = ExeDiretorio / "XML";
        c.Arquivos().SetPathSalvar(xml.string());
        c.Arquivos().PathCTe = (xml / "Conhecimentos").string();
        c.Arquivos().PathEvento = (xml / "Eventos").string();
        c.Arquivos().PathInu = (xml / "Inutilizadas").string();
        c.Certificados().SetArquivoPFX(cfg.ArquivoPFX.string());
        c.Certificados().SetSenha(cfg.SenhaPFX);
        c.WebServices().Params.clear();
        fiscCTe_->LerParamsIni(false);

        auto& d = *dacte_;
        d.FastFile = (ExeDiretorio / "Report" / "DACTE_RETRATO.json").string();
        d.FastFileEvento = (ExeDiretorio / "Report" / "DACTE_EVENTOS.json").string();
        d.FastFileInutilizacao = (ExeDiretorio / "Report" / "DACTE_INUTILIZACAO.json").string();
        d.MargemInferior = 2;
        d.MargemSuperior = 2;
        d.MargemEsquerda = 6;
        d.MargemDireita = 2;
        d.SetPathPDF(PathPdf.empty() ? (xml / "Conhecimentos").string() : PathPdf);
        d.Sistema = "Trandor";
        d.Site = Txt(*emp, "SITE");
        d.Usuario = "Usuário: " + OperadorNome;
        return true;
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível configurar os dados de configuração para emissao do CTe. \rEntre em contato "
                      "com a Quorvel Sistemas.",
                      &e);
        return false;
    }
}

// An expired certificate stops before anything is signed; one that expires
// within 15 days warns and the send goes on.
bool TfDmCTe::LoadCertificado_CTe()
{
    try {
        auto& c = fiscCTe_->Configuracoes().Certificados();
        auto cert = fisc::TCertificadoPFX::CarregarArquivo(c.ArquivoPFX(), c.Senha());
        const auto agora = std::chrono::system_clock::now();
        if (cert->Vencido(agora)) {
            Dialogos().Mensagem("O certificado digital da empresa está vencido. O documento não foi enviado.",
                                TTipoMensagem::Erro, mbOK, 0, 0);
            return false;
        }
        const auto restante = cert->Dados().DataVenc - agora;
        if (restante < std::chrono::hours(24 * 15)) {
            const auto dias = std::chrono::duration_cast<std::chrono::hours>(restante).count() / 24;
            Dialogos().Mensagem("O certificado digital da empresa vence em " + std::to_string(dias) +
                                    " dia(s). Providencie a renovação.",
                                TTipoMensagem::Aviso, mbOK, 0, 0);
        }
        return true;
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível carregar o certificado digital da empresa.", &e);
        return false;
    }
}

Conhecimento* TfDmCTe::MontarCTe()
{
    try {
        ExibeAvisoEspera("Aguarde - Carregando dados para geração do CT-e");
        fiscCTe_->Conhecimentos().Clear();
        Conhecimento* doc = fiscCTe_->Conhecimentos().Add();
        Conhecimento* r = nullptr;
        if (GerarDadosCTe(*doc)) {
            r = doc;
            fiscCTe_->Conhecimentos().GerarCTe();
        }
        ExibeAvisoEspera("");
        return r;
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro("Falha na emissão.", e);
        return nullptr;
    }
}

} // namespace trandor::client
