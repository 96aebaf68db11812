/*
 * Edits a company's environment, certificate and insurer settings, which live in two places: the
 * company's row in the data module, and an ini file of the computer with the certificate folder,
 * its password and the CA file. AbreConfigCert queries the row, chooses between Incluir and
 * Modificar and shows the screen modally. Carregar fills the fields from both places and Gravar
 * writes to both. The certificate's details are not typed: the pick-list offers what the folder
 * holds, and the chosen one fills read-only fields. Folder, file and certificate searches go
 * through replaceable functions.
 */
#include "client/registers/uForEditConfigCert.h"

#include "client/framework/MascaraEdicao.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/registers/uConfigFiscal.h"
#include "client/registers/uDMEmpresas_Config.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "common/uFuncoes.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <ctime>

namespace trandor::client {

namespace {

// A column the table lacks reads as empty text, so the remaining fields of the screen can still be
// filled.
std::string campo(Dataset& t, const char* nome)
{
    auto* f = t.findField(nome);
    return f ? f->asString() : std::string();
}

// Missing and null both read as 0, and gravaInteiro writes 0 back as null, so an unset choice
// stays unset through a load and a save.
int inteiro(Dataset& t, const char* nome)
{
    auto* f = t.findField(nome);
    return f && !f->isNull() ? static_cast<int>(f->asInteger()) : 0;
}

// A column the table lacks is passed over without an error.
void grava(Dataset& t, const char* nome, const std::string& valor)
{
    if (auto* f = t.findField(nome)) f->setString(valor);
}

// Zero and below are stored as null, which suits ids where 0 means no choice. The day counts,
// where 0 is a value of its own, are written directly in Gravar.
void gravaInteiro(Dataset& t, const char* nome, int valor)
{
    if (auto* f = t.findField(nome)) {
        if (valor > 0) f->setInteger(valor);
        else f->clear();
    }
}

// The day is the one in the computer's time zone: 01:30 UTC on the 10th shows as the 9th where the
// clock is three hours behind. Ten characters and the closing zero fit in the 16 bytes.
std::string dataBr(std::chrono::system_clock::time_point t)
{
    const std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&s, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%d/%m/%Y", &tm);
    return buf;
}

// The issuing authority as people read it: the common name of the issuer.
std::string Certificadora(const std::string& issuer)
{
    // In "C=BR, CN=AC Exemplo, OU=X" the mark is at 6 and the next comma at 19, so 10 characters
    // from position 9 give "AC Exemplo". Without the mark the whole text is returned; without a
    // comma, everything after the mark.
    const auto p = issuer.find("CN=");
    if (p == std::string::npos) return issuer;
    const auto fim = issuer.find(',', p);
    return issuer.substr(p + 3, fim == std::string::npos ? std::string::npos : fim - p - 3);
}

// A field filled by the program only: read-only, with the read-only look.
void SomenteLeitura(QLineEdit* e)
{
    // Read-only and not disabled: the user can still select and copy the text, and setText from
    // the code still works.
    e->setReadOnly(true);
    e->setStyleSheet("QLineEdit { background: palette(window); }");
}

// The layout makes both widgets children of the new one, which itself has no parent until the
// caller places it. The first takes the spare width. Calls can be nested, as the CNPJ row does.
QWidget* Linha(QWidget* a, QWidget* b)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a, 1);
    l->addWidget(b);
    return w;
}

} // namespace

// ---------------------------------------------------------------- folder field

TfFrPesquisaDir::TfFrPesquisaDir(QWidget* parent) : QWidget(parent)
{
    setObjectName("FrPesquisaDir");
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    edDir = new QLineEdit(this);
    edDir->setObjectName("edDir");
    BtPesquisaDir = new QToolButton(this);
    BtPesquisaDir->setObjectName("BtPesquisaDir");
    BtPesquisaDir->setText("...");
    l->addWidget(edDir, 1);
    l->addWidget(BtPesquisaDir);
    // The dialog is called through a member so that another function can stand in for it. An empty
    // answer means that the user cancelled.
    AbreDialogo = [this](const QString& inicio) {
        return QFileDialog::getExistingDirectory(this, "Diretório", inicio, QFileDialog::ShowDirsOnly);
    };
    connect(BtPesquisaDir, &QToolButton::clicked, this, [this] { BtPesquisaDirClick(); });
}

void TfFrPesquisaDir::BtPesquisaDirClick()
{
    // The dialog opens where the field points; the field keeps forward slashes.
    const QString inicio = QDir::fromNativeSeparators(edDir->text().replace('\\', '/')).trimmed();
    const QString escolhida = AbreDialogo ? AbreDialogo(inicio) : QString();
    if (escolhida.isEmpty()) return;
    // When the folder does not exist, the field keeps the text it had.
    if (!QDir(escolhida).exists()) {
        MensagemInformacao("Diretório não encontrado.Por favor, selecione um diretório válido.");
        return;
    }
    // Backslashes are replaced by hand because Qt's own conversion does it on Windows only, and
    // the field must read the same on every platform.
    edDir->setText(QString(escolhida).replace('\\', '/').trimmed());
}

TfFrPesquisaArquivo::TfFrPesquisaArquivo(const QString& filtro, QWidget* parent) : QWidget(parent)
{
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    edArquivo = new QLineEdit(this);
    edArquivo->setObjectName("edArquivo");
    BtPesquisaArquivo = new QToolButton(this);
    BtPesquisaArquivo->setObjectName("BtPesquisaArquivo");
    BtPesquisaArquivo->setText("...");
    l->addWidget(edArquivo, 1);
    l->addWidget(BtPesquisaArquivo);
    // The filter is captured by copy, as the function is called long after the constructor's
    // argument is gone.
    AbreDialogo = [this, filtro](const QString& inicio) {
        return QFileDialog::getOpenFileName(this, "Arquivo", inicio, filtro);
    };
    connect(BtPesquisaArquivo, &QToolButton::clicked, this, [this] {
        const QString escolhido = AbreDialogo ? AbreDialogo(edArquivo->text().trimmed()) : QString();
        // A cancelled dialog gives an empty text and leaves the field as it was.
        if (!escolhido.isEmpty()) edArquivo->setText(escolhido);
    });
}

// ---------------------------------------------------------------- pick-list

TfForSelecionaCertificado::TfForSelecionaCertificado(QWidget* parent) : TfForPnOpcoes(parent)
{
    setObjectName("fForSelecionaCertificado");
    setWindowTitle("Certificados");
    auto* grupo = new QGroupBox("Certificados Instalados", this);
    auto* l = new QVBoxLayout(grupo);
    StringGrid = new QTableWidget(0, 5, grupo);
    StringGrid->setObjectName("StringGrid");
    StringGrid->setHorizontalHeaderLabels({"Num.Série", "Razão Social", "CNPJ", "Validade", "Certificadora"});
    // Widths, labels and the values in Preenche match by position. A new column means changing all
    // three, and the count of 5 in the table and in both loops.
    const int larguras[] = {220, 250, 120, 80, 150};
    for (int i = 0; i < 5; ++i) StringGrid->setColumnWidth(i, larguras[i]);
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->verticalHeader()->hide();
    l->addWidget(StringGrid);
    LayoutControlGroup_Root->addWidget(grupo, 1);
    nbiSelecionar = NavBar->NovoItem("nbiSelecionar", "Selecionar");
    nbgOpcoes->Link(nbiSelecionar);
    nbgOpcoes->Link(nbiSair);
    // The window just records how it was left and closes; the caller reads Acao once the modal
    // call returns. A double click on a row counts as choosing it.
    Liga(nbiSelecionar, [this] {
        Acao = AcaoSel;
        close();
    });
    Liga(nbiSair, [this] {
        Acao = AcaoSair;
        close();
    });
    connect(StringGrid, &QTableWidget::cellDoubleClicked, this, [this] {
        Acao = AcaoSel;
        close();
    });
    resize(900, 400);
}

void TfForSelecionaCertificado::Preenche(const std::vector<fisc::TDadosCertificado>& certificados)
{
    StringGrid->setRowCount(static_cast<int>(certificados.size()));
    int linha = 0;
    for (const auto& c : certificados) {
        // The serial number has to stay in column 0: NumeroSerieSelecionado reads it back from
        // there, and the caller finds the certificate by it.
        const std::string valores[] = {c.NumeroSerie, c.RazaoSocial, c.CNPJ, dataBr(c.DataVenc),
                                       Certificadora(c.IssuerName)};
        for (int i = 0; i < 5; ++i)
            StringGrid->setItem(linha, i, new QTableWidgetItem(QString::fromStdString(valores[i])));
        ++linha;
    }
    // The first row starts as the current one, so choosing at once takes it. An empty list has no
    // current row.
    if (linha > 0) StringGrid->setCurrentCell(0, 0);
}

// Without a current row the answer is an empty text, which the caller takes as nothing chosen.
std::string TfForSelecionaCertificado::NumeroSerieSelecionado() const
{
    const int r = StringGrid->currentRow();
    auto* item = r >= 0 ? StringGrid->item(r, 0) : nullptr;
    return item ? item->text().toStdString() : std::string();
}

// ---------------------------------------------------------------- settings screen

TfForEditConfigCert::TfForEditConfigCert(QWidget* parent) : TfForEditPadrao(parent)
{
    setObjectName("fForEditConfigCert");
    // The fields are read when the search runs, not here, where they do not exist yet. A folder or
    // password just typed therefore counts before it is saved.
    Certificados = [this] {
        return CertificadosDisponiveis(FrPastaCertificados->edDir->text().trimmed().toStdString(),
                                       edSenhaCertificado->text().toStdString());
    };
    // Gives back the pointer with its own type, so that the result can go straight into a typed
    // member.
    auto nome = [](auto* w, const char* n) {
        w->setObjectName(n);
        return w;
    };
    // Ambiente e Exportação
    Lcg_Dados->setTitle("Ambiente e Exportação");
    FrXmlDir = new TfFrPesquisaDir;
    FrXmlDir->setObjectName("FrXmlDir");
    cbExpPdf = nome(new QCheckBox("Exportar PDF"), "cbExpPdf");
    FrAmbiente = nome(new TfFrComboDataset, "FrAmbiente");
    FrSSLLib = nome(new TfFrComboDataset, "FrSSLLib");
    Fr_FormaEmissao = nome(new TfFrComboDataset, "Fr_FormaEmissao");
    AdicionaEditor("Diretório", FrXmlDir);
    Lcg_DadosLayout->addRow("", cbExpPdf);
    AdicionaEditor("Ambiente", FrAmbiente);
    AdicionaEditor("SSL Lib", FrSSLLib);
    AdicionaEditor("Forma de Emissão", Fr_FormaEmissao);

    // Certificado
    auto* cert = new QGroupBox("Certificado", this);
    auto* lc = new QFormLayout(cert);
    // The widgets of this group are made without a parent; adding them to the box's layout hands
    // them over to the box.
    BtPesquisaCert = nome(new QToolButton, "BtPesquisaCert");
    BtPesquisaCert->setText("Selecionar Certificado");
    BtPesquisaCert->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* ajuda = new QLabel("Certificados A1: os arquivos PKCS#12 (.pfx ou .p12) da pasta abaixo,\n"
                             "abertos com a senha informada; a lista mostra os que têm CNPJ e estão na validade.");
    ajuda->setObjectName("lbAjudaCertificado");
    lc->addRow(BtPesquisaCert, ajuda);
    // The folder, the password and the CA file belong to the computer and not to the company: they
    // go to the ini file, while the fields below them go to the row.
    FrPastaCertificados = new TfFrPesquisaDir;
    FrPastaCertificados->setObjectName("FrPastaCertificados");
    edSenhaCertificado = nome(new QLineEdit, "edSenhaCertificado");
    edSenhaCertificado->setEchoMode(QLineEdit::Password);
    FrArquivoCA = new TfFrPesquisaArquivo("Certificados (*.pem *.crt *.cer);;Todos os arquivos (*)");
    FrArquivoCA->setObjectName("FrArquivoCA");
    // The authority's services are signed by ICP-Brasil authorities, which
    // the system's own list does not hold: the chain has to be named here.
    FrArquivoCA->edArquivo->setPlaceholderText("Cadeia ICP-Brasil (PEM): exigida pelos serviços da SEFAZ");
    FrArquivoCA->edArquivo->setToolTip(
        "Arquivo PEM com os certificados raiz e intermediários da ICP-Brasil, que assinam os certificados dos "
        "serviços da SEFAZ. Em branco valem só as autoridades do sistema, que não os reconhecem.");
    lc->addRow("Pasta dos Certificados", FrPastaCertificados);
    lc->addRow("Senha dos Certificados", edSenhaCertificado);
    lc->addRow("Autoridades Certificadoras (CA)", FrArquivoCA);
    edNumSerie = nome(new QLineEdit, "edNumSerie");
    edRazaoSocial = nome(new QLineEdit, "edRazaoSocial");
    edCnpj = nome(new TMaskEdit, "edCnpj");
    // A starting mask only: Carregar and MostraCertificado change it to the CPF one for a number
    // of 11 digits.
    edCnpj->SetEditMask(kMascaraCNPJ);
    edTipo = nome(new QLineEdit, "edTipo");
    edDataVenc = nome(new QLineEdit, "edDataVenc");
    edAutoridadeCert = nome(new QLineEdit, "edAutoridadeCert");
    lc->addRow("Número de Série", edNumSerie);
    lc->addRow("Licenciado para", edRazaoSocial);
    lc->addRow("CNPJ", Linha(edCnpj, Linha(new QLabel("Tipo"), edTipo)));
    lc->addRow("Vencimento em", edDataVenc);
    lc->addRow("Autoridade Certificadora", edAutoridadeCert);
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QLineEdit* e : {static_cast<QLineEdit*>(edNumSerie), static_cast<QLineEdit*>(edRazaoSocial),
                         static_cast<QLineEdit*>(edCnpj), edTipo, edDataVenc, edAutoridadeCert})
        SomenteLeitura(e);

    // Outras Configurações
    auto* outras = new QGroupBox("Outras Configurações", this);
    auto* lo = new QFormLayout(outras);
    Ed_DiasValOrcamento = nome(new QSpinBox, "Ed_DiasValOrcamento");
    // Without a range the box would stop at 99, and a stored 120 would show as 99.
    Ed_DiasValOrcamento->setRange(0, 9999);
    Ed_DiasBackup = nome(new QSpinBox, "Ed_DiasBackup");
    Ed_DiasBackup->setRange(0, 9999);
    lo->addRow("Validade do Orçamento", Linha(Ed_DiasValOrcamento, new QLabel("dias")));
    lo->addRow("Intervalo dias para Backup", Ed_DiasBackup);

    // Configurações da Seguradora para Averbação
    auto* seg = new QGroupBox("Configurações da Seguradora para Averbação", this);
    auto* ls = new QFormLayout(seg);
    FrLayoutSeguradora = nome(new TfFrComboDataset, "FrLayoutSeguradora");
    ls->addRow("Layout seguradora", FrLayoutSeguradora);
    // The doubled ampersand shows as one: Qt takes a single one in a title or label as the mark of
    // a shortcut key.
    auto* atm = new QGroupBox("Informações AT&&M", seg);
    auto* la = new QFormLayout(atm);
    EdATM_Usuario = nome(new QLineEdit, "EdATM_Usuario");
    EdATM_Codigo = nome(new QLineEdit, "EdATM_Codigo");
    EdATM_Senha = nome(new QLineEdit, "EdATM_Senha");
    EdATM_Senha->setEchoMode(QLineEdit::Password);
    for (QLineEdit* e : {EdATM_Usuario, EdATM_Codigo, EdATM_Senha}) e->setMaxLength(100);
    la->addRow("Usuário", EdATM_Usuario);
    la->addRow("Código AT&&M", EdATM_Codigo);
    la->addRow("Senha", EdATM_Senha);
    ls->addRow(atm);

    // The position rises with each insertion, so the groups follow "Dados" in the order listed; a
    // fixed position would reverse them.
    int pos = LayoutControlGroup_Root->indexOf(Lcg_Dados) + 1;
    for (QWidget* g : {static_cast<QWidget*>(cert), static_cast<QWidget*>(outras), static_cast<QWidget*>(seg)})
        LayoutControlGroup_Root->insertWidget(pos++, g);

    // The lists have to be filled before Carregar, which selects their entries by id.
    FrAmbiente->Listar_Cte_AmbienteEmissao();
    Fr_FormaEmissao->Listar_MDFeFormaEmissao();
    FrSSLLib->Listar_Cte_SSLLib();
    FrLayoutSeguradora->Listar_Layout_Seguradora();
    connect(BtPesquisaCert, &QToolButton::clicked, this, [this] { BtPesquisaCertClick(); });
    Criado();
}

void TfForEditConfigCert::Show()
{
    TfForEditPadrao::Show();
    // Comes after the base's Show, so that this title is the one that stays.
    setWindowTitle("Configurações do Ambiente e Certificado");
}

namespace {
// The computer's certificate settings into the screen's fields.
void CarregaArqLogin(TfForEditConfigCert& f)
{
    // Used for a new row as well as for a stored one, since the computer may have these settings
    // before the company has a row.
    const IniFile ini = LeArqLogin();
    f.FrPastaCertificados->edDir->setText(QString::fromStdString(ini.ReadString(kSecaoArqLogin, "PASTA_CERTIFICADOS")));
    f.edSenhaCertificado->setText(QString::fromStdString(ini.ReadString(kSecaoArqLogin, "CERTIFICADO_SENHA")));
    f.FrArquivoCA->edArquivo->setText(QString::fromStdString(ini.ReadString(kSecaoArqLogin, "ARQUIVO_CA")));
}
} // namespace

void TfForEditConfigCert::Incluir()
{
    TfForEditPadrao::Incluir();
    DMEmpresas_Config().Incluir();
    // Carregar is not called for a new row: there is nothing stored to show but the computer's own
    // settings.
    ExecutaProtegido([this] { CarregaArqLogin(*this); });
}

void TfForEditConfigCert::Modificar(int AID)
{
    TfForEditPadrao::Modificar(AID);
    DMEmpresas_Config().Modificar(AID);
    // The module already has the row, and Carregar reads it from the module's table; the number
    // goes to the base alone.
    Carregar(0);
}

// Null empties each of the certificate fields, so that nothing of an earlier choice stays on the
// screen. The row itself changes later, in Gravar.
void TfForEditConfigCert::MostraCertificado(const fisc::TDadosCertificado* c)
{
    edNumSerie->setText(c ? QString::fromStdString(c->NumeroSerie) : QString());
    edRazaoSocial->setText(c ? QString::fromStdString(c->RazaoSocial) : QString());
    const std::string doc = c ? c->CNPJ : std::string();
    // The mask is set before the text that has to fit it. Eleven digits mean a CPF; any other
    // count, an empty number included, gets the CNPJ mask.
    edCnpj->SetEditMask(SoNumeros(doc).size() == 11 ? kMascaraCPF : kMascaraCNPJ);
    edCnpj->setText(QString::fromStdString(doc));
    // Certificates are files here: always of the file kind.
    edTipo->setText(c ? "A1" : "");
    edDataVenc->setText(c ? QString::fromStdString(dataBr(c->DataVenc)) : QString());
    edAutoridadeCert->setText(c ? QString::fromStdString(Certificadora(c->IssuerName)) : QString());
}

void TfForEditConfigCert::Carregar(int AID)
{
    TfForEditPadrao::Carregar(AID);
    // An exception skips the fields after the one that failed and ends in a message.
    try {
        auto& t = *DMEmpresas_Config().FDMemTableEmpresas_Config;
        FrXmlDir->edDir->setText(QString::fromStdString(campo(t, "LOCAL_EXPORTAXML")));
        // Anything but "S", a missing column included, leaves the box unticked.
        cbExpPdf->setChecked(campo(t, "EXPORTAR_PDF") == "S");
        // A null id arrives here as 0, meaning no choice; Gravar refuses the environment and the
        // form of issue while they are 0 or less.
        FrAmbiente->SetValor(Valor(static_cast<int64_t>(inteiro(t, "AMBIENTE_ID"))));
        FrSSLLib->SetValor(Valor(static_cast<int64_t>(inteiro(t, "SSL_LIB"))));
        Fr_FormaEmissao->SetValor(Valor(static_cast<int64_t>(inteiro(t, "FORMA_EMISSAO"))));
        edNumSerie->setText(QString::fromStdString(campo(t, "CERT_NUMSERIE")));
        edRazaoSocial->setText(QString::fromStdString(campo(t, "CERT_RAZAOSOCIAL")));
        const std::string doc = campo(t, "CERT_CNPJ");
        edCnpj->SetEditMask(SoNumeros(doc).size() == 11 ? kMascaraCPF : kMascaraCNPJ);
        edCnpj->setText(QString::fromStdString(doc));
        edTipo->setText(QString::fromStdString(campo(t, "CERT_TIPO")));
        // The expiry only when it reads as a date.
        edDataVenc->clear();
        // The Brazilian order is tried first and ISO next, so "31/12/2030" and "2030-12-31" both
        // show as 31/12/2030. A null, unreadable or non-positive date leaves the field empty.
        if (auto* f = t.findField("CERT_DATAVENC"); f && !f->isNull()) {
            const std::string texto = f->asString();
            auto d = DateTime::parseBr(texto);
            if (!d) d = DateTime::parseIso(texto);
            if (d && d->serial() > 0) edDataVenc->setText(QString::fromStdString(d->date.formatBr()));
        }
        edAutoridadeCert->setText(QString::fromStdString(campo(t, "CERT_CERTIFICADORA")));
        // The spin box brings a number outside 0 to 9999 to the nearest end.
        Ed_DiasValOrcamento->setValue(inteiro(t, "DIAS_VALIDADE_ORCAMENTO"));
        FrLayoutSeguradora->SetValor(Valor(static_cast<int64_t>(inteiro(t, "LAYOUT_SEGURADORA"))));
        EdATM_Usuario->setText(QString::fromStdString(campo(t, "ATM_USUARIO")));
        EdATM_Codigo->setText(QString::fromStdString(campo(t, "ATM_CODIGO")));
        EdATM_Senha->setText(QString::fromStdString(campo(t, "ATM_SENHA")));
        Ed_DiasBackup->setValue(inteiro(t, "DIAS_BACKUP"));
        CarregaArqLogin(*this);
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível configurar dados", &e);
    }
}

void TfForEditConfigCert::BtPesquisaCertClick()
{
    std::vector<fisc::TDadosCertificado> lista;
    try {
        // With no search function set the list is empty, and the pick-list still opens.
        lista = Certificados ? Certificados() : std::vector<fisc::TDadosCertificado>{};
    } catch (const std::exception& e) {
        // A failed search leaves the certificate shown as it was; the pick-list is not opened.
        TrataErro("Erro ao Selecionar Certificado.", e);
        return;
    }
    // Only certificates with a CNPJ that are still valid are offered.
    const auto agora = std::chrono::system_clock::now();
    // The expiry must lie strictly ahead: a certificate that expires at this very moment is
    // dropped.
    std::erase_if(lista, [&](const fisc::TDadosCertificado& c) { return c.CNPJ.empty() || !(agora < c.DataVenc); });
    TfForSelecionaCertificado f;
    f.Preenche(lista);
    Dialogos().ExibeModal(f);
    // Leaving the list in another way than choosing gives an empty serial, which the search below
    // matches with nothing.
    const std::string serie = f.Acao == AcaoSel ? f.NumeroSerieSelecionado() : std::string();
    const auto it = std::find_if(lista.begin(), lista.end(),
                                 [&](const fisc::TDadosCertificado& c) { return !serie.empty() && c.NumeroSerie == serie; });
    // Choosing nothing also clears the certificate shown before, and a later Gravar would store
    // the empty fields.
    if (it == lista.end()) {
        MostraCertificado(nullptr);
        MensagemAviso("Nenhum certificado foi selecionado");
        return;
    }
    // Points into `lista`, which lives until the method returns; the fields take their own copies
    // of the text.
    MostraCertificado(&*it);
}

void TfForEditConfigCert::Gravar()
{
    // Both checks come before anything is written, and return with the screen open and the focus
    // on the field still to be filled.
    if (Fr_FormaEmissao->GetValorToInteger() <= 0) {
        MensagemErro("Forma de Emissao não informado");
        Fr_FormaEmissao->setFocus();
        return;
    }
    if (FrAmbiente->GetValorToInteger() <= 0) {
        MensagemErro("Ambiente não informado");
        FrAmbiente->setFocus();
        return;
    }
    try {
        auto& dm = DMEmpresas_Config();
        auto& t = *dm.FDMemTableEmpresas_Config;
        grava(t, "LOCAL_EXPORTAXML", FrXmlDir->edDir->text().trimmed().toStdString());
        grava(t, "EXPORTAR_PDF", cbExpPdf->isChecked() ? "S" : "N");
        gravaInteiro(t, "AMBIENTE_ID", FrAmbiente->GetValorToInteger());
        gravaInteiro(t, "SSL_LIB", FrSSLLib->GetValorToInteger());
        gravaInteiro(t, "FORMA_EMISSAO", Fr_FormaEmissao->GetValorToInteger());
        grava(t, "CERT_NUMSERIE", edNumSerie->text().toStdString());
        grava(t, "CERT_RAZAOSOCIAL", edRazaoSocial->text().toStdString());
        // Stored as digits only: 12.345.678/0001-95 becomes 12345678000195, and the mask is put
        // back on loading.
        grava(t, "CERT_CNPJ", SoNumeros(edCnpj->text().toStdString()));
        grava(t, "CERT_TIPO", edTipo->text().toStdString());
        if (auto* f = t.findField("CERT_DATAVENC")) {
            // Reads the day/month/year text that Carregar or MostraCertificado put in the field.
            // The column gets that day at midnight, or is cleared when the field is empty.
            const auto d = Date::parseBr(edDataVenc->text().trimmed().toStdString());
            if (d && d->serial() > 0) f->setDateTime(DateTime{*d, Time{}});
            else f->clear();
        }
        grava(t, "CERT_CERTIFICADORA", edAutoridadeCert->text().toStdString());
        // Written directly so that 0 days stays 0; gravaInteiro would turn it into null.
        if (auto* f = t.findField("DIAS_VALIDADE_ORCAMENTO")) f->setInteger(Ed_DiasValOrcamento->value());
        gravaInteiro(t, "LAYOUT_SEGURADORA", FrLayoutSeguradora->GetValorToInteger());
        grava(t, "ATM_USUARIO", EdATM_Usuario->text().toStdString());
        grava(t, "ATM_CODIGO", EdATM_Codigo->text().toStdString());
        grava(t, "ATM_SENHA", EdATM_Senha->text().toStdString());
        if (auto* f = t.findField("DIAS_BACKUP")) f->setInteger(Ed_DiasBackup->value());
        // The computer's part of the settings (the documents sign with the company's
        // certificate found by its serial among the folder's files).
        const std::string pasta = FrPastaCertificados->edDir->text().trimmed().toStdString();
        const std::string senha = edSenhaCertificado->text().toStdString();
        const std::string ca = FrArquivoCA->edArquivo->text().trimmed().toStdString();
        // The file is written before the row is saved, so an exception here means that dm.Gravar
        // is not reached.
        GravaArqLogin([&](IniFile& ini) {
            ini.WriteString(kSecaoArqLogin, "PASTA_CERTIFICADOS", pasta);
            ini.WriteString(kSecaoArqLogin, "CERTIFICADO_SENHA", senha);
            ini.WriteString(kSecaoArqLogin, "ARQUIVO_CA", ca);
        });
        if (dm.Gravar())
            MensagemInformacao("Dado gravado com sucesso");
        else
            MensagemErro("Não foi possível gravar dados");
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível gravar dados", &e);
    }
    // Reached after a success, a refusal or an exception alike; just the two checks at the top
    // keep the screen open.
    Fechar();
}

void TfForEditConfigCert::On_Close()
{
    auto& dm = DMEmpresas_Config();
    // A row still in insert or edit, as when the user leaves without saving, is cancelled before
    // the base closes.
    if (dm.DB_Incluindo() || dm.DB_Editando()) dm.Cancelar();
    TfForEditPadrao::On_Close();
}

void AbreConfigCert()
{
    try {
        auto& dm = DMEmpresas_Config();
        dm.ConsultarEmpresas_Config(EmpresaId);
        auto& t = *dm.FDMemTableEmpresas_Config;
        TfForEditConfigCert f;
        // A company without a settings row gets a new one; otherwise the first row found is edited
        // by its id.
        if (!t.active() || t.isEmpty()) {
            f.Incluir();
        } else {
            t.first();
            f.Modificar(static_cast<int>(t.fieldByName("EMPRESAS_CONFIG_ID").asInteger()));
        }
        // The row and the fields are prepared before the window is shown, so it appears already
        // filled.
        Dialogos().ExibeModal(f);
    } catch (const std::exception& e) {
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
    }
}

} // namespace trandor::client
