/*
 * Runs the client from process set-up to clean-up and keeps the registry from which the data
 * modules are made. Factories wait in a map by class name; CriaDataModules walks the fixed order,
 * calls the factories it finds and hands the results to g_modulos, which owns them until
 * LiberaDataModules. ExecutaPrograma ties this together: settings that must precede Qt, folders
 * and REST account, modules, main window, modal login, and the event loop only after a login.
 * Registrations must be in place before CriaDataModules runs, because later ones are not picked up
 * by that pass.
 */
#include "client/shell/uPrograma.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <malloc.h>

#include <map>
#include <memory>

#include "client/shell/uClientModule.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uDmOperadores.h"
#include "client/shell/uDmPadrao.h"
#include "client/shell/uDmPaises_UF_Cidades.h"
#include "client/shell/uForLoginSistema.h"
#include "client/shell/uNavegadorEmbutido.h"
#include "client/shell/uForPrincipal.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uPersonalizacao.h"
#include "client/shell/uRodaDoMouse.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/ExeDiretorio.h"

namespace trandor::client {

namespace {
// The map lives inside the function so that it is built on first use; a registration made while
// another source file's statics are being initialised still finds it ready. Each factory also sets
// the module's global pointer, and the assignment's value is what it returns.
std::map<std::string, TFabricaDataModule>& fabricas()
{
    static std::map<std::string, TFabricaDataModule> f = {
        {"TfDmPadrao", [] { return fDmPadrao = new TfDmPadrao; }},
        {"TfDmPaises_UF_Cidades", [] { return fDmPaises_UF_Cidades = new TfDmPaises_UF_Cidades; }},
        {"TfDmEmpresas", [] { return fDmEmpresas = new TfDmEmpresas; }},
        {"TfDmOperadores", [] { return fDmOperadores = new TfDmOperadores; }},
    };
    return f;
}
// Owner of the modules the factories returned. The global pointers to them are plain aliases and
// must not be deleted elsewhere.
std::vector<std::unique_ptr<TfDmPadrao>> g_modulos;
} // namespace

const std::vector<std::string>& OrdemDataModules()
{
    // A name here without a factory is skipped, and a registered class whose name is not here is
    // never created, so a new module needs both.
    static const std::vector<std::string> ordem = {
        "TfDmPadrao", "TfDmPaises_UF_Cidades", "TfDmICMSAliq", "TfDmItemsCombo", "TfDmEmpresas",
        "TfDMEmpresas_Config", "TfDmOperadores", "TfDmClientes", "TfDmFornecedores", "TfDmLogistica",
        "TfDmMotoristas", "TfDmVendedores", "TfDmPrecos", "TfDmVeiculosAssoc", "TfDmSitTributaria",
        "TfDmNaturezaOperacao", "TfDmCombustivel", "TfDmSeguradora", "TfDmCorretoraSeg", "TfDmMotViag",
        "TfDmCondPag", "TfDmHistPadrao", "TfDmPlano_Grupos", "TfDmPlano_Contas", "TfDmCentro_Custo",
        "TfDmDepartamento", "TfDmBanco", "TfDmAgencia", "TfDmOrcamentos", "TfDmOrdColeta",
        "TfDmOrdColeta_Saida", "TfDmOrdColeta_Entrega", "TfDmCTe", "TfDmCTeNum", "TfDmCTe_Carta_Correcao",
        "TfDmCTe_Comp_Entrega", "TfDmMDFe", "TfDmPg_Oper_MDFe", "TfDmCTeOS", "TfDmCTeOSNum",
        "TfDmConsumoComb", "TfDmContViagens", "TfDmDestinos", "TfDmLicenciamento", "TfDmManutencao",
        "TfDmMultas", "TfDmPedagio", "TfDmRevisao", "TfDmSeguro", "TfDmTrocaOleo", "TfDmTrocaPneus",
        "TfDmConta", "TfDmCobrancaRegistrada", "TfDmCarteira", "TfDmFaixaNumeracao", "TfDmTitulosReceber",
        "TfDmTitulosPagar", "TfDmMovContabil", "TfDmEncerramento", "TfDmAgenda", "TfDmAverbacao",
    };
    return ordem;
}

void RegistraDataModule(const std::string& classe, TFabricaDataModule fabrica)
{
    // Registering a class again replaces its factory, the four built-in ones included.
    fabricas()[classe] = std::move(fabrica);
}

std::vector<std::string> CriaDataModules()
{
    std::vector<std::string> criados;
    // Made before the data modules and kept if it already exists.
    if (!fClientModule)
        fClientModule = new TfClientModule;
    for (const std::string& nome : OrdemDataModules()) {
        auto it = fabricas().find(nome);
        // An empty std::function counts as not registered; calling it would throw.
        if (it == fabricas().end() || !it->second)
            continue;
        g_modulos.emplace_back(it->second());
        criados.push_back(nome);
    }
    return criados;
}

void LiberaDataModules()
{
    // Popping one by one fixes the order of destruction, which clear() does not promise.
    while (!g_modulos.empty())
        g_modulos.pop_back();   // in the reverse order of creation
    // Cleared so that tests such as `if (fDmPadrao)` do not see a destroyed object; a null
    // fClientModule also lets CriaDataModules build a new one.
    fDmPadrao = nullptr;
    fDmPaises_UF_Cidades = nullptr;
    fDmEmpresas = nullptr;
    fDmOperadores = nullptr;
    delete fClientModule;
    fClientModule = nullptr;
}

bool CarregaTraducoesQt()
{
    // Set only on success, so repeated calls install one translator, while a failed call can be
    // tried again.
    static QTranslator* traducao = nullptr;
    if (traducao) return true;
    auto* t = new QTranslator(qApp);
    // Looks for "qtbase_pt_BR" first and falls back to shorter names such as "qtbase_pt".
    if (!t->load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traducao = t;
    return true;
}

void MemoriaGrandeDevolvida()
{
    // A fixed threshold: blocks of 1 MB or more are mapped on their own and
    // unmapped when freed (the allocator would otherwise raise it after the
    // first large free and keep later large blocks in its heap).
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

int ExecutaPrograma(int argc, char** argv)
{
    // Both calls come before QApplication: the memory threshold then covers Qt's own allocations,
    // and the browser's environment variable is set before Qt starts.
    MemoriaGrandeDevolvida();
    PreparaNavegadorEmbutido();
    QApplication app(argc, argv);
    app.setApplicationName("Trandor");
    GuardaRodaDoMouse();
    CarregaTraducoesQt();
    // During the login the main window is not shown yet, so closing the login form would count as
    // closing the last window and ask the application to quit. The setting is turned back on once
    // the main window is visible.
    app.setQuitOnLastWindowClosed(false);
    InstalaTrataErroCliente();

    // 1. The shell object and its wait notice.
    SysManager = new TSysManager;
    SysManager->CreateObjects();
    // 3-4. Folders and globals under the home folder.
    std::filesystem::path home;
    try {
        home = ResolveExeDiretorio(argc, argv, "TRANDOR_HOME", "trandor");
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível usar a pasta do programa.", &e);
        return 1;
    }
    // The home folder must be set first, because LeContaRest reads ArqLogin.ini from it.
    InicializaVariaveis(home, ExecutableFolder() / "trandor-client");
    LeContaRest();
    // 5. Client module and data modules.
    CriaDataModules();
    // A refused REST account opens the server settings.
    SetAoRecusarConta([] { TPersonalizacao().AbreConfigServidor(); });
    // 6.
    ExibeAvisoEspera("");
    // Stays 0 when the user leaves the login or an exception is caught below; only the event loop
    // gives another value.
    int codigo = 0;
    try {
        // 7.1 The main window first, then the login.
        fForPrincipal = new TfForPrincipal;
        TfForLoginSistema* fForLoginSistema = new TfForLoginSistema;
        fForLoginSistema->setWindowState(Qt::WindowFullScreen);
        // Blocks until the form is closed; Acao then tells a login from a cancelled one.
        Dialogos().ExibeModal(*fForLoginSistema);
        if (fForLoginSistema->Acao != acaoLogin) {
            fForLoginSistema->Acao = AcaoSair;
            EncerraProcesso(ExeNome.filename().string());
        } else {
            fForLoginSistema->hide();
            delete fForLoginSistema;
            fForLoginSistema = nullptr;
            fForPrincipal->showMaximized();
            QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
            app.setQuitOnLastWindowClosed(true);
            codigo = app.exec();
        }
    } catch (...) {
        // Caught here so that the clean-up below still runs.
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    // 8. Clean-up, always.
    delete fForPrincipal;
    fForPrincipal = nullptr;
    // Goes after the main window and before SysManager, the reverse of the order in which they
    // were created.
    LiberaDataModules();
    delete SysManager;
    SysManager = nullptr;
    EncerraProcesso(ExeNome.filename().string());
    return codigo;
}

} // namespace trandor::client
