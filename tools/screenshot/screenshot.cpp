// Renders the login, the server settings, the main window (before and after
// a login) and the base list and edit screens of the registers (filled with
// departments, a filter typed) offscreen to PNG files, so the screens can be
// reviewed without a display:  QT_QPA_PLATFORM=offscreen trandor-screenshot DIR
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <filesystem>

#include "client/framework/uDBGridModelo.h"
#include "client/framework/uForEditPadrao.h"
#include "client/framework/uForListPadrao.h"
#include "client/shell/uForEditConfigServidor.h"
#include "client/shell/uForLoginSistema.h"
#include "client/shell/uForPrincipal.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uSysManager.h"

using namespace trandor::client;

namespace {
// Shows the widget at the given size, draws it into a picture and hides it again, so the next
// screen starts with this one out of the way. The result is that of the save: false when the file
// can't be written, for example.
bool grava(QWidget& w, const QString& arquivo, QSize tamanho)
{
    w.resize(tamanho);
    w.show();
    // Showing and resizing leave events in the queue. Running them here lets the layout settle at
    // the new size before the picture is taken.
    QApplication::processEvents();
    bool ok = w.grab().save(arquivo);
    std::printf("%s %s\n", ok ? "gravado" : "FALHOU", arquivo.toUtf8().constData());
    w.hide();
    return ok;
}

// The columns of the department list, as the register declares them.
class TDBGridAmostra : public TDBGridModelo {
public:
    using TDBGridModelo::TDBGridModelo;

protected:
    void SetCustomName() override { CustomName = "AMOSTRA_DEPARTAMENTO"; }
    void CriaObjetos() override
    {
        TDBGridModelo::CriaObjetos();
        // The field names here and below must match the ones main adds to its dataset.
        Id->FieldName = "DEPARTAMENTO_ID";
        Coluna("ID_INTERNO", "Número", trandor::tdNenhum, trandor::ta_Direita);
        Coluna("DESCRICAO", "Departamento");
    }
};

// An edit screen with no dataset behind it: the constructor puts the sample values straight into
// the editors.
class TfForEditAmostra : public TfForEditPadrao {
public:
    TfForEditAmostra()
    {
        auto* descricao = new QLineEdit(this);
        descricao->setMaxLength(80);
        descricao->setText("LOGÍSTICA");
        auto* codigo = new QSpinBox(this);
        codigo->setRange(0, 999999999);
        // Agrees with the list picture, where LOGÍSTICA is the tenth name and so gets number 10.
        codigo->setValue(10);
        AdicionaEditor("Descrição", descricao);
        AdicionaEditor("Código", codigo);
        Criado();
    }
    void Show() override
    {
        TfForEditPadrao::Show();
        setWindowTitle(windowTitle() + "Departamentos");
    }
};
} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication is built, because Qt picks its platform plugin there. A value
    // already set by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CarregaTraducoesQt();
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("screenshots");
    QDir().mkpath(pasta);
    const auto home = std::filesystem::temp_directory_path() / "trandor-screenshot-home";
    std::filesystem::create_directories(home);
    InicializaVariaveis(home);
    SysManager = new TSysManager;
    SysManager->CreateObjects();
    // Gathers the result of every picture. With &= the right side still runs after a failure, so
    // one bad file doesn't stop the others from being written.
    bool ok = true;
    {
        TfForLoginSistema login;
        login.edCNPJ->setText("12345678000195");
        // Filling the field from code moves no focus, so the exit handler is called by hand.
        login.edCNPJExit();
        login.EdUsuario->setText("MASTER");
        ok &= grava(login, pasta + "/login.png", QSize(1280, 800));
    }
    {
        TfForEditConfigServidor cfg;
        ok &= grava(cfg, pasta + "/config_servidor.png", cfg.size());
    }
    {
        TfForPrincipal principal;
        // The global points at a local of this block, so it is set back to null before the window
        // is destroyed.
        fForPrincipal = &principal;
        principal.ConfiguraEstado();
        ok &= grava(principal, pasta + "/principal_sem_login.png", QSize(1280, 800));
        // Fills the globals by hand in place of a login. ConfiguraEstado has to run again after
        // them for the second picture to differ from the first.
        HostServidor = "127.0.0.1";
        PortaServidor = "2210";
        OperadorId = 1;
        OperadorLogin = "MASTER";
        EmpresaId = 1;
        EmpresaIdInterno = 7;
        EmpresaNome = "Matriz";
        principal.ConfiguraEstado();
        ok &= grava(principal, pasta + "/principal.png", QSize(1280, 800));
        principal.SelecionaAba("RibTabDocFisE");
        ok &= grava(principal, pasta + "/principal_documentos.png", QSize(1280, 800));
        principal.SelecionaAba("RibTabFin");
        ok &= grava(principal, pasta + "/principal_financeiro.png", QSize(1280, 800));
        fForPrincipal = nullptr;
    }
    {
        // Declared before the list and the grid, which are given its address: locals are destroyed
        // in reverse order, so the dataset outlives both.
        platform::dataset::Dataset ds("FDMemTableDados");
        ds.addField({"DEPARTAMENTO_ID", platform::dataset::FieldKind::Integer});
        ds.addField({"ID_INTERNO", platform::dataset::FieldKind::Integer});
        ds.addField({"DESCRICAO", platform::dataset::FieldKind::String, 80});
        ds.open();
        const char* nomes[] = {"ADMINISTRAÇÃO", "ATENDIMENTO AO CLIENTE", "COMERCIAL", "COMPRAS", "CONTABILIDADE",
                               "DIRETORIA", "EXPEDIÇÃO", "FINANCEIRO", "FISCAL", "LOGÍSTICA", "MANUTENÇÃO",
                               "MARKETING", "ORÇAMENTO", "RECEPÇÃO", "RECURSOS HUMANOS"};
        int n = 0;
        for (const char* nome : nomes) {
            // Raised before use, so the ids run from 1 (ADMINISTRAÇÃO) to 15 (RECURSOS HUMANOS).
            ++n;
            ds.appendRow({int64_t{n}, int64_t{n}, std::string(nome)});
        }
        TfForListPadrao lista;
        lista.setWindowTitle("Listagem de Departamentos");
        lista.DataSourceToGridView(&ds);
        auto grade = TDBGridModelo::Criar<TDBGridAmostra>(&ds, lista.fFrDbGrid->GridDBView);
        grade->MontaColunas();
        ok &= grava(lista, pasta + "/lista_departamentos.png", QSize(900, 560));
        // Typed in lower case and without accents, while names such as EXPEDIÇÃO have capitals, a
        // cedilla and a tilde, so the picture shows how the filter treats them.
        lista.fFrDbGrid->GridDBView->setFiltro(2, "cao");
        ok &= grava(lista, pasta + "/lista_departamentos_filtro.png", QSize(900, 560));
        TfForEditAmostra edicao;
        ok &= grava(edicao, pasta + "/edicao_departamento.png", QSize(700, 300));
    }
    {
        SysManager->AvisoEspera->Exibir("Aguarde - Configuração do Servidor em Processo");
        QApplication::processEvents();
        // Grabbed directly, not through grava, so the notice keeps the size it has after Exibir.
        ok &= SysManager->AvisoEspera->FAguardar->grab().save(pasta + "/aviso_espera.png");
        SysManager->AvisoEspera->Exibir("");
    }
    // Freed only after the blocks above have closed, when the screens they made are already
    // destroyed.
    delete SysManager;
    SysManager = nullptr;
    return ok ? 0 : 1;
}
