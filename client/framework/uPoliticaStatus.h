// The one table of document-status policy shared by the lists of the fiscal
// documents (CT-e, CT-e OS and MDF-e): for each kind of document and status
// letter of its number record (`C_STATUS`), the actions the list offers for
// the focused row, whether the document opens read-only, the row colour and
// whether "Deletar" skips a selected row with that letter.
//
// How a list uses it:
//   const auto& p = PoliticaStatus(TTipoDocStatus::CTe, letra);
//   nbiEmitir->setEnabled(temLinhas && p.Permite(TAcaoStatus::Emitir));
//   nbiEdit->setText(!temLinhas || p.somenteLeitura ? "Visualizar" : "Editar");
//   if (PoliticaStatus(tipo, letraDaLinha).deleteIgnora) continue;   // delete loop
//   grid row colour: EstiloStatus(tipo, letra) (background, text) or none.
// Or, for a whole item at once: HabilitaAcao(tipo, temLinhas, letra, acao).
//
// The letter is compared after trimming blanks; an empty letter (a document
// that never received a number) and any letter the kind does not know take
// the kind's default row (not emitted: edit, emit, delete and export).
// Items not in the table ("Incluir", "Clonar", "Importar XML") follow the
// base list's rule (enabled while there are rows, or always) and are not
// decided here. A letter whose delete is disabled for the focused row is
// also skipped by the delete of a selection: a document that was emitted,
// cancelled, closed, emitted in contingency, denied ("G") or whose number
// may be in use at the authority is never deleted from a list.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QColor>

namespace platform::dataset {
class Dataset;
}

namespace trandor::client {

// The kinds of document whose lists follow the table.
enum class TTipoDocStatus { CTe, CTeOS, MDFe };

// The actions a list enables by the focused row's letter. Each list maps them
// to its own items: `Imprimir` is "DACTE" / "DACTE OS" / "DAMDFE",
// `ImprimirEvento` is "Imprimir Cancelamento" (CT-e, CT-e OS) or the MDF-e's
// event print (cancellation or closing), `GerarDerivado` the CT-e's
// complementary, voiding and substitute CT-e.
enum class TAcaoStatus : unsigned {
    Deletar = 1u << 0,
    Emitir = 1u << 1,
    Imprimir = 1u << 2,
    Cancelar = 1u << 3,
    ImprimirEvento = 1u << 4,
    Email = 1u << 5,
    Exportar = 1u << 6,
    Averbacao = 1u << 7,
    GerarDerivado = 1u << 8,
    Encerrar = 1u << 9,
    // "Consultar": asks the authority about a document whose number is in
    // use ("U") and stores what it answers.
    Consultar = 1u << 10,
};

// Row styles of the base data module (background colours).
enum class TEstiloLinha { Nenhum, VerdeLime, Vermelho, Azul, Cinza, Amarelo, Laranja, Roxo };

struct TPoliticaStatus {
    const char* letra;      // "" for the kind's default row
    unsigned acoes;         // TAcaoStatus bits enabled when the list has rows
    bool somenteLeitura;    // edit item reads "Visualizar", screen opens read-only
    TEstiloLinha estilo;    // row colour
    bool deleteIgnora;      // "Deletar" skips a selected row with this letter

    bool Permite(TAcaoStatus a) const { return (acoes & static_cast<unsigned>(a)) != 0; }
};

// The row of the table for the kind and letter (never fails: unknown letters
// take the default row).
const TPoliticaStatus& PoliticaStatus(TTipoDocStatus tipo, std::string_view letra);

// Whether the list enables the action: false without rows, else the table.
bool HabilitaAcao(TTipoDocStatus tipo, bool temLinhas, std::string_view letra, TAcaoStatus acao);

// Caption of the edit item: "Editar", or "Visualizar" without rows or for a
// read-only letter.
const char* CaptionEdicao(TTipoDocStatus tipo, bool temLinhas, std::string_view letra);

// Background of a row style (none for `Nenhum`).
std::optional<QColor> CorDoEstilo(TEstiloLinha estilo);

// (background, text) of a row of the kind with the letter, or none.
std::optional<std::pair<QColor, QColor>> EstiloStatus(TTipoDocStatus tipo, std::string_view letra);

// The delete of a document list: of the chosen ids, those whose row (found by
// `chave` in `lista`) has a letter the table does not skip are deleted with
// `exclui`; the first refusal is told ("Não foi possível excluir dados") and
// ends the loop.
void ExcluiDocumentos(TTipoDocStatus tipo, platform::dataset::Dataset& lista, const std::string& chave,
                      const std::vector<int>& ids, const std::function<bool(int)>& exclui);

} // namespace trandor::client
