// TfForBackup_Restauracao: the backup and restore assistant of the main
// window's "Backup". The database lives on the server: the screen asks it
// for a backup now, or lists the backups it keeps and asks it to restore the
// chosen one over the live database, and logs the run in a memo.
#pragma once
#include "client/framework/uForPnOpcoes.h"

#include <string>

class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;

namespace trandor::client {

// The server's reason for a file in Backups that is no whole backup of this
// system (cut short, altered, of another program): the file is there, but
// it cannot be restored.
inline constexpr const char* kMsgBackupDanificado =
    "O arquivo de backup está danificado ou não é um backup deste sistema";

class TfForBackup_Restauracao : public TfForPnOpcoes {
    Q_OBJECT
public:
    explicit TfForBackup_Restauracao(QWidget* parent = nullptr);

    QLabel* cxLabel1 = nullptr;
    QLabel* cxlbTitulo = nullptr;
    QRadioButton* Rb_Backup = nullptr;
    QRadioButton* Rb_Restore = nullptr;
    QTableWidget* StringGrid = nullptr;
    QPlainTextEdit* MemoProcesso = nullptr;
    TNavBarItem* nbiExecutar = nullptr;

    void Rb_BackupClick();
    void Rb_RestoreClick();
    void nbiExecutarClick();
    // Fills the grid from the server's list; false when the list failed.
    bool ListaBackups();
    void Backup();
    void Restaurar();

    // The time a restore may take before the client gives up waiting (the
    // server holds other calls while it runs).
    static int TempoRestauracaoMs;

    // Whether a restore answer reports success, and the error texts it holds.
    static bool RestauracaoConcluida(const std::string& resposta, std::vector<std::string>& erros);
    // Whether the server refused the backup because it cannot prove it made
    // it (no digest, or one that does not match): the user is then asked
    // whether it is a backup made elsewhere, to restore it all the same.
    static bool RecusadoPorOrigem(const std::string& resposta);

private:
    void Linha(const std::string& texto);
};

// Makes the main window's "Backup" open the assistant.
void RegistraBackup_Restauracao();

} // namespace trandor::client
