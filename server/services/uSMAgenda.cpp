/*
 * Saves, deletes and updates the reminders of agenda events on top of the general register class.
 * Both save methods go through Grava, which reads the events from the request body and decides for
 * each one whether it is an insert or an edit. Deletion and reminders take the company and the
 * event as arguments, and their statements test both.
 */
#include "server/services/uSMAgenda.h"

#include "platform/firebird/Query.h"

namespace trandor::server {

// Built once, on the first call, and shared by the constructor and the registration below.
const DeclaracaoCadastro& TfSMAgenda::DeclaracaoAgenda()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMAgenda";
        d.area = "Agenda";
        d.tabela = "AGENDA_EVENTOS";
        d.chave = "AGENDA_EVENTOS_ID";
        d.alias = "A";
        d.colunaEmpresa = "EMPRESAS_ID";
        d.sqlLista = "SELECT A.* FROM AGENDA_EVENTOS A WHERE A.EMPRESAS_ID = :EMPRESAS_ID";
        d.temDetalhes = true;
        return d;
    }();
    return d;
}

TfSMAgenda::TfSMAgenda() : TfSMCadastro(DeclaracaoAgenda()) {}

void TfSMAgenda::Grava()
{
    auto corpo = Corpo();
    if (!corpo) return;  // 204
    const int64_t empresa = EmpresaDoCorpo(*corpo);
    std::vector<nlohmann::ordered_json> eventos;
    // The names of the body's members are not looked at: the elements of every array member are
    // gathered in one list, in body order.
    for (const auto& [nome, valor] : corpo->items())
        if (valor.is_array())
            for (const auto& e : valor) eventos.push_back(e);
    // The scheduler's screen sends its one event as the body itself.
    if (eventos.empty() && corpo->contains("AGENDA_EVENTOS_ID")) eventos.push_back(*corpo);
    for (auto& e : eventos) {
        if (!e.is_object()) throw ErroRequisicao("Evento da agenda inválido.");
        const auto id = InteiroDoCorpo(e, "AGENDA_EVENTOS_ID");
        if (!id) throw ErroRequisicao("Evento da agenda sem AGENDA_EVENTOS_ID.");
        e["EMPRESAS_ID"] = empresa;  // every event of the body belongs to the body's company
        // An existing event of this company is edited; any other key adds a new event.
        const bool existe = *id > 0 && Visivel(empresa, *id);
        // A positive key that Visivel does not find for this company is replaced by 0 too, so the
        // row is added as new and no other company's event is touched.
        if (!existe) e["AGENDA_EVENTOS_ID"] = 0;
        GravaRegistro(e, existe ? ModoGravacao::Edicao : ModoGravacao::Inclusao);
    }
}

void TfSMAgenda::UpdateAgenda() { Grava(); }
// The argument is unused; the key of each event is read from the body.
void TfSMAgenda::AcceptAgenda(int) { Grava(); }

void TfSMAgenda::CancelAgenda(int AEmp_Cod, int AAgenda_Id)
{
    ExigeArgumento(AEmp_Cod, "A empresa");
    ExigeArgumento(AAgenda_Id, "O evento");
    // Checked before the first DELETE, so that a key of another company ends in an error with no
    // occurrence removed.
    if (!Visivel(AEmp_Cod, AAgenda_Id)) throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
    // The occurrences point at the event through ID_PARENTE, so they go first and the event itself
    // last.
    platform::firebird::Query q(FDTransaction(),
                                "DELETE FROM AGENDA_EVENTOS WHERE EMPRESAS_ID = :EMPRESAS_ID AND ID_PARENTE = :ID_PARENTE");
    q.setInteger("EMPRESAS_ID", AEmp_Cod);
    q.setInteger("ID_PARENTE", AAgenda_Id);
    q.execute();
    CancelaPorEmpresa(AEmp_Cod, AAgenda_Id);
}

bool TfSMAgenda::DispensaLembrete(int AEmp_Cod, int AAgenda_Id, trandor::DateTime ADataLembrete)
{
    platform::firebird::Query q(FDTransaction(), "UPDATE AGENDA_EVENTOS SET DATA_LEMBRETE = :DATA_LEMBRETE "
                                                 "WHERE AGENDA_EVENTOS_ID = :ID AND EMPRESAS_ID = :EMPRESAS_ID");
    // For a serial of 0 or less the parameter gets no value, which stands for no pending reminder.
    if (ADataLembrete.serial() > 0) q.setDateTime("DATA_LEMBRETE", ADataLembrete);
    q.setInteger("ID", AAgenda_Id);
    q.setInteger("EMPRESAS_ID", AEmp_Cod);
    return q.execute() > 0;
}

namespace {
// The initialiser runs when the program loads and registers the class and its methods by name.
const bool registrado = [] {
    const auto& d = TfSMAgenda::DeclaracaoAgenda();
    RegistraCadastro<TfSMAgenda>(d);
    RegistraMetodos<TfSMAgenda> metodos(d.classe, [](auto& m) {
        m("UpdateAgenda", &TfSMAgenda::UpdateAgenda);
        m("AcceptAgenda", &TfSMAgenda::AcceptAgenda);
        m("CancelAgenda", &TfSMAgenda::CancelAgenda);
        m("DispensaLembrete", &TfSMAgenda::DispensaLembrete);
    });
    return true;
}();
} // namespace

} // namespace trandor::server
