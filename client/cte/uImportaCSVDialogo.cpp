/*
 * Builds two CSV import dialogs from one shared form class, where a flag chooses the NF-e or the
 * other-documents route. Each open function hands its global pointer to a common helper that
 * creates the form, shows it modally and releases it, also after an exception. Confirming reads
 * and parses the whole file first, and then appends the accepted lines to the open CT-e through
 * the data module. The derived classes supply title, help text, flag and object name; the
 * behaviour sits in the base.
 */
#include "client/cte/uImportaCSVDialogo.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

#include "client/cte/uDmCTe.h"
#include "client/cte/uImportaCSV.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

TfForEditCTeInfDocNFeCSV* fForEditCTeInfDocNFeCSV = nullptr;
TfForEditCTeInfDocOutrosCSV* fForEditCTeInfDocOutrosCSV = nullptr;

namespace {

const char* kIntroducao =
    "Importação de Arquivo CSV\n\n"
    "Um arquivo CSV é um arquivo de texto em que cada linha é um registro. "
    "Cada campo do registro é separado do seguinte por \";\".\n\n"
    "Layout do arquivo:\n";

const char* kFimAjuda =
    "\nO arquivo pode ser gerado a partir de uma planilha com estas colunas, salva no formato CSV "
    "(separado por ponto e vírgula).\n\nExemplos:\n";

std::string AjudaNFe()
{
    // The std::string has to stand first: the parts after it are plain character pointers, which
    // cannot be added to each other.
    return std::string(kIntroducao) +
           "CHAVE_ACESSO (Texto) – Chave de Acesso do Documento Eletrônico - (Obrigatório)\n"
           "DATA_PREV_ENT(Data) – Data Prevista de Entrega - (Não Obrigatório)\n" +
           kFimAjuda +
           "35221211222333000181550010000010011123456786;29/03/2022\n"
           "35221211222333000181550010000010021123456781;30/03/2022\n";
}

std::string AjudaOutros()
{
    // The columns are listed in the order the fields are taken from a line. Fields left empty keep
    // their semicolons, so in the first example the date after "DECLARAÇÃO;;;" is still read as
    // the fourth field.
    return std::string(kIntroducao) +
           "TIPO_DOC (Texto) – Caracteres Fixos contendo o nome “DECLARAÇÃO” ou “OUTROS” -(Obrigatório)\n"
           "DESCRICAO (Texto) – Descrição da Declaração  - (Não Obrigatório)\n"
           "NUMERO(Texto) – Numero da Declaração - (Não Obrigatório)\n"
           "DATA_PREV_ENT(Data) – Data Prevista de Entrega  - (Não Obrigatório)\n"
           "DATA_EMISS(Data) – Data de Emissão  - (Não Obrigatório)\n"
           "VAL_DOC(Numero) – Valor da Declaração  - (Não Obrigatório)\n" +
           kFimAjuda +
           "DECLARAÇÃO;;;19/11/2018;19/11/2018;5.000,00\n"
           "OUTROS;;1;26/09/2019;26/09/2019;17.104,40\n";
}

template <class F>
void Abre(F*& form)
{
    // The pointer comes in by reference, so creating and releasing act on the global itself. On an
    // exception the form is released before the error is shown, and the handler is still active
    // then, so std::current_exception() still answers the original error.
    try {
        CriaForm(form);
        ExibeFormModal(form);
        LiberaForm(form);
    } catch (...) {
        LiberaForm(form);
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
}

} // namespace

// Lays out the path row, the read-only help and the file dialog. Criado() is not called here but
// at the end of each derived constructor, once the object name is set.
TfForEditCTeInfDocCSV::TfForEditCTeInfDocCSV(const std::string& titulo, const std::string& ajuda, bool nfe,
                                             QWidget* parent)
    : TfForEditPadrao(parent), titulo_(titulo), nfe_(nfe)
{
    PerguntaAoSair = false;   // "Gravar" imports the file: leaving never does it
    auto* linha = new QWidget(Lcg_Dados);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    // A full path is longer than what is typed by hand: no length limit here.
    Ed_CaminhoArqCSV = new QLineEdit(linha);
    Ed_CaminhoArqCSV->setObjectName("Ed_CaminhoArqCSV");
    Ed_CaminhoArqCSV->setMinimumWidth(420);
    BtProcura = new QPushButton("...", linha);
    BtProcura->setObjectName("BtProcura");
    BtProcura->setToolTip("Abrir tela de pesquisa");
    h->addWidget(Ed_CaminhoArqCSV, 1);
    h->addWidget(BtProcura);
    Lcg_DadosLayout->addRow("Arquivo CSV", linha);
    MemoAjuda = new QPlainTextEdit(Lcg_Dados);
    MemoAjuda->setObjectName("MemoAjuda");
    MemoAjuda->setReadOnly(true);
    MemoAjuda->setPlainText(QString::fromStdString(ajuda));
    MemoAjuda->setMinimumSize(640, 260);
    Lcg_DadosLayout->addRow(MemoAjuda);
    OpenDialog = new QFileDialog(this);
    OpenDialog->setObjectName("OpenDialog");
    // Qt does not support exceptions that leave a slot, so the click goes through ExecutaProtegido
    // instead of calling the handler directly.
    connect(BtProcura, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { BtProcuraClick(); }); });
}

void TfForEditCTeInfDocCSV::On_Create()
{
    OpenDialog->setNameFilter("Arquivos CSV  (*.csv)");
    OpenDialog->setWindowTitle("Selecione o arquivo CSV de importação");
    OpenDialog->setDefaultSuffix("csv");
    // This mode lets the user pick a single file that exists, which is why BtProcuraClick needs
    // just the first entry of the selection.
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setDirectory(QString::fromStdString(ExeDiretorio.string()));
    nbiGravar->SetCaption("Importar");
}

void TfForEditCTeInfDocCSV::Show()
{
    TfForEditPadrao::Show();
    // Extends the title that the base Show leaves, so the base call has to come before it. The
    // button caption is also written again after that call.
    setWindowTitle(windowTitle() + QString::fromStdString(titulo_) + " - Importação CSV");
    nbiGravar->SetCaption("Importar");
}

// Puts the chosen path into the edit. Cancelling leaves a path typed earlier as it was.
void TfForEditCTeInfDocCSV::BtProcuraClick()
{
    if (Dialogos().ExibeModal(*OpenDialog) != QDialog::Accepted)
        return;
    const auto escolhidos = OpenDialog->selectedFiles();
    if (!escolhidos.isEmpty())
        Ed_CaminhoArqCSV->setText(escolhidos.first());
}

// Checks the path, reads, writes, then reports. Each failure shows its own message and returns
// with the dialog still open, so the user can correct the path and try again.
void TfForEditCTeInfDocCSV::Gravar()
{
    const std::string caminho = Ed_CaminhoArqCSV->text().trimmed().toStdString();
    if (caminho.empty()) {
        MensagemErro("Indique o local do arquivo CSV");
        return;
    }
    // toStdString() gives UTF-8, and u8path decodes it as such. A plain narrow path would be read
    // in the system code page on Windows, and folders with accents would not be found.
    const std::filesystem::path arquivo = std::filesystem::u8path(caminho);
    // With the error_code overload a path that cannot be examined answers false instead of
    // throwing, and ends in the same "not found" message.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(arquivo, ec)) {
        MensagemErro("O arquivo CSV não se encontra no local indicado");
        return;
    }
    // A data module set on the form takes precedence over the program's global one.
    TfDmCTe* dm = Dm ? Dm : fDmCTe;
    if (!dm)
        return;
    TerminaComAviso termina;
    ExibeAvisoEspera("Aguarde - Importando registros do arquivo");
    // Every line is read before any is written: a file that cannot be read appends nothing.
    std::vector<TLinhaRecusada> recusadas;
    std::vector<TInfDocNFe> nfe;
    std::vector<TInfDocOutros> outros;
    try {
        if (nfe_) {
            auto l = LeArquivoCSVInfDocNFe(arquivo);
            nfe = std::move(l.registros);
            recusadas = std::move(l.recusadas);
        } else {
            auto l = LeArquivoCSVInfDocOutros(arquivo);
            outros = std::move(l.registros);
            recusadas = std::move(l.recusadas);
        }
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro("Não foi possível ler arquivo CSV", e);
        return;
    }
    TResultadoImportacaoCSV r;
    r.recusadas = std::move(recusadas);
    try {
        // The flag decides which vector was filled above; the other one stays empty and is not
        // used.
        r.gravados = nfe_ ? GravaCSVInfDocNFe(*dm, nfe) : GravaCSVInfDocOutros(*dm, outros);
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro("Não foi possível gravar registros", e);
        return;
    }
    ExibeAvisoEspera("");
    // The written count appears only when lines were refused: 3 rows written and 1 refused give "3
    // registros gravados." followed by the refused line and its reason.
    if (r.recusadas.empty())
        MensagemInformacao("Importação concluida com sucesso");
    else
        MensagemAviso("Importação concluida: " + std::to_string(r.gravados) +
                      (r.gravados == 1 ? " registro gravado." : " registros gravados.") + "\r" +
                      TextoRecusadas(r.recusadas));
}

TfForEditCTeInfDocNFeCSV::TfForEditCTeInfDocNFeCSV(QWidget* parent)
    : TfForEditCTeInfDocCSV("Transporte de Documentos - Nota fiscal eletrônica", AjudaNFe(), true, parent)
{
    setObjectName("fForEditCTeInfDocNFeCSV");
    Criado();
}

TfForEditCTeInfDocOutrosCSV::TfForEditCTeInfDocOutrosCSV(QWidget* parent)
    : TfForEditCTeInfDocCSV("Transporte de Documentos - Outros", AjudaOutros(), false, parent)
{
    setObjectName("fForEditCTeInfDocOutrosCSV");
    Criado();
}

void AbreImportacaoCSVNFe() { Abre(fForEditCTeInfDocNFeCSV); }
void AbreImportacaoCSVOutros() { Abre(fForEditCTeInfDocOutrosCSV); }

} // namespace trandor::client
