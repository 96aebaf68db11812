#include "client/shell/uDialogos.h"

#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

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

TServicoDialogos& Dialogos()
{
    return g_servico ? *g_servico : static_cast<TServicoDialogos&>(g_qt);
}

void SetDialogos(TServicoDialogos* servico)
{
    g_servico = servico;
}

int TDialogosQt::Mensagem(const std::string& Texto, TTipoMensagem Tipo, unsigned Botoes, int, int BotaoPadrao)
{
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(TituloMensagem(Tipo)));
    box.setText(QString::fromStdString(Texto));
    switch (Tipo) {
    case TTipoMensagem::Aviso: box.setIcon(QMessageBox::Warning); break;
    case TTipoMensagem::Erro: box.setIcon(QMessageBox::Critical); break;
    case TTipoMensagem::Informacao: box.setIcon(QMessageBox::Information); break;
    case TTipoMensagem::Confirmacao: box.setIcon(QMessageBox::Question); break;
    case TTipoMensagem::Personalizado: break;
    }
    PreparaCaixa(box);
    if (Botoes == 0)
        Botoes = mbOK;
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
    for (int saida : {int(mrCancel), int(mrNo)})
        for (auto& [pb, r] : botoes)
            if (r == saida && !box.escapeButton())
                box.setEscapeButton(pb);
    if (!box.escapeButton() && botoes.size() == 1)
        box.setEscapeButton(botoes.front().first);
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
