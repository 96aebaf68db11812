// TfSMAgenda: the events of the company agenda (AGENDA_EVENTOS) that the
// client's scheduler shows. A save takes the event rows of the body's array
// members (or, when the body has none, the body itself as one event row) and
// stores each as an insert or an update, by POST or PUT alike. Deleting the
// pattern of a recurring event deletes its deleted and changed occurrences
// (the rows whose ID_PARENTE it is) with it. A dismissed or snoozed reminder
// is kept in the event's DATA_LEMBRETE.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMAgenda : public TfSMCadastro {
public:
    TfSMAgenda();
    static const DeclaracaoCadastro& DeclaracaoAgenda();
    void UpdateAgenda();
    void AcceptAgenda(int AAgenda_Id);
    // DELETE Agenda/{AEmp_Cod}/{AAgenda_Id}: the event and the rows of its series.
    void CancelAgenda(int AEmp_Cod, int AAgenda_Id);
    // GET DispensaLembrete/{AEmp_Cod}/{AAgenda_Id}/{ADataLembrete}: the moment
    // from which the event's next reminder shows (a day serial; 0 or less:
    // none pending). False when the company has no such event.
    bool DispensaLembrete(int AEmp_Cod, int AAgenda_Id, trandor::DateTime ADataLembrete);

private:
    void Grava();
};

} // namespace trandor::server
