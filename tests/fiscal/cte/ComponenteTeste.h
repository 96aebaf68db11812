// A CT-e component configured as the client configures it (state SP,
// homologation, layout 4.00, the shipped schema folder, the state's time
// zone), with a home folder of its own, the test company certificate and the
// test CA as the trusted authority; and a stub authority whose addresses
// replace the services table's.
#pragma once
#include <memory>
#include <string>

#include "fiscal/cte/FiscCTe.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/FiscCTeWebServices.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"
#include "tests/fiscal/cte/CTeDocumentos.h"
#include "tests/support/TempDir.h"
#include "tests/support/fiscal/StubAutoridade.h"

namespace cte_teste {

inline const trandor::test::TestCertificate& CertificadoEmpresa()
{
    static trandor::test::TestCertificate c = Assinador().pki.makeClient();
    return c;
}

struct ComponenteTeste {
    trandor::test::TempDir prog{"cte-comp"};
    std::unique_ptr<TFiscCTe> comp;

    explicit ComponenteTeste(TVersaoCTe versao = TVersaoCTe::ve400)
    {
        fisc::DefinirPastaPrograma(prog.path());
        comp = std::make_unique<TFiscCTe>();
        auto& c = comp->Configuracoes();
        c.Geral().SetVersaoDF(versao);
        c.WebServices().SetUF("SP");
        c.WebServices().SetAmbiente(TdfeTipoAmbiente::taHomologacao);
        c.WebServices().TimeZoneConf.SetModoDeteccao(fisc::TTimeZoneModoDeteccao::tzPCN);
        c.WebServices().SetArquivoCA(Assinador().pki.caPem().string());
        c.Arquivos().SetPathSchemas(trandor::test::schemasDir().string());
        c.Arquivos().SetPathSalvar((prog.path() / "Docs").string());
        c.Arquivos().PathCTe = (prog.path() / "XML" / "Conhecimentos").string();
        c.Arquivos().PathEvento = (prog.path() / "XML" / "Eventos").string();
        c.Arquivos().PathInu = (prog.path() / "XML" / "Inutilizadas").string();
        c.Certificados().SetArquivoPFX(CertificadoEmpresa().pfx.string());
        c.Certificados().SetSenha(CertificadoEmpresa().password);
    }

    // One road CT-e of the configured layout, generated.
    Conhecimento& NovoCTe()
    {
        Conhecimento* d = comp->Conhecimentos().Add();
        const double v = VersaoCTeToDbl(comp->Configuracoes().Geral().VersaoDF());
        PreencherRodoviarioNormal(d->CTe(), v);
        d->GerarXML();
        return *d;
    }

    // The services table pointed at the stub for the state and both layouts.
    void ApontarPara(const trandor::test::StubAutoridade& stub)
    {
        std::string ini = "[CTe_SP_H]\r\n";
        for (const char* k : {"CTeStatusServico_4.00", "CTeStatusServico_3.00", "CTeRecepcaoSinc_4.00",
                              "CTeRecepcao_3.00", "CTeRetRecepcao_3.00", "CTeConsultaProtocolo_4.00",
                              "CTeConsultaProtocolo_3.00", "RecepcaoEvento_4.00", "RecepcaoEvento_3.00",
                              "CTeInutilizacao_3.00", "CTeConsultaCadastro_3.00"})
            ini += std::string(k) + "=" + stub.url("/" + std::string(k)) + "\r\n";
        ini += "URL-QRCode=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode\r\n";
        trandor::test::writeFile(prog.path() / "FiscCTeServicos.ini", ini);
        comp->Configuracoes().WebServices().Params.clear();
        comp->LerParamsIni(false);
    }
};

} // namespace cte_teste
