// TfDmAverbacao: the client's data module of the cargo-insurance
// endorsements (averbações) of the selected company. It lists, loads,
// includes, edits, saves and deletes the endorsement records through
// TfSMAverbacao, and sends a record's document (the authorised CT-e or MDF-e
// XML) to the insurer with the endorsement component, ATM or ELT layout:
// the component set up for the company (environment, insurer layout and
// login, time zone by the company's state), the certificate checked for
// expiry, the send run off the user-interface thread, the insurer's errors
// shown one a line, or the endorsement number stored on the server.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/cte/uArquivosFiscais.h"
#include "client/shell/uDmPadrao.h"

namespace fisc::ane {
class TFiscANe;
}

namespace trandor::client {

// The time zone of the fiscal components by the company's state: AM, RR, RO,
// MT and MS "-04:00"; AC "-05:00"; the other states "-03:00"; none for
// anything else.
std::optional<std::string> FusoHorarioPorUF(const std::string& uf);

// The certificate's expiry against today: an expired one is refused with
// its box; fewer than 15 days left warn and the send goes on.
bool ConfereValidadeCertificadoANe(const std::string& arquivoPFX, const std::string& senha);

// What the endorsement reads of the company's settings.
struct TConfigANe {
    bool empresaEncontrada = false;
    bool temConfiguracao = false;
    std::string ambiente;   // caption of AMBIENTE_ID
    std::string layout;     // "ATM" or "ELT" (LAYOUT_SEGURADORA)
    std::string usuario, senha, codigo;   // the ATM login
    std::string cnpj, uf;   // the company's
};

class TfDmAverbacao : public TfDmPadrao {
public:
    TfDmAverbacao();
    ~TfDmAverbacao() override;
    std::string NomeClasse() const override { return "TfDmAverbacao"; }

    std::shared_ptr<Dataset> FDMemTableAverbacao;
    std::shared_ptr<Dataset> FDMemTableXML;
    fisc::ane::TFiscANe& FiscANe() { return *fiscANe_; }

    bool ConsultarAverbacao(int AEmp_Cod);
    bool ConsultarAverbacao_Detalhes(int AAverbacao_Id);
    bool ConsultarAverbacao_Detalhes_XML(int AAverbacao_Id);
    void Incluir() override;
    void Modificar(int aid) override;
    bool Gravar() override;
    bool Excluir(int aid) override;
    bool Localiza(int aid) override;
    void Cancelar() override;
    void LimparDados();

    void EmitirAverbacao(int AAverbacao_Id);
    bool TransmitirANe(int AAverbacao_Id);
    bool ConfigFISC_ANe();
    bool LoadCertificado_ANe();
    bool BuscaXML_Autorizado_CTe(int ACTeNum_Id);
    bool BuscaXML_Autorizado_MDFe(int AMDFeNum_Id);

    // The company's settings (the server's unless a test sets others).
    std::function<bool(TConfigANe&)> LeConfigANe;
    // The certificate and CA of the program (ArqLogin.ini unless a test sets others).
    std::function<bool(TConfigFiscCTe&)> LeConfigFiscal;
    // The configuration last applied (what the send uses).
    const TConfigANe& ConfigAplicada() const { return config_; }

private:
    bool consulta(const char* metodo, int id);
    bool buscaXML(const char* metodo, int id, const char* erro);
    bool leConfigServidor(TConfigANe& c);

    std::unique_ptr<fisc::ane::TFiscANe> fiscANe_;
    TConfigANe config_;
};

// The module the screens use (made on first use).
TfDmAverbacao& DmAverbacao();
extern TfDmAverbacao* fDmAverbacao;

} // namespace trandor::client
