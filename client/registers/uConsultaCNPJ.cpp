/*
 * Looks a company up on the public CNPJ page in an embedded browser and copies the answer into the
 * editors of a registration form. TManipulaCNPJ cleans and validates the typed number, then opens
 * the modal window. The window fills in the page's form, waits for the user to solve the captcha,
 * and reads the receipt page through a script that returns JSON. That text becomes a plain record,
 * which outlives the window and is written to the editors and to the main address row. A failed
 * lookup leaves no record, and the form stays untouched.
 */
#include "client/registers/uConsultaCNPJ.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uPaises_UF_Cidades.h"
#include "client/framework/uValidacoesGerais.h"
#include "client/registers/uForEditCadastro.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uNavegadorEmbutido.h"
#include "client/shell/uTrataErros.h"
#include "common/IniFile.h"
#include "common/Quorvel.h"
#include "common/uFuncoes.h"
#include "platform/dataset/Dataset.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <nlohmann/json.hpp>

#include <cctype>

namespace trandor::client {

namespace pd = platform::dataset;

namespace {

// Used when the login settings give no address of their own. The two paths below are appended to
// whichever base is in use, and the finished addresses also serve to recognise which page has
// loaded.
constexpr const char* kEnderecoPadrao = "https://solucoes.receita.fazenda.gov.br";
constexpr const char* kSolicitacao = "/Servicos/cnpjreva/Cnpjreva_Solicitacao.asp";
constexpr const char* kComprovante = "/Servicos/cnpjreva/Cnpjreva_Comprovante.asp";

// The receipt's fields: the text of the n-th bold element inside the cells
// of the k-th table of the page, both counted from 0.
constexpr const char* kScriptLeitura = R"JS((function () {
  function campo(k, n, apara) {
    var t = document.getElementsByTagName('table')[k];
    if (!t) return '';
    var b = t.querySelectorAll('td b')[n];
    if (!b) return '';
    var s = b.textContent;
    return apara ? s.trim() : s;
  }
  return JSON.stringify({
    CNPJ: campo(2, 0, false), DataAbertura: campo(2, 3, true), NomeEmpresarial: campo(3, 0, true),
    NomeFantasia: campo(4, 0, true), Logradouro: campo(8, 0, true), Numero: campo(8, 1, true),
    Complemento: campo(8, 2, true), CEP: campo(9, 0, true), Bairro: campo(9, 1, true),
    Municipio: campo(9, 2, true), UF: campo(9, 3, true), Email: campo(10, 0, true), Fone: campo(10, 1, true),
    SituacaoCadastral: campo(11, 0, true), DataSituacaoCadastral: campo(11, 1, true)
  });
})())JS";

// As soon as the user has solved the captcha, the form is submitted.
constexpr const char* kScriptCaptcha =
    "if (typeof grecaptcha !== 'undefined' && grecaptcha.getResponse().length > 0) {"
    " document.forms['frmConsulta'].submit(); }";

// Goes through QString, so Unicode blanks such as the non-breaking space common in web pages are
// removed too, not just ASCII ones.
std::string Aparado(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }

// A column the table does not have is skipped silently. The table must already be in edit or
// append state.
void Grava(pd::Dataset& t, const char* campo, const pd::Value& v)
{
    if (auto* f = t.findField(campo)) f->setValue(v);
}

// Form used for both sides of the municipality comparison: "São Paulo " and "SAO PAULO" both
// become "SAO PAULO".
std::string SemAcentoMaiusculo(const std::string& s)
{
    return QString::fromStdString(RetiraAcentos(Aparado(s))).toUpper().toStdString();
}

} // namespace

// Text that is not JSON throws from the parser, and JSON that is not an object throws here; a key
// that is absent or not a string gives an empty field instead.
TDadosCadastroEmpresa DadosDoJson(const std::string& json)
{
    const auto j = nlohmann::json::parse(json);
    if (!j.is_object()) throw std::runtime_error("o comprovante não trouxe os dados da empresa");
    auto s = [&](const char* k) { return j.contains(k) && j[k].is_string() ? j[k].get<std::string>() : std::string(); };
    // The values are matched to the record by position. All are strings, so the compiler would not
    // notice two of them swapped: this order must follow the order of the record's members.
    return {s("CNPJ"),      s("DataAbertura"), s("NomeEmpresarial"), s("NomeFantasia"), s("Logradouro"),
            s("Numero"),    s("Complemento"),  s("CEP"),             s("Bairro"),       s("Municipio"),
            s("UF"),        s("Email"),        s("Fone"),            s("SituacaoCadastral"),
            s("DataSituacaoCadastral")};
}

// A settings file that cannot be read falls back to the default address instead of stopping the
// lookup. Trailing slashes are removed because the page paths begin with one.
std::string EnderecoConsultaCNPJ()
{
    std::string e;
    try {
        e = LeArqLogin().ReadString(kSecaoArqLogin, "CONSULTA_CNPJ_URL");
    } catch (...) {
    }
    e = Aparado(e);
    if (e.empty()) e = kEnderecoPadrao;
    while (!e.empty() && e.back() == '/') e.pop_back();
    return e;
}

// ---------------------------------------------------------------- window

TfConsultaCNPJ::TfConsultaCNPJ(QWidget* parent) : QDialog(parent)
{
    // Before the first view: the browser must start in the way that works
    // for the user running the program.
    PreparaNavegadorEmbutido();
    setObjectName("fConsultaCNPJ");
    setWindowTitle("Consulta CNPJ");
    resize(843, 508);
    Endereco = EnderecoConsultaCNPJ();
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The page's own pop-ups and new windows are refused (the view opens none).
    ChromiumW = new QWebEngineView(this);
    ChromiumW->setObjectName("ChromiumW");
    l->addWidget(ChromiumW);
    // Created stopped; it is started once the request page has loaded. Each tick runs a script
    // that does nothing until the captcha on the page has an answer.
    TimerRetornoCaptcha = new QTimer(this);
    connect(TimerRetornoCaptcha, &QTimer::timeout, this,
            [this] { ChromiumW->page()->runJavaScript(kScriptCaptcha); });
    // A page that cannot be reached is said in the program's words, not
    // with the browser's own error page.
    ChromiumW->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // Only a load that failed is reported from here; one that was stopped is not.
    connect(ChromiumW->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& i) {
        if (i.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            Falha(kMsgConsultaCNPJIndisponivel);
    });
    // Without this the window would stay open and blank after the browser's render process died,
    // with no further load to react to.
    connect(ChromiumW->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus st, int) {
                if (st != QWebEnginePage::NormalTerminationStatus)
                    Falha(kMsgNavegadorCNPJ);
            });
    connect(ChromiumW, &QWebEngineView::loadFinished, this, [this](bool ok) { aoCarregar(ok); });
}

// Single exit for failures. More than one signal can report the same trouble, so the flag is
// raised before the message is shown: a second call arriving while the box is open returns at
// once. The record is cleared, which is how the caller learns that there is no answer.
void TfConsultaCNPJ::Falha(const char* texto)
{
    if (falhou_) return;
    falhou_ = true;
    TimerRetornoCaptcha->stop();
    ChromiumW->hide();
    dados_.reset();
    MensagemAviso(texto);
    reject();
}

TfConsultaCNPJ::~TfConsultaCNPJ() { TimerRetornoCaptcha->stop(); }

std::string TfConsultaCNPJ::UrlSolicitacao() const { return Endereco + kSolicitacao; }
std::string TfConsultaCNPJ::UrlComprovante() const { return Endereco + kComprovante; }

// A window can be shown more than once, for example after being hidden, but the request page is
// loaded the first time only. Loading here and not in the constructor lets the caller set the CNPJ
// first.
void TfConsultaCNPJ::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (iniciado_) return;
    iniciado_ = true;
    ChromiumW->load(QUrl(QString::fromStdString(UrlSolicitacao())));
}

void TfConsultaCNPJ::aoCarregar(bool ok)
{
    // Failures are handled by the loadingChanged connection, so nothing is said here.
    if (!ok) return;
    // Query and fragment are dropped so that the same page is recognised whatever parameters it
    // carries. Pages other than the two known ones are left alone. If the site returns to the
    // request page, the form is filled in again.
    const std::string url = ChromiumW->url().toString(QUrl::RemoveQuery | QUrl::RemoveFragment).toStdString();
    if (url == UrlSolicitacao()) {
        // The CNPJ goes into the form; the user solves the captcha.
        const std::string cnpj = nlohmann::json(vCNPJ).dump();
        // The number goes in as a JSON string, already quoted and escaped, so its content cannot
        // break the script. Both the attribute and the property are set: the first is the field's
        // default, the second its current value.
        ChromiumW->page()->runJavaScript(
            QString::fromStdString("var c = document.getElementById('cnpj'); if (c) c.setAttribute('value', " + cnpj +
                                   "); if (c) c.value = " + cnpj + ";"));
        ChromiumW->show();
        TimerRetornoCaptcha->start(IntervaloCaptchaMs);
    } else if (url == UrlComprovante()) {
        leComprovante();
    }
}

void TfConsultaCNPJ::leComprovante()
{
    // Stopped first, so the captcha script does not go on running against the receipt page while
    // its fields are read.
    TimerRetornoCaptcha->stop();
    ChromiumW->hide();
    // The script's result arrives later through a callback, by which time the window may be gone;
    // the guarded pointer then reads null and the callback does nothing.
    QPointer<TfConsultaCNPJ> eu(this);
    ChromiumW->page()->runJavaScript(kScriptLeitura, [eu](const QVariant& r) {
        if (!eu) return;
        try {
            eu->dados_ = std::make_unique<TDadosCadastroEmpresa>(DadosDoJson(r.toString().toStdString()));
        } catch (const std::exception& e) {
            eu->dados_.reset();
            MensagemErro(std::string("Ocorreu uma falha na conversão dos dados.\r\n\r\n") + e.what());
        }
        // Closes the window as accepted even when the conversion failed. The caller therefore
        // judges by whether a record exists, not by the dialog's result.
        eu->accept();
    });
}

// ---------------------------------------------------------------- editor glue

TManipulaCNPJ::TManipulaCNPJ()
{
    // The default lookup, held in a replaceable function. It captures this object's address, so
    // the object must stay where it is for as long as the function may be called.
    Consulta = [this](const std::string& cnpj) -> std::unique_ptr<TDadosCadastroEmpresa> {
        // In front of the editor it was opened from (itself modal, as the
        // company editor is), and modal over it.
        QWidget* dono = _BtPesquisar ? _BtPesquisar->window() : QApplication::activeModalWidget();
        TfConsultaCNPJ f(dono);
        f.vCNPJ = cnpj;
        f.setWindowModality(Qt::ApplicationModal);
        f.setWindowState(f.windowState() | Qt::WindowMaximized);
        Dialogos().ExibeModal(f);
        if (!f.DadosEmpresa()) return nullptr;
        // Copied because the window, and the record it owns, are destroyed on return.
        return std::make_unique<TDadosCadastroEmpresa>(*f.DadosEmpresa());
    };
}

// To be called once, after the button is assigned: without a button nothing is connected, and a
// second call would run the search twice per click. The connection ends with the context object,
// which this object must outlive if the button can still be clicked.
void TManipulaCNPJ::Config(QObject* contexto)
{
    if (_BtPesquisar)
        QObject::connect(_BtPesquisar, &QToolButton::clicked, contexto, [this] {
            ExecutaProtegido([this] { Pesquisar(); }, "Erro inesperado. Contate a Quorvel Sistemas");
        });
}

void TManipulaCNPJ::Pesquisar()
{
    if (!_edDoc) return;
    // The number without its mask (an alphanumeric CNPJ keeps its letters).
    std::string doc;
    // "12.345.678/0001-95" becomes "12345678000195", and small letters are raised. The cast to
    // unsigned char is required, since isalnum and toupper are undefined for negative values.
    for (char c : Aparado(_edDoc->text().toStdString()))
        if (std::isalnum(static_cast<unsigned char>(c))) doc += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (doc.empty()) return;
    // An invalid number puts the focus back on the field and no window is opened.
    if (!ValidaCNPJ(doc, true)) {
        _edDoc->setFocus();
        return;
    }
    auto d = Consulta ? Consulta(doc) : nullptr;
    // A receipt without a company name is taken as no answer, so it does not blank the editors.
    if (d && !Aparado(d->NomeEmpresarial).empty()) Preenche(*d);
}

// Editors that were not assigned are skipped. Text that came empty still replaces what was in the
// name and e-mail editors, while the date and telephone change only when the received value is
// usable.
void TManipulaCNPJ::Preenche(const TDadosCadastroEmpresa& d)
{
    if (_edNome) _edNome->setText(QString::fromStdString(Aparado(d.NomeEmpresarial)));
    if (_edNomeFan) _edNomeFan->setText(QString::fromStdString(Aparado(d.NomeFantasia)));
    if (_edDataNasc)
        if (auto data = Date::parseBr(Aparado(d.DataAbertura)); data && data->serial() > 0)
            _edDataNasc->setDate(QDate(data->year, data->month, data->day));
    if (_edEmail) {
        std::string e;
        for (char c : d.Email)
            if (c != ' ') e += c;
        _edEmail->setText(QString::fromStdString(Aparado(RetiraAcentos(e))));
    }
    if (_edTelefone) {
        std::string f;
        for (char c : d.Fone)
            if (c != ' ' && c != '(' && c != ')' && c != '-' && c != '.' && c != '_') f += c;
        f = Aparado(f);
        // A ten-digit number is padded to the eleven characters required below: "(11) 3333-4444"
        // becomes "1133334444" plus a blank. Other lengths, such as two numbers in one field,
        // leave the editor unchanged.
        if (f.size() == 10) f += ' ';
        if (f.size() == 11) _edTelefone->setText(QString::fromStdString(f));
    }
    if (_EnderecoDb)
        if (pd::Dataset* t = _EnderecoDb()) PreencheEndereco(*t, d);
}

// Rewrites the row of the main address type or adds one when there is none, so repeating a lookup
// does not pile up addresses.
void TManipulaCNPJ::PreencheEndereco(pd::Dataset& t, const TDadosCadastroEmpresa& d)
{
    const int tipo = DmItemsCombo().LoadRotulo("Principal", "Tipo_Endereco");
    bool achou = false;
    // Leaving the loop at the match keeps the cursor on that row, and the edit below depends on
    // it. Should several rows have this type, the first is used.
    if (!t.isEmpty())
        for (t.first(); !t.eof(); t.next())
            if (auto* f = t.findField("TIPO_ENDERECO_ID"); f && f->asInteger() == tipo) {
                achou = true;
                break;
            }
    if (achou) {
        t.edit();
    } else {
        t.append();
        // a new detail row takes the first free negative key, as the editors give it
        Grava(t, "ENDERECO_ID", pd::Value(int64_t{ProximoIdNegativo(t, "ENDERECO_ID")}));
    }
    Grava(t, "STATUS", pd::Value(std::string("S")));
    Grava(t, "STATUS_D", pd::Value(std::string("Sim")));
    Grava(t, "TIPO_ENDERECO_ID", pd::Value(int64_t{tipo}));
    Grava(t, "TIPO_ENDERECO_TXT", pd::Value(std::string("Principal")));
    // Digits only: "01310-100" is stored as "01310100".
    Grava(t, "CEP", pd::Value(SoNumeros(Aparado(d.CEP))));
    Grava(t, "LOGRADOURO", pd::Value(Aparado(d.Logradouro)));
    Grava(t, "NUMERO", pd::Value(Aparado(d.Numero)));
    Grava(t, "COMPLEMENTO", pd::Value(Aparado(d.Complemento)));
    Grava(t, "BAIRRO", pd::Value(Aparado(d.Bairro)));
    const auto pais = LoadNomePais("BRASIL");
    // Code and name are written as a pair, here and for the state and municipality: when the
    // lookup finds nothing, the code is 0 and the text empty, so values of the previous address do
    // not remain.
    Grava(t, "PAISES_ID", pd::Value(int64_t{pais ? pais->Codigo : 0}));
    Grava(t, "PAISES_NOME", pd::Value(pais ? pais->Descricao : std::string()));
    const std::string uf = Aparado(d.UF);
    const int ufId = LoadUF(uf);
    Grava(t, "ESTADOS_ID", pd::Value(int64_t{ufId}));
    Grava(t, "UF_SIGLA", pd::Value(ufId ? uf : std::string()));
    // The municipality by its name, accents and case aside.
    int mun = 0;
    std::string nomeMun;
    // Municipalities are searched within the state, as the same name can occur in several; without
    // a known state the search is skipped.
    if (ufId > 0) {
        pd::Dataset cidades;
        Consultar_Cidades(&cidades, ufId);
        const std::string procurado = SemAcentoMaiusculo(d.Municipio);
        for (cidades.first(); !cidades.eof(); cidades.next()) {
            auto* nome = cidades.findField("nome_municipio");
            if (nome && SemAcentoMaiusculo(nome->asString()) == procurado) {
                mun = static_cast<int>(cidades.fieldByName("municipios_id").asInteger());
                // The name is kept in the spelling of the municipality table, not in that of the
                // receipt.
                nomeMun = nome->asString();
                break;
            }
        }
    }
    Grava(t, "MUNICIPIOS_ID", pd::Value(int64_t{mun}));
    Grava(t, "MUNICIPIO_NOME", pd::Value(nomeMun));
    Grava(t, "PERC_DIF_ENTREGA", pd::Value(int64_t{0}));
    Grava(t, "PERC_RESTRICAO", pd::Value(int64_t{0}));
    // Closes the edit or append begun above; until then the values belong to a row still being
    // edited.
    t.post();
}

} // namespace trandor::client
