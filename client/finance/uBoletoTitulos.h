// Bank slips of the receivables: the remittance form ("Remessas de Boletos")
// writes the CNAB file of the titles selected in the receivables list, with
// bank-slip numbers reserved on the server from the chosen number range; the
// return form ("Retorno") reads the bank's return file and settles the
// listed titles the bank reports as liquidated, each once. The lookups of
// registered billing, wallets and number ranges are registered here.
#pragma once
#include "client/framework/uForEditPadrao.h"
#include "platform/boleto/FiscBoleto.h"

#include <QStringList>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace trandor::client {

class TDateEdit;
class TfFrComboDataset;
class TfFrEditCombo;
class TfForListTitulos;

// The boleto object of the receivables data module: the component and the
// title being filled.
class TBoleto {
public:
    boleto::TFiscBoleto FiscBoleto;
    boleto::TFiscTitulo* Titulo = nullptr;
    std::string NomeArqRemessaCalc;
    // A new title in the component's list, made the current one.
    void NovoBoleto();
    // Completes the file name: ".rem" appended unless the name already ends in
    // it (case-sensitive; names of up to four characters always get it); a
    // blank name takes the bank's computed name, without folder.
    void MesclaNomeArqRemessa();
};

TBoleto& BoletoReceber();

class TfForEditRemessa : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditRemessa(TfForListTitulos* lista, QWidget* parent = nullptr);
    TfForListTitulos* Lista;
    TDateEdit* edDataProc = nullptr;
    TfFrComboDataset* FrLayout = nullptr;
    QLineEdit *edNomeArq = nullptr, *DirListBox_Destino = nullptr, *edNumeracaoUtilizada = nullptr,
              *edMsgLocalPag = nullptr;
    QPlainTextEdit *memoDescricao = nullptr, *memoMsgInstrucoes = nullptr;
    TfFrEditCombo *FrBanco = nullptr, *FrCobrReg = nullptr, *FrCarteira = nullptr, *FrFaixaNum = nullptr;
    // The file the last remittance wrote.
    std::string ArquivoGerado;

    void Show() override;
    void Gravar() override;
    // Builds the boletos of the selected titles and writes the file.
    bool GerarRemessa(int pLayoutId);
    void FaixaMudou();
};

class TfForEditRetorno : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditRetorno(TfForListTitulos* lista, QWidget* parent = nullptr);
    TfForListTitulos* Lista;
    TfFrEditCombo *FrCobrReg = nullptr, *FrCarteira = nullptr, *FrContaContab = nullptr, *FrCentro_Custos = nullptr;
    TDateEdit* edDataImp = nullptr;
    QPlainTextEdit* memoDescricao = nullptr;
    QLineEdit* DirListBox_PathArquivo = nullptr;
    QListWidget* FileListBox_NomeArq = nullptr;
    // Titles settled by the last return.
    std::vector<int> Baixados;

    void Show() override;
    void Gravar() override;
    bool GerarRetorno();
    void ListaArquivos();
};

void RegistraLookupsCobranca();

} // namespace trandor::client
