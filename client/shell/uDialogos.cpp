#include "client/shell/uDialogos.h"

#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

namespace {
TDialogosQt g_qt;
TServicoDialogos* g_servico = nullptr;

// While a box or a modal form is up, the wait notice (a veil that stays on
// top of every window) steps aside so the box is seen and takes the keyboard;
// it comes back afterwards when it still has its message.
class AvisoAfastado {
public:
    AvisoAfastado()
    {
        if (SysManager && SysManager->AvisoEspera && SysManager->AvisoEspera->Visivel()) {
            aviso_ = SysManager->AvisoEspera.get();
            aviso_->Recolher();
        }
    }
    ~AvisoAfastado()
    {
        if (aviso_ && SysManager && SysManager->AvisoEspera.get() == aviso_) aviso_->Exibir();
    }
    AvisoAfastado(const AvisoAfastado&) = delete;
    AvisoAfastado& operator=(const AvisoAfastado&) = delete;

private:
    TAvisoEspera* aviso_ = nullptr;
};

// A box of the program: title, close button and nothing else on its frame
// (no minimise or maximise); on top and active when it opens.
void PreparaCaixa(QDialog& dlg)
{
    dlg.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

int ExecutaCaixa(QDialog& dlg)
{
    AvisoAfastado afastado;
    dlg.setWindowModality(Qt::ApplicationModal);   // shown before exec: modal from the start
    dlg.show();
    dlg.raise();
    dlg.activateWindow();
    return dlg.exec();
}

const std::vector<TBotaoMensagem>& todosBotoes()
{
    static const std::vector<TBotaoMensagem> b = {mbSim, mbNao, mbOK, mbCancelar, mbAbortar,
                                                  mbRepetir, mbIgnorar, mbTodos, mbAjuda};
    return b;
}
} // namespace

std::string TituloMensagem(TTipoMensagem tipo)
{
    switch (tipo) {
    case TTipoMensagem::Aviso: return "Atenção";
    case TTipoMensagem::Erro: return "Erro";
    case TTipoMensagem::Informacao: return "Informação";
    case TTipoMensagem::Confirmacao: return "Confirmação";
    case TTipoMensagem::Personalizado: break;
    }
    return "Trandor";
}

std::string CaptionBotao(TBotaoMensagem botao)
{
    switch (botao) {
    case mbSim: return "&Sim";
    case mbNao: return "&Não";
    case mbCancelar: return "&Cancelar";
    case mbAbortar: return "&Abortar";
    case mbRepetir: return "&Repetir";
    case mbIgnorar: return "&Ignorar";
    case mbTodos: return "&Todos";
    case mbAjuda: return "A&juda";
    case mbOK: break;
    }
    return "OK";
}

int ResultadoBotao(TBotaoMensagem botao)
{
    switch (botao) {
    case mbSim: return mrYes;
    case mbNao: return mrNo;
    case mbOK: return mrOk;
    case mbCancelar: return mrCancel;
    case mbAbortar: return mrAbort;
    case mbRepetir: return mrRetry;
    case mbIgnorar: return mrIgnore;
    case mbTodos: return mrAll;
    case mbAjuda: return mrNone;
    }
    return mrNone;
}

namespace {

// Every box of the program passes here. Once the user was told the server
// (or an outside service) is out of reach, the error boxes and reports that
// follow in the same action (a record not loaded, "no data") come from that
// same outage: they are not shown, so one action gives one notice.
class TDialogosAposAviso : public TServicoDialogos {
public:
    int Mensagem(const std::string& Texto, TTipoMensagem Tipo, unsigned Botoes, int AjudaContexto,
                 int BotaoPadrao) override
    {
        if (AvisadoNestaAcao() && Tipo == TTipoMensagem::Erro && (Botoes == mbOK || Botoes == 0))
            return mrOk;
        return servico().Mensagem(Texto, Tipo, Botoes, AjudaContexto, BotaoPadrao);
    }
    void TrataErroForm(const std::string& Mensagem, const std::string& Detalhe) override
    {
        if (AvisadoNestaAcao())
            return;
        servico().TrataErroForm(Mensagem, Detalhe);
    }
    int ExibeModal(QDialog& form) override
    {
        // An edit screen whose record could not be read stays closed: the
        // user was told why already.
        const QVariant avisos = form.property(kPropriedadeAvisosAoPreparar);
        if (form.property(kPropriedadeSemRegistro).toBool() ||
            (avisos.isValid() && (avisos.toInt() != AvisosIndisponivel() || ServidorIndisponivelNestaAcao())))
            return 0;   // QDialog::Rejected
        return servico().ExibeModal(form);
    }
    std::string InputData(const std::string& Titulo, const std::string& Rotulo) override
    {
        return servico().InputData(Titulo, Rotulo);
    }

private:
    static TServicoDialogos& servico() { return g_servico ? *g_servico : static_cast<TServicoDialogos&>(g_qt); }
};

TDialogosAposAviso g_aposAviso;

} // namespace

TServicoDialogos& Dialogos()
{
    return g_aposAviso;
}

void SetDialogos(TServicoDialogos* servico)
{
    g_servico = servico;
    // Whoever answers the boxes now starts afresh: no outage told yet.
    NovaAcaoDoUsuario();
}

namespace {

// Line breaks as the messages write them ("\r\r" between paragraphs) as the
// screen shows them.
QString TextoDaCaixa(const std::string& texto)
{
    QString t = QString::fromStdString(texto);
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    return t;
}

// More than a box can show whole: it goes in a box that scrolls.
bool TextoLongo(const QString& t) { return t.count('\n') > 16 || t.size() > 1200; }

QStyle::StandardPixmap IconeDaCaixa(TTipoMensagem tipo)
{
    switch (tipo) {
    case TTipoMensagem::Aviso: return QStyle::SP_MessageBoxWarning;
    case TTipoMensagem::Erro: return QStyle::SP_MessageBoxCritical;
    case TTipoMensagem::Confirmacao: return QStyle::SP_MessageBoxQuestion;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

// The result Esc gives: "Cancelar", else "Não", else the only button.
int ResultadoDoEsc(unsigned botoes)
{
    if (botoes & mbCancelar) return mrCancel;
    if (botoes & mbNao) return mrNo;
    int n = 0, r = mrNone;
    for (TBotaoMensagem b : todosBotoes())
        if (botoes & b) {
            ++n;
            r = ResultadoBotao(b);
        }
    return n == 1 ? r : mrNone;
}

// A long message: the text scrolls inside a box at most as tall as the
// screen's free area, with the buttons always in reach below it.
int MensagemLonga(const QString& texto, TTipoMensagem tipo, unsigned botoes, int padrao)
{
    QDialog dlg;
    PreparaCaixa(dlg);
    dlg.setObjectName("CaixaMensagemLonga");
    dlg.setWindowTitle(QString::fromStdString(TituloMensagem(tipo)));
    auto* lay = new QVBoxLayout(&dlg);
    auto* topo = new QHBoxLayout;
    if (tipo != TTipoMensagem::Personalizado) {
        auto* icone = new QLabel(&dlg);
        icone->setPixmap(dlg.style()->standardIcon(IconeDaCaixa(tipo)).pixmap(32, 32));
        icone->setAlignment(Qt::AlignTop);
        topo->addWidget(icone);
    }
    auto* rolagem = new QScrollArea(&dlg);
    rolagem->setObjectName("RolagemMensagem");
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto* rotulo = new QLabel(texto);
    rotulo->setObjectName("TextoMensagem");
    rotulo->setWordWrap(true);
    rotulo->setTextFormat(Qt::PlainText);
    rotulo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    rotulo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    rolagem->setWidget(rotulo);
    topo->addWidget(rolagem, 1);
    lay->addLayout(topo, 1);
    auto* caixaBotoes = new QDialogButtonBox(&dlg);
    int resultado = ResultadoDoEsc(botoes);
    for (TBotaoMensagem b : todosBotoes()) {
        if (!(botoes & b)) continue;
        auto* pb = caixaBotoes->addButton(QString::fromStdString(CaptionBotao(b)), QDialogButtonBox::ActionRole);
        const int r = ResultadoBotao(b);
        QObject::connect(pb, &QPushButton::clicked, &dlg, [&dlg, &resultado, r] {
            resultado = r;
            dlg.accept();
        });
        if (r == padrao || (padrao == 0 && caixaBotoes->buttons().size() == 1)) {
            pb->setDefault(true);
            pb->setFocus();
        }
    }
    lay->addWidget(caixaBotoes);
    // As wide as a readable line, as tall as the text asks, never beyond the screen.
    const QRect livre = dlg.screen() ? dlg.screen()->availableGeometry() : QRect(0, 0, 1366, 768);
    const int largura = std::min(720, livre.width() - 40);
    rotulo->setMinimumWidth(largura - 80);
    dlg.setMaximumSize(livre.width() - 20, livre.height() - 40);
    dlg.resize(largura, std::min(dlg.sizeHint().height() + rotulo->heightForWidth(largura - 80), livre.height() - 60));
    ExecutaCaixa(dlg);
    return resultado;
}

} // namespace

int TDialogosQt::Mensagem(const std::string& Texto, TTipoMensagem Tipo, unsigned Botoes, int, int BotaoPadrao)
{
    if (Botoes == 0)
        Botoes = mbOK;
    const QString texto = TextoDaCaixa(Texto);
    if (TextoLongo(texto))
        return MensagemLonga(texto, Tipo, Botoes, BotaoPadrao);
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(TituloMensagem(Tipo)));
    box.setText(texto);
    box.setTextFormat(Qt::PlainText);
    switch (Tipo) {
    case TTipoMensagem::Aviso: box.setIcon(QMessageBox::Warning); break;
    case TTipoMensagem::Erro: box.setIcon(QMessageBox::Critical); break;
    case TTipoMensagem::Informacao: box.setIcon(QMessageBox::Information); break;
    case TTipoMensagem::Confirmacao: box.setIcon(QMessageBox::Question); break;
    case TTipoMensagem::Personalizado: break;
    }
    PreparaCaixa(box);
    std::vector<std::pair<QPushButton*, int>> botoes;
    for (TBotaoMensagem b : todosBotoes()) {
        if (!(Botoes & b))
            continue;
        auto* pb = box.addButton(QString::fromStdString(CaptionBotao(b)), QMessageBox::ActionRole);
        botoes.emplace_back(pb, ResultadoBotao(b));
        if (BotaoPadrao != 0 && ResultadoBotao(b) == BotaoPadrao) {
            box.setDefaultButton(pb);
            pb->setFocus();
        }
    }
    // Esc answers as the box's way out: "Cancelar", else "Não", else its only button.
    const int esc = ResultadoDoEsc(Botoes);
    for (auto& [pb, r] : botoes)
        if (r == esc && esc != mrNone)
            box.setEscapeButton(pb);
    ExecutaCaixa(box);
    for (auto& [pb, r] : botoes)
        if (box.clickedButton() == pb)
            return r;
    return (Botoes & mbCancelar) ? mrCancel : mrNone;
}

void TDialogosQt::TrataErroForm(const std::string& Mensagem, const std::string& Detalhe)
{
    TfTrataErros dlg;
    dlg.Exibe(Mensagem, Detalhe);
    ExecutaCaixa(dlg);
}

int TDialogosQt::ExibeModal(QDialog& form)
{
    AvisoAfastado afastado;
    return form.exec();
}

std::string TDialogosQt::InputData(const std::string& Titulo, const std::string& Rotulo)
{
    QDialog dlg;
    PreparaCaixa(dlg);
    dlg.setWindowTitle(QString::fromStdString(Titulo));
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(new QLabel(QString::fromStdString(Rotulo)));
    auto* ed = new QLineEdit;
    ed->setInputMask("99/99/9999;_");
    ed->setMaxLength(255);
    ed->setText(QDate::currentDate().toString("ddMMyyyy"));
    ed->selectAll();
    lay->addWidget(ed);
    auto* bb = new QDialogButtonBox;
    auto* ok = bb->addButton("OK", QDialogButtonBox::AcceptRole);
    bb->addButton("Cancelar", QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(bb, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(bb, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    lay->addWidget(bb);
    if (ExecutaCaixa(dlg) == QDialog::Accepted)
        return ed->text().toStdString();
    return {};
}

} // namespace trandor::client
