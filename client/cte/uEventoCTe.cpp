/*
 * Prepares, sends and keeps one event of an authorised CT-e, working on the fiscal component held
 * by the data module. The event lives in that component: NovoEventoCTe creates entry 0, the caller
 * completes it through EventoAtualCTe, TransmiteEventoCTe sends it and RetornoEventoCTe copies the
 * answer out as plain strings. Printing an event clears and refills the same lists, so
 * GuardaEventoRegistradoCTe, which still reads entry 0, belongs before the print.
 */
#include "client/cte/uEventoCTe.h"

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uExportaCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/cte/uTarefaFiscal.h"
#include "common/Quorvel.h"
#include "common/uFuncoes.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "fiscal/cte/FiscCTe.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"

#include <cstdio>
#include <filesystem>

namespace trandor::client {

using namespace cte_campos;

bool NovoEventoCTe(TfDmCTe& dm, const std::string& chave, int nSeqEvento, fisc::TdfeTpEvento tipo)
{
    auto& f = dm.FiscCTe();
    f.EventoCTe().Evento.Clear();
    f.Conhecimentos().Clear();
    Dataset* emp = dm.Fontes().Empresa();
    // Both lists are already empty here, so after false there is no entry 0 for EventoAtualCTe to
    // give.
    if (!emp) return false;
    auto& ev = f.EventoCTe().Evento.New().InfEvento;
    const auto amb = dm.Fontes().AmbienteConfigurado();
    // Only the exact caption "Produção" selects production. A missing configuration or another
    // caption falls to homologation, so an unread setting cannot send a real event.
    ev.tpAmb = amb && *amb == "Produção" ? fisc::TdfeTipoAmbiente::taProducao : fisc::TdfeTipoAmbiente::taHomologacao;
    ev.chCTe = chave;
    ev.CNPJ = Trim(SoNumeros(Txt(*emp, "CNPJ")));
    ev.dhEvento = dm.Fontes().Agora();
    ev.tpEvento = tipo;
    ev.nSeqEvento = nSeqEvento;
    ev.SetcOrgao(ParaInt(Txt(*emp, "E_COD_UF")));
    return true;
}

fisc::cte::TInfEvento& EventoAtualCTe(TfDmCTe& dm) { return dm.FiscCTe().EventoCTe().Evento.Items(0).InfEvento; }

bool TransmiteEventoCTe(TfDmCTe& dm)
{
    if (!dm.LoadCertificado_CTe()) return false;
    bool ok = false;
    // The worker writes `ok` through a reference and it is read right after, which relies on
    // ExecutaEmSegundoPlano returning only when the work is done.
    ExecutaEmSegundoPlano([&] { ok = dm.FiscCTe().EnviarEvento(1); });
    return ok;
}

TRetornoEventoCTe RetornoEventoCTe(TfDmCTe& dm)
{
    const auto& r = dm.FiscCTe().EventoCTe().Evento.Items(0).RetInfEvento;
    return {r.chCTe, r.xMotivo, r.nProt, r.XML};
}

bool GuardaEventoRegistradoCTe(TfDmCTe& dm, fisc::TdfeTpEvento tipo, int nSeqEvento, const TRetornoEventoCTe& r,
                               const TGravacoesPendentes::TGravacao& g, const std::string& oque)
{
    // Where and as the component keeps the events it registers: the folder
    // of the event's type and issuer, the digits of the event's identifier
    // (type, key and sequence as the layout writes it).
    const auto& ev = EventoAtualCTe(dm);
    const std::filesystem::path pasta =
        dm.FiscCTe().Configuracoes().Arquivos().GetPathEvento(tipo, ev.CNPJ, ev.detEvento.IE);
    std::string id = SoNumeros(ev.Id);
    // Six digits of type, 44 of key and two of sequence make 52. A shorter identifier is rebuilt
    // from its parts: sequence 3 is written "03", and 0 or less becomes "01".
    if (id.size() < 52) {
        char seq[16];
        std::snprintf(seq, sizeof seq, "%02d", nSeqEvento > 0 ? nSeqEvento : 1);
        id = fisc::TpEventoToStr(tipo) + Trim(SoNumeros(r.chCTe)) + seq;
    }
    const std::string nome = id + "-procEventoCTe.xml";
    bool local = true;
    // The local copy comes first and its failure does not stop the server store; `local` only
    // decides what the last message says.
    try {
        GravaArquivoEm(pasta, nome, r.XML);
    } catch (const std::exception&) {
        local = false;   // told with the store's failure, if any
    }
    TGravacoesPendentes pendentes;
    // Grava calls this back with the reason for a failed store; the wait notice is emptied before
    // the question, and Yes asks for another try.
    if (pendentes.Grava(g, [&](const std::string& motivo) {
            ExibeAvisoEspera("");
            return MensagemConfirmacao(oque + ", mas não foi possível gravar o evento no servidor.\r\rChave de Acesso : " +
                                           r.chCTe + "\r\r" + motivo + "\r\rDeseja tentar gravar novamente?",
                                       mbSim | mbNao) == mrYes;
        }))
        return true;
    MensagemErro(oque + ", mas o evento não foi gravado no servidor. " +
                 (local ? "O XML do evento foi guardado em " + (pasta / nome).string() + " e a"
                        : std::string("A")) +
                 " gravação fica pendente, para ser feita de novo (\"Gravações Pendentes\").");
    return false;
}

int CTeDaChave(TfDmCTe& dm, const std::string& chave)
{
    // The key is not among the request's arguments: the list is loaded first and the key is then
    // located in its table.
    if (chave.empty() || !dm.ConsultarCTe(0, 0, 0, 0, "[]", "[]", "[]", "[]", "[]")) return 0;
    auto& t = *dm.FDMemTableDados;
    if (!t.active() || !t.locate({"CHAVE_ACESSO"}, {chave})) return 0;
    return static_cast<int>(Int(t, "CONHECIMENTO_ID"));
}

void ImprimeEventoDaChave(TfDmCTe& dm, const std::string& chave, const std::string& xmlEvento)
{
    const int id = CTeDaChave(dm, chave);
    if (id <= 0) return;
    dm.ImprimeDacte(id);
    // ImprimeDacte leaves the stored document's row in FDMemTableDACTe; a NUMERO of 0 or less is
    // taken as none found.
    if (Int(*dm.FDMemTableDACTe, "NUMERO") <= 0) return;
    ImprimeEventoXML(dm, Txt(*dm.FDMemTableDACTe, "ARQ_XML"), xmlEvento);
}

void ImprimeEventoRegistrado(TfDmCTe& dm, const std::string& chave, const std::string& xmlEvento)
{
    try {
        ImprimeEventoDaChave(dm, chave, xmlEvento);
    } catch (const std::exception& e) {
        TrataErro("O evento foi registrado, mas não foi possível imprimi-lo.", e);
    }
}

} // namespace trandor::client
