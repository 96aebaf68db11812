// TfForSelecionaImpNFe: the dialog between loading NF-e files and creating
// CT-e. One grid row per loaded NF-e (number, key, date, emitter, recipient,
// weight, value); the user ticks the NF-e to import and may ask for one CT-e
// per sender and recipient pair. NF-e whose key a CT-e of the company
// already references are hidden until "Visualizar Todos os XML carregados"
// is ticked, then shown in red; ticking one asks for confirmation. A key
// whose check failed is treated as possibly used: always listed in red, and
// ticking it asks the same question.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "client/framework/uForQuorvel.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace fisc::nfe {
class TNotasFiscais;
struct TNFe;
} // namespace fisc::nfe

namespace trandor::client {

// What the server says of an NF-e key.
enum class TChaveGravada { Nao, Sim, Incerta };

class TfForSelecionaImpNFe : public TfForQuorvel {
    Q_OBJECT
public:
    explicit TfForSelecionaImpNFe(QWidget* parent = nullptr);

    QTableWidget* StringGrid = nullptr;
    QCheckBox* Cb_Visualizar = nullptr;
    QCheckBox* Cb_AgruparNFe = nullptr;
    QPushButton* BitBtn1 = nullptr;   // "&Cancelar"
    QPushButton* BitBtn2 = nullptr;   // "&Importar"
    bool AgrupaNFe = false;

    // The loaded NF-e and the key test (the server's, set by the import).
    const fisc::nfe::TNotasFiscais* Notas = nullptr;
    std::function<TChaveGravada(const std::string& chave)> ChaveGravada;

    void StringGrid_Cabecalho();
    void StringGrid_Limpa();
    // Adds the row of the NF-e at `indice` (column 8 "S" when recorded or unsure).
    void AdicionaLinha(int indice, const fisc::nfe::TNFe& nf, bool gravada);
    // Refills the grid from Notas: NF-e not recorded, and the recorded ones
    // when Cb_Visualizar is ticked; every tick is cleared.
    void Cb_VisualizarClick();
    // The toggle of a row's tick (click on column 0 or Space).
    void SelecionaLinha(int linha);
    // The header's tick cell: ticks or unticks every row not marked "S".
    void StringGridFixedCellClick();
    void BitBtn2Click();

    bool Marcada(int linha) const;
    bool Vermelha(int linha) const;
    // Indexes (column 9) of the ticked rows, top down.
    std::vector<int> Selecionadas() const;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void texto(int linha, int coluna, const QString& t);
    bool todosMarcados_ = false;
};

} // namespace trandor::client
