// The company agenda: its events (appointments and tasks) in day, week,
// work-week, month, year and timeline views, with the event editor. The
// events are the rows of the agenda service; each one created, changed or
// deleted on the screen is sent to the server at once.
#pragma once
#include "client/framework/uForEditPadrao.h"
#include "client/framework/uForPnOpcoes.h"
#include "common/DateTime.h"

#include <QDate>

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;

namespace trandor::client {

class TfDmCadastro;
class TfFrEditCombo;

// The agenda's data module (the company's events; one event open for editing).
TfDmCadastro& DmAgenda();

enum class TVisaoAgenda { Diaria, Semanal, SemanaTrabalho, Mensal, Anual, LinhaTempo };

class TfForEditAgenda : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditAgenda(QWidget* parent = nullptr);
    QLineEdit* edAssunto = nullptr;
    QLineEdit* edLocal = nullptr;
    QDateTimeEdit* edInicio = nullptr;
    QDateTimeEdit* edFim = nullptr;
    QSpinBox* edLembrete = nullptr;
    QPlainTextEdit* memoMensagem = nullptr;
    TfFrEditCombo* Fr_PessoaContato = nullptr;

    // A new event starting at `inicio` (one hour long).
    void Novo(const QDateTime& inicio);
    void Modificar(int AID) override;
    void Carregar(int AID) override;
    void Gravar() override;
    void On_Close() override;
    void Show() override;
};

class TfForListAgenda : public TfForPnOpcoes {
    Q_OBJECT
public:
    explicit TfForListAgenda(QWidget* parent = nullptr);

    QTableWidget* Scheduler = nullptr;
    TNavBarItem* nbiNovo = nullptr;
    TNavBarItem* nbiDiario = nullptr;
    TNavBarItem* nbiSemanal = nullptr;
    TNavBarItem* nbiSemanaTrabalho = nullptr;
    TNavBarItem* nbiMensal = nullptr;
    TNavBarItem* nbiAnual = nullptr;
    TNavBarItem* nbiLinhaTempo = nullptr;
    TNavBarItem* nbiHoje = nullptr;
    TNavBarItem* nbiAnterior = nullptr;
    TNavBarItem* nbiProximo = nullptr;

    TVisaoAgenda Visao = TVisaoAgenda::Diaria;
    QDate AnchorDate;

    void Consultar();
    void MudaVisao(TVisaoAgenda v);
    void Navega(int sentido);   // -1 previous page, +1 next page
    void Hoje();
    void NovoEvento();
    // Opens the editor of an event; deletes one after the user confirms.
    void EditaEvento(int id);
    void ExcluiEvento(int id);
    // The first and last day the current view shows.
    QDate Inicio() const;
    QDate Fim() const;
    // The event shown in a cell (0 when none).
    int EventoDaCelula(int linha, int coluna) const;
    void Desenha();

    // "Today" for the views (tests put their own).
    static std::function<QDate()> DataHoje;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

void AbreAgenda();

} // namespace trandor::client
