// The screens of the CT-e number pool: the management list
// TfForListCTeGerenciamento (coloured by the pool letter, "Inutilizar" on
// the numbers that may still be voided) and the voiding dialog
// TfForEditCTeInutilizar, which voids exactly the selected number.
#pragma once
#include <functional>
#include "client/cte/uDBGridCTe.h"
#include "client/framework/uForEditPadrao.h"
#include "client/framework/uForListPadrao.h"
#include "client/cte/uDmCTeNum.h"

#include <memory>
#include <string>
#include <vector>

class QPlainTextEdit;
class QSpinBox;

namespace trandor::client {

// The pool list, coloured by the pool letter.
class TDBGridCTeGerenciamento : public TDBGridCTeDecl {
public:
    TDBGridCTeGerenciamento(platform::dataset::Dataset* ds, TGridDBView* view, const TDocNumeracao& doc = NumeracaoCTe());
    static const TDeclGridCTe& Declaracao(const TDocNumeracao& doc = NumeracaoCTe());
    std::optional<std::pair<QColor, QColor>> ColunaGetContentStyle(int linhaDataset) override;
};

class TfForListCTeGerenciamento : public TfForListPadrao {
    Q_OBJECT
public:
    explicit TfForListCTeGerenciamento(TfDmCTeNum* dm = nullptr, QWidget* parent = nullptr);
    ~TfForListCTeGerenciamento() override;

    TNavBarItem* nbiInutilizar = nullptr;
    TfDmCTeNum& Dm() const { return *dm_; }

    void On_Create() override;
    void Show() override;
    void On_Close() override;
    void On_Destroy() override;
    void ApplicationEventsIdle() override;
    void Inutilizar();

private:
    TfDmCTeNum* dm_;
    std::unique_ptr<TDBGridCTeGerenciamento> grade_;
};

class TfForEditCTeInutilizar : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditCTeInutilizar(TfDmCTeNum* dm = nullptr, QWidget* parent = nullptr);

    QSpinBox *edAno = nullptr, *edSerie = nullptr, *edModelo = nullptr, *edNumIni = nullptr, *edNumFin = nullptr;
    QPlainTextEdit* memoMotivo = nullptr;

    void Show() override;
    void On_Create() override;
    void On_Close() override;
    void Gravar() override;
    void SetaValorDefault() override;

private:
    TfDmCTeNum* dm_;
};

// The main window's "Gerenciamento de Numerações".
void RegistraGerenciamentoCTe();
// The same for another document of the family (its own pool module).
void RegistraGerenciamento(const std::string& acao, std::function<TfDmCTeNum*()> modulo);

} // namespace trandor::client
