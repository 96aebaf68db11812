/*
 * Reads the chosen XML files in two passes, first with the CT-e reader and then, for files it did
 * not take, with the event reader. The accepted files are sent one request at a time, documents
 * before events, because an event needs its CT-e to be on the server. Both readers belong to the
 * data module's fiscal object and collect what they read, so their lists are emptied at the start.
 * The outcome of each file goes into one result, from which the closing message is built.
 */
#include "client/cte/uImportaCTeXML.h"

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uDmDocumentoCTe.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/uFuncoes.h"
#include "fiscal/cte/FiscCTe.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"

#include <QFileDialog>

#include <filesystem>
#include <set>

namespace trandor::client {

namespace fs = std::filesystem;

// Replaceable at run time. An empty function is accepted too: ImportarCTe then behaves as if
// nothing had been chosen.
std::function<std::vector<std::string>(const std::string&, const std::string&)> EscolheArquivosXML =
    [](const std::string& titulo, const std::string& pasta) {
        QFileDialog dlg(nullptr, QString::fromStdString(titulo), QString::fromStdString(pasta),
                        "Linguagem de marcação (*.xml)");
        dlg.setFileMode(QFileDialog::ExistingFiles);
        dlg.setDefaultSuffix("xml");
        std::vector<std::string> r;
        if (Dialogos().ExibeModal(dlg) == QDialog::Accepted)
            for (const auto& f : dlg.selectedFiles()) r.push_back(f.toStdString());
        return r;
    };

namespace {

// Holds its own copies of the event's text and keys, so reading the next file through the same
// reader cannot change them. The file name is kept for the messages.
struct TEventoLido {
    std::string id, xml, arquivo;
    bool cancelamento = false;   // a CT-e's cancellation: its receivables may need a word
    std::string chave;           // the CT-e's access key
};

void AvisoProgresso(int total, const char* um, const char* varios)
{
    // Sizes the bar for one batch, so documents and events each get a bar of their own length.
    // Either pointer may be null, in which case the bar is skipped.
    if (SysManager && SysManager->AvisoEspera) SysManager->AvisoEspera->InicializaProgressBar(total);
    ExibeAvisoEspera(total == 1 ? um : varios);
}

void Avanca()
{
    if (SysManager && SysManager->AvisoEspera) SysManager->AvisoEspera->IncProgressBar();
}

// What the server answered for one file: true when it took it; its notice
// (the values after the result) kept beside the file's name.
bool Importado(TResultadoImportacaoCTe& r, const std::string& arquivo, const nlohmann::json& valores)
{
    // The first value is the verdict, and the later ones count only when it is true. An answer of
    // [true, "", "text"] records one notice, "text"; [false, "text"] records none and returns
    // false.
    const bool ok = !valores.empty() && ComoBool(valores[0]);
    if (ok)
        for (std::size_t i = 1; i < valores.size(); ++i)
            if (valores[i].is_string() && !valores[i].get<std::string>().empty())
                r.avisos.emplace_back(fs::path(arquivo).filename().string(), valores[i].get<std::string>());
    return ok;
}

// A refusal of the server (an answer with an error status) names the file
// and goes on; no answer at all stops the sending.
void Recusa(TResultadoImportacaoCTe& r, const std::string& arquivo, const TErroServidor& e)
{
    // The bare throw passes on the exception being handled, so this function may be called only
    // from inside a catch block. From there the error leaves the sending loop instead of being
    // noted against one file.
    if (e.status == 0) throw;
    r.recusados.emplace_back(fs::path(arquivo).filename().string(), e.what());
}

} // namespace

TResultadoImportacaoCTe ImportarCTe(TfDmCTe& dm)
{
    TResultadoImportacaoCTe r;
    TerminaComAviso fim;
    ExibeAvisoEspera("Preparando leitura de arquivos XML");
    auto& f = dm.FiscCTe();
    std::vector<TEventoLido> eventos;
    std::vector<std::string> arquivosCTe;

    // Reading.
    try {
        ExibeAvisoEspera("Preparando leitura de XML");
        // Recognition below compares the counts before and after each load, and the events are
        // picked from the end of the list. Starting from empty lists also keeps an earlier
        // import's documents out of this one.
        f.Conhecimentos().Clear();
        f.EventoCTe().Evento.Clear();
        if (!dm.ConfigFISC_CTe()) return r;
        ExibeAvisoEspera("Selecione XML para importar");
        const auto arquivos =
            EscolheArquivosXML ? EscolheArquivosXML("Selecione o arquivo XML de um CT-e",
                                                    (fs::current_path() / "XML" / "Conhecimentos").string())
                               : std::vector<std::string>{};
        if (arquivos.empty()) return r;
        ExibeAvisoEspera("Carregando os dados dos arquivos XML");
        // Files already claimed by one of the readers. The second pass skips those of the first,
        // and what is still absent after both is refused.
        std::set<std::string> reconhecidos;
        for (const auto& a : arquivos) {
            try {
                const int antes = f.Conhecimentos().Count();
                // A successful return is not enough: the count must also have grown. A file that
                // loads without yielding a document goes on to the event reader.
                if (f.Conhecimentos().LoadFromFile(a) && f.Conhecimentos().Count() > antes) {
                    // A file of several CT-e travels once, whole.
                    arquivosCTe.push_back(a);
                    reconhecidos.insert(a);
                }
            } catch (const std::exception&) {
                // Not a CT-e: the event reader may know it.
            }
        }
        for (const auto& a : arquivos) {
            if (reconhecidos.count(a)) continue;
            try {
                auto& ev = f.EventoCTe();
                const int antes = ev.Evento.Count();
                if (ev.LerXML(a) && ev.Evento.Count() > antes) {
                    // The event just read is the last in the list, so its Id, type and CT-e key
                    // are taken from there.
                    const auto& inf = ev.Evento.Items(ev.Evento.Count() - 1).InfEvento;
                    eventos.push_back({inf.Id, ev.XML, a, inf.tpEvento == fisc::TdfeTpEvento::teCancelamento, inf.chCTe});
                    reconhecidos.insert(a);
                }
            } catch (const std::exception&) {
            }
            if (!reconhecidos.count(a))
                r.recusados.emplace_back(fs::path(a).filename().string(),
                                         "O arquivo não é um CT-e nem um evento de CT-e.");
        }
    } catch (const std::exception& e) {
        TrataErro("Falha na Leitura de XML\rErro inesperado. Contate a Quorvel Sistemas", e);
        return r;
    }

    // Sending: the documents first, then their events.
    std::string avisos;   // the receivables a cancellation left, and what each needs
    try {
        auto* proxy = fClientModule->GetProxy("TfSMCTe");
        const std::string emp = std::to_string(EmpresaId);
        if (!arquivosCTe.empty()) {
            AvisoProgresso(static_cast<int>(arquivosCTe.size()), "Importando dados do arquivo XML para o sistema",
                           "Importando dados dos arquivos XML para o sistema");
            for (const auto& a : arquivosCTe) {
                // Moves the bar before the request, so a refused file advances it as well.
                Avanca();
                try {
                    // Written between quotes: the POST takes the name as it is.
                    if (Importado(r, a,
                                  proxy->ChamaImportacaoComCorpo("%22ImportaCTe_ArquivoXML%22", ArquivoParaJSON(a),
                                                                 {emp}, TProxyServidor::TempoImportacaoMs)))
                        ++r.cteEnviados;
                    else
                        r.recusados.emplace_back(fs::path(a).filename().string(),
                                                 "O servidor não importou o CT-e (já importado ou de outra empresa).");
                } catch (const TErroServidor& e) {
                    Recusa(r, a, e);
                }
            }
        }
        if (!eventos.empty()) {
            AvisoProgresso(static_cast<int>(eventos.size()), "Importando dados do arquivo XML para o sistema",
                           "Importando dados dos arquivos XML para o sistema");
            for (const auto& ev : eventos) {
                Avanca();
                // Two files of one event Id both send the first file's text.
                const std::string* xml = &ev.xml;
                // With files A and B of the same Id, the search for B stops at A and sends A's
                // text, while counts and messages still name B. The loop finds at least the event
                // itself, so the pointer is always set.
                for (const auto& o : eventos)
                    if (o.id == ev.id) {
                        xml = &o.xml;
                        break;
                    }
                try {
                    if (Importado(r, ev.arquivo,
                                  proxy->ChamaImportacao("ImportaEvento", {emp, *xml}, TProxyServidor::TempoImportacaoMs))) {
                        ++r.eventosEnviados;
                        if (ev.cancelamento) {
                            // Asked only once the server has taken the cancellation. The texts are
                            // joined with a blank line between them and shown in one message after
                            // the whole batch.
                            const std::string ficam = TitulosQueFicamDoCancelado(ev.chave);
                            if (!ficam.empty()) avisos += (avisos.empty() ? "" : "\r\r") + ficam;
                        }
                    } else
                        r.recusados.emplace_back(fs::path(ev.arquivo).filename().string(),
                                                 "O servidor não importou o evento (CT-e não encontrado ou já "
                                                 "registrado).");
                } catch (const TErroServidor& e) {
                    Recusa(r, ev.arquivo, e);
                }
            }
        }
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro("Falha na gravação.\rErro inesperado. Contate a Quorvel Sistemas", e);
        return r;
    }
    ExibeAvisoEspera("");
    if (!avisos.empty()) MensagemAviso(avisos);
    // When every file was taken without a notice, no summary is shown; the counts are still in the
    // returned result.
    if (!r.recusados.empty() || !r.avisos.empty()) {
        std::string texto = "Importação de XML.\r\rCT-e importados: " + std::to_string(r.cteEnviados) +
                            "\rEventos importados: " + std::to_string(r.eventosEnviados) +
                            "\rArquivos não importados: " + std::to_string(r.recusados.size()) + "\r";
        for (const auto& [nome, motivo] : r.recusados) texto += "\r" + nome + ": " + motivo;
        if (!r.avisos.empty()) {
            texto += "\r\rImportados com aviso do servidor:\r";
            for (const auto& [nome, aviso] : r.avisos) texto += "\r" + nome + ": " + aviso;
        }
        MensagemAviso(texto);
    }
    return r;
}

} // namespace trandor::client
