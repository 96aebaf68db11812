// TfDmPg_Oper_MDFe: the client's data module of the payment of the transport
// operation (MDF-e event 110116). It holds the company's payment events and
// one event with its payment groups (each with its components and
// instalments) and its registered XML, loads and saves them on the server
// (TfSMPg_Oper_MDFe), deletes groups, components and instalments, builds
// the event from the stored record, transmits it through the MDF-e data
// module's component and prints it on the MDF-e event template.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "client/shell/uDmPadrao.h"

namespace fisc::mdfe {
class TFiscMDFe;
}

namespace trandor::client {

class TfDmMDFe;
class TFontesCTe;

class TfDmPg_Oper_MDFe : public TfDmPadrao {
public:
    // Works with the MDF-e module `mdfe` (the program's fDmMDFe when null).
    explicit TfDmPg_Oper_MDFe(TfDmMDFe* mdfe = nullptr);
    ~TfDmPg_Oper_MDFe() override;
    std::string NomeClasse() const override { return "TfDmPg_Oper_MDFe"; }

    std::shared_ptr<Dataset> FDMemTablePg_Oper_MDFe, FDMemTablePg_Oper_InfPag, FDMemTablePg_Oper_Comp,
        FDMemTablePg_Oper_InfPrazo, FDMemTablePg_Oper_MDFe_XML;

    bool ConsultarPg_Oper_MDFe(int AEmp_Cod);
    bool ConsultarPg_Oper_MDFe_Detalhes(int APg_Oper_MDFe_Id);
    void ConfiguraDetalhes();
    void LimparDados();

    void Incluir() override;
    void Modificar(int aid) override;
    void Cancelar() override;
    bool Gravar() override;
    bool Excluir(int aid) override;
    bool Excluir_Pg_Oper_InfPag(int APg_Oper_InfPag_Id);
    bool Excluir_Pg_Oper_Comp(int APg_Oper_Comp_Id);
    bool Excluir_Pg_Oper_InfPrazo(int APg_Oper_InfPrazo_Id);

    // Adds the event of the loaded record to the component's event list
    // (false when the company cannot be loaded: nothing is added).
    bool MontaEvento(fisc::mdfe::TFiscMDFe& fisc, TFontesCTe& fontes, int nSeqEvento = 1);
    // nSeqEvento of the next payment event of the MDF-e of the key (the
    // highest registered plus one); 0 when the server cannot tell.
    int ProximaSequencia(const std::string& chave);
    void EmitirPg_Oper_MDFe(int APg_Oper_MDFe_Id);
    void ImpEvento(int APg_Oper_MDFe_Id);

    TfDmMDFe& DmMDFe() const { return *mdfe_; }

private:
    bool excluiPagamento(const std::string& metodo, Dataset& tabela, const char* chave, int id);
    void imprime(int id);
    TfDmMDFe* mdfe_ = nullptr;
};

extern TfDmPg_Oper_MDFe* fDmPg_Oper_MDFe;

} // namespace trandor::client
