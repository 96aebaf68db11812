/*
 * Stores a company on the test server over REST, reads server lists back as JSON rows, and moves
 * plain text in and out of whatever editor widget a screen holds. lista reduces wrapped, empty and
 * failed answers to one array, which Campo and Inteiro then read without regard to column case or
 * number form. The address fixture resolves its ids once in SetUp, and endereco types them into an
 * open address editor through Preenche.
 */
#include "tests/client/registers/CadastroTeste.h"

#include "client/framework/uDmItemsCombo.h"

#include <QApplication>

namespace trandor::client::test {

int CadastroTeste::criaEmpresa(const std::string& nome, int codigo)
{
    nlohmann::json e = {{"EMPRESAS_ID", 0},
                        {"ID_INTERNO", codigo},
                        {"CNPJ", "11222333000181"},
                        {"NOME", nome},
                        {"NOMEFANTASIA", nome},
                        {"HABILITAR_CONTAB", "S"}};
    auto r = srv.post("/datasnap/rest/TfSMEmpresas/Empresas", e.dump());
    EXPECT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "sem resposta");
    // The key is looked up by name in the list instead of being read from the POST answer.
    auto l = lista("/datasnap/rest/TfSMEmpresas/Empresas/0");
    // lista gives the same empty array for a failure and for no rows, so the raw body is logged to
    // tell them apart.
    if (l.empty()) ADD_FAILURE() << srv.get("/datasnap/rest/TfSMEmpresas/Empresas/0")->body;
    int id = 0;
    // With repeated names the last row wins; with no match id stays 0, which callers reject with
    // ASSERT_GT.
    for (auto& x : l)
        if (x.value("NOME", std::string()) == nome) id = x["EMPRESAS_ID"].get<int>();
    return id;
}

nlohmann::json CadastroTeste::lista(const std::string& caminho)
{
    auto r = srv.get(caminho);
    if (!r || r->status / 100 != 2 || r->body.empty()) return nlohmann::json::array();
    // ordered_json keeps the columns as received. Plain json sorts its keys, and then begin()
    // below would not be the first column.
    auto j = nlohmann::ordered_json::parse(r->body);
    // A wrapped answer such as {"result":[[row, row]]} is reduced to its inner array; a bare array
    // passes unchanged.
    if (j.is_object() && j.contains("result")) j = j["result"][0];
    nlohmann::json out = nlohmann::json::array();
    for (auto& x : j)
        // the empty answer is one row whose first column is null or 0
        if (x.is_object() && !x.empty() && !x.begin()->is_null() && *x.begin() != 0)
            out.push_back(nlohmann::json::parse(x.dump()));
    return out;
}

nlohmann::json Campo(const nlohmann::json& linha, const std::string& nome)
{
    // JSON keys are case-sensitive, so find() would miss NOME when asked for nome. A missing
    // column comes back as JSON null, which Inteiro turns into 0.
    for (auto it = linha.begin(); it != linha.end(); ++it)
        if (QString::fromStdString(it.key()).compare(QString::fromStdString(nome), Qt::CaseInsensitive) == 0)
            return it.value();
    return nullptr;
}

int Inteiro(const nlohmann::json& v)
{
    // 7 and "7" both give 7, null gives 0, and text that does not begin with a number makes
    // std::stoi throw.
    return v.is_number() ? v.get<int>() : v.is_string() ? std::stoi(v.get<std::string>()) : 0;
}

void CadastroComEndereco::SetUp()
{
    // The base step resets EmpresaId to 0, so it has to run before the new company's key is
    // stored.
    CadastroTeste::SetUp();
    EmpresaId = criaEmpresa();
    ASSERT_GT(EmpresaId, 0);
    principal = DmItemsCombo().LoadRotulo("Principal", "Tipo_Endereco");
    entrega = DmItemsCombo().LoadRotulo("Entrega", "Tipo_Endereco");
    ASSERT_GT(principal, 0);
    for (auto& p : lista("/datasnap/rest/TfServerMethods/Paises"))
        if (Campo(p, "NOME_PAIS") == "BRASIL") pais = Inteiro(Campo(p, "PAISES_ID"));
    for (auto& u : lista("/datasnap/rest/TfServerMethods/UnidadesFederais"))
        if (Campo(u, "uf") == "SP") uf = Inteiro(Campo(u, "estados_id"));
    // Cities are listed per state, so uf must be resolved before this request.
    auto cidades = lista("/datasnap/rest/TfServerMethods/Cidades/" + std::to_string(uf));
    ASSERT_FALSE(cidades.empty());
    cidade = Inteiro(Campo(cidades[0], "municipios_id"));
}

void CadastroComEndereco::endereco(TfForEditCadastro& e, int tipo, const std::string& status, const std::string& rua)
{
    Preenche(e.Editor("Cb_Status"), status);
    Preenche(e.Editor("FrTipoEndereco"), std::to_string(tipo));
    Preenche(e.Editor("edLogradouro"), rua);
    Preenche(e.Editor("edNumero"), "100");
    Preenche(e.Editor("edBairro"), "Centro");
    Preenche(e.Editor("FrPaises"), std::to_string(pais));
    Preenche(e.Editor("FrUnidadesFederais"), std::to_string(uf));
    Preenche(e.Editor("FrCidades"), std::to_string(cidade));
}

void Preenche(QWidget* w, const std::string& valor)
{
    // ASSERT_NE returns from this function only: a misspelt editor name is reported and the caller
    // carries on.
    ASSERT_NE(w, nullptr);
    const QString v = QString::fromStdString(valor);
    // The first matching cast wins, so a derived editor must be asked before its base. Numbers
    // that don't parse become 0, and a check box is ticked by "S" or "1" and cleared by other
    // text.
    if (auto* m = qobject_cast<TMaskEdit*>(w)) m->setText(v);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(v);
    else if (auto* s = qobject_cast<QSpinBox*>(w)) s->setValue(v.toInt());
    else if (auto* c = qobject_cast<TCurrencyEdit*>(w)) c->setValue(v.toDouble());
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(v);
    else if (auto* k = qobject_cast<QCheckBox*>(w)) k->setChecked(valor == "S" || valor == "1");
    else if (auto* cb = qobject_cast<QComboBox*>(w)) cb->setCurrentText(v);
    else if (auto* f = qobject_cast<TfFrEditCombo*>(w)) f->SetValor(valor);
    else if (auto* f = qobject_cast<TfFrComboDataset*>(w)) f->SetValor(Valor(int64_t(v.toLongLong())));
    else if (auto* d = qobject_cast<TDateEdit*>(w)) d->setDate(QDate::fromString(v, "dd/MM/yyyy"));
    else FAIL() << "editor sem preenchimento: " << w->metaObject()->className();
}

std::string Le(QWidget* w)
{
    // Null and editor types without a branch both read as empty text, with no failure reported,
    // unlike in Preenche.
    if (!w) return {};
    if (auto* m = qobject_cast<TMaskEdit*>(w)) return m->EditText().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* s = qobject_cast<QSpinBox*>(w)) return std::to_string(s->value());
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText().toStdString();
    if (auto* k = qobject_cast<QCheckBox*>(w)) return k->isChecked() ? "S" : "N";
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText().toStdString();
    if (auto* f = qobject_cast<TfFrEditCombo*>(w)) return f->GetValor();
    if (auto* f = qobject_cast<TfFrComboDataset*>(w)) return std::to_string(f->GetValorToInteger());
    return {};
}

void GravaTela(QWidget& w, const std::string& nome)
{
    const char* pasta = std::getenv("TRANDOR_TELAS");
    if (!pasta) return;
    // Width and height grow separately: 1000x400 becomes 1000x600. Pending events are then
    // processed so the layout fits the new size before the grab.
    w.resize(w.size().expandedTo(QSize(900, 600)));
    QApplication::processEvents();
    w.grab().save(QString::fromStdString(std::string(pasta) + "/" + nome + ".png"));
}

std::string Foco(QWidget& form)
{
    // Focus often sits in an inner widget, such as the line edit inside a spin box, so the walk
    // climbs to the nearest named parent. Reaching the form itself gives empty text.
    QWidget* f = form.focusWidget();
    while (f && f != &form) {
        if (!f->objectName().isEmpty() && !f->objectName().startsWith("qt_")) return f->objectName().toStdString();
        f = f->parentWidget();
    }
    return {};
}

} // namespace trandor::client::test
