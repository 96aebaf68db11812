/*
 * Runs the edit screen of one row, with its groups and editors built from a declaration. The
 * constructor makes the widgets, On_Create binds them through the control object, and Incluir or
 * Modificar prepares the row. With a data module, that module saves, reloads and cancels; without
 * one the screen works straight on a detail table, whose row stays there until the owner is saved.
 * Gravar and On_Close branch on this, and DbState tells On_Close whether a new detail row has to
 * go. MontaFrEndereco adds the address frame and registers its editors by name.
 */
#include "client/registers/uForEditCadastro.h"

#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uDmCadastro.h"
#include "client/shell/uTrataErros.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <set>

namespace trandor::client {

namespace pd = platform::dataset;


// The declaration is kept by reference and must outlive the screen. The hook may add rows to
// "Dados", which is why the test for an empty group waits until it has run.
TfForEditCadastro::TfForEditCadastro(const TDeclEdicao& decl, TfDmCadastro* dm, pd::Dataset* tabela, QWidget* parent)
    : TfForEditPadrao(parent), Decl(decl), Dm(dm), Tabela(tabela)
{
    setObjectName(QString::fromStdString("fForEdit" + decl.CustomName));
    resize(640, 420);
    montaEditores();
    if (Decl.MontaEdicao) Decl.MontaEdicao(*this);
    if (Lcg_DadosLayout->rowCount() == 0) Lcg_Dados->hide();
    Criado();
}

TfForEditCadastro::~TfForEditCadastro() = default;

// An unknown name gives null, and Ed also gives null for a widget of another class, so callers
// test the result.
QWidget* TfForEditCadastro::Editor(const std::string& nome) const
{
    auto it = editores_.find(nome);
    return it == editores_.end() ? nullptr : it->second;
}

// An object name already set is kept, as Editor searches the map and not the object names.
// Registering a name again replaces the entry without deleting the earlier widget.
void TfForEditCadastro::RegistraEditor(const std::string& nome, QWidget* w)
{
    if (w && w->objectName().isEmpty()) w->setObjectName(QString::fromStdString(nome));
    editores_[nome] = w;
}

// Pages are found by title, so groups that name the same page share it. The tab control is made
// with the first page and goes right below "Dados".
QWidget* TfForEditCadastro::Aba(const QString& nome)
{
    if (auto it = abas_.find(nome); it != abas_.end()) return it->second;
    if (!Abas) {
        Abas = new QTabWidget(this);
        Abas->setObjectName("PgCtrl");
        LayoutControlGroup_Root->insertWidget(LayoutControlGroup_Root->indexOf(Lcg_Dados) + 1, Abas, 1);
    }
    auto* p = new QWidget(Abas);
    p->setObjectName("Tab_" + nome);
    new QVBoxLayout(p);
    Abas->addTab(p, nome);
    abas_[nome] = p;
    return p;
}

// The part before the bar is the page: "Fiscal|Impostos" gives a box titled Impostos on page
// Fiscal. The map is keyed by the whole name, so the same title on two pages makes two boxes.
QGroupBox* TfForEditCadastro::CaixaGrupo(const QString& nome)
{
    if (nome == "Dados") return Lcg_Dados;
    if (auto it = grupos_.find(nome); it != grupos_.end()) return it->second;
    const int barra = nome.indexOf('|');
    QGroupBox* g = nullptr;
    if (barra >= 0) {
        QWidget* aba = Aba(nome.left(barra));
        g = new QGroupBox(nome.mid(barra + 1), aba);
        static_cast<QVBoxLayout*>(aba->layout())->addWidget(g);
    } else {
        g = new QGroupBox(nome, this);
        // before "Dados" when declared so, else before the closing stretch of the base
        LayoutControlGroup_Root->insertWidget(antesDeDados_ ? LayoutControlGroup_Root->indexOf(Lcg_Dados)
                                                            : LayoutControlGroup_Root->count() - 1,
                                              g);
    }
    g->setObjectName("Lcg_" + nome.mid(barra + 1));
    new QFormLayout(g);
    grupos_[nome] = g;
    return g;
}

QFormLayout* TfForEditCadastro::Grupo(const QString& nome)
{
    // The cast relies on the box having a form layout: CaixaGrupo gives one to the boxes it makes,
    // and "Dados" brings its own from the base.
    return static_cast<QFormLayout*>(CaixaGrupo(nome)->layout());
}

void TfForEditCadastro::montaEditores()
{
    // groups declared before "Dados" go above it
    antesDeDados_ = std::find(Decl.Grupos.begin(), Decl.Grupos.end(), QString("Dados")) != Decl.Grupos.end();
    // Each box goes in at the current index of "Dados", just above it, so A, B, "Dados", C appear
    // in that order. Reaching "Dados" in the list switches the rest to the end.
    for (const auto& g : Decl.Grupos) {
        if (g == "Dados") antesDeDados_ = false;
        CaixaGrupo(g);
    }
    antesDeDados_ = false;
    for (const auto& c : Decl.Campos) {
        QWidget* w = Editor(c.controle);
        if (!w) {
            switch (c.editor) {
            case TEditor::Texto:
            case TEditor::Senha: {
                auto* e = new QLineEdit(this);
                if (c.tamanho > 0) e->setMaxLength(c.tamanho);
                if (c.editor == TEditor::Senha) e->setEchoMode(QLineEdit::Password);
                w = e;
                break;
            }
            case TEditor::Spin: {
                auto* e = new QSpinBox(this);
                // A QSpinBox goes from 0 to 99 unless told otherwise, and would cut a larger
                // number to 99.
                e->setRange(0, 999999999);
                w = e;
                break;
            }
            case TEditor::Mascara: {
                auto* e = new TMaskEdit(this);
                e->SetEditMask(c.mascara);
                if (c.tamanho > 0) e->setMaxLength(c.tamanho);
                w = e;
                break;
            }
            case TEditor::Fone: w = new TFoneEdit(this); break;
            case TEditor::Moeda: {
                auto* e = new TCurrencyEdit(this);
                e->setRange(-999999999999.0, 999999999999.0);
                // A negative `decimais` leaves the editor's own number of places.
                if (c.decimais >= 0) e->SetDecimais(c.decimais, c.decimaisMostrados);
                w = e;
                break;
            }
            case TEditor::Data: w = new TDateEdit(this); break;
            case TEditor::Memo: w = new QPlainTextEdit(this); break;
            case TEditor::Check: w = new QCheckBox(c.itens.value(0), this); break;
            case TEditor::Combo: {
                auto* e = new QComboBox(this);
                e->addItems(c.itens);
                w = e;
                break;
            }
            case TEditor::ComboItens: {
                auto* f = new TfFrComboDataset(this);
                // A list that cannot be loaded is passed over, so that the screen still opens with
                // its other fields.
                try {
                    if (c.categoria == kCategoriaUF) f->Listar_UnidadesFederais();
                    else f->Listar_Categoria(c.categoria);
                } catch (...) {
                }
                w = f;
                break;
            }
            case TEditor::Lookup: {
                auto* f = new TfFrEditCombo(this);
                try {
                    f->Listar(c.listagem);
                } catch (...) {
                }
                w = f;
                break;
            }
            case TEditor::Rotulo: w = new QLabel(this); break;
            // No widget is made, so the field gets no row here; the register's hook has to supply
            // the editor.
            case TEditor::Externo: break;
            }
            if (!w) continue;
            w->setObjectName(QString::fromStdString(c.controle));
            editores_[c.controle] = w;
        } else {
            continue;   // another binding's editor (a display binding), or one the hook places
        }
        if (!c.dica.isEmpty()) w->setToolTip(c.dica);
        if (c.tipo != tdNenhum) DeclaraTipoDado(w, c.tipo);
        AjustaLarguraAoCampo(w);   // as wide as its longest value
        if (!c.grupo.isEmpty()) Grupo(c.grupo)->addRow(c.rotulo, w);
        else w->hide();   // bound but not on the screen
    }
}

void TfForEditCadastro::On_Create()
{
    TfForEditPadrao::On_Create();
    // Made once, and just when there is a table. Without a control, Gravar returns at once.
    if (!Control_ && Tabela) Control_ = TControlModelo::Criar<TControlCadastro>(this, Tabela);
}

void TfForEditCadastro::Show()
{
    TfForEditPadrao::Show();
    // Extends the title left by the base's Show, so it has to come after it.
    setWindowTitle(windowTitle() + Decl.Titulo);
}

void TfForEditCadastro::Incluir()
{
    TfForEditPadrao::Incluir();
    if (Decl.AntesIncluir) {
        try {
            Decl.AntesIncluir(*this);
        } catch (...) {
            // a proposal that failed leaves the editors as far as they were filled
        }
    }
    if (Dm) {
        Dm->Incluir();
        // When the module did not enter insert, the screen gives up here and AoIncluir is not run.
        if (!Dm->DB_Incluindo()) return FalhouPreparacao();
        const auto& d = Dm->Decl;
        if (d.PropoeCodigo)
            if (auto* cod = Ed<QSpinBox>(d.EditorCodigo)) cod->setValue(Dm->Retorna_MaxCodInterno());
    } else if (Tabela) {
        auto& t = *Tabela;
        // The key is worked out before the append, so the new row takes no part in the search.
        // Posting and editing again leaves a keyed row in the table, which On_Close deletes if the
        // screen closes without a save.
        const int id = ChaveNegativa ? ProximoIdNegativo(t, Decl.Chave) : 0;
        t.append();
        t.fieldByName(Decl.Chave).setInteger(id);
        t.post();
        t.edit();
    }
    if (Decl.AoIncluir) Decl.AoIncluir(*this);
}

void TfForEditCadastro::Modificar(int AID)
{
    TfForEditPadrao::Modificar(AID);
    if (Dm) {
        Dm->Modificar(AID);
        if (!Dm->DB_Editando()) return FalhouPreparacao();
    } else if (Tabela && Tabela->state() == pd::State::Browse) Tabela->edit();
    // The row is already prepared; the number passed on goes to the base alone.
    Carregar(0);
}

void TfForEditCadastro::Carregar(int AID)
{
    TfForEditPadrao::Carregar(AID);
    try {
        // The control fills the editors first, so the hook finds them with the row's values and
        // can adjust them.
        if (Control_) Control_->CarregarDados();
        if (Decl.AoCarregar) Decl.AoCarregar(*this);
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível configurar dados", &e);
    }
}

void TfForEditCadastro::Gravar()
{
    // Nothing is posted or sent unless the control accepts the data; until then the screen stays
    // open.
    if (!Control_ || !Control_->GravarDados()) return;
    if (!Dm) {
        // a detail row lives in its table until the owner is saved
        DbState = dbsNenhum;
        try {
            // DbState is already cleared at this point, because On_Close deletes a row still
            // marked as being included.
            if (Tabela->state() != pd::State::Browse) Tabela->post();
        } catch (...) {
            Fechar();
            throw;
        }
        Fechar();
        return;
    }
    auto& t = *Dm->FDMemTable;
    try {
        if (Dm->Decl.DuasTabelas && t.state() != pd::State::Browse) t.post();
        if (Dm->Gravar()) {
            if (Decl.AposGravar) Decl.AposGravar(*this);
            MensagemInformacao("Dado gravado com sucesso");
            Fechar();
            return;
        }
        // The general message is left out when the module has already told the user of the
        // failure.
        if (!Dm->UltimaFalhaAvisada) MensagemErro("Não foi possível gravar dados");
        if (Dm->UltimoConflito && Dm->RecarregarAposConflito) {
            // Another user saved this record meanwhile: the stored one, as it is now.
            const int id = Dm->IdAtual();
            // The id was read first, as cancelling can change the current row. A register with a
            // single table loads it again before Modificar looks for the id.
            Dm->Cancelar();
            if (!Dm->Decl.DuasTabelas) Dm->Consultar(0);
            Modificar(id);
            return;
        }
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível gravar dados", &e);
    }
    // Refused: the form stays open with what the user typed, ready for another try.
    if (t.active() && t.state() == pd::State::Browse && !t.isEmpty()) t.edit();
}

void TfForEditCadastro::On_Close()
{
    // The control goes first, so that it no longer works on a row being cancelled or reloaded.
    Control_.reset();
    if (Dm) {
        if (Dm->DB_Incluindo() || Dm->DB_Editando()) Dm->Cancelar();
        Dm->Consultar(0);
    } else if (Tabela) {
        auto& t = *Tabela;
        if (t.state() != pd::State::Browse) t.cancel();
        // Incluir had posted the new row, so cancel drops just the later edits and leaves the row
        // in the table; this delete removes it.
        if (DbState == dbsIncluindo && !t.isEmpty()) t.deleteRow();   // closed before a save: the new row goes
        DbState = dbsNenhum;
    }
    TfForEditPadrao::On_Close();
}

} // namespace trandor::client

#include "client/framework/uFrEnderecos.h"

namespace trandor::client {

// The frame fills a whole row of the group, without a label. Qt's parent chain owns it, so the
// caller must not delete the returned pointer.
TfFrEnderecos* MontaFrEndereco(TfForEditCadastro& f, const QString& grupo)
{
    auto* fr = new TfFrEnderecos(&f);
    fr->setObjectName("FrEndereco");
    f.Grupo(grupo)->addRow(fr);
    f.RegistraEditor("edCEP", fr->edCEP);
    f.RegistraEditor("edLogradouro", fr->edLogradouro);
    f.RegistraEditor("edNumero", fr->edNumero);
    f.RegistraEditor("edComplemento", fr->edComplemento);
    f.RegistraEditor("edBairro", fr->edBairro);
    f.RegistraEditor("FrPaises", fr->FrRegional->FrPaises);
    f.RegistraEditor("FrUnidadesFederais", fr->FrRegional->FrUnidadesFederais);
    f.RegistraEditor("FrCidades", fr->FrRegional->FrCidades);
    return fr;
}

} // namespace trandor::client
