// TEventoCTe: the CT-e event request. The event service fills the first item
// of Evento (cancellation, correction letter, EPEC, multimodal registration,
// service disagreement and its cancellation, GTV information, proof of
// delivery, failed delivery and their cancellations), GerarXML writes the
// eventoCTe document with the layout's field checks (problems become alert
// lines), and the caller signs infEvento and validates. Stored events (the
// request, the answer or the processed event) are read back with
// LerXMLFromString; LerFromIni fills the events from an INI text.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fiscal/core/fdlGerador.h"
#include "fiscal/core/fdlSignature.h"
#include "fiscal/cte/fdlEventoCTe.h"

namespace fisc::cte {

class EventoCTeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TInfEventoCollectionItem {
public:
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEvento RetInfEvento;
};
using TInfEventoCollection = TFiscObjectList<TInfEventoCollectionItem>;

class TEventoCTe {
public:
    // The request's own writer options (only ValidarInscricoes changes the
    // document: the GTV parties' state registrations are checked).
    struct TGeradorOpcoes {
        bool AjustarTagNro = true;
        bool NormatizarMunicipios = false;
        TdfeTagAssinatura GerarTagAssinatura = TdfeTagAssinatura::taSomenteSeAssinada;
        std::string PathArquivoMunicipios;
        bool ValidarInscricoes = false;
        bool ValidarListaServicos = false;
    };

    TEventoCTe() = default;
    TEventoCTe(const TEventoCTe&) = delete;
    TEventoCTe& operator=(const TEventoCTe&) = delete;

    TGerador Gerador;
    TGeradorOpcoes Opcoes;
    int64_t idLote = 0;
    TInfEventoCollection Evento;
    std::string Versao;  // "2.00", "3.00" or "4.00"
    std::string XML;     // the last text given to LerXMLFromString
    TVersaoCTe VersaoDF = TVersaoCTe::ve200;

    // Writes the request of the first event into Gerador.ArquivoFormatoXML
    // and stores its identifier in that event's Id; true when no alert was
    // recorded. The collection must hold at least one event.
    bool GerarXML();
    // Reads a stored event into a new item of Evento (always appended).
    bool LerXML(const std::string& CaminhoArquivo);
    bool LerXMLFromString(const std::string& AXML);
    // File name of the event: correction letter, cancellation and EPEC only.
    std::string ObterNomeArquivo(TdfeTpEvento tpEvento) const;
    // Replaces the events by those of the INI text; always true.
    bool LerFromIni(const std::string& AIniString, bool CCe = false);

    // Copies the items of another list.
    void AssignEvento(const TInfEventoCollection& de);

private:
    std::string DataHoraEvento(const TDataHoraFuso& dt, const std::string& uf) const;
    void CampoIE(const char* id, const std::string& ie, const std::string& uf, bool validar, bool aparar);
    void GerarDetEvento(const TInfEvento& ev);
};

} // namespace fisc::cte
