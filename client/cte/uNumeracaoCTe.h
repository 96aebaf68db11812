// The first number of a company that never issued a CT-e: the wizard
// TfForEditCTeConfigNum (start at 1, or after the last number the company
// issued elsewhere) and the check every new CT-e runs before its edit
// screen opens (VerificaNumeracaoCTe).
#pragma once
#include "client/cte/uDmDocumentoCTe.h"
#include "client/framework/uForLayoutCtrl.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace trandor::client {

class TfDmCTe;
class TRadioGroup;

class TfForEditCTeConfigNum : public TfForLayoutCtrl {
    Q_OBJECT
public:
    explicit TfForEditCTeConfigNum(QWidget* parent = nullptr);
    // The same wizard for another document's pool (its page title and text).
    TfForEditCTeConfigNum(const QString& titulo, const QString& texto, QWidget* parent = nullptr);

    QLabel* Titulo = nullptr;
    QPlainTextEdit* Texto = nullptr;
    TRadioGroup* RgOpcao = nullptr;   // the object is named "RgOpção"
    QSpinBox* Ed_UltimoNumero = nullptr;
    QPushButton *BtVoltar = nullptr, *BtCancelar = nullptr, *BtFinalizar = nullptr;
    bool bConfigurou = false;

    void FormShow();
    void RgOpcaoPropertiesChange();
    // "&Cancelar": asks before giving up; "&Finalizar": configured.
    void Cancelar();
    void Finalizar();
    // The first free number the wizard's choice gives (1, or the last plus 1).
    int PrimeiroNumero() const;

protected:
    void showEvent(QShowEvent* e) override;
};

extern TfForEditCTeConfigNum* fForEditCTeConfigNum;

// True when a CT-e of the selected company can be numbered: the pool has a
// row of the current environment, or the wizard configured the first number
// and the server stored it.
bool VerificaNumeracaoCTe(TfDmCTe& dm);

// The same check for any document of the family with its own wizard (a
// TfForEditCTeConfigNum with the document's title and text) kept in its
// global variable.
template <class Wizard>
bool VerificaNumeracao(TfDmDocumentoCTe& dm, Wizard*& form)
{
    if (dm.VerificaUltimaNum())
        return true;
    bool r = false;
    try {
        CriaForm(form);
        ExibeAvisoEspera("");
        ExibeFormModal(form);
        if (form->bConfigurou)
            r = dm.GravaNum_Disponivel(form->PrimeiroNumero()) && dm.VerificaUltimaNum();
    } catch (...) {
        LiberaForm(form);
        ExibeAvisoEspera("");
        throw;
    }
    LiberaForm(form);
    ExibeAvisoEspera("");
    return r;
}

} // namespace trandor::client
