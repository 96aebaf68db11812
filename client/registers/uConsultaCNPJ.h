// The CNPJ lookup of the register editors: a window with an embedded browser
// on the federal revenue's public CNPJ consultation, the CNPJ filled in; the
// user solves the page's captcha, the program submits the form, reads the
// registration receipt with a script shipped inside the program and copies
// name, trade name, opening date, e-mail, phone and main address into the
// editor. The consultation's address is a setting (ArqLogin.ini, section
// DADOS, CONSULTA_CNPJ_URL).
#pragma once
#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class QDateEdit;
class QLineEdit;
class QTimer;
class QToolButton;
class QWebEngineView;

namespace platform::dataset {
class Dataset;
}

namespace trandor::client {

class TMaskEdit;

struct TDadosCadastroEmpresa {
    std::string CNPJ, DataAbertura, NomeEmpresarial, NomeFantasia, Logradouro, Numero, Complemento, CEP, Bairro,
        Municipio, UF, Email, Fone, SituacaoCadastral, DataSituacaoCadastral;
};

// The receipt's fields from the JSON object the reading script makes;
// throws on a text that is not such an object.
TDadosCadastroEmpresa DadosDoJson(const std::string& json);

// The consultation's pages could not be reached (network, host, certificate).
inline constexpr const char* kMsgConsultaCNPJIndisponivel =
    "Serviço de consulta de CNPJ indisponível: verifique a conexão ou digite os dados da empresa.";
// The browser of the consultation ended before showing it.
inline constexpr const char* kMsgNavegadorCNPJ =
    "Não foi possível abrir o navegador da consulta de CNPJ: digite os dados da empresa.";

// The consultation's address ("https://" + host, no trailing slash).
std::string EnderecoConsultaCNPJ();

class TfConsultaCNPJ : public QDialog {
    Q_OBJECT
public:
    explicit TfConsultaCNPJ(QWidget* parent = nullptr);
    ~TfConsultaCNPJ() override;

    std::string vCNPJ;
    // The consultation's address (the setting by default).
    std::string Endereco;
    // How often the captcha is looked at.
    int IntervaloCaptchaMs = 3000;
    QWebEngineView* ChromiumW = nullptr;
    QTimer* TimerRetornoCaptcha = nullptr;

    // The receipt's data after the window closed; null when none was read.
    const TDadosCadastroEmpresa* DadosEmpresa() const { return dados_.get(); }
    std::string UrlSolicitacao() const;
    std::string UrlComprovante() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void aoCarregar(bool ok);
    void leComprovante();
    // Says what went wrong and closes the window with nothing read.
    void Falha(const char* texto);
    bool falhou_ = false;
    std::unique_ptr<TDadosCadastroEmpresa> dados_;
    bool iniciado_ = false;
};

// The glue between an editor's controls and the lookup window.
class TManipulaCNPJ {
public:
    TMaskEdit* _edDoc = nullptr;
    QToolButton* _BtPesquisar = nullptr;
    QLineEdit* _edNome = nullptr;
    QLineEdit* _edNomeFan = nullptr;
    QLineEdit* _edEmail = nullptr;
    TMaskEdit* _edTelefone = nullptr;
    QDateEdit* _edDataNasc = nullptr;
    // The party's address table (read when the lookup fills it).
    std::function<platform::dataset::Dataset*()> _EnderecoDb;
    // Runs the window (modal) and answers what it read; tests put their own.
    std::function<std::unique_ptr<TDadosCadastroEmpresa>(const std::string& cnpj)> Consulta;

    TManipulaCNPJ();
    TManipulaCNPJ(const TManipulaCNPJ&) = delete;
    TManipulaCNPJ& operator=(const TManipulaCNPJ&) = delete;
    // Binds the search button's click to the lookup.
    void Config(QObject* contexto);
    void Pesquisar();
    // Copies the receipt's data into the wired controls.
    void Preenche(const TDadosCadastroEmpresa& d);
    void PreencheEndereco(platform::dataset::Dataset& t, const TDadosCadastroEmpresa& d);
};

} // namespace trandor::client
