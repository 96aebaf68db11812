// TManipulaCEP: fills street, district, country, federal unit and
// municipality of a set of address controls from a postal code (CEP) through
// the postal-code web service. The service's address and access key are
// settings of the installation ("ArqLogin.ini", section CEP, keys URL and
// CHAVE_ACESSO); the service answers JSON with "resultado" ("0": not found),
// "tipo_logradouro", "logradouro", "bairro", "cidade" and "uf".
#pragma once
#include <QObject>
#include <QPointer>
#include <string>

class QLineEdit;

namespace trandor::client {

// The postal-code service out of reach: the user types the address.
inline constexpr const char* kMsgCEPIndisponivel = "Serviço de CEP indisponível: digite o endereço.";

class TfFrComboDataset;
class TfFrEditCombo;

struct TEnderecoCEP {
    std::string TipoLogradouro, Logradouro, Bairro, Municipio, UF;
};

class TManipulaCEP : public QObject {
    Q_OBJECT
public:
    explicit TManipulaCEP(QObject* parent = nullptr);
    QPointer<QLineEdit> _edCep, _edLogradouro, _edBairro, _edNumero, _edComplemento;
    QPointer<TfFrComboDataset> _cbUF;
    QPointer<TfFrEditCombo> _edCidade;
    QPointer<TfFrEditCombo> _edPais;

    // The lookup; a service error reaches the caller (the click reports it).
    void ProcuraCEPClick();

    // The addresses of a code; an empty list when the service knows none.
    static std::vector<TEnderecoCEP> BuscaCEP(const std::string& cep);
    // Service address and key (the program reads them from its settings; tests set a stub).
    static void SetServico(const std::string& url, const std::string& chave);
};

} // namespace trandor::client
