#include "client/cte/uDmCTe_Comp_Entrega.h"
#include "client/framework/uRegistroAtual.h"

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uEventoCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "common/Base64.h"
#include "common/uFuncoes.h"
#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/cte/FiscCTe.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "platform/dataset/JsonCodec.h"

#include <filesystem>

namespace trandor::client {

using namespace cte_campos;
namespace pd = platform::dataset;
namespace fs = std::filesystem;

TfDmCTe_Comp_Entrega* fDmCTe_Comp_Entrega = nullptr;

namespace {
const char* kErroInesperado = "Erro inesperado. Contate a Quorvel Sistemas";
const char* kErroConfig = "Não foi possível carregar as configuracões do CT-e";
const char* kClasse = "TfSMCTe_Comp_Entrega";

double Graus(Dataset& ds, const char* campo)
{
    std::string t = Trim(Txt(ds, campo));
    for (auto& c : t)
        if (c == ',') c = '.';
    try {
        return t.empty() ? 0.0 : std::stod(t);
    } catch (const std::exception&) {
        return 0.0;
    }
}
} // namespace

TfDmCTe_Comp_Entrega::TfDmCTe_Comp_Entrega(TfDmCTe* dmCTe) : dmCTe_(dmCTe ? dmCTe : fDmCTe)
{
    FDMemTableCTe_Comp_Entrega = std::make_shared<Dataset>("FDMemTableCTe_Comp_Entrega");
    FDMemTableCTe_Comp_Entrega_Xml = std::make_shared<Dataset>("FDMemTableCTe_Comp_Entrega_Xml");
    if (!fDmCTe_Comp_Entrega) fDmCTe_Comp_Entrega = this;
}

TfDmCTe_Comp_Entrega::~TfDmCTe_Comp_Entrega()
{
    if (fDmCTe_Comp_Entrega == this) fDmCTe_Comp_Entrega = nullptr;
}

void TfDmCTe_Comp_Entrega::ConfiguraDetalhes()
{
    auto& c = *FDMemTableCTe_Comp_Entrega;
    if (!c.details().empty()) return;
    c.addDetail("CTe_Comp_Entrega_Xml", FDMemTableCTe_Comp_Entrega_Xml, {{"COMP_ENTREGA_ID", "COMP_ENTREGA_ID"}});
}

bool TfDmCTe_Comp_Entrega::ConsultarCTe_Comp_Entrega(int AEmp_Cod)
{
    FDMemTableCTe_Comp_Entrega_Xml->clearFields();
    FDMemTableCTe_Comp_Entrega->clearFields();
    ConfiguraDetalhes();
    const int emp = AEmp_Cod == 0 ? EmpresaId : AEmp_Cod;
    if (!Executar_Requisicao(kClasse, "CTe_Comp_Entrega", FDMemTableCTe_Comp_Entrega.get(), std::to_string(emp),
                             nullptr, roGet, false)) {
        if (!UltimaFalhaAvisada) MensagemErro("Não foi possível carregar os dados da empresa.");
        return false;
    }
    DescartaLinhaVazia(*FDMemTableCTe_Comp_Entrega);
    PosicionaAposCarga(*FDMemTableCTe_Comp_Entrega, false);   // the list stays on its record
    return true;
}

bool TfDmCTe_Comp_Entrega::Localiza(int aid)
{
    try {
        if (FDMemTableCTe_Comp_Entrega->fieldCount() == 0) ConsultarCTe_Comp_Entrega(0);
        return FDMemTableCTe_Comp_Entrega->locate({"COMP_ENTREGA_ID"}, {int64_t{aid}});
    } catch (...) {
        return false;
    }
}

void TfDmCTe_Comp_Entrega::Incluir()
{
    try {
        DbState = dbsIncluindo;
        auto& c = *FDMemTableCTe_Comp_Entrega;
        if (c.fieldCount() == 0) {
            for (const char* n : {"COMP_ENTREGA_ID", "EMPRESAS_ID"}) c.addField({n, pd::FieldKind::Integer});
            for (const char* n : {"DATA_ENTREGA", "HORA_ENTREGA", "CHAVE_ACESSO", "PROTOCOLO", "NUM_DOCUMENTO",
                                  "NOME_DOCUMENTO", "LATITUDE", "LONGITUDE", "IMG_ENTREGA", "C_STATUS", "STATUS",
                                  "PROTOCOLO_COMP_ENT"})
                c.addField({n, pd::FieldKind::String});
            c.open();
        }
        ConfiguraDetalhes();
        c.append();
        c.fieldByName("COMP_ENTREGA_ID").setValue(int64_t{0});
        c.fieldByName("EMPRESAS_ID").setValue(int64_t{EmpresaId});
        c.post();
        c.edit();
    } catch (const std::exception& e) {
        Cancelar();
        TrataErroForm("Não foi possível iniciar inclusão de dados", &e);
    }
}

void TfDmCTe_Comp_Entrega::Modificar(int aid)
{
    if (!Localiza(aid)) return;
    DbState = dbsEditando;
    FDMemTableCTe_Comp_Entrega->edit();
}

void TfDmCTe_Comp_Entrega::Cancelar()
{
    auto& c = *FDMemTableCTe_Comp_Entrega;
    if (c.state() == pd::State::Edit || c.state() == pd::State::Insert) c.cancel();
    DbState = dbsNenhum;
}

bool TfDmCTe_Comp_Entrega::Gravar()
{
    try {
        auto& c = *FDMemTableCTe_Comp_Entrega;
        if (c.state() == pd::State::Edit || c.state() == pd::State::Insert) c.post();
        nlohmann::ordered_json corpo = pd::currentRowToJsonValue(c);
        corpo["IMG_ENTREGA"] = nullptr;   // uploaded apart
        if (!Executar_Requisicao(kClasse, "CTe_Comp_Entrega", nullptr, 0, &corpo,
                                 DbState == dbsIncluindo ? roPost : roPut, false))
            return false;
        Id_Retorno = RetornaIdGerado(UltimaResposta);
        DbState = dbsNenhum;
        return true;
    } catch (const std::exception& e) {
        TrataErro(kErroInesperado, e);
        return false;
    }
}

bool TfDmCTe_Comp_Entrega::Excluir(int aid)
{
    try {
        return Executar_Requisicao(kClasse, "CTe_Comp_Entrega", nullptr, aid, nullptr, roDelete, true);
    } catch (const std::exception& e) {
        TrataErro(kErroInesperado, e);
        return false;
    }
}

bool TfDmCTe_Comp_Entrega::GravaImagem(int id, const std::string& bmp)
{
    if (bmp.empty()) return true;
    // The picture goes from memory: no file other clients on this folder could
    // overwrite or read between the write and the upload.
    try {
        // Written between quotes: the POST takes the name as it is.
        return ComoBool(fClientModule->GetProxy(kClasse)->ChamaComCorpo(
            "%22Grava_ArquivoImagem%22", BytesParaJSON(bmp, "CompEntrega.bmp"),
            {std::to_string(EmpresaId), std::to_string(id)}));
    } catch (const std::exception&) {
        return false;
    }
}

std::string TfDmCTe_Comp_Entrega::ImagemAtual()
{
    auto& c = *FDMemTableCTe_Comp_Entrega;
    auto* f = c.findField("IMG_ENTREGA");
    if (!f || f->isNull()) return {};
    std::string v = f->asString();
    // A picture read without its column's kind arrives as its Base64 text.
    if (f->def().kind == pd::FieldKind::String) {
        std::string bytes;
        return trandor::base64Decode(v, bytes) ? bytes : std::string();
    }
    return v;
}

void TfDmCTe_Comp_Entrega::transmite(int id, bool cancelamento)
{
    TfDmCTe& dm = *dmCTe_;
    if (!dm.ConfigFISC_CTe()) {
        TrataErro(kErroConfig);
        return;
    }
    if (MensagemConfirmacao(cancelamento ? "Deseja Transmitir o Evento de Cancelamento do Comprovante de Entrega "
                                           "CT-e para a SEFAZ?"
                                         : "Deseja Transmitir o Evento de Comprovante de Entrega CT-e para a SEFAZ?",
                            mbSim | mbNao) != mrYes)
        return;
    try {
        ConsultarCTe_Comp_Entrega(0);
        if (!Localiza(id)) return;
        auto& c = *FDMemTableCTe_Comp_Entrega;
        const std::string chave = Trim(Txt(c, "CHAVE_ACESSO"));
        const std::string imagem = cancelamento ? std::string() : ImagemAtual();
        const char* letra = cancelamento ? "C" : "E";
        const auto tipo = cancelamento ? fisc::TdfeTpEvento::teCancComprEntrega : fisc::TdfeTpEvento::teComprEntrega;
        // The sequence of this event type for this CT-e; without it nothing is sent.
        int seq = 0;
        std::string falha;
        try {
            const auto n = fClientModule->GetProxy(kClasse)->Chama("Retorna_NumeroSequencial",
                                                                   {std::to_string(EmpresaId), chave, letra});
            const auto& v = n.is_array() && !n.empty() ? n[0] : n;
            seq = v.is_number_integer() ? v.get<int>() : v.is_string() ? ParaInt(v.get<std::string>()) : 0;
        } catch (const std::exception& e) {
            falha = e.what();
        }
        if (seq <= 0) {
            MensagemErro("Não foi possível obter do servidor o número sequencial do evento. O evento não foi "
                         "transmitido." + (falha.empty() ? std::string() : "\r\r" + falha));
            return;
        }
        if (NovoEventoCTe(dm, chave, seq, tipo)) {
            auto& ev = EventoAtualCTe(dm);
            ev.detEvento.nProt = Trim(Txt(c, "PROTOCOLO"));
            if (cancelamento) {
                ev.detEvento.nProtCE = Trim(Txt(c, "PROTOCOLO_COMP_ENT"));
            } else {
                // The hash is taken over this proof's own picture; a proof
                // without one is refused.
                if (imagem.empty())
                    throw std::runtime_error("O comprovante de entrega não tem a imagem da entrega.");
                auto dia = Data(c, "DATA_ENTREGA");
                auto hora = Hora(c, "HORA_ENTREGA");
                trandor::DateTime entrega;
                if (dia) entrega.date = dia->date;
                if (hora) entrega.time = hora->time;
                ev.detEvento.dhEntrega = entrega;
                // The delivery's times are written in the zone of the company's
                // state, as the event's own time.
                if (Dataset* emp = dm.Fontes().Empresa())
                    ev.detEvento.UF = Trim(Txt(*emp, "E_UF"));
                ev.detEvento.nDoc = Txt(c, "NUM_DOCUMENTO");
                ev.detEvento.xNome = Txt(c, "NOME_DOCUMENTO");
                ev.detEvento.latitude = Graus(c, "LATITUDE");
                ev.detEvento.longitude = Graus(c, "LONGITUDE");
                ev.detEvento.hashEntrega = fisc::CalcularHashDados(imagem, chave);
                ev.detEvento.dhHashEntrega = dm.Fontes().Agora();
                ev.detEvento.infEntrega.Clear();
                const int cte = CTeDaChave(dm, chave);
                if (cte > 0 && dm.ConsultarCTe_Detalhes(cte)) {
                    auto& nfe = *dm.FDMemTableCTeInfDocNFe;
                    if (nfe.active())
                        for (nfe.first(); !nfe.eof(); nfe.next())
                            ev.detEvento.infEntrega.New().chNFe = Txt(nfe, "CHAVE_ACESSO");
                }
            }
        }
        if (!TransmiteEventoCTe(dm)) return;
        const auto r = RetornoEventoCTe(dm);
        MensagemInformacao("Evento de Comprovante de Entrega CT-e registrado com sucesso\r\rProtocolo :" + r.nProt);
        const std::string metodo =
            cancelamento ? "CTe_Comp_Entrega_GravaXML_Cancelado" : "CTe_Comp_Entrega_GravaXML_Encerrado";
        const std::string oque = std::string(cancelamento ? "O cancelamento do comprovante de entrega"
                                                          : "O comprovante de entrega") +
                                 " foi registrado pela SEFAZ";
        GuardaEventoRegistradoCTe(dm, tipo, seq, r,
                                  {kClasse, metodo, {std::to_string(EmpresaId), std::to_string(id)},
                                   {letra, r.xMotivo, r.nProt, r.XML}, oque + " (chave " + chave + ")"},
                                  oque);
        ConsultarCTe_Comp_Entrega(0);
        Localiza(id);
        ImprimeEventoRegistrado(dm, chave, r.XML);
    } catch (const std::exception& e) {
        TrataErro("Falha ao transmitir o Evento de Comprovante de Entrega CT-e.", e);
    }
}

void TfDmCTe_Comp_Entrega::EmitirCTe_Comp_Entrega(int id) { transmite(id, false); }
void TfDmCTe_Comp_Entrega::CancelarCTe_Comp_Entrega(int id) { transmite(id, true); }

void TfDmCTe_Comp_Entrega::imprime(int id, const char* letra)
{
    TfDmCTe& dm = *dmCTe_;
    if (!dm.ConfigFISC_CTe()) {
        TrataErro(kErroConfig);
        return;
    }
    try {
        ConsultarCTe_Comp_Entrega(0);
        if (!Localiza(id)) return;
        auto& x = *FDMemTableCTe_Comp_Entrega_Xml;
        if (!x.active() || !x.locate({"C_STATUS"}, {std::string(letra)})) {
            MensagemErro("Arquivo XML do Evento não informado");
            return;
        }
        ImprimeEventoDaChave(dm, Trim(Txt(*FDMemTableCTe_Comp_Entrega, "CHAVE_ACESSO")), Txt(x, "ARQ_XML"));
    } catch (const std::exception&) {
        // Nothing printed.
    }
}

void TfDmCTe_Comp_Entrega::ImpEvento(int id) { imprime(id, "E"); }
void TfDmCTe_Comp_Entrega::ImpEventoCanc(int id) { imprime(id, "C"); }

void TfDmCTe_Comp_Entrega::LimparDados()
{
    for (auto& t : {FDMemTableCTe_Comp_Entrega_Xml, FDMemTableCTe_Comp_Entrega})
        if (t->active()) t->emptyDataset();
}

} // namespace trandor::client
