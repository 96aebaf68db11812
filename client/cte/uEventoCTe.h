// What the correction letter and the proof of delivery share when they send
// an event of an authorised CT-e: the event filled with the company's data
// (environment by the company's configuration, CNPJ digits, the state's
// code as the receiving body), the send on a worker thread, and the print
// of a registered event over its CT-e, found by its access key.
#pragma once
#include <string>

#include "client/cte/uGravacoesPendentes.h"
#include "fiscal/core/fdlConversao.h"

namespace fisc::cte {
class TInfEvento;
}

namespace trandor::client {

class TfDmCTe;

// Empties the component's event list and CT-e collection and adds one event
// of the type for the key and sequence number; false (nothing added) when
// the selected company cannot be loaded.
bool NovoEventoCTe(TfDmCTe& dm, const std::string& chave, int nSeqEvento, fisc::TdfeTpEvento tipo);
// The event being filled (the first of the list).
fisc::cte::TInfEvento& EventoAtualCTe(TfDmCTe& dm);
// Loads the certificate and sends the event list; true when registered.
bool TransmiteEventoCTe(TfDmCTe& dm);
// The first event's result: status, reason, protocol, processed XML.
struct TRetornoEventoCTe {
    std::string chCTe, xMotivo, nProt, XML;
};
TRetornoEventoCTe RetornoEventoCTe(TfDmCTe& dm);
// After the authority registered an event of a CT-e (`r`, sent with the
// type and sequence number given): the event XML goes to the company's
// events folder first, under the name the component gives it
// ("<type><key><seq>-procEventoCTe.xml"), then to the
// server through a kept store (`g`, uGravacoesPendentes.h). A store the
// server does not take is offered again at once (`oque` says what was
// registered) and otherwise kept on disk, offered after the login and from
// the lists, and the user is told so plainly. True when the server stored it.
bool GuardaEventoRegistradoCTe(TfDmCTe& dm, fisc::TdfeTpEvento tipo, int nSeqEvento, const TRetornoEventoCTe& r,
                               const TGravacoesPendentes::TGravacao& g, const std::string& oque);
// The list's CT-e of the access key (the whole list of the company); 0 when none.
int CTeDaChave(TfDmCTe& dm, const std::string& chave);
// Prints the event XML over the stored authorised XML of the key's CT-e;
// nothing when the CT-e or its stored XML is not found.
void ImprimeEventoDaChave(TfDmCTe& dm, const std::string& chave, const std::string& xmlEvento);
// The same right after a registration: a print that fails is told as such,
// never as a failed transmission.
void ImprimeEventoRegistrado(TfDmCTe& dm, const std::string& chave, const std::string& xmlEvento);

} // namespace trandor::client
