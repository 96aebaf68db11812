/*
 * Turns records picked by the user into filter values for a query: JSON, semicolon-separated text
 * or SQL conditions. The check box frame gets its keys from the list screen registered for its
 * kind, keeps them as text in lstSelecionados, and its getters answer only while the box is
 * ticked. The combo frame reduces rows already held to a small table of key and display, and reads
 * the key back by using the combo position as the row number in that table. A kind must be
 * registered before its box can stay ticked, and Listar_Filtros must run before the combo has a
 * value.
 */
#include "client/framework/uFrCbSelecao.h"

#include "client/framework/uForListPadrao.h"
#include "client/shell/uTrataErros.h"
#include "common/uFuncoes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <map>

namespace trandor::client {

namespace pd = platform::dataset;

namespace {
// The map is built on the first call, so a register may be added during static initialisation,
// whatever the order in which units are initialised.
std::map<TListagem, TfFrCbSelecao::FabricaLista>& listas()
{
    static std::map<TListagem, TfFrCbSelecao::FabricaLista> m;
    return m;
}
} // namespace

// Registering a kind a second time replaces its earlier factory.
void TfFrCbSelecao::RegistraLista(TListagem l, FabricaLista f) { listas()[l] = std::move(f); }

TfFrCbSelecao::TfFrCbSelecao(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    CbSelecao = new QCheckBox(this);
    CbSelecao->setObjectName("CbSelecao");
    LayoutControlGroup_Root->addWidget(CbSelecao);
    // Qt emits clicked for the user's action and not for setChecked, so the unticking done inside
    // CbSelecaoClick does not start it again.
    connect(CbSelecao, &QCheckBox::clicked, this, [this] { CbSelecaoClick(); });
}

// A factory that returns null gives the same nullopt as a kind with no factory.
std::optional<std::vector<int>> TfFrCbSelecao::SelecionaRegistros(TListagem l)
{
    auto it = listas().find(l);
    TfForListPadrao* lista = it != listas().end() ? it->second() : nullptr;
    if (!lista) return std::nullopt;
    std::vector<int> ids;
    try {
        lista->HabilitaCheckSelecao = true;
        lista->HabilitaMultiSelecao = true;
        lista->nbiSelec->show();
        ExibeFormModal(lista);
        // The keys are copied while the screen still exists. Leaving it by any action other than
        // acaoSelec gives an empty list, even if rows were marked.
        if (lista->Acao == acaoSelec && lista->PossuiRegistroSelecionado())
            for (int id : lista->fFrDbGrid->IdSelec()) ids.push_back(id);
    } catch (...) {
        // The screen is released on the error path too, and the exception goes on to the caller.
        LiberaForm(lista);
        throw;
    }
    LiberaForm(lista);
    return ids;
}

void TfFrCbSelecao::CbSelecaoClick()
{
    // Each click starts from an empty list: ticking again replaces the former choice, and
    // unticking drops it.
    lstSelecionados.clear();
    if (!CbSelecao->isChecked()) return;
    try {
        const auto ids = SelecionaRegistros(Listagem);
        for (int id : ids.value_or(std::vector<int>{})) lstSelecionados.push_back(std::to_string(id));
        // A kind without a list (nullopt) and a screen left without picking both end here, so the
        // box does not show a filter that holds no keys.
        if (lstSelecionados.empty()) CbSelecao->setChecked(false);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
}

// With NomeCampo "conta_id" and keys 3 and 8 the result is [{"conta_id":"3"},{"conta_id":"8"}];
// the keys stay text. An unticked box gives an empty array, not null.
nlohmann::json TfFrCbSelecao::GetJSON_Selecionados() const
{
    auto r = nlohmann::json::array();
    if (!CbSelecao->isChecked()) return r;
    try {
        for (const auto& k : lstSelecionados) r.push_back({{NomeCampo, k}});
    } catch (const std::exception& e) {
        MensagemErro(std::string("Erro ao criar JSON Selecionados\n") + e.what());
    }
    return r;
}

// Each key is followed by the separator, the last one too: keys 3 and 8 give "3;8;".
std::string TfFrCbSelecao::GetParam_Selecionados() const
{
    if (!CbSelecao->isChecked()) return {};
    std::string r;
    for (const auto& k : lstSelecionados) r += k + ";";
    return r;
}

// Builds one equality per key and joins them with "or". The keys go in without quotes, which suits
// the integer ids CbSelecaoClick stores. An empty result means that there is no condition to add.
std::string TfFrCbSelecao::GetClausulaSQL() const
{
    if (!CbSelecao->isChecked()) return {};
    std::string f;
    for (const auto& k : lstSelecionados) AdicionaFiltro(f, "(" + NomeCampo + " = " + k + ")", "or", true);
    return f;
}

std::string TfFrCbSelecao::GetClausulaSQL_Like() const
{
    if (!CbSelecao->isChecked()) return {};
    std::string f;
    for (const auto& k : lstSelecionados) AdicionaFiltro(f, "(" + NomeCampo + " like '%" + k + "%')", "or", true);
    return f;
}

TfFrComboDataset_Filtro::TfFrComboDataset_Filtro(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    auto* p = new QWidget(this);
    auto* h = new QHBoxLayout(p);
    h->setContentsMargins(0, 0, 0, 0);
    cbDataSet = new QComboBox(p);
    cbDataSet->setObjectName("cbDataSet");
    BtProcura = new QToolButton(p);
    BtProcura->setToolTip("Abrir tela de pesquisa");
    BtProcura->hide();
    BtEdicao = new QToolButton(p);
    BtEdicao->setText("x");
    BtEdicao->setToolTip("Limpar este item");
    h->addWidget(cbDataSet, 1);
    h->addWidget(BtProcura);
    h->addWidget(BtEdicao);
    LayoutControlGroup_Root->addWidget(p);
    DataSet = std::make_shared<pd::Dataset>("DataSet_Combo_" + objectName().toStdString());
    DataSetMaster = std::make_shared<pd::Dataset>("DataSet_Combo_Master" + objectName().toStdString());
    connect(BtEdicao, &QToolButton::clicked, this, [this] { LimparCampo(); });
}

// Takes the distinct keys of origem's visible rows. A null origem leaves the items listed before
// as they are.
void TfFrComboDataset_Filtro::Listar_Filtros(pd::Dataset* origem)
{
    DataSetOrigem = origem;
    if (!origem) return;
    // The master copy is taken once, while it still has no fields; later calls leave it unchanged.
    if (DataSetMaster->fieldCount() == 0) DataSetMaster->copyFrom(*origem, true);
    // The field order matters: the getters read the key as column 0 and the display as column 1.
    DataSet->clearFields();
    DataSet->addField({CampoChavePrimaria, pd::FieldKind::Integer});
    DataSet->addField({CampoExibicao, pd::FieldKind::String, 1000});
    DataSet->open();
    std::vector<int64_t> vistos;
    int fk = origem->fieldIndex(CampoChavePrimaria), fe = origem->fieldIndex(CampoExibicao);
    if (fk >= 0) {
        for (int raw : origem->viewRows()) {
            const auto& row = origem->rawRow(raw);
            int64_t k = 0;
            // Rows whose key is not an integer are left out, and the first row of a repeated key
            // supplies the display: keys 5, 7, 5 give two items.
            if (!ValorParaInteiro(row[fk], k)) continue;
            if (std::find(vistos.begin(), vistos.end(), k) != vistos.end()) continue;
            vistos.push_back(k);
            DataSet->appendRow({k, fe >= 0 ? Valor{ValorParaTexto(row[fe])} : Valor{}});
        }
    }
    if (GetConfLeituraOk()) {
        QSignalBlocker b(cbDataSet);
        cbDataSet->clear();
        // Items are added in raw row order, so combo position p is row p of DataSet. Sorting or
        // skipping here would make GetValor return another row's key.
        for (int r = 0; r < DataSet->rawRowCount(); ++r)
            cbDataSet->addItem(QString::fromStdString(ValorParaTexto(DataSet->rawRow(r)[1])));
        cbDataSet->setCurrentIndex(-1);
    }
}

bool TfFrComboDataset_Filtro::GetConfLeituraOk() const
{
    return DataSet && DataSet->active() && !CampoExibicao.empty() && !CampoChavePrimaria.empty();
}

Valor TfFrComboDataset_Filtro::GetValor() const
{
    int p = cbDataSet->currentIndex();
    if (!GetConfLeituraOk() || p < GetPrimeiroItemValido() || p >= DataSet->rawRowCount()) return {};
    return DataSet->rawRow(p)[0];
}

int TfFrComboDataset_Filtro::GetValorToInteger() const
{
    int64_t i = 0;
    return ValorParaInteiro(GetValor(), i) ? static_cast<int>(i) : 0;
}

std::string TfFrComboDataset_Filtro::GetValorToString() const { return ValorParaTexto(GetValor()); }

// A non-null GetValor already proves that p lies inside the table, so the row can be read without
// a further check.
std::string TfFrComboDataset_Filtro::GetValor_Texto() const
{
    int p = cbDataSet->currentIndex();
    if (ValorNulo(GetValor())) return {};
    return ValorParaTexto(DataSet->rawRow(p)[1]);
}

// DataSet holds just the key and display fields, so any other name gives an empty text.
std::string TfFrComboDataset_Filtro::ValorField(const std::string& FieldName) const
{
    if (ValorNulo(GetValor())) return {};
    int f = DataSet->fieldIndex(FieldName);
    return f < 0 ? std::string() : ValorParaTexto(DataSet->rawRow(cbDataSet->currentIndex())[f]);
}

bool TfFrComboDataset_Filtro::GetItemIsSelected() const { return GetValorToInteger() >= GetPrimeiroItemValido() && !ValorNulo(GetValor()); }

void TfFrComboDataset_Filtro::SetValor(const Valor& v)
{
    int64_t k = 0;
    if (GetConfLeituraOk() && ValorParaInteiro(v, k) && k > 0) {
        for (int r = 0; r < DataSet->rawRowCount(); ++r) {
            int64_t x = 0;
            if (ValorParaInteiro(DataSet->rawRow(r)[0], x) && x == k) {
                cbDataSet->setCurrentIndex(cbDataSet->findText(QString::fromStdString(ValorParaTexto(DataSet->rawRow(r)[1]))));
                return;
            }
        }
    }
    // Reached for null, non-integer, zero or negative values and for keys not in the table. The
    // index becomes -1, or 0 when ItemEspaco reserves the first position.
    cbDataSet->setCurrentIndex(GetPrimeiroItemValido() - 1);
}

void TfFrComboDataset_Filtro::LimparCampo()
{
    cbDataSet->setCurrentIndex(GetPrimeiroItemValido() - 1);
}

nlohmann::json TfFrComboDataset_Filtro::GetJSON_Selecionados() const
{
    auto r = nlohmann::json::array();
    try {
        if (cbDataSet->currentIndex() < 0) return r;
        r.push_back({{CampoChavePrimaria, GetValorToString()}});
    } catch (const std::exception& e) {
        MensagemErro(std::string("Erro ao criar JSON Selecionados\n") + e.what());
    }
    return r;
}

} // namespace trandor::client
