// TfDmCTe_Comp_Entrega: the proofs of delivery of the company's CT-e. A
// proof is a record of its own (when, to whom, where, and a picture taken
// at the delivery, uploaded apart from the record) until the user transmits
// it as the proof-of-delivery event, whose hash is taken over the picture
// and the access key; it can then be cancelled by its own event. Each
// registered event's XML is stored beside the proof and printed over the
// DACTE event template.
#pragma once
#include "client/shell/uDmPadrao.h"

#include <memory>
#include <string>

namespace trandor::client {

class TfDmCTe;

class TfDmCTe_Comp_Entrega : public TfDmPadrao {
public:
    // The events go through the CT-e module's component (fDmCTe when null).
    explicit TfDmCTe_Comp_Entrega(TfDmCTe* dmCTe = nullptr);
    ~TfDmCTe_Comp_Entrega() override;
    std::string NomeClasse() const override { return "TfDmCTe_Comp_Entrega"; }

    std::shared_ptr<Dataset> FDMemTableCTe_Comp_Entrega, FDMemTableCTe_Comp_Entrega_Xml;

    bool ConsultarCTe_Comp_Entrega(int AEmp_Cod);
    void ConfiguraDetalhes();
    bool Localiza(int aid) override;
    void Incluir() override;
    void Modificar(int aid) override;
    void Cancelar() override;
    bool Gravar() override;   // the picture never travels in the record
    bool Excluir(int aid) override;
    // Uploads the picture (BMP bytes) of a stored proof through a file of
    // the temporary folder, removed afterwards.
    bool GravaImagem(int ACTe_Comp_Entrega_Id, const std::string& bmp);
    // The picture of the current proof (empty when it has none).
    std::string ImagemAtual();
    void EmitirCTe_Comp_Entrega(int ACTe_Comp_Entrega_Id);
    void CancelarCTe_Comp_Entrega(int ACTe_Comp_Entrega_Id);
    void ImpEvento(int ACTe_Comp_Entrega_Id);
    void ImpEventoCanc(int ACTe_Comp_Entrega_Id);
    void LimparDados();

private:
    void transmite(int id, bool cancelamento);
    void imprime(int id, const char* letra);
    TfDmCTe* dmCTe_;
};

extern TfDmCTe_Comp_Entrega* fDmCTe_Comp_Entrega;

} // namespace trandor::client
