// The company's fiscal-document settings ("Certificados"): environment,
// emission form, security library, the digital certificate (a PKCS#12 file
// of the certificate folder, picked from a list), the export folder, the
// quote validity, the insurer login and the backup interval, kept in its
// configuration row; and the computer's certificate folder, password and
// CA bundle, kept in ArqLogin.ini. With the folder and file fields and the
// certificate pick-list.
#pragma once
#include "client/framework/uForEditPadrao.h"
#include "client/framework/uForPnOpcoes.h"
#include "fiscal/core/FiscSSLCertificado.h"

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace trandor::client {

class TfFrComboDataset;
class TMaskEdit;

// A folder field ("Diretório") with the button that opens the folder dialog.
// The stored folder uses forward slashes.
class TfFrPesquisaDir : public QWidget {
    Q_OBJECT
public:
    explicit TfFrPesquisaDir(QWidget* parent = nullptr);
    QLineEdit* edDir = nullptr;
    QToolButton* BtPesquisaDir = nullptr;
    // The folder dialog, opened on a folder; empty when cancelled (tests put their own).
    std::function<QString(const QString&)> AbreDialogo;
    void BtPesquisaDirClick();
};

// A file field with the button that opens the file dialog.
class TfFrPesquisaArquivo : public QWidget {
    Q_OBJECT
public:
    TfFrPesquisaArquivo(const QString& filtro, QWidget* parent = nullptr);
    QLineEdit* edArquivo = nullptr;
    QToolButton* BtPesquisaArquivo = nullptr;
    // The file dialog, opened on a file; empty when cancelled (tests put their own).
    std::function<QString(const QString&)> AbreDialogo;
};

// The pick-list of the certificates a company may use.
class TfForSelecionaCertificado : public TfForPnOpcoes {
    Q_OBJECT
public:
    explicit TfForSelecionaCertificado(QWidget* parent = nullptr);
    QTableWidget* StringGrid = nullptr;
    TNavBarItem* nbiSelecionar = nullptr;
    // One row per certificate, in order.
    void Preenche(const std::vector<fisc::TDadosCertificado>& certificados);
    // The serial number of the current row (empty when none).
    std::string NumeroSerieSelecionado() const;
};

class TfForEditConfigCert : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditConfigCert(QWidget* parent = nullptr);

    TfFrPesquisaDir* FrXmlDir = nullptr;
    QCheckBox* cbExpPdf = nullptr;
    TfFrComboDataset* FrAmbiente = nullptr;
    TfFrComboDataset* FrSSLLib = nullptr;
    TfFrComboDataset* Fr_FormaEmissao = nullptr;
    QToolButton* BtPesquisaCert = nullptr;
    // The computer's certificate settings (ArqLogin.ini): the folder of the
    // PKCS#12 files, their password and the authorities' CA bundle.
    TfFrPesquisaDir* FrPastaCertificados = nullptr;
    QLineEdit* edSenhaCertificado = nullptr;
    TfFrPesquisaArquivo* FrArquivoCA = nullptr;
    QLineEdit* edNumSerie = nullptr;
    QLineEdit* edRazaoSocial = nullptr;
    TMaskEdit* edCnpj = nullptr;
    QLineEdit* edTipo = nullptr;
    QLineEdit* edDataVenc = nullptr;
    QLineEdit* edAutoridadeCert = nullptr;
    QSpinBox* Ed_DiasValOrcamento = nullptr;
    TfFrComboDataset* FrLayoutSeguradora = nullptr;
    QLineEdit* EdATM_Usuario = nullptr;
    QLineEdit* EdATM_Codigo = nullptr;
    QLineEdit* EdATM_Senha = nullptr;
    QSpinBox* Ed_DiasBackup = nullptr;

    // The certificates offered by the pick-list (by default those of the
    // folder and password typed on the screen).
    std::function<std::vector<fisc::TDadosCertificado>()> Certificados;

    void Incluir() override;
    void Modificar(int AID) override;
    void Carregar(int AID) override;
    void Gravar() override;
    void On_Close() override;
    void Show() override;
    void BtPesquisaCertClick();
    // Fills the six certificate fields (empty data: clears them).
    void MostraCertificado(const fisc::TDadosCertificado* c);
};

// Opens the working company's certificate settings.
void AbreConfigCert();

} // namespace trandor::client
