// The clerk's day, second run: the whole client against the real server on
// the office screen (1366 × 768). After the login and the company every command of the main
// window (ribbon buttons, report menus, side-panel items) opens its window,
// never "ainda não está disponível", and every window it opens, and the
// edit screen its "Incluir" opens, fits the screen. The ribbon shows every
// button whole and reachable, the side panel its captions.
//
// With TRANDOR_CAPTURAS=<folder> each window is also saved there as a PNG.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

#include "client/framework/uForEditPadrao.h"
#include "client/framework/uForListPadrao.h"
#include "client/shell/uForPrincipal.h"
#include "tests/client/app/DiaDeTrabalho.h"

namespace trandor::client::teste {
namespace {

struct JanelaVista {
    std::string titulo;
    std::string classe;
    QRect moldura;
    bool cabe = false;
};

// Every ribbon button whole and reachable, the side panel's captions whole.
void FaixaEPainelLateral(QWidget& principal, QTabWidget* ribbon, QToolBox* lateral,
                         const std::function<void(QWidget&, const std::string&)>& captura);

TEST_F(DiaDeTrabalho, CadaComandoDaJanelaPrincipalAbreSuaJanelaQueCabeNaTela)
{
    PRECISA(empresa);
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
    EXPECT_TRUE(cabeNaTela(*fForPrincipal)) << "janela principal";
    captura(*fForPrincipal, "JanelaPrincipal");
    {
        SCOPED_TRACE("faixa de comandos e painel lateral");
        FaixaEPainelLateral(*fForPrincipal, fForPrincipal->Ribbon, fForPrincipal->NavBarPanelLateral, captura);
    }
    // The accounting commands are on for a company that keeps ledger
    // accounts: switched on (and off again at the end) in the company's
    // settings, as the clerk does.
    auto contabilidade = [this](bool ligada) {
        S().roteiro.quando("TfForEditCadastro", [ligada](QDialog& e) {
            EXPECT_EQ(e.windowTitle().toStdString(), "Configurações Gerais de Uso da Empresa");
            auto* marca = Campo<QCheckBox>(e, "Cb_Habilitar_Contab");
            ASSERT_NE(marca, nullptr);
            if (marca->isChecked() != ligada)
                Clica(marca);
            Clica(Botao(e, "Gravar"));
        });
        comando("ActConfigEmp");
        ASSERT_EQ(fForPrincipal->Acao("ActListPlano_Contas")->isEnabled(), ligada) << mensagensDesde(0);
    };
    contabilidade(true);
    TDialogosTeste& dialogos = S().dialogos;

    std::vector<QAction*> comandos;
    for (QAction* a : fForPrincipal->findChildren<QAction*>())
        if (a->objectName().startsWith("Act"))
            comandos.push_back(a);
    ASSERT_GT(comandos.size(), 60u);

    for (QAction* a : comandos) {
        const std::string nome = a->objectName().toStdString();
        SCOPED_TRACE(nome + " (" + a->text().toStdString() + ")");
        std::vector<JanelaVista> vistas;
        int profundidade = 0;
        dialogos.mensagens.clear();
        dialogos.erros.clear();
        dialogos.aoExibirForm = [&](QDialog& d) {
            d.show();
            QApplication::processEvents();
            vistas.push_back({d.windowTitle().toStdString(), d.metaObject()->className(), d.frameGeometry(),
                              cabeNaTela(d)});
            captura(d, nome + "_" + std::to_string(vistas.size()) + "_" + d.metaObject()->className());
            // From a list, "Incluir" opens the edit screen (one level down only).
            if (auto* lista = dynamic_cast<TfForListPadrao*>(&d); lista && profundidade == 0 &&
                lista->nbiInc && lista->nbiInc->isVisible() && lista->nbiInc->isEnabled()) {
                ++profundidade;
                lista->nbiInc->Click();
                QApplication::processEvents();
                --profundidade;
            }
            d.hide();
            return int(QDialog::Rejected);
        };
        a->trigger();
        QApplication::processEvents();
        for (const auto& m : dialogos.mensagens)
            EXPECT_EQ(m.texto.find("ainda não está disponível"), std::string::npos) << m.texto;
        EXPECT_FALSE(vistas.empty()) << "nenhuma janela aberta; " << dialogos.resumo();
        for (const auto& v : vistas)
            EXPECT_TRUE(v.cabe) << v.classe << " \"" << v.titulo << "\" em " << v.moldura.x() << "," << v.moldura.y()
                                << " " << v.moldura.width() << "×" << v.moldura.height();
    }
    dialogos.aoExibirForm = [](QDialog& f) { return S().roteiro.exibe(f); };
    contabilidade(false);
}

void FaixaEPainelLateral(QWidget& principal, QTabWidget* ribbon, QToolBox* lateral,
                         const std::function<void(QWidget&, const std::string&)>& captura)
{
    for (int i = 0; i < ribbon->count(); ++i) {
        if (!ribbon->isTabVisible(i))
            continue;
        ribbon->setCurrentIndex(i);
        QApplication::processEvents();
        captura(principal, "Faixa_" + ribbon->widget(i)->objectName().toStdString());
        auto* rolagem = qobject_cast<QScrollArea*>(ribbon->widget(i));
        for (QToolButton* b : ribbon->widget(i)->findChildren<QToolButton*>()) {
            if (!b->isVisible())
                continue;
            const std::string nome = b->objectName().toStdString() + " (" + b->text().toStdString() + ")";
            EXPECT_GE(b->width(), b->sizeHint().width()) << nome << ": legenda cortada";
            if (rolagem)
                rolagem->ensureWidgetVisible(b, 0, 0);
            QApplication::processEvents();
            const QRect r(b->mapTo(&principal, QPoint(0, 0)), b->size());
            EXPECT_TRUE(principal.rect().contains(r)) << nome << ": fora da janela";
            const QRect visivel(ribbon->widget(i)->mapTo(&principal, QPoint(0, 0)), ribbon->widget(i)->size());
            EXPECT_TRUE(visivel.contains(r)) << nome << ": não se alcança";
        }
    }
    for (int i = 0; i < lateral->count(); ++i) {
        lateral->setCurrentIndex(i);
        QApplication::processEvents();
        for (QToolButton* b : lateral->widget(i)->findChildren<QToolButton*>())
            if (b->isVisible()) {
                EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString() << ": legenda cortada";
            }
    }
    EXPECT_GE(lateral->width(), 150);
}

} // namespace
} // namespace trandor::client::teste
