// The clerk's day, second run: the whole client against the real server on
// the office screen (1366 × 768). After the login every command of the main
// window (ribbon buttons, report menus, side-panel items) opens its window,
// never "ainda não está disponível", and every window it opens, and the
// edit screen its "Incluir" opens, fits the screen. The ribbon shows every
// button whole and reachable, the side panel its captions.
//
// With TRANDOR_CAPTURAS=<folder> each window is also saved there as a PNG.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>

#include <map>
#include <string>
#include <vector>

#include "client/app/uRegistroPrograma.h"
#include "client/framework/uForEditPadrao.h"
#include "client/framework/uForListPadrao.h"
#include "client/shell/uForLoginSistema.h"
#include "client/shell/uForPrincipal.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/shell/ClienteTeste.h"

namespace trandor::client::teste {
namespace {

using Json = nlohmann::json;

// The office screen: the offscreen platform with one screen of 1366 × 768
// and window frames (set before the test program makes its QApplication).
[[maybe_unused]] const bool telaDoEscritorio = [] {
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + TRANDOR_SOURCE_DIR "/tests/client/app/tela-1366x768.json");
    return true;
}();

struct JanelaVista {
    std::string titulo;
    std::string classe;
    QRect moldura;
    bool cabe = false;
};

class DiaDeTrabalho : public ClienteTeste {
protected:
    void SetUp() override
    {
        RegistraAreasDoPrograma();
        ClienteTeste::SetUp();
        ligaServidor();
        gravaArqLogin();
        const int emp = criaEmpresa();
        ASSERT_GT(emp, 0);
        fForPrincipal = new TfForPrincipal;
        TfForLoginSistema login;
        login.edCNPJ->setText("12345678000195");
        login.EdUsuario->setText("ADMIN");
        login.EdSenha->setText("segredo-1");
        login.BtLogarClick();
        ASSERT_EQ(login.Acao, acaoLogin) << dialogos.resumo();
        ASSERT_EQ(EmpresaId, emp);
        fForPrincipal->showMaximized();
        QApplication::processEvents();
        dialogos.mensagens.clear();
    }
    void TearDown() override
    {
        delete fForPrincipal;
        fForPrincipal = nullptr;
        ClienteTeste::TearDown();
    }

    // The company of the day, with its emission environment chosen.
    int criaEmpresa()
    {
        Json corpo{{"NOME", "Transportes Serra Azul"}, {"CNPJ", "12.345.678/0001-95"}, {"ID_INTERNO", 1},
                   {"HABILITAR_CONTAB", "S"}};
        auto r = srv->post("/datasnap/rest/TfSMEmpresas/Empresas", corpo.dump());
        EXPECT_EQ(r->status, 200) << r->body;
        int id = 0;
        for (const auto& e : Json::parse(srv->get("/datasnap/rest/TfSMEmpresas/Empresas/0")->body))
            if (e["CNPJ"] == "12.345.678/0001-95")
                id = e["EMPRESAS_ID"].get<int>();
        auto b = srv->banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query(tx, "INSERT INTO EMPRESAS_CONFIG (EMPRESAS_ID, AMBIENTE_ID) SELECT " +
                                          std::to_string(id) +
                                          ", MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE CAPTION = 'Homologação'"
                                          " AND NOMECAMPO = 'CTe_AmbienteEmissao'")
            .execute();
        tx.commit();
        return id;
    }

    void faixaEPainelLateral();

    static bool cabeNaTela(const QWidget& w)
    {
        const QRect livre = w.screen()->availableGeometry();
        return livre.contains(w.frameGeometry());
    }

    void captura(QWidget& w, const std::string& nome)
    {
        const QByteArray pasta = qgetenv("TRANDOR_CAPTURAS");
        if (pasta.isEmpty())
            return;
        QDir().mkpath(QString::fromLocal8Bit(pasta));
        QString arquivo = QString::fromStdString(nome);
        arquivo.replace(QRegularExpression("[^A-Za-z0-9_-]"), "_");
        w.grab().save(QString::fromLocal8Bit(pasta) + "/" + arquivo + ".png");
    }
};

TEST_F(DiaDeTrabalho, CadaComandoDaJanelaPrincipalAbreSuaJanelaQueCabeNaTela)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
    EXPECT_TRUE(cabeNaTela(*fForPrincipal)) << "janela principal";
    captura(*fForPrincipal, "JanelaPrincipal");
    {
        SCOPED_TRACE("faixa de comandos e painel lateral");
        faixaEPainelLateral();
    }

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
    dialogos.aoExibirForm = {};
}

// The heavy document screens made at the first show live until the program
// ends: one login per test program, so the ribbon is looked at in the same run.
void DiaDeTrabalho::faixaEPainelLateral()
{
    QTabWidget* ribbon = fForPrincipal->Ribbon;
    for (int i = 0; i < ribbon->count(); ++i) {
        if (!ribbon->isTabVisible(i))
            continue;
        ribbon->setCurrentIndex(i);
        QApplication::processEvents();
        captura(*fForPrincipal, "Faixa_" + ribbon->widget(i)->objectName().toStdString());
        auto* rolagem = qobject_cast<QScrollArea*>(ribbon->widget(i));
        for (QToolButton* b : ribbon->widget(i)->findChildren<QToolButton*>()) {
            if (!b->isVisible())
                continue;
            const std::string nome = b->objectName().toStdString() + " (" + b->text().toStdString() + ")";
            EXPECT_GE(b->width(), b->sizeHint().width()) << nome << ": legenda cortada";
            if (rolagem)
                rolagem->ensureWidgetVisible(b, 0, 0);
            QApplication::processEvents();
            const QRect r(b->mapTo(fForPrincipal, QPoint(0, 0)), b->size());
            EXPECT_TRUE(fForPrincipal->rect().contains(r)) << nome << ": fora da janela";
            const QRect visivel(ribbon->widget(i)->mapTo(fForPrincipal, QPoint(0, 0)), ribbon->widget(i)->size());
            EXPECT_TRUE(visivel.contains(r)) << nome << ": não se alcança";
        }
    }
    QToolBox* lateral = fForPrincipal->NavBarPanelLateral;
    for (int i = 0; i < lateral->count(); ++i) {
        lateral->setCurrentIndex(i);
        QApplication::processEvents();
        for (QToolButton* b : lateral->widget(i)->findChildren<QToolButton*>())
            if (b->isVisible())
                EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString() << ": legenda cortada";
    }
    EXPECT_GE(lateral->width(), 150);
}

} // namespace
} // namespace trandor::client::teste
