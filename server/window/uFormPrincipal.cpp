#include "uFormPrincipal.h"

#include "common/IniFile.h"
#include "server/core/uConfigServidor.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

TfFormPrincipal::TfFormPrincipal(std::filesystem::path home, QWidget* parent)
    : QWidget(parent), home_(std::move(home))
{
    setObjectName("fFormPrincipal");
    setWindowTitle("Servidor");

    ButtonStart_ = new QPushButton("Iniciar", this);
    ButtonStop_ = new QPushButton("Parar", this);
    Label1_ = new QLabel("Port", this);
    EditPort_ = new QLineEdit(this);
    lbModifyDescription_ = new QLabel("Localização do banco de dados", this);
    EdBancoLocal_ = new QLineEdit(this);
    BtBancoLocal_ = new QPushButton("...", this);
    BtBancoLocal_->setFixedWidth(28);
    Bt_ConectaBanco_ = new QPushButton("Salvar", this);
    ButtonStart_->setObjectName("ButtonStart");
    ButtonStop_->setObjectName("ButtonStop");
    Label1_->setObjectName("Label1");
    EditPort_->setObjectName("EditPort");
    lbModifyDescription_->setObjectName("lbModifyDescription");
    EdBancoLocal_->setObjectName("EdBancoLocal");
    BtBancoLocal_->setObjectName("BtBancoLocal");
    Bt_ConectaBanco_->setObjectName("Bt_ConectaBanco");

    auto* grade = new QGridLayout(this);
    grade->addWidget(ButtonStart_, 0, 0);
    grade->addWidget(ButtonStop_, 0, 1);
    grade->addWidget(Label1_, 0, 2);
    grade->addWidget(EditPort_, 0, 3);
    grade->addWidget(lbModifyDescription_, 1, 0, 1, 4);
    auto* linha = new QHBoxLayout;
    linha->addWidget(EdBancoLocal_);
    linha->addWidget(BtBancoLocal_);
    grade->addLayout(linha, 2, 0, 1, 3);
    grade->addWidget(Bt_ConectaBanco_, 2, 3);

    // Room for every row the layout holds (the design size is the least).
    resize(QSize(367, 120).expandedTo(grade->sizeHint()));

    connect(ButtonStart_, &QPushButton::clicked, this, [this] { ButtonStartClick(); });
    connect(ButtonStop_, &QPushButton::clicked, this, [this] { ButtonStopClick(); });
    connect(Bt_ConectaBanco_, &QPushButton::clicked, this, [this] { Bt_ConectaBancoClick(); });
    connect(BtBancoLocal_, &QPushButton::clicked, this, [this] { EdBancoLocalClick(); });

    // FormCreate: the fields start empty and take what BD.ini holds.
    const auto bd = home_ / "BD.ini";
    std::error_code ec;
    if (std::filesystem::exists(bd, ec)) {
        trandor::IniFile ini(bd, false);
        if (ini.ValueExists("DADOS", "PORTA"))
            EditPort_->setText(QString::fromStdString(ini.ReadString("DADOS", "PORTA")));
        if (ini.ValueExists("DADOS", "LOCAL"))
            EdBancoLocal_->setText(QString::fromStdString(ini.ReadString("DADOS", "LOCAL")));
    }
    AtualizaControles();
}

TfFormPrincipal::~TfFormPrincipal()
{
    ParaServidor();
}

void TfFormPrincipal::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!mostrado_) {
        mostrado_ = true;
        // The first start waits for the window to be on the screen, so that
        // a message about it comes over the window and not before it.
        if (QWindow* w = windowHandle(); w && !w->isExposed())
            w->installEventFilter(this);
        else
            QTimer::singleShot(0, this, [this] { IniciaServidor(); });
    }
}

bool TfFormPrincipal::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Expose && o == windowHandle() && windowHandle()->isExposed()) {
        o->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { IniciaServidor(); });
    }
    return QWidget::eventFilter(o, e);
}

void TfFormPrincipal::MensagemErro(const QString& texto)
{
    try {
        if (mensagemErro_)
            mensagemErro_(texto);
        else
        {
            // Over the window and blocking only it.
            QMessageBox caixa(QMessageBox::Critical, "Erro", texto, QMessageBox::Ok, this);
            caixa.setWindowModality(Qt::WindowModal);
            caixa.exec();
        }
    } catch (...) {
    }
}

bool TfFormPrincipal::IniciaServidor()
{
    try {
        const QString porta = EditPort_->text().trimmed();
        const QString banco = EdBancoLocal_->text().trimmed();
        if (porta.isEmpty()) {
            MensagemErro(QString::fromUtf8(trandor::server::kMsgPortaNaoInformada));
            return false;
        }
        if (banco.isEmpty()) {
            MensagemErro(QString::fromUtf8(trandor::server::kMsgBancoNaoInformado));
            return false;
        }
        if (Ativo())
            return true;
        bool ok = false;
        int n = porta.toInt(&ok);
        if (!ok || n < 1 || n > 65535) {
            MensagemErro(QString::fromUtf8("Porta inválida: ") + porta);
            return false;
        }
        trandor::server::OpcoesServidor o;
        o.home = home_;
        o.substituicoes.porta = n;
        o.substituicoes.banco = banco.toStdString();
        FServer_ = std::make_unique<trandor::server::Servidor>(o);
        FServer_->Inicia();
        AtualizaControles();
        return true;
    } catch (const std::exception& e) {
        FServer_.reset();
        MensagemErro(QString::fromUtf8(e.what()));
        AtualizaControles();
        return false;
    }
}

void TfFormPrincipal::ParaServidor()
{
    try {
        if (FServer_)
            FServer_->Para();
        FServer_.reset();
    } catch (...) {
    }
    AtualizaControles();
}

bool TfFormPrincipal::Ativo() const
{
    return FServer_ && FServer_->Ativo();
}

void TfFormPrincipal::ButtonStartClick() { IniciaServidor(); }
void TfFormPrincipal::ButtonStopClick() { ParaServidor(); }

void TfFormPrincipal::Bt_ConectaBancoClick()
{
    try {
        trandor::server::GravaPortaLocal(home_ / "BD.ini", EditPort_->text().toStdString(),
                                         EdBancoLocal_->text().toStdString());
    } catch (const std::exception& e) {
        MensagemErro(QString::fromUtf8(e.what()));
    }
}

void TfFormPrincipal::EdBancoLocalClick()
{
    try {
        QString f = QFileDialog::getOpenFileName(this, QString::fromUtf8("Localização do banco de dados"),
                                                 EdBancoLocal_->text());
        if (!f.trimmed().isEmpty())
            EdBancoLocal_->setText(f.trimmed());
    } catch (...) {
    }
}

void TfFormPrincipal::AtualizaControles()
{
    const bool ativo = Ativo();
    ButtonStop_->setEnabled(ativo);
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonStart_, EditPort_, EdBancoLocal_, BtBancoLocal_,
                                                     Bt_ConectaBanco_, Label1_, lbModifyDescription_})
        w->setEnabled(!ativo);
}
