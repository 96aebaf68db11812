/*
 * Runs the assistant that asks the server for a backup or for the restore of one it holds. The two
 * radio buttons choose the mode: choosing restore fetches the server's list into the grid, and
 * nbiExecutar then starts Backup or Restaurar according to the button checked. Restaurar sends the
 * file name of the selected row and has RestauracaoConcluida and RecusadoPorOrigem read the JSON
 * answer; a refusal over origin can lead to a second request once the user confirms. Linha logs
 * progress and outcome in the memo, and a wait notice is taken down before a message box opens.
 */
#include "client/framework/uForBackup_Restauracao.h"

#include "client/shell/uClientModule.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace trandor::client {

// Six hours, 21,600,000 ms, which fits a 32-bit int. Restaurar reads it for each request, so a new
// value applies from the next one.
int TfForBackup_Restauracao::TempoRestauracaoMs = 6 * 60 * 60 * 1000;

namespace {
constexpr int kTempoListagemMs = 25000;
// Serves both as the text of the final message box and as the prefix Motivo looks for, so a change
// of wording here also changes which server texts are shortened.
const char* kFalhaRestauracao = "Ocorreu um erro ao restaurar o bkp\r\nContate a Quorvel Sistemas para resolver esta questão";
const char* kPerguntaOutraOrigem =
    "O servidor não pode comprovar o conteúdo deste backup: ele não foi gerado por este servidor ou foi "
    "alterado depois de gerado.\r\nRestaure-o somente se for uma cópia de segurança de sua confiança feita em "
    "outro servidor.\r\nDeseja restaurá-lo mesmo assim?";

std::string Texto(const nlohmann::json& v)
{
    // dump() would leave a JSON string in its quotes, so strings are taken out directly; a number
    // such as 42 becomes the text 42.
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// The server's failure text begins with the screen's own failure lines: the
// memo shows only the reason that follows them.
std::string Motivo(const std::string& erro)
{
    const std::string prefixo = std::string(kFalhaRestauracao) + "\r";
    // Searching backwards from position 0 tests the start of the text alone. The two failure
    // lines, a carriage return and then "disco cheio" give "disco cheio"; a text with nothing
    // after the prefix is returned whole, so the memo line is not blank.
    return erro.rfind(prefixo, 0) == 0 && erro.size() > prefixo.size() ? erro.substr(prefixo.size()) : erro;
}
} // namespace

TfForBackup_Restauracao::TfForBackup_Restauracao(QWidget* parent) : TfForPnOpcoes(parent)
{
    setObjectName("fForBackup_Restauracao");
    setWindowTitle("Backup");
    cxLabel1 = new QLabel("Bem vindo ao assistente de backup/restauração de dados.");
    cxLabel1->setObjectName("cxLabel1");
    cxlbTitulo = new QLabel("Crie cópias de segurança de sua base de dados corrente ou efetue a recuperação de uma "
                            "cópia de segurança tornando-á a base de dados corrente.");
    cxlbTitulo->setObjectName("cxlbTitulo");
    for (auto* l : {cxLabel1, cxlbTitulo}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        LayoutControlGroup_Root->addWidget(l);
    }
    auto* gBackup = new QGroupBox("Backup", this);
    Rb_Backup = new QRadioButton("Criar uma cópia do banco de dados do sistema");
    Rb_Backup->setObjectName("Rb_Backup");
    (new QVBoxLayout(gBackup))->addWidget(Rb_Backup);
    auto* gRestore = new QGroupBox("Restauração", this);
    auto* lr = new QVBoxLayout(gRestore);
    Rb_Restore = new QRadioButton("Restaurar a base de dados do sistema a partir de uma cópia de segurança");
    Rb_Restore->setObjectName("Rb_Restore");
    // The buttons sit in different group boxes, where Qt's automatic exclusion between siblings
    // would not link them. It is turned off and the two click handlers keep one button checked and
    // the other clear.
    Rb_Restore->setAutoExclusive(false);
    Rb_Backup->setAutoExclusive(false);
    StringGrid = new QTableWidget(1, 3);
    StringGrid->setObjectName("StringGrid");
    StringGrid->setHorizontalHeaderLabels({"Arquivo de Backup", "Data", "Hora"});
    StringGrid->setColumnWidth(0, 200);
    StringGrid->setColumnWidth(1, 100);
    StringGrid->setColumnWidth(2, 100);
    StringGrid->verticalHeader()->hide();
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The name in column 0 is what Restaurar sends to the server, so the user may select a row but
    // not type in it.
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lr->addWidget(Rb_Restore);
    lr->addWidget(StringGrid);
    auto* gProcesso = new QGroupBox("Processo", this);
    MemoProcesso = new QPlainTextEdit;
    MemoProcesso->setObjectName("MemoProcesso");
    MemoProcesso->setReadOnly(true);
    MemoProcesso->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(gProcesso))->addWidget(MemoProcesso);
    for (auto* g : {gBackup, gRestore, gProcesso}) LayoutControlGroup_Root->addWidget(g);

    nbiExecutar = NavBar->NovoItem("nbiExecutar", "Gerar");
    nbgOpcoes->Link(nbiExecutar);
    nbgOpcoes->Link(nbiSair);
    Liga(nbiExecutar, [this] { nbiExecutarClick(); });
    Liga(nbiSair, [this] { Fechar(); });
    // clicked comes from the user's action and not from setChecked, so the handlers can set both
    // buttons without calling each other. For the same reason the constructor calls Rb_BackupClick
    // itself to set the starting state.
    connect(Rb_Backup, &QRadioButton::clicked, this, [this] { Rb_BackupClick(); });
    connect(Rb_Restore, &QRadioButton::clicked, this, [this] { Rb_RestoreClick(); });
    Rb_Backup->setChecked(true);
    Rb_BackupClick();
    resize(560, 560);
    Criado();
}

void TfForBackup_Restauracao::Linha(const std::string& texto)
{
    // the memo shows every line in capitals
    MemoProcesso->appendPlainText(QString::fromStdString(texto).toUpper());
}

void TfForBackup_Restauracao::Rb_BackupClick()
{
    // With automatic exclusion off, clicking the button already chosen unchecks it; this checks it
    // again, so one mode stays selected.
    Rb_Backup->setChecked(true);
    Rb_Restore->setChecked(false);
    MemoProcesso->clear();
    StringGrid->setRowCount(0);
    StringGrid->setEnabled(false);
    nbiExecutar->SetCaption("Gerar");
}

void TfForBackup_Restauracao::Rb_RestoreClick()
{
    Rb_Restore->setChecked(true);
    Rb_Backup->setChecked(false);
    MemoProcesso->clear();
    nbiExecutar->SetCaption("Restaurar");
    StringGrid->clearContents();
    StringGrid->setRowCount(1);
    StringGrid->setEnabled(true);
    // Each click asks the server again, even when restore was already the mode. ListaBackups turns
    // standard exceptions into false, so the notice is taken down after a failure too.
    ExibeAvisoEspera("Listando arquivos de backup");
    const bool ok = ListaBackups();
    ExibeAvisoEspera("");
    if (!ok) MensagemErro("Não foi possível listar os arquivos de backup\r\narmazenados no servidor.");
}

bool TfForBackup_Restauracao::ListaBackups()
{
    StringGrid->clearContents();
    // The list starts from one blank row, and an empty list leaves it there. That row has no item,
    // so Restaurar treats it as nothing selected.
    StringGrid->setRowCount(1);
    try {
        const auto r = EnviaRequisicao("GET", URLServidor + "TfServerMethods/Listar_Arq_Backup", {}, RestUsuario,
                                       RestSenha, kTempoListagemMs);
        if (!r.ok()) return false;
        const auto lista = nlohmann::json::parse(r.corpo);
        if (!lista.is_array()) return false;
        bool cheia = false;   // the last row has its three columns
        for (const auto& e : lista) {
            if (!e.is_object()) continue;
            // A row is added only once the last one is complete. If entry A is complete, B lacks
            // HORA_ARQ_BKP and C is complete, A fills row 0, B starts row 1 and C writes over row
            // 1.
            if (cheia) StringGrid->setRowCount(StringGrid->rowCount() + 1);
            const int linha = StringGrid->rowCount() - 1;
            int coluna = 0;
            // The keys are in column order, and the first one missing or null ends the entry, so a
            // later value never slides into an earlier column.
            for (const char* chave : {"NOME_ARQ_BKP", "DATA_ARQ_BKP", "HORA_ARQ_BKP"}) {
                if (!e.contains(chave) || e[chave].is_null()) break;
                // The table takes ownership of the item and deletes any item it replaces in that
                // cell.
                StringGrid->setItem(linha, coluna++, new QTableWidgetItem(QString::fromStdString(Texto(e[chave]))));
            }
            cheia = coluna == 3;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TfForBackup_Restauracao::nbiExecutarClick()
{
    if (Rb_Backup->isChecked())
        Backup();
    else if (Rb_Restore->isChecked())
        Restaurar();
}

void TfForBackup_Restauracao::Backup()
{
    MemoProcesso->clear();
    // Any answer but yes leaves with the memo already cleared and nothing sent.
    if (MensagemAviso("Deseja Iniciar o Processo de Backup?", mbSim | mbNao) != mrYes) return;
    ExibeAvisoEspera("Aguarde pode levar alguns minutos");
    Linha("Aguarde pode levar alguns minutos");
    bool ok = false;
    try {
        // With no client module the call is skipped and ok stays false, which leads to the same
        // failure branch as a false answer from the server.
        ok = fClientModule && fClientModule->GetfServerMethodsClient()->Backup_Geracao("");
    } catch (...) {
        ExibeAvisoEspera("");
        Linha("Ocorreu um erro ao gerar o bkp");
        // current_exception has to be taken inside the handler, while the exception is still the
        // active one. The return keeps the outcome messages below from following this one.
        TrataErro("Ocorreu um erro ao gerar o bkp", std::current_exception());
        return;
    }
    ExibeAvisoEspera("");
    if (ok) {
        MensagemInformacao("Backup efetuado com sucesso");
        Linha("Backup efetuado com sucesso");
    } else {
        const TFalhaBackup falha = FalhaDoBackup();
        MensagemInformacao(falha.Caixa());
        for (const auto& l : falha.linhas) Linha(l);
    }
}

bool TfForBackup_Restauracao::RestauracaoConcluida(const std::string& resposta, std::vector<std::string>& erros)
{
    // An answer that is not JSON says nothing about the restore: a failure.
    const auto j = nlohmann::json::parse(resposta, nullptr, false);
    // The false argument makes the parser return a discarded value instead of throwing. An object
    // at the top level or an empty array counts as failure too.
    if (j.is_discarded() || !j.is_array() || j.empty()) return false;
    bool ok = false;
    // The last array or object decides, while the errors of all elements are added to erros. An
    // error object followed by an empty array gives true with one error text; the reverse order
    // gives false. Elements of other kinds are passed over.
    for (const auto& e : j) {
        if (e.is_array()) {
            ok = true;
        } else if (e.is_object()) {
            if (!e.contains("Erro") || e["Erro"].is_null()) {
                ok = true;
            } else {
                ok = false;
                erros.push_back(Texto(e["Erro"]));
            }
        }
    }
    return ok;
}

bool TfForBackup_Restauracao::RecusadoPorOrigem(const std::string& resposta)
{
    const auto j = nlohmann::json::parse(resposta, nullptr, false);
    // The checks run in this order because back() may be called only on an array that is not
    // empty.
    if (j.is_discarded() || !j.is_array() || j.empty() || !j.back().is_object()) return false;
    const auto& o = j.back();
    // The comparison is with a JSON boolean: the string "true" or the number 1 does not count as a
    // refusal over origin.
    return o.contains("Erro") && o.contains("OutraOrigem") && o["OutraOrigem"] == true;
}

void TfForBackup_Restauracao::Restaurar()
{
    const int linha = StringGrid->currentRow();
    // currentRow is -1 when no row is current, and a row that was never filled has no item; both
    // end in the request to select a backup.
    auto* item = linha >= 0 ? StringGrid->item(linha, 0) : nullptr;
    if (!item || item->text().trimmed().isEmpty()) {
        MensagemInformacao("Selecione um backup para restaurar.");
        return;
    }
    // The name is sent exactly as listed; trimming serves only the blank test and the memo line.
    const std::string arquivo = item->text().toStdString();
    MemoProcesso->clear();
    if (MensagemAviso("Deseja Iniciar o Processo de Restauração?", mbSim | mbNao) != mrYes) return;
    // A restore takes as long as the database is large: the notice stays up
    // and the screen keeps painting until the server answers.
    ExibeAvisoEspera("Aguarde pode levar alguns minutos");
    Linha("Aguarde pode levar alguns minutos");
    Linha("Arquivo de backup: " + item->text().trimmed().toStdString());
    Linha("Restauração em andamento");
    bool ok = false;
    // A backup the server cannot prove it made is restored only when the
    // user, told so, says it is one made elsewhere.
    bool outraOrigem = false;
    // A file that is no whole backup: the user picks another, nobody need be called.
    bool danificado = false;
    // Runs at most twice. The first request goes without the origin flag; if it is refused and the
    // user confirms, outraOrigem becomes true, the second URL ends in /true, and the loop then
    // ends whatever the answer.
    for (;;) {
        bool recusado = false;
        try {
            const std::string url = URLServidor + "TfServerMethods/Backup_Restauracao/" +
                                    QUrl::toPercentEncoding(QString::fromStdString(arquivo)).toStdString() +
                                    (outraOrigem ? "/true" : "");
            const auto r = EnviaRequisicao("GET", url, {}, RestUsuario, RestSenha, TempoRestauracaoMs);
            std::vector<std::string> erros;
            // The body is examined only when the request itself succeeded; otherwise erros stays
            // empty and the transport or server message is logged below.
            ok = r.ok() && RestauracaoConcluida(r.corpo, erros);
            recusado = !ok && r.ok() && RecusadoPorOrigem(r.corpo);
            for (const auto& e : erros) {
                Linha("");
                Linha(Motivo(e));
                // One error text holding the damaged-file message is enough, and the flag stays
                // set across rounds. It chooses the closing message only when the restore failed.
                danificado = danificado || e.find(kMsgBackupDanificado) != std::string::npos;
            }
            if (!r.ok()) {
                Linha("");
                Linha(r.erro.empty() ? MensagemDoServidor(r) : r.erro);
            }
        } catch (const std::exception&) {
            ok = false;
        }
        // Success, another kind of failure or a refusal after confirmation ends here, so the
        // question is asked at most once.
        if (!recusado || outraOrigem) break;
        ExibeAvisoEspera("");
        if (MensagemAviso(kPerguntaOutraOrigem, mbSim | mbNao) != mrYes) break;
        outraOrigem = true;
        ExibeAvisoEspera("Aguarde pode levar alguns minutos");
        Linha("");
        Linha("Restauração de backup de outra origem confirmada pelo usuário");
    }
    // Each way out of the loop passes here, so the notice is down before the result box opens.
    ExibeAvisoEspera("");
    if (ok) {
        MensagemInformacao("Backup restaurado com sucesso");
        Linha("Backup restaurado com sucesso");
    } else if (danificado) {
        MensagemErro(std::string("Ocorreu um erro ao restaurar o bkp\r\n") + kMsgBackupDanificado +
                     ": escolha outro backup.");
        Linha("Ocorreu um erro ao restaurar o bkp");
        Linha("Escolha outro backup");
    } else {
        MensagemInformacao(kFalhaRestauracao);
        Linha("Ocorreu um erro ao restaurar o bkp");
        Linha("Contate a Quorvel Sistemas para resolver esta questão");
    }
}

void RegistraBackup_Restauracao()
{
    // Each opening builds a new screen on the stack, destroyed when ExibeModal returns, so no
    // mode, list or memo text carries over to the next.
    RegistraTela("ActBackup_Restore", [] {
        TfForBackup_Restauracao f;
        Dialogos().ExibeModal(f);
    });
}

} // namespace trandor::client
