// TfForPrincipal: the client's main window. A ribbon of four tabs
// ("Cadastros", "Documentos Fiscais Eletrônicos", "Financeiro", "Controle
// de Frota") with one button per screen, the side panel "Configurações" /
// "Tabelas Auxiliares", the nine panels of the status bar, and the rules of
// what is visible and enabled for the logged-in operator and the selected
// company. Every command opens the screen registered for its action
// (uRegistroTelas.h); the fiscal-document commands check the company's
// emission environment first. Closing asks for confirmation and for the
// daily backup.
#pragma once
#include <QMainWindow>

#include <map>
#include <string>

class QAction;
class QGroupBox;
class QLabel;
class QTabWidget;
class QToolBox;
class QToolButton;

namespace trandor::client {

class TfForPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfForPrincipal(QWidget* parent = nullptr);
    ~TfForPrincipal() override;

    // The login state: caption, status panels, visibility rules.
    void ConfiguraEstado();
    // Text of a status-bar panel (0 to 8).
    void Painel(int indice, const std::string& texto);
    std::string TextoPainel(int indice) const;

    // Runs a command by its action name ("ActListClientes"); what a click does.
    void ExecutaComando(const std::string& acao);

    QAction* Acao(const std::string& nome) const;           // "ActListClientes"
    QWidget* Controle(const std::string& nome) const;       // "BtListClientes", "BarComercial", "NavBarPanelLateralItemBancos"
    bool AbaVisivel(const std::string& nome) const;          // "RibTabDocFisE"
    void SelecionaAba(const std::string& nome);
    std::string AbaAtiva() const;

    QTabWidget* Ribbon = nullptr;
    QToolBox* NavBarPanelLateral = nullptr;
    // Shown above the side panel while another window blocks the main window.
    QLabel* LbPainelBloqueado = nullptr;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void criaRibbon();
    void criaPainelLateral();
    void criaStatusBar();
    bool podeFechar();

    std::map<std::string, QAction*> acoes_;
    std::map<std::string, QWidget*> controles_;
    std::map<std::string, int> abas_;
    std::vector<QLabel*> paineis_;
    bool exibido_ = false;
};

extern TfForPrincipal* fForPrincipal;

} // namespace trandor::client
