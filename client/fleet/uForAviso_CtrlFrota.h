// TfForAviso_CtrlFrota: the fleet reminders: insurance whose cover ends
// within five days, fines due within five days, oil changes within 500 km of
// their next-change mark and revisions within 1000 km of theirs. The window
// lists them; the user dismisses one for good, dismisses all, or snoozes one
// for a chosen time (stored in the reminded record on the server).
#pragma once
#include "client/framework/uAdiamentos.h"

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace trandor {
struct Date;
struct DateTime;
} // namespace trandor

namespace trandor::client {

// The tests of one reminder: dismissed ("S"), still snoozed, and the date or
// odometer window of its kind.
bool AvisoDispensado(const std::string& dispensaAviso, const DateTime* lembrete, const DateTime& agora);
bool AvisoPorData(const Date& data, const Date& hoje);              // the date is at most 5 days ahead
bool AvisoPorKm(int marca, int kmAtual, int limite);                // |mark - reading| <= limit

// One reminder of the window.
struct TAvisoFrota {
    std::string stem;      // the kind's data module ("Seguro", "Multas", "TrocaOleo", "Revisao")
    QString tipo;          // "Seguro", "Multa", "Troca de Óleo", "Revisão"
    int imagem = 0;
    QString veiculo;
    QString mensagem;
    int id = 0;
};
// The active reminders of the working company, by kind in that order.
std::vector<TAvisoFrota> AvisosFrota(const DateTime& agora);
// Dismisses (or, with `adiamento`, snoozes until `lembrete`) a reminder on the server.
bool DispensaAvisoFrota(const std::string& stem, int id, bool adiamento, const DateTime& lembrete);

class TfForAviso_CtrlFrota : public QDialog {
    Q_OBJECT
public:
    explicit TfForAviso_CtrlFrota(QWidget* parent = nullptr);

    QLabel* lbEventCaption = nullptr;
    QLabel* lbEventSubItem = nullptr;
    QTreeWidget* lvItems = nullptr;
    QPushButton* btnDismiss = nullptr;
    QPushButton* btnDismissAll = nullptr;
    QPushButton* btnSnooze = nullptr;
    QComboBox* cbSnoozeTime = nullptr;
    QCheckBox* Cb_ExibeProxInicializacao = nullptr;

    void AbasteceListView();
    void DispensarAviso();
    void DispensarTodos();
    void AdiarAviso();
    void OcultarAvisos();
    void AtualizaSelecao();

private:
    void depoisDeUm();
    std::vector<TAvisoFrota> itens_;
};

// The window the shell shows on the "Controle de Frota" tab (made on first use).
TfForAviso_CtrlFrota* CtrlFrota_Aviso();
// Refills the window and shows it when there is a reminder.
void ExibeAvisosControleFrota();

} // namespace trandor::client
