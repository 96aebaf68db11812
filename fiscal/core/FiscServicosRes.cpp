// The services INI texts embedded in the program (the resources "FISCCTESERVICOS",
// "ZEDUDODIZODIVADU" and "FISCANESERVICOS"), written from the authorities'
// published addresses. Lines are joined with CR LF when the text is handed out.
#include "fiscal/core/FiscServicosRes.h"

#include <algorithm>
#include <cctype>

namespace fisc {

namespace {

// Three groups of sections hang together through Usar: CTeOS_ and GTVe_ sections point to the CTe_
// section of the same state or authorizer, which either holds addresses or points on to CTe_SVRS_
// or CTe_SP_. Asked for CTeRecepcaoSinc 4.00 with GTVe, AC and production,
// TServicosIni::LerServicoDeParams goes from GTVe_AC_P to CTe_AC_P to CTe_SVRS_P. Renaming a CTe_
// section therefore breaks the sections that name it. CTeOS_MG_H and GTVe_MG_H also carry a
// URL-QRCode of their own, which is found before their redirect, so a change of that page in
// CTe_MG_H alone does not reach them.
const char* const kCTe =
    R"INI(; Endereços dos serviços do CT-e, CT-e OS e GTV-e, por autorizador e ambiente.
; Seções: modelo_UF-ou-autorizador_P (produção) ou _H (homologação).
; Chave: serviço_versão; "Usar" continua a busca em outra seção.

[CTe_AC_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_AL_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_AM_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_AP_P]
Usar=CTe_SP_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_BA_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_CE_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_DF_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_ES_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_GO_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_MA_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_MG_P]
URL-QRCode=https://portalcte.fazenda.mg.gov.br/portalcte/sistema/qrcode.xhtml
URL-ConsultaCTe=https://www.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=
RecepcaoEvento_3.00=https://cte.fazenda.mg.gov.br/cte/services/RecepcaoEvento
RecepcaoEvento_4.00=https://cte.fazenda.mg.gov.br/cte/services/CTeRecepcaoEventoV4
CTeRecepcao_3.00=https://cte.fazenda.mg.gov.br/cte/services/CteRecepcao
CTeRetRecepcao_3.00=https://cte.fazenda.mg.gov.br/cte/services/CteRetRecepcao
CTeInutilizacao_3.00=https://cte.fazenda.mg.gov.br/cte/services/CteInutilizacao
CTeConsultaProtocolo_3.00=https://cte.fazenda.mg.gov.br/cte/services/CteConsulta
CTeConsultaProtocolo_4.00=https://cte.fazenda.mg.gov.br/cte/services/CTeConsultaV4
CTeStatusServico_3.00=https://cte.fazenda.mg.gov.br/cte/services/CteStatusServico
CTeStatusServico_4.00=https://cte.fazenda.mg.gov.br/cte/services/CTeStatusServicoV4
CTeRecepcaoOS_3.00=https://cte.fazenda.mg.gov.br/cte/services/CteRecepcaoOS
CTeRecepcaoOS_4.00=https://cte.fazenda.mg.gov.br/cte/services/CTeRecepcaoOSV4
CTeRecepcaoSinc_3.00=
CTeRecepcaoSinc_4.00=https://cte.fazenda.mg.gov.br/cte/services/CTeRecepcaoSincV4
CTeRecepcaoGTVe_4.00=https://cte.fazenda.mg.gov.br/cte/services/CTeRecepcaoGTVeV4

[CTe_MS_P]
URL-QRCode=http://www.dfe.ms.gov.br/cte/qrcode
URL-ConsultaCTe=https://www.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=
CTeConsultaCadastro_3.00=https://producao.cte.ms.gov.br/ws/CadConsultaCadastro
RecepcaoEvento_3.00=https://producao.cte.ms.gov.br/ws/CteRecepcaoEvento
RecepcaoEvento_4.00=https://producao.cte.ms.gov.br/ws/CTeRecepcaoEventoV4
CTeRecepcao_3.00=https://producao.cte.ms.gov.br/ws/CteRecepcao
CTeRetRecepcao_3.00=https://producao.cte.ms.gov.br/ws/CteRetRecepcao
CTeInutilizacao_3.00=https://producao.cte.ms.gov.br/ws/CteInutilizacao
CTeConsultaProtocolo_3.00=https://producao.cte.ms.gov.br/ws/CteConsulta
CTeConsultaProtocolo_4.00=https://producao.cte.ms.gov.br/ws/CTeConsultaV4
CTeStatusServico_3.00=https://producao.cte.ms.gov.br/ws/CteStatusServico
CTeStatusServico_4.00=https://producao.cte.ms.gov.br/ws/CTeStatusServicoV4
CTeRecepcaoOS_3.00=https://producao.cte.ms.gov.br/ws/CteRecepcaoOS
CTeRecepcaoOS_4.00=https://producao.cte.ms.gov.br/ws/CTeRecepcaoOSV4
CTeRecepcaoSinc_4.00=https://producao.cte.ms.gov.br/ws/CTeRecepcaoSincV4
CTeRecepcaoGTVe_4.00=https://producao.cte.ms.gov.br/ws/CTeRecepcaoGTVeV4

[CTe_MT_P]
URL-QRCode=https://www.sefaz.mt.gov.br/cte/qrcode
URL-ConsultaCTe=https://www.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=
RecepcaoEvento_3.00=https://cte.sefaz.mt.gov.br/ctews2/services/CteRecepcaoEvento
RecepcaoEvento_4.00=https://cte.sefaz.mt.gov.br/ctews2/services/CTeRecepcaoEventoV4
CTeRecepcao_3.00=https://cte.sefaz.mt.gov.br/ctews/services/CteRecepcao
CTeRetRecepcao_3.00=https://cte.sefaz.mt.gov.br/ctews/services/CteRetRecepcao
CTeInutilizacao_3.00=https://cte.sefaz.mt.gov.br/ctews/services/CteInutilizacao
CTeConsultaProtocolo_3.00=https://cte.sefaz.mt.gov.br/ctews/services/CteConsulta
CTeConsultaProtocolo_4.00=https://cte.sefaz.mt.gov.br/ctews2/services/CTeConsultaV4
CTeStatusServico_3.00=https://cte.sefaz.mt.gov.br/ctews/services/CteStatusServico
CTeStatusServico_4.00=https://cte.sefaz.mt.gov.br/ctews2/services/CTeStatusServicoV4
CTeRecepcaoOS_3.00=https://cte.sefaz.mt.gov.br/ctews/services/CteRecepcaoOS
CTeRecepcaoOS_4.00=https://cte.sefaz.mt.gov.br/ctews/services/CTeRecepcaoOSV4
CTeRecepcaoSinc_4.00=https://cte.sefaz.mt.gov.br/ctews2/services/CTeRecepcaoSincV4
CTeRecepcaoGTVe_4.00=https://cte.sefaz.mt.gov.br/ctews2/services/CTeRecepcaoGTVeV4?wsdl

[CTe_PA_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_PB_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_PE_P]
Usar=CTe_SP_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_PI_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_PR_P]
URL-QRCode=http://www.fazenda.pr.gov.br/cte/qrcode
URL-ConsultaCTe=https://www.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=
RecepcaoEvento_3.00=https://cte.fazenda.pr.gov.br/cte/CteRecepcaoEvento?wsdl
RecepcaoEvento_4.00=https://cte.fazenda.pr.gov.br/cte4/CTeRecepcaoEventoV4
CTeRecepcao_3.00=https://cte.fazenda.pr.gov.br/cte/CteRecepcao?wsdl
CTeRetRecepcao_3.00=https://cte.fazenda.pr.gov.br/cte/CteRetRecepcao?wsdl
CTeInutilizacao_3.00=https://cte.fazenda.pr.gov.br/cte/CteInutilizacao?wsdl
CTeConsultaProtocolo_3.00=https://cte.fazenda.pr.gov.br/cte/CteConsulta?wsdl
CTeConsultaProtocolo_4.00=https://cte.fazenda.pr.gov.br/cte4/CTeConsultaV4
CTeStatusServico_3.00=https://cte.fazenda.pr.gov.br/cte/CteStatusServico?wsdl
CTeStatusServico_4.00=https://cte.fazenda.pr.gov.br/cte4/CTeStatusServicoV4
CTeRecepcaoOS_3.00=https://cte.fazenda.pr.gov.br/cte/CteRecepcaoOS?wsdl
CTeRecepcaoOS_4.00=https://cte.fazenda.pr.gov.br/cte4/CTeRecepcaoOSV4
CTeRecepcaoSinc_3.00=
CTeRecepcaoSinc_4.00=https://cte.fazenda.pr.gov.br/cte4/CTeRecepcaoSincV4
CTeRecepcaoGTVe_4.00=https://cte.fazenda.pr.gov.br/cte4/CTeRecepcaoGTVeV4?wsdl

[CTe_RJ_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_RN_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_RO_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_RR_P]
Usar=CTe_SP_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_RS_P]
Usar=CTe_SVRS_P

[CTe_SC_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_SE_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_SP_P]
URL-QRCode=https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode
URL-ConsultaCTe=https://www.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=
RecepcaoEvento_3.00=https://nfe.fazenda.sp.gov.br/cteweb/services/cteRecepcaoEvento.asmx
RecepcaoEvento_4.00=https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoEventoV4.asmx
CTeRecepcao_3.00=https://nfe.fazenda.sp.gov.br/cteWEB/services/cteRecepcao.asmx
CTeRetRecepcao_3.00=https://nfe.fazenda.sp.gov.br/cteWEB/services/cteRetRecepcao.asmx
CTeInutilizacao_3.00=https://nfe.fazenda.sp.gov.br/cteWEB/services/cteInutilizacao.asmx
CTeConsultaProtocolo_3.00=https://nfe.fazenda.sp.gov.br/cteWEB/services/cteConsulta.asmx
CTeConsultaProtocolo_4.00=https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeConsultaV4.asmx
CTeStatusServico_3.00=https://nfe.fazenda.sp.gov.br/cteWEB/services/cteStatusServico.asmx
CTeStatusServico_4.00=https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeStatusServicoV4.asmx
CTeRecepcaoOS_3.00=https://nfe.fazenda.sp.gov.br/cteWEB/services/cteRecepcaoOS.asmx
CTeRecepcaoOS_4.00=https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoOSV4.asmx
CTeRecepcaoSinc_3.00=
CTeRecepcaoSinc_4.00=https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoSincV4.asmx
CTeRecepcaoGTVe_4.00=https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoGTVeV4.asmx

[CTe_TO_P]
Usar=CTe_SVRS_P
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_SVRS_P]
URL-QRCode=https://dfe-portal.svrs.rs.gov.br/cte/qrCode
URL-ConsultaCTe=https://www.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=
CTeConsultaCadastro_3.00=https://cad.svrs.rs.gov.br/ws/cadconsultacadastro/cadconsultacadastro4.asmx
RecepcaoEvento_3.00=https://cte.svrs.rs.gov.br/ws/cterecepcaoevento/cterecepcaoevento.asmx
RecepcaoEvento_4.00=https://cte.svrs.rs.gov.br/ws/CTeRecepcaoEventoV4/CTeRecepcaoEventoV4.asmx
CTeRecepcao_3.00=https://cte.svrs.rs.gov.br/ws/cterecepcao/CteRecepcao.asmx
CTeRetRecepcao_3.00=https://cte.svrs.rs.gov.br/ws/cteretrecepcao/cteRetRecepcao.asmx
CTeInutilizacao_3.00=https://cte.svrs.rs.gov.br/ws/cteinutilizacao/cteinutilizacao.asmx
CTeConsultaProtocolo_3.00=https://cte.svrs.rs.gov.br/ws/cteconsulta/CteConsulta.asmx
CTeConsultaProtocolo_4.00=https://cte.svrs.rs.gov.br/ws/CTeConsultaV4/CTeConsultaV4.asmx
CTeStatusServico_3.00=https://cte.svrs.rs.gov.br/ws/ctestatusservico/CteStatusServico.asmx
CTeStatusServico_4.00=https://cte.svrs.rs.gov.br/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx
CTeRecepcaoOS_3.00=https://cte.svrs.rs.gov.br/ws/cterecepcaoos/cterecepcaoos.asmx
CTeRecepcaoOS_4.00=https://cte.svrs.rs.gov.br/ws/CTeRecepcaoOSV4/CTeRecepcaoOSV4.asmx
CTeRecepcaoSinc_4.00=https://cte.svrs.rs.gov.br/ws/CTeRecepcaoSincV4/CTeRecepcaoSincV4.asmx
CTeRecepcaoGTVe_4.00=https://cte.svrs.rs.gov.br/ws/CTeRecepcaoGTVeV4/CTeRecepcaoGTVeV4.asmx

[CTe_SVC-RS_P]
URL-QRCode=https://dfe-portal.svrs.rs.gov.br/cte/qrCode
URL-ConsultaCTe=https://www.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=
RecepcaoEvento_3.00=https://cte.svrs.rs.gov.br/ws/cterecepcaoevento/cterecepcaoevento.asmx
RecepcaoEvento_4.00=https://cte.svrs.rs.gov.br/ws/CTeRecepcaoEventoV4/CTeRecepcaoEventoV4.asmx
CTeRecepcao_3.00=https://cte.svrs.rs.gov.br/ws/cterecepcao/CteRecepcao.asmx
CTeRetRecepcao_3.00=https://cte.svrs.rs.gov.br/ws/cteretrecepcao/cteRetRecepcao.asmx
CTeInutilizacao_3.00=https://cte.svrs.rs.gov.br/ws/cteinutilizacao/cteinutilizacao.asmx
CTeConsultaProtocolo_3.00=https://cte.svrs.rs.gov.br/ws/cteconsulta/CteConsulta.asmx
CTeConsultaProtocolo_4.00=https://cte.svrs.rs.gov.br/ws/CTeConsultaV4/CTeConsultaV4.asmx
CTeStatusServico_3.00=https://cte.svrs.rs.gov.br/ws/ctestatusservico/CteStatusServico.asmx
CTeStatusServico_4.00=https://cte.svrs.rs.gov.br/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx
CTeRecepcaoOS_3.00=https://cte.svrs.rs.gov.br/ws/cterecepcaoos/cterecepcaoos.asmx
CTeRecepcaoOS_4.00=https://cte.svrs.rs.gov.br/ws/CTeRecepcaoOSV4/CTeRecepcaoOSV4.asmx
CTeRecepcaoSinc_4.00=https://cte.svrs.rs.gov.br/ws/CTeRecepcaoSincV4/CTeRecepcaoSincV4.asmx
CTeRecepcaoGTVe_4.00=https://cte.svrs.rs.gov.br/ws/CTeRecepcaoGTVeV4/CTeRecepcaoGTVeV4.asmx

[CTe_SVC-SP_P]
URL-QRCode=https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode
URL-ConsultaCTe=https://www.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=
CTeConsultaCadastro_3.00=
RecepcaoEvento_3.00=https://nfe.fazenda.sp.gov.br/cteweb/services/cteRecepcaoEvento.asmx
RecepcaoEvento_4.00=https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoEventoV4.asmx
CTeRecepcao_3.00=https://nfe.fazenda.sp.gov.br/cteWEB/services/cteRecepcao.asmx
CTeRetRecepcao_3.00=https://nfe.fazenda.sp.gov.br/cteWEB/services/CteRetRecepcao.asmx
CTeInutilizacao_3.00=
CTeConsultaProtocolo_3.00=https://nfe.fazenda.sp.gov.br/cteWEB/services/CteConsulta.asmx
CTeConsultaProtocolo_4.00=https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeConsultaV4.asmx
CTeStatusServico_3.00=https://nfe.fazenda.sp.gov.br/cteWEB/services/CteStatusServico.asmx
CTeStatusServico_4.00=https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeStatusServicoV4.asmx)INI"
    "\n"
    R"INI(CTeRecepcaoOS_3.00=https://nfe.fazenda.sp.gov.br/cteWEB/services/cteRecepcaoOS.asmx
CTeRecepcaoOS_4.00=https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoOSV4.asmx
CTeRecepcaoSinc_3.00=
CTeRecepcaoSinc_4.00=https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoSincV4.asmx
CTeRecepcaoGTVe_4.00=https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoGTVeV4.asmx

[CTe_AN_P]
CTeDistribuicaoDFe_1.00=https://www1.cte.fazenda.gov.br/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx

[CTe_AC_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_AL_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_AM_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_AP_H]
Usar=CTe_SP_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_BA_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_CE_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_DF_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_ES_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_GO_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_MA_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_MG_H]
URL-QRCode=https://portalcte.fazenda.mg.gov.br/portalcte/sistema/qrcode.xhtml
URL-ConsultaCTe=https://hom.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=
RecepcaoEvento_3.00=https://hcte.fazenda.mg.gov.br/cte/services/RecepcaoEvento
RecepcaoEvento_4.00=https://hcte.fazenda.mg.gov.br/cte/services/CTeRecepcaoEventoV4
CTeRecepcao_3.00=https://hcte.fazenda.mg.gov.br/cte/services/CteRecepcao
CTeRetRecepcao_3.00=https://hcte.fazenda.mg.gov.br/cte/services/CteRetRecepcao
CTeInutilizacao_3.00=https://hcte.fazenda.mg.gov.br/cte/services/CteInutilizacao
CTeConsultaProtocolo_3.00=https://hcte.fazenda.mg.gov.br/cte/services/CteConsulta
CTeConsultaProtocolo_4.00=https://hcte.fazenda.mg.gov.br/cte/services/CTeConsultaV4
CTeStatusServico_3.00=https://hcte.fazenda.mg.gov.br/cte/services/CteStatusServico
CTeStatusServico_4.00=https://hcte.fazenda.mg.gov.br/cte/services/CTeStatusServicoV4
CTeRecepcaoOS_3.00=https://hcte.fazenda.mg.gov.br/cte/services/CteRecepcaoOS?wsdl
CTeRecepcaoOS_4.00=https://hcte.fazenda.mg.gov.br/cte/services/CTeRecepcaoOSV4
CTeRecepcaoSinc_3.00=
CTeRecepcaoSinc_4.00=https://hcte.fazenda.mg.gov.br/cte/services/CTeRecepcaoSincV4
CTeRecepcaoGTVe_4.00=https://hcte.fazenda.mg.gov.br/cte/services/CTeRecepcaoGTVeV4

[CTe_MS_H]
URL-QRCode=http://www.dfe.ms.gov.br/cte/qrcode
URL-ConsultaCTe=https://hom.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=
CTeConsultaCadastro_3.00=https://homologacao.cte.ms.gov.br/ws/CadConsultaCadastro
RecepcaoEvento_3.00=https://homologacao.cte.ms.gov.br/ws/CteRecepcaoEvento
RecepcaoEvento_4.00=https://homologacao.cte.ms.gov.br/ws/CTeRecepcaoEventoV4
CTeRecepcao_3.00=https://homologacao.cte.ms.gov.br/ws/CteRecepcao
CTeRetRecepcao_3.00=https://homologacao.cte.ms.gov.br/ws/CteRetRecepcao
CTeInutilizacao_3.00=https://homologacao.cte.ms.gov.br/ws/CteInutilizacao
CTeConsultaProtocolo_3.00=https://homologacao.cte.ms.gov.br/ws/CteConsulta
CTeConsultaProtocolo_4.00=https://homologacao.cte.ms.gov.br/ws/CTeConsultaV4
CTeStatusServico_3.00=https://homologacao.cte.ms.gov.br/ws/CteStatusServico
CTeStatusServico_4.00=https://homologacao.cte.ms.gov.br/ws/CTeStatusServicoV4
CTeRecepcaoOS_3.00=https://homologacao.cte.ms.gov.br/ws/CteRecepcaoOS
CTeRecepcaoOS_4.00=https://homologacao.cte.ms.gov.br/ws/CTeRecepcaoOSV4
CTeRecepcaoSinc_4.00=https://homologacao.cte.ms.gov.br/ws/CTeRecepcaoSincV4
CTeRecepcaoGTVe_4.00=https://homologacao.cte.ms.gov.br/ws/CTeRecepcaoGTVeV4

[CTe_MT_H]
URL-QRCode=https://homologacao.sefaz.mt.gov.br/cte/qrcode
URL-ConsultaCTe=https://hom.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=
RecepcaoEvento_3.00=https://homologacao.sefaz.mt.gov.br/ctews2/services/CteRecepcaoEvento
RecepcaoEvento_4.00=https://homologacao.sefaz.mt.gov.br/ctews2/services/CTeRecepcaoEventoV4
CTeRecepcao_3.00=https://homologacao.sefaz.mt.gov.br/ctews/services/CteRecepcao
CTeRetRecepcao_3.00=https://homologacao.sefaz.mt.gov.br/ctews/services/CteRetRecepcao
CTeInutilizacao_3.00=https://homologacao.sefaz.mt.gov.br/ctews/services/CteInutilizacao
CTeConsultaProtocolo_3.00=https://homologacao.sefaz.mt.gov.br/ctews/services/CteConsulta
CTeConsultaProtocolo_4.00=https://homologacao.sefaz.mt.gov.br/ctews2/services/CTeConsultaV4
CTeStatusServico_3.00=https://homologacao.sefaz.mt.gov.br/ctews/services/CteStatusServico
CTeStatusServico_4.00=https://homologacao.sefaz.mt.gov.br/ctews2/services/CTeStatusServicoV4
CTeRecepcaoOS_3.00=https://homologacao.sefaz.mt.gov.br/ctews/services/CteRecepcaoOS
CTeRecepcaoOS_4.00=https://homologacao.sefaz.mt.gov.br/ctews/services/CTeRecepcaoOSV4
CTeRecepcaoSinc_4.00=https://homologacao.sefaz.mt.gov.br/ctews2/services/CTeRecepcaoSincV4
CTeRecepcaoGTVe_4.00=https://homologacao.sefaz.mt.gov.br/ctews2/services/CTeRecepcaoGTVeV4?wsdl

[CTe_PA_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_PB_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_PE_H]
Usar=CTe_SP_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_PI_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_PR_H]
URL-QRCode=http://www.fazenda.pr.gov.br/cte/qrcode
URL-ConsultaCTe=https://hom.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=
RecepcaoEvento_3.00=https://homologacao.cte.fazenda.pr.gov.br/cte/CteRecepcaoEvento?wsdl
RecepcaoEvento_4.00=https://homologacao.cte.fazenda.pr.gov.br/cte4/CTeRecepcaoEventoV4
CTeRecepcao_3.00=https://homologacao.cte.fazenda.pr.gov.br/cte/CteRecepcao?wsdl
CTeRetRecepcao_3.00=https://homologacao.cte.fazenda.pr.gov.br/cte/CteRetRecepcao?wsdl
CTeInutilizacao_3.00=https://homologacao.cte.fazenda.pr.gov.br/cte/CteInutilizacao?wsdl
CTeConsultaProtocolo_3.00=https://homologacao.cte.fazenda.pr.gov.br/cte/CteConsulta?wsdl
CTeConsultaProtocolo_4.00=https://homologacao.cte.fazenda.pr.gov.br/cte4/CTeConsultaV4
CTeStatusServico_3.00=https://homologacao.cte.fazenda.pr.gov.br/cte/CteStatusServico?wsdl
CTeStatusServico_4.00=https://homologacao.cte.fazenda.pr.gov.br/cte4/CTeStatusServicoV4
CTeRecepcaoOS_3.00=https://homologacao.cte.fazenda.pr.gov.br/cte/CteRecepcaoOS?wsdl
CTeRecepcaoOS_4.00=https://homologacao.cte.fazenda.pr.gov.br/cte4/CTeRecepcaoOSV4
CTeRecepcaoSinc_3.00=
CTeRecepcaoSinc_4.00=https://homologacao.cte.fazenda.pr.gov.br/cte4/CTeRecepcaoSincV4
CTeRecepcaoGTVe_4.00=https://homologacao.cte.fazenda.pr.gov.br/cte4/CTeRecepcaoGTVeV4?wsdl

[CTe_RJ_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_RN_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_RO_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_RR_H]
Usar=CTe_SP_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_RS_H]
Usar=CTe_SVRS_H

[CTe_SC_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_SE_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_SP_H]
URL-QRCode=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode
URL-ConsultaCTe=https://hom.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=
RecepcaoEvento_3.00=https://homologacao.nfe.fazenda.sp.gov.br/cteweb/services/cteRecepcaoEvento.asmx
RecepcaoEvento_4.00=https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoEventoV4.asmx
CTeRecepcao_3.00=https://homologacao.nfe.fazenda.sp.gov.br/cteWEB/services/cteRecepcao.asmx
CTeRetRecepcao_3.00=https://homologacao.nfe.fazenda.sp.gov.br/cteWEB/services/cteRetRecepcao.asmx
CTeInutilizacao_3.00=https://homologacao.nfe.fazenda.sp.gov.br/cteWEB/services/cteInutilizacao.asmx
CTeConsultaProtocolo_3.00=https://homologacao.nfe.fazenda.sp.gov.br/cteWEB/services/cteConsulta.asmx
CTeConsultaProtocolo_4.00=https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeConsultaV4.asmx
CTeStatusServico_3.00=https://homologacao.nfe.fazenda.sp.gov.br/cteWEB/services/cteStatusServico.asmx
CTeStatusServico_4.00=https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeStatusServicoV4.asmx
CTeRecepcaoOS_3.00=https://homologacao.nfe.fazenda.sp.gov.br/cteWEB/services/cteRecepcaoOS.asmx
CTeRecepcaoOS_4.00=https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoOSV4.asmx
CTeRecepcaoSinc_3.00=
CTeRecepcaoSinc_4.00=https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoSincV4.asmx
CTeRecepcaoGTVe_4.00=https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoGTVeV4.asmx

[CTe_TO_H]
Usar=CTe_SVRS_H
CTeConsultaCadastro_3.00=
RecepcaoEventoAN_3.00=

[CTe_SVRS_H]
URL-QRCode=https://dfe-portal.svrs.rs.gov.br/cte/qrCode
URL-ConsultaCTe=https://hom.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=
CTeConsultaCadastro_3.00=https://cad-homologacao.svrs.rs.gov.br/ws/cadconsultacadastro/cadconsultacadastro4.asmx
RecepcaoEvento_3.00=https://cte-homologacao.svrs.rs.gov.br/ws/cterecepcaoevento/cterecepcaoevento.asmx
RecepcaoEvento_4.00=https://cte-homologacao.svrs.rs.gov.br/ws/CTeRecepcaoEventoV4/CTeRecepcaoEventoV4.asmx
CTeRecepcao_3.00=https://cte-homologacao.svrs.rs.gov.br/ws/cterecepcao/CteRecepcao.asmx
CTeRetRecepcao_3.00=https://cte-homologacao.svrs.rs.gov.br/ws/cteretrecepcao/cteRetRecepcao.asmx
CTeInutilizacao_3.00=https://cte-homologacao.svrs.rs.gov.br/ws/cteinutilizacao/cteinutilizacao.asmx
CTeConsultaProtocolo_3.00=https://cte-homologacao.svrs.rs.gov.br/ws/cteconsulta/CteConsulta.asmx
CTeConsultaProtocolo_4.00=https://cte-homologacao.svrs.rs.gov.br/ws/CTeConsultaV4/CTeConsultaV4.asmx
CTeStatusServico_3.00=https://cte-homologacao.svrs.rs.gov.br/ws/ctestatusservico/CteStatusServico.asmx
CTeStatusServico_4.00=https://cte-homologacao.svrs.rs.gov.br/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx
CTeRecepcaoOS_3.00=https://cte-homologacao.svrs.rs.gov.br/ws/cterecepcaoos/cterecepcaoos.asmx
CTeRecepcaoOS_4.00=https://cte-homologacao.svrs.rs.gov.br/ws/CTeRecepcaoOSV4/CTeRecepcaoOSV4.asmx
CTeRecepcaoSinc_4.00=https://cte-homologacao.svrs.rs.gov.br/ws/CTeRecepcaoSincV4/CTeRecepcaoSincV4.asmx
CTeRecepcaoGTVe_4.00=https://cte-homologacao.svrs.rs.gov.br/ws/CTeRecepcaoGTVeV4/CTeRecepcaoGTVeV4.asmx

[CTe_SVC-RS_H]
URL-QRCode=https://dfe-portal.svrs.rs.gov.br/cte/qrCode
URL-ConsultaCTe=https://hom.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=
RecepcaoEvento_3.00=https://cte-homologacao.svrs.rs.gov.br/ws/cterecepcaoevento/cterecepcaoevento.asmx
RecepcaoEvento_4.00=https://cte-homologacao.svrs.rs.gov.br/ws/CTeRecepcaoEventoV4/CTeRecepcaoEventoV4.asmx
CTeRecepcao_3.00=https://cte-homologacao.svrs.rs.gov.br/ws/cterecepcao/CteRecepcao.asmx
CTeRetRecepcao_3.00=https://cte-homologacao.svrs.rs.gov.br/ws/cteretrecepcao/cteRetRecepcao.asmx
CTeInutilizacao_3.00=https://cte-homologacao.svrs.rs.gov.br/ws/cteinutilizacao/cteinutilizacao.asmx
CTeConsultaProtocolo_3.00=https://cte-homologacao.svrs.rs.gov.br/ws/cteconsulta/CteConsulta.asmx
CTeConsultaProtocolo_4.00=https://cte-homologacao.svrs.rs.gov.br/ws/CTeConsultaV4/CTeConsultaV4.asmx
CTeStatusServico_3.00=https://cte-homologacao.svrs.rs.gov.br/ws/ctestatusservico/CteStatusServico.asmx
CTeStatusServico_4.00=https://cte-homologacao.svrs.rs.gov.br/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx
CTeRecepcaoOS_3.00=https://cte-homologacao.svrs.rs.gov.br/ws/cterecepcaoos/cterecepcaoos.asmx
CTeRecepcaoOS_4.00=https://cte-homologacao.svrs.rs.gov.br/ws/CTeRecepcaoOSV4/CTeRecepcaoOSV4.asmx
CTeRecepcaoSinc_4.00=https://cte-homologacao.svrs.rs.gov.br/ws/CTeRecepcaoSincV4/CTeRecepcaoSincV4.asmx)INI"
    "\n"
    R"INI(CTeRecepcaoGTVe_4.00=https://cte-homologacao.svrs.rs.gov.br/ws/CTeRecepcaoGTVeV4/CTeRecepcaoGTVeV4.asmx

[CTe_SVC-SP_H]
URL-QRCode=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode
URL-ConsultaCTe=https://hom.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=
CTeConsultaCadastro_3.00=
RecepcaoEvento_3.00=https://homologacao.nfe.fazenda.sp.gov.br/cteweb/services/cteRecepcaoEvento.asmx
RecepcaoEvento_4.00=https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoEventoV4.asmx
CTeRecepcao_3.00=https://homologacao.nfe.fazenda.sp.gov.br/cteWEB/services/CteRecepcao.asmx
CTeRetRecepcao_3.00=https://homologacao.nfe.fazenda.sp.gov.br/cteWEB/services/CteRetRecepcao.asmx
CTeInutilizacao_3.00=https://homologacao.nfe.fazenda.sp.gov.br/cteWEB/services/cteInutilizacao.asmx
CTeConsultaProtocolo_3.00=https://homologacao.nfe.fazenda.sp.gov.br/cteWEB/services/cteConsulta.asmx
CTeConsultaProtocolo_4.00=https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeConsultaV4.asmx
CTeStatusServico_3.00=https://homologacao.nfe.fazenda.sp.gov.br/cteWEB/services/CteStatusServico.asmx
CTeStatusServico_4.00=https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeStatusServicoV4.asmx
CTeRecepcaoOS_3.00=https://homologacao.nfe.fazenda.sp.gov.br/cteWEB/services/cteRecepcaoOS.asmx
CTeRecepcaoOS_4.00=https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoOSV4.asmx
CTeRecepcaoSinc_3.00=
CTeRecepcaoSinc_4.00=https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoSincV4.asmx
CTeRecepcaoGTVe_4.00=https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoGTVeV4.asmx

[CTe_AN_H]
CTeDistribuicaoDFe_1.00=https://hom1.cte.fazenda.gov.br/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx

[CTeOS_AC_P]
Usar=CTe_AC_P

[CTeOS_AL_P]
Usar=CTe_AL_P

[CTeOS_AM_P]
Usar=CTe_AM_P

[CTeOS_AP_P]
Usar=CTe_AP_P

[CTeOS_BA_P]
Usar=CTe_BA_P

[CTeOS_CE_P]
Usar=CTe_CE_P

[CTeOS_DF_P]
Usar=CTe_DF_P

[CTeOS_ES_P]
Usar=CTe_ES_P

[CTeOS_GO_P]
Usar=CTe_GO_P

[CTeOS_MA_P]
Usar=CTe_MA_P

[CTeOS_MG_P]
Usar=CTe_MG_P

[CTeOS_MS_P]
Usar=CTe_MS_P

[CTeOS_MT_P]
Usar=CTe_MT_P

[CTeOS_PA_P]
Usar=CTe_PA_P

[CTeOS_PB_P]
Usar=CTe_PB_P

[CTeOS_PE_P]
Usar=CTe_PE_P

[CTeOS_PI_P]
Usar=CTe_PI_P

[CTeOS_PR_P]
Usar=CTe_PR_P

[CTeOS_RJ_P]
Usar=CTe_RJ_P

[CTeOS_RN_P]
Usar=CTe_RN_P

[CTeOS_RO_P]
Usar=CTe_RO_P

[CTeOS_RR_P]
Usar=CTe_RR_P

[CTeOS_RS_P]
Usar=CTe_RS_P

[CTeOS_SC_P]
Usar=CTe_SC_P

[CTeOS_SE_P]
Usar=CTe_SE_P

[CTeOS_SP_P]
Usar=CTe_SP_P

[CTeOS_TO_P]
Usar=CTe_TO_P

[CTeOS_SVRS_P]
Usar=CTe_SVRS_P

[CTeOS_SVC-RS_P]
Usar=CTe_SVC-RS_P

[CTeOS_SVC-SP_P]
Usar=CTe_SVC-SP_P

[CTeOS_AC_H]
Usar=CTe_AC_H

[CTeOS_AL_H]
Usar=CTe_AL_H

[CTeOS_AM_H]
Usar=CTe_AM_H

[CTeOS_AP_H]
Usar=CTe_AP_H

[CTeOS_BA_H]
Usar=CTe_BA_H

[CTeOS_CE_H]
Usar=CTe_CE_H

[CTeOS_DF_H]
Usar=CTe_DF_H

[CTeOS_ES_H]
Usar=CTe_ES_H

[CTeOS_GO_H]
Usar=CTe_GO_H

[CTeOS_MA_H]
Usar=CTe_MA_H

[CTeOS_MG_H]
Usar=CTe_MG_H
URL-QRCode=https://portalcte.fazenda.mg.gov.br/portalcte/sistema/qrcode.xhtml

[CTeOS_MS_H]
Usar=CTe_MS_H

[CTeOS_MT_H]
Usar=CTe_MT_H

[CTeOS_PA_H]
Usar=CTe_PA_H

[CTeOS_PB_H]
Usar=CTe_PB_H

[CTeOS_PE_H]
Usar=CTe_PE_H

[CTeOS_PI_H]
Usar=CTe_PI_H

[CTeOS_PR_H]
Usar=CTe_PR_H

[CTeOS_RJ_H]
Usar=CTe_RJ_H

[CTeOS_RN_H]
Usar=CTe_RN_H

[CTeOS_RO_H]
Usar=CTe_RO_H

[CTeOS_RR_H]
Usar=CTe_RR_H

[CTeOS_RS_H]
Usar=CTe_RS_H

[CTeOS_SC_H]
Usar=CTe_SC_H

[CTeOS_SE_H]
Usar=CTe_SE_H

[CTeOS_SP_H]
Usar=CTe_SP_H

[CTeOS_TO_H]
Usar=CTe_TO_H

[CTeOS_SVRS_H]
Usar=CTe_SVRS_H

[CTeOS_SVC-RS_H]
Usar=CTe_SVC-RS_H

[CTeOS_SVC-SP_H]
Usar=CTe_SVC-SP_H

[GTVe_AC_P]
Usar=CTe_AC_P

[GTVe_AL_P]
Usar=CTe_AL_P

[GTVe_AM_P]
Usar=CTe_AM_P

[GTVe_AP_P]
Usar=CTe_AP_P

[GTVe_BA_P]
Usar=CTe_BA_P

[GTVe_CE_P]
Usar=CTe_CE_P

[GTVe_DF_P]
Usar=CTe_DF_P

[GTVe_ES_P]
Usar=CTe_ES_P

[GTVe_GO_P]
Usar=CTe_GO_P

[GTVe_MA_P]
Usar=CTe_MA_P

[GTVe_MG_P]
Usar=CTe_MG_P

[GTVe_MS_P]
Usar=CTe_MS_P

[GTVe_MT_P]
Usar=CTe_MT_P

[GTVe_PA_P]
Usar=CTe_PA_P

[GTVe_PB_P]
Usar=CTe_PB_P

[GTVe_PE_P]
Usar=CTe_PE_P

[GTVe_PI_P]
Usar=CTe_PI_P

[GTVe_PR_P]
Usar=CTe_PR_P

[GTVe_RJ_P]
Usar=CTe_RJ_P

[GTVe_RN_P]
Usar=CTe_RN_P

[GTVe_RO_P]
Usar=CTe_RO_P

[GTVe_RR_P]
Usar=CTe_RR_P

[GTVe_RS_P]
Usar=CTe_RS_P

[GTVe_SC_P]
Usar=CTe_SC_P

[GTVe_SE_P]
Usar=CTe_SE_P

[GTVe_SP_P]
Usar=CTe_SP_P

[GTVe_TO_P]
Usar=CTe_TO_P

[GTVe_SVRS_P]
Usar=CTe_SVRS_P

[GTVe_SVC-RS_P]
Usar=CTe_SVC-RS_P

[GTVe_SVC-SP_P]
Usar=CTe_SVC-SP_P

[GTVe_AC_H]
Usar=CTe_AC_H

[GTVe_AL_H]
Usar=CTe_AL_H

[GTVe_AM_H]
Usar=CTe_AM_H

[GTVe_AP_H]
Usar=CTe_AP_H

[GTVe_BA_H]
Usar=CTe_BA_H

[GTVe_CE_H]
Usar=CTe_CE_H

[GTVe_DF_H]
Usar=CTe_DF_H

[GTVe_ES_H]
Usar=CTe_ES_H

[GTVe_GO_H]
Usar=CTe_GO_H

[GTVe_MA_H]
Usar=CTe_MA_H

[GTVe_MG_H]
Usar=CTe_MG_H
URL-QRCode=https://portalcte.fazenda.mg.gov.br/portalcte/sistema/qrcode.xhtml

[GTVe_MS_H]
Usar=CTe_MS_H

[GTVe_MT_H]
Usar=CTe_MT_H

[GTVe_PA_H]
Usar=CTe_PA_H

[GTVe_PB_H]
Usar=CTe_PB_H

[GTVe_PE_H]
Usar=CTe_PE_H

[GTVe_PI_H]
Usar=CTe_PI_H

[GTVe_PR_H]
Usar=CTe_PR_H

[GTVe_RJ_H]
Usar=CTe_RJ_H

[GTVe_RN_H]
Usar=CTe_RN_H

[GTVe_RO_H]
Usar=CTe_RO_H

[GTVe_RR_H]
Usar=CTe_RR_H

[GTVe_RS_H]
Usar=CTe_RS_H

[GTVe_SC_H]
Usar=CTe_SC_H

[GTVe_SE_H]
Usar=CTe_SE_H

[GTVe_SP_H]
Usar=CTe_SP_H

[GTVe_TO_H]
Usar=CTe_TO_H

[GTVe_SVRS_H]
Usar=CTe_SVRS_H

[GTVe_SVC-RS_H]
Usar=CTe_SVC-RS_H

[GTVe_SVC-SP_H]
Usar=CTe_SVC-SP_H)INI"
    "\n";

// Only MDFe_SVRS_P and MDFe_SVRS_H hold addresses; each state section is a single redirect to one
// of them, and a redirect must keep its letter, since a _P section pointing to MDFe_SVRS_H would
// send production documents to the other environment. The 1.00 and 3.00 keys of a service carry
// the same address, so the two differ just in the version that the lookup reports.
// MDFeRecepcaoSinc exists at 3.00 alone: asked at 1.00, 3.00 is above the wanted version, no key
// is left and the search ends in an exception.
const char* const kMDFe =
    R"INI(; Endereços dos serviços do MDF-e (um só autorizador, SVRS, para todos os estados).

[MDFe_AC_P]
Usar=MDFe_SVRS_P

[MDFe_AL_P]
Usar=MDFe_SVRS_P

[MDFe_AM_P]
Usar=MDFe_SVRS_P

[MDFe_AP_P]
Usar=MDFe_SVRS_P

[MDFe_BA_P]
Usar=MDFe_SVRS_P

[MDFe_CE_P]
Usar=MDFe_SVRS_P

[MDFe_DF_P]
Usar=MDFe_SVRS_P

[MDFe_ES_P]
Usar=MDFe_SVRS_P

[MDFe_GO_P]
Usar=MDFe_SVRS_P

[MDFe_MA_P]
Usar=MDFe_SVRS_P

[MDFe_MG_P]
Usar=MDFe_SVRS_P

[MDFe_MS_P]
Usar=MDFe_SVRS_P

[MDFe_MT_P]
Usar=MDFe_SVRS_P

[MDFe_PA_P]
Usar=MDFe_SVRS_P

[MDFe_PB_P]
Usar=MDFe_SVRS_P

[MDFe_PE_P]
Usar=MDFe_SVRS_P

[MDFe_PI_P]
Usar=MDFe_SVRS_P

[MDFe_PR_P]
Usar=MDFe_SVRS_P

[MDFe_RJ_P]
Usar=MDFe_SVRS_P

[MDFe_RN_P]
Usar=MDFe_SVRS_P

[MDFe_RO_P]
Usar=MDFe_SVRS_P

[MDFe_RR_P]
Usar=MDFe_SVRS_P

[MDFe_RS_P]
Usar=MDFe_SVRS_P

[MDFe_SC_P]
Usar=MDFe_SVRS_P

[MDFe_SE_P]
Usar=MDFe_SVRS_P

[MDFe_SP_P]
Usar=MDFe_SVRS_P

[MDFe_TO_P]
Usar=MDFe_SVRS_P

[MDFe_SVRS_P]
RecepcaoEvento_1.00=https://mdfe.svrs.rs.gov.br/ws/MDFeRecepcaoEvento/MDFeRecepcaoEvento.asmx
MDFeRecepcao_1.00=https://mdfe.svrs.rs.gov.br/ws/MDFeRecepcao/MDFeRecepcao.asmx
MDFeRetRecepcao_1.00=https://mdfe.svrs.rs.gov.br/ws/MDFeRetRecepcao/MDFeRetRecepcao.asmx
MDFeConsultaProtocolo_1.00=https://mdfe.svrs.rs.gov.br/ws/MDFeConsulta/MDFeConsulta.asmx
MDFeStatusServico_1.00=https://mdfe.svrs.rs.gov.br/ws/MDFeStatusServico/MDFeStatusServico.asmx
MDFeConsNaoEnc_1.00=https://mdfe.svrs.rs.gov.br/ws/MDFeConsNaoEnc/MDFeConsNaoEnc.asmx
MDFeDistDFeInt_1.00=https://mdfe.svrs.rs.gov.br/ws/MDFeDistribuicaoDFe/MDFeDistribuicaoDFe.asmx
RecepcaoEvento_3.00=https://mdfe.svrs.rs.gov.br/ws/MDFeRecepcaoEvento/MDFeRecepcaoEvento.asmx
MDFeRecepcao_3.00=https://mdfe.svrs.rs.gov.br/ws/MDFeRecepcao/MDFeRecepcao.asmx
MDFeRetRecepcao_3.00=https://mdfe.svrs.rs.gov.br/ws/MDFeRetRecepcao/MDFeRetRecepcao.asmx
MDFeConsultaProtocolo_3.00=https://mdfe.svrs.rs.gov.br/ws/MDFeConsulta/MDFeConsulta.asmx
MDFeStatusServico_3.00=https://mdfe.svrs.rs.gov.br/ws/MDFeStatusServico/MDFeStatusServico.asmx
MDFeConsNaoEnc_3.00=https://mdfe.svrs.rs.gov.br/ws/MDFeConsNaoEnc/MDFeConsNaoEnc.asmx
MDFeDistDFeInt_3.00=https://mdfe.svrs.rs.gov.br/ws/MDFeDistribuicaoDFe/MDFeDistribuicaoDFe.asmx
MDFeRecepcaoSinc_3.00=https://mdfe.svrs.rs.gov.br/ws/MDFeRecepcaoSinc/MDFeRecepcaoSinc.asmx
URL-QRCode=https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode
URL-ConsultaMDFe=https://dfe-portal.svrs.rs.gov.br/MDFE/Consulta

[MDFe_AC_H]
Usar=MDFe_SVRS_H

[MDFe_AL_H]
Usar=MDFe_SVRS_H

[MDFe_AM_H]
Usar=MDFe_SVRS_H

[MDFe_AP_H]
Usar=MDFe_SVRS_H

[MDFe_BA_H]
Usar=MDFe_SVRS_H

[MDFe_CE_H]
Usar=MDFe_SVRS_H

[MDFe_DF_H]
Usar=MDFe_SVRS_H

[MDFe_ES_H]
Usar=MDFe_SVRS_H

[MDFe_GO_H]
Usar=MDFe_SVRS_H

[MDFe_MA_H]
Usar=MDFe_SVRS_H

[MDFe_MG_H]
Usar=MDFe_SVRS_H

[MDFe_MS_H]
Usar=MDFe_SVRS_H

[MDFe_MT_H]
Usar=MDFe_SVRS_H

[MDFe_PA_H]
Usar=MDFe_SVRS_H

[MDFe_PB_H]
Usar=MDFe_SVRS_H

[MDFe_PE_H]
Usar=MDFe_SVRS_H

[MDFe_PI_H]
Usar=MDFe_SVRS_H

[MDFe_PR_H]
Usar=MDFe_SVRS_H

[MDFe_RJ_H]
Usar=MDFe_SVRS_H

[MDFe_RN_H]
Usar=MDFe_SVRS_H

[MDFe_RO_H]
Usar=MDFe_SVRS_H

[MDFe_RR_H]
Usar=MDFe_SVRS_H

[MDFe_RS_H]
Usar=MDFe_SVRS_H

[MDFe_SC_H]
Usar=MDFe_SVRS_H

[MDFe_SE_H]
Usar=MDFe_SVRS_H

[MDFe_SP_H]
Usar=MDFe_SVRS_H

[MDFe_TO_H]
Usar=MDFe_SVRS_H

[MDFe_SVRS_H]
RecepcaoEvento_1.00=https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeRecepcaoEvento/MDFeRecepcaoEvento.asmx
MDFeRecepcao_1.00=https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFerecepcao/MDFeRecepcao.asmx
MDFeRetRecepcao_1.00=https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeRetRecepcao/MDFeRetRecepcao.asmx
MDFeConsultaProtocolo_1.00=https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeConsulta/MDFeConsulta.asmx
MDFeStatusServico_1.00=https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeStatusServico/MDFeStatusServico.asmx
MDFeConsNaoEnc_1.00=https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeConsNaoEnc/MDFeConsNaoEnc.asmx
MDFeDistDFeInt_1.00=https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeDistribuicaoDFe/MDFeDistribuicaoDFe.asmx
RecepcaoEvento_3.00=https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeRecepcaoEvento/MDFeRecepcaoEvento.asmx
MDFeRecepcao_3.00=https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFerecepcao/MDFeRecepcao.asmx
MDFeRetRecepcao_3.00=https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeRetRecepcao/MDFeRetRecepcao.asmx
MDFeConsultaProtocolo_3.00=https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeConsulta/MDFeConsulta.asmx
MDFeStatusServico_3.00=https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeStatusServico/MDFeStatusServico.asmx
MDFeConsNaoEnc_3.00=https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeConsNaoEnc/MDFeConsNaoEnc.asmx
MDFeDistDFeInt_3.00=https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeDistribuicaoDFe/MDFeDistribuicaoDFe.asmx
MDFeRecepcaoSinc_3.00=https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeRecepcaoSinc/MDFeRecepcaoSinc.asmx
URL-QRCode=https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode
URL-ConsultaMDFe=https://dfe-portal.svrs.rs.gov.br/MDFE/Consulta)INI"
    "\n";

// The ELT sections exist with a blank address: a lookup there ends in the exception for a URL not
// found, whereas a name without a section gets the one for a section not found. Neither pair has
// Usar, so nothing is searched beyond the section asked for. Both ATM sections hold the same
// address, so the environment letter makes no difference to where the request goes. The plain "\n"
// literals after the raw pieces matter in all three tables: in kCTe the next piece starts with a
// key that would otherwise run on from the last address.
const char* const kANe =
    R"INI(; Endereços dos serviços de averbação das seguradoras.

[ANe_ATM_P]
ANeAverbacao_2.00=https://webserver.averba.com.br/20/index.soap

[ANe_ATM_H]
ANeAverbacao_2.00=https://webserver.averba.com.br/20/index.soap

[ANe_ELT_P]
ANeAverbacao_2.00=

[ANe_ELT_H]
ANeAverbacao_2.00=)INI"
    "\n";

// Compares two names without regard to letter case, for the resource names that RecursoServicos
// and ExemploArquivoServicos accept. Both arguments are views, so a literal or the recurso pointer
// of a Cabecalho can be given without building a string; such a pointer must not be null, since
// its length is measured up to the terminating zero. Nothing is trimmed, and the comparison goes
// byte by byte: "fisccteservicos" equals "FISCCTESERVICOS", while the same name with a blank or
// ".ini" after it does not. Two empty names are equal, which has no effect here because no
// resource has an empty name.
bool IgualSemCaixa(std::string_view a, std::string_view b) {
    // The size test has to stand first: std::equal receives only the beginning of b and reads as
    // many bytes from it as a holds, so a shorter b would be read past its end. A different length
    // also settles the answer without looking at the text. It does not settle every case, as
    // "FISCCTESERVICOS" and "FISCANESERVICOS" both have 15 characters and first differ at the
    // fifth.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts are needed because std::toupper takes an int that must be EOF or fit an
               // unsigned char; where char is signed, a byte of an accented letter is negative,
               // and passing it on directly is undefined behaviour. Both sides are converted, so
               // either may be in capitals or not. The conversion follows the C locale in force;
               // for the plain letters of the resource names, 'c' and 'C' both become 'C'.
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

// Finds the embedded table for a resource name and hands out a copy of it with each LF written as
// CR LF. The name chooses one of the constants above, then one loop serves all three. An unknown
// name, the empty one included, gives nullopt instead of an exception, so the caller has to test
// the result before using it. The text is rebuilt on each call and belongs to the caller, who may
// change it without touching the table. It is INI text of the kind TServicosIni::Carregar parses,
// and ExemploArquivoServicos puts a header before it.
std::optional<std::string> RecursoServicos(std::string_view nome) {
    // Null stands for "no such name". None of the three constants is null, because each is
    // initialised with a literal, so the test after the chain tells an unknown name from a found
    // one with no extra flag. The pointer refers to text that lives as long as the program and is
    // not to be freed.
    const char* texto = nullptr;
    // At most one branch can match, as the three names differ, so their order is free. A new table
    // takes a constant above, a branch here and an entry in kCabecalhos; with the branch alone it
    // can be loaded, but its sample has no header, and with the entry alone it is not found at
    // all. The names are not file names: "ZEDUDODIZODIVADU" picks the MDF-e table,
    // "ZEDuDODiZodivadu.ini" picks none.
    if (IgualSemCaixa(nome, "FISCCTESERVICOS"))
        texto = kCTe;
    else if (IgualSemCaixa(nome, "ZEDUDODIZODIVADU"))
        texto = kMDFe;
    else if (IgualSemCaixa(nome, "FISCANESERVICOS"))
        texto = kANe;
    // Leaving here keeps the loop below from reading through a null pointer. The result is an
    // optional without a value, which differs from an optional holding an empty string;
    // ExemploArquivoServicos relies on that difference to recognise an unknown name.
    if (!texto)
        return std::nullopt;
    // Grows one byte at a time to the length of the table plus one for each line break:
    // "[A]\nB=1\n" has 8 characters and gives 10. The string owns its bytes while the constant it
    // is read from stays as it is, so repeated calls start from the same text and give the same
    // result.
    std::string r;
    // Runs over the bytes until the terminating zero of the literal, so no length has to be kept
    // beside the tables and a table can grow without a change here. In return, a zero byte inside
    // a table would end the copy early and drop the sections after it. The condition is tested
    // before the first step, so an empty text would give an empty string.
    for (const char* p = texto; *p; ++p) {
        // Puts the CR before the LF that is copied right after. The tables must hold bare LF: a
        // line already ending in CR LF would come out as CR CR LF, and for the same reason the
        // returned text must not be sent through such a loop again. Accented letters are left
        // whole, since in UTF-8 none of their bytes has the value of LF. The last line of each
        // table ends in LF, so the text handed out ends in CR LF.
        if (*p == '\n')
            r += '\r';
        // Runs for each byte, LF included, and so stands outside the if: with "A\nB" the bytes
        // added are A, then CR and LF, then B. As an else branch it would leave the lines
        // separated by CR alone.
        r += *p;
    }
    // Wrapped in the optional, so has_value() is true for each name matched above. The string is
    // moved into the result and not copied a second time, which counts for a table of several
    // hundred lines such as kCTe.
    return r;
}

namespace {

// Pairs a resource name with the comment text that opens its sample file. ExemploArquivoServicos
// searches the entries of kCabecalhos by recurso and writes texto before the table from
// RecursoServicos. Both fields are plain pointers to literals, so entries own nothing and need no
// cleaning up. The entries are filled by position and both fields have the same type: a name and a
// text in swapped order still compile, but the name is then not matched and the sample loses its
// header. Keep recurso first.
struct Cabecalho {
    // Has to be one of the names RecursoServicos knows, since that lookup runs first and an
    // unknown name does not get as far as the headers; a misspelt entry is passed over in silence
    // and its sample comes out without the opening text. Letter case does not matter. It is not
    // the name of the sample file, which stands inside texto: the entry "FISCCTESERVICOS" speaks
    // of FiscCTeServicos.ini.
    const char* recurso;
    // Written with bare LF and not null: the copying loop reads it at once and adds the CR itself.
    // Each line begins with ";" or is blank, which lets the header stand before the table without
    // adding to it; the example sections inside it, such as [CTe_SP_H], would become real ones if
    // they lost their ";". The text ends with a blank line, so the table starts on a line of its
    // own. It also names keys, for instance CTeRecepcaoSinc_4.00 and MDFeRecepcaoSinc_3.00, and
    // has to be kept in step when those change in the tables.
    const char* texto;
};

// What each sample says before its table.
const Cabecalho kCabecalhos[] = {
    {"FISCCTESERVICOS",
     R"INI(; ============================================================================
; FiscCTeServicos.ini: endereços dos serviços da SEFAZ para o CT-e e o CT-e OS
; ============================================================================
; Exemplo fornecido com o Trandor: abaixo está a tabela que o programa já traz
; embutida. O programa lê este arquivo da pasta do cliente (a pasta de
; ArqLogin.ini: --home, TRANDOR_HOME, a pasta do programa, ou
; ~/.local/share/trandor), nunca da pasta do programa. Para usá-lo, copie-o
; para lá com este mesmo nome e altere só o que precisar:
;     cp FiscCTeServicos.ini ~/.local/share/trandor/
; Presente, o arquivo SUBSTITUI a tabela embutida inteira: uma seção que não
; esteja nele deixa de ser encontrada. Apague o arquivo para voltar à tabela
; embutida. Mudanças valem na próxima emissão (sem reiniciar o programa).
;
; Seções: [<modelo>_<UF ou autorizador>_<ambiente>], ambiente P (produção) ou
; H (homologação): [CTe_SP_H], [CTe_SVRS_P], [CTe_SVC-RS_H], [CTeOS_SP_H].
; Chaves: <serviço>_<versão do leiaute>=<endereço do serviço>. O CT-e 4.00 usa
; CTeRecepcaoSinc_4.00 (envio), CTeRecepcaoOS_4.00 (CT-e OS),
; CTeConsultaProtocolo_4.00 (consulta pela chave), RecepcaoEvento_4.00
; (cancelamento, carta de correção, comprovante de entrega),
; CTeStatusServico_4.00 e CTeRecepcaoGTVe_4.00. URL-QRCode e URL-ConsultaCTe
; são as páginas de consulta impressas no DACTE (sem versão).
; Usar=<outra seção> continua a busca naquela seção quando esta não tem o
; serviço (ou o tem em branco): a maioria dos estados usa a SVRS; o CT-e OS
; usa a seção do CT-e.
; Linhas que começam com ";" são comentários.
;
; Exemplo: a homologação de SP apontada para outro servidor (um simulador da
; SEFAZ em 127.0.0.1, porta 8443), deixando o resto como está:
;   [CTe_SP_H]
;   CTeRecepcaoSinc_4.00=https://127.0.0.1:8443/SP/CTeRecepcaoSinc_4.00
;   CTeRecepcaoOS_4.00=https://127.0.0.1:8443/SP/CTeRecepcaoOS_4.00
;   CTeConsultaProtocolo_4.00=https://127.0.0.1:8443/SP/CTeConsultaProtocolo_4.00
;   RecepcaoEvento_4.00=https://127.0.0.1:8443/SP/RecepcaoEvento_4.00
;   CTeStatusServico_4.00=https://127.0.0.1:8443/SP/CTeStatusServico_4.00
;   URL-QRCode=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode
;   URL-ConsultaCTe=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta
;   [CTeOS_SP_H]
;   Usar=CTe_SP_H
; Os serviços da SEFAZ exigem o certificado da empresa e são verificados com a
; cadeia ICP-Brasil informada em "Certificados" (Autoridades Certificadoras).
; ============================================================================

)INI"},
    {"ZEDUDODIZODIVADU",
     R"INI(; ============================================================================
; ZEDuDODiZodivadu.ini: endereços dos serviços da SEFAZ para o MDF-e
; ============================================================================
; Exemplo fornecido com o Trandor: abaixo está a tabela que o programa já traz
; embutida. O programa lê este arquivo da pasta do cliente (a pasta de
; ArqLogin.ini), nunca da pasta do programa. Para usá-lo, copie-o para lá com
; este mesmo nome e altere só o que precisar. Presente, o arquivo
; SUBSTITUI a tabela embutida inteira; apague-o para voltar a ela.
;
; Seções: [MDFe_<UF ou SVRS>_<P ou H>] (P produção, H homologação). Todo
; estado usa a SVRS (Usar=MDFe_SVRS_P ou Usar=MDFe_SVRS_H).
; Chaves: <serviço>_<versão>=<endereço>. O MDF-e 3.00 usa
; MDFeRecepcaoSinc_3.00 (envio), MDFeConsultaProtocolo_3.00,
; RecepcaoEvento_3.00 (cancelamento, encerramento), MDFeStatusServico_3.00,
; MDFeConsNaoEnc_3.00 (manifestos não encerrados); URL-QRCode e
; URL-ConsultaMDFe são as páginas impressas no DAMDFE.
; Linhas que começam com ";" são comentários.
;
; Exemplo: a homologação apontada para outro servidor (um simulador):
;   [MDFe_SP_H]
;   MDFeRecepcaoSinc_3.00=https://127.0.0.1:8443/mdfe/MDFeRecepcaoSinc_3.00
;   MDFeConsultaProtocolo_3.00=https://127.0.0.1:8443/mdfe/MDFeConsultaProtocolo_3.00
;   RecepcaoEvento_3.00=https://127.0.0.1:8443/mdfe/RecepcaoEvento_3.00
;   MDFeStatusServico_3.00=https://127.0.0.1:8443/mdfe/MDFeStatusServico_3.00
;   MDFeConsNaoEnc_3.00=https://127.0.0.1:8443/mdfe/MDFeConsNaoEnc_3.00
;   URL-QRCode=https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode
;   URL-ConsultaMDFe=https://dfe-portal.svrs.rs.gov.br/MDFE/Consulta
; ============================================================================

)INI"},
    {"FISCANESERVICOS",
     R"INI(; ============================================================================
; FiscANeServicos.ini: endereços dos serviços de averbação das seguradoras
; ============================================================================
; Exemplo fornecido com o Trandor: abaixo está a tabela que o programa já traz
; embutida. O programa lê este arquivo da pasta do cliente (a pasta de
; ArqLogin.ini). Presente, ele SUBSTITUI a tabela embutida inteira.
;
; Seções: [ANe_<ATM ou ELT>_<P ou H>] (P produção, H homologação).
; Chave: ANeAverbacao_2.00=<endereço do serviço SOAP da averbadora>. O
; endereço da ELT não é público: peça-o à averbadora e escreva-o aqui.
; Linhas que começam com ";" são comentários.
; ============================================================================

)INI"},
};

} // namespace

// Gives the sample services file for a resource name: the header from kCabecalhos, then the
// complete embedded table, with CR LF throughout. A name RecursoServicos does not know gives
// nullopt here as well, so the two functions accept the same names. The line breaks are made in
// two separate places: RecursoServicos converts the table, the loop here converts the header, and
// neither touches the other's part. Nothing is written to disk; the caller receives a string of
// its own. For "FISCANESERVICOS" the text starts with the lines about FiscANeServicos.ini and ends
// with the blank address of ANe_ELT_H.
std::optional<std::string> ExemploArquivoServicos(std::string_view nome)
{
    // Fetched before the headers are searched, as the table decides whether the name is valid. The
    // optional holds its own copy with CR LF already in it, so it is appended as it stands and
    // must stay out of the header's loop, which would double each CR.
    auto tabela = RecursoServicos(nome);
    // An unknown name is answered the same way as in RecursoServicos. The check also has to come
    // before tabela is dereferenced further down, which is undefined on an optional without a
    // value.
    if (!tabela)
        return std::nullopt;
    // Takes the first entry whose name matches and returns from inside the loop, so a second entry
    // for the same name would have no effect; the three present ones differ, and their order
    // carries no meaning. The comparison ignores case the same way RecursoServicos did, so a name
    // accepted there in small letters finds its header too. The loop takes its count from the
    // array, and a new entry is found without a change here.
    for (const auto& c : kCabecalhos)
        if (IgualSemCaixa(nome, c.recurso)) {
            // Collects the header alone, and is built at most once in a call, for the matching
            // entry. Its final size is that of texto plus one for each line break in it.
            std::string r;
            // Stops at the terminating zero of the header literal, so texto may be of any length
            // but cannot contain a zero byte, which would cut the header short while the table
            // still followed in full.
            for (const char* p = c.texto; *p; ++p) {
                // Same rule as for the table: the literal holds LF, the output CR LF. Without it
                // the sample would mix bare LF in the header with CR LF in the table. The blank
                // line that closes the header becomes two pairs in a row: "=\n\n" gives "=", CR,
                // LF, CR, LF.
                if (*p == '\n')
                    r += '\r';
                // Copies the ordinary characters and also the LF whose CR was just added; accented
                // letters of the header pass through byte by byte.
                r += *p;
            }
            // Header first, then the whole table, in a new string. The table is given in full
            // because the header tells the reader that a file in place replaces the embedded table
            // completely: a sample with a few sections would leave the others unfound once copied.
            // CTeOS_SP_H shows why: it holds nothing but Usar=CTe_SP_H, so a file with that
            // section alone ends the search at a section not found. The header ends in a line
            // break, so no separator is added here. tabela has a value at this point, as the early
            // return has dealt with the other case.
            return r + *tabela;
        }
    // Reached when RecursoServicos knows the name and kCabecalhos has no entry for it. The three
    // present names each have one, so this serves a table added without a header: the caller then
    // gets the bare table, still usable as a services file, and not nullopt, which would say that
    // the name is unknown.
    return tabela;
}

} // namespace fisc
