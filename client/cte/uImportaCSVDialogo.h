// The "Importação CSV" dialogs of the CT-e's document lists: the path of the
// file, a search button, a help text with the layout and examples, and
// "Importar", which appends the file's lines to the CT-e open in TfDmCTe
// (uImportaCSV.h). The dialog stays open and may import several files;
// refused lines are listed after each import.
#pragma once
#include <string>

#include "client/framework/uForEditPadrao.h"

class QFileDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace trandor::client {

class TfDmCTe;

class TfForEditCTeInfDocCSV : public TfForEditPadrao {
    Q_OBJECT
public:
    QLineEdit* Ed_CaminhoArqCSV = nullptr;
    QPushButton* BtProcura = nullptr;
    QPlainTextEdit* MemoAjuda = nullptr;
    QFileDialog* OpenDialog = nullptr;
    // The data module the rows go into (the program's unless a test sets another).
    TfDmCTe* Dm = nullptr;

    void Show() override;
    void Gravar() override;
    void BtProcuraClick();

protected:
    TfForEditCTeInfDocCSV(const std::string& titulo, const std::string& ajuda, bool nfe, QWidget* parent);
    void On_Create() override;

private:
    std::string titulo_;
    bool nfe_;
};

// NF-e keys (key; expected delivery date).
class TfForEditCTeInfDocNFeCSV : public TfForEditCTeInfDocCSV {
    Q_OBJECT
public:
    explicit TfForEditCTeInfDocNFeCSV(QWidget* parent = nullptr);
};

// Other documents (type; description; number; delivery date; issue date; value).
class TfForEditCTeInfDocOutrosCSV : public TfForEditCTeInfDocCSV {
    Q_OBJECT
public:
    explicit TfForEditCTeInfDocOutrosCSV(QWidget* parent = nullptr);
};

extern TfForEditCTeInfDocNFeCSV* fForEditCTeInfDocNFeCSV;
extern TfForEditCTeInfDocOutrosCSV* fForEditCTeInfDocOutrosCSV;

// Create, show modally and free the dialogs (the "Importação CSV" items).
void AbreImportacaoCSVNFe();
void AbreImportacaoCSVOutros();

} // namespace trandor::client
