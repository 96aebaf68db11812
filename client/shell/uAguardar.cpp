/*
 * Shows and hides a wait notice made of two widgets: a translucent top-level veil and, as its
 * child, a fixed-size window with the message and the bars. TAvisoEspera drives both, and the
 * label's text is the state that decides: Exibir() shows the notice while there is text and
 * otherwise may hide it. Recolher() leaves the text alone, so a later Exibir() without arguments
 * brings the same message back, though with the bars reset.
 */
#include "client/shell/uAguardar.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace trandor::client {

namespace {

// The veil: a borderless translucent window over the screen; Esc hides it.
class TSombra : public QWidget {
public:
    explicit TSombra(TAvisoEspera* aviso) : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint), aviso_(aviso)
    {
        setObjectName("fSombra");
        // Without this attribute the alpha used in paintEvent() would not let the windows below
        // show through.
        setAttribute(Qt::WA_TranslucentBackground);
        // Lets the veil take the keyboard focus, which keyPressEvent() needs to receive Esc.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128, aviso_->AlphaBlendValue_Show));
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Esc only hides the notice; the work behind it is not told and goes on.
        if (e->key() == Qt::Key_Escape) {
            aviso_->Recolher();
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    TAvisoEspera* aviso_;
};

QPixmap figuraEspera()
{
    // A simple hourglass drawn once: the picture of the wait window.
    QPixmap pm(160, 160);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 6));
    p.drawLine(40, 20, 120, 20);
    p.drawLine(40, 140, 120, 140);
    QPolygonF vidro({QPointF(48, 24), QPointF(112, 24), QPointF(84, 80), QPointF(112, 136), QPointF(48, 136),
                     QPointF(76, 80)});
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 3));
    p.drawPolygon(vidro);
    p.setBrush(QColor(0x81, 0xc7, 0x84));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(60, 40), QPointF(100, 40), QPointF(82, 74), QPointF(78, 74)}));
    p.drawPolygon(QPolygonF({QPointF(80, 110), QPointF(104, 132), QPointF(56, 132)}));
    return pm;
}

} // namespace

TfAguardar::TfAguardar(QWidget* parent) : QWidget(parent)
{
    setObjectName("FAguardar");
    setFixedSize(647, 417);
    // A child widget does not fill its background by default, so the veil's grey would show
    // through the window.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    Image = new QLabel;
    Image->setAlignment(Qt::AlignCenter);
    Image->setPixmap(figuraEspera());
    lay->addWidget(Image, 1);
    // Counts as a message until SetMensagem() replaces it, so Exibir() without arguments would
    // show it.
    lbMsg = new QLabel("Exibir aqui a mensagem de espera...");
    lbMsg->setObjectName("lbMsg");
    lbMsg->setAlignment(Qt::AlignCenter);
    lbMsg->setFixedHeight(61);
    lbMsg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lbMsg->setWordWrap(true);
    QFont f = lbMsg->font();
    f.setPointSize(f.pointSize() + 4);
    lbMsg->setFont(f);
    QPalette lp = lbMsg->palette();
    lp.setColor(QPalette::WindowText, lp.color(QPalette::Disabled, QPalette::WindowText));
    lbMsg->setPalette(lp);
    lay->addWidget(lbMsg);
    ProgressBar = new QProgressBar;
    ProgressBar2 = new QProgressBar;
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar2->setObjectName("ProgressBar2");
    ProgressBar->hide();
    ProgressBar2->hide();
    lay->addWidget(ProgressBar);
    lay->addWidget(ProgressBar2);
}

// A maximum of zero or less hides the bar, which is how callers put it away. The repaint is
// immediate because the event loop may not run during the work.
static void iniciaBarra(QProgressBar* b, int iMax)
{
    b->setMaximum(iMax > 0 ? iMax : 0);
    b->setMinimum(0);
    b->setValue(0);
    b->setVisible(iMax > 0);
    b->repaint();
}

void TfAguardar::InicializaProgressBar(int iMax)
{
    iniciaBarra(ProgressBar, iMax);
}

void TfAguardar::InicializaProgressBar2(int iMax)
{
    iniciaBarra(ProgressBar2, iMax);
}

void TfAguardar::IncProgressBar()
{
    // Stops at the maximum: with iMax 3, a fourth step leaves the value at 3. After a reset with 0
    // the test is 0 < 0, so nothing moves.
    if (ProgressBar->value() < ProgressBar->maximum())
        ProgressBar->setValue(ProgressBar->value() + 1);
    ProgressBar->repaint();
}

TAvisoEspera::TAvisoEspera()
{
    fSombra = new TSombra(this);
    // As a child of the veil, the window moves, hides and is destroyed with it.
    FAguardar = new TfAguardar(fSombra);
}

TAvisoEspera::~TAvisoEspera()
{
    Exibir("");
    delete fSombra;   // owns the wait window
}

std::string TAvisoEspera::Mensagem() const
{
    return FAguardar->lbMsg->text().toStdString();
}

void TAvisoEspera::SetMensagem(const std::string& Value)
{
    // An empty message also puts the first bar away; the second is reset only by Recolher() or its
    // own initialiser.
    if (Value.empty())
        FAguardar->InicializaProgressBar(0);
    FAguardar->lbMsg->setText(QString::fromStdString(Value));
}

bool TAvisoEspera::Visivel() const
{
    return fSombra->isVisible();
}

void TAvisoEspera::Exibir(const std::string& Msg)
{
    SetMensagem(Msg);
    Exibir();
}

void TAvisoEspera::Exibir()
{
    if (!FAguardar->lbMsg->text().isEmpty()) {
        AlphaBlendValue_Show = 200;
        QScreen* tela = QGuiApplication::primaryScreen();
        QRect area = tela ? tela->geometry() : QRect(0, 0, 1024, 768);
        fSombra->setGeometry(area);
        // Positions are relative to the veil, so the screen's own offset is not added. On a 1920 x
        // 1080 screen the window goes to (1920 - 647) / 2 = 636 and (1080 - 417) / 2 = 331.
        FAguardar->move((area.width() - FAguardar->width()) / 2, (area.height() - FAguardar->height()) / 2);
        fSombra->show();
        fSombra->raise();
        FAguardar->show();
        // Paints now instead of queueing, since the caller may hold the UI thread right after
        // this.
        fSombra->repaint();
    } else if (bRecolher_SemMensagem) {
        // With bRecolher_SemMensagem false, an empty message leaves a visible veil where it is.
        Recolher();
    }
}

void TAvisoEspera::Recolher()
{
    fSombra->hide();
    FAguardar->InicializaProgressBar(0);
    FAguardar->InicializaProgressBar2(0);
}

void TAvisoEspera::RestauraMensagemPadrao()
{
    // Changes the text only; a hidden notice stays hidden until Exibir().
    SetMensagem("Processando... por favor, aguarde");
}

void TAvisoEspera::InicializaProgressBar(int iMax)
{
    FAguardar->InicializaProgressBar(iMax);
}

void TAvisoEspera::InicializaProgressBar2(int iMax)
{
    FAguardar->InicializaProgressBar2(iMax);
}

void TAvisoEspera::IncProgressBar()
{
    FAguardar->IncProgressBar();
}

} // namespace trandor::client
