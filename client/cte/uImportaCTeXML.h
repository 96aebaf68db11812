// Import of CT-e and CT-e event XML files chosen by the user: every file is
// offered to the CT-e reader and to the event reader, the CT-e are sent to
// the server first and the events afterwards, whatever their order in the
// choice. A file that is neither, or that the server refuses, is counted
// and named in a message at the end; none is skipped silently. A file the
// server took while saying it did not check the signing certificate's chain
// (it has no CA bundle) is named in that message too, with the server's
// notice beside it. A server busy with other large imports is waited for
// (the request layer sends the file again, the wait notice saying so).
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace trandor::client {

class TfDmCTe;

struct TResultadoImportacaoCTe {
    int cteEnviados = 0;      // CT-e the server took
    int eventosEnviados = 0;  // events the server took
    // (file name, reason) of every file or document not imported.
    std::vector<std::pair<std::string, std::string>> recusados;
    // (file name, the server's notice) of every file imported with a notice
    // (a certificate taken by its CNPJ alone).
    std::vector<std::pair<std::string, std::string>> avisos;
};

// The file choice of the import (title, starting folder → chosen files,
// empty when cancelled). The program uses a file dialog; tests set their own.
extern std::function<std::vector<std::string>(const std::string& titulo, const std::string& pasta)>
    EscolheArquivosXML;

// "Importar XML do CT-e": reads the chosen files and sends them to the server.
TResultadoImportacaoCTe ImportarCTe(TfDmCTe& dm);

} // namespace trandor::client
