#pragma once
// The fields of a screen that take typing: texts, numbers and dates not
// read-only, choices, ticks and buttons enabled; outside the options panel,
// the detail lists and the tabs (each keeps rules of its own). A field that
// says it is read-only is typed into as the clerk would (a digit, the Up
// key): one whose text changes takes typing all the same. Every page of the
// screen's tabs is shown first, as the clerk going through them, so what a
// page's own code turns on when it is shown is seen too.
//
// The detail lists of a screen: the options they offer now that would add
// or change rows, and what their "Visualizar" opens.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest/QTest>

#include <string>
#include <vector>

#include "client/framework/uFrListPadrao.h"
#include "client/framework/uForEditPadrao.h"
#include "client/framework/uNavBar.h"
#include "tests/client/shell/DialogosTeste.h"

namespace trandor::client::teste {

namespace detalhe_campos {

inline std::string Nome(QWidget* w)
{
    return w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString();
}

inline bool Fora(QWidget* w, QWidget& tela)
{
    for (QWidget* p = w; p && p != &tela; p = p->parentWidget())
        if (qobject_cast<TNavBar*>(p) || qobject_cast<TfFrListPadrao*>(p) || qobject_cast<QTabBar*>(p))
            return true;
    return false;
}

inline QString Texto(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* n = qobject_cast<QAbstractSpinBox*>(w)) return n->text();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    if (auto* pt = qobject_cast<QPlainTextEdit*>(w)) return pt->toPlainText();
    return {};
}

// Typed into as the clerk would: whether its text changed.
inline bool AceitaDigitacao(QWidget* w)
{
    const QString antes = Texto(w);
    QTest::keyClick(w, Qt::Key_1);
    QTest::keyClick(w, Qt::Key_Up);
    return Texto(w) != antes;
}

// Every page of every tab of the screen shown once, then the first again.
inline void PercorreAbas(QWidget& tela)
{
    for (auto* abas : tela.findChildren<QTabWidget*>()) {
        for (int i = 0; i < abas->count(); ++i) {
            abas->setCurrentIndex(i);
            QApplication::processEvents();
        }
        abas->setCurrentIndex(0);
    }
    QTest::qWait(200);   // the screens' idle rules run on a short timer
}

} // namespace detalhe_campos

inline std::vector<std::string> CamposDigitaveis(QWidget& tela)
{
    using namespace detalhe_campos;
    PercorreAbas(tela);
    std::vector<std::string> r;
    for (QWidget* w : tela.findChildren<QWidget*>()) {
        if (Fora(w, tela))
            continue;
        bool aceita = false;
        bool digitavel = false;   // a text, number, date or time field
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // The text inside a number, date or choice box is the box's.
            if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget()))
                continue;
            aceita = !e->isReadOnly() && e->isEnabled();
            digitavel = true;
        } else if (auto* n = qobject_cast<QAbstractSpinBox*>(w)) {
            aceita = !n->isReadOnly() && n->isEnabled();
            digitavel = true;
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            aceita = !t->isReadOnly() && t->isEnabled();
            digitavel = true;
        } else if (auto* pt = qobject_cast<QPlainTextEdit*>(w)) {
            aceita = !pt->isReadOnly() && pt->isEnabled();
            digitavel = true;
        } else if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w)) {
            aceita = w->isEnabled();
        }
        if (!aceita && digitavel)
            aceita = AceitaDigitacao(w);
        if (aceita)
            r.push_back(Nome(w));
    }
    return r;
}

// The options the detail lists of `tela` offer now besides "Visualizar"
// ("Incluir", "Deletar", an import, a search that fills the list), as
// "list: option".
inline std::vector<std::string> AcoesDeAlteracaoOferecidas(QWidget& tela)
{
    std::vector<std::string> r;
    for (auto* l : tela.findChildren<TfFrListPadrao*>()) {
        l->ApplicationEventsIdle();
        for (auto* i : l->NavBar->findChildren<TNavBarItem*>())
            if (i != l->nbiEdit && i != l->nbiSair && i->isEnabled() && !i->isHidden())
                r.push_back(detalhe_campos::Nome(l) + ": " + detalhe_campos::Nome(i));
    }
    return r;
}

// Each detail list of `tela` the clerk can reach (a list the screen turns
// off, as a kind of document excluded by another, or one without
// "Editar"/"Visualizar" at all, is left out), a blank row
// put in one that has none, opened with its "Visualizar": the lists whose
// dialog opened, and what takes typing there or a "Gravar" offered, as
// "list: field".
struct TVisualizacoes {
    std::vector<std::string> abertas;      // the lists whose "Visualizar" opened a dialog
    std::vector<std::string> digitaveis;   // "list: field" that takes typing in it
};

inline TVisualizacoes VisualizaCadaLista(QWidget& tela, TDialogosTeste& dialogos)
{
    TVisualizacoes r;
    const auto antes = dialogos.aoExibirForm;
    for (auto* l : tela.findChildren<TfFrListPadrao*>()) {
        auto* grade = l->fFrDbGrid->GridDBView;
        auto* ds = grade->dataset();
        if (!ds || !ds->active() || !l->isEnabled() || l->nbiEdit->isHidden())
            continue;
        if (ds->isEmpty()) {
            ds->append();
            ds->post();
        }
        grade->selecionaLinha(0);
        l->ApplicationEventsIdle();
        const std::string lista = detalhe_campos::Nome(l);
        if (l->nbiEdit->text() != "Visualizar" || !l->nbiEdit->isEnabled()) {
            r.digitaveis.push_back(lista + ": no \"Visualizar\" (" + l->nbiEdit->text().toStdString() + ")");
            continue;
        }
        dialogos.aoExibirForm = [&](QDialog& d) {
            r.abertas.push_back(lista);
            d.show();
            QApplication::processEvents();
            if (auto* e = dynamic_cast<TfForEditPadrao*>(&d); e && e->nbiGravar->isEnabled())
                r.digitaveis.push_back(lista + ": nbiGravar");
            for (const auto& c : CamposDigitaveis(d))
                r.digitaveis.push_back(lista + ": " + c);
            d.hide();
            return int(QDialog::Rejected);
        };
        l->nbiEdit->click();
    }
    dialogos.aoExibirForm = antes;
    return r;
}

// The detail lists of `tela` the clerk can reach, by name.
inline std::vector<std::string> ListasAlcancaveis(QWidget& tela)
{
    std::vector<std::string> r;
    for (auto* l : tela.findChildren<TfFrListPadrao*>())
        if (l->isEnabled() && !l->nbiEdit->isHidden() && l->fFrDbGrid->GridDBView->dataset() &&
            l->fFrDbGrid->GridDBView->dataset()->active())
            r.push_back(detalhe_campos::Nome(l));
    return r;
}

} // namespace trandor::client::teste
