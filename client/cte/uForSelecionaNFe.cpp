/*
 * Fills a grid from the loaded NF-e, lets the user tick rows and hands the ticked ones back as
 * indexes into Notas. The grid itself holds the state: column 0 the tick ("OK" or empty), hidden
 * column 8 the "S" or "N" of the key test, hidden column 9 the index. Notas and ChaveGravada have
 * to be set before Cb_VisualizarClick builds the rows; until then there is a single blank row. A
 * click on column 0 and the Space key both end in SelecionaLinha, and Selecionadas reads the
 * result back from the cells.
 */
#include "client/cte/uForSelecionaNFe.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/shell/uTrataErros.h"
#include "common/uFuncoes.h"
#include "fiscal/nfe/FiscNFe.h"

namespace trandor::client {

namespace {

constexpr int kColunas = 10;
// Indexed by column, like kCabecalhos, so a new column needs an entry in both. The two zero widths
// belong to the columns StringGrid_Cabecalho hides.
const int kLarguras[kColunas] = {22, 80, 280, 100, 250, 250, 100, 100, 0, 0};
const char* const kCabecalhos[kColunas] = {"", "Numero Nota", "Chave de Acesso", "Data de Emissão", "Emitente",
                                           "Destinatário", "Peso", "Valor", "", ""};

// Column 0 drawn as a check-box frame, ticked when the cell holds "OK".
class TMarcaDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base paint is not called, so the text "OK" is never drawn; it only decides the state of
    // the box.
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& i) const override
    {
        QStyleOptionButton caixa;
        caixa.rect = opt.rect.adjusted(3, 3, -3, -3);
        // The smaller side is used for both, which keeps the box square: a cell of 22 by 20
        // shrinks to 16 by 14 and gives a box of 14 by 14.
        const int lado = std::min(caixa.rect.width(), caixa.rect.height());
        caixa.rect.setSize({lado, lado});
        caixa.rect.moveCenter(opt.rect.center());
        caixa.state = QStyle::State_Enabled |
                      (i.data().toString() == "OK" ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, p);
    }
};

std::string Maiusculo(const std::string& s)
{
    // Accents go first because toupper works byte by byte and cannot raise a letter stored in
    // several bytes. The cast to unsigned char below is needed, as toupper is undefined for
    // negative values other than EOF.
    std::string r = RetiraAcentos(s);
    for (auto& c : r)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

QString Formata(Currency v, int casas)
{
    // "#0.000" / "#0.00": the value rounded half away from zero to its places
    const int64_t escala = casas == 3 ? 10 : 100;
    // raw() counts ten-thousandths, so dividing by 10 leaves three places and by 100 leaves two. A
    // raw of 123456 becomes 12346 and "12,346" with three places, or 1235 and "12,35" with two.
    int64_t raw = v.raw();
    const int64_t q = (raw >= 0 ? raw + escala / 2 : raw - escala / 2) / escala;
    const int64_t div = casas == 3 ? 1000 : 100;
    // Integer division drops the sign of values between -1 and 0, so the minus is then put in by
    // hand: q = -50 with two places has inteiro 0 and frac 50, and gives "-0,50".
    const int64_t inteiro = q / div, frac = std::llabs(q % div);
    QString f = QString::number(frac).rightJustified(casas, '0');
    return (q < 0 && inteiro == 0 ? "-" : "") + QString::number(inteiro) + "," + f;
}

} // namespace

TfForSelecionaImpNFe::TfForSelecionaImpNFe(QWidget* parent) : TfForQuorvel(parent)
{
    setObjectName("fForSelecionaImpNFe");
    setWindowTitle("Selecionar XML da NF-e para importar");
    resize(1003, 484);
    auto* h = new QHBoxLayout(this);
    auto* Panel2 = new QWidget(this);
    auto* v = new QVBoxLayout(Panel2);
    v->setContentsMargins(0, 0, 0, 0);
    StringGrid = new QTableWidget(1, kColunas, Panel2);
    StringGrid->setObjectName("StringGrid");
    StringGrid->verticalHeader()->hide();
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid->setItemDelegateForColumn(0, new TMarcaDelegate(StringGrid));
    StringGrid->horizontalHeader()->setHighlightSections(false);
    StringGrid->horizontalHeader()->setSectionsClickable(true);
    StringGrid->verticalHeader()->setDefaultSectionSize(20);
    QFont f = StringGrid->font();
    f.setPointSize(8);
    StringGrid->setFont(f);
    // The dialog filters the grid's events to get the Space key before the table's own key
    // handling does.
    StringGrid->installEventFilter(this);
    v->addWidget(StringGrid, 1);
    auto* Panel3 = new QWidget(Panel2);
    auto* hb = new QHBoxLayout(Panel3);
    QFont negrito("Tahoma");
    negrito.setBold(true);
    Cb_Visualizar = new QCheckBox("Visualizar Todos os XML carregados", Panel3);
    Cb_Visualizar->setObjectName("Cb_Visualizar");
    Cb_Visualizar->setFont(negrito);
    Cb_AgruparNFe = new QCheckBox("Agrupar as NF-e do mesmo cliente em um unico CT-e", Panel3);
    Cb_AgruparNFe->setObjectName("Cb_AgruparNFe");
    Cb_AgruparNFe->setFont(negrito);
    hb->addWidget(Cb_Visualizar);
    hb->addStretch(1);
    hb->addWidget(Cb_AgruparNFe);
    v->addWidget(Panel3);
    h->addWidget(Panel2, 1);
    auto* Panel1 = new QWidget(this);
    Panel1->setFixedWidth(81);
    auto* vb = new QVBoxLayout(Panel1);
    vb->setContentsMargins(0, 0, 0, 0);
    BitBtn1 = new QPushButton("&Cancelar", Panel1);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton("&Importar", Panel1);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setDefault(true);
    vb->addWidget(BitBtn1);
    vb->addWidget(BitBtn2);
    vb->addStretch(1);
    h->addWidget(Panel1);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { reject(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { BitBtn2Click(); }); });
    connect(Cb_Visualizar, &QCheckBox::clicked, this, [this] { ExecutaProtegido([this] { Cb_VisualizarClick(); }); });
    connect(StringGrid, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == 0)
            ExecutaProtegido([this, linha] { SelecionaLinha(linha); });
    });
    connect(StringGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        if (coluna == 0)
            ExecutaProtegido([this] { StringGridFixedCellClick(); });
    });
    AgrupaNFe = false;
    Cb_AgruparNFe->setChecked(false);
    // Needs the grid built above. It leaves the header and one blank row, since Notas is still
    // null here and no NF-e can be listed.
    StringGrid_Cabecalho();
    Criado();
}

void TfForSelecionaImpNFe::texto(int linha, int coluna, const QString& t)
{
    // A table cell has no item until one is set, as in a row just inserted. An existing item is
    // reused, so changing its text keeps its colour.
    auto* item = StringGrid->item(linha, coluna);
    if (!item) {
        item = new QTableWidgetItem;
        StringGrid->setItem(linha, coluna, item);
    }
    item->setText(t);
    item->setTextAlignment(Qt::AlignVCenter | (coluna == 6 || coluna == 7 ? Qt::AlignRight : Qt::AlignLeft));
}

void TfForSelecionaImpNFe::StringGrid_Cabecalho()
{
    StringGrid->setRowCount(1);
    QStringList cab;
    for (int c = 0; c < kColunas; ++c) {
        cab << kCabecalhos[c];
        StringGrid->setColumnWidth(c, kLarguras[c]);
    }
    // This creates the header items, so it must precede StringGrid_Limpa, which writes to
    // horizontalHeaderItem(0); that pointer is null until an item exists.
    StringGrid->setHorizontalHeaderLabels(cab);
    // the key's 44 digits are shown whole in the grid's font
    StringGrid->setColumnWidth(2, std::max(kLarguras[2], QFontMetrics(StringGrid->font()).horizontalAdvance(QString(44, '8')) + 12));
    StringGrid->setColumnHidden(8, true);
    StringGrid->setColumnHidden(9, true);
    StringGrid_Limpa();
}

void TfForSelecionaImpNFe::StringGrid_Limpa()
{
    // One row stays as a blank placeholder. Its empty column 9 is how AdicionaLinha and
    // Selecionadas tell it from the row of an NF-e.
    StringGrid->setRowCount(1);
    for (int c = 0; c < kColunas; ++c)
        texto(0, c, "");
    todosMarcados_ = false;
    StringGrid->horizontalHeaderItem(0)->setText(QString::fromUtf8("\u2610"));
    StringGrid->setCurrentCell(0, 0);
    StringGrid->scrollToTop();
    StringGrid->viewport()->update();
}

void TfForSelecionaImpNFe::AdicionaLinha(int indice, const fisc::nfe::TNFe& nf, bool gravada)
{
    // The first NF-e takes over the blank row and later ones go below the last row, so three NF-e
    // added after a clear fill rows 0, 1 and 2.
    int linha = StringGrid->rowCount() - 1;
    if (!StringGrid->item(linha, 9) || !StringGrid->item(linha, 9)->text().isEmpty()) {
        StringGrid->insertRow(++linha);
    }
    texto(linha, 0, "");
    texto(linha, 1, QString::number(nf.nNF));
    texto(linha, 2, QString::fromStdString(nf.ChaveProtocolo()));
    texto(linha, 3, QString::fromStdString(nf.DataRecbto()));
    texto(linha, 4, QString::fromStdString(Maiusculo(nf.emit.xNome)));
    texto(linha, 5, QString::fromStdString(Maiusculo(nf.dest.xNome)));
    texto(linha, 6, Formata(nf.PesoCarga(), 3));
    texto(linha, 7, Formata(nf.vNF, 2));
    texto(linha, 8, gravada ? "S" : "N");
    // The place in Notas, not the row number: if NF-e 1 of 0, 1 and 2 is hidden, rows 0 and 1 hold
    // "0" and "2".
    texto(linha, 9, QString::number(indice));
    // The colour comes last, once texto has made an item in every column.
    const QColor cor = gravada ? Qt::red : Qt::black;
    for (int c = 0; c < kColunas; ++c)
        StringGrid->item(linha, c)->setForeground(cor);
}

void TfForSelecionaImpNFe::Cb_VisualizarClick()
{
    // Emptied before the test on Notas, so old rows do not remain when there are no notes.
    StringGrid_Cabecalho();
    if (!Notas)
        return;
    for (int i = 0; i < Notas->Count(); ++i) {
        const auto& nf = *Notas->Items(i);
        // With no key test set, each NF-e counts as not recorded and is listed in black.
        const TChaveGravada g = ChaveGravada ? ChaveGravada(nf.ChaveProtocolo()) : TChaveGravada::Nao;
        if (g == TChaveGravada::Nao)
            AdicionaLinha(i, nf, false);
        else if (g == TChaveGravada::Incerta || Cb_Visualizar->isChecked())
            AdicionaLinha(i, nf, true);
    }
}

bool TfForSelecionaImpNFe::Marcada(int linha) const
{
    auto* i = StringGrid->item(linha, 0);
    return i && !i->text().isEmpty();
}

bool TfForSelecionaImpNFe::Vermelha(int linha) const
{
    auto* i = StringGrid->item(linha, 8);
    return i && i->text() == "S";
}

void TfForSelecionaImpNFe::SelecionaLinha(int linha)
{
    // The Space key passes currentRow() on as it is, and that is -1 when no cell is current.
    if (linha < 0 || linha >= StringGrid->rowCount())
        return;
    // Unticking never asks. Ticking a red row does, and any answer but yes leaves it unticked.
    if (Marcada(linha))
        texto(linha, 0, "");
    else if (!Vermelha(linha))
        texto(linha, 0, "OK");
    else if (Mensagem("Esta Chave de Acesso já se encontra cadastrada no sistema.\rDeseja informá-la novamente?",
                      TTipoMensagem::Confirmacao, mbSim | mbNao) == mrYes)
        texto(linha, 0, "OK");
    StringGrid->viewport()->update();
}

void TfForSelecionaImpNFe::StringGridFixedCellClick()
{
    todosMarcados_ = !todosMarcados_;
    // the header's tick cell, drawn as a box
    StringGrid->horizontalHeaderItem(0)->setText(QString::fromUtf8(todosMarcados_ ? "\u2611" : "\u2610"));
    // Red rows are passed over in both directions: they can only be ticked one by one, with the
    // question, and keep that tick when the others are cleared.
    for (int r = 0; r < StringGrid->rowCount(); ++r)
        if (!Vermelha(r))
            texto(r, 0, todosMarcados_ ? "OK" : "");
    StringGrid->viewport()->update();
}

void TfForSelecionaImpNFe::BitBtn2Click()
{
    // Copied only on import and before accept() ends the dialog, so the caller can read it
    // afterwards; a cancel leaves the earlier value.
    AgrupaNFe = Cb_AgruparNFe->isChecked();
    accept();
}

std::vector<int> TfForSelecionaImpNFe::Selecionadas() const
{
    std::vector<int> r;
    for (int l = 0; l < StringGrid->rowCount(); ++l) {
        auto* i = StringGrid->item(l, 9);
        // A tick alone is not enough: the blank row can be ticked too, but it has no index and is
        // left out.
        if (Marcada(l) && i && !i->text().isEmpty()) {
            bool ok = false;
            const int n = i->text().toInt(&ok);
            r.push_back(ok ? n : 0);
        }
    }
    return r;
}

bool TfForSelecionaImpNFe::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == StringGrid && ev->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Space) {
        ExecutaProtegido([this] { SelecionaLinha(StringGrid->currentRow()); });
        // Consumes the key, so the table does not act on it as well.
        return true;
    }
    return TfForQuorvel::eventFilter(obj, ev);
}

} // namespace trandor::client
