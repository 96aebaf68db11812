// The editors of the CT-e's detail rows: collection orders, components of
// the service value, previous documents with their invoices, duplicates,
// transported invoices and other documents, remarks, cargo quantities and
// new vehicles. Each is a declaration on the register engine's detail-row
// editor: it adds or changes one row of a detail table of the CT-e data
// module (a new row gets the first free negative key and its parent's key)
// and never talks to the server; the CT-e carries the rows when it is saved.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <string>

#include "client/cte/uDBGridCTe.h"
#include "client/registers/uDeclCadastro.h"
#include "platform/dataset/Dataset.h"

class QWidget;

namespace trandor::client {

class TfDmCTe;
class TfFrListPadrao;

const TDeclEdicao& DeclCTeOrdemColeta();
const TDeclEdicao& DeclCTeCompValPrest();
const TDeclEdicao& DeclCTeDocAnt();
const TDeclEdicao& DeclCTeDocAntNF();
const TDeclEdicao& DeclCTeDocAntNFe();
const TDeclEdicao& DeclCTeFatDup();
const TDeclEdicao& DeclCTeInfDocNF();
const TDeclEdicao& DeclCTeInfDocNFe();
const TDeclEdicao& DeclCTeInfDocOutros();
const TDeclEdicao& DeclCTeObsCont();
const TDeclEdicao& DeclCTeObsFisco();
const TDeclEdicao& DeclCTeQuantCarga();
const TDeclEdicao& DeclCTeTranspVeic();

// Where a new row of a detail table takes its parent key from.
struct TPaiDetalheCTe {
    std::string campo;                              // the parent key's column ("CONHECIMENTO_ID", "DOCANT_ID", …)
    platform::dataset::Dataset* tabela = nullptr;   // the parent table (its current row)
};

// Opens the editor of a row of `tabela`: a new row (editar false) or the
// current one, with "Gravar" only when `permitido`. Errors are reported
// ("Erro inesperado. Contate a Quorvel Sistemas") and the editor is freed.
void AbreEditorDetalheCTe(const TDeclEdicao& decl, platform::dataset::Dataset& tabela, const TPaiDetalheCTe& pai,
                          bool editar, bool permitido);

// "Deletar" of a list of detail rows: refused with "Não é permitido excluir
// este registro!" when not `permitido`; otherwise, after the question, the
// selected rows one by one through `exclui`, stopping at the first refusal.
void ExcluiDetalhesCTe(TfFrListPadrao& lista, const std::function<bool(int id)>& exclui, bool permitido);

// Binds a list of detail rows: "Incluir" and "Editar" open the row's editor,
// "Deletar" runs ExcluiDetalhesCTe; `permitido` is asked at each click.
void LigaListaDetalheCTe(TfFrListPadrao& lista, platform::dataset::Dataset& tabela, const TDeclEdicao& decl,
                         TPaiDetalheCTe pai, std::function<bool(int id)> exclui, std::function<bool()> permitido);

// The lists of detail rows inside a detail editor, one tab each: the rows
// of `tabela` under the editor's row (`pai`), shown through the declared
// column set, edited by `decl`, deleted by `exclui`; they follow the
// editor's permission.
struct TListaDoEditor {
    const char* nome;       // the list frame's name (also the editor's registered widget)
    const char* aba;        // the tab's caption
    const TDeclEdicao& decl;
    std::shared_ptr<platform::dataset::Dataset> tabela;
    const TDeclGridCTe& grade;
    std::function<bool(int id)> exclui;
};
void MontaListasNoEditor(TfForEditCadastro& f, const char* nomeAbas, const std::vector<TListaDoEditor>& listas,
                         const TPaiDetalheCTe& pai);

// "Importação CSV" of the NF-e and other-document lists: the import dialog
// over the CT-e being edited; errors are reported and go no further.
void ExecutaImportaCSV(void (*abre)());

// The type of measure of a cargo-quantity unit by its code ("00" METROS
// CUBICOS … "05" VOLUMES); empty for any other code.
std::string TipoMedidaPorCodigo(const std::string& codigo);

} // namespace trandor::client
