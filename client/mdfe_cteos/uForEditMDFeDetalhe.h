// The sub-record editors of the MDF-e edit screen: one modal editor class
// (TfForEditMDFeDetalhe) declared per sub-record with its table, key,
// parent, title, editors, bindings and rules (TControlMDFeDetalhe). A new
// row is appended to the data module's table at once with the first free
// negative key and its parent's key, kept in edit while the editor is
// open, and removed again when the editor closes without a successful save.
// The payment editor nests the lists of its components and instalments.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Currency.h"

#include "client/framework/uControlModelo.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uForEditPadrao.h"

#include <nlohmann/json.hpp>

class QFormLayout;

namespace trandor::client {

class TfDmMDFe;
class TfFrListPadrao;
class TfForListPadrao;
class TDBGridCTeDecl;
class TfForEditMDFeDetalhe;


class TControlMDFeDetalhe : public TControlModelo {
public:
    TControlMDFeDetalhe(QWidget* owner, platform::dataset::Dataset* ds) : TControlModelo(owner, ds) {}
    // The bindings by field name.
    std::map<std::string, TControlBase*> B;
    TControlBase* Liga(const std::string& campo, const QString& caption, QWidget* editor);
    TControlBaseTipoPessoa* LigaPessoa(const std::string& campo, const QString& caption, QWidget* combo,
                                       QWidget* documento, const char* cnpj = "CNPJ", const char* cpf = "CPF");

protected:
    void CriaObjetos() override;
    bool Validar() override;
};

class TfForEditMDFeDetalhe : public TfForEditPadrao {
    Q_OBJECT
public:
    // `titulo` follows "Inclusão/Edição de "; the row's parent key comes from
    // the current row of `pai` (none for a table without parent).
    TfForEditMDFeDetalhe(const QString& titulo, platform::dataset::Dataset& tabela, std::string chave,
                         platform::dataset::Dataset* pai, std::string chavePai, QWidget* parent = nullptr);
    ~TfForEditMDFeDetalhe() override;

    platform::dataset::Dataset& Tabela;
    const std::string Chave;
    // The editors go here, one row each.
    QFormLayout* Campos = nullptr;
    std::unique_ptr<TControlMDFeDetalhe> Control;

    // The declaration: bindings, rules, fields set on a new row, writes after
    // the bindings (a document's values), the load of a row into the editors.
    std::function<void(TControlMDFeDetalhe&)> Declara;
    std::function<bool(TControlMDFeDetalhe&)> Regras;
    std::function<void(platform::dataset::Dataset&)> AoCriarLinha;
    std::function<void(platform::dataset::Dataset&)> AoGravar;
    std::function<void(platform::dataset::Dataset&)> AoCarregar;
    // Nested lists (the payment's components and instalments), enabled by PermitidoEditar.
    std::vector<TfFrListPadrao*> Listas;
    // Run when the editor is shown (the column sets of its lists).
    std::function<void()> AoMostrar;
    std::vector<std::unique_ptr<TDBGridCTeDecl>> Grades;

    void Incluir() override;
    void Modificar(int AID) override;
    void Gravar() override;
    void Show() override;
    void On_Close() override;
    // Removes the row made by Incluir when no save took it (idempotent).
    void Finaliza();

private:
    void criaControl();
    QString titulo_;
    platform::dataset::Dataset* pai_;
    std::string chavePai_;
    friend class TControlMDFeDetalhe;
    friend std::unique_ptr<TfForEditMDFeDetalhe> CriaEditorPagamento(TfDmMDFe&, QWidget*);
};

// Opens the editor of a sub-record: include (a new row) or modify the
// current row of its table, editable or not; freed when it closes.
void AbreFormEdicaoDetalhe(std::unique_ptr<TfForEditMDFeDetalhe> editor, bool modificar, bool permitido);

// The editors of the MDF-e's sub-records, by the name of their list:
// "InfPercurso", "InfMunicipiosC", "InfMunicipiosD", "InfDoc", "Seguro",
// "ValePedagio", "CIOT", "Pg_Oper_InfPag", "Pg_Oper_Comp", "Pg_Oper_InfPrazo".
std::unique_ptr<TfForEditMDFeDetalhe> CriaEditorMDFe(const std::string& nome, TfDmMDFe& dm,
                                                     QWidget* parent = nullptr);

// The items of a list of sub-records: "Incluir" and "Editar" open the
// editor named `editor` (editing with the owner's permission), "Deletar"
// deletes the selected rows through `exclui`.
void LigaListaDetalhe(QWidget* dono, TfFrListPadrao* lista, const std::string& editor, TfDmMDFe& dm,
                      std::function<bool()> permitido, std::function<bool(int)> exclui);

// "Deletar" of a list of sub-records: without permission the refusal; else,
// after the question, each selected key (grid column 0) in selection order
// until the first that fails.
void ExcluiSelecionadosMDFe(TfFrListPadrao& lista, bool permitido, const std::function<bool(int)>& exclui);

// The rows chosen in a list screen shown for picking (check boxes, several
// rows), each as the JSON object of its row; empty when nothing was chosen.
std::vector<nlohmann::ordered_json> LinhasEscolhidas(TfForListPadrao& lista);

// A quantity row of a CT-e: the code of its unit ("01" KG, "02" TON, ...),
// its kind of measure ("PESO BRUTO") and the quantity.
struct TQuantidadeCTe {
    std::string unidade;
    std::string medida;
    trandor::Currency quantidade;
};
// The weight the quantity rows of a CT-e state, in kilograms (a row in TON
// times 1000): the sum of its rows of the gross weight ("PESO BRUTO") when
// it has any, else of the rows of the kind of its first row of weight, so
// that net and cubed weights are not added to the gross one. Rows in other
// units (M3, UNIDADE, ...) are no weight.
trandor::Currency PesoDasQuantidades(const std::vector<TQuantidadeCTe>& quantidades);
// The weight of a CT-e of the working company from its quantity rows, as the
// server holds them; 0 when it has none or cannot be read.
trandor::Currency PesoDoCTe(int64_t conhecimentoId);
// "Buscar Chave CT-e": one document of the current unloading municipality
// per chosen CT-e row (CHAVE_ACESSO, VAL_CARGA, and PESO_CARGA or, when the
// CT-e states no weight of its own, the weight of its quantity rows), with
// the next negative keys and an empty bar code.
// The payment institution or the bank of a payment group: paid through an
// IPEF, its CNPJ (valid); without one, through a bank, whose bank and agency
// are then required (the document takes one or the other).
bool ValidaIPEFOuBanco(TCustomValidador& v, TControlBase* cnpjIpef, TControlBase* banco, TControlBase* agencia);
// Whether a document of the manifest (any municipality) other than the row
// `exceto` holds the key.
bool ChaveNoManifesto(platform::dataset::Dataset& docs, const std::string& chave, int64_t exceto);
void BuscarChaveCTe(TfDmMDFe& dm, const std::vector<nlohmann::ordered_json>& ctes);
// The row's person as its list shows it, the way the server answers it for a
// stored row: into `campoTipo` the kind ("Fisica", "Jurídica") and into
// `campoDoc` the row's CPF or CNPJ (the fields `cpf` and `cnpj`), by its
// TIPO_PESSOA. A row made on the screen shows them at once, not only after the
// manifest is saved and opened again. Fields the table lacks (or null) are skipped.
void EscrevePessoaExibida(platform::dataset::Dataset& t, const char* campoTipo, const char* campoDoc,
                          const char* cnpj, const char* cpf);
// "Buscar Averbação": one insurance row of the manifest per chosen
// endorsement (SEGURADORA_ID, APOLICE, AVERBACAO), the insurer's CNPJ, name
// and, for an endorsement without policy, its policy from the register.
void BuscarAverbacao(TfDmMDFe& dm, const std::vector<nlohmann::ordered_json>& averbacoes);

} // namespace trandor::client
