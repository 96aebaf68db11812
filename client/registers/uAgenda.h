// The company agenda: its events (appointments and tasks) and recurring
// series in day, week, work-week, month, year and timeline views, the date
// navigator with the holidays coloured, and the event editor with its
// recurrence and reminder. The events are the rows of the agenda service;
// each one created, changed or deleted on the screen is sent to the server
// at once. An occurrence of a series is opened or deleted alone or with its
// whole series, as the user chooses (uEventosAgenda.h tells how a series is
// kept).
#pragma once
#include "client/framework/uForEditPadrao.h"
#include "client/framework/uForPnOpcoes.h"
#include "client/registers/uEventosAgenda.h"
#include "common/DateTime.h"

#include <QDate>
#include <QDialog>

#include <optional>
#include <vector>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

namespace trandor::client {

class TfDmCadastro;
class TfFrEditCombo;

// The agenda's data module (the company's events; one event open for editing).
TfDmCadastro& DmAgenda();

// The holidays the date navigator colours (the scheduler's holidays of the
// location "Brasil"), each on its day and month every year from `desde`.
struct TFeriadoAgenda {
    const char* local;
    const char* nome;
    int dia, mes, desde;
};
const std::vector<TFeriadoAgenda>& SchedulerHolidays();
// The name of the holiday on a day (empty when none).
QString FeriadoAgenda(const QDate& d);

enum class TVisaoAgenda { Diaria, Semanal, SemanaTrabalho, Mensal, Anual, LinhaTempo };

// Asks whether an occurrence of a series is opened (or deleted) alone or
// with the whole series.
class TfForOcorrenciaAgenda : public QDialog {
    Q_OBJECT
public:
    TfForOcorrenciaAgenda(bool excluir, const QString& assunto, QWidget* parent = nullptr);
    QRadioButton* rbOcorrencia = nullptr;
    QRadioButton* rbSerie = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancelar = nullptr;
};

class TfForEditAgenda : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditAgenda(QWidget* parent = nullptr);
    QLineEdit* edAssunto = nullptr;
    QLineEdit* edLocal = nullptr;
    QDateTimeEdit* edInicio = nullptr;
    QDateTimeEdit* edFim = nullptr;
    QCheckBox* ckLembrete = nullptr;
    QSpinBox* edLembrete = nullptr;        // minutes before the start
    QPlainTextEdit* memoMensagem = nullptr;
    TfFrEditCombo* Fr_PessoaContato = nullptr;

    // The recurrence editor: the pattern, the range and the description of the series.
    QGroupBox* gbRecorrencia = nullptr;    // checked: the event recurs
    QRadioButton* rbDiaria = nullptr;
    QRadioButton* rbSemanal = nullptr;
    QRadioButton* rbMensal = nullptr;
    QRadioButton* rbAnual = nullptr;
    QStackedWidget* pgPadrao = nullptr;
    QRadioButton* rbDiariaCada = nullptr;
    QSpinBox* edDiariaPeriodo = nullptr;
    QRadioButton* rbDiariaUtil = nullptr;
    QSpinBox* edSemanalPeriodo = nullptr;
    QCheckBox* ckDiasSemana[7] = {};       // Sunday first
    QLabel* lbCadaMes = nullptr;
    QSpinBox* edMensalPeriodo = nullptr;
    QLabel* lbMes = nullptr;
    QComboBox* cbMes = nullptr;            // yearly: the month
    QRadioButton* rbDiaNumero = nullptr;
    QSpinBox* edDiaNumero = nullptr;
    QRadioButton* rbDiaOrdinal = nullptr;
    QComboBox* cbOrdinal = nullptr;        // primeira … última
    QComboBox* cbTipoDia = nullptr;        // dia, dia útil, dia de fim de semana, domingo … sábado
    QDateEdit* edInicioSerie = nullptr;
    QRadioButton* rbSemTermino = nullptr;
    QRadioButton* rbTerminoOcorrencias = nullptr;
    QSpinBox* edOcorrencias = nullptr;
    QRadioButton* rbTerminoData = nullptr;
    QDateEdit* edFimSerie = nullptr;
    QLabel* lbDescricao = nullptr;         // "Ocorrerá … começando em …"

    // A new event starting at `inicio` (one hour long).
    void Novo(const QDateTime& inicio);
    // An event, or a whole series.
    void Modificar(int AID) override;
    // One occurrence of a series, kept as an event of its own once saved.
    void ModificarOcorrencia(const TOcorrenciaAgenda& o);
    void Carregar(int AID) override;
    void Gravar() override;
    void On_Close() override;
    void Show() override;

    // What the recurrence editor holds (nullopt when the event does not recur).
    std::optional<TRecorrenciaAgenda> Recorrencia() const;
    void SetRecorrencia(const TRecorrenciaAgenda& r);
    bool EditandoOcorrencia() const { return ocorrencia_.has_value() || tipo_ == tePersonalizado; }

private:
    void padraoInicial();
    void atualizaRecorrencia();
    std::vector<TEventoAgenda> eventos_;   // the company's events when the editor opened
    std::optional<TOcorrenciaAgenda> ocorrencia_;
    int id_ = 0;
    int tipo_ = teSimples;
    bool novo_ = false;
    // as loaded: a change of these recomputes the reminder
    std::string infoOriginal_;
    DateTime inicioOriginal_, fimOriginal_;
    std::optional<int> minutosOriginal_;
};

class TfForListAgenda : public TfForPnOpcoes {
    Q_OBJECT
public:
    explicit TfForListAgenda(QWidget* parent = nullptr);

    QCalendarWidget* DateNavigator = nullptr;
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
    // The occurrences the current view shows, by start.
    std::vector<TOcorrenciaAgenda> Itens;

    void Consultar();
    void MudaVisao(TVisaoAgenda v);
    void Navega(int sentido);   // -1 previous page, +1 next page
    void Hoje();
    void NovoEvento();
    // Opens the editor of an event (a series: its pattern); deletes one
    // (a series: all of it) after the user confirms.
    void EditaEvento(int id);
    void ExcluiEvento(int id);
    // An occurrence shown: of a series, the user chooses it alone or the series.
    void AbreItem(TOcorrenciaAgenda o);
    void ExcluiItem(TOcorrenciaAgenda o);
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

private:
    void pintaFeriados(int ano);
    void editaOcorrencia(const TOcorrenciaAgenda& o);
    void excluiOcorrencia(const TOcorrenciaAgenda& o);
    const TOcorrenciaAgenda* itemDaCelula() const;
};

void AbreAgenda();

} // namespace trandor::client
