// TfForEditAverbacao: the editor of one endorsement record ("Inclusão/Edição
// de Averbação de Documentos Eletrônicos"): date, type (CTe, NFe, MDFe),
// insurer and policy, and the endorsed document (number, key, its number
// record) chosen with the search button from the CT-e list (or the MDF-e
// list, through EscolheMDFe). TControlAverbacao binds the controls to the
// record of TfDmAverbacao. After a save it offers to send the record.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "client/framework/uForEditPadrao.h"
#include "platform/dataset/Dataset.h"

#include <optional>
#include <utility>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace trandor::client {

class TfDmAverbacao;
class TfForEditAverbacao;

// The document a search chose: its key in its own list, its number record,
// number and access key.
struct TDocumentoEscolhido {
    int id = 0;
    int numId = 0;
    int numero = 0;
    std::string chave;
};

// The controls of the editor bound to the fields of the record.
class TControlAverbacao {
public:
    explicit TControlAverbacao(TfForEditAverbacao& f) : f_(f) {}
    void CarregarDados();
    bool GravarDados();
    // The record's fields as the insurer needs them, in the order of the
    // form; the first failure is told (caption, rule, full stop) and focused.
    bool Validar();

private:
    TfForEditAverbacao& f_;
};

class TfForEditAverbacao : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditAverbacao(TfDmAverbacao* dm = nullptr, QWidget* parent = nullptr);
    ~TfForEditAverbacao() override;

    QDateEdit* edData = nullptr;
    QComboBox* FrTipo_Averbacao = nullptr;
    QComboBox* FrSeguradora = nullptr;
    QToolButton* BtProcuraSeguradora = nullptr;   // the insurers' register as a picker
    QLineEdit* Ed_Apolice = nullptr;
    QSpinBox* EdNumeroDoc = nullptr;
    QLineEdit* edChave = nullptr;
    QSpinBox* EdConhecimentoID = nullptr;
    QSpinBox* EdManifestoID = nullptr;
    QPushButton* BtProcura = nullptr;
    QPlainTextEdit* MemoXML = nullptr;

    // The CT-e picker (the program opens the CT-e list as a single-row
    // picker) and the MDF-e one (set by the MDF-e screens); nullopt: nothing chosen.
    std::function<std::optional<TDocumentoEscolhido>()> EscolheCTe;
    static std::function<std::optional<TDocumentoEscolhido>()> EscolheMDFe;
    // The stored authorised XML of a chosen MDF-e (set with EscolheMDFe): NUMERO below 1 = none.
    static std::function<std::pair<int, std::string>(int manifestoId)> XMLDoMDFe;

    void Incluir() override;
    void Modificar(int AID) override;
    void Gravar() override;
    void SetaValorDefault() override;
    void Show() override;
    void On_Close() override;
    void CarregarDados();
    void BtProcuraClick();
    // The insurers' register as a picker; the insurer picked (or registered there) is chosen.
    void BtProcuraSeguradoraClick();
    void SeguradoraAlterada();

    std::string TipoSelecionado() const;
    int IdSelecionado(const QComboBox* c) const;
    void SelecionaId(QComboBox* c, int id);
    TfDmAverbacao& Dm() { return *dm_; }

private:
    void carregaListas();
    TfDmAverbacao* dm_;
    std::unique_ptr<TControlAverbacao> control_;
    std::shared_ptr<platform::dataset::Dataset> seguradoras_;
};

} // namespace trandor::client
