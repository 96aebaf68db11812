/*
 * Tests the bindings between a form's editors and the fields of a dataset row: loading, checking
 * what was typed and writing it back. A small form and its control model, declared here, work over
 * an in-memory row from registro(), and TControlModelo::Criar joins the three. CarregarDados fills
 * the editors from the row; GravarDados validates first and then writes field by field, so the
 * tests put the dataset in edit or append before a save. DialogosTeste collects the boxes and
 * errors the user would see. The remaining tests call the validator's rules, the document number
 * checks and single bindings directly.
 */
#include "client/framework/MascaraEdicao.h"
#include "client/framework/uControlModelo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uForEditPadrao.h"
#include "client/framework/uValidacoesGerais.h"
#include "tests/client/framework/DialogosTeste.h"
#include "common/Quorvel.h"
#include "client/shell/uTrataErros.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <functional>

using namespace trandor;
using namespace trandor::client;
namespace pd = platform::dataset;

namespace {

// Holds one editor of each class whose binding mode is tested. The form is the Qt parent of them
// all, so the raw pointers are good only while it lives.
class TfForEditCadastro : public TfForEditPadrao {
public:
    TfForEditCadastro()
    {
        EdCodigo = new QSpinBox(this);
        // QSpinBox clamps to its range, so 0 must be inside it for the test of a code that was not
        // informed.
        EdCodigo->setRange(0, 99999);
        EdNome = new QLineEdit(this);
        EdCep = new TMaskEdit(this);
        EdCep->SetEditMask(kMascaraCep);
        EdValor = new TCurrencyEdit(this);
        EdData = new TDateEdit(this);
        CkAtivo = new QCheckBox(this);
        CbTipo = new QComboBox(this);
        CbTipo->addItems({"Um", "Dois", "Três"});
        MmObs = new QPlainTextEdit(this);
        // The same name is registered for every editor, so the model and the tests reach them by
        // pointer, not by name.
        for (QWidget* w : std::initializer_list<QWidget*>{EdCodigo, EdNome, EdCep, EdValor, EdData, CkAtivo, CbTipo, MmObs})
            AdicionaEditor("x", w);
        Criado();
    }
    QSpinBox* EdCodigo;
    QLineEdit* EdNome;
    TMaskEdit* EdCep;
    TCurrencyEdit* EdValor;
    TDateEdit* EdData;
    QCheckBox* CkAtivo;
    QComboBox* CbTipo;
    QPlainTextEdit* MmObs;
};

// Ties each editor of the form to a column and a caption. CriaObjetos needs f_, which is set only
// after the base constructor has run, so the tests build the model through TControlModelo::Criar
// instead of calling the constructor themselves.
class TControlCadastro : public TControlModelo {
public:
    TControlCadastro(TfForEditCadastro* f, pd::Dataset* ds) : TControlModelo(f, ds), f_(f) {}
    TControlBase *CODIGO{}, *NOME{}, *CEP{}, *VALOR{}, *DATA{}, *ATIVO{}, *TIPO{}, *OBS{};

protected:
    void SetCustomName() override { CustomName = "CADASTRO"; }
    void CriaObjetos() override
    {
        TControlModelo::CriaObjetos();
        // Id comes from the base class; here it gets this table's key column and stays without an
        // editor.
        Id->FFieldName = "CADASTRO_ID";
        // The order of these calls matters: a save that fails at NOME leaves a later field such as
        // OBS unwritten. The second argument is the caption that messages begin with.
        CODIGO = Campo("ID_INTERNO", "Número", f_->EdCodigo);
        NOME = Campo("NOME", "Nome", f_->EdNome);
        CEP = Campo("CEP", "CEP", f_->EdCep);
        VALOR = Campo("VALOR", "Valor", f_->EdValor);
        DATA = Campo("DATA", "Data", f_->EdData);
        ATIVO = Campo("ATIVO", "Ativo", f_->CkAtivo);
        // As an integer the combo is stored counting from 1: a field of 2 selects index 1, "Dois",
        // and index 2 is written as 3.
        TIPO = Campo("TIPO", "Tipo", f_->CbTipo, tdInteiro);
        OBS = Campo("OBS", "Observação", f_->MmObs);
    }
    // Overrides the mode that binding chose from the editor's class. ATIVO is null until
    // CriaObjetos has run, so this has to come after it.
    void ConfiguraControles() override { ATIVO->SetCtrlMode(cmCheckB_Boolean); }
    bool Validar() override
    {
        // The && stops at the first rule that fails, so the user gets a single message and the
        // focus goes to that editor.
        return Validador->ValidaValorPositivo(CODIGO) && Validador->ValidaNome(NOME) && Validador->ValidaCep(CEP);
    }

private:
    TfForEditCadastro* f_;
};

// Returns an open dataset with one row that is not being edited; a test that writes calls edit()
// first. The caller keeps ownership, since the model receives only a raw pointer.
std::unique_ptr<pd::Dataset> registro()
{
    auto ds = std::make_unique<pd::Dataset>("FDMemTableCadastro");
    ds->addField({"CADASTRO_ID", pd::FieldKind::Integer});
    ds->addField({"ID_INTERNO", pd::FieldKind::Integer});
    ds->addField({"NOME", pd::FieldKind::String, 60});
    ds->addField({"CEP", pd::FieldKind::String, 8});
    ds->addField({"VALOR", pd::FieldKind::Money, 0, 2});
    ds->addField({"DATA", pd::FieldKind::Date});
    ds->addField({"ATIVO", pd::FieldKind::String, 1});
    ds->addField({"TIPO", pd::FieldKind::Integer});
    ds->addField({"OBS", pd::FieldKind::String});
    ds->open();
    // Values go by position, in the order of the addField calls. Currency holds four decimals in
    // its raw integer, so 1234500 is 123,45; date serial 46007 is 16/12/2025.
    ds->appendRow({int64_t{5}, int64_t{12}, std::string("Matriz"), std::string("01001000"), Currency::fromRaw(1234500),
                   Date::fromSerial(46007), std::string("S"), int64_t{2}, std::string("linha 1\nlinha 2")});
    return ds;
}

} // namespace

TEST(ControlBase, ModoSegueAClasseDoEditor)
{
    TfForEditCadastro f;
    auto ds = registro();
    // The dataset and the form are declared before the model and so are destroyed after it, which
    // keeps the model's pointers valid to the end.
    auto c = TControlModelo::Criar<TControlCadastro>(&f, ds.get());
    EXPECT_EQ(c->CODIGO->CtrlMode(), cmSpinEdit1);
    EXPECT_EQ(c->NOME->CtrlMode(), cmEd_Padrao1);
    EXPECT_EQ(c->CEP->CtrlMode(), cmEd_Padrao2);
    EXPECT_EQ(c->VALOR->CtrlMode(), cmEd_Currency1);
    EXPECT_EQ(c->DATA->CtrlMode(), cmEd_Date1);
    EXPECT_EQ(c->ATIVO->CtrlMode(), cmCheckB_Boolean);   // set after binding
    EXPECT_EQ(c->TIPO->CtrlMode(), cmCb_Padrao1);
    EXPECT_EQ(c->OBS->CtrlMode(), cmMM_Padrao1);
    EXPECT_EQ(c->Id->CtrlMode(), cmEd_Padrao1);   // no editor: unchanged
    EXPECT_FALSE(c->Id->ControlOk());
    TControlBase solta(ds.get());
    solta.SetControl(new QLabel(&f));
    EXPECT_EQ(solta.CtrlMode(), cmLabel);
    // Removing the editor resets the mode to cmNone, unlike Id above, which never had one and
    // keeps its initial mode.
    solta.SetControl(nullptr);
    EXPECT_EQ(solta.CtrlMode(), cmNone);
}

TEST(ControlBase, CarregaEGravaORegistroInteiro)
{
    test::DialogosTeste dialogos;
    TfForEditCadastro f;
    auto ds = registro();
    auto c = TControlModelo::Criar<TControlCadastro>(&f, ds.get());
    c->CarregarDados();
    EXPECT_EQ(f.EdCodigo->value(), 12);
    EXPECT_EQ(f.EdNome->text(), "Matriz");
    EXPECT_EQ(f.EdCep->text(), "01.001-000");
    EXPECT_DOUBLE_EQ(f.EdValor->value(), 123.45);
    EXPECT_EQ(f.EdData->date(), QDate(2025, 12, 16));
    EXPECT_TRUE(f.CkAtivo->isChecked());
    EXPECT_EQ(f.CbTipo->currentIndex(), 1);
    EXPECT_EQ(f.MmObs->toPlainText(), "linha 1\nlinha 2");

    // Every editor gets a value other than the loaded one, so a field that was not written back
    // would show its old content below.
    f.EdCodigo->setValue(13);
    f.EdNome->setText("Filial");
    f.EdCep->setText("20040020");
    f.EdValor->setValue(10.5);
    // A cleared date must reach the field as NULL, not as some default day.
    f.EdData->Limpar();
    f.CkAtivo->setChecked(false);
    f.CbTipo->setCurrentIndex(2);
    ds->edit();
    ASSERT_TRUE(c->GravarDados());
    ds->post();
    EXPECT_EQ(ds->fieldByName("ID_INTERNO").asInteger(), 13);
    EXPECT_EQ(ds->fieldByName("NOME").asString(), "Filial");
    EXPECT_EQ(ds->fieldByName("CEP").asString(), "20040020");   // the mask's literals are not kept
    EXPECT_EQ(ds->fieldByName("VALOR").asCurrency(), Currency::fromRaw(105000));
    EXPECT_TRUE(ds->fieldByName("DATA").isNull());
    EXPECT_EQ(ds->fieldByName("ATIVO").asString(), "N");
    EXPECT_EQ(ds->fieldByName("TIPO").asInteger(), 3);
    EXPECT_TRUE(dialogos.caixas.empty());
}

TEST(ControlModelo, CampoQueNaoGravaParaAGravacaoENomeiaOCampo)
{
    test::DialogosTeste dialogos;
    TfForEditCadastro f;
    f.show();
    // Focus is checked at the end, and Qt only gives it to a widget in an active window, so the
    // form is shown, activated and its events processed first.
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    // A row whose "NOME" column holds numbers: the typed name cannot be written.
    pd::Dataset ds("FDMemTableCadastro");
    const auto modelo = registro();
    // Copies the usual columns but makes NOME an integer, so "Filial" passes validation and fails
    // only when it is written.
    for (auto d : modelo->fieldDefs()) {
        if (d.name == "NOME") d.kind = pd::FieldKind::Integer;
        ds.addField(d);
    }
    ds.open();
    // A new row starts with null fields, so OBS still null at the end shows that writing stopped
    // before it.
    ds.append();
    auto c = TControlModelo::Criar<TControlCadastro>(&f, &ds);
    f.EdCodigo->setValue(3);
    f.EdNome->setText("Filial");
    f.EdCep->setText("20040020");
    f.MmObs->setPlainText("nota");
    // Focus starts on another editor, so finding it on EdNome afterwards shows that the failure
    // moved it there.
    f.EdValor->setFocus();
    // The client's error handler is in place only around the save and is cleared right after, so
    // it does not stay on for later tests.
    InstalaTrataErroCliente();
    const bool gravou = c->GravarDados();
    trandor::SetTrataErroHandler({});
    EXPECT_FALSE(gravou);
    ASSERT_EQ(dialogos.erros.size(), 1u);
    // Only the start of the text is compared; the reason that follows is left free.
    EXPECT_EQ(dialogos.erros[0].rfind("Não foi possível gravar o campo Nome.", 0), 0u) << dialogos.erros[0];
    EXPECT_EQ(f.focusWidget(), f.EdNome);
    // the fields after it were not written either
    EXPECT_TRUE(ds.fieldByName("OBS").isNull());
}

TEST(Validador, MensagemComCaptionEFocoNoEditor)
{
    test::DialogosTeste dialogos;
    TfForEditCadastro f;
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    auto ds = registro();
    auto c = TControlModelo::Criar<TControlCadastro>(&f, ds.get());
    c->CarregarDados();
    ds->edit();
    // The cases build on each other and must keep their order: each one mends what the previous
    // one broke, so that validation gets as far as the next rule. The code becomes 1 before the
    // name is emptied, and the name becomes "Ok" before the CEP is cut short.
    struct Caso {
        std::function<void()> prepara;
        const char* mensagem;
        QWidget* foco;
    } casos[] = {
        {[&] { f.EdCodigo->setValue(0); }, "Número inválido ou não informado.", f.EdCodigo},
        {[&] { f.EdCodigo->setValue(1); f.EdNome->setText(""); }, "Nome Está vazio.", f.EdNome},
        {[&] { f.EdNome->setText("   "); }, "Nome Contém somente espaços.", f.EdNome},
        {[&] { f.EdNome->setText("Ok"); f.EdCep->setText("0100"); }, "CEP O tamanho mínimo é de 8 caracteres.", f.EdCep},
    };
    for (const auto& cs : casos) {
        cs.prepara();
        f.EdValor->setFocus();
        dialogos.caixas.clear();
        EXPECT_FALSE(c->GravarDados());
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_EQ(dialogos.caixas[0].texto, cs.mensagem);
        EXPECT_EQ(dialogos.caixas[0].tipo, TTipoMensagem::Erro);
        EXPECT_EQ(f.focusWidget(), cs.foco) << cs.mensagem;
    }
    EXPECT_EQ(ds->fieldByName("NOME").asString(), "Matriz");   // nothing written after a failure

    // With an external log no box is shown and the handler gets the full text.
    std::string recebido;
    c->Validador->GerarLogExterno = [&](const std::string& m) { recebido = m; };
    dialogos.caixas.clear();
    // The editors still hold the last case, with the CEP at "0100", so validation fails again with
    // the same message.
    EXPECT_FALSE(c->ValidarDados());
    EXPECT_EQ(recebido, "CEP O tamanho mínimo é de 8 caracteres.");
    EXPECT_TRUE(dialogos.caixas.empty());
}

TEST(Validador, RegrasDeTamanhoRenavamPlacaEDatas)
{
    test::DialogosTeste dialogos;
    TfForEditCadastro f;
    auto ds = registro();
    auto c = TControlModelo::Criar<TControlCadastro>(&f, ds.get());
    auto& v = *c->Validador;
    std::vector<std::string> log;
    // Messages go to this list instead of boxes, so one test can run many rules and read the last
    // text.
    v.GerarLogExterno = [&](const std::string& m) { log.push_back(m); };
    f.EdNome->setText("1234567");
    EXPECT_FALSE(v.ValidaLength(c->NOME, 8));
    EXPECT_EQ(log.back(), "Nome O tamanho esperado é de 8 caracteres.");
    f.EdNome->setText("12345678");
    EXPECT_TRUE(v.ValidaLength(c->NOME, 8));
    // RENAVAM: the current 11 digits (check digit 0 included) and the old 9.
    struct {
        const char* texto;
        bool valido;
    } renavams[] = {{"123456789", true},   {"123456788", false},  {"00123456789", true},
                    {"63907426512", true}, {"63907426513", false}, {"12345678900", true},
                    {"10000000130", true}, {"1234567890", false},  {"6390742651a", false},
                    {"", false}};
    for (const auto& r : renavams) {
        f.EdNome->setText(r.texto);
        log.clear();
        EXPECT_EQ(v.ValidaRenavam(c->NOME), r.valido) << r.texto;
        if (!r.valido) {
            EXPECT_EQ(log.back(), "Nome inválido ou não informado.") << r.texto;
        }
    }
    // Lower and upper limits, equal allowed or not; a limit binding is named by its caption.
    f.EdCodigo->setValue(10);
    struct {
        double valor;
        std::function<bool()> regra;
        const char* mensagem;   // empty: passes
    } limites[] = {
        {10.0, [&] { return v.ValidaValorMin(c->VALOR, 10.0, "zero"); }, ""},
        {9.99, [&] { return v.ValidaValorMin(c->VALOR, 10.0, "o mínimo"); }, "Valor Não pode ser menor que o mínimo."},
        {10.0, [&] { return v.ValidaValorMin(c->VALOR, 10.0, "dez", false); }, "Valor Deve ser maior que dez."},
        {-0.01, [&] { return v.ValidaValorMin(c->VALOR, 0.0, "zero"); }, "Valor Não pode ser menor que zero."},
        {10.0, [&] { return v.ValidaValorMax(c->VALOR, c->CODIGO); }, ""},
        {10.01, [&] { return v.ValidaValorMax(c->VALOR, c->CODIGO); }, "Valor Não pode ser maior que Número."},
        {10.0, [&] { return v.ValidaValorMax(c->VALOR, c->CODIGO, false); }, "Valor Deve ser menor que Número."},
        {9.0, [&] { return v.ValidaValorMin(c->VALOR, c->CODIGO); }, "Valor Não pode ser menor que Número."},
        {5.0, [&] { return v.ValidaValorMax(c->VALOR, 4.99, "o limite"); }, "Valor Não pode ser maior que o limite."},
    };
    for (const auto& l : limites) {
        f.EdValor->setValue(l.valor);
        // Emptied for each row, so that the message read below belongs to this rule and not to an
        // earlier one.
        log.clear();
        const bool passou = l.regra();
        EXPECT_EQ(passou, std::string(l.mensagem).empty()) << l.valor << " " << l.mensagem;
        if (!passou) {
            EXPECT_EQ(log.back(), l.mensagem);
        }
    }
    // Spaces around the plate and lower case letters are accepted; a plate one character short is
    // reported as incomplete.
    f.EdNome->setText(" abc1d23 ");
    EXPECT_TRUE(v.ValidaPlaca(c->NOME));
    f.EdNome->setText("ABC1D2");
    EXPECT_FALSE(v.ValidaPlaca(c->NOME));
    EXPECT_EQ(log.back(), "Nome Campo incompleto.");
    f.EdCodigo->setValue(0);
    size_t antes = log.size();
    EXPECT_FALSE(v.ValidaValorPositivo(c->CODIGO, false));   // silent
    EXPECT_EQ(log.size(), antes);
    // Silence lasts for that one call: the flag is back on, otherwise the date rule below would
    // log nothing.
    EXPECT_TRUE(v.bGerarLog);
    f.EdData->setDate(QDate(2026, 1, 10));
    // 10/01/2026 is serial 46032. A limit of 0 leaves that side open, so 46032 passes with only a
    // lower limit of 46000 and fails when 46000 is the upper one.
    EXPECT_TRUE(v.ValidaDataPorPeriodo(nullptr, c->DATA, 46000, 0, "A", "B"));
    EXPECT_FALSE(v.ValidaDataPorPeriodo(nullptr, c->DATA, 0, 46000, "A", "o limite"));
    EXPECT_EQ(log.back(), "Data Superior a o limite..");
}

TEST(ValidacoesGerais, CnpjECpf)
{
    test::DialogosTeste dialogos;
    // In a CNPJ with letters, each character counts as its code less 48, so A is 17. 12ABC34501DE
    // sums to 459 with the usual weights; 459 modulo 11 is 8, and 11 - 8 gives the first digit, 3.
    // Lower case letters and a letter among the check digits are refused. Numbers made only of
    // zeros are refused too, though their check digits would work out.
    struct Caso {
        const char* numero;
        bool cnpj;
        bool valido;
    } casos[] = {
        {"11222333000181", true, true},   {"11222333000182", true, false},
        {"00000000000000", true, false},  {"1122233300018", true, false},
        {"11222333000l81", true, false},  {"11144477735", false, true},
        {"11144477736", false, false},    {"00000000000", false, false},
        {"111444777-35", false, true},    {"11144477-735", false, true},   // only the first "-" goes
        {"11144477735-", false, true},
        {"12ABC34501DE35", true, true},   {"12ABC34501DE36", true, false},   // alphanumeric CNPJ
        {"12abc34501de35", true, false},  {"12ABC34501DEA5", true, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.cnpj ? ValidaCNPJ(c.numero, false) : ValidaCPF(c.numero, false), c.valido) << c.numero;
    EXPECT_TRUE(dialogos.caixas.empty());
    // With true as the second argument a refusal also shows its box; the table above passes false
    // and must leave none.
    EXPECT_FALSE(ValidaCNPJ("123", true));
    EXPECT_EQ(dialogos.ultimaCaixa(), "CNPJ inválido ou incompleto");
    EXPECT_FALSE(ValidaCPF("123", true));
    EXPECT_EQ(dialogos.ultimaCaixa(), "CPF inválido ou incompleto");
}

// A date or time field written as its editor's text (the CT-e's times go
// so) stores what the editor shows, and nothing for a blank editor; it
// comes back to the editor as it went.
TEST(ControlBase, DataEHoraComoTextoGravamOQueOEditorMostra)
{
    QWidget tela;
    auto* hora = new TTimeEdit(&tela);
    auto* data = new TDateEdit(&tela);
    pd::Dataset ds("FDMemTableDoc");
    ds.addField({"HORA", pd::FieldKind::Time});
    ds.addField({"DATA", pd::FieldKind::Date});
    ds.open();
    struct Caso {
        const char* nome;
        QTime hora;   // invalid: blank
        QDate data;
        std::string horaGravada, dataGravada;   // "": NULL
    } casos[] = {
        {"evening", QTime(20, 43, 0), QDate(2026, 12, 28), "20:43:00", "28/12/2026"},
        {"seconds kept", QTime(7, 5, 9), QDate(2025, 1, 2), "07:05:09", "02/01/2025"},
        {"blank", QTime(), QDate(), "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.hora.isValid()) hora->setTime(c.hora); else hora->Limpar();
        if (c.data.isValid()) data->setDate(c.data); else data->Limpar();
        // New bindings are made for each case over the same two editors, so no mode is carried
        // over from the previous pass.
        TControlBase h(&ds), d(&ds);
        h.FFieldName = "HORA";
        d.FFieldName = "DATA";
        h.SetControl(hora);
        d.SetControl(data);
        // Set after SetControl, which picks a mode from the editor's class and would replace this
        // one.
        h.SetCtrlMode(cmEd_Time1_Txt);
        d.SetCtrlMode(cmEd_Date1_Txt);
        ds.append();
        h.WriteInField();
        d.WriteInField();
        ds.post();
        EXPECT_EQ(ds.fieldByName("HORA").isNull(), c.horaGravada.empty());
        EXPECT_EQ(ds.fieldByName("HORA").asString(), c.horaGravada);
        EXPECT_EQ(ds.fieldByName("DATA").isNull(), c.dataGravada.empty());
        EXPECT_EQ(ds.fieldByName("DATA").asString(), c.dataGravada);
        // Back into the editors (the modes the screen loads with).
        hora->setTime(QTime(1, 2, 3));
        // Both editors get unrelated values first, so a load that did nothing would be noticed,
        // above all in the blank case, where they must end up empty.
        data->setDate(QDate(2000, 1, 1));
        h.SetCtrlMode(cmEd_Time1);
        d.SetCtrlMode(cmEd_Date1);
        h.WriteInControl();
        d.WriteInControl();
        EXPECT_EQ(hora->Vazio(), c.horaGravada.empty());
        EXPECT_EQ(data->Vazio(), c.dataGravada.empty());
        if (!c.horaGravada.empty()) EXPECT_EQ(hora->time(), c.hora);
        if (!c.dataGravada.empty()) EXPECT_EQ(data->date(), c.data);
    }
}
