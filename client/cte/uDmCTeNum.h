// TfDmCTeNum: the number pool of the company's CT-e as the management list
// shows it, and the voiding ("inutilização") at the authority of a number
// that will not be used, stored against its pool row.
//
// A voiding the authority registered but the server did not store is told
// to the user as such, its XML is kept in the company's voiding folder and
// the store is kept on disk to be repeated (TGravacoesPendentes). Under layout 4.00 the authority
// no longer takes voidings: the user is told so and nothing is sent.
#pragma once
#include "client/cte/uGravacoesPendentes.h"
#include "client/shell/uDmPadrao.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace trandor::client {

class TfDmCTe;
class TfDmDocumentoCTe;

// What differs between the number pools of the CT-e and of the CT-e OS.
struct TDocNumeracao {
    std::string sigla;            // "CT-e" in the messages
    std::string classe;           // server class of the pool
    std::string lista;            // its list method
    std::string gravaInutilizado; // its voiding store
    std::string chave;            // key of the pool row
    int modelo = 57;              // the dialog's default model
    std::string layoutGrade;      // grid layout name
    std::string titulo;           // list caption after "Listagem de "
};
const TDocNumeracao& NumeracaoCTe();
const TDocNumeracao& NumeracaoCTeOS();

class TfDmCTeNum : public TfDmPadrao {
public:
    // The voiding uses the CT-e module's component (fDmCTe when null).
    explicit TfDmCTeNum(TfDmCTe* dmCTe = nullptr);
    // The pool of another document of the family: its module's component,
    // configured and given its certificate by the two operations.
    TfDmCTeNum(TfDmDocumentoCTe& doc, const TDocNumeracao& decl, std::function<bool()> configura,
               std::function<bool()> certificado);
    const TDocNumeracao& Decl;
    ~TfDmCTeNum() override;
    std::string NomeClasse() const override { return "TfDmCTeNum"; }

    std::shared_ptr<Dataset> FDMemTableCTeNum;

    // The whole pool of the company (0: the selected one), both environments.
    bool ConsultarCTe(int AEmp_Cod);
    void LimparDados();
    // Voids the numbers at the authority and stores each one against the pool row.
    bool InutilizarCTe(int ACTe_Id, int AAno, int ASerie, int AModelo, int ANumIni, int ANumFin,
                       const std::string& AMotivo);

    // Voidings registered by the authority whose store on the server failed,
    // kept on disk with the other pending stores.
    std::vector<TGravacoesPendentes::TGravacao> GravacoesPendentes() const { return pendentes_.Itens(); }
    bool RepeteGravacaoPendente();


private:
    TfDmDocumentoCTe* doc_;
    std::function<bool()> configura_, certificado_;
    TGravacoesPendentes pendentes_;
};

extern TfDmCTeNum* fDmCTeNum;

} // namespace trandor::client
