/*
 * Lists a table's rows in an editable combo and gives back the key, or another field, of the row
 * picked. The listing methods set the field names, load DataSet and end in Listar, which fills the
 * combo and records in linhas_ the raw row behind each item. The getters go from combo position
 * through linhas_ to the row, so they need a listing first; SetValor goes the other way, from key
 * to row to display text. The search button shows the same table in a selection screen and, after
 * a new record is registered there, loads and lists it again.
 */
#include "client/framework/uFrComboDataset.h"

#include "client/framework/uDBGridLookups.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uForListPadrao.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uPaises_UF_Cidades.h"
#include "client/shell/uTrataErros.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <map>

namespace trandor::client {

namespace pd = platform::dataset;

namespace {
std::map<TListagem, TfFrComboDataset::FabricaGrade>& fabricas()
{
    static std::map<TListagem, TfFrComboDataset::FabricaGrade> m;
    return m;
}
// Compares through QString, so that accented letters are matched without regard to case as well.
bool iguaisSemCaixa(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}
std::map<TListagem, QString>& captions()
{
    static std::map<TListagem, QString> m;
    return m;
}
} // namespace

// An empty caption leaves in place the one registered earlier, or else the built-in title that
// CaptionSelecao gives.
void TfFrComboDataset::RegistraGradeSelecao(TListagem l, FabricaGrade f, const QString& caption)
{
    fabricas()[l] = std::move(f);
    if (!caption.isEmpty()) captions()[l] = caption;
}

// Registered factories are asked first, so an area can replace one of the built-in grids. The
// result is null for a kind that neither knows, and BtProcuraClick then adds no columns.
std::unique_ptr<TDBGridModelo> TfFrComboDataset::CriaGradeSelecao(TListagem l, pd::Dataset* ds, TGridDBView* view)
{
    if (auto it = fabricas().find(l); it != fabricas().end())
        return it->second(ds, view);
    // The bank slips' lookups are listed by their own columns.
    switch (l) {
    case TListagem_CobrancaRegistrada: return TDBGridModelo::Criar<TDBGridCobrancaRegistrada>(ds, view);
    case TListagem_Carteira: return TDBGridModelo::Criar<TDBGridCarteira>(ds, view);
    case TListagem_FaixaNum: return TDBGridModelo::Criar<TDBGridFaixaNumeracao>(ds, view);
    default: return nullptr;
    }
}

// A registered caption wins over the built-in titles; an unknown kind gives an empty one.
QString TfFrComboDataset::CaptionSelecao(TListagem l)
{
    if (auto it = captions().find(l); it != captions().end()) return it->second;
    switch (l) {
    case TListagem_Selecao:
    case TListagem_ItemsCombo: return "Itens para Caixa de Seleção";
    case TListagem_UnidadesFederais: return "Unidades Federativas";
    case TListagem_SitTributaria: return "Situações Tributárias";
    case TListagem_Banco: return "Bancos";
    case TListagem_CobrancaRegistrada: return "Cobranças Registrada";
    case TListagem_Carteira: return "Carteiras de Cobrança";
    case TListagem_FaixaNum: return "Faixas de Numeração";
    case TListagem_Agencia: return "Agências Bancárias";
    default: return {};
    }
}

TfFrComboDataset::TfFrComboDataset(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    Panel1 = new QWidget(this);
    auto* h = new QHBoxLayout(Panel1);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    cbDataSet = new QComboBox(Panel1);
    cbDataSet->setObjectName("cbDataSet");
    cbDataSet->setEditable(true);
    // Typed text must not become an item: it would have no entry in linhas_, and positions would
    // no longer lead to the right row.
    cbDataSet->setInsertPolicy(QComboBox::NoInsert);
    BtProcura = new QToolButton(Panel1);
    BtProcura->setObjectName("BtProcura");
    BtProcura->setText("…");
    BtProcura->setToolTip("Abrir tela de pesquisa");
    // The button takes no focus when clicked, so the focus stays where it was, for instance in the
    // combo.
    BtProcura->setFocusPolicy(Qt::NoFocus);
    BtEdicao = new QToolButton(Panel1);
    BtEdicao->setObjectName("BtEdicao");
    BtEdicao->setText("x");
    BtEdicao->setToolTip("Limpar este item");
    BtEdicao->setFocusPolicy(Qt::NoFocus);
    h->addWidget(cbDataSet, 1);
    h->addWidget(BtProcura);
    h->addWidget(BtEdicao);
    LayoutControlGroup_Root->addWidget(Panel1);
    setFocusProxy(cbDataSet);

    DataSet = std::make_shared<pd::Dataset>("DataSet_Combo_" + objectName().toStdString());
    cbDataSet->setCurrentIndex(ItemIndexDefault);
    connect(cbDataSet, &QComboBox::currentIndexChanged, this, [this] { emit valorMudou(); });
    connect(BtProcura, &QToolButton::clicked, this, [this] { BtProcuraClick(); });
    connect(BtEdicao, &QToolButton::clicked, this, [this] { ExecutaProtegido([this] { LimparCampo(); }); });
}

TfFrComboDataset::~TfFrComboDataset() = default;

bool TfFrComboDataset::GetConfLeituraOk() const
{
    return DataSet && DataSet->active() && DataSet->fieldCount() > 0 && !CampoExibicao.empty() && !CampoValor.empty();
}

// A row out of range gives null, but an unknown field throws. Getters without a try block, such as
// GetValor and ValorField, let that error through; the conversions to integer turn it into 0.
Valor TfFrComboDataset::celula(int linhaRaw, const std::string& campo) const
{
    if (!DataSet || linhaRaw < 0 || linhaRaw >= DataSet->rawRowCount()) return {};
    int f = DataSet->fieldIndex(campo);
    if (f < 0) throw pd::DatasetError("Field '" + campo + "' not found");
    return DataSet->rawRow(linhaRaw)[f];
}

// Maps the combo position to a raw row, or -1 when nothing valid is picked. Positions below
// GetPrimeiroItemValido count as no choice. Text typed without choosing an item does not count by
// itself, since only the current index is read.
int TfFrComboDataset::linhaSelecionada() const
{
    if (!GetConfLeituraOk() || DataSet->isEmpty()) return -1;
    int p = cbDataSet->currentIndex();
    if (p < GetPrimeiroItemValido() || p >= static_cast<int>(linhas_.size())) return -1;
    return linhas_[p];
}

Valor TfFrComboDataset::GetValor() const
{
    int l = linhaSelecionada();
    return l < 0 ? Valor{} : celula(l, CampoValor);
}

// Zero stands for no choice, for a value that is not an integer and for a failed read, so a caller
// cannot tell these apart.
int TfFrComboDataset::GetValorToInteger() const
{
    int64_t i = 0;
    try {
        return ValorParaInteiro(GetValor(), i) ? static_cast<int>(i) : 0;
    } catch (...) {
        return 0;
    }
}

std::string TfFrComboDataset::GetValorToString() const
{
    try {
        return ValorParaTexto(GetValor());
    } catch (...) {
        return {};
    }
}

std::string TfFrComboDataset::GetValor_Texto() const
{
    int l = linhaSelecionada();
    return l < 0 ? std::string() : ValorParaTexto(celula(l, CampoExibicao));
}

std::string TfFrComboDataset::ValorField(const std::string& FieldName) const
{
    int l = linhaSelecionada();
    return l < 0 ? std::string() : ValorParaTexto(celula(l, FieldName));
}

int TfFrComboDataset::ValorFieldToInteger(const std::string& FieldName) const
{
    try {
        int64_t i = 0;
        return ValorParaInteiro(ValorField(FieldName), i) ? static_cast<int>(i) : 0;
    } catch (...) {
        return 0;
    }
}

double TfFrComboDataset::ValorFieldToDouble(const std::string& FieldName) const
{
    try {
        // Accepts a decimal comma: "12,5" becomes "12.5" and gives 12.5. Text that is still no
        // number gives 0.
        QString s = QString::fromStdString(ValorField(FieldName)).replace(',', '.');
        bool ok = false;
        double d = s.toDouble(&ok);
        return ok ? d : 0;
    } catch (...) {
        return 0;
    }
}

// Looks the row up again by its integer key instead of using the selected position. The answer is
// true only when the field converts to exactly 1; a blank name, a missing row or an error gives
// false.
bool TfFrComboDataset::ValorToBoolean(const std::string& FieldName) const
{
    if (QString::fromStdString(FieldName).trimmed().isEmpty()) return false;
    try {
        int l = linhaDoValor(Valor{int64_t{GetValorToInteger()}});
        if (l < 0) return false;
        int64_t i = 0;
        return ValorParaInteiro(celula(l, FieldName), i) && i == 1;
    } catch (...) {
        return false;
    }
}

bool TfFrComboDataset::GetItemIsSelected() const
{
    Valor v = GetValor();
    if (ValorNulo(v)) return false;
    int64_t i = 0;
    if (ValorParaInteiro(v, i)) return i >= GetPrimeiroItemValido();
    return true;
}

// NomeFKExterno, when filled, takes the place of CampoValor as the column: with "cidade_fk" and
// key 12 the result is "cidade_fk = 12". The value goes in without quotes, and no choice gives an
// empty text.
std::string TfFrComboDataset::GetClausulaSQL() const
{
    Valor v = GetValor();
    if (ValorNulo(v)) return {};
    std::string t = ValorParaTexto(v);
    if (!QString::fromStdString(NomeFKExterno).trimmed().isEmpty()) return NomeFKExterno + " = " + t;
    if (!QString::fromStdString(CampoValor).trimmed().isEmpty()) return CampoValor + " = " + t;
    return {};
}

// isHidden tells whether the button itself was hidden, so the answer also holds before the form is
// on screen, when isVisible would still be false.
bool TfFrComboDataset::GetVisibleBt() const { return !BtProcura->isHidden() || !BtEdicao->isHidden(); }

// Compares the values as text, so an integer matches a key stored as text with the same digits. It
// searches all raw rows, including inactive ones that the combo does not list.
int TfFrComboDataset::linhaDoValor(const Valor& v) const
{
    if (!GetConfLeituraOk()) return -1;
    int f = DataSet->fieldIndex(CampoValor);
    if (f < 0) return -1;
    std::string alvo = ValorParaTexto(v);
    for (int r = 0; r < DataSet->rawRowCount(); ++r)
        if (ValorParaTexto(DataSet->rawRow(r)[f]) == alvo) return r;
    return -1;
}

void TfFrComboDataset::SetValor(const Valor& Value)
{
    int64_t i = 0;
    // Only positive integers are looked up. Null, zero, negative and non-numeric values go to the
    // unselected state below.
    bool positivo = !ValorNulo(Value) && ValorParaInteiro(Value, i) && i > 0;
    int l = positivo ? linhaDoValor(Value) : -1;
    if (l >= 0) {
        std::string texto = ValorParaTexto(celula(l, CampoExibicao));
        int p = cbDataSet->findText(QString::fromStdString(texto), Qt::MatchExactly);
        cbDataSet->setCurrentIndex(p);
        // The row may be in the table but not in the combo, as with an inactive one. Clearing the
        // edit text then keeps the former item's caption from showing for a key that is not
        // selected.
        if (p < 0) cbDataSet->setEditText({});
        return;
    }
    cbDataSet->setCurrentIndex(GetPrimeiroItemValido() - 1);
    if (GetPrimeiroItemValido() - 1 < 0) cbDataSet->setEditText({});
}

// The whole caption must match, including case; otherwise the combo goes back to ItemIndexDefault.
void TfFrComboDataset::SetIndexByCaption(const std::string& Caption)
{
    int p = cbDataSet->findText(QString::fromStdString(Caption), Qt::MatchExactly | Qt::MatchCaseSensitive);
    cbDataSet->setCurrentIndex(p >= 0 ? p : ItemIndexDefault);
}

// Picks the first row with this "uf" through its key, so it does not depend on which field the
// combo displays. Without the field or a match, the selection stays as it was.
void TfFrComboDataset::LoadUF(const std::string& UF)
{
    if (!DataSet || DataSet->fieldIndex("uf") < 0) return;
    int f = DataSet->fieldIndex("uf");
    for (int r = 0; r < DataSet->rawRowCount(); ++r)
        if (ValorParaTexto(DataSet->rawRow(r)[f]) == UF) {
            SetValor(celula(r, CampoValor));
            return;
        }
}

void TfFrComboDataset::LimparCampo()
{
    int p = GetPrimeiroItemValido() - 1;
    cbDataSet->setCurrentIndex(p);
    if (cbDataSet->currentIndex() != p) cbDataSet->setCurrentIndex(0);
    if (p < 0) cbDataSet->setEditText({});
}

void TfFrComboDataset::SetHabilitado(bool b)
{
    habilitado_ = b;
    cbDataSet->setEnabled(b);
    if (!BtProcura->isHidden()) BtProcura->setEnabled(b);
    if (!BtEdicao->isHidden()) BtEdicao->setEnabled(b);
}

void TfFrComboDataset::SetVisibleBt(bool b)
{
    BtProcura->setVisible(b);
    BtEdicao->setVisible(b);
}

void TfFrComboDataset::padroesCategoria()
{
    CampoExibicao = "caption";
    CampoValor = "itemscombo_id";
    CampoTitulo = "itemscombo_id";
    NomeTabela = "itemscombo";
    if (cbDataSet->lineEdit()) cbDataSet->lineEdit()->setAlignment(Qt::AlignHCenter);
    SetVisibleBt(true);
}

// This path does not set recarrega_, which BtProcuraClick needs before it offers to register a
// missing record.
void TfFrComboDataset::Listar_Categoria(const std::string& NomeCampo)
{
    padroesCategoria();
    DmItemsCombo().Consultar_ItemCombo(DataSet.get(), NomeCampo);
    Listar();
}

void TfFrComboDataset::Listar_UnidadesFederais()
{
    // The code is both the display and the sort order, estados_id is the value, and typing is
    // limited to two characters.
    Listar_Registro(TListagem_UnidadesFederais, "uf", "uf", "estados_id",
                    [](pd::Dataset& t) { Consultar_UnidadesFederais(&t); }, 2);
}

void TfFrComboDataset::Listar_Registro(TListagem listagem, const std::string& exibicao, const std::string& titulo,
                                       const std::string& valor, const std::function<void(pd::Dataset&)>& carregar,
                                       int maxTexto)
{
    // The defaults must come first: called later, they would overwrite the field names given by
    // the caller.
    padroesCategoria();
    Listagem = listagem;
    CampoExibicao = exibicao;
    CampoTitulo = titulo;
    CampoValor = valor;
    if (maxTexto > 0 && cbDataSet->lineEdit()) cbDataSet->lineEdit()->setMaxLength(maxTexto);
    // The loader is kept and run again after a record is registered in the search screen, so
    // whatever it captures by reference must live as long as this frame.
    recarrega_ = carregar;
    carregar(*DataSet);
    Listar();
}

void TfFrComboDataset::Listar()
{
    // Each way out has to match this call with enableControls: the early return, the error path
    // and the normal end.
    DataSet->disableControls();
    try {
        if (!GetConfLeituraOk()) {
            DataSet->enableControls();
            return;
        }
        BtEdicao->setVisible(true);
        // Without the block, clearing and adding items would emit valorMudou while linhas_ is only
        // partly filled. Listeners get one signal at the end instead.
        QSignalBlocker b(cbDataSet);
        cbDataSet->clear();
        linhas_.clear();
        // Rows in title order; inactive items are not listed.
        DataSet->setIndexFieldNames(CampoTitulo);
        // When the table has no ATIVO field the index is negative and no row is filtered out.
        int fAtivo = DataSet->fieldIndex("ATIVO");
        int fExib = DataSet->fieldIndex(CampoExibicao);
        for (int raw : DataSet->viewRows()) {
            const auto& row = DataSet->rawRow(raw);
            if (fAtivo >= 0 && ValorParaTexto(row[fAtivo]) == "N") continue;
            cbDataSet->addItem(QString::fromStdString(fExib >= 0 ? ValorParaTexto(row[fExib]) : std::string()));
            // One entry goes in per item added, so both lists keep the same positions. If the
            // title order gives rows 4, 2, 9 and row 2 is inactive, linhas_ holds 4, 9 and combo
            // position 1 leads to row 9.
            linhas_.push_back(raw);
        }
        // The mask takes a digit, a fixed point and three more digits; the space after the
        // semicolon is what Qt shows for positions not yet filled.
        if (iguaisSemCaixa(CampoExibicao, "cfop") && cbDataSet->lineEdit()) cbDataSet->lineEdit()->setInputMask("0.000; ");
        cbDataSet->setCurrentIndex(linhas_.empty() ? -1 : ItemIndexDefault);
        if (cbDataSet->currentIndex() < 0) cbDataSet->setEditText({});
    } catch (...) {
        DataSet->enableControls();
        throw;
    }
    DataSet->enableControls();
    // Sent once the items, the default selection and the controls are all in place, so a listener
    // may call the getters. The early return above sends nothing.
    emit valorMudou();
}

// Shows DataSet itself in the selection screen, not a copy, so the row picked there can be read
// back from the table's current record.
void TfFrComboDataset::BtProcuraClick()
{
    try {
        if (!FListSelecao) FListSelecao = new TfForListSelecao(window());
        FListSelecao->CaptionTela = CaptionSelecao(Listagem);
        FListSelecao->nbiSelec->show();
        FListSelecao->DataSourceToGridView(DataSet.get());
        // Declared inside the try block so that, on an exception, the grid is destroyed before the
        // handler releases the screen whose view it uses.
        std::unique_ptr<TDBGridModelo> grade;
        auto* view = FListSelecao->fFrDbGrid->GridDBView;
        if (Listagem == TListagem_Selecao || Listagem == TListagem_ItemsCombo)
            grade = TDBGridModelo::Criar<TDBGridItemsCombo>(DataSet.get(), view);
        else if (Listagem == TListagem_UnidadesFederais)
            grade = TDBGridModelo::Criar<TDBGridUnidadesFederais>(DataSet.get(), view);
        else
            grade = CriaGradeSelecao(Listagem, DataSet.get(), view);
        // Only borrows the grid that grade owns, so it is set back to null before grade is
        // destroyed, and again in the handler.
        FDBGridModelo = grade.get();
        if (grade) {
            grade->bHabilitaCheckSelecao = true;
            // The combo holds a single value, so the grid has its check column but allows only one
            // row.
            grade->bHabilitaMultiSelecao = false;
            grade->MontaColunas();
        }
        FListSelecao->HabilitaCheckSelecao = true;
        // A register's rows: a missing record can be registered from here (its
        // edit screen over this one) and comes back picked.
        const auto* fonte = TfFrEditCombo::Fonte(Listagem);
        // Registering is offered only if the kind has a source with an incluir function and
        // recarrega_ can load the new row afterwards. Otherwise the function is empty, and the
        // next line hides the button.
        FListSelecao->AoIncluir = fonte && fonte->incluir && recarrega_ ? fonte->incluir : std::function<int()>{};
        FListSelecao->nbiInc->setVisible(bool(FListSelecao->AoIncluir));
        ExibeFormModal(FListSelecao);
        // Read before LiberaForm releases the screen. A record registered there counts only if the
        // user left with acaoSelec.
        const int incluido = FListSelecao->Acao == acaoSelec ? FListSelecao->IdIncluido : 0;
        if (incluido <= 0 && FListSelecao->Acao == acaoSelec && DataSet->active() && !DataSet->isEmpty())
            SetValor(DataSet->fieldByName(CampoValor).value());
        FDBGridModelo = nullptr;
        // The grid goes first because it was built on the screen's view.
        grade.reset();
        LiberaForm(FListSelecao);
        // The reload waits until the grid and the screen are gone, since both were working on
        // DataSet.
        if (incluido > 0) {
            recarrega_(*DataSet);   // the record just registered is listed here too
            Listar();
            // Has to follow Listar, which rebuilds linhas_ and puts the selection back to the
            // default.
            SetValor(Valor{int64_t{incluido}});
        }
    } catch (...) {
        FDBGridModelo = nullptr;
        LiberaForm(FListSelecao);
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
}

} // namespace trandor::client
