// TfDmCTeNum: the number pool of the company's CT-e as the management list
// shows it, and the voiding ("inutilização") at the authority of a number
// that will not be used, stored against its pool row.
//
// A voiding the authority registered but the server did not store is told
// to the user as such, its XML is kept in "XML/Inutilizacoes" and the store
// can be repeated (RepeteGravacaoPendente). Under layout 4.00 the authority
// no longer takes voidings: the user is told so and nothing is sent.
#pragma once
#include "client/shell/uDmPadrao.h"

#include <memory>
#include <string>
#include <vector>

namespace trandor::client {

class TfDmCTe;

class TfDmCTeNum : public TfDmPadrao {
public:
    // The voiding uses the CT-e module's component (fDmCTe when null).
    explicit TfDmCTeNum(TfDmCTe* dmCTe = nullptr);
    ~TfDmCTeNum() override;
    std::string NomeClasse() const override { return "TfDmCTeNum"; }

    std::shared_ptr<Dataset> FDMemTableCTeNum;

    // The whole pool of the company (0: the selected one), both environments.
    bool ConsultarCTe(int AEmp_Cod);
    void LimparDados();
    // Voids the numbers at the authority and stores each one against the pool row.
    bool InutilizarCTe(int ACTe_Id, int AAno, int ASerie, int AModelo, int ANumIni, int ANumFin,
                       const std::string& AMotivo);

    // Voidings registered by the authority whose store on the server failed.
    struct TPendente {
        int numId = 0, numero = 0;
        std::vector<std::string> args;
    };
    const std::vector<TPendente>& GravacoesPendentes() const { return pendentes_; }
    bool RepeteGravacaoPendente();

    TfDmCTe& DmCTe() const { return *dmCTe_; }

private:
    bool grava(const TPendente& p);
    TfDmCTe* dmCTe_;
    std::vector<TPendente> pendentes_;
};

extern TfDmCTeNum* fDmCTeNum;

} // namespace trandor::client
