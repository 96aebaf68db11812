#include "client/cte/uDmCTeNum.h"
#include "client/framework/uRegistroAtual.h"

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/cte/uTarefaFiscal.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/uFuncoes.h"
#include "fiscal/cte/FiscCTe.h"
#include "fiscal/cte/FiscCTeWebServices.h"

#include <cstdio>

namespace trandor::client {

using namespace cte_campos;

TfDmCTeNum* fDmCTeNum = nullptr;

const TDocNumeracao& NumeracaoCTe()
{
    static const TDocNumeracao d{"CT-e", "TfSMCTeNum", "CTeNum_Simplificado", "CTe_GravaXML_Inutilizado",
                                 "CONHECIMENTO_NUM_ID", 57, "CTE_GERENCIAMENTO",
                                 "Gerenciamento de Numerações para o CT-e"};
    return d;
}

const TDocNumeracao& NumeracaoCTeOS()
{
    static const TDocNumeracao d{"CT-e OS", "TfSMCTeOSNum", "CTeOSNum_Simplificado", "CTeOS_GravaXML_Inutilizado",
                                 "CONHECIMENTO_NUM_OS_ID", 67, "CTEOS_GERENCIAMENTO",
                                 "Gerenciamento de Numerações para o CT-e OS"};
    return d;
}

TfDmCTeNum::TfDmCTeNum(TfDmCTe* dmCTe) : Decl(NumeracaoCTe())
{
    TfDmCTe* dm = dmCTe ? dmCTe : fDmCTe;
    doc_ = dm;
    configura_ = [dm] { return dm && dm->ConfigFISC_CTe(); };
    certificado_ = [dm] { return dm && dm->LoadCertificado_CTe(); };
    FDMemTableCTeNum = std::make_shared<Dataset>("FDMemTableCTeNum");
    if (!fDmCTeNum) fDmCTeNum = this;
}

TfDmCTeNum::TfDmCTeNum(TfDmDocumentoCTe& doc, const TDocNumeracao& decl, std::function<bool()> configura,
                       std::function<bool()> certificado)
    : Decl(decl), doc_(&doc), configura_(std::move(configura)), certificado_(std::move(certificado))
{
    FDMemTableCTeNum = std::make_shared<Dataset>("FDMemTableCTeNum");
}

TfDmCTeNum::~TfDmCTeNum()
{
    if (fDmCTeNum == this) fDmCTeNum = nullptr;
}

bool TfDmCTeNum::ConsultarCTe(int AEmp_Cod)
{
    try {
        FDMemTableCTeNum->clearFields();
        const int emp = AEmp_Cod == 0 ? EmpresaId : AEmp_Cod;
        if (!Executar_Requisicao(Decl.classe, Decl.lista, FDMemTableCTeNum.get(), std::to_string(emp),
                                 nullptr, roGet, false)) {
            if (!UltimaFalhaAvisada) MensagemErro("Não foi possível carregar os dados da empresa.");
            return false;
        }
        DescartaLinhaVazia(*FDMemTableCTeNum);
        PosicionaAposCarga(*FDMemTableCTeNum);   // the list stays on its record
        return true;
    } catch (...) {
        return false;
    }
}

void TfDmCTeNum::LimparDados()
{
    if (FDMemTableCTeNum->active()) FDMemTableCTeNum->emptyDataset();
}

bool TfDmCTeNum::InutilizarCTe(int ACTe_Id, int AAno, int ASerie, int AModelo, int ANumIni, int ANumFin,
                               const std::string& AMotivo)
{
    if (!doc_ || !configura_ || !configura_()) {
        TrataErro("Não foi possível carregar as configuracões do " + Decl.sigla);
        return false;
    }
    TfDmDocumentoCTe& dm = *doc_;
    // The authority took voidings up to layout 3.00 only.
    if (dm.FiscCTe().Configuracoes().Geral().VersaoDF() >= fisc::cte::TVersaoCTe::ve400) {
        MensagemAviso("A SEFAZ não aceita a inutilização de numeração de " + Decl.sigla + " na versão 4.00 do leiaute.\r"
                      "A numeração não foi inutilizada e nada foi enviado.");
        return false;
    }
    if (MensagemConfirmacao("Deseja Transmitir a Inutilização de Numeração do " + Decl.sigla + " para a SEFAZ?",
                            mbSim | mbNao) !=
        mrYes)
        return false;
    Dataset* emp = dm.Fontes().Empresa();
    if (!emp || !certificado_ || !certificado_()) return false;
    const std::string cnpj = Trim(SoNumeros(Txt(*emp, "CNPJ")));
    {
        TerminaComAviso fim;
        ExibeAvisoEspera("Transmitindo inutilização de numeração");
        ExecutaEmSegundoPlano([&] { dm.FiscCTe().Inutilizar(cnpj, AMotivo, AAno, ASerie, ANumIni, ANumFin); });
    }
    auto& inut = *dm.FiscCTe().WebServices().Inutilizacao;
    char faixa[32];
    std::snprintf(faixa, sizeof faixa, "%09d%09d", inut.NumeroInicial, inut.NumeroFinal);
    const std::string nome = std::to_string(inut.cUF) + cnpj + std::to_string(inut.Modelo) +
                             std::to_string(inut.Serie) + faixa + "-ProcInutCTe.xml";
    const std::vector<std::string> args{"I", "Inutilizado", inut.XML_procInutCTe, nome, inut.Protocolo, "I",
                                        "Inutilizado", inut.xMotivo};
    auto gravacao = [&](int n) {
        return TGravacoesPendentes::TGravacao{Decl.classe, Decl.gravaInutilizado,
                                              {std::to_string(EmpresaId), std::to_string(ACTe_Id), std::to_string(n)},
                                              args, "Inutilização do número " + std::to_string(n) + " do " + Decl.sigla};
    };
    for (int n = inut.NumeroInicial; n <= inut.NumeroFinal; ++n) {
        if (pendentes_.Grava(gravacao(n), nullptr)) continue;
        // Registered by the authority, not stored: said so, kept on disk.
        std::string local;
        try {
            const auto pasta = dm.FiscCTe().Configuracoes().Arquivos().GetPathInu({}, cnpj);
            GravaArquivoEm(pasta, nome, inut.XML_procInutCTe);
            local = (std::filesystem::path(pasta) / NomeSeguro(nome)).string();
        } catch (const std::exception& e) {
            local = std::string("(não foi possível guardar o XML: ") + e.what() + ")";
        }
        for (int m = n + 1; m <= inut.NumeroFinal; ++m)
            pendentes_.Guarda(gravacao(m));
        MensagemErro("A inutilização foi registrada pela SEFAZ, mas não foi possível gravá-la no servidor.\r\r"
                     "Protocolo :" + inut.Protocolo + "\rO XML foi guardado em " + local +
                     "\rA gravação pode ser repetida.");
        return false;
    }
    MensagemInformacao("Numeração Inutilizada com Sucesso\r\rProtocolo :" + inut.Protocolo);
    return true;
}

bool TfDmCTeNum::RepeteGravacaoPendente() { return pendentes_.Repete(); }

} // namespace trandor::client
