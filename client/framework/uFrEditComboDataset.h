// TfFrEditComboDataset: the type-ahead lookup: a text edit with a drop-down
// grid of the rows of a local table that match what the user types; Enter, a
// click or a double click picks one. The frame then holds the key of the row
// (KeyValue) and shows its display text. It can follow a field of another
// dataset and write the chosen key into it. The register lookup frame
// (TfFrEditCombo) builds on it.
#pragma once
#include "client/framework/DatasetTableModel.h"
#include "client/framework/uFrLayoutCtrl.h"

#include <QPointer>
#include <functional>
#include <memory>

class QLineEdit;
class QTableView;
class QToolButton;

namespace trandor::client {

enum TTipoPesq { tpParcialinicio, tpParcialMeio, tpParcialFim, tpExata };

class TfFrEditComboDataset : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrEditComboDataset(QWidget* parent = nullptr);
    ~TfFrEditComboDataset() override;

    QWidget* Panel1 = nullptr;
    QLineEdit* EdCombo = nullptr;
    QToolButton* BtProcura = nullptr;
    QToolButton* BtEdicao = nullptr;

    std::shared_ptr<platform::dataset::Dataset> DataSet;
    QTableView* Grid = nullptr;
    bool TitleGrid = false;
    std::string KeyValue;
    std::string KeyField;
    std::string ListField;
    std::string EnterField;
    std::string ColunaExibir;
    bool BuscaDigitando = true;
    TTipoPesq TipoPesq = tpParcialMeio;
    QPointer<QLineEdit> ComponentLink;
    std::function<void()> OnSelecionado;
    int FCamposView = 1;
    bool bSelecionou() const { return bSelecionou_; }

    void SetDataSource(platform::dataset::Dataset* ds);
    platform::dataset::Dataset* DataSource() const { return fonte_; }
    void SetDataField(const std::string& nome) { campoFonte_ = nome; }
    const std::string& GetDataField() const { return campoFonte_; }

    virtual void SetKeyValue(const std::string& Value);
    void SetValue(const std::string& Value) { SetKeyValue(Value); }
    void LimparCampo(bool SetFocus);
    virtual void SetHabilitado(bool b);
    bool Habilitado() const { return habilitado_; }

    // Filters the lookup rows on a column with a text (patterns by TipoPesq, "*" all);
    // true when rows remain. Errors come back as "Erro: " + message.
    bool FiltraDados(const std::string& texto, const std::string& campo);
    // Only the row whose key is exactly the value (no pattern).
    bool FiltraChave(const std::string& chave);
    // The drop-down search with the typed text (a single match is listed too).
    void PesquisaDropDown(const std::string& texto);
    // The drop-down with every row (the down arrow), the row the typed text
    // names highlighted; the typed text is left as it is.
    void AbreListaCompleta();
    // Picks the lookup table's current row.
    void SelecionaLinha();
    bool GridVisivel() const;

signals:
    void selecionado();
    void textoMudou(const QString& texto);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void EdComboEnter();
    void EdComboExit();
    bool EdComboKeyDown(QKeyEvent* e);
    void EdComboPropertiesChange(const QString& texto);
    void escondeGrid();
    void mostraGrid();
    void proximoControle();
    void defineTexto(const QString& t);

    DatasetTableModel* modeloGrid_ = nullptr;
    platform::dataset::Dataset* fonte_ = nullptr;
    int assinaturaFonte_ = -1;
    std::string campoFonte_;
    int iAlt = 0;
    bool bFocusEdit = false;
    bool bReturn = false;
    bool bSelecionou_ = false;
    bool habilitado_ = true;
    bool programatico_ = false;
};

} // namespace trandor::client
