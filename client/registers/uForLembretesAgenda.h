// The agenda's reminders while the client runs: every minute the company's
// events are read from the server and the window lists the reminders due,
// each with its due time ("Agora", "1 hora", "3 dias em atraso"). The user
// dismisses one or all of them, or snoozes one for a chosen time; both are
// kept on the server, so a dismissed reminder stays dismissed after a
// restart.
#pragma once
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "client/registers/uEventosAgenda.h"

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace trandor::client {

// Stores on the server the moment from which event `id` shows its next
// reminder (none: no reminder pending). False when it could not (the user was told).
bool GravaLembreteAgenda(int id, const std::optional<DateTime>& data);

class TfForLembretesAgenda : public QDialog {
    Q_OBJECT
public:
    explicit TfForLembretesAgenda(QWidget* parent = nullptr);

    QLabel* lbAssunto = nullptr;
    QLabel* lbInicio = nullptr;
    QTreeWidget* lvLembretes = nullptr;   // "Assunto", "Vencimento em"
    QPushButton* btnDispensarTodos = nullptr;
    QPushButton* btnDispensar = nullptr;
    QComboBox* cbAdiar = nullptr;
    QPushButton* btnAdiar = nullptr;

    void Abastece(std::vector<TLembreteAgenda> lembretes, const DateTime& agora);
    const std::vector<TLembreteAgenda>& Lembretes() const { return lembretes_; }
    void Dispensar();        // the selected reminders
    void DispensarTodos();
    void Adiar();            // the selected reminders, for the chosen time

    // Runs after a reminder was dismissed or snoozed (the monitor reads the events again).
    std::function<void()> AposAlterar;

private:
    void AtualizaSelecao();
    std::vector<int> selecionados() const;
    void alterados();
    std::vector<TLembreteAgenda> lembretes_;
};

class TLembretesAgenda : public QObject {
    Q_OBJECT
public:
    explicit TLembretesAgenda(QObject* dono = nullptr);
    ~TLembretesAgenda() override;
    // Reads the events and shows the window when a reminder is due (hides it otherwise).
    void Verifica();
    TfForLembretesAgenda* Janela() const { return janela_; }

private:
    QTimer timer_;
    QPointer<TfForLembretesAgenda> janela_;
};

// The monitor of the running client, made when the main window is first
// shown and ended with it.
void IniciaLembretesAgenda();
// Checks the reminders now, when the monitor runs (after the agenda changed).
void VerificaLembretesAgenda();

} // namespace trandor::client
