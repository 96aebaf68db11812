// TfDmCTe_Carta_Correcao: the correction letters of the company's CT-e. A
// letter is a record of its own (the corrected fields as lines) until the
// user transmits it as the correction event; the registered event's XML is
// stored beside it and printed over the DACTE event template. A new letter
// of a key starts with the lines of the key's last letter.
#pragma once
#include "client/shell/uDmPadrao.h"

#include <memory>
#include <string>

namespace trandor::client {

class TfDmCTe;

class TfDmCTe_Carta_Correcao : public TfDmPadrao {
public:
    // The events go through the CT-e module's component (fDmCTe when null).
    explicit TfDmCTe_Carta_Correcao(TfDmCTe* dmCTe = nullptr);
    ~TfDmCTe_Carta_Correcao() override;
    std::string NomeClasse() const override { return "TfDmCTe_Carta_Correcao"; }

    // The letters (the list and the current letter), its lines and its XML rows.
    std::shared_ptr<Dataset> FDMemTableCTe_Carta_Correcao, FDMemTableCTe_Carta_Correcao_Det,
        FDMemTableCTe_Carta_Correcao_Xml;

    bool ConsultarCTe_Carta_Correcao(int AEmp_Cod);
    void ConfiguraDetalhes();
    bool Localiza(int aid) override;
    void Incluir() override;
    void Modificar(int aid) override;
    void Cancelar() override;
    bool Gravar() override;
    bool Excluir(int aid) override;
    bool Excluir_CTe_Carta_Correcao_Det(int ACarta_Corr_Det_Cte_Id);
    // Copies the lines of the key's last letter into the new letter.
    void CarregaCartaEmitida(const std::string& A_ChaveAcesso);
    // Appends a line to the current letter (negative key until saved).
    void NovaLinha(int campoCorrId, const std::string& descricao, int numItem, const std::string& valor);
    // What the current line changes, from its field item: the description
    // (DESCRICAO, kept when the line has one), the group (GRUPO_ALTERADO,
    // the item's CTE_LEGENDA) and the field (CAMPO_ALTERADO, its CAPTION).
    // Every line of the current letter with CompletaLinhas.
    void CompletaLinha();
    void CompletaLinhas();
    void Emitir(int ACTe_Carta_Correcao_Id);
    void ImpEvento(int ACTe_Carta_Correcao_Id);
    void LimparDados();

    TfDmCTe& DmCTe() const { return *dmCTe_; }

private:
    // Fills the event's corrections from the letter's lines (a line whose
    // field item is not found is left out).
    void preencheCorrecoes();
    TfDmCTe* dmCTe_;
};

extern TfDmCTe_Carta_Correcao* fDmCTe_Carta_Correcao;

} // namespace trandor::client
