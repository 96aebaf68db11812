// TfSMAgenda: the events of the company agenda (AGENDA_EVENTOS) that the
// client's scheduler shows. A save takes the event rows of the body's array
// members (or, when the body has none, the body itself as one event row) and
// stores each as an insert or an update, by POST or PUT alike.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMAgenda : public TfSMCadastro {
public:
    TfSMAgenda();
    static const DeclaracaoCadastro& DeclaracaoAgenda();
    void UpdateAgenda();
    void AcceptAgenda(int AAgenda_Id);

private:
    void Grava();
};

} // namespace trandor::server
