/*
 * Presents a dataset to Qt views as a flat table and turns its values into cell text. setDataset
 * subscribes to the dataset, and aoMudar turns each notification into a cursor signal, a repaint
 * of the current row or a full reset. Cells are reached through indices_, the column-to-field map,
 * which is rebuilt whenever the dataset, the columns or the dataset's shape changes. posiciona
 * works the other way and moves the dataset's cursor from the view. The dataset is not owned and
 * must outlive the model, or be detached first with setDataset(nullptr), because the destructor
 * still calls it.
 */
#include "client/framework/DatasetTableModel.h"

#include "client/framework/MascaraEdicao.h"

#include <QBrush>
#include <cmath>

namespace trandor::client {

namespace pd = platform::dataset;

// A real number gets up to 15 significant digits and a decimal comma, so 0.5 reads "0,5"; null
// gives an empty text.
QString TextoDoValor(const pd::Value& v)
{
    return std::visit(
        [](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return {};
            else if constexpr (std::is_same_v<T, std::string>) return QString::fromStdString(x);
            else if constexpr (std::is_same_v<T, int64_t>) return QString::number(x);
            else if constexpr (std::is_same_v<T, bool>) return x ? QStringLiteral("True") : QStringLiteral("False");
            else if constexpr (std::is_same_v<T, double>) return QString::number(x, 'g', 15).replace('.', ',');
            else if constexpr (std::is_same_v<T, Currency>) return QString::fromStdString(x.format2());
            else if constexpr (std::is_same_v<T, Date>) return QString::fromStdString(x.formatBr());
            else if constexpr (std::is_same_v<T, Time>) return QString::fromStdString(x.format());
            else return QString::fromStdString(x.formatBr());
        },
        v);
}

// Dates become day serials so that they sort by time: as text, "10/02/2024" would come after
// "09/03/2024".
QVariant VarianteDoValor(const pd::Value& v)
{
    return std::visit(
        [](const auto& x) -> QVariant {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return {};
            else if constexpr (std::is_same_v<T, std::string>) return QString::fromStdString(x);
            else if constexpr (std::is_same_v<T, int64_t>) return QVariant::fromValue<qlonglong>(x);
            else if constexpr (std::is_same_v<T, bool>) return x;
            else if constexpr (std::is_same_v<T, double>) return x;
            else if constexpr (std::is_same_v<T, Currency>) return x.toDouble();
            else if constexpr (std::is_same_v<T, Date>) return QVariant::fromValue<qlonglong>(x.serial());
            else if constexpr (std::is_same_v<T, Time>) return QString::fromStdString(x.format());
            else return x.serial();
        },
        v);
}

namespace {

// Text is tried with Currency::parse before parseDot, so the first reading wins where both would
// accept it. Null, booleans, dates and times give no number.
std::optional<double> comoNumero(const pd::Value& v)
{
    if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* c = std::get_if<Currency>(&v)) return c->toDouble();
    if (auto* s = std::get_if<std::string>(&v)) {
        if (auto c = Currency::parse(*s)) return c->toDouble();
        if (auto c = Currency::parseDot(*s)) return c->toDouble();
    }
    return std::nullopt;
}

QVariant alinhamentoQt(TAlinhamento a)
{
    Qt::Alignment h = a == ta_Direita ? Qt::AlignRight : a == ta_Centro ? Qt::AlignHCenter : Qt::AlignLeft;
    return QVariant::fromValue(h | Qt::AlignVCenter);
}

// 7.5 with three places gives "7,500"; a value that is no number keeps its plain text instead of
// vanishing.
QString decimais(const pd::Value& v, int casas)
{
    auto n = comoNumero(v);
    if (!n) return TextoDoValor(v);
    return QString::number(*n, 'f', casas).replace('.', ',');
}

} // namespace

// Null is settled first, so no kind has to deal with it. The kind then decides the text: 12.5 is
// "12,50" as money and "12,50 %" as a percentage.
QString FormataPorTipo(const pd::Value& v, TTipoDado tipo)
{
    if (std::holds_alternative<std::monostate>(v)) return {};
    switch (tipo) {
    case tdNumeroReal:
    case tdRealMoeda: return decimais(v, 2);
    case tdPercentual: {
        QString t = decimais(v, 2);
        // An empty text stays empty, so a blank cell does not show a lone percent sign.
        return t.isEmpty() ? t : t + QStringLiteral(" %");
    }
    case tdNumeroReal_3: return decimais(v, 3);
    case tdNumeroReal_4: return decimais(v, 4);
    case tdPlaca: return AplicaMascara(kMascaraPlaca, TextoDoValor(v));
    case tdCep: return AplicaMascara(kMascaraCep, TextoDoValor(v));
    case tdCPF: return AplicaMascara(kMascaraCPF, TextoDoValor(v));
    case tdCNPJ: return AplicaMascara(kMascaraCNPJ, TextoDoValor(v));
    case tdData: {
        // A date left blank is kept as day 0: it shows empty.
        if (auto* d = std::get_if<Date>(&v)) return d->serial() > 0 ? QString::fromStdString(d->formatBr()) : QString();
        if (auto* d = std::get_if<DateTime>(&v))
            return d->date.serial() > 0 ? QString::fromStdString(d->date.formatBr()) : QString();
        // A plain number is taken as a day serial with its fraction cut off; below 1 there is no
        // day to show.
        if (auto n = comoNumero(v))
            return *n >= 1 ? QString::fromStdString(Date::fromSerial(static_cast<int64_t>(*n)).formatBr()) : QString();
        return TextoDoValor(v);
    }
    default: return TextoDoValor(v);
    }
}

DatasetTableModel::DatasetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The subscribed callback holds this, so it has to be withdrawn before the object goes away.
DatasetTableModel::~DatasetTableModel()
{
    if (ds_ && assinatura_ >= 0) ds_->unsubscribe(assinatura_);
}

void DatasetTableModel::setDataset(pd::Dataset* ds)
{
    beginResetModel();
    // The subscription number belongs to the old dataset, so it is given back before ds_ changes.
    // A null ds leaves the model without rows.
    if (ds_ && assinatura_ >= 0) ds_->unsubscribe(assinatura_);
    ds_ = ds;
    assinatura_ = -1;
    if (ds_) assinatura_ = ds_->subscribe([this](pd::Dataset::Change c) { aoMudar(c); });
    recalculaIndices();
    endResetModel();
}

void DatasetTableModel::setColunas(std::vector<Coluna> colunas)
{
    beginResetModel();
    colunas_ = std::move(colunas);
    recalculaIndices();
    endResetModel();
}

// An index below 0 marks a column without a field, and valor then gives null. Without a dataset
// the map stays empty, which indiceCampo also reports as -1.
void DatasetTableModel::recalculaIndices()
{
    indices_.clear();
    if (!ds_) return;
    if (colunas_.empty()) {
        for (int i = 0; i < ds_->fieldCount(); ++i) indices_.push_back(i);
    } else {
        for (auto& c : colunas_) indices_.push_back(ds_->fieldIndex(c.campo));
    }
}

int DatasetTableModel::indiceCampo(int coluna) const
{
    if (coluna < 0 || coluna >= static_cast<int>(indices_.size())) return -1;
    return indices_[coluna];
}

// Cursor moves and record changes touch no more than the current row. Other changes may alter rows
// or fields, so the map is rebuilt inside the reset and the cursor is announced again afterwards,
// since a reset makes views drop their current index.
void DatasetTableModel::aoMudar(pd::Dataset::Change c)
{
    if (c == pd::Dataset::Change::Cursor) {
        if (!posicionando_) emit cursorMudou(linhaCorrente());
        return;
    }
    if (c == pd::Dataset::Change::Record) {
        int l = linhaCorrente();
        // The column check keeps the last index from being built with column -1.
        if (l >= 0 && columnCount() > 0) emit dataChanged(index(l, 0), index(l, columnCount() - 1));
        return;
    }
    beginResetModel();
    recalculaIndices();
    endResetModel();
    emit cursorMudou(linhaCorrente());
}

// A valid parent means a question about children, and a table has none.
int DatasetTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !ds_ || !ds_->active()) return 0;
    return static_cast<int>(ds_->viewRows().size());
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    if (!colunas_.empty()) return static_cast<int>(colunas_.size());
    return ds_ ? ds_->fieldCount() : 0;
}

// linha is a place in viewRows, whose entry is the row that rawValue takes; the value does not
// depend on the current record.
pd::Value DatasetTableModel::valor(int linha, int coluna) const
{
    if (!ds_ || linha < 0 || linha >= rowCount()) return {};
    int f = indiceCampo(coluna);
    if (f < 0) return {};
    return ds_->rawValue(ds_->viewRows()[linha], f);
}

std::string DatasetTableModel::campoDaColuna(int coluna) const
{
    if (!colunas_.empty()) return coluna >= 0 && coluna < static_cast<int>(colunas_.size()) ? colunas_[coluna].campo : "";
    int f = indiceCampo(coluna);
    // A found index implies a dataset, because indices_ is filled only while ds_ is set.
    return f >= 0 ? ds_->fieldDefs()[f].name : "";
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    // Without declared columns col is null, and the cell falls back to plain text aligned left.
    const Coluna* col = index.column() < static_cast<int>(colunas_.size()) ? &colunas_[index.column()] : nullptr;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return FormataPorTipo(valor(index.row(), index.column()), col ? col->tipo : tdNenhum);
    case Qt::UserRole:
        return VarianteDoValor(valor(index.row(), index.column()));
    case Qt::TextAlignmentRole: return alinhamentoQt(col ? col->alinhamento : ta_Esquerda);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        if (estilo_ && ds_) {
            if (auto cores = estilo_(index.row())) {
                const QColor& c = role == Qt::BackgroundRole ? cores->first : cores->second;
                // An invalid colour leaves the view's own, so a style can set the background
                // alone.
                if (c.isValid()) return QBrush(c);
            }
        }
        return {};
    default: return {};
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal) return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole) {
        if (section < static_cast<int>(colunas_.size())) {
            const auto& c = colunas_[section];
            // A blank title falls back to the field name.
            return c.titulo.trimmed().isEmpty() ? QString::fromStdString(c.campo) : c.titulo;
        }
        return QString::fromStdString(campoDaColuna(section));
    }
    if (role == Qt::TextAlignmentRole && section < static_cast<int>(colunas_.size()))
        return alinhamentoQt(colunas_[section].alinhamento);
    return {};
}

int DatasetTableModel::linhaCorrente() const
{
    if (!ds_ || !ds_->active() || ds_->isEmpty()) return -1;
    // recNo counts from 1 and model rows from 0: record 1 is row 0.
    return ds_->recNo() - 1;
}

void DatasetTableModel::posiciona(int linha)
{
    if (!ds_ || linha < 0 || linha >= rowCount()) return;
    // While a record is being inserted or edited the cursor stays on it, whatever row the view
    // picks.
    if (ds_->state() == pd::State::Insert || ds_->state() == pd::State::Edit) return;
    // The flag stops aoMudar from sending this move back to the view that asked for it. A failed
    // move is swallowed, so the flag is lowered in either case.
    posicionando_ = true;
    try {
        ds_->setRecNo(linha + 1);
    } catch (...) {
    }
    posicionando_ = false;
}

} // namespace trandor::client
