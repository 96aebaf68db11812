/*
 * Builds the main window from constant tables and keeps its state in step with the session. The
 * constructor turns the rows of kComandos into actions, criaRibbon makes buttons and menus of
 * them, and criaPainelLateral makes the side-panel items. Ribbon and side panel both end in
 * ExecutaComando, which finds the screen by action name, so those names tie tables, maps and
 * screens together. ConfiguraEstado shows, hides and enables the controls according to login,
 * selected company and accounting. The first show runs the initial creations, and closing goes
 * through podeFechar, which asks the user and checks the daily backup.
 */
#include "client/shell/uForPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uIcones.h"
#include "client/shell/uMensagens.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "common/uFuncoes.h"

namespace trandor::client {

TfForPrincipal* fForPrincipal = nullptr;

namespace {

// Bit flags for TComando::marcas, joined with | and tested with &: kEnv | kOculto is 1 + 4 = 5.
// kEnv makes ExecutaComando call ChecaAmbiente before it opens the screen, kAcct ties the command
// to EmpresaHabilitaContab, and kOculto keeps it hidden in every state. A further flag must take
// the next free bit, 8.
enum : unsigned { kEnv = 1, kAcct = 2, kOculto = 4 };

// One group of buttons on a tab. The aba field must repeat a name from kAbas, because criaRibbon
// uses it to find the layout that receives the group.
struct TBarra {
    const char* aba;
    const char* nome;
    const char* caption;
};

// One command of the ribbon or of the side panel. A row whose barra begins with "NavBar" belongs
// to the side panel and carries an item name; the others leave item null and must have an action,
// since criaRibbon looks it up without testing for null.
struct TComando {
    const char* barra;    // toolbar, or the side-panel group
    const char* submenu;  // drop-down of the toolbar, or nullptr
    const char* caption;
    const char* acao;     // action name, or nullptr for items without a command
    unsigned marcas;
    const char* item;     // side-panel item name (side panel only)
};

struct TAba {
    const char* nome;
    const char* caption;
};

// The order here is the order of the tabs. The names serve as keys for SelecionaAba, AbaVisivel
// and ConfiguraEstado.
const TAba kAbas[] = {
    {"RibTabCad", "Cadastros"},
    {"RibTabDocFisE", "Documentos Fiscais Eletrônicos"},
    {"RibTabFin", "Financeiro"},
    {"RibTabCtrlFrota", "Controle de Frota"},
};

const TBarra kBarras[] = {
    {"RibTabCad", "BarOperacional", "Operacional"},
    {"RibTabCad", "BarComercial", "Comercial"},
    {"RibTabCad", "BarFinanceiro", "Financeiro"},
    {"RibTabDocFisE", "BarCarga", "Carga"},
    {"RibTabDocFisE", "BarCte", "CT-e"},
    {"RibTabDocFisE", "BarMDFe", "MDF-e"},
    {"RibTabDocFisE", "BarANe", "AN-e"},
    {"RibTabDocFisE", "BarCTeOS", "CT-e OS"},
    {"RibTabFin", "BarManagerBar1", "Lançamentos"},
    {"RibTabCtrlFrota", "BarCtrlFrota", "Gerenciamento de Frota"},
    {"RibTabCtrlFrota", "BarCtrlFrota_Destinos", "Controle de Destinos "},
};

// A drop-down button of the ribbon, which gathers the commands that give its name as their
// submenu.
struct TSubmenu {
    const char* barra;
    const char* nome;
    const char* caption;
};

// Each submenu named in kComandos needs its row here, because criaRibbon takes the button's
// caption from it.
const TSubmenu kSubmenus[] = {
    {"BarCte", "BtItemRelCTe", "Relatórios"},
    {"BarMDFe", "BtItemRelMDFe", "Relatórios"},
    {"BarManagerBar1", "BtItemRelFin", "Relatórios"},
    {"BarCtrlFrota", "BtItemRelContFrota", "Relatórios"},
};

// Rows are laid out in this order within their group, menu or side-panel section. An action name
// may stand in one row only: acoes_ keeps a single action for each name, and ExecutaComando takes
// the flags from the last row that matches.
const TComando kComandos[] = {
    {"BarOperacional", nullptr, "Empresas", "ActListEmpresas", 0, nullptr},
    {"BarComercial", nullptr, "Clientes", "ActListClientes", 0, nullptr},
    {"BarComercial", nullptr, "Fornecedores", "ActListFornecedores", 0, nullptr},
    {"BarComercial", nullptr, "Unidades de Logistica", "ActListLogistica", 0, nullptr},
    {"BarComercial", nullptr, "Motoristas", "ActListMotoristas", 0, nullptr},
    {"BarComercial", nullptr, "Vendedores", "ActListVendedores", 0, nullptr},
    {"BarComercial", nullptr, "Preços", "ActListPrecos", 0, nullptr},
    {"BarComercial", nullptr, "Veículos Associados", "ActListVeiculosAssoc", 0, nullptr},
    {"BarFinanceiro", nullptr, "Condições de Pagamento", "ActListCondPag", 0, nullptr},
    {"BarFinanceiro", nullptr, "Histórico Padrão", "ActListHistPadrao", 0, nullptr},
    {"BarFinanceiro", nullptr, "Grupos de Conta", "ActListPlano_Grupos", kAcct, nullptr},
    {"BarFinanceiro", nullptr, "Plano de Contas", "ActListPlano_Contas", kAcct, nullptr},
    {"BarFinanceiro", nullptr, "Centro de Custos", "ActListCentro_Custo", 0, nullptr},
    {"BarFinanceiro", nullptr, "Contas Bancárias", "ActListConta", 0, nullptr},
    {"BarCarga", nullptr, "Orçamentos", "ActListOrcamentos", 0, nullptr},
    {"BarCarga", nullptr, "Ordens de Coleta", "ActListOrdColeta", 0, nullptr},
    {"BarCarga", nullptr, "Romaneio de Coleta", "ActListOrdColeta_Saida", 0, nullptr},
    {"BarCarga", nullptr, "Romaneio de Entrega", "ActListOrdColeta_Entrega", 0, nullptr},
    {"BarCte", nullptr, "Conhecimento de Transporte Eletronico", "ActListCTe", kEnv, nullptr},
    {"BarCte", nullptr, "Gerenciamento de Numerações", "ActListCTeGerenciamento", kEnv | kOculto, nullptr},
    {"BarCte", nullptr, "Carta de Correção", "ActListCTe_Carta_Correcao", kEnv, nullptr},
    {"BarCte", nullptr, "Comprovante de Entrega", "ActListCTe_Comp_Entrega", kEnv, nullptr},
    {"BarCte", "BtItemRelCTe", "CTe Detalhamento", "ActRelCTe_Detalhamento", 0, nullptr},
    {"BarCte", "BtItemRelCTe", "CTe Valores", "ActRelCTe_Valores", 0, nullptr},
    {"BarMDFe", nullptr, "Manifesto de Doc. Fiscais Eletronicos", "ActListMDFe", kEnv, nullptr},
    {"BarMDFe", nullptr, "Evento de Pagamento", "ActListPg_Oper_MDFe", kEnv, nullptr},
    {"BarMDFe", "BtItemRelMDFe", "MDFe Detalhamento", "ActRelMDFe_Detalhamento", 0, nullptr},
    {"BarMDFe", "BtItemRelMDFe", "MDFe Valores", "ActRelMDFe_Valores", 0, nullptr},
    {"BarANe", nullptr, "Averbação", "ActListAverbacao", kEnv, nullptr},
    {"BarCTeOS", nullptr, "Conhecimento de Transporte Eletronico OS", "ActListCTeOS", kEnv, nullptr},
    {"BarCTeOS", nullptr, "Gerenciamento de Numerações", "ActListCTeOSGerenciamento", kEnv | kOculto, nullptr},
    {"BarManagerBar1", nullptr, "Titulos a Receber", "ActListTitulosReceber", 0, nullptr},
    {"BarManagerBar1", nullptr, "Titulos a Pagar", "ActListTitulosPagar", 0, nullptr},
    {"BarManagerBar1", nullptr, "Movimentos Contábeis", "ActListMovContabil", 0, nullptr},
    {"BarManagerBar1", nullptr, "Encerramento", "ActListEncerramento", kAcct, nullptr},
    {"BarManagerBar1", "BtItemRelFin", "Titulos a Receber", "ActRelFin_TitulosReceber", 0, nullptr},
    {"BarManagerBar1", "BtItemRelFin", "Titulos a Pagar", "ActRelFin_TitulosPagar", 0, nullptr},
    {"BarManagerBar1", "BtItemRelFin", "Livro Razão", "ActRelFin_LivroRazao", kAcct, nullptr},
    {"BarManagerBar1", "BtItemRelFin", "Balanço", "ActRelFin_Balanco", kAcct, nullptr},
    {"BarManagerBar1", "BtItemRelFin", "Balancete", "ActRelFin_Balancete", kAcct, nullptr},
    {"BarManagerBar1", "BtItemRelFin", "Saldos", "ActRelFin_Saldos", 0, nullptr},
    {"BarManagerBar1", "BtItemRelFin", "Exportação ContabMillenium DC", "ActExpDataCempro", 0, nullptr},
    {"BarCtrlFrota", nullptr, "Consumo de Combustível", "ActListConsumoComb", 0, nullptr},
    {"BarCtrlFrota", nullptr, "Seguros", "ActListSeguro", 0, nullptr},
    {"BarCtrlFrota", nullptr, "Licenciamento", "ActListLicenciamento", 0, nullptr},
    {"BarCtrlFrota", nullptr, "Pedágio", "ActListPedagio", 0, nullptr},
    {"BarCtrlFrota", nullptr, "Multas", "ActListMultas", 0, nullptr},
    {"BarCtrlFrota", nullptr, "Troca de Pneus", "ActListTrocaPneus", 0, nullptr},
    {"BarCtrlFrota", nullptr, "Troca de Óleo", "ActListTrocaOleo", 0, nullptr},
    {"BarCtrlFrota", nullptr, "Revisão", "ActListRevisao", 0, nullptr},
    {"BarCtrlFrota", nullptr, "Manutenção", "ActListManutencao", 0, nullptr},
    {"BarCtrlFrota", "BtItemRelContFrota", "Media de Consumo", "ActRelVeicMediaConsumo", 0, nullptr},
    {"BarCtrlFrota", "BtItemRelContFrota", "Gráfico de Despesas", "ActRelVeicDespGrafico", 0, nullptr},
    {"BarCtrlFrota", "BtItemRelContFrota", "Gastos/Ocorrências com Veículos", "ActRelVeicRecDesp", 0, nullptr},
    {"BarCtrlFrota_Destinos", nullptr, "Destinos", "ActListDestinos", 0, nullptr},
    {"BarCtrlFrota_Destinos", nullptr, "Controle de Viagens", "ActListContViagens", 0, nullptr},
    // side panel
    {"NavBarPanelLateralOperacional", nullptr, "Operadores", "ActListOperadores", kOculto, "NavBarPanelLateralItemListOpr"},
    {"NavBarPanelLateralOperacional", nullptr, "Backup", "ActBackup_Restore", 0, "NavBarPanelLateralItemBackup"},
    {"NavBarPanelLateralOperacional", nullptr, "Agenda", "ActListAgenda", kOculto, "NavBarPanelLateralItemAgenda"},
    {"NavBarPanelLateralOperacional", nullptr, "Tarefas Agendadas", nullptr, kOculto, "NavBarPanelLateralItemVerAgenda"},
    {"NavBarPanelLateralOperacional", nullptr, "Certificados", "ActConfigCert", 0, "NavBarPanelLateralItemCertificado"},
    {"NavBarPanelLateralOperacional", nullptr, "Conta de Email", "ActConfigEmail", 0, "NavBarPanelLateralItemEmail"},
    {"NavBarPanelLateralOperacional", nullptr, "Financeiro", "ActConfigEmp", 0, "NavBarPanelLateralItemConfigEmp"},
    {"NavBarPanelLateralOperacional", nullptr, "Banco de Dados", nullptr, kOculto, "NavBarPanelLateralItemBancoDados"},
    {"NavBarPanelLateralCadastros", nullptr, "Bancos", "ActListBanco", 0, "NavBarPanelLateralItemBancos"},
    {"NavBarPanelLateralCadastros", nullptr, "Agências Bancárias", "ActListAgencia", 0, "NavBarPanelLateralItemAgencias"},
    {"NavBarPanelLateralCadastros", nullptr, "Países", nullptr, kOculto, "NavBarPanelLateralItemPaises"},
    {"NavBarPanelLateralCadastros", nullptr, "UF", nullptr, kOculto, "NavBarPanelLateralItemUF"},
    {"NavBarPanelLateralCadastros", nullptr, "Cidades", nullptr, kOculto, "NavBarPanelLateralItemCidades"},
    {"NavBarPanelLateralCadastros", nullptr, "Natureza de Operação", "ActListNaturezaOperacao", 0, "NavBarPanelLateralItemNaturezaOperacao"},
    {"NavBarPanelLateralCadastros", nullptr, "Situação Tributária", "ActListSitTributaria", 0, "NavBarPanelLateralItemSitTributaria"},
    {"NavBarPanelLateralCadastros", nullptr, "Combustível", "ActListCombustivel", 0, "NavBarPanelLateralItemCombustivel"},
    {"NavBarPanelLateralCadastros", nullptr, "Departamentos", "ActListDepartamento", 0, "NavBarPanelLateralItemDepartamentos"},
    {"NavBarPanelLateralCadastros", nullptr, "Seguradora", "ActListSeguradora", 0, "NavBarPanelLateralItemSeguradora"},
    {"NavBarPanelLateralCadastros", nullptr, "Corretoras de Seguro", "ActListCorretoraSeg", 0, "NavBarPanelLateralItemCorretoraSeg"},
    {"NavBarPanelLateralCadastros", nullptr, "Motivos de Viagens", "ActListMotViag", 0, "NavBarPanelLateralItemMotViag"},
};

// Captions of the actions whose side-panel items carry their own.
const std::map<std::string, std::string> kCaptionAcao = {
    {"ActListSitTributaria", "Situação Tributária"},
    {"ActListNaturezaOperacao", "Natureza de Operação"},
    {"ActListCorretoraSeg", "Corretora de Seguros"},
};

const char* kAmbienteNaoIdentificado =
    "O sistema não identificou o ambiente para emissão de documentos eletrônicos.\r"
    "Na barra lateral, selecione Configurações --> Certificados e selecione o ambiente\r"
    "designado para as operações de emissão de documentos";

// Breaks a long caption at the space nearest its middle, so that both lines come out about equally
// wide. Captions of up to 20 characters stay on one line.
QString EmDuasLinhas(const QString& caption)
{
    constexpr int kCurta = 20;   // characters that fit a button's width in one line
    if (caption.size() <= kCurta) return caption;
    int melhor = -1;
    // "Condições de Pagamento" has 22 characters, so the middle is 11. Its spaces are at 9 and 12,
    // at distances 2 and 1, and the break falls at 12: "Condições de" above "Pagamento". On a tie
    // the strict comparison keeps the earlier space.
    for (int i = 0; i < caption.size(); ++i)
        if (caption[i] == ' ' && (melhor < 0 || std::abs(i - caption.size() / 2) < std::abs(melhor - caption.size() / 2)))
            melhor = i;
    // A single long word has no place to break and is returned whole.
    if (melhor < 0) return caption;
    return caption.left(melhor) + '\n' + caption.mid(melhor + 1);
}

// Gives the button's name from that of its action: "ActListClientes" becomes "BtListClientes", and
// a name without the "Act" prefix just gets "Bt" in front. criaRibbon stores buttons under this
// name and ConfiguraEstado looks them up by it, including the literal "BtListEmpresas", so a
// change here must reach all of them.
std::string nomeBotao(const std::string& acao)
{
    return "Bt" + (acao.rfind("Act", 0) == 0 ? acao.substr(3) : acao);
}

// A command without an icon of its own gets a standard one of the style, so no button is left
// blank.
QIcon iconeComando(QStyle* st, const std::string& acao)
{
    QIcon icone = IconeDoComando(QString::fromStdString(acao));
    return icone.isNull() ? st->standardIcon(QStyle::SP_FileDialogListView) : icone;
}

// The free area of the window: the product's name over a soft gradient.
class TPainelCentral : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The gradient is built from the present rectangle at each paint, so it follows the
        // window's size.
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, QColor(0xf4, 0xf8, 0xf4));
        g.setColorAt(1, QColor(0xd7, 0xe9, 0xd8));
        p.fillRect(rect(), g);
        QFont f = font();
        f.setPointSize(36);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0x2e, 0x7d, 0x32));
        // Cutting 40 pixels from the bottom moves the centre up by 20. The subtitle below cuts 60
        // from the top, which moves its centre down by 30, so the two lines of text are 50 pixels
        // apart at any window size.
        p.drawText(rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, "Trandor");
        f.setPointSize(12);
        f.setBold(false);
        p.setFont(f);
        p.setPen(QColor(0x55, 0x55, 0x55));
        p.drawText(rect().adjusted(0, 60, 0, 0), Qt::AlignCenter, "Gestão de transporte rodoviário de cargas");
    }
};

} // namespace

// The order of construction matters. The actions come first because ribbon and side panel look
// them up, and ConfiguraEstado comes last because it needs the tabs, the controls and the
// status-bar labels in place.
TfForPrincipal::TfForPrincipal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("fForPrincipal");
    setWindowTitle("Trandor");
    resize(1280, 800);
    setStyleSheet("QTabWidget#Ribbon::pane { border-top: 2px solid #217346; background: #fafafa; }"
                  "QTabWidget#Ribbon QTabBar::tab { padding: 5px 14px; }"
                  "QTabWidget#Ribbon QTabBar::tab:selected { color: #217346; font-weight: bold; }"
                  "QGroupBox { font-size: 11px; color: #444; border: none; border-right: 1px solid #d0d0d0;"
                  " margin-top: 0px; padding-bottom: 16px; }"
                  "QGroupBox::title { subcontrol-origin: padding; subcontrol-position: bottom center; }"
                  "QToolButton { font-size: 11px; }");
    // Every command is an action named as the system knows it.
    for (const TComando& c : kComandos) {
        // Rows without an action get no QAction. They are side-panel items that ConfiguraEstado
        // hides.
        if (!c.acao)
            continue;
        auto it = kCaptionAcao.find(c.acao);
        // An action may be worded differently from its side-panel item: the item "Corretoras de
        // Seguro" has the action text "Corretora de Seguros". The action text is the one
        // ExecutaComando quotes when no screen is registered.
        auto* a = new QAction(QString::fromUtf8(it != kCaptionAcao.end() ? it->second.c_str() : c.caption), this);
        a->setObjectName(c.acao);
        a->setIcon(iconeComando(style(), c.acao));
        const std::string nome = c.acao;
        // The name is captured by value, so the handler does not depend on the loop variable.
        connect(a, &QAction::triggered, this, [this, nome] { ExecutaComando(nome); });
        acoes_[nome] = a;
    }
    auto* central = new QWidget;
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    criaRibbon();
    v->addWidget(Ribbon);
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new TPainelCentral, 1);
    criaPainelLateral();
    // While another window is open the main window takes no click: the side panel says so.
    auto* lateral = new QWidget;
    auto* lv = new QVBoxLayout(lateral);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(2);
    LbPainelBloqueado = new QLabel("Feche a janela aberta para usar os itens deste painel (Backup, Certificados, "
                                   "Conta de Email, Financeiro e as tabelas auxiliares).");
    LbPainelBloqueado->setObjectName("LbPainelBloqueado");
    LbPainelBloqueado->setWordWrap(true);
    // Takes over the width fixed by criaPainelLateral, which must therefore have run already. With
    // the width fixed, the long text wraps instead of widening the side panel.
    LbPainelBloqueado->setFixedWidth(NavBarPanelLateral->width());
    LbPainelBloqueado->setStyleSheet("QLabel { background: #fff4ce; color: #5c4400; padding: 4px; }");
    LbPainelBloqueado->hide();
    lv->addWidget(LbPainelBloqueado);
    lv->addWidget(NavBarPanelLateral, 1);
    h->addWidget(lateral);
    v->addLayout(h, 1);
    setCentralWidget(central);
    criaStatusBar();
    // Connected after the ribbon is built, because adding the first tab already emits
    // currentChanged.
    connect(Ribbon, &QTabWidget::currentChanged, this, [] {
        if (SysManager)
            SysManager->RibbonTabChanged();
    });
    ConfiguraEstado();
}

TfForPrincipal::~TfForPrincipal()
{
    // The global is cleared only if it still points to this window, so destroying one window does
    // not erase the pointer to another.
    if (fForPrincipal == this)
        fForPrincipal = nullptr;
}

// Works in three passes, tabs, then groups, then commands, and each pass finds its parent's layout
// by name in a map filled by the pass before.
void TfForPrincipal::criaRibbon()
{
    Ribbon = new QTabWidget;
    Ribbon->setObjectName("Ribbon");
    Ribbon->setDocumentMode(true);
    std::map<std::string, QHBoxLayout*> layAba;
    for (const TAba& a : kAbas) {
        auto* pagina = new QWidget;
        pagina->setObjectName(a.nome);
        auto* lay = new QHBoxLayout(pagina);
        lay->setContentsMargins(4, 4, 4, 0);
        lay->setSpacing(2);
        layAba[a.nome] = lay;
        // A tab wider than the window scrolls sideways: no button is cut or out of reach.
        auto* rolagem = new QScrollArea;
        rolagem->setObjectName(QString::fromUtf8(a.nome) + "Rolagem");
        rolagem->setFrameShape(QFrame::NoFrame);
        rolagem->setFocusPolicy(Qt::NoFocus);   // Tab goes to the fields, not to the frame
        // The page stretches to the visible width when there is room, and scrolls when its buttons
        // need more than that.
        rolagem->setWidgetResizable(true);
        rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        rolagem->setWidget(pagina);
        // The index from addTab is kept as the tab's address. It stays valid because tabs are only
        // hidden, which does not renumber them; removing or moving one would break the map.
        abas_[a.nome] = Ribbon->addTab(rolagem, QString::fromUtf8(a.caption));
        // Stores the page with the buttons, not the scroll area around it.
        controles_[a.nome] = pagina;
    }
    std::map<std::string, QHBoxLayout*> layBarra;
    for (const TBarra& b : kBarras) {
        auto* grupo = new QGroupBox(QString::fromUtf8(b.caption));
        grupo->setObjectName(b.nome);
        auto* lay = new QHBoxLayout(grupo);
        lay->setContentsMargins(2, 2, 2, 2);
        lay->setSpacing(1);
        layBarra[b.nome] = lay;
        layAba[b.aba]->addWidget(grupo);
        controles_[b.nome] = grupo;
    }
    // The stretch goes in after the last group and pushes the groups to the left.
    for (auto& [_, lay] : layAba)
        lay->addStretch(1);
    std::map<std::string, QMenu*> menus;
    for (const TComando& c : kComandos) {
        // Side-panel rows are left to criaPainelLateral. This test must precede the lookup below,
        // since some of those rows have a null action name.
        if (std::string(c.barra).rfind("NavBar", 0) == 0)
            continue;
        QAction* a = acoes_.at(c.acao);
        if (c.submenu) {
            // A reference into the map, so the assignment further down stores the new menu there.
            // The first row of "BtItemRelCTe" creates button and menu; the second finds the menu
            // and only adds its entry.
            QMenu*& m = menus[c.submenu];
            if (!m) {
                const TSubmenu* sm = nullptr;
                for (const TSubmenu& s : kSubmenus)
                    if (std::string(s.nome) == c.submenu)
                        sm = &s;
                auto* bt = new QToolButton;
                bt->setObjectName(c.submenu);
                bt->setText(QString::fromUtf8(sm->caption));
                bt->setIcon(IconeDoSistema("document-print-preview"));
                bt->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
                bt->setIconSize(QSize(32, 32));
                bt->setPopupMode(QToolButton::InstantPopup);
                bt->setAutoRaise(true);
                // setMenu does not take ownership, so the button is made the menu's parent and
                // frees it.
                m = new QMenu(bt);
                bt->setMenu(m);
                layBarra.at(c.barra)->addWidget(bt);
                controles_[c.submenu] = bt;
            }
            m->addAction(a);
            continue;
        }
        auto* bt = new QToolButton;
        bt->setObjectName(QString::fromStdString(nomeBotao(c.acao)));
        // A long caption goes on two lines under its icon instead of being cut.
        a->setIconText(EmDuasLinhas(a->text()));
        // From here on the button follows the action's icon, text and enabled state, and a click
        // triggers the action. Only the icon text holds the line break; text() stays on one line
        // for use in messages.
        bt->setDefaultAction(a);
        bt->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bt->setIconSize(QSize(32, 32));
        bt->setAutoRaise(true);
        bt->setMaximumWidth(150);
        layBarra.at(c.barra)->addWidget(bt);
        controles_[nomeBotao(c.acao)] = bt;
    }
    // Room for the buttons and, below them, the bar of a tab that scrolls.
    Ribbon->setFixedHeight(118 + Ribbon->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

// Builds the two sections and then hangs each item under the section its row names. An unknown
// section name makes at() throw while the window is being built.
void TfForPrincipal::criaPainelLateral()
{
    NavBarPanelLateral = new QToolBox;
    NavBarPanelLateral->setObjectName("NavBarPanelLateral");
    NavBarPanelLateral->setFixedWidth(243);
    std::map<std::string, QVBoxLayout*> grupos;
    for (auto [nome, caption] : {std::pair{"NavBarPanelLateralOperacional", "Configurações"},
                                 std::pair{"NavBarPanelLateralCadastros", "Tabelas Auxiliares"}}) {
        auto* pagina = new QWidget;
        pagina->setObjectName(nome);
        auto* lay = new QVBoxLayout(pagina);
        lay->setContentsMargins(4, 4, 4, 4);
        lay->setSpacing(0);
        grupos[nome] = lay;
        NavBarPanelLateral->addItem(pagina, QString::fromUtf8(caption));
        controles_[nome] = pagina;
    }
    for (const TComando& c : kComandos) {
        // Ribbon rows have no item name and were handled by criaRibbon.
        if (!c.item)
            continue;
        auto* bt = new QToolButton;
        bt->setObjectName(c.item);
        bt->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bt->setAutoRaise(true);
        bt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (c.acao) {
            // The item keeps its own caption; the action does the work.
            QAction* a = acoes_.at(c.acao);
            bt->setIcon(a->icon());
            const std::string nome = c.acao;
            connect(bt, &QToolButton::clicked, this, [this, nome] { ExecutaComando(nome); });
            // The action is not made the button's default, as that would replace the item's own
            // caption. The enabled state is therefore copied by hand each time the action reports
            // a change, which is how the setEnabled calls in ConfiguraEstado reach the side panel.
            connect(a, &QAction::changed, bt, [bt, a] { bt->setEnabled(a->isEnabled()); });
        }
        bt->setText(QString::fromUtf8(c.caption));
        grupos.at(c.barra)->addWidget(bt);
        controles_[c.item] = bt;
    }
    // Keeps the items together at the top of their section.
    for (auto& [_, lay] : grupos)
        lay->addStretch(1);
}

void TfForPrincipal::criaStatusBar()
{
    struct TPainel {
        const char* texto;
        int largura;
    };
    // The position in this list is the index that Painel and TextoPainel take. Headings stand at
    // 0, 2, 4 and 6, each followed by its value at 1, 3, 5 and 7. A label put in the middle would
    // shift the indices used in ConfiguraEstado and in the loop for bold type below.
    const TPainel kPaineis[] = {{"EMPRESA", 60}, {"LB_EMPRESA", 300}, {"OPERADOR", 70}, {"LB_OPERADOR", 150},
                                {"HOST", 35},    {"LB_HOST", 130},    {"PORTA", 45},    {"LB_PORTA", 40},
                                {"INS", 145}};
    auto* sb = new QStatusBar;
    sb->setObjectName("RibbonStatusBar");
    for (const TPainel& p : kPaineis) {
        auto* l = new QLabel(QString::fromUtf8(p.texto));
        l->setMinimumWidth(p.largura);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The size is read before the label is added, so it equals the label's own index. Label 1,
        // the company's name, is the one that takes up the spare width.
        sb->addWidget(l, paineis_.size() == 1 ? 1 : 0);
        paineis_.push_back(l);
    }
    for (int i : {0, 2, 4, 6}) {
        QFont f = paineis_[i]->font();
        f.setBold(true);
        paineis_[i]->setFont(f);
    }
    setStatusBar(sb);
}

// An index outside the list is ignored, so a caller need not know how many labels there are.
void TfForPrincipal::Painel(int indice, const std::string& texto)
{
    if (indice >= 0 && indice < static_cast<int>(paineis_.size()))
        paineis_[indice]->setText(QString::fromStdString(texto));
}

// Gives an empty text for an index outside the list, the same as for an empty label.
std::string TfForPrincipal::TextoPainel(int indice) const
{
    if (indice >= 0 && indice < static_cast<int>(paineis_.size()))
        return paineis_[indice]->text().toStdString();
    return {};
}

// Returns null for an unknown name, and a caller with a name from outside kComandos must test for
// it. ConfiguraEstado may skip the test because the constructor registered an action for each name
// it passes.
QAction* TfForPrincipal::Acao(const std::string& nome) const
{
    auto it = acoes_.find(nome);
    return it == acoes_.end() ? nullptr : it->second;
}

// Finds tab pages, groups, ribbon buttons, drop-down buttons and side-panel items in one map, so
// their names must not clash. Null means no control has that name.
QWidget* TfForPrincipal::Controle(const std::string& nome) const
{
    auto it = controles_.find(nome);
    return it == controles_.end() ? nullptr : it->second;
}

// An unknown tab name counts as not visible.
bool TfForPrincipal::AbaVisivel(const std::string& nome) const
{
    auto it = abas_.find(nome);
    return it != abas_.end() && Ribbon->isTabVisible(it->second);
}

void TfForPrincipal::SelecionaAba(const std::string& nome)
{
    auto it = abas_.find(nome);
    if (it != abas_.end())
        Ribbon->setCurrentIndex(it->second);
}

// Searches the map backwards, from index to name. The result is empty when no tab is current.
std::string TfForPrincipal::AbaAtiva() const
{
    for (auto& [nome, i] : abas_)
        if (i == Ribbon->currentIndex())
            return nome;
    return {};
}

// Brings the whole window in line with the session. It reads the global values afresh at each call
// and nothing here watches them, so it has to be called again after a login, a change of company
// or a change of server.
void TfForPrincipal::ConfiguraEstado()
{
    setWindowTitle(QString::fromStdString("Trandor - Versão: " + VersaoExe()));
    Painel(5, HostServidor);
    Painel(7, PortaServidor);
    Painel(3, TextoOperadorLogado());
    Painel(1, TextoEmpresaSelecionada());
    auto visivel = [this](const char* nome, bool v) {
        // A name without a control is passed over. The hidden submenu entries rely on this, as
        // they have no button of their own.
        if (QWidget* w = Controle(nome))
            w->setVisible(v);
    };
    // The company list asks for a login only, whereas the controls below also need a selected
    // company. After a login without a company this button shows, while "Comercial" and the tabs
    // for documents, fleet and finance stay hidden.
    visivel("BtListEmpresas", Logado());
    const bool pleno = Logado() && Selecionada();
    for (const char* n : {"BarComercial", "BarFinanceiro", "BarCtrlFrota", "BarCtrlFrota_Destinos",
                          "NavBarPanelLateralItemCertificado", "NavBarPanelLateralItemConfigEmp",
                          "NavBarPanelLateralItemEmail"})
        visivel(n, pleno);
    for (const char* aba : {"RibTabDocFisE", "RibTabCtrlFrota", "RibTabFin"})
        Ribbon->setTabVisible(abas_.at(aba), pleno);
    for (const TComando& c : kComandos)
        if (c.marcas & kOculto) {
            // Runs after the steps above, so kOculto wins over them. The temporary string from
            // nomeBotao lives until the call ends, so its c_str() is valid inside it. Rows without
            // an action have an item name, so nomeBotao gets no null.
            visivel(c.item ? c.item : nomeBotao(c.acao).c_str(), false);
            // A menu entry is drawn from its action, so hiding the action is what removes it from
            // the drop-down.
            if (c.acao && c.submenu)
                Acao(c.acao)->setVisible(false);
        }
    // One setEnabled on the action is enough for the ribbon button, the menu entry and the
    // side-panel item. Commands without kAcct are enabled in every state.
    for (const TComando& c : kComandos)
        if (c.acao)
            Acao(c.acao)->setEnabled((c.marcas & kAcct) ? EmpresaHabilitaContab : true);
}

// The one way into a screen from the ribbon and the side panel. The environment is checked first,
// then the screen is looked up by the action's name and opened.
void TfForPrincipal::ExecutaComando(const std::string& acao)
{
    // No exception leaves a command: it is reported and the window goes on.
    try {
        // A name absent from the table keeps 0 and skips the environment check; whether a screen
        // is registered then decides what happens.
        unsigned marcas = 0;
        for (const TComando& c : kComandos)
            if (c.acao && acao == c.acao)
                marcas = c.marcas;
        // ChecaAmbiente runs only for commands marked kEnv, because && stops at a zero flag.
        if ((marcas & kEnv) && !ChecaAmbiente()) {
            MensagemAviso(kAmbienteNaoIdentificado);
            return;
        }
        TAbreTela abrir = TelaRegistrada(acao);
        if (!abrir) {
            QAction* a = Acao(acao);
            // Quotes the action's text, or the bare name when no such action exists.
            MensagemInformacao("A tela \"" + (a ? a->text().toStdString() : acao) +
                               "\" ainda não está disponível nesta versão do sistema.");
            return;
        }
        abrir();
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
}

// Shows the note above the side panel while a modal window blocks this one. The label is tested
// each time because events can arrive before the constructor has made it. The event goes on to
// QMainWindow in every case, as the note is an addition and not a replacement.
bool TfForPrincipal::event(QEvent* e)
{
    if (e->type() == QEvent::WindowBlocked && LbPainelBloqueado)
        LbPainelBloqueado->show();
    else if (e->type() == QEvent::WindowUnblocked && LbPainelBloqueado)
        LbPainelBloqueado->hide();
    else if (e->type() == QEvent::WindowActivate && LbPainelBloqueado && LbPainelBloqueado->isVisible())
        // An active main window takes clicks again: the note goes, even when
        // the window that blocked it closed without saying so (a screen that
        // ended while another one took its place).
        QTimer::singleShot(0, this, [this] {
            // The zero delay lets the current event finish, so the question whether a modal window
            // is active is asked once things have settled. With this window as context, the call
            // is dropped if the window is destroyed first.
            if (LbPainelBloqueado && !QApplication::activeModalWidget())
                LbPainelBloqueado->hide();
        });
    return QMainWindow::event(e);
}

// The initial creations wait for the first show, so the window is on its way to the screen before
// they start. Later shows, such as after being hidden, return early.
void TfForPrincipal::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (exibido_)
        return;
    // Set before the creations run, so that another show event during them does not start them
    // again.
    exibido_ = true;
    ExibeAvisoEspera("Carregando o sistema");
    ExecutaProtegido([] { ExecutaCriacoesIniciais(); });
    ExibeAvisoEspera("");
    SelecionaAba("RibTabCad");
}

void TfForPrincipal::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // The mask drops other modifiers, such as the keypad's. Esc alone, with Shift, or with
        // Ctrl and Shift together closes the window; Alt+Esc and Ctrl+Esc go on to the base class.
        const Qt::KeyboardModifiers m = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
        if (m != Qt::AltModifier && m != Qt::ControlModifier) {
            e->accept();
            // close() raises closeEvent, so Esc leads to the same question as the window's own
            // button.
            close();
            return;
        }
    }
    QMainWindow::keyPressEvent(e);
}

// Returns true when the window may close. Refusing to quit, a failed backup check and a failed
// backup all keep it open; declining the offered backup lets it close without one.
bool TfForPrincipal::podeFechar()
{
    if (MensagemConfirmacao("Deseja finalizar o sistema?", mbSim | mbNao) != mrYes)
        return false;
    // Without the client module there is no server to ask about the backup, so the answer to the
    // first question is enough.
    if (!fClientModule)
        return true;
    bool gerado = true;
    try {
        gerado = fClientModule->GetfServerMethodsClient()->Backup_FoiGerado();
    } catch (...) {
        // The server cannot say: reported, and the window stays open (the
        // user may try again once the server is back).
        TrataErro("Não foi possível verificar o backup diário dos dados.", std::current_exception());
        return false;
    }
    // The backup already exists, so the user is not asked a second time.
    if (gerado)
        return true;
    if (MensagemAviso("O backup diário dos dados não foi gerado.\r\n\r\n"
                      "Deseja iniciar os procedimentos de backup dos dados?",
                      mbSim | mbNao) != mrYes)
        return true;
    ExibeAvisoEspera("Aguarde pode levar alguns minutos");
    bool ok = false;
    try {
        ok = fClientModule->GetfServerMethodsClient()->Backup_Geracao("");
    } catch (...) {
        // The wait notice is ended on this path too, before the error is reported; otherwise it
        // would stay up behind the message.
        ExibeAvisoEspera("");
        TrataErro("Ocorreu um erro ao gerar o bkp", std::current_exception());
        return false;
    }
    ExibeAvisoEspera("");
    // A backup that returns false is reported with the details from FalhaDoBackup, and the window
    // stays open so that the user can try again or quit without it.
    if (!ok) {
        MensagemInformacao(FalhaDoBackup().Caixa());
        return false;
    }
    MensagemInformacao("Backup efetuado com sucesso");
    return true;
}

void TfForPrincipal::closeEvent(QCloseEvent* e)
{
    // Starts as false, so an exception from podeFechar leaves the window open.
    bool fechar = false;
    try {
        fechar = podeFechar();
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    // The answer must be given on the event itself: ignore() is what makes Qt cancel the closing.
    if (fechar)
        e->accept();
    else
        e->ignore();
}

} // namespace trandor::client
