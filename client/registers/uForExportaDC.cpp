/*
 * Exports the working company's chart of accounts, standard histories and accounting entries to
 * two text files, or the chart alone to a spreadsheet. Exportar drives it: Carrega copies the
 * registers into plain structures, the entries are fetched from the server for the chosen period,
 * and library functions turn them into file contents that Escreve puts on disk. Entries lacking an
 * account are fetched separately, taken out of the file by id and described to the user at the
 * end. Failures travel as exceptions up to Exportar, which removes the wait notice and reports
 * them.
 */
#include "client/registers/uForExportaDC.h"

#include "client/framework/uFrDataIniFin.h"
#include "client/framework/uRegistrosDC.h"
#include "client/registers/uCadastros.h"
#include "client/registers/uDmCadastro.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "common/uFuncoes.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <fstream>
#include <nlohmann/json.hpp>

namespace trandor::client {

namespace {

using platform::dataset::Dataset;

// A column the table lacks gives empty text instead of an error.
std::string texto(Dataset& t, const char* nome)
{
    auto* f = t.findField(nome);
    return f ? f->asString() : std::string();
}

// A missing column and a null value both read as 0, which the callers here take as no id.
int inteiro(Dataset& t, const char* nome)
{
    auto* f = t.findField(nome);
    return f && !f->isNull() ? static_cast<int>(f->asInteger()) : 0;
}

// Accepts a number or a number written as text: 12 and "12" both give 12. Absent, null or
// unreadable values give 0, and so does one of another type, since get then throws and is caught.
int inteiroJson(const nlohmann::json& o, const char* nome)
{
    auto it = o.find(nome);
    if (it == o.end() || it->is_null()) return 0;
    if (it->is_number()) return it->get<int>();
    try {
        return std::stoi(it->get<std::string>());
    } catch (...) {
        return 0;
    }
}

std::string textoJson(const nlohmann::json& o, const char* nome)
{
    auto it = o.find(nome);
    if (it == o.end() || it->is_null()) return {};
    // A value that is not a string is returned as its JSON text, so the number 12.5 becomes "12.5"
    // and can be parsed like a string answer.
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// The company's rows of a register, through its data module.
Dataset& Linhas(const std::string& stem)
{
    auto& dm = DmCadastro(DeclCadastro(stem));
    if (!dm.Consultar(EmpresaId)) throw std::runtime_error("Não foi possível carregar " + stem);
    return dm.Lista();
}

// A detached copy of what the export needs, so the writers don't depend on dataset cursors. Lists
// that were not requested stay empty.
struct TDadosDC {
    std::string cnpj;
    std::vector<TGrupoDC> grupos;
    std::vector<TContaDC> contas;
    std::vector<THistoricoDC> historicos;
};

// Reads everything for the current EmpresaId and throws if any part can't be loaded, so a caller
// never receives half the data. Histories are read only on request.
TDadosDC Carrega(bool comHistoricos)
{
    TDadosDC d;
    // The export may be the first screen to need the company module, so it is created when absent
    // and then stays in the global pointer.
    if (!fDmEmpresas) fDmEmpresas = new TfDmEmpresas();
    if (!fDmEmpresas->ConsultarEmpresas_Detalhes(EmpresaId))
        throw std::runtime_error("Não foi possível carregar a empresa");
    d.cnpj = SoNumeros(texto(*fDmEmpresas->FDMemTableEmpresas, "CNPJ"));
    Dataset& g = Linhas("Plano_Grupos");
    for (g.first(); !g.eof(); g.next()) {
        TGrupoDC x;
        x.Id = inteiro(g, "PLANO_GRUPOS_ID");
        x.IdInterno = inteiro(g, "ID_INTERNO");
        // Columns count from 1 and the array from 0: NIVEL1 goes to Niveis[0] and NIVEL10 to
        // Niveis[9].
        for (int i = 0; i < 10; ++i) x.Niveis[i] = texto(g, ("NIVEL" + std::to_string(i + 1)).c_str());
        x.Descricao = texto(g, "DESCRICAO");
        x.Mascara = texto(g, "MASCARA");
        x.NaturezaGrupo = texto(g, "NATUREZA_GRUPO");
        d.grupos.push_back(std::move(x));
    }
    Dataset& c = Linhas("Plano_Contas");
    for (c.first(); !c.eof(); c.next()) {
        TContaDC x;
        x.Id = inteiro(c, "PLANO_CONTAS_ID");
        x.GrupoId = inteiro(c, "PLANO_GRUPOS_ID");
        x.Estrutura = texto(c, "ESTRUTURA");
        x.EstruturaM = texto(c, "ESTRUTURAM");
        x.Reduzido = texto(c, "REDUZIDO");
        x.Descricao = texto(c, "DESCRICAO");
        x.Analitica = texto(c, "CONTA_ANALITICA") == "S";
        x.NaturezaConta = texto(c, "NATUREZA_CONTA");
        // Derived from the nature text by exact comparison, accent and capital included; any other
        // text, even an empty one, leaves it false.
        x.Credito = x.NaturezaConta == "Crédito";
        d.contas.push_back(std::move(x));
    }
    if (comHistoricos) {
        Dataset& h = Linhas("HistPadrao");
        for (h.first(); !h.eof(); h.next())
            d.historicos.push_back({inteiro(h, "HIST_PAD_ID"), texto(h, "HISTORICO")});
    }
    return d;
}

// The entries of the period as the server lists them.
nlohmann::json Lancamentos(int inicio, int fim)
{
    nlohmann::json r = TProxyServidor("TfSMMovContabil")
                           .Chama("MovContabil", {std::to_string(EmpresaId), std::to_string(inicio), std::to_string(fim)});
    // An answer that is not a list stops the export before either file is touched, because the
    // files are written only after the entries have been fetched.
    if (!r.is_array()) throw std::runtime_error("Resposta inválida do servidor");
    return r;
}

// The period's lines without both accounts (written while the company kept
// no accounts): not accounting entries, left out of the file and listed apart.
nlohmann::json LinhasSemContas(int inicio, int fim)
{
    nlohmann::json r = TProxyServidor("TfSMMovContabil")
                           .Chama("MovContabil_SemContas",
                                  {std::to_string(EmpresaId), std::to_string(inicio), std::to_string(fim)});
    nlohmann::json linhas = nlohmann::json::array();
    if (r.is_array())
        for (auto& o : r)
            if (o.is_object() && inteiroJson(o, "MOV_CONTABIL_ID") > 0) linhas.push_back(std::move(o));   // not the empty answer
    return linhas;
}

// The file's entries: those of the period that have both accounts.
std::vector<TLancamentoDC> LancamentosComContas(const nlohmann::json& todos, const nlohmann::json& semContas)
{
    // A set, so each entry is checked by lookup instead of a walk through the whole second list.
    std::set<int> fora;
    for (const auto& o : semContas) fora.insert(inteiroJson(o, "MOV_CONTABIL_ID"));
    std::vector<TLancamentoDC> l;
    for (const auto& o : todos) {
        const int id = o.is_object() ? inteiroJson(o, "MOV_CONTABIL_ID") : 0;
        if (id <= 0 || fora.count(id)) continue;   // the empty answer, or a line without both accounts
        TLancamentoDC x;
        const std::string data = textoJson(o, "DATA_LAN");
        // Only the first ten characters count, which cuts off a time part. The Brazilian day-first
        // form is tried before the ISO one; if neither fits, DataLan keeps its initial value.
        auto dia = Date::parseBr(data.substr(0, 10));
        if (!dia) dia = Date::parseIso(data.substr(0, 10));
        if (dia) x.DataLan = *dia;
        // Text that can't be parsed becomes a default Currency, so one odd value doesn't stop the
        // export.
        x.Valor = Currency::parse(textoJson(o, "VALOR")).value_or(Currency{});
        x.HistPadId = inteiroJson(o, "HIST_PAD_ID");
        x.HistVar = textoJson(o, "HIST_VAR");
        x.ContaCredId = inteiroJson(o, "PLANO_CONTAS_CRED_ID");
        x.ContaDebId = inteiroJson(o, "PLANO_CONTAS_DEB_ID");
        l.push_back(std::move(x));
    }
    return l;
}

} // namespace

// Builds the message text only; showing it is left to the caller. An empty list gives empty text,
// which Exportar uses to choose between the plain message and the long one.
std::string AvisoLancamentosSemConta(const nlohmann::json& semContas)
{
    if (semContas.empty()) return {};
    // Keeps the message box to a readable height. With 23 rows, 20 are listed and the closing line
    // says that 3 more exist.
    constexpr size_t kMaximo = 20;
    std::string texto = "Ficaram fora do arquivo de movimentações " + std::to_string(semContas.size()) +
                        " lançamento(s) sem conta contábil a débito ou a crédito, feitos quando a empresa não tinha "
                        "as contas contábeis (não são lançamentos contábeis):";
    size_t n = 0;
    for (const auto& o : semContas) {
        // Counting happens before the test, so row 20 is still written and row 21 ends the loop.
        if (++n > kMaximo) break;
        std::string quem;
        // Entries tied to a title are named by it, with the details in brackets only when there
        // are some. Title 15 with document 300 and duplicate 300/1 reads "título 15 (documento
        // 300, duplicata 300/1), lançamento 77" for entry 77.
        if (const int titulo = inteiroJson(o, "TITULO_ID"); titulo > 0) {
            quem = "título " + std::to_string(titulo);
            std::string extra;
            if (const int doc = inteiroJson(o, "TITULO_DOCUMENTO"); doc > 0) extra = "documento " + std::to_string(doc);
            if (const std::string d = AparaTexto(textoJson(o, "TITULO_DUPLICATA")); !d.empty())
                extra += (extra.empty() ? "" : ", ") + std::string("duplicata ") + d;
            if (const std::string c = textoJson(o, "TITULO_CLIENTE"); !c.empty())
                extra += (extra.empty() ? "" : ", ") + c;
            if (!extra.empty()) quem += " (" + extra + ")";
            quem += ", lançamento " + std::to_string(inteiroJson(o, "MOV_CONTABIL_ID"));
        } else {
            quem = "lançamento " + std::to_string(inteiroJson(o, "MOV_CONTABIL_ID"));
        }
        const bool deb = textoJson(o, "SEM_DEBITO") == "S", cred = textoJson(o, "SEM_CREDITO") == "S";
        // Both flags are tested first, then debit alone; the last text covers the rest.
        const char* falta = deb && cred ? "sem conta a débito e a crédito" : deb ? "sem conta a débito" : "sem conta a crédito";
        const std::string data = textoJson(o, "DATA_LAN").substr(0, 10);
        const Currency valor = Currency::parse(textoJson(o, "VALOR")).value_or(Currency{});
        texto += "\n- " + quem + " de " + data + ", R$ " + valor.format(2, ',', '.') + ": " + falta;
    }
    if (semContas.size() > kMaximo)
        texto += "\n... e mais " + std::to_string(semContas.size() - kMaximo) + " lançamento(s).";
    texto += "\n\nPara levá-los à contabilidade, informe as contas do lançamento no título (Financeiro › Títulos a "
             "Receber / Títulos a Pagar) ou em Financeiro › Movimentos Contábeis e exporte de novo.";
    return texto;
}

namespace {

void Escreve(const std::filesystem::path& arquivo, const std::string& bytes)
{
    // Removing a file that doesn't exist is not an error, but one that can't be removed throws
    // here.
    std::filesystem::remove(arquivo);
    // Binary mode writes the bytes exactly as given, without line-end conversion on platforms that
    // do one.
    std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("Não foi possível criar o arquivo " + arquivo.string());
    f << bytes;
    // Closing flushes the buffer, so a full disk may show up only now; the second check must come
    // after it.
    f.close();
    if (!f) throw std::runtime_error("Não foi possível gravar o arquivo " + arquivo.string());
}

} // namespace

TfForExportaDC::TfForExportaDC(QWidget* parent) : TfForPnOpcoes(parent)
{
    setObjectName("fForExportaDC");
    setWindowTitle("Exportação ContabMillenium DC");
    auto* grupo = new QGroupBox("Exportação", this);
    auto* lg = new QVBoxLayout(grupo);
    auto* form = new QFormLayout;
    Ed_Diretorio = new QLineEdit(grupo);
    Ed_Diretorio->setObjectName("Ed_Diretorio");
    // No length limit: a folder path here is often longer than the 44
    // characters a drive path needed, and a cut path is another folder.
    Ed_Diretorio->setText(QString::fromStdString(DirExportacoes.string()));
    BtProcura = new QToolButton(grupo);
    BtProcura->setObjectName("BtProcura");
    BtProcura->setText("...");
    auto* linha = new QWidget(grupo);
    auto* ll = new QHBoxLayout(linha);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(Ed_Diretorio, 1);
    ll->addWidget(BtProcura);
    form->addRow("Salvar em:", linha);
    lg->addLayout(form);
    Cb_ArqExcel = new QCheckBox("Exportar para Excel", grupo);
    Cb_ArqExcel->setObjectName("Cb_ArqExcel");
    lg->addWidget(Cb_ArqExcel);
    auto* dados = new QGroupBox("Selecione os Dados que deseja exportar", grupo);
    auto* ld = new QHBoxLayout(dados);
    cbMov = new QCheckBox("Movimentações", dados);
    cbMov->setObjectName("cbMov");
    cbHistPad = new QCheckBox("Histórico Padrão", dados);
    cbHistPad->setObjectName("cbHistPad");
    cbPlanCont = new QCheckBox("Plano de Contas", dados);
    cbPlanCont->setObjectName("cbPlanCont");
    // The three boxes start unticked, so an export run without a choice carries no data.
    for (auto* c : {cbMov, cbHistPad, cbPlanCont}) ld->addWidget(c);
    lg->addWidget(dados);
    auto* filtro = new QGroupBox("Filtro para movimentações", grupo);
    auto* lf = new QVBoxLayout(filtro);
    FrDataIniFin = new TfFrDataIniFin(filtro);
    FrDataIniFin->setObjectName("FrDataIniFin");
    FrDataIniFin->NomeCampo = "DATA_LAN";
    // The period has a starting value before the form is shown, so Exportar can read both dates
    // even if the user never touches them.
    FrDataIniFin->Ins_Ult30Dias();
    lf->addWidget(FrDataIniFin);
    lg->addWidget(filtro);
    LayoutControlGroup_Root->addWidget(grupo);
    LayoutControlGroup_Root->addStretch(1);

    nbiExportar = NavBar->NovoItem("nbiExportar", "Exportar");
    nbgOpcoes->Link(nbiExportar);
    nbgOpcoes->Link(nbiSair);
    Liga(nbiExportar, [this] { Exportar(); });
    Liga(nbiSair, [this] { close(); });
    // The two functions are members so that they can be replaced after construction; the lambdas
    // here are the normal behaviour.
    Diretorio_Dialog = [this](const QString& inicio) {
        return QFileDialog::getExistingDirectory(this, "Salvar em", inicio);
    };
    AbrePlanilha = [](const std::filesystem::path& p) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(p.string())));
    };
    connect(BtProcura, &QToolButton::clicked, this, [this] { BtProcuraClick(); });
    resize(560, 360);
}

void TfForExportaDC::BtProcuraClick()
{
    // A cancelled dialog returns an empty string, which leaves the typed folder alone.
    const QString d = Diretorio_Dialog ? Diretorio_Dialog(Ed_Diretorio->text()) : QString();
    if (!d.isEmpty()) Ed_Diretorio->setText(d);
}

// Runs one of two exports, chosen by the spreadsheet box. Every failure inside, a missing folder
// included, ends in the single handler at the bottom.
void TfForExportaDC::Exportar()
{
    try {
        const std::filesystem::path pasta = Ed_Diretorio->text().trimmed().toStdString();
        // Checked before the wait notice goes up and before any server call, so a mistyped folder
        // is reported at once.
        if (pasta.empty() || !std::filesystem::is_directory(pasta))
            throw std::runtime_error("Diretório não encontrado: " + pasta.string());
        ExibeAvisoEspera("Aguarde - Exportando registros");
        if (Cb_ArqExcel->isChecked()) {
            // The chart of accounts as a spreadsheet, opened for the user; no export file is written.
            TDadosDC d = Carrega(false);
            const auto arquivo = pasta / "PlanoContas.xlsx";
            // Moving the lists is fine because d is not used again in this branch.
            PlanilhaPlanoContasDC(arquivo, std::move(d.grupos), std::move(d.contas));
            ExibeAvisoEspera("");
            if (AbrePlanilha) AbrePlanilha(arquivo);
        } else {
            TDadosDC d;
            // Entries refer to accounts and histories by id, so ticking only the movements box
            // still loads both registers. With nothing ticked, d stays empty and no register is
            // read.
            if (cbPlanCont->isChecked() || cbHistPad->isChecked() || cbMov->isChecked())
                d = Carrega(cbHistPad->isChecked() || cbMov->isChecked());
            // The entries that have both accounts go to the file; the others
            // are listed apart, the file written all the same.
            std::vector<TLancamentoDC> lancamentos;
            nlohmann::json semContas = nlohmann::json::array();
            if (cbMov->isChecked()) {
                // Fetched first because the next statement needs these ids to filter the full
                // list. Both calls must use the same period, or entries would slip past the
                // filter.
                semContas = LinhasSemContas(FrDataIniFin->DataInicial(), FrDataIniFin->DataFinal());
                lancamentos = LancamentosComContas(Lancamentos(FrDataIniFin->DataInicial(), FrDataIniFin->DataFinal()),
                                                   semContas);
            }
            // Written whatever was ticked; the two flags tell the builder which sections were
            // requested.
            Escreve(pasta / "CWPlanoContas.EXP",
                    ArquivoPlanoContasDC(d.grupos, d.contas, d.historicos, d.cnpj, cbPlanCont->isChecked(),
                                         cbHistPad->isChecked()));
            // Also written when movements are not ticked, then from an empty list, so it replaces
            // a CWLANC.EXP left by an earlier export.
            Escreve(pasta / "CWLANC.EXP", ArquivoLancamentosDC(std::move(lancamentos), d.contas, d.historicos));
            ExibeAvisoEspera("");
            // The notice about omitted entries takes the place of the plain success message, and
            // the return keeps the user from seeing two boxes.
            if (const std::string aviso = AvisoLancamentosSemConta(semContas); !aviso.empty()) {
                MensagemInformacao("Processo Concluido com Sucesso\n\n" + aviso);
                return;
            }
        }
        MensagemInformacao("Processo Concluido com Sucesso");
    } catch (const std::exception& e) {
        // The notice may still be up when an exception arrives, so it is cleared before the error
        // is shown.
        ExibeAvisoEspera("");
        TrataErro("Erro ao exportar registros. ", e);
    }
}

void AbreExportaDC()
{
    try {
        // The form lives on the stack and is destroyed once ExibeModal returns; errors from
        // building or showing it are reported here.
        TfForExportaDC f;
        Dialogos().ExibeModal(f);
    } catch (const std::exception& e) {
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
    }
}

} // namespace trandor::client
