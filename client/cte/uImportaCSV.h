// CSV imports of the documents a CT-e carries: a file of NF-e keys (key;
// expected delivery date) and a file of other documents (type; description;
// number; expected delivery date; issue date; value) become new rows of the
// CT-e being edited in TfDmCTe, as if typed in the document editors; nothing
// goes to the server until the CT-e is saved.
//
// Entry points for the edit screen and the quick-entry wizard:
//   - ImportaCSVInfDocNFe / ImportaCSVInfDocOutros: the import itself (no dialog);
//   - AbreImportacaoCSVNFe / AbreImportacaoCSVOutros (uImportaCSVDialogo.h):
//     the "Importação CSV" dialogs.
//
// A line that cannot become a correct row is refused with its line number
// and reason, counted and shown, never written half-right nor skipped in
// silence: a blank line, an NF-e line without key or whose key is not the
// key of an NF-e or CT-e (44 digits, the model, the check digit), a date
// that is not a date, a value that is negative or not a number.
#pragma once
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "common/Currency.h"
#include "common/DateTime.h"
#include "platform/dataset/Dataset.h"

namespace trandor::client {

class TfDmCTe;

// One parsed line of the NF-e key file.
struct TInfDocNFe {
    std::string CHAVE_ACESSO;
    Date DATA_PREV_ENT;
};

// One parsed line of the other-documents file.
struct TInfDocOutros {
    std::string TIPO_DOC_ORIG_TXT;   // item caption: "Outros" or "Declaração"
    std::string DESCRICAO;
    std::string NUM_DOC;
    Date DATA_PREV_ENT;
    Date DATA_EMISS;
    Currency VAL_DOC;
};

struct TLinhaRecusada {
    int linha = 0;           // line number in the file, from 1
    std::string motivo;
};

template <class T>
struct TLeituraCSV {
    std::vector<T> registros;
    std::vector<TLinhaRecusada> recusadas;
};

// Takes the next field off `resto` (up to ";", which is consumed, or the
// whole rest), trimmed, accents and marks replaced, upper-cased. A line with
// fewer fields gives empty fields after its last one.
std::string PegaCampoCSV(std::string& resto);

// The files' lines parsed; `hoje` fills the dates left empty.
TLeituraCSV<TInfDocNFe> LeCSVInfDocNFe(std::istream& arquivo, Date hoje);
TLeituraCSV<TInfDocOutros> LeCSVInfDocOutros(std::istream& arquivo, Date hoje);

struct TResultadoImportacaoCSV {
    int gravados = 0;
    std::vector<TLinhaRecusada> recusadas;
};

// The file read and parsed (today fills the empty dates); raises when it
// cannot be read.
TLeituraCSV<TInfDocNFe> LeArquivoCSVInfDocNFe(const std::filesystem::path& arquivo);
TLeituraCSV<TInfDocOutros> LeArquivoCSVInfDocOutros(const std::filesystem::path& arquivo);
// Appends the lines to FDMemTableCTeInfDocNFe / FDMemTableCTeInfDocOutros
// under the CT-e open in `dm`; answers the rows written. Raises when a row
// cannot be written (the rows written before stay).
int GravaCSVInfDocNFe(TfDmCTe& dm, const std::vector<TInfDocNFe>& registros);
int GravaCSVInfDocOutros(TfDmCTe& dm, const std::vector<TInfDocOutros>& registros);

// Both steps.
TResultadoImportacaoCSV ImportaCSVInfDocNFe(TfDmCTe& dm, const std::filesystem::path& arquivo);
TResultadoImportacaoCSV ImportaCSVInfDocOutros(TfDmCTe& dm, const std::filesystem::path& arquivo);

// The first negative key (-1, -2, …) the table does not hold yet: the
// temporary key of a row made on the client (the server gives the real one).
int ProximoIdNegativoCTe(platform::dataset::Dataset& tabela, const std::string& chave);

// "N linha(s) recusada(s):" followed by one line per refused line.
std::string TextoRecusadas(const std::vector<TLinhaRecusada>& recusadas);

} // namespace trandor::client
