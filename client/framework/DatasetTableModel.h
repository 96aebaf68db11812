// The one table model of the client: shows a dataset's visible rows to Qt
// views, one column per declared field, following the dataset's change
// notifications (the original's data links). Cells are formatted by the
// column's data kind (masks, decimals) the way the grids of the system show them.
#pragma once
#include "common/uQuorvelTipos.h"
#include "platform/dataset/Dataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trandor::client {

// Display text of a dataset value (dates "DD/MM/YYYY", money with a comma).
QString TextoDoValor(const platform::dataset::Value& v);
// The value as a QVariant of its natural kind (numbers stay numbers), for sorting.
QVariant VarianteDoValor(const platform::dataset::Value& v);
// The cell text of a value shown with a data kind (Part of the grid rules:
// decimals for the real kinds, masks for plate, postal code, CPF and CNPJ).
QString FormataPorTipo(const platform::dataset::Value& v, TTipoDado tipo);

class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Coluna {
        std::string campo;
        QString titulo;
        TTipoDado tipo = tdNenhum;
        TAlinhamento alinhamento = ta_Esquerda;
    };
    // Colour of a row (background, text); empty for the view's own.
    using EstiloLinha = std::function<std::optional<std::pair<QColor, QColor>>(int linhaDataset)>;

    explicit DatasetTableModel(QObject* parent = nullptr);
    ~DatasetTableModel() override;

    void setDataset(platform::dataset::Dataset* ds);
    platform::dataset::Dataset* dataset() const { return ds_; }

    // Without declared columns every field of the dataset is a column.
    void setColunas(std::vector<Coluna> colunas);
    const std::vector<Coluna>& colunas() const { return colunas_; }
    void setEstiloLinha(EstiloLinha estilo) { estilo_ = std::move(estilo); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    // The value of a cell (NULL when out of range or the field is missing).
    platform::dataset::Value valor(int linha, int coluna) const;
    std::string campoDaColuna(int coluna) const;
    // Row of the view that is the dataset's current row (-1 when none).
    int linhaCorrente() const;
    // Moves the dataset's cursor to a row of the model.
    void posiciona(int linha);

signals:
    void cursorMudou(int linha);

private:
    void aoMudar(platform::dataset::Dataset::Change c);
    void recalculaIndices();
    int indiceCampo(int coluna) const;

    platform::dataset::Dataset* ds_ = nullptr;
    int assinatura_ = -1;
    std::vector<Coluna> colunas_;
    std::vector<int> indices_;
    EstiloLinha estilo_;
    bool posicionando_ = false;
};

} // namespace trandor::client
