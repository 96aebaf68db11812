/*
 * Provides one generic modal editor for a single row of a sub-record table of the manifest, and
 * the factory that shapes it for each kind of row. The factory adds the input boxes and fills the
 * hooks Declara, Regras, AoCriarLinha, AoCarregar, AoGravar and AoMostrar, which the form calls at
 * fixed points of opening, saving and showing. A new row is already posted under a temporary key
 * while the user types, so an editor that ends without saving must take it out again in Finaliza.
 * LigaListaDetalhe ties a list's buttons to these editors, and an editor may hold such lists
 * itself, which gives a second level of rows. CT-e and insurance endorsements picked in bulk skip
 * the form and are appended directly through NovaLinha. Rows are linked by the key of the parent
 * table's current row, so that table has to stand on the right row when a child is added.
 */
#include "client/mdfe_cteos/uForEditMDFeDetalhe.h"

#include "fiscal/core/FiscDFeUtil.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "client/cte/uDBGridCTe.h"
#include "client/cte/uForListCTe.h"
#include "client/mdfe_cteos/uDBGridMDFe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uPreencheVazios.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uForListPadrao.h"
#include "client/framework/uFrPessoa_J_F.h"
#include "client/framework/uFrRegional.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/mdfe_cteos/uForEditMDFe.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uTrataErros.h"
#include "common/uFuncoes.h"
#include "platform/dataset/JsonCodec.h"

namespace trandor::client {

namespace pd = platform::dataset;
using cte_campos::Int;
using cte_campos::Trim;


// ---------------------------------------------------------------- control set

TControlBase* TControlMDFeDetalhe::Liga(const std::string& campo, const QString& caption, QWidget* editor)
{
    // The rules find the control again through B under this same field name, so the name given in
    // Declara and the one used in Regras must agree.
    return B[campo] = Campo(campo, caption, editor);
}

// Binds a person to three fields with two widgets: the combo holds the kind of person, and the one
// document box serves both the CNPJ and the CPF child control. All three are entered in B, so
// rules can reach them by field name.
TControlBaseTipoPessoa* TControlMDFeDetalhe::LigaPessoa(const std::string& campo, const QString& caption,
                                                        QWidget* combo, QWidget* documento, const char* cnpj,
                                                        const char* cpf)
{
    auto p = std::make_unique<TControlBaseTipoPessoa>(FDataset, aControlBase);
    p->FFieldName = campo;
    p->FCaption = caption;
    p->SetControl(combo);
    p->CNPJ()->FFieldName = cnpj;
    p->CPF()->FFieldName = cpf;
    for (auto* filho : {p->CNPJ(), p->CPF()}) {
        filho->FCaption = caption;
        filho->SetControl(documento);
    }
    // Guarda takes over the control, which leaves p empty, so everything after this goes through
    // the pointer it returns.
    auto* r = Guarda(std::move(p));
    B[campo] = r;
    B[cnpj] = r->CNPJ();
    B[cpf] = r->CPF();
    return r;
}

// Called while the control set is being built. The cast relies on criaControl passing the form
// itself as owner. The key field differs from table to table, so its name comes from the editor,
// and the remaining fields come from the Declara hook.
void TControlMDFeDetalhe::CriaObjetos()
{
    TControlModelo::CriaObjetos();
    auto* f = static_cast<TfForEditMDFeDetalhe*>(Owner);
    Id->FFieldName = f->Chave;
    if (f->Declara)
        f->Declara(*this);
}

// An editor without a Regras hook accepts whatever was entered.
bool TControlMDFeDetalhe::Validar()
{
    auto* f = static_cast<TfForEditMDFeDetalhe*>(Owner);
    return f->Regras ? f->Regras(*this) : true;
}

// ---------------------------------------------------------------- editor

TfForEditMDFeDetalhe::TfForEditMDFeDetalhe(const QString& titulo, pd::Dataset& tabela, std::string chave,
                                           pd::Dataset* pai, std::string chavePai, QWidget* parent)
    : TfForEditPadrao(parent), Tabela(tabela), Chave(std::move(chave)), titulo_(titulo), pai_(pai),
      chavePai_(std::move(chavePai))
{
    setObjectName("fForEditMDFeDetalhe");
    // The factory adds its rows to the form through this alias of the base form's layout.
    Campos = Lcg_DadosLayout;
    Lcg_Dados->setTitle(titulo);
    Criado();
}

// Covers an editor destroyed without having been closed: a row still being added or edited is
// withdrawn. After a save DbState is dbsNenhum and nothing happens. Tabela is held by reference,
// so the table must outlive the form.
TfForEditMDFeDetalhe::~TfForEditMDFeDetalhe() { Finaliza(); }

// Built on first use and then kept until On_Close. Incluir and Modificar call it once the row is
// in edit state, just before the controls load from it.
void TfForEditMDFeDetalhe::criaControl()
{
    if (!Control)
        Control = TControlModelo::Criar<TControlMDFeDetalhe>(static_cast<QWidget*>(this), &Tabela);
}

// Creates the row before the user has typed anything: append, keys, defaults, post, then edit
// again. The controls are loaded from that row, so the defaults written by AoCriarLinha appear on
// the screen.
void TfForEditMDFeDetalhe::Incluir()
{
    TfForEditPadrao::Incluir();
    DbState = dbsIncluindo;
    if (!Tabela.active())
        Tabela.open();
    // The temporary key is remembered in IdTemp because Finaliza needs it to find this row again
    // if the editor ends without saving.
    IdTemp = ProximoIdNegativo(Tabela, Chave);
    // The parent key is read from the parent's current row, or is 0 when that table is closed or
    // empty. For a document it is the INFMUNICIPIOSCD_ID of the municipality open in the editor
    // underneath.
    const int64_t chavePai = pai_ && pai_->active() && !pai_->isEmpty() ? Int(*pai_, chavePai_) : 0;
    Tabela.append();
    Tabela.fieldByName(Chave).setInteger(IdTemp);
    if (!chavePai_.empty() && Tabela.findField(chavePai_))
        Tabela.fieldByName(chavePai_).setInteger(chavePai);
    if (AoCriarLinha)
        AoCriarLinha(Tabela);
    // From here on a cancel falls back to the posted row instead of removing it. That is why
    // Finaliza has to delete the row as well as cancel the edit.
    Tabela.post();
    Tabela.edit();
    try {
        criaControl();
        Control->CarregarDados();
        // Runs after the bound controls have loaded, so a hook can fill the boxes that were not
        // declared as controls.
        if (AoCarregar)
            AoCarregar(Tabela);
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível configurar dados", &e);
    }
}

// Moves the table to the row with this key and puts it in edit. A key that is not found raises an
// error that is caught below and shown to the user, with the table not put in edit by this method
// and no control set loaded.
void TfForEditMDFeDetalhe::Modificar(int AID)
{
    TfForEditPadrao::Modificar(AID);
    DbState = dbsEditando;
    try {
        if (!Tabela.locate({Chave}, {pd::Value(int64_t{AID})}))
            throw std::runtime_error("Registro não encontrado.");
        Tabela.edit();
        criaControl();
        Control->CarregarDados();
        if (AoCarregar)
            AoCarregar(Tabela);
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível configurar dados", &e);
    }
}

// When there is no control set, or GravarDados answers false, the form stays open with the row
// still in edit, so the user can correct the entry and try again.
void TfForEditMDFeDetalhe::Gravar()
{
    if (!Control || !Control->GravarDados())
        return;
    try {
        // The hook runs after the controls have written their fields and before the post, so the
        // captions it adds for the list are stored together with the rest of the row.
        if (AoGravar)
            AoGravar(Tabela);
        if (Tabela.state() != pd::State::Browse)
            Tabela.post();
    } catch (...) {
    }
    // Must come before Fechar: Finaliza also runs from On_Close, from AbreFormEdicaoDetalhe and
    // from the destructor, and with dbsIncluindo still set it would delete the row just saved.
    DbState = dbsNenhum;
    Fechar();
    // Ends the dialog as accepted if Fechar left it visible or with a result of 0.
    if (isVisible() || !result())
        accept();
}

// PermitidoEditar has to be set before this call, because the nested lists receive their copy of
// it here. The editor's own title is added after whatever the base form left in the window title.
void TfForEditMDFeDetalhe::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle(windowTitle() + titulo_);
    for (auto* l : Listas) {
        l->PermitidoEditar = PermitidoEditar;
        l->ApplicationEventsIdle();
    }
    // The check on Grades keeps a second Show from building the grid columns twice. On_Close
    // empties Grades, so a form shown again after closing builds them anew.
    if (AoMostrar && Grades.empty())
        AoMostrar();
}

// Withdraws whatever was not saved: a new row is removed, and an existing one loses its pending
// edit. It ends with DbState at dbsNenhum, so calling it again, as happens on the normal way out,
// has no effect.
void TfForEditMDFeDetalhe::Finaliza()
{
    if (DbState == dbsIncluindo) {
        // Exceptions stop here because this branch also runs from the destructor, where one that
        // escaped would end the program.
        try {
            if (Tabela.state() != pd::State::Browse)
                Tabela.cancel();
            // The row is looked up by its temporary key, since the current row may have changed
            // meanwhile. If IdTemp is -3, the row with key -3 is the one removed. It goes through
            // ExcluiLinhaComDetalhes because nested lists may have added rows beneath it.
            if (Tabela.locate({Chave}, {pd::Value(int64_t{IdTemp})}))
                ExcluiLinhaComDetalhes(Tabela);
        } catch (...) {
        }
    } else if (DbState == dbsEditando && Tabela.state() != pd::State::Browse) {
        Tabela.cancel();
    }
    DbState = dbsNenhum;
}

void TfForEditMDFeDetalhe::On_Close()
{
    // The row is settled first, while controls and grids still exist. Those are released next, and
    // the base form closes last.
    Finaliza();
    Control.reset();
    Grades.clear();
    TfForEditPadrao::On_Close();
}

// Takes ownership of the editor, runs it modally and destroys it on return. A null editor is
// ignored. With modificar the table's current row is edited, so the list's grid and the editor
// must work on the same table.
void AbreFormEdicaoDetalhe(std::unique_ptr<TfForEditMDFeDetalhe> editor, bool modificar, bool permitido)
{
    if (!editor)
        return;
    if (modificar) {
        pd::Dataset& t = editor->Tabela;
        // With no row to edit, the editor is dropped without being shown.
        if (!t.active() || t.isEmpty())
            return;
        editor->Modificar(static_cast<int>(Int(t, editor->Chave)));
    } else {
        editor->Incluir();
    }
    // Set between loading and showing: Show is what passes the permission on to the nested lists.
    editor->PermitidoEditar = permitido;
    editor->Show();
    Dialogos().ExibeModal(*editor);
    // Settles the row if the dialog ended by a way that did not go through On_Close. After a save
    // or a normal close it finds dbsNenhum and does nothing.
    editor->Finaliza();
}

// Deletes the checked rows through the callback, after one confirmation for the whole selection.
// Without permission it gives a message, and with nothing selected it returns without asking.
void ExcluiSelecionadosMDFe(TfFrListPadrao& lista, bool permitido, const std::function<bool(int)>& exclui)
{
    if (!permitido) {
        Dialogos().Mensagem("Não é permitido excluir este registro!", TTipoMensagem::Erro, mbOK, 0, 0);
        return;
    }
    if (!lista.PossuiRegistroSelecionado() ||
        Dialogos().Mensagem("Deseja realmente excluir o(s) registro(s) selecionado(s)?", TTipoMensagem::Confirmacao,
                            mbSim | mbNao, 0, 0) != mrYes)
        return;
    try {
        // The first refusal ends the loop, and rows already deleted stay deleted. With 5, 6 and 7
        // selected and exclui(6) answering false, 5 is gone, 6 is reported and 7 is not tried.
        for (int id : lista.ItensSelecionados())
            if (!exclui(id)) {
                Dialogos().Mensagem("Não foi possível excluir dados do registro: " + std::to_string(id),
                                    TTipoMensagem::Erro, mbOK, 0, 0);
                break;
            }
    } catch (const std::exception& e) {
        Dialogos().Mensagem(std::string("Não foi possível excluir dados\r\r") + e.what(), TTipoMensagem::Erro, mbOK,
                            0, 0);
    }
}

// The editor name is resolved by CriaEditorMDFe at the click, so an unknown name shows up then and
// not when the screen is built. The connections use dono as context and end with it, and dono is
// also the parent of the editors opened.
void LigaListaDetalhe(QWidget* dono, TfFrListPadrao* lista, const std::string& editor, TfDmMDFe& dm,
                      std::function<bool()> permitido, std::function<bool(int)> exclui)
{
    // The lambdas capture by value. Capturing dm itself would copy the whole data module, so a
    // pointer to it is captured instead.
    TfDmMDFe* d = &dm;
    QObject::connect(lista->nbiInc, &QToolButton::clicked, dono, [=] {
        // A new row opens as editable. The edit and delete buttons below ask permitido() at the
        // moment of the click, so a permission changed after this wiring still counts.
        ExecutaProtegido([&] { AbreFormEdicaoDetalhe(CriaEditorMDFe(editor, *d, dono), false, true); });
    });
    QObject::connect(lista->nbiEdit, &QToolButton::clicked, dono, [=] {
        ExecutaProtegido([&] { AbreFormEdicaoDetalhe(CriaEditorMDFe(editor, *d, dono), true, permitido()); });
    });
    QObject::connect(lista->nbiDel, &QToolButton::clicked, dono, [=] {
        ExecutaProtegido([&] { ExcluiSelecionadosMDFe(*lista, permitido(), exclui); });
    });
}

// Uses a list screen as a picker and returns a JSON copy of each checked row. The copies no longer
// depend on where the list's dataset stands. Leaving the list in any way other than its select
// action gives an empty result.
std::vector<nlohmann::ordered_json> LinhasEscolhidas(TfForListPadrao& lista)
{
    std::vector<nlohmann::ordered_json> r;
    lista.HabilitaCheckSelecao = true;
    lista.HabilitaMultiSelecao = true;
    lista.nbiSelec->show();
    lista.Show();
    Dialogos().ExibeModal(lista);
    if (lista.Acao != acaoSelec)
        return r;
    pd::Dataset* ds = lista.fFrDbGrid->GridDBView->dataset();
    // The checked ids are looked up in the field shown by the grid's first column, so that column
    // must be the key of the list. An id that is not found is skipped.
    const std::string campo = lista.fFrDbGrid->GridDBView->modelo()->campoDaColuna(0);
    if (!ds || campo.empty())
        return r;
    for (int id : lista.fFrDbGrid->IdSelec())
        if (ds->locate({campo}, {pd::Value(int64_t{id})}))
            r.push_back(pd::currentRowToJsonValue(*ds));
    return r;
}

namespace {
// Looks a field up without regard to case. Text comes back as it is, an absent or null field as an
// empty string, and other values in their JSON form, so the number 12.5 gives "12.5".
std::string TextoDe(const nlohmann::ordered_json& j, const char* campo)
{
    for (auto it = j.begin(); it != j.end(); ++it)
        if (QString::fromStdString(it.key()).compare(campo, Qt::CaseInsensitive) == 0)
            return it.value().is_string() ? it.value().get<std::string>() : it.value().is_null() ? "" : it.value().dump();
    return {};
}

// A row appended, posted, edited, written and posted again, as the actions do.
template <class F>
void NovaLinha(TfDmMDFe& dm, pd::Dataset& t, const char* chave, const char* ligacao, int64_t pai, F&& escreve)
{
    // The data module is put into dbsIncluindo while the row is written. The previous state is
    // restored on success and on failure alike, since the manifest screen goes on using the same
    // module.
    const TDbState antes = dm.DbState;
    try {
        dm.DbState = dbsIncluindo;
        if (!t.active())
            t.open();
        const int id = ProximoIdNegativo(t, chave);
        t.append();
        t.fieldByName(chave).setInteger(id);
        t.fieldByName(ligacao).setInteger(pai);
        t.post();
        t.edit();
        escreve(t);
        t.post();
    } catch (...) {
        dm.DbState = antes;
        throw;
    }
    dm.DbState = antes;
}
} // namespace

// Either the IPEF or a bank account identifies where payment goes. A single digit in the CNPJ box
// is enough to choose the first way: the CNPJ is then validated and the bank boxes are not looked
// at. With no digits, both bank and agency must be filled in.
bool ValidaIPEFOuBanco(TCustomValidador& v, TControlBase* cnpjIpef, TControlBase* banco, TControlBase* agencia)
{
    if (!SoNumeros(cnpjIpef->CtrlValueToStr()).empty())
        return v.ValidaCnpj(cnpjIpef);
    return v.ValidaTextoEssencial(banco) && v.ValidaTextoEssencial(agencia);
}

// Tells whether a key is already used by a document of the manifest. Stored keys are trimmed but
// the argument is not, so callers pass it trimmed. The row whose id equals exceto is left out of
// the comparison. Raw rows are read by index, so the current row does not move and the check can
// run in the middle of an edit.
bool ChaveNoManifesto(pd::Dataset& docs, const std::string& chave, int64_t exceto)
{
    if (!docs.active())
        return false;
    // Every document of the manifest, under whichever municipality.
    const int k = docs.fieldIndex("CHAVE"), id = docs.fieldIndex("INFDOCMANIFESTO_ID");
    if (k < 0)
        return false;
    for (int r = 0; r < docs.rawRowCount(); ++r) {
        const auto& linha = docs.rawRow(r);
        // A row whose key is null or not text cannot match.
        const auto* v = std::get_if<std::string>(&linha[static_cast<std::size_t>(k)]);
        if (!v || Trim(*v) != chave)
            continue;
        int64_t n = 0;
        // Editing document 12 and saving it with its key unchanged finds that key in row 12
        // itself, which is skipped. The same key in row 15 would count as a repetition.
        if (id >= 0 && ValorParaInteiro(linha[static_cast<std::size_t>(id)], n) && n == exceto)
            continue;
        return true;
    }
    return false;
}

// Fills the columns the lists display from the fields actually bound. With type "J", campoTipo
// receives "Jurídica" and campoDoc the content of the cnpj field; with "F", "Fisica" and the cpf
// field. Any other type empties both, so no earlier document stays on show. A null name or a
// missing field is skipped.
void EscrevePessoaExibida(pd::Dataset& t, const char* campoTipo, const char* campoDoc, const char* cnpj, const char* cpf)
{
    const std::string tipo = t.findField("TIPO_PESSOA") ? Trim(t.fieldByName("TIPO_PESSOA").asString()) : "";
    if (campoTipo && t.findField(campoTipo))
        t.fieldByName(campoTipo).setString(tipo == "F" ? "Fisica" : tipo == "J" ? "Jurídica" : "");
    if (campoDoc && t.findField(campoDoc)) {
        const char* origem = tipo == "F" ? cpf : tipo == "J" ? cnpj : nullptr;
        t.fieldByName(campoDoc).setString(origem && t.findField(origem) ? t.fieldByName(origem).asString() : "");
    }
}

namespace {

// A number of the wire, as text ("1.000,5", "1000.5") or as a JSON number.
trandor::Currency NumeroDe(const nlohmann::ordered_json& j)
{
    if (j.is_number()) return trandor::Currency::fromDouble(j.get<double>());
    // Null, objects and other kinds of value count as zero. Text that neither parser accepts ends
    // as zero too.
    if (!j.is_string()) return {};
    const std::string t = j.get<std::string>();
    return trandor::Currency::parse(t).value_or(trandor::Currency::parseDot(t).value_or(trandor::Currency{}));
}

} // namespace

// Adds up the quantity rows of one kind of weight and returns the total in the unit of code "01".
// Without a row of weight the result is zero.
trandor::Currency PesoDasQuantidades(const std::vector<TQuantidadeCTe>& quantidades)
{
    auto kg = [](const TQuantidadeCTe& q) -> std::optional<trandor::Currency> {
        if (q.unidade == "01") return q.quantidade;
        // Brought to the unit of "01": a quantity of 2.5 under "02" counts as 2500. Rows with any
        // other code are not weights and take no part.
        if (q.unidade == "02") return q.quantidade * int64_t{1000};
        return std::nullopt;
    };
    // Accents, outer spaces and case are removed, so that different spellings of a measure name
    // count as the same kind.
    auto medida = [](const TQuantidadeCTe& q) { return QString::fromStdString(RetiraAcentos(q.medida)).trimmed().toUpper(); };
    // The kind of weight counted: the gross weight when the CT-e states it,
    // else the kind of its first row of weight; rows of other kinds (net,
    // cubed) are not added to it.
    std::optional<QString> tipo;
    // The first row of weight sets the kind, a later gross row replaces it, and once it is gross
    // it no longer changes. With "PESO LIQUIDO" 900, "PESO BRUTO" 1000 and "PESO CUBADO" 1200, all
    // in "01", the kind ends as "PESO BRUTO" and the total is 1000.
    for (const auto& q : quantidades)
        if (kg(q) && (!tipo || medida(q).contains("BRUTO")) && !(tipo && tipo->contains("BRUTO"))) tipo = medida(q);
    trandor::Currency total;
    // Rows of the chosen kind are added together, so two "PESO BRUTO" rows of 600 and 400 give
    // 1000.
    for (const auto& q : quantidades)
        if (auto p = kg(q); p && tipo && medida(q) == *tipo) total += *p;
    return total;
}

// Asks the server for the details of one CT-e and derives the weight from its quantity rows. A
// failed request, an unreadable answer or one without quantity rows gives zero, which the caller
// cannot tell from a CT-e without weight.
trandor::Currency PesoDoCTe(int64_t conhecimentoId)
{
    if (conhecimentoId <= 0) return {};
    const TRespostaRest r = EnviaRequisicao("GET", URLServidor + "TfSMCTe/CTe_Detalhes/" + std::to_string(EmpresaId) +
                                                       "/" + std::to_string(conhecimentoId),
                                            "", RestUsuario, RestSenha);
    if (!r.ok()) return {};
    // Parsing runs with exceptions turned off: a malformed body gives a discarded value, which
    // fails the is_array test on the next line.
    const auto j = nlohmann::ordered_json::parse(r.corpo, nullptr, false);
    if (!j.is_array() || j.empty() || !j[0].is_object() || !j[0].contains("CTeQuantCarga")) return {};
    std::vector<TQuantidadeCTe> quantidades;
    for (const auto& q : j[0]["CTeQuantCarga"]) {
        if (!q.is_object()) continue;
        int64_t unidade = 0;
        // The unit arrives as an item id, either as a JSON number or as text, and both forms are
        // accepted.
        const auto& u = q.value("ITEMSCOMBO_ID_UNI_MEDIDA", nlohmann::ordered_json());
        if (u.is_number_integer()) unidade = u.get<int64_t>();
        else if (u.is_string()) ValorParaInteiro(pd::Value(u.get<std::string>()), unidade);
        std::string legenda;
        // Localiza moves the items table to that id, and the caption is then read from the table's
        // current row. This caption is the code "01" or "02" that PesoDasQuantidades compares. An
        // unknown id leaves it empty, and the row is not counted as weight.
        if (unidade > 0 && DmItemsCombo().Localiza(static_cast<int>(unidade)))
            legenda = Trim(cte_campos::Txt(*DmItemsCombo().FDMemTableItemsCombo, "CTE_LEGENDA"));
        quantidades.push_back({legenda, TextoDe(q, "TIP_MEDIDA"), NumeroDe(q.value("QUANTIDADE", nlohmann::ordered_json()))});
    }
    return PesoDasQuantidades(quantidades);
}

// Appends one document for each CT-e picked, under the current row of the unloading
// municipalities. Repeated keys are collected and reported together at the end, so they do not
// interrupt the rest.
void BuscarChaveCTe(TfDmMDFe& dm, const std::vector<nlohmann::ordered_json>& ctes)
{
    pd::Dataset& mun = *dm.FDMemTableMDFeInfMunicipiosD;
    const int64_t pai = mun.active() && !mun.isEmpty() ? Int(mun, "INFMUNICIPIOSCD_ID") : 0;
    std::string repetidos;
    for (const auto& c : ctes) {
        // A CT-e already in the manifest is not added again.
        const std::string chave = Trim(TextoDe(c, "CHAVE_ACESSO"));
        // Since rows added in earlier turns of this loop are already in the table, a key that
        // occurs twice among the picked CT-e is caught as well. The 0 means there is no row of its
        // own to leave out.
        if (ChaveNoManifesto(*dm.FDMemTableMDFeInfDoc, chave, 0)) {
            repetidos += "\r" + chave;
            continue;
        }
        NovaLinha(dm, *dm.FDMemTableMDFeInfDoc, "INFDOCMANIFESTO_ID", "INFMUNICIPIOSCD_ID", pai, [&](pd::Dataset& t) {
            auto moeda = [&](const char* f) {
                return trandor::Currency::parse(TextoDe(c, f)).value_or(
                    trandor::Currency::parseDot(TextoDe(c, f)).value_or(trandor::Currency{}));
            };
            t.fieldByName("CHAVE").setString(TextoDe(c, "CHAVE_ACESSO"));
            // The CT-e's weight: its own, or that of its quantity rows of weight.
            trandor::Currency peso = moeda("PESO_CARGA");
            // The server is asked only when the list brings no positive weight, which costs one
            // request for each such CT-e.
            if (!(peso > trandor::Currency{})) {
                int64_t id = 0;
                ValorParaInteiro(pd::Value(TextoDe(c, "CONHECIMENTO_ID")), id);
                peso = PesoDoCTe(id);
            }
            t.fieldByName("PESO_CARGA").setCurrency(peso);
            t.fieldByName("VALOR_CARGA").setCurrency(moeda("VAL_CARGA"));
            t.fieldByName("COD_BARRA").setString("");
        });
    }
    if (!repetidos.empty())
        Dialogos().Mensagem("Os CT-e destas chaves já estão no manifesto e não foram incluídos de novo:" + repetidos,
                            TTipoMensagem::Aviso, mbOK, 0, 0);
}

// Appends one insurance row to the manifest for each endorsement picked. The insurer's register
// supplies CNPJ and name; if the insurer is not found, the row is still added with those two
// empty.
void BuscarAverbacao(TfDmMDFe& dm, const std::vector<nlohmann::ordered_json>& averbacoes)
{
    pd::Dataset& m = *dm.FDMemTableMDFe;
    const int64_t manifesto = m.active() && !m.isEmpty() ? Int(m, "MANIFESTO_ID") : 0;
    for (const auto& a : averbacoes) {
        int64_t seguradora = 0;
        ValorParaInteiro(pd::Value(TextoDe(a, "SEGURADORA_ID")), seguradora);
        std::string apolice = TextoDe(a, "APOLICE"), cnpj, nome;
        if (pd::Dataset* s = dm.FontesMDFe().Seguradora(static_cast<int>(seguradora))) {
            cnpj = cte_campos::Txt(*s, "CNPJ");
            nome = cte_campos::Txt(*s, "NOME");
            // The policy stated in the endorsement takes precedence, and the one in the insurer's
            // register fills in when it is empty.
            if (apolice.empty())
                apolice = cte_campos::Txt(*s, "APOLICE");
        }
        NovaLinha(dm, *dm.FDMemTableMDFeSeguro, "SEGUROMANIFESTO_ID", "MANIFESTO_ID", manifesto, [&](pd::Dataset& t) {
            t.fieldByName("SEGURADORA_ID").setInteger(seguradora);
            t.fieldByName("CNPJ_SEGURADORA").setString(cnpj);
            t.fieldByName("NOME_SEGURADORA").setString(nome);
            t.fieldByName("APOLICE").setString(apolice);
            t.fieldByName("AVERBACAO").setString(TextoDe(a, "AVERBACAO"));
        });
    }
}

// ---------------------------------------------------------------- the declarations

namespace {

QLineEdit* Texto(QWidget* pai, const char* nome, int max)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    // With a max of 0 or less the box keeps Qt's own length limit.
    if (max > 0)
        e->setMaxLength(max);
    return e;
}

TCurrencyEdit* CampoValor(QWidget* pai, const char* nome, int decimais = 2)
{
    auto* e = new TCurrencyEdit(pai);
    e->setObjectName(nome);
    e->setDecimals(decimais);
    // The range starts at 0, so a negative amount is not accepted by any box made here.
    e->setRange(0, 9999999999999.0);
    return e;
}

TfFrComboDataset* Itens(QWidget* pai, const char* nome, const char* categoria)
{
    auto* c = new TfFrComboDataset(pai);
    c->setObjectName(nome);
    c->Listar_Categoria(categoria);
    return c;
}

TfFrPessoa_J_F* Pessoa(QWidget* pai)
{
    auto* p = new TfFrPessoa_J_F(pai);
    p->setObjectName("FrTipoPessoa");
    return p;
}

// The insurers of the server, for the insurer lookup.
void CarregaSeguradoras(pd::Dataset& ds)
{
    const TRespostaRest r = EnviaRequisicao("GET", URLServidor + "TfSMSeguradora/Seguradora", "", RestUsuario,
                                            RestSenha);
    ExigeResposta(r);
    ds.clearFields();
    // An empty body is read as an empty list, so the lookup ends without insurers instead of
    // failing in the JSON reader.
    pd::fromJson(ds, r.corpo.empty() ? "[]" : r.corpo);
    DescartaLinhaVazia(ds);
}

std::unique_ptr<TfForEditMDFeDetalhe> Editor(const QString& titulo, pd::Dataset& t, const char* chave,
                                             pd::Dataset* pai, const char* chavePai, QWidget* parent)
{
    return std::make_unique<TfForEditMDFeDetalhe>(titulo, t, chave, pai, chavePai, parent);
}

} // namespace

// Declared ahead because CriaEditorMDFe calls it and the definition comes after that function.
std::unique_ptr<TfForEditMDFeDetalhe> CriaEditorPagamento(TfDmMDFe& dm, QWidget* parent);

// Builds the editor for a list by name; these are the names handed to LigaListaDetalhe. Each
// branch gives the table, its key and the parent key, adds the boxes and sets the hooks. The hooks
// keep plain pointers to the widgets, which stay valid because the widgets are children of the
// editor that holds the hooks. An unknown name throws.
std::unique_ptr<TfForEditMDFeDetalhe> CriaEditorMDFe(const std::string& nome, TfDmMDFe& dm, QWidget* parent)
{
    using E = std::unique_ptr<TfForEditMDFeDetalhe>;
    if (nome == "InfPercurso") {
        E e = Editor("Informações do Percurso do MDF-e", *dm.FDMemTableMDFeInfPercurso, "INFPERCURSO_ID",
                     dm.FDMemTableMDFe.get(), "MANIFESTO_ID", parent);
        auto* uf = new TfFrComboDataset(e.get());
        uf->setObjectName("FrUF");
        uf->Listar_UnidadesFederais();
        auto* data = new TDateEdit(e.get());
        data->setObjectName("edDataPrev");
        auto* hora = new TTimeEdit(e.get());
        hora->setObjectName("edHoraPrev");
        e->Campos->addRow("UF", uf);
        e->Campos->addRow("Data Prevista", data);
        e->Campos->addRow("Hora Prevista", hora);
        e->Declara = [=](TControlMDFeDetalhe& c) {
            c.Liga("ESTADOS_ID", "UF", uf);
            c.Liga("DATAPREV", "Data Prevista", data);
            c.Liga("HORAPREV", "Hora Prevista", hora);
        };
        // The state is the one field required here; the expected date and time may be left out.
        e->Regras = [](TControlMDFeDetalhe& c) { return c.Validador->ValidaComboBox(c.B["ESTADOS_ID"]); };
        // The list shows the state by its text, while the bound field holds only its id, so the
        // text is written alongside.
        e->AoGravar = [uf](pd::Dataset& t) {
            if (t.findField("UF_PERCURSO"))
                t.fieldByName("UF_PERCURSO").setString(uf->GetValor_Texto());
        };
        return e;
    }
    if (nome == "InfMunicipiosC" || nome == "InfMunicipiosD") {
        // Loading and unloading municipalities share the same form but live in different tables
        // with different keys. The documents hang on INFMUNICIPIOSCD_ID, the key of the unloading
        // table, so the document list is added only there.
        const bool carga = nome == "InfMunicipiosC";
        E e = carga ? Editor("Informações de Municipios de Carga do MDF-e", *dm.FDMemTableMDFeInfMunicipiosC,
                             "INFMUNICIPIOSC_ID", dm.FDMemTableMDFe.get(), "MANIFESTO_ID", parent)
                    : Editor("Informações de Municipios de Descarga do MDF-e", *dm.FDMemTableMDFeInfMunicipiosD,
                             "INFMUNICIPIOSCD_ID", dm.FDMemTableMDFe.get(), "MANIFESTO_ID", parent);
        auto* reg = new TfFrRegional(e.get());
        reg->setObjectName("FrRegional");
        if (reg->FrPaises)
            reg->FrPaises->hide();
        e->Campos->addRow(reg);
        // A new municipality starts on the state of the manifest's "UF Carga" or "UF Descarga".
        if (auto* tela = qobject_cast<TfForEditMDFe*>(parent)) {
            TfFrComboDataset* uf = carga ? tela->Fr_UFCarga : tela->Fr_UFDescarga;
            // Runs before the new row is posted and loaded, so the state is already selected when
            // the form appears. If the manifest has no state chosen, the field is left untouched.
            e->AoCriarLinha = [uf](pd::Dataset& t) {
                if (uf->GetValorToInteger() > 0)
                    t.fieldByName("ESTADOS_ID").setInteger(uf->GetValorToInteger());
            };
        }
        e->Declara = [reg](TControlMDFeDetalhe& c) {
            c.Liga("ESTADOS_ID", "UF", reg->FrUnidadesFederais);
            c.Liga("MUNICIPIOS_ID", "Município", reg->FrCidades);
        };
        // The list shows the state and municipality chosen at once (the server names them only when read again).
        e->AoGravar = [reg](pd::Dataset& t) {
            auto escreve = [&t](const char* campo, const std::string& valor) {
                if (auto* f = t.findField(campo)) f->setString(valor);
            };
            escreve("NOME_UF", reg->FrUnidadesFederais->GetValor_Texto());
            escreve("COD_MUNICIPIO", reg->FrCidades->ValorField("COD_MUNICIPIO"));
            escreve("NOME_MUNICIPIO", reg->FrCidades->ValorField("NOME_MUNICIPIO"));
        };
        e->Regras = [](TControlMDFeDetalhe& c) {
            return c.Validador->ValidaComboBox(c.B["ESTADOS_ID"]) && c.Validador->ValidaEditCombo(c.B["MUNICIPIOS_ID"]);
        };
        if (!carga) {
            // The documents unloaded in this municipality.
            auto* docs = new TfFrListPadrao(e.get());
            docs->setObjectName("FrListMDFeInfDocManifesto");
            docs->DataSourceToGridView(dm.FDMemTableMDFeInfDoc.get());
            e->Campos->addRow(docs);
            // Being in Listas is what makes Show hand the form's permission to this list.
            e->Listas.push_back(docs);
            // The grid columns are built when the form is shown, and Grades keeps them alive until
            // On_Close.
            e->AoMostrar = [ed = e.get(), docs, t = dm.FDMemTableMDFeInfDoc.get()] {
                ed->Grades.push_back(TDBGridModelo::Criar<TDBGridMDFe_InfDoc>(t, docs->fFrDbGrid->GridDBView));
                ed->Grades.back()->MontaColunas();
            };
            TfDmMDFe* d = &dm;
            TfForEditMDFeDetalhe* ed = e.get();
            // The permission is read from the editor at each click and not copied here, because
            // AbreFormEdicaoDetalhe sets it after this function has returned.
            LigaListaDetalhe(ed, docs, "InfDoc", *d, [ed] { return ed->PermitidoEditar; },
                             [d](int id) { return d->Excluir_MDFeInfDoc(id); });
            // Documents taken in bulk from the CT-e list.
            auto* buscar = docs->NovaAcaoDeAlteracao("nbiBuscarChaveCTe", "Buscar Chave CT-e");
            // The documents go under the municipality open in this editor, since its row is the
            // current one of the table BuscarChaveCTe reads the parent key from.
            QObject::connect(buscar, &QToolButton::clicked, ed, [d] {
                ExecutaProtegido([&] {
                    TfForListCTe lista;
                    lista.SomenteAutorizados();   // a manifest carries authorised CT-e only
                    BuscarChaveCTe(*d, LinhasEscolhidas(lista));
                });
            });
        }
        return e;
    }
    if (nome == "InfDoc") {
        E e = Editor("Informações dos Documentos Fiscais vinculados ao Manifesto", *dm.FDMemTableMDFeInfDoc,
                     "INFDOCMANIFESTO_ID", dm.FDMemTableMDFeInfMunicipiosD.get(), "INFMUNICIPIOSCD_ID", parent);
        auto* chave = Texto(e.get(), "Ed_Chave", 44);
        auto* barra = Texto(e.get(), "Ed_CodBarra", 36);
        auto* valor = CampoValor(e.get(), "Ed_ValorCarga");
        auto* peso = CampoValor(e.get(), "Ed_PesoCarga", 4);
        e->Campos->addRow("Chave de Acesso", chave);
        e->Campos->addRow("Código de Barras", barra);
        e->Campos->addRow("Valor da Carga", valor);
        e->Campos->addRow("Peso da Carga", peso);
        // The key: 44 digits whose check digit agrees, once in the manifest.
        e->Declara = [=](TControlMDFeDetalhe& c) { c.Liga("CHAVE", "Chave de Acesso", chave); };
        TfForEditMDFeDetalhe* ed = e.get();
        // The checks go from cheap to wide and stop at the first failure: filled in, well formed,
        // of an accepted model, not yet in the manifest. The later ones count on the earlier ones
        // having passed.
        e->Regras = [ed](TControlMDFeDetalhe& c) {
            auto& v = *c.Validador;
            TControlBase* k = c.B["CHAVE"];
            if (!v.ValidaTextoEssencial(k))
                return false;
            const std::string texto = Trim(k->CtrlValueToStr());
            if (!cte_campos::ChaveAcessoValida(texto)) {
                v.GerarLog(k, "inválido ou não informado");
                return false;
            }
            // A manifest carries CT-e and NF-e.
            if (const std::string motivo = fisc::ConfereChaveAcesso(texto, {55, 57}); !motivo.empty()) {
                v.GerarMsg(k->Caption().toStdString() + ": " + motivo + ".");
                return false;
            }
            // The row being edited (new or stored) is the table's current one.
            if (ChaveNoManifesto(ed->Tabela, texto, Int(ed->Tabela, "INFDOCMANIFESTO_ID"))) {
                v.GerarLog(k, "já informada neste manifesto");
                return false;
            }
            return true;
        };
        e->AoCarregar = [=](pd::Dataset& t) {
            chave->setText(QString::fromStdString(cte_campos::Txt(t, "CHAVE")));
            barra->setText(QString::fromStdString(cte_campos::Txt(t, "COD_BARRA")));
            valor->setValue(cte_campos::Moeda(t, "VALOR_CARGA").toDouble());
            peso->setValue(cte_campos::Moeda(t, "PESO_CARGA").toDouble());
        };
        e->AoGravar = [=](pd::Dataset& t) {
            t.fieldByName("CHAVE").setString(chave->text().toStdString());
            t.fieldByName("COD_BARRA").setString(barra->text().toStdString());
            t.fieldByName("VALOR_CARGA").setCurrency(trandor::Currency::fromDouble(valor->value()));
            t.fieldByName("PESO_CARGA").setCurrency(trandor::Currency::fromDouble(peso->value()));
        };
        return e;
    }
    if (nome == "Seguro") {
        E e = Editor("Seguros", *dm.FDMemTableMDFeSeguro, "SEGUROMANIFESTO_ID", dm.FDMemTableMDFe.get(),
                     "MANIFESTO_ID", parent);
        auto* seg = new TfFrComboDataset(e.get());
        seg->setObjectName("FrSeguradora");
        seg->Listar_Registro(TListagem_Seguradora, "NOME", "NOME", "SEGURADORA_ID", CarregaSeguradoras);
        auto* apolice = Texto(e.get(), "Ed_Apolice", 20);
        auto* averb = Texto(e.get(), "Ed_Averbacao", 40);
        e->Campos->addRow("Seguradora", seg);
        e->Campos->addRow("Apólice", apolice);
        e->Campos->addRow("Averbação", averb);
        e->Declara = [=](TControlMDFeDetalhe& c) {
            c.Liga("SEGURADORA_ID", "Seguradora", seg);
            c.Liga("APOLICE", "Num. Apolice", apolice);
            c.Liga("AVERBACAO", "Num. Averbacao", averb);
        };
        e->Regras = [](TControlMDFeDetalhe& c) {
            return c.Validador->ValidaEditCombo(c.B["SEGURADORA_ID"]) &&
                   c.Validador->ValidaTextoEssencial(c.B["APOLICE"]) &&
                   c.Validador->ValidaTextoEssencial(c.B["AVERBACAO"]);
        };
        // Choosing (or registering) the insurer of a new row brings its policy
        // and endorsement number into the boxes the clerk left empty.
        TfForEditMDFeDetalhe* ed = e.get();
        TfDmMDFe* d = &dm;
        QObject::connect(seg->cbDataSet, qOverload<int>(&QComboBox::currentIndexChanged), ed, [=] {
            // Loading a stored row also changes the combo's index and fires this signal. Modificar
            // has set dbsEditando by then, so the stored policy and endorsement are left alone.
            if (ed->DbState != dbsIncluindo || seg->GetValorToInteger() <= 0)
                return;
            if (pd::Dataset* s = d->FontesMDFe().Seguradora(seg->GetValorToInteger())) {
                PreencheSeVazio(apolice, cte_campos::Txt(*s, "APOLICE"));
                PreencheSeVazio(averb, cte_campos::Txt(*s, "NUM_AVERBACAO"));
            }
        });
        e->AoGravar = [seg](pd::Dataset& t) {
            if (t.findField("NOME_SEGURADORA"))
                t.fieldByName("NOME_SEGURADORA").setString(seg->GetValor_Texto());
        };
        return e;
    }
    if (nome == "ValePedagio" || nome == "CIOT") {
        // Both kinds belong to the road-modal row and not to the manifest row, hence
        // MODALRODOVIARIOM_ID as parent key. That row must exist and be current when one is added,
        // otherwise the link is written as 0.
        const bool vale = nome == "ValePedagio";
        E e = vale ? Editor("Vales Pedágio", *dm.FDMemTableMDFeValePedagio, "VALPEDAGIOMANIFESTO_ID",
                            dm.FDMemTableMDFeModRod.get(), "MODALRODOVIARIOM_ID", parent)
                   : Editor("Código Identificador da Operação de Transportes", *dm.FDMemTableMDFeCIOT,
                            "CIOT_MANIFESTO_ID", dm.FDMemTableMDFeModRod.get(), "MODALRODOVIARIOM_ID", parent);
        auto* p = Pessoa(e.get());
        // These tables take only the kind of person and the document, so the two name boxes of the
        // shared frame are hidden.
        p->edNome->hide();
        p->edNomeFan->hide();
        e->Campos->addRow(p);
        if (vale) {
            auto* forn = new TMaskEdit(e.get());
            forn->setObjectName("Ed_CNPJ_Forn");
            forn->SetEditMask("00\\.000\\.000\\/0000-00;0;_");
            auto* num = new QSpinBox(e.get());
            num->setObjectName("Ed_NumComprovante");
            num->setRange(0, 999999999);
            auto* valor = CampoValor(e.get(), "Ed_ValorVale");
            e->Campos->addRow("CNPJ do Fornecedor", forn);
            e->Campos->addRow("Número do Comprovante", num);
            e->Campos->addRow("Valor do Vale", valor);
            e->Declara = [=](TControlMDFeDetalhe& c) {
                // The responsible person's document has its own field names here, which keeps it
                // apart from CNPJ_FORN, the supplier's. EscrevePessoaExibida below has to be given
                // the same two names.
                c.LigaPessoa("TIPO_PESSOA", "TIPO_PESSOA", p->cbTipoPessoa, p->edCNPJ, "CNPJ_RESP", "CPF_RESP");
                c.Liga("CNPJ_FORN", "CNPJ_FORN", forn);
                c.Liga("NUM_COMPROVANTE", "NUM_COMPROVANTE", num);
                c.Liga("VALOR_VALE", "VALOR_VALE", valor);
            };
            e->Regras = [](TControlMDFeDetalhe& c) {
                return c.Validador->ValidaTipoPessoa(c.B["TIPO_PESSOA"]) &&
                       c.Validador->ValidaTextoEssencial(c.B["NUM_COMPROVANTE"]) &&
                       c.Validador->ValidaValorPositivo(c.B["VALOR_VALE"]);
            };
            // The null first name leaves out the caption of the kind of person and writes just the
            // document column.
            e->AoGravar = [](pd::Dataset& t) { EscrevePessoaExibida(t, nullptr, "CNPJ_CPF_RESP", "CNPJ_RESP", "CPF_RESP"); };
        } else {
            auto* num = Texto(e.get(), "Ed_NumeroCIOT", 12);
            e->Campos->addRow("Número CIOT", num);
            e->Declara = [=](TControlMDFeDetalhe& c) {
                c.LigaPessoa("TIPO_PESSOA", "Tipo de Pessoa", p->cbTipoPessoa, p->edCNPJ);
                c.Liga("NUMERO_CIOT", "Número CIOT", num);
            };
            e->Regras = [](TControlMDFeDetalhe& c) {
                return c.Validador->ValidaTipoPessoa(c.B["TIPO_PESSOA"]) &&
                       c.Validador->ValidaTextoEssencial(c.B["NUMERO_CIOT"]);
            };
            e->AoGravar = [](pd::Dataset& t) { EscrevePessoaExibida(t, "PESSOA_F_J", "CNPJ_CPF", "CNPJ", "CPF"); };
        }
        return e;
    }
    if (nome == "Pg_Oper_InfPag")
        return CriaEditorPagamento(dm, parent);
    if (nome == "Pg_Oper_Comp") {
        // Components and instalments take their parent key from the current payment row, which is
        // the one open in the editor that contains their lists.
        E e = Editor("Componentes do Pagamento do Frete", *dm.FDMemTablePg_Oper_Comp, "PG_OPER_COMP_ID",
                     dm.FDMemTablePg_Oper_InfPag.get(), "PG_OPER_INFPAG_ID", parent);
        auto* tipo = Itens(e.get(), "FrPg_Oper_Tipo_Comp", "Pg_Oper_Tp_Comp");
        auto* desc = Texto(e.get(), "Ed_Desc_Componente", 60);
        auto* valor = CampoValor(e.get(), "Ed_Valor_Componente");
        e->Campos->addRow("Tipo do Componente", tipo);
        e->Campos->addRow("Descrição do Componente do Tipo \"Outros\"", desc);
        e->Campos->addRow("Valor do Componente", valor);
        e->Declara = [=](TControlMDFeDetalhe& c) {
            c.Liga("TIPO_COMP", "Tipo de Componente", tipo);
            c.Liga("DESC_COMP", "Descrição do Componente", desc);
            c.Liga("VALOR_COMP", "Valor do Componente", valor);
        };
        // The caption of the type, which the list shows.
        e->AoGravar = [tipo](pd::Dataset& t) {
            // With no type chosen the caption is stored empty, so the combo's text for "nothing
            // selected" does not reach the list.
            if (t.findField("TIPO_COMP_TXT"))
                t.fieldByName("TIPO_COMP_TXT").setString(tipo->GetValorToInteger() > 0 ? tipo->GetValor_Texto() : "");
        };
        e->Regras = [](TControlMDFeDetalhe& c) {
            return c.Validador->ValidaId(c.B["TIPO_COMP"]) && c.Validador->ValidaTextoEssencial(c.B["DESC_COMP"]) &&
                   c.Validador->ValidaValorPositivo(c.B["VALOR_COMP"]);
        };
        return e;
    }
    if (nome == "Pg_Oper_InfPrazo") {
        E e = Editor("Informações do Pagamento a Prazo", *dm.FDMemTablePg_Oper_InfPrazo, "PG_OPER_INFPRAZO_ID",
                     dm.FDMemTablePg_Oper_InfPag.get(), "PG_OPER_INFPAG_ID", parent);
        auto* num = new QSpinBox(e.get());
        num->setObjectName("Ed_NumeroParcela");
        num->setRange(0, 999);
        auto* venc = new TDateEdit(e.get());
        venc->setObjectName("Ed_Data_Vencimento");
        auto* valor = CampoValor(e.get(), "Ed_Valor_Parcela");
        e->Campos->addRow("Número", num);
        e->Campos->addRow("Vencimento", venc);
        e->Campos->addRow("Valor", valor);
        e->Declara = [=](TControlMDFeDetalhe& c) {
            c.Liga("NUM_PARCELA", "Número da Parcela", num);
            c.Liga("DATA_VENC", "Data de Vencimento", venc);
            c.Liga("VAL_PARCELA", "Valor da Parcela", valor);
        };
        e->Regras = [](TControlMDFeDetalhe& c) {
            return c.Validador->ValidaValorPositivo(c.B["NUM_PARCELA"]) &&
                   c.Validador->ValidaValorPositivo(c.B["DATA_VENC"]) &&
                   c.Validador->ValidaValorPositivo(c.B["VAL_PARCELA"]);
        };
        return e;
    }
    throw std::runtime_error("Editor desconhecido: " + nome);
}

// The payment information with the lists of its components and instalments.
std::unique_ptr<TfForEditMDFeDetalhe> CriaEditorPagamento(TfDmMDFe& dm, QWidget* parent)
{
    // The payment row is posted when its editor opens, so components and instalments can be added
    // under it before the payment itself is saved. If the payment is then abandoned, Finaliza
    // removes the row through ExcluiLinhaComDetalhes.
    auto e = Editor("Grupo de Informações dos Pagamentos do MDF-e", *dm.FDMemTablePg_Oper_InfPag, "PG_OPER_INFPAG_ID",
                    dm.FDMemTableMDFe.get(), "MANIFESTO_ID", parent);
    auto* contratante = new QGroupBox("Contratante", e.get());
    auto* lc = new QVBoxLayout(contratante);
    auto* p = Pessoa(contratante);
    lc->addWidget(p);
    auto* ipef = new QGroupBox("Instituição de Pagamento Eletrônico do Frete (IPEF)", e.get());
    auto* li = new QFormLayout(ipef);
    auto* cnpjIpef = new TMaskEdit(ipef);
    cnpjIpef->setObjectName("Ed_CNPJ_Ipef");
    // ValidaIPEFOuBanco reduces this box to its digits before testing it, so mask characters alone
    // do not count as a CNPJ.
    cnpjIpef->SetEditMask("00\\.000\\.000\\/0000-00;0;_");
    cnpjIpef->setToolTip("CNPJ");
    auto* banco = Texto(ipef, "Ed_CodBanco", 5);
    auto* agencia = Texto(ipef, "Ed_CodAgencia", 10);
    auto* contrato = CampoValor(ipef, "Ed_ValContrato");
    li->addRow("CNPJ da IPEF", cnpjIpef);
    li->addRow("Banco", banco);
    li->addRow("Agência", agencia);
    li->addRow("Valor do Contrato", contrato);
    auto* abas = new QTabWidget(e.get());
    auto* comps = new TfFrListPadrao(abas);
    comps->setObjectName("Fr_List_Pg_Oper_Comp");
    comps->DataSourceToGridView(dm.FDMemTablePg_Oper_Comp.get());
    auto* prazo = new QWidget(abas);
    auto* lp = new QVBoxLayout(prazo);
    auto* indPag = Itens(prazo, "FrPg_Oper_Ind_Pag", "Pg_Oper_Ind_Pag");
    auto* parcelas = new TfFrListPadrao(prazo);
    parcelas->setObjectName("Fr_List_Pg_Oper_InfPrazo");
    parcelas->DataSourceToGridView(dm.FDMemTablePg_Oper_InfPrazo.get());
    auto* formaPag = new QFormLayout();
    formaPag->addRow("Forma de Pagamento", indPag);
    lp->addLayout(formaPag);
    lp->addWidget(parcelas);
    abas->addTab(comps, "Componentes do Pagamento do Frete");
    abas->addTab(prazo, "Informações do Pagamento a Prazo");
    e->Campos->addRow(contratante);
    e->Campos->addRow(ipef);
    e->Campos->addRow(abas);
    e->Listas = {comps, parcelas};
    // The reference captured is to the data module itself, not to this function's parameter, so it
    // holds after the return as long as the module outlives the editor.
    e->AoMostrar = [ed = e.get(), comps, parcelas, &dm] {
        ed->Grades.push_back(
            TDBGridModelo::Criar<TDBGridMDFe_Pg_Oper_InfPrazo>(dm.FDMemTablePg_Oper_InfPrazo.get(), parcelas->fFrDbGrid->GridDBView));
        ed->Grades.push_back(
            TDBGridModelo::Criar<TDBGridMDFe_Pg_Oper_Comp>(dm.FDMemTablePg_Oper_Comp.get(), comps->fFrDbGrid->GridDBView));
        for (auto& g : ed->Grades)
            g->MontaColunas();
    };
    // A new payment is stamped with the company in use, before the row is posted.
    e->AoCriarLinha = [](pd::Dataset& t) {
        if (t.findField("EMPRESAS_ID"))
            t.fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
    };
    // The list shows the kind of person, the document and the form of payment
    // by their captions.
    e->AoGravar = [indPag](pd::Dataset& t) {
        EscrevePessoaExibida(t, "PESSOA_F_J", "CNPJ_CPF", "CNPJ", "CPF");
        if (t.findField("IND_PAG_TXT"))
            t.fieldByName("IND_PAG_TXT").setString(indPag->GetValorToInteger() > 0 ? indPag->GetValor_Texto() : "");
    };
    e->Declara = [=](TControlMDFeDetalhe& c) {
        c.LigaPessoa("TIPO_PESSOA", "Tipo de Pessoa", p->cbTipoPessoa, p->edCNPJ);
        c.Liga("NOME", "Nome", p->edNome);
        c.Liga("NOME_FANTASIA", "Nome Fantasia", p->edNomeFan);
        c.Liga("IND_PAG", "Forma de Pagamento", indPag);
        c.Liga("CNPJ_IPEF", "CNPJ da Ipef", cnpjIpef);
        c.Liga("COD_BANCO", "Banco", banco);
        c.Liga("COD_AGENCIA", "Agência", agencia);
        c.Liga("VAL_CONTRATO", "Valor do Contrato", contrato);
    };
    e->Regras = [](TControlMDFeDetalhe& c) {
        // The cast holds because LigaPessoa entered a TControlBaseTipoPessoa in B under this name.
        // Binding TIPO_PESSOA with plain Liga would break it.
        auto* tipo = static_cast<TControlBaseTipoPessoa*>(c.B["TIPO_PESSOA"]);
        auto& v = *c.Validador;
        // Person, document and name come first, and a failure there returns before the IPEF or
        // bank data are checked.
        if (!v.ValidaTipoPessoa(tipo) || !v.ValidaCpfCnpj(tipo) || !v.ValidaTextoEssencial(c.B["NOME"]))
            return false;
        return ValidaIPEFOuBanco(v, c.B["CNPJ_IPEF"], c.B["COD_BANCO"], c.B["COD_AGENCIA"]);
    };
    TfDmMDFe* d = &dm;
    TfForEditMDFeDetalhe* ed = e.get();
    // One permission test serves both nested lists, and it reads the editor's state at the click,
    // after the opening code has set it.
    auto permitido = [ed] { return ed->PermitidoEditar; };
    LigaListaDetalhe(ed, comps, "Pg_Oper_Comp", *d, permitido, [d](int id) { return d->Excluir_Pg_Oper_Comp(id); });
    LigaListaDetalhe(ed, parcelas, "Pg_Oper_InfPrazo", *d, permitido,
                     [d](int id) { return d->Excluir_Pg_Oper_InfPrazo(id); });
    return e;
}

} // namespace trandor::client
