// Bank slips of the receivables: the remittance form ("Remessas de Boletos")
// writes the CNAB file of the titles selected in the receivables list, with
// bank-slip numbers reserved on the server from the chosen number range, and
// records on each title its number, wallet and remittance (a title already
// sent goes again, with the same number, only when the user asks); the
// return form ("Retorno") reads the bank's return file and has the server
// settle, by the number the bank reports, what the bank says was paid, then
// shows (and prints) what happened to each paid line. The lookups of
// registered billing, wallets and number ranges are registered here.
#pragma once
#include "client/framework/uForEditPadrao.h"
#include "platform/boleto/FiscBoleto.h"

#include <QStringList>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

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
    // Builds the boletos of the selected titles and writes the file; false
    // also when the user answered "Não" and nothing was left to send
    // (`Desistiu`: then nothing is reported).
    bool GerarRemessa(int pLayoutId);
    bool Desistiu = false;
    void FaixaMudou();
    // The chosen bank's registered billing in the chosen layout.
    void EscolheCobrancaDoBanco();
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

    // What the last return did, each paid line described by its line of the
    // file, its "nosso número", its document, the amount paid and, for a
    // title found, the bank's fee (the company's expense).
    struct TResultadoRetorno {
        std::vector<std::string> Baixados, Parciais, JaBaixados, NaoEncontrados, Recusados;
        int SemPagamento = 0;   // lines of the file that report no payment (entries, rejections, write-offs)
        Currency Tarifas;       // the bank's fees of the titles found
        std::string Arquivo;
        std::string Texto() const;
    } Resultado;

    void Show() override;
    void Gravar() override;
    bool GerarRetorno();
    void ListaArquivos();
};

// The summary of a return ("Resultado do Retorno"), with "Imprimir" and "Fechar".
class TfForResultadoRetorno : public QDialog {
    Q_OBJECT
public:
    explicit TfForResultadoRetorno(const std::string& texto, QWidget* parent = nullptr);
    QPlainTextEdit* Memo = nullptr;
    QPushButton *BtImprimir = nullptr, *BtFechar = nullptr;
    // Prints the summary on `printer`.
    void Imprime(QPrinter& printer) const;
};

void RegistraLookupsCobranca();

} // namespace trandor::client
